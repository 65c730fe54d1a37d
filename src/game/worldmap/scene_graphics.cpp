// Routines the world map's scene programs share: a circle's half-widths by line distance,
// the circle's left and right window edges per screen line (the lower half squashed to
// half its height), and the two uploads of the scene buffer 0x7E:2000 to video memory.
#include <cstdint>

#include "game/field/field_regs.h"
#include "game/worldmap/flight_travel.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

// The routines' arguments in the world map's argument words: the radius (8.8) for the
// half-widths, else the centre column; the centre line, the window table's byte offset
// and the radius in lines. R, the half-widths' other 8.8 value, is in the scratch bytes.
constexpr EmuWord kRadiusOrColumn{wm::kWmArgs};
constexpr EmuWord kCentreLine{wm::kWmArgs + 2};
constexpr EmuWord kTableOffset{wm::kWmArgs + 4};
constexpr EmuWord kRadiusLines{wm::kWmArgs + 6};
constexpr EmuWord kScratchR{wm::kWmLongPointer};

constexpr uint32_t kScreenLines = 224;
constexpr uint32_t kHalfWidthEntries = 256;

uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

void Enter() {
    fld::PushStatus();
    fld::PushDataBank();
    DataBank() = 0x7E;
}

void Leave() {
    fld::PullDataBank();
    fld::PullStatus();
}

// The edges of screen line `line` from half-width entry `entry`; lines outside the 224 of
// the screen and entries outside the table are not touched.
void WriteEdges(uint32_t offset, int line, uint32_t entry) {
    if (line < 0 || line >= static_cast<int>(kScreenLines) || entry >= kHalfWidthEntries) return;
    const int centre = EmuMapRead8(kRadiusOrColumn.address);
    const int w = EmuMapRead8(wm::kWmCircleHalfWidthTable + entry);
    const int left = centre - w < 0 ? 0 : centre - w, right = centre + w > 0xFF ? 0xFF : centre + w;
    const uint32_t at = wm::kWmWindowTable + ((offset + 4 * static_cast<uint32_t>(line)) & 0xFFFF);
    EmuMapWrite8(at, left);
    EmuMapWrite8(at + 1, right);
}

void UploadSceneBuffer(uint32_t vramWord, uint32_t bytes) {
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, vramWord);
    EmuMapWrite8(kEmuDmaChannels + 0, 0x01);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
    EmuMapWrite16(kEmuDmaChannels + 2, 0x2000);
    EmuMapWrite8(kEmuDmaChannels + 4, 0x7E);
    EmuMapWrite16(kEmuDmaChannels + 5, bytes);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::LoadImm<8>(emu::kA, 1);
    emu::LoadImm<16>(emu::kX, bytes);
    emu::CallNative(EmuRunDmaChannels);
}

}  // namespace

extern "C" {

// R and S walk a quarter circle from (r, 0): entry R >> 8 takes S >> 8, so entry d ends
// near the root of r x r - d x d.
void WmBuildCircleHalfWidths() {
    fld::PushStatus();
    fld::PushDataBank();
    if (EmuMapRead8(kRadiusOrColumn.address + 1) == 0) {
        fld::PullDataBank();
        fld::PullStatus();
        return;
    }
    DataBank() = 0x7E;
    for (uint32_t a = 0x0200006C; a <= 0x02000070; ++a) EmuMapWrite8(a, 0);
    const uint32_t r = kRadiusOrColumn.Get();
    const uint32_t k = r >= 0x8000 ? 1 : r >= 0x4000 ? 2 : 4;
    uint32_t R = r, S = 0;
    for (;;) {
        S = (S + k * (R >> 8)) & 0xFFFF;
        const uint32_t t = k * (S >> 8);
        if (R < t) break;
        R -= t;
        EmuMapWrite8(wm::kWmCircleHalfWidthTable + (R >> 8), S >> 8);
        kScratchR.Set(R);
        wm::kWmCircleScratchS.Set(S);
    }
    kScratchR.Set(R);
    wm::kWmCircleScratchS.Set(S);
    Leave();
}

// Upper half one entry a line from the centre line up; lower half every second entry
// from the centre line down, ending by line 223. Only lines 0-223 are written, so a
// centre line of 224 or more draws the part of the upper half that is on the screen;
// a centre line of 0 draws the lower half alone.
void WmBuildCircleWindowLines() {
    Enter();
    const uint32_t radius = kRadiusLines.Get();
    if (radius != 0) {
        const uint32_t centre = kCentreLine.Get(), offset = kTableOffset.Get();
        const uint32_t count = radius >= centre ? centre : radius;
        for (uint32_t d = 0; d < count && d < kHalfWidthEntries; ++d)
            WriteEdges(offset, static_cast<int>(centre) - static_cast<int>(d), d);
        const int below = static_cast<int>(kScreenLines) - static_cast<int>(centre);
        if (below > 0) {
            const uint32_t limit = radius / 2 < static_cast<uint32_t>(below) ? radius : 2u * static_cast<uint32_t>(below);
            int line = static_cast<int>(centre);
            uint32_t x = 0;
            do {
                WriteEdges(offset, line, x);
                ++line;
                x += 2;
            } while (x < limit && x < kHalfWidthEntries);
        }
    }
    Leave();
}

void WmDmaSceneBuffer8K() { UploadSceneBuffer(0x5000, 0x2000); }

void WmDmaSceneBuffer4K() { UploadSceneBuffer(0x4400, 0x1000); }

}  // extern "C"
