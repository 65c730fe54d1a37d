// Eight-way pixel steps of a battle figure (with one of its slot's points) or of the slot's
// own base position, and the commands that step the actor, the target, a hop forward and a
// slot by the actor's facing. A mirrored slot exchanges left and right.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/monster_tints.h"
#include "render/battle_effect_state.h"
#include "render/monster_effects.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace anim_motion;

struct Direction {
    int32_t dx, dy;
};
// Codes 0-7: down-left, down, down-right, left, right, up-left, up, up-right.
constexpr Direction kDirections[8] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr uint32_t kMirrored[8] = {2, 1, 0, 4, 3, 7, 6, 5};
constexpr uint32_t kDown = 1;
constexpr uint32_t kMonsterBit = 0x80;
constexpr uint32_t kFirstMonsterFigure = 4;
constexpr uint32_t kFigureStride = 32;
constexpr uint32_t kToPoint = 4;  // kAnimPointSelect: the to-point words lie 4 bytes on

// The hop: eight phases of distance and direction byte (up 9 pixels, then down 9).
constexpr uint32_t kHopPhases = 8;
constexpr uint8_t kHopDistances[kHopPhases] = {3, 3, 2, 1, 0, 2, 3, 4};
constexpr uint8_t kHopDirections[kHopPhases] = {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x20, 0x20, 0x20};
constexpr uint32_t kForwardDirection = 0x60;  // left
constexpr uint32_t kForwardDistance = 3;
constexpr uint32_t kReadyMark = 1;

uint32_t StepCode() { return kStepDirection.Get() >> 5; }
bool SlotMirrored() { return SlotByte(wram::kAnimSlotFlip) != 0; }

void AddWord(uint32_t address, int32_t change) {
    EmuMapWrite16(address, static_cast<uint32_t>(EmuMapRead16(address) + change) & 0xFFFF);
}
// x before y, an axis without change left alone.
void MovePoint(uint32_t xWord, uint32_t yWord, const Direction& d, uint32_t distance) {
    if (d.dx != 0) AddWord(xWord, d.dx * static_cast<int32_t>(distance));
    if (d.dy != 0) AddWord(yWord, d.dy * static_cast<int32_t>(distance));
}

// The figure (its two words at `x` and `y`) and the slot point at kAnimPointSelect stepped.
void StepFigurePosition(uint32_t x, uint32_t y, bool monster, uint32_t monsterOffset, bool mirrored) {
    emu::CallNative(NBtlStepEffectPacing);
    const uint32_t code = mirrored ? kMirrored[StepCode()] : StepCode();
    const uint32_t distance = kStepDistance.Get();
    MovePoint(x, y, kDirections[code], distance);
    if (monster && code == kDown) {
        emu::Put<16>(emu::kY, monsterOffset);
        emu::CallNative([monsterOffset] { NBtlSinkMonster(static_cast<int>(monsterOffset)); });
        GfxUpdateDissolveOffset();
    }
    const uint32_t point = (wram::kAnimCurrentSlot.Get() + wram::kAnimPointSelect.Get()) & 0xFFFF;
    MovePoint(wram::kAnimSlotFromX + point, wram::kAnimSlotFromY + point, kDirections[code], distance);
    emu::Put<16>(emu::kA, 0);
}

// Direct page 0x10-0x12 from a step byte: direction bits 5-7, distance - 1 in bits 0-4.
void SetStep(uint32_t b) {
    kStepDirection.Set(b);
    kStepDistance.Set((b & 0x1F) + 1);
}
void SetStep(uint32_t distance, uint32_t direction) {
    kStepDistance.Set(distance);
    kStepDirection.Set(direction);
}

// A hop or forward step: the actor's figure with the slot when the slot is a home slot.
void StepActorAndSlot(bool homeSlot) {
    if (homeSlot) BAnimMoveActorFigure();
    BAnimMoveSlot();
}

}  // namespace

extern "C" {

void BAnimMoveFigure() {
    const uint32_t v = emu::Get<8>(emu::kA);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    const bool mirrored = SlotMirrored();
    if ((v & kMonsterBit) == 0) {
        const uint32_t f = (v * kFigureStride) & 0xFF;
        emu::Put<16>(emu::kY, f);
        StepFigurePosition(wram::kPartyFigureSecondX + f, wram::kPartyFigureOffsetY + f, false, 0, mirrored);
    } else {
        // A figure number outside the six monsters reaches other work RAM, as it always has.
        const uint32_t g = (((v & 0x7F) - kFirstMonsterFigure) * 2) & 0xFF;
        emu::Put<16>(emu::kY, g);
        StepFigurePosition(wram::kMonsterScreenX + g, wram::kMonsterScreenY + g, true, g, mirrored);
    }
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
}

void BAnimMoveActorFigure() {
    wram::kAnimPointSelect.Set(0);
    emu::Put<8>(emu::kA, SlotByte(wram::kAnimSlotActor));
    BAnimMoveFigure();
}

void BAnimMoveSlot() {
    const bool mirrored = SlotMirrored();
    const uint32_t code = mirrored ? kMirrored[StepCode()] : StepCode();
    emu::CallNative(NBtlStepEffectPacing);
    const uint32_t slot = Slot();
    MovePoint(wram::kAnimSlotX + slot, wram::kAnimSlotY + slot, kDirections[code], kStepDistance.Get());
    Leave(true);
}

// 0x86 b: the actor's figure and the slot's from-point.
void BAnimCommand86() {
    SetStep(anim_script::Operand(0));
    BAnimMoveActorFigure();
}

// 0x87 b: the target's figure and the slot's to-point.
void BAnimCommand87() {
    SetStep(anim_script::Operand(0));
    wram::kAnimPointSelect.Set(kToPoint);
    emu::Put<16>(emu::kX, Slot());
    emu::Put<8>(emu::kA, SlotByte(wram::kAnimSlotTarget));
    BAnimMoveFigure();
}

// 0x88 p: hop phase p of a party actor that is marked ready, then a step forward; a home
// slot carries the figure and its from-point along, any other slot only itself.
void BAnimCommand88() {
    const uint32_t v = SlotByte(wram::kAnimSlotActor);
    if ((v & kMonsterBit) != 0 || EmuMapRead8(wram::kFigureStepMarks.address + v) != kReadyMark) {
        Leave(false);
        return;
    }
    const bool homeSlot = (Slot() & 0x70) == 0;
    if (wram::kMovingCopyTall.Get() == 0) {
        // A phase past the hop tables has no hop; the step forward is taken all the same.
        const uint32_t phase = anim_script::Operand(0);
        if (phase < kHopPhases) {
            SetStep(kHopDistances[phase], kHopDirections[phase]);
            StepActorAndSlot(homeSlot);
        } else {
            static bool said = false;
            btl::LogOnce(said, "animation: hop phase above 7 passed over");
        }
        SetStep(kForwardDistance, kForwardDirection);
    } else {
        SetStep(1, kForwardDirection);
    }
    StepActorAndSlot(homeSlot);
    Leave(true);
}

// 0x8F b: the slot steps as 0x83 does while its actor faces the normal way.
void BAnimCommand8F() {
    const uint32_t v = SlotByte(wram::kAnimSlotActor);
    if ((v & kMonsterBit) != 0 ||
        ((EmuMapRead8(wram::btl::kPartyNumberFlip + v) ^ SlotByte(wram::kAnimSlotFacingXor)) & 1) != 0) {
        Leave(false);
        return;
    }
    BAnimCommand83();
}

}  // extern "C"
