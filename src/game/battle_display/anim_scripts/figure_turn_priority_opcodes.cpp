// Opcodes that move, turn and re-layer the battle figures while an animation plays: a party
// figure moved onto the slot's point and back, the party stepped, turned and flipped, the
// slot's two figures exchanged, the monsters shifted, one lifted out of place and put back,
// the slot's base taken from its target, a random motion angle, and sprite priorities
// lowered or raised for the monsters of an effect or the action's subject.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace figure_opcodes;
using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kPartyStep = 4;
constexpr uint32_t kSteppedBackRow = 4, kSteppedForwardRow = 3;
constexpr uint32_t kUnsteppedFlags = 0xC0;  // a member with either bit keeps its row
constexpr uint32_t kFlipBit = 0x40, kToggledBit = 0x80;
constexpr uint32_t kStandOnPointRise = 0x30;
constexpr uint32_t kLiftAdjust = 0xFFF8;  // -8
constexpr uint32_t kLiftHeight = 0x100;
constexpr uint32_t kMonsterBytes = 2 * kMonsters;
constexpr uint32_t kRaisedMonster = 0x31, kRaisedParty = 0x30, kEffectMonster = 0x11;
constexpr uint32_t kPriorityBit = 0x10;
constexpr uint32_t kFigureCentre = 8;
constexpr uint32_t kEffectMonsterMaskByte = 5;  // of the current effect's parameter record
constexpr EmuByte kSubject{0x02000010};
constexpr EmuByte kRandomByte{0x02000010};
// The effect's second mask word, time-shared here as loop counter and monster mask.
constexpr uint32_t kMonsterLoop = wram::kEffectSecondMask.address;
constexpr uint32_t kMonsterLoopMask = wram::kEffectSecondMask.address + 1;

bool moveSaid = false, restoreSaid = false, liftSaid = false, lowerSaid = false, raiseSaid = false;

// Fields of a party figure's record at offset `r`.
uint32_t Record(uint32_t field, uint32_t r) { return field + r; }

// Y = AnimCurrentFigureOffset = the target's record offset; X = the slot.
uint32_t BAnimLoadTargetFigure() {
    const uint32_t y = RecordOffset(TargetCode());
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    emu::Put<16>(emu::kY, y);
    wram::kAnimCurrentFigureOffset.Set(y);
    return y;
}

// Only party figures 0-3 have a saved position.
bool PartyTarget(bool& said, const char* what) {
    if (TargetCode() < kPartyFigures) return true;
    btl::LogOnce(said, what);
    return false;
}

void BAnimMoveTargetToSlot() {
    if (!PartyTarget(moveSaid, "move to the slot's point for a target that is no party figure: nothing done")) return;
    const uint32_t y = BAnimLoadTargetFigure();
    const uint32_t t = 2 * TargetCode();
    EmuMapWrite16(wram::kPartySavedPositionX + t, EmuMapRead16(Record(wram::kPartyFigureRecord, y)));
    EmuMapWrite16(wram::kPartySavedPositionY + t, EmuMapRead16(Record(wram::kPartyFigureGroundY, y)));
    EmuMapWrite16(Record(wram::kPartyFigureRecord, y), Word(wram::kAnimSlotFromX));
    EmuMapWrite16(Record(wram::kPartyFigureGroundY, y), Word(wram::kAnimSlotFromY) - kStandOnPointRise);
}

void BAnimRestoreTargetPosition() {
    if (!PartyTarget(restoreSaid, "position restored for a target that is no party figure: nothing done")) return;
    const uint32_t y = BAnimLoadTargetFigure();
    const uint32_t t = 2 * TargetCode();
    EmuMapWrite16(Record(wram::kPartyFigureRecord, y), EmuMapRead16(wram::kPartySavedPositionX + t));
    EmuMapWrite16(Record(wram::kPartyFigureOffsetX, y), 0);
    EmuMapWrite16(Record(wram::kPartyFigureSecondX, y), 0);
    EmuMapWrite16(Record(wram::kPartyFigureGroundY, y), EmuMapRead16(wram::kPartySavedPositionY + t));
    EmuMapWrite16(Record(wram::kPartyFigureOffsetY, y), 0);
    EmuMapWrite16(Record(wram::kPartyFigureHeight, y), 0);
}

void StepParty(uint32_t step, uint32_t row) {
    for (uint32_t f = 0; f < kPartyFigures; ++f) {
        const uint32_t r = kFigureStride * f;
        EmuMapWrite16(wram::kPartyFigureSourceX + r, EmuMapRead16(wram::kPartyFigureSourceX + r) + step);
        if ((EmuMapRead8(wram::btl::kPartyRecordFlags + r) & kUnsteppedFlags) == 0)
            EmuMapWrite8(wram::kPartyFigureRowB + r, row);
    }
}
void BAnimPartyStepDecrease() { StepParty(0x10000 - kPartyStep, kSteppedBackRow); }
void BAnimPartyStepIncrease() { StepParty(kPartyStep, kSteppedForwardRow); }

void BAnimFlipPartyFigures() {
    for (uint32_t f = 0; f < kPartyFigures; ++f) {
        const uint32_t r = kFigureStride * f;
        EmuMapWrite8(wram::kPartyFigureRowB + r, 0);
        EmuMapWrite8(wram::kMemberShadowFlip.address + r, EmuMapRead8(wram::kMemberShadowFlip.address + r) ^ kFlipBit);
        EmuMapWrite8(wram::kMemberFacing.address + f, EmuMapRead8(wram::kMemberFacing.address + f) ^ 1);
    }
}

void SwapSlotBytes(uint32_t a, uint32_t b) {
    const uint32_t v = Byte(a);
    SetByte(a, Byte(b));
    SetByte(b, v);
}
void SwapSlotWords(uint32_t a, uint32_t b) {
    const uint32_t v = Word(a);
    SetWord(a, Word(b));
    SetWord(b, v);
}
void BAnimSwapSlotFigures() {
    SwapSlotBytes(wram::kAnimSlotActor, wram::kAnimSlotTarget);
    SwapSlotWords(wram::kAnimSlotFromX, wram::kAnimSlotToX);
    SwapSlotWords(wram::kAnimSlotFromY, wram::kAnimSlotToY);
}

// Every monster's bottom adjustment cleared; a monster target 0-5 raised 8 at its bottom
// and moved out of place, its position kept for the way back.
void BAnimLiftTargetMonster() {
    for (uint32_t i = 0; i < kMonsterBytes; ++i) EmuMapWrite8(wram::kMonsterDepthAdjust + i, 0);
    const uint32_t code = TargetCode();
    if ((code & kMonsterCodeBit) == 0) return;
    const int m = MonsterOf(code, 0x0F, liftSaid, "lift of a target code that names no monster 0-5: nothing lifted");
    if (m < 0) return;
    const uint32_t t = 2 * static_cast<uint32_t>(m);
    EmuMapWrite16(wram::kMonsterDepthAdjust + t, kLiftAdjust);
    wram::kLiftedMonsterSavedY.Set(EmuMapRead16(wram::kMonsterScreenY + t));
    EmuMapWrite16(wram::kMonsterScreenY + t, EmuMapRead16(wram::kMonsterScreenY + t) + kLiftHeight);
    wram::kLiftedMonsterOffset.Set(t);
}

// The lift is there to undo when the offset names a monster 0-5 that still shows a lift: its
// bottom adjustment is the lift's, or it still stands where the lift put it (a reload of the
// monster images measures every bottom adjustment anew). A value left by anything else, or
// before any lift, is not used.
bool LiftToUndo(uint32_t t) {
    if ((t & 1) != 0 || t >= kMonsterBytes) return false;
    const bool adjusted = EmuMapRead16(wram::kMonsterDepthAdjust + t) == kLiftAdjust;
    const bool lifted = EmuMapRead16(wram::kMonsterScreenY + t) == ((wram::kLiftedMonsterSavedY.Get() + kLiftHeight) & 0xFFFF);
    return adjusted || lifted;
}

void SetMonsterAttr(int m, uint32_t value) { EmuMapWrite8(wram::kMonsterAttribute + 2 * static_cast<uint32_t>(m), value); }

}  // namespace

extern "C" {

void BAnimOpcode77() { BAnimMoveTargetToSlot(); }
void BAnimOpcode78() { BAnimRestoreTargetPosition(); }
void BAnimOpcode79() { BAnimPartyStepDecrease(); }
void BAnimOpcode7A() { BAnimPartyStepIncrease(); }
void BAnimOpcode7B() { BAnimFlipPartyFigures(); }
void BAnimOpcode7C() { BAnimSwapSlotFigures(); }

// 0x7E: a party target's bit 7 of its attribute byte toggled; a monster target left alone.
void BAnimOpcode7E() {
    const uint32_t code = TargetCode();
    if ((code & kMonsterCodeBit) != 0) return;
    const uint32_t at = wram::kMemberShadowFlip.address + RecordOffset(code);
    EmuMapWrite8(at, EmuMapRead8(at) ^ kToggledBit);
}

// 0x82 d: every monster moved d points sideways.
void BAnimOpcode82() {
    const uint32_t d = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(Operand(1))));
    for (uint32_t m = 0; m < kMonsters; ++m)
        EmuMapWrite16(wram::kMonsterScreenX + 2 * m, EmuMapRead16(wram::kMonsterScreenX + 2 * m) + d);
    Advance(1);
}

void BAnimOpcode83() { BAnimLiftTargetMonster(); }

// 0x84: the lifted monster back at its height; its bottom adjustment stays until the next
// lift. A lift aimed at a party figure lifts nothing and keeps the last lift's values, and an
// undo may come before any lift: then no monster shows a lift and nothing moves. Neither is
// a fault.
void BAnimOpcode84() {
    const uint32_t t = wram::kLiftedMonsterOffset.Get();
    if (LiftToUndo(t)) EmuMapWrite16(wram::kMonsterScreenY + t, wram::kLiftedMonsterSavedY.Get());
}

// 0x88: the slot's base on its target's centre. The three horizontal sums pass their carries
// on, so a negative displacement adds one more.
void BAnimOpcode88() {
    const uint32_t y = RecordOffset(TargetCode());
    const uint32_t first = EmuMapRead16(wram::kPartyFigureRecord + y) + EmuMapRead16(wram::kPartyFigureOffsetX + y);
    const uint32_t second = (first & 0xFFFF) + EmuMapRead16(wram::kPartyFigureSecondX + y) + (first >> 16);
    SetWord(wram::kAnimSlotX, (second & 0xFFFF) + kFigureCentre + (second >> 16));
    SetWord(wram::kAnimSlotY, EmuMapRead16(wram::kPartyFigureGroundY + y) + EmuMapRead16(wram::kPartyFigureOffsetY + y));
}

// 0x8A: a monster target's priority bit cleared; a party target left alone.
void BAnimOpcode8A() {
    const uint32_t code = TargetCode();
    if ((code & kMonsterCodeBit) == 0) return;
    const int m = MonsterOf(code, 0x7F, lowerSaid, "priority of a target code that names no monster 0-5: kept");
    if (m < 0) return;
    const uint32_t at = wram::kMonsterAttribute + 2 * static_cast<uint32_t>(m);
    EmuMapWrite8(at, EmuMapRead8(at) & ~kPriorityBit & 0xFF);
}

// 0x8E mask: a random motion angle within the mask, the radius 0.
void BAnimOpcode8E() {
    BAnimRandom();
    const uint32_t r = emu::Get<8>(emu::kA);
    kRandomByte.Set(r);
    SetByte(wram::kAnimSlotVarAB, Operand(1) & r);
    SetByte(wram::kAnimSlotVarAC, 0);
    Advance(1);
}

// 0x99: the monsters named by byte 5 of the current effect's record brought to the front.
void BAnimOpcode99() {
    const uint32_t bank = EmuRegisterFileHost()[kEmuRegDataBank];
    const uint32_t record = wram::btl::kActionRecordPointer.Get();
    EmuMapWrite8(kMonsterLoopMask, EmuMapRead8(EmuLongToAddress((record + kEffectMonsterMaskByte) & 0xFFFF, bank)));
    uint32_t m = 0;
    for (; m < kMonsters; ++m) {
        EmuMapWrite8(kMonsterLoop, m);
        if (EmuMapRead8(kMonsterLoopMask) & (1u << m)) SetMonsterAttr(static_cast<int>(m), kEffectMonster);
    }
    EmuMapWrite8(kMonsterLoop, m);
}

// 0xA2: every figure at the normal priority, then the action's subject raised.
void BAnimOpcodeA2() {
    BAnimLowerSpritePriority();
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0);
    BAnimCurrentSubject();
    const uint32_t s = kSubject.Get();
    if ((s & kMonsterCodeBit) == 0) {
        EmuMapWrite8(wram::kPartyFigureShadowAttribute + RecordOffset(s), kRaisedParty);
        return;
    }
    const int m = MonsterOf(s, 0x0F, raiseSaid, "raise of a subject code that names no monster 0-5: none raised");
    if (m >= 0) SetMonsterAttr(m, kRaisedMonster);
}

}  // extern "C"
