// The attack step routines: the record's data test with its register exit, the empty
// record's fallback effect, the count of a party member's open steps, and the step
// animations with the record's second target word standing in for the first.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/attack_step_trace.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace attack_step_routines_test {

using namespace attack_step_trace;
using Effects = std::vector<int>;

constexpr uint32_t kDisplayFlags = 0x020080AF, kSavedFlags = 0x020080DF;

// Adds a view of the action record during a play, since a change that is undone before the routine
// returns cannot be seen afterwards.
class AttackStepRoutines : public AttackStepTrace {
protected:
    // What the effect set-up sees of the record's two target words while an effect plays.
    static void SeeTargetWords() {
        // The four bytes are copied before PlayToEnd runs, so they show the record as the player
        // first finds it.
        targetWords.push_back(Bytes(kRecord + 2, 4));
        PlayToEnd();
    }
    // Static because the play callback is a static function; it keeps its entries between cases
    // until a test clears it.
    static inline std::vector<std::vector<uint8_t>> targetWords;
};

TEST_F(AttackStepRoutines, OnlyRecordBytes2To11CountAsData) {
    for (uint32_t b = 0; b < 16; ++b) {
        SCOPED_TRACE(b);
        Plant(3, 0, 0, {});
        SetB(kRecord + b, 0x21);
        // With b at 5 the record holds 0x21 and 0x84, and A must return 0x21 | 0x84 = 0xA5. A
        // routine that stopped at the first nonzero byte would return 0x21.
        if (b == 5) SetB(kRecord + 9, 0x84);  // two bytes: their OR
        emu::Put<16>(emu::kA, 0xFFFF);
        BFxRecordHasData();
        const bool data = b >= 2 && b < 12;
        // Carry set means data was found. Bytes 0, 1 and 12 to 15 must leave it clear and A at 0,
        // despite the 0xFFFF put there before the call.
        EXPECT_EQ(emu::Carry(), data);
        EXPECT_EQ(emu::Get<16>(emu::kA), data ? (b == 5 ? 0xA5 : 0x21) : 0);
        // Y ends at 12 wherever the data lies, even at byte 2, so it does not tell where a nonzero
        // byte was found.
        EXPECT_EQ(emu::Get<16>(emu::kY), 12);
    }
}

TEST_F(AttackStepRoutines, TheEmptyRecordEffectPlaysOnlyForAnEmptyPartyRecord) {
    struct Case {
        const char* what;
        uint8_t flags;
        bool data;
        bool carry, prepared;
        Effects rows;
        uint8_t count;
    };
    // Carry is clear only in the last case, the one that plays effect 282. An empty monster record
    // still goes through the prepare step, but returns with carry set and plays nothing.
    const Case cases[] = {{"party with data", 0x00, true, true, false, {}, 0},
                          {"monster with data", 0x80, true, true, false, {}, 0},
                          {"empty monster record", 0x80, false, true, true, {}, 0},
                          {"empty party record", 0x00, false, false, true, {282}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant(3, 0, 0, {c.flags, static_cast<uint8_t>(c.flags ? 5 : 1), 0x01, 0x02});
        // Clearing bytes 2 and 3 empties the record, since the flags and subject left in bytes 0
        // and 1 are not data.
        if (!c.data) {
            SetB(kRecord + 2, 0);
            SetB(kRecord + 3, 0);
        }
        // The two flag bytes start with different values, so a saved 0x31 proves the copy was made
        // and 0x77 proves it was not.
        SetB(kDisplayFlags, 0x31);
        SetB(kSavedFlags, 0x77);
        SetB(0x02006110, 0x55);
        BFxPlayEmptyRecordEffect();
        EXPECT_EQ(emu::Carry(), c.carry);
        EXPECT_EQ(AttackStepTrace::Rows(), c.rows);
        EXPECT_EQ(B(kSavedFlags), c.prepared ? 0x31 : 0x77) << "display flags saved by the prepare step";
        EXPECT_EQ(B(0x02006110), c.prepared ? 0 : 0x55) << "script parameters fetched";
        EXPECT_EQ(B(kStepCounts + 1), c.count);
    }
}

TEST_F(AttackStepRoutines, AStepIsCountedForAPartySubjectUnlessHeld) {
    struct Case {
        uint8_t flags, subject, hold, before, after;
    };
    // The counter is one byte and wraps: 255 plus one gives 0. A held count and a monster subject
    // both leave the 5 as it was.
    const Case cases[] = {{0x00, 1, 0, 0, 1}, {0x00, 1, 0, 255, 0}, {0x00, 1, 1, 5, 5}, {0x80, 5, 0, 5, 5},
                          {0x00, 3, 0, 7, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.subject) << " " << int(c.hold));
        Plant(3, 0, 0, {c.flags, c.subject});
        SetB(kCountHold, c.hold);
        // The monster's subject 5 is no party index, so member 1's counter is watched instead and
        // must not move.
        const uint32_t at = kStepCounts + (c.flags ? 1 : c.subject);
        SetB(at, c.before);
        emu::Put<16>(emu::kX, 0x1234);
        BFxCountSubjectStep();
        EXPECT_EQ(B(at), c.after);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x1234);
        for (uint32_t m = 0; m < 4; ++m) {
            if (kStepCounts + m != at) {
                EXPECT_EQ(B(kStepCounts + m), 0) << m;
            }
        }
    }
}

TEST_F(AttackStepRoutines, StepAnimationsPlayTheirTableEffectWithTheTargetWordsStandingIn) {
    OnAnimPlay(SeeTargetWords);
    struct Case {
        uint8_t k;
        int effect;
    };
    // k is the index put in A, and the effect is the magic row it must lead to. The numbers follow
    // no order, so a new case needs its own pair.
    const Case cases[] = {{0, 283}, {6, 293}, {7, 130}, {19, 254}, {20, 312}, {35, 327}, {36, 296}, {42, 256},
                          {44, 304}, {51, 311}, {52, 278}, {55, 275}, {56, 379}, {57, 404}};
    for (const Case& c : cases) {
        for (const bool plain : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.k) << (plain ? " plain" : ""));
            Plant(3, 0, 0, {0x00, 1, 0x01, 0x00, 0x20, 0x04});
            targetWords.clear();
            // This address is also the one `plays` reads as followUp. The full form raises 9 to 10
            // during the play, the plain form leaves 9, and both end by setting it to 0 instead of
            // restoring 9.
            SetB(kStepActive, 9);
            emu::Put<16>(emu::kA, c.k);
            plain ? BFxPlayStepAnimationPlain() : BFxPlayStepAnimation();
            EXPECT_EQ(AttackStepTrace::Rows(), (Effects{c.effect}));
            ASSERT_EQ(plays.size(), 1u);
            EXPECT_EQ(plays[0].followUp, plain ? 9 : 10) << "raised only while the full form plays";
            // In the full form, bytes 2 and 3 (01 00) are copied over bytes 4 and 5 (20 04) while
            // the effect plays, and the old pair is back afterwards. The plain form leaves the
            // record alone.
            const std::vector<uint8_t> during = plain ? std::vector<uint8_t>{0x01, 0x00, 0x20, 0x04}
                                                      : std::vector<uint8_t>{0x01, 0x00, 0x01, 0x00};
            EXPECT_EQ(targetWords, (std::vector<std::vector<uint8_t>>{during}));
            EXPECT_EQ(Bytes(kRecord + 2, 4), (std::vector<uint8_t>{0x01, 0x00, 0x20, 0x04}));
            EXPECT_EQ(B(kStepActive), 0);
            EXPECT_EQ(emu::Get<16>(emu::kA), 0);
        }
    }
}

TEST_F(AttackStepRoutines, AnEffectByOffsetPlaysFromThatBaseAndLeavesItThere) {
    Plant(3, 0, 0, {0x00, 1});
    static uint16_t baseAtPlay;
    OnAnimPlay([] {
        // The base is read inside the callback, so the value is the one in force while the effect
        // plays.
        baseAtPlay = W(kEffectBase);
        PlayToEnd();
    });
    // X is a byte offset, not a row number: rows are 15 bytes, so 405 * 15 = 6075 reaches the last
    // of the 406 registered rows.
    emu::Put<16>(emu::kX, 405 * 15);
    BFxPlayEffectByOffset();
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{405}));
    EXPECT_EQ(baseAtPlay, 405 * 15);
}

}  // namespace attack_step_routines_test
