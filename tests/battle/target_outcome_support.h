// Fixture of the per-target outcome tests: an attack with no evade slot filled and no
// pending amounts, routines called with an attacker and a target.
#pragma once

#include <cstdint>

#include "action_fixture.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace battletest {

class OutcomeTest : public ActionTest {
protected:
    static constexpr uint32_t kAmount = 0x020000F0, kDirection = 0x020000F2;
    static constexpr uint32_t kClass = 0x020011A1, kFlags1 = 0x020011A2, kFlags2 = 0x020011A3;
    static constexpr uint32_t kFlags3 = 0x020011A4, kPower = 0x020011A6, kFlags4 = 0x020011A7;
    static constexpr uint32_t kHitRate = 0x020011A8, kEffect = 0x020011A9, kStatusA = 0x020011AA;
    static constexpr uint32_t kStatusB = 0x020011AC, kBase = 0x020011B0, kSwitch = 0x02003414;
    static constexpr uint32_t kSlotA = 0x02003A82, kSlotB = 0x02003A83, kMissed = 0x02003A5A;
    static constexpr uint32_t kDamage = 0x020033D0, kHealing = 0x020033E4;
    static constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8, kHp = 0x02003BF4;
    static constexpr uint32_t kMaxHp = 0x02003C1C, kMp = 0x02003C08, kMaxMp = 0x02003C30;
    static constexpr uint32_t kAddRequest1 = 0x02003DD4, kAddRequest2 = 0x02003DE8;
    static constexpr uint32_t kRemoveRequest1 = 0x02003DFC, kRemoveRequest2 = 0x02003E10;

    void SetUp() override {
        ActionTest::SetUp();
        Reset();
    }
    // One case of a table: memory as SetUp left it.
    virtual void Reset() {
        Fresh();
        SetB(kSlotA, 0xFF);
        SetB(kSlotB, 0xFF);
        for (uint32_t x = 0; x < 40; x += 2) SetW(kDamage + x, 0xFFFF);
    }
    // Runs a routine with X = attacker and Y = target; answers the carry.
    static bool Run(void (*routine)(), uint32_t x, uint32_t y) {
        EmuSetX(x);
        EmuSetY(y);
        routine();
        return EmuFlags & 1u;
    }
};

}  // namespace battletest
