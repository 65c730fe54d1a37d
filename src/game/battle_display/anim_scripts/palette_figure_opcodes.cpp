// Opcodes that change the colours and display bytes of the battle figures: ROM palettes
// into sprite colours, the monsters switched between palettes 0-2 and their copies 5-7, the
// tint of the slot's target figure and its undoing, a monster dropped from the display
// mask and the party figures' flags cleared.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/palette_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/monster_tints.h"
#include "render/char_sheets.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;
using palette_opcodes::WorkColour;

constexpr uint32_t kMonsters = 6;
constexpr uint32_t kPartyFigures = 4;
constexpr uint32_t kMonsterFigureBase = 4;  // figure number of monster 0
// Palette field (bits 1-3) of a sprite attribute byte; palette 3 marks a tinted figure.
constexpr uint32_t kPaletteField = 0x0E;
constexpr uint32_t kTintPalette = 0x06;
// 10 in the attribute byte is 5 in its palette field: palettes 0-2 to 5-7 and back.
constexpr uint32_t kPaletteShift = 10;

// Eight effect palette entries a random pick chooses from.
constexpr uint8_t kRandomPaletteTable[8] = {0x39, 0x3B, 0x3C, 0x56, 0x78, 0x65, 0x39, 0x3B};

uint32_t MonsterAttribute(uint32_t m) { return wram::kMonsterDisplayFlags + 2 * m; }
// A party figure's attribute byte: its record at (figure x 32) mod 256.
uint32_t PartyAttribute(uint32_t f) { return wram::kMemberStatus + ((32 * f) & 0xFF); }

uint32_t TargetFigure() { return EmuMapRead8(wram::kAnimSlotTarget + wram::kAnimCurrentSlot.Get()); }

// The monster of a target code from its low bits, or -1 for a code that names no monster
// 0-5 (0x80-0x83, 0x8A and up): such a code has no attribute byte to change.
int MonsterOf(uint32_t figure, uint32_t mask, bool& said, const char* what) {
    const int m = static_cast<int>(figure & mask) - static_cast<int>(kMonsterFigureBase);
    if (m >= 0 && m < static_cast<int>(kMonsters)) return m;
    btl::LogOnce(said, what);
    return -1;
}

void AddToMonsterPalettes(uint32_t amount) {
    for (uint32_t m = 0; m < kMonsters; ++m) EmuMapWrite8(MonsterAttribute(m), EmuMapRead8(MonsterAttribute(m)) + amount);
}

void Tint(uint32_t attribute) {
    EmuMapWrite8(attribute, (EmuMapRead8(attribute) & ~kPaletteField & 0xFF) | kTintPalette);
}

bool tintSaid = false, untintSaid = false, maskSaid = false;

}  // namespace

extern "C" {

// 0x30 n: effect palette entry n into colours 192-199 of the work palette.
void BAnimOpcode30() {
    palette_opcodes::CopyEffectPalette(Operand(1), WorkColour(192));
    Advance(1);
}

// 0x34: the work palette's sprite palettes 0-2 copied to palettes 5-7.
void BAnimOpcode34() { palette_opcodes::CopyBytes(WorkColour(128), WorkColour(208), 96); }

// 0x35, 0x36: every monster's palette number 5 up or 5 down.
void BAnimOpcode35() { AddToMonsterPalettes(kPaletteShift); }
void BAnimOpcode36() { AddToMonsterPalettes(0x100 - kPaletteShift); }

// 0x3B: the slot's target figure on palette 3 and tinted with its colour.
void BAnimOpcode3B() {
    const uint32_t t = TargetFigure();
    if ((t & 0x80) == 0) {
        Tint(PartyAttribute(t));
        emu::CallNative([t] { GfxSetMemberSheetAddColorFromStatus(static_cast<int>(t)); });
        return;
    }
    // The monsters are tinted by their attributes, so that happens whatever the code names.
    const int m = MonsterOf(t, 0x0F, tintSaid, "tint of a target code that names no monster 0-5: no attribute changed");
    if (m >= 0) Tint(MonsterAttribute(static_cast<uint32_t>(m)));
    emu::CallNative(NBtlTintFlaggedMonsters);
}

// 0x3C: the target figure's attribute as the animation found it; a party figure's tint
// cleared, or every monster's.
void BAnimOpcode3C() {
    const uint32_t t = TargetFigure();
    if ((t & 0x80) == 0) {
        EmuMapWrite8(PartyAttribute(t), EmuMapRead8(wram::kFigureAttributeSnapshot + t));
        emu::CallNative([t] { GfxClearMemberSheetAddColor(static_cast<int>(t)); });
        return;
    }
    // Every monster's tint is cleared whatever the code names.
    const int m = MonsterOf(t, 0x0F, untintSaid, "tint undone for a target code that names no monster 0-5: no attribute restored");
    if (m >= 0) {
        const uint32_t figure = static_cast<uint32_t>(m) + kMonsterFigureBase;
        EmuMapWrite8(MonsterAttribute(static_cast<uint32_t>(m)), EmuMapRead8(wram::kFigureAttributeSnapshot + figure));
    }
    emu::CallNative(NBtlClearMonsterTints);
}

// 0x48: a monster target's bit cleared in the monsters' display mask.
void BAnimOpcode48() {
    const uint32_t t = TargetFigure();
    if ((t & 0x80) == 0) return;
    const int m = MonsterOf(t, 0x7F, maskSaid, "display mask bit of a target code that names no monster 0-5: kept");
    if (m < 0) return;
    emu::Put<16>(emu::kA, static_cast<uint32_t>(m));
    BGfxBitMaskOf();
    wram::kMonsterDisplayMask.Set(wram::kMonsterDisplayMask.Get() & ~emu::Get<8>(emu::kA) & 0xFF);
}

// 0x49: one of eight effect palettes at random into colours 176-191.
void BAnimOpcode49() {
    BAnimRandom();
    emu::Put<16>(emu::kA, kRandomPaletteTable[emu::Get<8>(emu::kA) & 7]);
    BAnimLoadEffectPaletteHigh();
}

// 0x4A: the four party figures' flags cleared.
void BAnimOpcode4A() {
    for (uint32_t f = 0; f < kPartyFigures; ++f) EmuMapWrite8(wram::kFigureStepMarks.address + f, 0);
}

}  // extern "C"
