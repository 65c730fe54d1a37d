// Jumps along the slot's line: each run walks the actor (a monster with 0xE2/0xE3, a party
// figure with 0xE5/0xE6) a stretch along the line and lifts it on a half sine arc whose phase
// follows the distance left, then counts the distance down and either repeats a stretch of
// the script or lets it go on. The arc is 0 at both ends and highest mid-way.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace anim_flow;

// Direct page: the walked point, the drawn y without the arc, the multiply and sine operands,
// the step count and the product, the arc.
constexpr EmuWord kPointX{0x02000010};
constexpr EmuWord kPointY{0x02000012};
constexpr EmuWord kDrawnY{0x02000014};
constexpr EmuWord kFactorA{0x02000022};
constexpr EmuByte kFactorAByte{0x02000022};
constexpr EmuWord kFactorB{0x02000024};
constexpr EmuWord kSteps{0x02000026};
constexpr EmuByte kProgress{0x02000027};  // middle byte of the product
constexpr EmuWord kArc{0x02000028};

constexpr uint32_t kMonsterArcHeight = 32;
constexpr uint8_t kNegativeHalfTurn = 0x80;

// Non-zero: the figure jumps without the slot's own offsets following it.
constexpr EmuByte kFigureMovesAlone = wram::kAnimationFigureFlag;

// 0xFFFF divided by the line's total on the emulated divider (a total of 0 gives 0xFFFF).
uint32_t InverseTotal() {
    EmuMapWrite16(kEmuDividend, 0xFFFF);
    EmuMapWrite8(kEmuDivisor, SlotByte(wram::kAnimSlotVarAC));
    emu::CallNative(EmuHardwareDivide);
    return EmuMapRead16(kEmuQuotient);
}

// The arc for the distance left (low byte) of the total: factor x the sine of the angle
// that runs from about 0xFF (all left) down to 0x80 (none left), into word 0x28.
void ArcForDistanceLeft(uint32_t quotient, uint32_t factor) {
    kFactorB.Set(quotient);
    BAnimMultiply8x16();
    kFactorB.Set(factor);
    emu::Put<16>(emu::kA, ((kProgress.Get() >> 1) + kNegativeHalfTurn) & 0xFF);
    BAnimScaledSine();
}

void StepLine(bool backwards) {
    if (backwards)
        BAnimStepLineBackward();
    else
        BAnimStepLineForward();
}

// The 16-bit distance left less the step count; true when the line is used up (negative).
bool CountDown(uint32_t steps) {
    const uint32_t left = (SlotWord(wram::kAnimSlotVarAA) - steps) & 0xFFFF;
    SetSlotWord(wram::kAnimSlotVarAA, left);
    return (left & 0x8000) != 0;
}

// Goes back b bytes from the step count (the command repeats while b is 2).
void RepeatStretch() { anim_script::Advance(-static_cast<int32_t>(anim_script::Operand(1))); }

uint32_t MonsterOffset() { return emu::Get<16>(emu::kY); }

// One run of 0xE2 or 0xE3: the jump's step, then the count; `finish` puts the monster down.
void MonsterJump(uint32_t direction, void (*finish)(uint32_t m)) {
    emu::Put<16>(emu::kA, direction);
    BAnimStepMonsterOnArc();
    emu::Put<16>(emu::kX, Slot());
    const uint32_t m = MonsterOffset();
    if (CountDown(anim_script::Operand(0))) {
        finish(m);
        anim_script::Advance(1);
    } else {
        EmuMapWrite16(wram::kMonsterScreenY + m, (kDrawnY.Get() + kArc.Get()) & 0xFFFF);
        RepeatStretch();
    }
    Leave(true);
}

// One run of 0xE5 or 0xE6.
void FigureJump(uint32_t direction, void (*finish)(uint32_t figure)) {
    emu::Put<16>(emu::kA, direction);
    BAnimStepFigureOnArc();
    emu::Put<16>(emu::kX, Slot());
    kSteps.Set(anim_script::Operand(0));
    BAnimLoadActorFigureOffset();
    const uint32_t figure = emu::Get<16>(emu::kY);
    if (CountDown(kSteps.Get())) {
        finish(figure);
        anim_script::Advance(2);
    } else {
        RepeatStretch();
    }
    Leave(true);
}

}  // namespace

extern "C" {

void BAnimStepMonsterOnArc() {
    const uint32_t direction = emu::Get<8>(emu::kA);
    const uint32_t m = (((SlotByte(wram::kAnimSlotActor) & 0x7F) - 4) * 2) & 0xFF;
    wram::kAnimCurrentFigureOffset.Set(m);
    kSteps.Set(anim_script::Operand(0));
    kPointX.Set(EmuMapRead16(wram::kMonFigDispX + m));
    kPointY.Set(EmuMapRead16(wram::kMonFigDispY + m));
    emu::Put<16>(emu::kX, Slot());
    emu::Put<16>(emu::kY, m);
    StepLine(direction != 0);
    const uint32_t q = InverseTotal();
    EmuMapWrite16(wram::kMonFigDispX + m, kPointX.Get());
    EmuMapWrite16(wram::kMonsterScreenX + m, (kPointX.Get() + SlotWord(wram::kAnimSlotBaseX)) & 0xFFFF);
    EmuMapWrite16(wram::kMonFigDispY + m, kPointY.Get());
    const uint32_t t = (kPointY.Get() + SlotWord(wram::kAnimSlotBaseY)) & 0xFFFF;
    EmuMapWrite16(wram::kMonsterScreenY + m, t);
    kFactorA.Set(SlotByte(wram::kAnimSlotVarAA));
    ArcForDistanceLeft(q, kMonsterArcHeight);
    kDrawnY.Set(t);
    emu::Put<16>(emu::kY, m);
    emu::Put<16>(emu::kX, Slot());
}

void BAnimCommandE2() {
    MonsterJump(0, [](uint32_t m) {
        EmuMapWrite16(wram::kMonsterScreenY + m, kDrawnY.Get());
        SetSlotWord(wram::kAnimSlotVarAA, SlotByte(wram::kAnimSlotVarAC));
    });
}

void BAnimCommandE3() {
    MonsterJump(1, [](uint32_t m) {
        EmuMapWrite16(wram::kMonsterScreenX + m, SlotWord(wram::kAnimSlotBaseX));
        EmuMapWrite16(wram::kMonsterScreenY + m, SlotWord(wram::kAnimSlotBaseY));
    });
}

void BAnimStepFigureOnArc() {
    const uint32_t direction = emu::Get<8>(emu::kA);
    BAnimLoadActorFigureOffset();
    const uint32_t figure = emu::Get<16>(emu::kY);
    kSteps.Set(anim_script::Operand(0));
    kPointX.Set(EmuMapRead16(wram::kPartyFigureOffsetX + figure));
    kPointY.Set(EmuMapRead16(wram::kPartyFigureOffsetY + figure));
    StepLine(direction != 0);
    emu::Put<16>(emu::kX, Slot());
    const uint32_t q = InverseTotal();
    const bool alone = kFigureMovesAlone.Get() != 0;
    EmuMapWrite16(wram::kPartyFigureOffsetX + figure, kPointX.Get());
    EmuMapWrite16(wram::kPartyFigureOffsetY + figure, kPointY.Get());
    if (!alone) {
        SetSlotWord(wram::kAnimSlotOffsetX, kPointX.Get());
        SetSlotWord(wram::kAnimSlotOffsetY, kPointY.Get());
    }
    kFactorAByte.Set(SlotByte(wram::kAnimSlotVarAA));
    ArcForDistanceLeft(q, anim_script::Operand(2));
    const uint32_t r = kArc.Get();
    if (!alone) SetSlotWord(wram::kAnimSlotOffsetY, SlotWord(wram::kAnimSlotOffsetY) + r);  // 16-bit
    EmuMapWrite16(wram::kPartyFigureHeight + figure, r);
    emu::Put<16>(emu::kY, figure);
    Leave(true);
}

void BAnimCommandE5() {
    FigureJump(0, [](uint32_t figure) {
        if (kFigureMovesAlone.Get() == 0)
            SetSlotWord(wram::kAnimSlotOffsetY, EmuMapRead16(wram::kPartyFigureOffsetY + figure));
        SetSlotWord(wram::kAnimSlotVarAA, SlotByte(wram::kAnimSlotVarAC));
        EmuMapWrite16(wram::kPartyFigureHeight + figure, 0);
    });
}

void BAnimCommandE6() {
    FigureJump(1, [](uint32_t figure) {
        SetSlotWord(wram::kAnimSlotOffsetY, 0);
        EmuMapWrite16(wram::kPartyFigureHeight + figure, 0);
        EmuMapWrite16(wram::kPartyFigureOffsetX + figure, 0);
        EmuMapWrite16(wram::kPartyFigureOffsetY + figure, 0);
    });
}

}  // extern "C"
