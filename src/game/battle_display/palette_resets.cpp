// The battle palette and the monster display flags put back around effects: the flags
// saved and restored, the work palette copied, the two resets the action display players
// and the screen set-up run, and the effect sprite colours.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kDisplayFlags = wram::kMonsterDisplayFlags;
constexpr uint32_t kSavedFlags = wram::kSavedDisplayFlags;
constexpr uint32_t kFlagBytes = 12;
constexpr uint32_t kEffectSpriteColours = wram::kBattleWorkPalette + 2 * 184;  // colours 184-191

// Colours 184-191 of the effect sprites, four rows.
constexpr uint16_t kEffectSpriteColourTable[4][8] = {
    {0x0000, 0x0000, 0x001A, 0x0013, 0x000D, 0x7FFE, 0x0380, 0x01C0},
    {0x0000, 0x0000, 0x7FFE, 0x373A, 0x2295, 0x1D8B, 0x28F2, 0x186E},
    {0x0000, 0x0000, 0x7FFE, 0x6737, 0x4A71, 0x2989, 0x2EF8, 0x098F},
    {0x35AD, 0x0C63, 0x6FFF, 0x2108, 0x31F8, 0x2926, 0x18C6, 0x0172},
};

bool g_saidColourRow = false;

void CopyFlags(uint32_t from, uint32_t to) {
    emu::Put<16>(emu::kA, 0);
    for (uint32_t x = 0; x < kFlagBytes; ++x) {
        emu::Put<8>(emu::kA, EmuMapRead8(from + x));
        EmuMapWrite8(to + x, emu::Get<8>(emu::kA));
    }
    emu::Put<16>(emu::kX, kFlagBytes);
}

void ClearSubjectAndListModes() {
    wram::kAlternateSubjectMode.Set(0);
    wram::kSlotGroupsByOwner.Set(0);
}

}  // namespace

extern "C" {

void BFxSaveDisplayFlags() { CopyFlags(kDisplayFlags, kSavedFlags); }

void BFxRestoreDisplayFlags() { CopyFlags(kSavedFlags, kDisplayFlags); }

void BFxCopyBattlePalette() {
    emu::Put<16>(emu::kA, 0);
    emu::CallNative(NBtlCopyPalette);
}

void BFxResetPaletteEffects() {
    BFxResetEffectFlags();
    wram::kSingleSlotAfterFigures.Set(0);
    BFxCopyBattlePalette();
    BFxSaveDisplayFlags();
    ClearSubjectAndListModes();
}

void BFxResetEffectFigures() {
    BFxCopyBattlePalette();
    BFxRestoreDisplayFlags();
    BFxFinishEffectDisplay();
    ClearSubjectAndListModes();
}

void BFxLoadEffectSpriteColours() {
    const uint32_t row = emu::Get<8>(emu::kA);
    // The table has four rows; a larger row would read past it.
    if (row >= 4) {
        btl::LogOnce(g_saidColourRow, "effect sprite colours: row past the four rows, nothing loaded");
        return;
    }
    emu::Put<16>(emu::kX, 16 * row);
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite16(kEffectSpriteColours + 2 * i, kEffectSpriteColourTable[row][i]);
}

}  // extern "C"
