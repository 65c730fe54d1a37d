// Shared set-up of the once-per-repeat special-effect tests: an attack by party member 2
// on combatants 0, 2 and monster 8 in the middle of its first repeat, with every member of
// the table able to act on it, and changes stated as bytes, words or 24-bit values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "render/mosaic.h"

namespace effectbtest {

using battletest::ByteChange;
using battletest::kWorkAreaChange;

// Places of the attack and the action.
inline constexpr uint32_t kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4;
inline constexpr uint32_t kPower = 0x020011A6, kHitRate = 0x020011A8, kEffect = 0x020011A9;
inline constexpr uint32_t kMultiplier = 0x020011AF, kAmount = 0x020011B0;
inline constexpr uint32_t kRecordFlags = 0x020000A0, kRecordActor = 0x020000A1;
inline constexpr uint32_t kTargeted = 0x020000A2, kHit = 0x020000A4, kExtraSet = 0x020000A6;
inline constexpr uint32_t kBattleFlags = 0x020000B0, kBattleFlags2 = 0x020000B1;
inline constexpr uint32_t kActionFlags = 0x020000B2, kActionFlagsB3 = 0x020000B3;
inline constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kArgument2 = 0x020000B7;
inline constexpr uint32_t kMask = 0x020000B8, kTargeting = 0x020000BA, kBoost = 0x020000BC;
inline constexpr uint32_t kRandomIndex = 0x020000BE, kProduct = 0x020000E8, kPartial = 0x020000EC;
inline constexpr uint32_t kScratch = 0x020000EE;
inline constexpr uint32_t kFollowUp = 0x02003400, kMessage = 0x02003401, kSpecialCount = 0x02003402;
inline constexpr uint32_t kSpecialCombatant = 0x02003404, kRepeatCount = 0x02003405;
inline constexpr uint32_t kModifier = 0x02003414, kAbsorbPool = 0x02003A36, kTurnControl = 0x02003A46;
inline constexpr uint32_t kMissed = 0x02003A5A, kDrawn = 0x02003A5C, kEndRequest = 0x02003A6E;
inline constexpr uint32_t kRepeatCounter = 0x02003A70, kPartyCount = 0x02003A76;
inline constexpr uint32_t kCancelled = 0x02003EC8, kTargetCount = 0x02003EC9, kPassedOver = 0x02003F2C;
inline constexpr uint32_t kRemoved = 0x02002F4C, kBreakCounter = 0x02002F30;
inline constexpr uint32_t kMoney = 0x02001860, kSteps = 0x02001866, kFrames = 0x0200021E;
// Per combatant (+ X).
inline constexpr uint32_t kFlag = 0x02003AA0, kHp = 0x02003BF4, kMaxHp = 0x02003C1C, kMp = 0x02003C08;
inline constexpr uint32_t kStat = 0x02003B18, kSlotPower = 0x02003B68, kMonsterWord = 0x02003C80;
inline constexpr uint32_t kLink = 0x02003358, kPurse = 0x02003D98, kNote = 0x020032E0;
inline constexpr uint32_t kAdd1 = 0x02003DD4, kAdd2 = 0x02003DE8;
inline constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8;
inline constexpr uint32_t kSlotRecords = 1440;  // in the work area

inline constexpr uint32_t kAttacker = 2;

// A place that changed, `bytes` wide (1, 2 or 3, low byte first).
struct Change {
    uint32_t address;
    int bytes;
    uint32_t before, after;
};
inline Change Byte(uint32_t a, uint32_t before, uint32_t after) { return {a, 1, before, after}; }
inline Change Word(uint32_t a, uint32_t before, uint32_t after) { return {a, 2, before, after}; }
inline Change Long(uint32_t a, uint32_t before, uint32_t after) { return {a, 3, before, after}; }

// The bytes that differ, in address order.
inline std::vector<ByteChange> Bytes(const std::vector<Change>& changes) {
    std::vector<ByteChange> out;
    for (const Change& c : changes)
        for (int i = 0; i < c.bytes; ++i) {
            const uint8_t b = static_cast<uint8_t>(c.before >> 8 * i), a = static_cast<uint8_t>(c.after >> 8 * i);
            if (b != a) out.push_back({c.address + i, b, a});
        }
    std::sort(out.begin(), out.end(), [](const ByteChange& l, const ByteChange& r) { return l.address < r.address; });
    return out;
}

class EffectBTest : public battletest::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Stage();
    }
    void TearDown() override {
        BtlEventBattleFlag = 0;
        GfxResetMosaicEffect();
        ActionTest::TearDown();
    }

    // Fresh memory with the staged attack.
    void Restage() {
        Fresh();
        BtlEventBattleFlag = 0;
        GfxResetMosaicEffect();
        Stage();
    }

    static void Stage() {
        for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
        SetCombatant(0, {true, 0x0002, 0x0080});
        SetCombatant(8, {true, 0x0040, 0});
        SetCombatant(kAttacker, {true, 0, 0, 1230, 500});
        SetW(kMaxHp + kAttacker, 2000);
        SetB(kStat + kAttacker, 10);
        SetB(kSlotPower + kAttacker, 0x30);
        SetB(kNote + kAttacker, 0);
        SetB(kLink + kAttacker, 0);
        SetB(kMonsterWord + 8, 0x04);
        for (uint32_t i = 0; i < 5; ++i) WorkArea()[kSlotRecords + 5 + i] = i == 0 ? 0x17 : 0x66;

        SetW(kTargeted, 0x0103);
        SetW(kHit, 0x0103);
        SetW(kMask, 0x0103);
        SetB(kTargetCount, 3);
        SetB(kPower, 0x0B);
        SetB(kHitRate, 2);
        SetB(kMultiplier, 5);
        SetW(kAmount, 0x1234);
        SetB(kActionFlags, 0);
        SetB(kActionFlagsB3, 0xFF);
        SetB(kArgument, 0x11);
        SetB(kArgument2, 0x22);
        SetW(kModifier, 0xFFFF);
        SetB(kRepeatCounter, 1);
        SetB(kCancelled, 0x0F);
        SetB(kPartyCount, 2);
        SetW(kRemoved, 0);
        EmuMapWrite32(kMoney, 1234567);
        EmuMapWrite32(kSteps, 0x0203FF);
    }

    static uint8_t* WorkArea() { return EmuHostPtr(EmuGetWorkArea()); }

    // Runs the table's entry for `value` with the attacker in X and the carry given;
    // answers Y as the member left it.
    static uint32_t Run(uint8_t value, uint32_t attacker = kAttacker, bool carry = false) {
        SetB(kEffect, value);
        EmuSetX(attacker);
        EmuSetY(0x55);
        if (carry)
            emu::Sec();
        else
            emu::Clc();
        BtlActRunSpecialEffectB();
        return EmuGetY();
    }

    // The changes since `diff` was made, less the random index (Draws() counts draws).
    static std::vector<ByteChange> ChangesSince(const battletest::MemoryDiff& diff) {
        std::vector<ByteChange> out;
        for (const ByteChange& c : diff.Changes())
            if (c.address != kRandomIndex) out.push_back(c);
        return out;
    }
};

}  // namespace effectbtest
