// The first opcodes of the animation scripts: a slot tied to its battle figure (anchor,
// displacement, one saved figure), circling and fluttering started and stepped, the figures
// sorted in front of or behind the effect's line, and the wave over the screen lines.
// None of them takes an operand: the script pointer stays on the opcode.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace figure_opcodes;

// The wave: amplitude 8, phase step 8, 256 bytes of line values from the first word of
// line entry 64 of the first line offset table (bank 0x7E offset 0x44F6).
constexpr uint32_t kWaveAmplitude = 8;
constexpr uint32_t kWavePhaseStep = 0x0200001A;  // byte
constexpr uint32_t kWaveLength = 0x0200001C;     // word, bytes
constexpr uint32_t kWaveLines = 0x44F6;
constexpr uint32_t kWaveLevel = 0x10;

// The priority sort's line lies this far below the slot's sprite.
constexpr uint32_t kSortLineDrop = 0x46;
constexpr uint32_t kRaisedParty = 0x30, kLoweredParty = 0x20;
constexpr uint32_t kRaisedMonster = 0x31, kLoweredMonster = 0x21;

constexpr uint32_t kFlutterAmplitude = 0x30;

uint32_t PartyAttribute(uint32_t k) { return wram::kPartyFigureShadowAttribute + kFigureStride * k; }
uint32_t MonsterAttribute(uint32_t m) { return wram::kMonsterAttribute + 2 * m; }
// The side flag of the slot's figure code, at the code's own place (monster codes too).
uint32_t SideFlagOfSlotFigure() { return wram::kMemberFacing.address + Byte(wram::kAnimSlotActor); }

}  // namespace

extern "C" {

// 0x00: the slot's anchor = its figure's position, the anchor correction added to x.
void BAnimOpcode00() {
    const uint32_t y = LoadSlotFigure();
    SetWord(wram::kAnimSlotToX, EmuMapRead16(wram::kPartyFigureRecord + y) + EmuMapRead16(wram::kPartyFigureSecondX + y));
    SetWord(wram::kAnimSlotToY, EmuMapRead16(wram::kPartyFigureGroundY + y));
}

// 0x01: the figure's displacement and the slot's offsets cleared.
void BAnimOpcode01() {
    const uint32_t y = LoadSlotFigure();
    EmuMapWrite16(wram::kPartyFigureOffsetX + y, 0);
    EmuMapWrite16(wram::kPartyFigureOffsetY + y, 0);
    SetWord(wram::kAnimSlotOffsetX, 0);
    SetWord(wram::kAnimSlotOffsetY, 0);
}

// 0x02: the slot's figure saved (attribute byte and side flag); one save for all slots.
void BAnimOpcode02() {
    const uint32_t y = LoadSlotFigure();
    wram::kFigureSaveAttribute.Set(EmuMapRead8(wram::kMemberShadowFlip.address + y));
    wram::kFigureSaveSide.Set(EmuMapRead8(SideFlagOfSlotFigure()));
}

// 0x03: the saved figure put onto the slot's figure.
void BAnimOpcode03() {
    const uint32_t y = LoadSlotFigure();
    EmuMapWrite8(wram::kMemberShadowFlip.address + y, wram::kFigureSaveAttribute.Get());
    EmuMapWrite8(SideFlagOfSlotFigure(), wram::kFigureSaveSide.Get());
}

// 0x04: a random angle, then a random radius.
void BAnimOpcode04() {
    BAnimRandom();
    SetByte(wram::kAnimSlotVarAB, emu::Get<8>(emu::kA));
    BAnimRandom();
    SetByte(wram::kAnimSlotVarAC, emu::Get<8>(emu::kA));
}

// 0x05: circling around the figure starts from its displacement: the base word's low byte
// is the angle (away from the figure's side), its high byte the radius 4.
void BAnimOpcode05() {
    const uint32_t y = LoadSlotFigure();
    SetWord(wram::kAnimSlotOffsetX, EmuMapRead16(wram::kPartyFigureOffsetX + y));
    SetWord(wram::kAnimSlotOffsetY, EmuMapRead16(wram::kPartyFigureOffsetY + y));
    SetByte(wram::kAnimSlotX, EmuMapRead8(SideFlagOfSlotFigure()) != 0 ? 0x00 : 0x80);
    SetByte(wram::kAnimSlotX + 1, 4);
    SetByte(wram::kAnimSlotY, Byte(wram::kAnimSlotVarA5) * 4 + 8);
}

// 0x06: the wave over the screen lines starts: its work bytes cleared, a random number
// drawn and dropped, one sine period built into the line values, the line shifts cleared.
void BAnimOpcode06() {
    for (uint32_t i = 0; i < wram::kWaveEffectBytes; ++i) EmuMapWrite8(wram::kFadeWaveAngle.address + i, 0);
    BAnimRandom();
    wram::kFadeWaveAngle.Set(0);
    wram::kWaveEffectLevel.Set(kWaveLevel);
    EmuMapWrite8(kAmplitude, kWaveAmplitude);
    EmuMapWrite8(kWavePhaseStep, 8);
    EmuMapWrite16(kWaveLength, 0x0100);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, kWaveLines);
    BGfxBuildLineWave();
    BAnimClearLineShiftTable();
    emu::Put<16>(emu::kX, Slot());
}

// 0x07: the wave's centre = the slot's offsets.
void BAnimOpcode07() {
    wram::kWaveEffectCentreX.Set(Word(wram::kAnimSlotOffsetX));
    wram::kWaveEffectCentreY.Set(Word(wram::kAnimSlotOffsetY));
}

// 0x08: the slot's offsets on its orbit.
void BAnimOpcode08() {
    emu::Put<16>(emu::kX, Slot());
    BAnimSetCircleOffsets();
}

// 0x09: every figure raised, then those whose base line is at or above the effect's line
// (the slot's sprite line + 0x46) lowered behind it.
void BAnimOpcode09() {
    for (uint32_t k = 0; k < kPartyFigures; ++k) EmuMapWrite8(PartyAttribute(k), kRaisedParty);
    for (uint32_t m = 0; m < kMonsters; ++m) EmuMapWrite8(MonsterAttribute(m), kRaisedMonster);
    const uint32_t line = (Word(wram::kAnimSlotY) + Word(wram::kAnimSlotOffsetY) + kSortLineDrop) & 0xFFFF;
    EmuMapWrite16(kAmplitude, line);
    for (uint32_t k = 0; k < kPartyFigures; ++k)
        if (line >= EmuMapRead16(wram::kFigureDepthKey + 2 * k)) EmuMapWrite8(PartyAttribute(k), kLoweredParty);
    for (uint32_t m = 0; m < kMonsters; ++m)
        if (line >= EmuMapRead16(wram::kMonsterAnchorY + 2 * m)) EmuMapWrite8(MonsterAttribute(m), kLoweredMonster);
}

// 0x0A: one flutter step: y from the angle disturbed by the radius, x an eighth of a turn
// ahead; the angle falls by 4.
void BAnimOpcode0A() {
    const uint32_t angle = Byte(wram::kAnimSlotVarAB);
    SetWord(wram::kAnimSlotOffsetY, ScaledSine(angle ^ Byte(wram::kAnimSlotVarAC), kFlutterAmplitude));
    SetWord(wram::kAnimSlotOffsetX, ScaledSine(angle + 0x20, kFlutterAmplitude));
    SetByte(wram::kAnimSlotVarAB, angle - 4);
}

}  // extern "C"
