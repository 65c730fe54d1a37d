// Shared set-up of the combatant-state tests: work RAM as the battle set-up leaves it,
// with the combatants' own bits, an empty pending log, empty kept values and no boost
// marks; helpers to read the global action queue and to compare work RAM before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"

// Work-RAM places the tests plant and read (per-combatant arrays: + X).
namespace statetest {
inline constexpr uint32_t kFlag = 0x02003AA0;
inline constexpr uint32_t kFlag2 = 0x02003AA1;
inline constexpr uint32_t kOwn = 0x02003018;
inline constexpr uint32_t kStatus1 = 0x02003EE4;
inline constexpr uint32_t kStatus2 = 0x02003EF8;
inline constexpr uint32_t kRequest = 0x02003204;
inline constexpr uint32_t kRequest2 = 0x02003205;
inline constexpr uint32_t kPool = 0x02003BF4;
inline constexpr uint32_t kSlotId = 0x02003ED8;
inline constexpr uint32_t kStatusSet1 = 0x0200331C;
inline constexpr uint32_t kStatusSet2 = 0x02003330;
inline constexpr uint32_t kStatBits = 0x02003C58;
inline constexpr uint32_t kListPointer = 0x0200302C;
inline constexpr uint32_t kPairAForward = 0x020032B9;
inline constexpr uint32_t kPairCBack = 0x02003395;
inline constexpr uint32_t kRemoved = 0x02002F4C;
inline constexpr uint32_t kSuspended = 0x02003F2C;
inline constexpr uint32_t kTargetMask = 0x020000B8;
inline constexpr uint32_t kFallen = 0x02003A3A;
}  // namespace statetest

class CombatantStateTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::memset(BtlActBoostFlags, 0, sizeof BtlActBoostFlags);
        GfxClearStatusLatch(-1);
        GfxSetMemberFlag(-1, 0);
        for (int p = 0; p < 4; ++p) {
            TextureSlot* s = GfxGetTextureSlot(18 + p);
            std::memcpy(savedNames_[p], s->fileName, sizeof savedNames_[p]);
            s->fileName[0] = '\0';
        }
    }
    void TearDown() override {
        for (int p = 0; p < 4; ++p) std::memcpy(GfxGetTextureSlot(18 + p)->fileName, savedNames_[p], sizeof savedNames_[p]);
        GfxClearStatusLatch(-1);
        GfxSetMemberFlag(-1, 0);
        BattleTest::TearDown();
    }

    static void SetSheetName(int position, const char* name) {
        TextureSlot* s = GfxGetTextureSlot(18 + position);
        std::strncpy(s->fileName, name, sizeof s->fileName - 1);
    }

    // The global action queue from its head: (action word, target mask) per entry.
    static std::vector<std::pair<uint16_t, uint16_t>> GlobalQueue() {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        uint8_t e = B(0x0200340A);
        for (int i = 0; i < 128 && (e & 0x80) == 0; ++i) {
            out.emplace_back(W(0x02003420 + 2u * e), W(0x02003520 + 2u * e));
            const uint8_t next = B(0x02003184 + e);
            if (next == e) break;
            e = next;
        }
        return out;
    }

    // A copy of the battle's part of work RAM (direct page to the end of the battle
    // variables), to compare against an expected copy.
    static constexpr uint32_t kSnapshotBase = 0x02000000, kSnapshotSize = 0x4000;
    static std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> v(kSnapshotSize);
        for (uint32_t i = 0; i < kSnapshotSize; ++i) v[i] = B(kSnapshotBase + i);
        return v;
    }
    static void Put8(std::vector<uint8_t>& v, uint32_t a, uint32_t value) { v[a - kSnapshotBase] = value & 0xFF; }
    static void Put16(std::vector<uint8_t>& v, uint32_t a, uint32_t value) {
        Put8(v, a, value);
        Put8(v, a + 1, value >> 8);
    }
    static uint16_t Get16(const std::vector<uint8_t>& v, uint32_t a) {
        return v[a - kSnapshotBase] | v[a - kSnapshotBase + 1] << 8;
    }
    // Every byte that differs, as "address: got, expected" lines.
    static std::string Differences(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
        std::string out;
        char line[64];
        for (uint32_t i = 0; i < kSnapshotSize; ++i)
            if (got[i] != want[i]) {
                std::snprintf(line, sizeof line, "0x%08X: 0x%02X, want 0x%02X\n", kSnapshotBase + i, got[i], want[i]);
                out += line;
            }
        return out;
    }

private:
    char savedNames_[4][sizeof(TextureSlot::fileName)] = {};
};
