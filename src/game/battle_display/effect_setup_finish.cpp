// The last step before an effect's slots play: the action record's per-member bytes kept,
// then the started slots trimmed combatant by combatant by the effect's three masks.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kState = wram::kAnimSlotPlaneB;  // + slot offset
constexpr uint32_t kLeaveLoop = wram::kAnimSlotFacingXor;  // + slot offset: bit 7
constexpr uint32_t kExtraSlots = 0x0500;
constexpr uint32_t kExtraSlotCount = 5;
constexpr uint32_t kCombatantBlock = 0x80;
constexpr uint32_t kCombatants = 10;
constexpr uint32_t kRecordMemberBytes = wram::kPartyStatusRowsB;  // four bytes, one a member

// Direct page.
constexpr uint32_t kComplementThird = 0x02000014;
constexpr uint32_t kComplementTarget = 0x02000016;
constexpr uint32_t kOnlySecond = 0x0200002A;

void SetLeaveLoop(uint32_t x) { EmuMapWrite8(kLeaveLoop + x, EmuMapRead8(kLeaveLoop + x) | 0x80); }

uint32_t RecordWord(uint32_t y) { return display_record::ActionByte(y) | display_record::ActionByte(y + 1) << 8; }

}  // namespace

extern "C" {

void BFxFinishEffectSetUp() {
    BAnimCurrentSubject();
    if (wram::kSkipSlotTrim.Get() != 0) return;
    const uint32_t keptTarget = wram::kEffectTargetMask.Word().Get();
    EmuMapWrite16(kRecordMemberBytes, RecordWord(10));
    EmuMapWrite16(kRecordMemberBytes + 2, RecordWord(12));

    const uint32_t second = wram::kEffectSecondMask.Get();
    EmuMapWrite16(kComplementThird, wram::kEffectThirdMask.Get() ^ 0xFFFF);
    EmuMapWrite16(kComplementTarget, keptTarget ^ 0xFFFF);
    const uint32_t onlySecond = second & EmuMapRead16(kComplementThird) & EmuMapRead16(kComplementTarget);
    EmuMapWrite16(kOnlySecond, onlySecond);
    if (onlySecond == 0) {
        if (wram::kEffectThirdMask.Get() != 0 || keptTarget != 0 || second != 0) {
            for (uint32_t k = 0; k < kExtraSlotCount; ++k) EmuMapWrite8(kState + kExtraSlots + 16 * k, 0);
            wram::btl::kAnimHoldNormalSlots.Set(0);
            wram::kLayer2SlotsHeld.Set(0);
            wram::kFigureEffectCounter.Set(0);
        }
        for (uint32_t k = 0; k < kExtraSlotCount; ++k) SetLeaveLoop(kExtraSlots + 16 * k);
    }

    for (uint32_t c = 0; c < kCombatants; ++c) {
        const uint32_t x = c * kCombatantBlock;
        const uint32_t target = wram::kEffectTargetMask.Word().Get();
        const uint32_t third = wram::kEffectThirdMask.Get();
        const uint32_t secondNow = wram::kEffectSecondMask.Get();
        if ((target | third) & 1) {
            // Beyond its first slot a named combatant keeps only the slots whose state
            // has bit 1 (the sprite-group slots).
            for (uint32_t k = 1; k < 8; ++k) EmuMapWrite8(kState + x + 16 * k, EmuMapRead8(kState + x + 16 * k) & 2);
        } else if (!(secondNow & 1)) {
            for (uint32_t k = 0; k < 8; ++k) SetLeaveLoop(x + 16 * k);
        }
        // One rotate chain through the carry over the three words: each word moves right
        // by one bit, the bit leaving one word entering the top of the next.
        wram::kEffectTargetMask.Word().Set(target >> 1);
        wram::kEffectSecondMask.Set((secondNow >> 1) | (target & 1) << 15);
        wram::kEffectThirdMask.Set((third >> 1) | (secondNow & 1) << 15);
    }
    wram::kEffectTargetMask.Word().Set(keptTarget);
}

}  // extern "C"
