// Before an effect plays: its first combatant mask taken from the action record into the
// effect parameters, the acting figure turned towards its target, a party subject marked
// for the effect and a monster subject flashed twice at its first effect start.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/monster_tints.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kFigureStride = 32;
constexpr uint8_t kMonsterCode = 0x80;
constexpr uint8_t kFlashPaletteBits = 6;  // palette number 3
constexpr uint32_t kFlashes = 2;
constexpr uint8_t kFramesPerShade = 4;

// Colours 176-191 of the work palette; colour 177 is the one lit.
constexpr uint32_t kFlashPalette = wram::kBattleWorkPalette + 2 * 176;
constexpr uint32_t kFlashPaletteBytes = 32;
constexpr uint32_t kFlashLitColour = kFlashPalette + 2;

// Per party member p: the effect marks (the second one in its figure record).
constexpr uint32_t kEffectMark = wram::kPartyStatusRowsA;
constexpr uint32_t kFigureEffectMark = wram::kPartyFigureNoBob;
// Monster m's facing, bit 0, at + 2 m.
constexpr uint32_t kMonsterFacing = wram::btl::kMonsterFlipA;

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kPaletteBits = 0x02000010;
using display_record::ActionByte;

bool NoTargets() { return wram::kEffectPartyTargets.Get() == 0 && wram::kEffectMonsterTargets.Get() == 0; }

// A monster acting on a party member turns to it when it faces away or both stand at the
// same place (full 16-bit positions).
void TurnMonster(uint32_t m, uint32_t p) {
    const uint32_t a = EmuMapRead16(wram::kMonsterAnchorX + 2 * m);
    const uint32_t b = EmuMapRead16(wram::kPartyAnchorX + 2 * p);
    const uint32_t facing = kMonsterFacing + 2 * m;
    const uint8_t f = EmuMapRead8(facing);
    if ((!(f & 1) && a >= b) || ((f & 1) && b >= a)) EmuMapWrite8(facing, f ^ 1);
}

// The monster flashes twice in palette 3: four frames plain, four darkened, and again.
void FlashMonster(uint32_t m) {
    const uint32_t flashed = wram::kMonsterFlashed.address + m;
    if (EmuMapRead8(flashed) != 0) return;
    EmuMapWrite8(flashed, 1);
    BGfxClearFlashPalette();
    const uint32_t n = ((ActionByte(1) & 0x7F) - 4) & 0xFF;
    emu::Put<16>(emu::kX, 2 * n);
    wram::kFlashKeptFlags.Set(EmuMapRead8(wram::kMonsterDisplayFlags + 2 * n));
    for (uint32_t k = 0; k < kFlashes; ++k) {
        emu::Put<8>(emu::kA, kFlashPaletteBits);
        BGfxSetMonsterPaletteBits();
        emu::CallNative(NBtlDimFlaggedMonsters);
        emu::Put<8>(emu::kA, wram::kFlashKeptFlags.Get());
        BGfxSetMonsterPaletteBits();
        emu::CallNative(NBtlClearMonsterTints);
    }
}

void StartMonsterSubject(uint32_t subject, uint32_t target) {
    const uint32_t m = ((subject & 0x7F) - 4) & 0xFF;
    if (!NoTargets() && !(target & kMonsterCode)) TurnMonster(m, target & 3);
    FlashMonster(m);
}

// A party member acting on a monster turns to it when it faces away or both stand at the
// same place (positions on their low nine bits).
void TurnMember(uint32_t p, uint32_t target) {
    const uint32_t m = ((target & 0x7F) - 4) & 0xFF;
    const uint32_t b = EmuMapRead16(wram::kPartyAnchorX + 2 * p) & 0x01FF;
    const uint32_t a = EmuMapRead16(wram::kMonsterAnchorX + 2 * m) & 0x01FF;
    const uint32_t facing = wram::kMemberFacing.address + p;
    const uint8_t f = EmuMapRead8(facing);
    if (f == 0 && a >= b)
        EmuMapWrite8(facing, 1);
    else if (f != 0 && b >= a)
        EmuMapWrite8(facing, 0);
    else
        return;
    emu::Put<8>(emu::kA, p);
    BAnimFlipFigure();
}

void StartPartySubject(uint32_t p, uint32_t target) {
    if (!NoTargets() && wram::kFigureMarksHeld.Get() == 0) {
        EmuMapWrite8(kEffectMark + p, 1);
        EmuMapWrite8(kFigureEffectMark + kFigureStride * p, 1);
        if (target & kMonsterCode) TurnMember(p, target);
    }
    if (EmuMapRead8(wram::kFigureStepMarks.address + p) == 0)
        EmuMapWrite8(wram::kFigureStepDirections.address + p, EmuMapRead8(wram::kMemberFacing.address + p));
}

}  // namespace

extern "C" {

void BGfxFetchScriptParams() {
    wram::kEffectPartyTargets.Set(ActionByte(2));
    const uint8_t monsters = ActionByte(3);
    wram::kEffectMonsterTargets.Set(monsters);
    emu::Put<16>(emu::kY, 3);
    emu::Put<8>(emu::kA, monsters);
    emu::SetNZ<8>(monsters);
}

void BGfxStartEffect() {
    BFxResetEffectFlags();
    BAnimSelectEffectSide();
    const uint32_t target = EmuMapRead8(kTarget);
    // Read as the game does for monster codes too (0x84 + n lands past the four members).
    FlbEffectSubjectFacing = EmuMapRead8(wram::kMemberFacing.address + target);
    BAnimCurrentSubject();
    const uint32_t subject = EmuMapRead8(kSubject);
    if (subject & kMonsterCode)
        StartMonsterSubject(subject, target);
    else
        StartPartySubject(subject & 3, target);
}

void BGfxClearFlashPalette() {
    for (uint32_t x = 0; x < kFlashPaletteBytes; ++x) EmuMapWrite8(kFlashPalette + x, 0);
    EmuMapWrite16(kFlashLitColour, 0xFFFF);
    emu::Put<16>(emu::kX, 0xFFFF);
}

void BGfxSetMonsterPaletteBits() {
    const uint8_t v = emu::Get<8>(emu::kA);
    EmuMapWrite8(kPaletteBits, v);
    const uint32_t flags = wram::kMonsterDisplayFlags + emu::Get<16>(emu::kX);
    EmuMapWrite8(flags, (EmuMapRead8(flags) & 0xF1) | v);
    emu::Put<8>(emu::kA, kFramesPerShade);
    BFxWaitFrames();
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
