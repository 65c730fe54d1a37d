// The presentation base: its run order, VBlank work and palette fade.
#include "menus/presentation.h"

#include <initializer_list>

#include "machine/bios.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kPaletteBytes = 1024;
constexpr int kColours = 512;

// The fade's two palettes reach the BIOS copy and the palette task by raw address: two
// arena buffers, reserved on first use and reused by every fade (one runs at a time).
struct FadeBuffers {
    uint8_t* source;
    uint8_t* blended;
};

FadeBuffers Buffers() {
    static const FadeBuffers buffers = {EmuHostPtr(EmuArenaAlloc(kPaletteBytes, 4)),
                                        EmuHostPtr(EmuArenaAlloc(kPaletteBytes + 4, 4))};
    return buffers;
}

uint16_t Blend(uint16_t target, uint16_t source, int w) {
    uint16_t out = 0;
    for (int shift : {0, 5, 10}) {
        const int t = target >> shift & 31, s = source >> shift & 31;
        out = static_cast<uint16_t>(out | ((t * (32 - w) + s * w) >> 5 & 31) << shift);
    }
    return out;
}

}  // namespace

void cMPBase::OnVBlank() {
    if (waitFlag != 0) tasks.Run();
}

void cMPBase::Run() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    Init();
    Fade(0);
    Main();
    Fade(1);
    Cleanup();
    cInterrupt::SetCurrent(previousInterrupt);
}

void cMPBase::Fade(int direction) {
    const FadeBuffers b = Buffers();
    if (b.source == nullptr || b.blended == nullptr) return;
    if (direction == 0) {
        MenuHostCpuSet(EmuHostAddress(EmuMemory::Palette()), EmuHostAddress(b.source), 256 | kEmuCpuSet32);
    } else {
        // The fill reads its unit from memory: the colour in both halves, behind the
        // blended buffer's end.
        EmuStoreLe32(b.blended + kPaletteBytes, static_cast<uint32_t>(fadeColour) * 0x10001u);
        MenuHostCpuSet(EmuHostAddress(b.blended + kPaletteBytes), EmuHostAddress(b.source),
                       256 | kEmuCpuSet32 | kEmuCpuSetFill);
    }
    cDma32CpyTask copy;
    for (int i = 1; i <= fadeLength; ++i) {
        const int n = fadeLength;
        const int w = direction == 0 ? 32 - 32 * i / n : direction == 1 ? 32 * i / n : 0;
        for (int c = 0; c < kColours; ++c) {
            const uint16_t source = static_cast<uint16_t>(b.source[2 * c] | b.source[2 * c + 1] << 8);
            EmuStoreLe16(b.blended + 2 * c, Blend(targetPalette[c], source, w));
        }
        copy.Set(EmuMemory::Palette(), b.blended, kPaletteBytes);
        tasks.Append(&copy);
        WaitFrame(true);
    }
}
