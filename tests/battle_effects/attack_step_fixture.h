// Fixture of the attack step and effect display command tests: the effect slot fixture
// (frame harness, ROM of zeros, the animation-script neighbours answered as their
// contracts say) with magic rows 0-299 (row 3 a copy of row 285) and summon row 0 registered, the display record
// pointer on the script, and the playback seen from outside: every effect played leaves
// the row it showed, the follow-up flag and the active slots in `plays`; the animation
// player frees every slot after three frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"

namespace attack_step_fixture {

inline constexpr uint32_t kScript = 0x02002D6E;  // display record = attack step record
inline constexpr uint32_t kRecord = 0x02002C6E;  // the action (effect) record
inline constexpr uint32_t kMemberFlags = 0x0200618E;
inline constexpr uint32_t kFollowUpCounts = 0x02006181;
inline constexpr uint32_t kFollowUpFlag = 0x02006293;
inline constexpr int kSummon = 1000;
inline constexpr uint8_t kGroupRow = 3;  // plays of summon row r are kSummon + r

struct Play {
    int row;
    uint8_t followUp;
    std::vector<uint32_t> slots;  // offsets of the active slots
    bool operator==(const Play&) const = default;
};

class AttackEffectsTest : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        OnAnimPlay(PlayToEnd);
        std::vector<uint8_t> magic(300 * 15, 0xFF);
        for (const auto& r : effect_frames_fixture::kMagicRows)
            std::copy(std::begin(r.bytes), std::end(r.bytes), magic.begin() + 15 * r.number);
        // Row 3: row 285 (layer 1 and sprite group, effect 0x11) where a byte reaches it.
        const auto& withGroup = effect_frames_fixture::kMagicRows[3].bytes;
        std::copy(std::begin(withGroup), std::end(withGroup), magic.begin() + 15 * kGroupRow);
        const auto& s = effect_frames_fixture::kSummonRow0.bytes;
        BFxSetEffectTableData(magic.data(), magic.size(), s, sizeof s);
        Reset();
    }
    void TearDown() override {
        GfxEndFlbEffect();
        BFxSetEffectTableData(nullptr, 0, nullptr, 0);
        EffectSlotsTest::TearDown();
    }
    // Work RAM cleared for the next case of a table, both record pointers set.
    void Reset() {
        Restart();
        SetW(0x02000076, kScript & 0xFFFF);
        plays.clear();
    }
    static void Step(uint8_t row, uint8_t parameter = 0) {
        SetB(kScript + 2, row);
        SetB(kScript + 3, parameter);
    }
    static void RecordBytes(std::initializer_list<uint8_t> bytes) {
        uint32_t i = 0;
        for (uint8_t b : bytes) SetB(kRecord + i++, b);
    }

    static void SeePlay() {
        const int row = BattleEffectIsSummon ? kSummon + B(0x0200623D) : MagicLayoutNumber;
        plays.push_back({row, B(kFollowUpFlag), ActiveSlots()});
    }
    static void PlayToEnd() {
        SeePlay();
        EndPlay();
    }
    // The player's three frames, every slot freed.
    static void EndPlay() {
        for (int f = 0; f < 3; ++f) BGfxWaitFrame();
        for (uint32_t x = 0; x <= 0x540; x += 16) {
            SetB(effect_slots_fixture::kBlockA + x, 0);
            SetB(effect_slots_fixture::kBlockP + x, 0);
        }
        SetB(0x02006282, 0);
    }
    static std::vector<int> Rows() {
        std::vector<int> out;
        for (const Play& p : plays) out.push_back(p.row);
        return out;
    }
    static inline std::vector<Play> plays;
};

}  // namespace attack_step_fixture
