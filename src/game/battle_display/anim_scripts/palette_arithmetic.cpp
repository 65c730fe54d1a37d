// Palette arithmetic on the battle palettes: colours of the palette copy darkened field by
// field into the work palette, and work colours turned monochrome.
//
// Callers hand over ranges taken from script bytes, so a run is bounded: a count of 0 or a
// start at or past the end blends nothing, and no run goes past the 512-byte palettes.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/battle_bg.h"
#include "render/palette_effects.h"
#include "wram/native.h"

using emu::kA;
using emu::kX;

namespace {

constexpr EmuWord kFirstColour{0x02000010};  // byte offset into the palettes
constexpr EmuByte kColourCount{0x02000012};
constexpr EmuWord kRedAmount{0x02000014};
constexpr EmuWord kGreenAmount{0x02000016};
constexpr EmuWord kBlueAmount{0x02000018};
constexpr EmuWord kMonochromeStart{0x02000018};  // byte offsets of the monochrome run
constexpr EmuWord kMonochromeEnd{0x0200001A};
constexpr EmuWord kPreparedRed{0x02000022};
constexpr EmuWord kPreparedGreen{0x02000024};
constexpr EmuWord kPreparedBlue{0x02000026};
constexpr EmuWord kBlendedColour{0x0200002A};

constexpr uint32_t kPaletteBytes = 0x200;
constexpr uint16_t kColourBits = 0x7FFF;
constexpr uint16_t kFieldMask = 0x1F;
constexpr uint32_t kGreenShift = 5;
constexpr uint32_t kBlueShift = 10;
constexpr uint16_t kFieldMasks[3] = {0x001F, 0x03E0, 0x7C00};

// The background and sprite colours that the colour levels stand for: colours 80 to 127.
constexpr uint16_t kSpriteRowsFirst = 0xA0;
constexpr uint8_t kSpriteRowsCount = 48;
constexpr int kLevelScale = 8;

constexpr uint32_t kThirds = 3;

// Whether the two bytes of the colour at `offset` lie inside the palettes.
bool InPalette(uint32_t offset) { return offset + 2 <= kPaletteBytes; }

uint16_t Grey(uint16_t colour) {
    const uint32_t sum = (colour & kFieldMask) + ((colour >> kGreenShift) & kFieldMask) + ((colour >> kBlueShift) & kFieldMask);
    EmuMapWrite16(kEmuDividend, sum);
    EmuMapWrite8(kEmuDivisor, kThirds);
    EmuHardwareDivide();
    const uint32_t q = EmuMapRead16(kEmuQuotient);
    return static_cast<uint16_t>(q + (q << kGreenShift));
}

}  // namespace

extern "C" {

void BAnimPrepareBlend() {
    for (uint32_t a = kPreparedRed.address; a < kPreparedBlue.address + 2; ++a) EmuMapWrite8(a, 0);
    kPreparedRed.Set(kRedAmount.Get() & kFieldMask);
    kPreparedGreen.Set((kGreenAmount.Get() & kFieldMask) << kGreenShift);
    kPreparedBlue.Set((kBlueAmount.Get() & kFieldMask) << kBlueShift);
}

// Each field less its amount; a field that would go below 0 borrows from the bits above it,
// and then it becomes 0 instead.
void BAnimBlendColour() {
    uint16_t colour = static_cast<uint16_t>(emu::Get<16>(kA) & kColourBits);
    const uint16_t amounts[3] = {kPreparedRed.Get(), kPreparedGreen.Get(), kPreparedBlue.Get()};
    for (int f = 0; f < 3; ++f) {
        const uint16_t mask = kFieldMasks[f];
        const uint16_t d = static_cast<uint16_t>((colour & mask) - amounts[f]);
        colour = static_cast<uint16_t>((colour & ~mask) | ((d & ~mask) ? 0 : d));
    }
    kBlendedColour.Set(colour);
    emu::LoadImm<16>(kA, colour);
}

void BAnimBlendPalette() {
    BAnimPrepareBlend();
    uint32_t offset = kFirstColour.Get();
    for (uint32_t left = kColourCount.Get(); left > 0 && InPalette(offset); --left, offset += 2) {
        emu::Put<16>(kA, EmuMapRead16(wram::kBattleSavedPalette + offset));
        BAnimBlendColour();
        EmuMapWrite16(wram::kBattleWorkPalette + offset, emu::Get<16>(kA));
    }
    emu::Put<16>(kX, offset);
    emu::LoadImm<16>(kA, 0);
}

void BAnimBlendSpritePalettes() {
    kFirstColour.Set(kSpriteRowsFirst);
    kColourCount.Set(kSpriteRowsCount);
    BAnimBlendPalette();
    const int red = kRedAmount.Low().Get() * kLevelScale;
    const int green = kGreenAmount.Low().Get() * kLevelScale;
    const int blue = kBlueAmount.Low().Get() * kLevelScale;
    emu::CallNative([=] { GfxSetBattleBgSubtractColour(red, green, blue); });
    emu::Put<16>(kX, wram::kAnimCurrentSlot.Get());
}

void BAnimScalePalette() {
    const uint32_t start = kMonochromeStart.Get();
    const uint32_t end = kMonochromeEnd.Get() < kPaletteBytes ? kMonochromeEnd.Get() : kPaletteBytes;
    if (start >= end) return;
    for (uint32_t offset = start; offset < end && InPalette(offset); offset += 2)
        EmuMapWrite16(wram::kBattleWorkPalette + offset, Grey(EmuMapRead16(wram::kBattleWorkPalette + offset)));
    // The port's pictures that use these palette rows follow.
    emu::CallNative([=] { GfxGreySheetsByParam(static_cast<int>(start / 2), static_cast<int>(end / 2)); });
}

}  // extern "C"
