// On which combatant an effect's animation shows: the target code from the effect
// parameters or from the action record's list, the target slots of one combatant block and
// the slots of the effect's two background layers.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;  // the started row's byte 10
constexpr EmuByte kTargetCode = wram::kEffectPartySlot;
constexpr EmuByte kListPosition = wram::kActingMember;  // also the subject code
constexpr EmuByte kListedTargets = wram::kSlotGroupsByOwner;
constexpr uint32_t kLayerWorkBits = wram::kAnimSlotMode;  // + slot offset
constexpr uint32_t kLayer1Slot = 0x0500;                      // slot 80
constexpr uint32_t kLayer2Slot = 0x0510;                      // slot 81

// Direct page.
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kStartDelay = 0x0200001C;
constexpr uint32_t kPosition = 0x02000022;
constexpr uint32_t kAnimation = 0x02000024;
constexpr uint32_t kListedBytes = 10;

// The magic layouts whose first layer shows on the effect's subject, not on its target.
bool LayerOnSubject(int32_t layout) { return layout == 0x54 || layout == 0x61 || layout == 0x86 || layout == 0x88; }

void StartSlot(uint32_t x) {
    emu::Put<16>(emu::kX, x);
    BFxStartTargetSlot();
}

void StartLayerSlot(EmuWord animation, EmuWord position, uint32_t slot, uint32_t bit, bool onSubject) {
    if (animation.Get() & 0x8000) return;
    BFxPickEffectTarget();
    kTargetCode.Set(EmuMapRead8(kTarget));
    if (onSubject && LayerOnSubject(MagicLayoutNumber)) kTargetCode.Set(EffectSubjectCode);
    EmuMapWrite8(kStartDelay, 1);
    EmuMapWrite16(kPosition, position.Get());
    EmuMapWrite16(kAnimation, animation.Get());
    emu::Put<16>(emu::kX, slot);
    BFxStartTargetSlots();
    EmuMapWrite8(kLayerWorkBits + slot, EmuMapRead8(kLayerWorkBits + slot) | bit);
}

}  // namespace

extern "C" {

void BFxPickEffectTarget() {
    if (kListedTargets.Get() != 0)
        BFxPickListedTarget();
    else
        BAnimSelectEffectSide();
}

void BFxPickListedTarget() {
    if (wram::kAlternateSubjectMode.Get() != 0) {
        BAnimEffectRecordSubject();
        kListPosition.Set(emu::Get<8>(emu::kA));
        return;
    }
    uint32_t value = 0, position = 0;
    for (uint32_t y = 0; y < kListedBytes; ++y) {
        const uint32_t b = display_record::ActionByte(y);
        if (!(b & 0x80)) {
            value = b;
            position = y;
            break;
        }
    }
    if (value >= 4) value |= 0x80;
    EmuMapWrite8(kTarget, value);
    kListPosition.Set(position);
}

void BFxStartTargetSlots() {
    const uint32_t x = emu::Get<16>(emu::kX);
    wram::kSlotDelayStep.Set(wram::kEffectRowTargetDelayStep.Get());
    const uint32_t effect = kEffectNumber.Get() & 0x7F;
    if (BattleEffectIsSummon != 0 || (effect != 5 && effect != 2)) {
        StartSlot(x);
        return;
    }
    // Block slots 0, 4 and 5 of a combatant; on an extra slot the last two fall outside
    // the slots and are refused by the slot set-up.
    StartSlot(x);
    StartSlot((x + 0x40) & 0xFFFF);
    StartSlot((x + 0x50) & 0xFFFF);
    wram::kAnimCurrentSlot.Set(x);
}

void BFxStartLayerSlots() {
    StartLayerSlot(wram::kEffectLayer1Animation, wram::kLayer1Position, kLayer1Slot, 1, true);
    StartLayerSlot(wram::kEffectLayer2Animation, wram::kLayer2Position, kLayer2Slot, 2, false);
}

}  // extern "C"
