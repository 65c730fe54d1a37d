// Shared pieces of the clock and command intake tests: the battle fixture, and readers of
// the rings and action queues.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

// One entry of an action list.
struct Queued {
    uint16_t action;  // command | argument << 8
    uint16_t targets;
    uint8_t entryByte;
    bool operator==(const Queued&) const = default;
};

inline void PrintTo(const Queued& q, std::ostream* os) {
    *os << "{action 0x" << std::hex << q.action << ", targets 0x" << q.targets << ", entry 0x" << int(q.entryByte) << "}";
}

// The battle fixture with no meter owner (the set-up leaves 0x02003EE2 at 0), and the
// input busy byte and the escape request as the display's frame update leaves them while
// no button is held (the set-up leaves its fill there).
class ClockTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        SetB(0x02003EE2, 0xFF);
        SetB(0x02002F41, 0);
        SetB(0x02002F45, 0);
    }

    // The combatant indexes appended to a ring since the set-up (0x02003720 ring A,
    // 0x02003820 ring B, 0x02003920 ring C; read and write index bytes at 0x02003A64 + 2r).
    static std::vector<int> Ring(int r) {
        std::vector<int> out;
        const uint32_t base = 0x02003720 + 0x100 * r;
        for (uint32_t i = B(0x02003A64 + 2 * r); i != B(0x02003A65 + 2 * r); i = (i + 1) & 0xFF)
            out.push_back(B(base + i));
        return out;
    }
    static std::vector<int> RingA() { return Ring(0); }
    static std::vector<int> RingB() { return Ring(1); }

    // The entries of one action list, head first.
    static std::vector<Queued> List(uint32_t headAddress) {
        std::vector<Queued> out;
        for (uint32_t e = B(headAddress); (e & 0x80) == 0 && out.size() < 128;) {
            out.push_back({W(0x02003420 + 2 * e), W(0x02003520 + 2 * e), B(0x02003620 + 2 * e)});
            const uint32_t next = B(0x02003184 + e);
            if (next == e) break;
            e = next;
        }
        return out;
    }
    static std::vector<Queued> GlobalQueue() { return List(0x0200340A); }
    static std::vector<Queued> ActionQueue(uint32_t x) { return List(0x020032CC + x); }
    static std::vector<Queued> FollowUps(uint32_t x) { return List(0x020032CD + x); }
    static std::vector<uint16_t> Actions(const std::vector<Queued>& list) {
        std::vector<uint16_t> out;
        for (const Queued& q : list) out.push_back(q.action);
        return out;
    }
};
