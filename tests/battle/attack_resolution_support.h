// Shared set-up of the attack resolution tests: work RAM as the battle set-up leaves it,
// the per-action bytes as an action starts them, targets that the target choice keeps
// whole, and readers of the pending-call log and the display script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace resolvetest {

// Places the tests plant and read (per-combatant arrays: + X).
inline constexpr uint32_t kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4;
inline constexpr uint32_t kSplitPower = 0x020011A5, kPower = 0x020011A6, kFlags4 = 0x020011A7;
inline constexpr uint32_t kStatusA = 0x020011AA, kLevel = 0x020011AE, kMultiplier = 0x020011AF;
inline constexpr uint32_t kHitRate = 0x020011A8, kAmount = 0x020011B0;
inline constexpr uint32_t kRecord = 0x020000A0, kB2 = 0x020000B2, kB3 = 0x020000B3;
inline constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kMask = 0x020000B8;
inline constexpr uint32_t kTargetMode = 0x020000BB;
inline constexpr uint32_t kTargeting = 0x020000BA, kBoost = 0x020000BC, kRandomIndex = 0x020000BE;
inline constexpr uint32_t kProduct = 0x020000E8;
inline constexpr uint32_t kRepeatCount = 0x02003405, kRepeatCounter = 0x02003A70;
inline constexpr uint32_t kCost = 0x02003A4C, kTargetCount = 0x02003EC9, kAligned = 0x02003A54;
inline constexpr uint32_t kFlag = 0x02003AA0, kFlag2 = 0x02003AA1, kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8;
inline constexpr uint32_t kMp = 0x02003C08, kHp = 0x02003BF4, kStatBits = 0x02003C58;
inline constexpr uint32_t kLastAttacker = 0x020032E0;

class ResolutionTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        BtlActResetResolutionFaults();
        BtlActSavedTargetMask = 0;
        SetB(kB2, 0xFF);
        SetB(kB3, 0xFF);
        // Every combatant may be targeted, and a given mask is kept whole.
        SetW(0x02003A78, 0xFFFF);
        SetB(kTargetMode, 0x08);
        // The attack reaches every target it is tested on.
        SetB(kHitRate, 255);
    }

    // Present, with no statuses and an unmarked last attacker.
    static void Present(uint32_t x) {
        SetB(kFlag + x, 0x01);
        SetW(kStatus1 + x, 0);
        SetW(kStatus2 + x, 0);
        SetB(kLastAttacker + x, 0);
    }

    // The display script's entries so far: command word (command, first parameter).
    static std::vector<uint16_t> Script() {
        std::vector<uint16_t> out;
        for (uint32_t o = 0; o < B(0x02003A72); o += 4) out.push_back(W(0x02002D6E + o));
        return out;
    }

};

}  // namespace resolvetest
