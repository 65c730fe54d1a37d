// The battle background palette: the saved copy effects work from, the inversion of a
// range of colours toward their complements, and the expansion of four-colour palettes
// into sixteen-colour rows at screen set-up.
#include <algorithm>
#include <cstdint>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_video.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kPaletteBytes = 512;
constexpr uint32_t kFirstInverted = 48, kInvertedCount = 24;  // colours 48 to 71
constexpr int kMaxLevel = 31;

constexpr uint32_t kRowCount = 8, kRowBytes = 32, kFourColours = 8;

int SignedLowByte(uint16_t a) { return static_cast<int8_t>(a & 0xFF); }

// Each component moves from c toward 31 - c by level / 31 of the way.
void ApplyInversion(int level) {
    for (uint32_t i = kFirstInverted; i < kFirstInverted + kInvertedCount; ++i) {
        const uint16_t saved = EmuMapRead16(wram::kBattleSavedPalette + 2 * i);
        uint16_t out = 0;
        for (int shift = 0; shift <= 10; shift += 5) {
            const int32_t c = (saved >> shift) & 0x1F;
            const int32_t v = c + ((31 - c) - c) * level / 31;
            out = static_cast<uint16_t>(out | (v & 0x1F) << shift);
        }
        EmuMapWrite16(wram::kBattleWorkPalette + 2 * i, out);
    }
    BattleVideoState.inversionLevel = static_cast<int16_t>(level);
}

}  // namespace

extern "C" {

void NBtlCopyPalette() { EmuCopy(wram::kBattleWorkPalette, wram::kBattleSavedPalette, kPaletteBytes); }

void NBtlStepPaletteInversion() {
    ApplyInversion(std::clamp(BattleVideoState.inversionLevel + SignedLowByte(EmuGetA()), 0, kMaxLevel));
}

void NBtlSetPaletteInversion() { ApplyInversion(SignedLowByte(EmuGetA())); }

void NBtlExpandBattlePalettes() {
    for (uint32_t row = 0; row < kRowCount; ++row) {
        const uint32_t at = kEmuPortPalettes + kRowBytes * row;
        EmuCopy(wram::kBattleWorkPalette + kFourColours * row, at, kFourColours);
        // Row 0 keeps only its first four colours.
        if (row == 0) continue;
        for (uint32_t k = 1; k < kRowBytes / kFourColours; ++k) EmuCopy(at, at + kFourColours * k, kFourColours);
    }
    constexpr uint32_t kRow6 = kEmuPortPalettes + 6 * kRowBytes;
    EmuMapWrite16(kRow6 + 2, EmuMapRead16(kEmuPortPalettes + 6));
    EmuMapWrite16(kRow6 + 4, EmuMapRead16(kEmuPortPalettes + 2));
}

}  // extern "C"
