// The battle's work area as the touch command interface reads it, planted by tests: party
// slots, combatants, monsters and the command ring at the places the battle logic keeps
// them. Work RAM and the host work area are put back after each test; the ring starts
// empty (every slot byte 0xFF) and the reader at record 0, as the battle set-up leaves them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "battle_ui/parts/battle_views.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace battleram {

inline constexpr uint32_t kRing = 0x02002BAE;
inline constexpr uint32_t kReadPosition = 0x02003A6A;
inline constexpr uint32_t kReadyMask = 0x02003A74;
inline constexpr uint32_t kFormation = 0x020011E0;
inline constexpr uint32_t kBattleSide = 0x0200201F;
inline constexpr uint32_t kBusyByte = 0x02002F41;
inline constexpr uint32_t kCornerBlock = 0x0200E9C4;
inline constexpr uint32_t kHeldButtons = 0x0200000A;
inline constexpr uint32_t kBattleWord3ED4 = 0x02003ED4;

struct RingRecord {
    int slot, command, argument, mask, value, extra;
    bool operator==(const RingRecord&) const = default;
};

inline void PrintTo(const RingRecord& r, std::ostream* os) {
    *os << "{slot " << r.slot << ", command " << r.command << ", argument " << r.argument << ", mask " << r.mask
        << ", value " << r.value << ", extra " << r.extra << "}";
}

class BattleRamTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        uint8_t* area = EmuHostPtr(EmuGetWorkArea());
        savedArea_.assign(area, area + kWorkAreaBytes);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(area, 0, kWorkAreaBytes);
        for (uint32_t i = 0; i < 32; ++i) SetB(kRing + i, 0xFF);
        for (int s = 0; s < 4; ++s) SetCharacter(s, 255);
        for (int m = 0; m < 6; ++m) SetW(0x02002001 + 2 * m, 0xFFFF);
        BCmdResetCommandQueue();
    }
    void TearDown() override {
        BCmdResetCommandQueue();
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuHostPtr(EmuGetWorkArea()), savedArea_.data(), savedArea_.size());
        PendingReset();
    }

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

    // ---- party slots
    static void SetCharacter(int slot, int c) { SetB(0x02003ED8 + 2 * slot, c); }
    static void SetHpMp(int slot, int hp, int maxHp, int mp, int maxMp) {
        const uint32_t a = 0x02002EB5 + 32 * slot;
        SetW(a, hp), SetW(a + 2, maxHp), SetW(a + 4, mp), SetW(a + 6, maxMp);
    }
    static void SetGauge(int slot, int g) { SetW(0x02003218 + 2 * slot, g); }
    static void SetReady(int slot, bool on) {
        const uint8_t m = B(kReadyMask);
        SetB(kReadyMask, on ? (m | 1 << slot) : (m & ~(1 << slot)));
    }
    // Both bytes of status pair A (or B) of a slot.
    static void SetStatusA(int slot, int first, int second) {
        SetB(0x02002EBD + 32 * slot, first), SetB(0x02002EC1 + 32 * slot, second);
    }
    static void SetStatusB(int slot, int first, int second) {
        SetB(0x02002EBE + 32 * slot, first), SetB(0x02002EC2 + 32 * slot, second);
    }
    static void SetCommandList(int slot, int e, int command, int p1, int p2) {
        const uint32_t a = 0x0200202E + 12 * slot + 3 * e;
        SetB(a, command), SetB(a + 1, p1), SetB(a + 2, p2);
    }
    static void SetSpell(int slot, int i, int id, int b1, int flags, int cost) {
        const uint32_t a = 0x0200208E + 356 * slot + 4 * i;
        SetB(a, id), SetB(a + 1, b1), SetB(a + 2, flags), SetB(a + 3, cost);
    }

    // ---- combatants (0-3 party slots, 4-9 monsters)
    static void SetCombatantFlags(int n, int flags) { SetW(0x02003AA0 + 2 * n, flags); }
    static void SetStatusWord2(int n, int w) { SetW(0x02003EE4 + 2 * n, w); }
    static void SetStatusWord3(int n, int w) { SetW(0x02003EF8 + 2 * n, w); }

    // A monster present and targetable: id, x position, its combatant present, both
    // targeting masks holding its bit.
    static void PlantMonster(int m, int id, int x) {
        SetW(0x02002001 + 2 * m, id);
        SetB(0x02007FE3 + 2 * m, x);
        SetCombatantFlags(m + 4, 1);
        SetB(0x02002F2F, B(0x02002F2F) | 1 << m);
        SetB(0x02002F46, B(0x02002F46) | 1 << m);
    }

    // ---- the command ring
    static RingRecord Record(int w) {
        const uint32_t a = kRing + 8 * w;
        return {B(a), B(a + 1), B(a + 2), W(a + 3), B(a + 5), W(a + 6)};
    }
    // What the battle logic's intake does once per frame: takes every record from its read
    // position on until an empty one, marking each empty.
    static std::vector<RingRecord> TakeRecords() {
        std::vector<RingRecord> taken;
        for (int i = 0; i < 4; ++i) {
            const int w = B(kReadPosition) / 8 % 4;
            if (B(kRing + 8 * w) == 0xFF) break;
            taken.push_back(Record(w));
            SetB(kRing + 8 * w, 0xFF);
            SetB(kReadPosition, (8 * (w + 1)) & 0x18);
        }
        return taken;
    }

private:
    static constexpr uint32_t kWorkAreaBytes = 1480;
    MemorySnapshot savedWram_;
    MemorySnapshot savedArea_;
};

}  // namespace battleram
