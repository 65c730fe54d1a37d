// The status requests of one target: the modes, the two cure rules, the reversal, the
// miss of a pure status attack, and the computation the menus use alone.
#include <gtest/gtest.h>

#include "game/battle/battle_actions.h"
#include "game/battle/target_outcome.h"
#include "machine/screen_mode.h"
#include "target_outcome_support.h"

namespace battletest::status_requests_test {
namespace {

constexpr uint32_t kB3 = 0x020000B3, kReversal = 0x02003C95, kCountdown = 0x02003F0D;
constexpr uint32_t kReceivable1 = 0x0200331C, kReceivable2 = 0x02003330, kSkipWord = 0x02003A48;
// These six words carry no combatant offset. BtlActComputeStatusChanges takes the current status
// from the first two and leaves its result in the other four, so it can run without any combatant
// record behind it.
constexpr uint32_t kCurrent1 = 0x020000F8, kCurrent2 = 0x020000FA;
constexpr uint32_t kAdd1 = 0x020000FC, kAdd2 = 0x020000FE, kRemove1 = 0x020000F4, kRemove2 = 0x020000F6;

// Every test writes the attack's bytes and the words of the target at offset 8 (0x40 in the last
// test), runs one routine and reads memory back. Table tests call Reset before each row, because
// requests accumulate by OR and would otherwise leak into the next row.
class StatusRequests : public OutcomeTest {
protected:
    // The mode is saved before the base set-up, so TearDown can put back the value from before the
    // test whatever happens to it in between.
    void SetUp() override {
        savedMode_ = EmuScreenMode;
        OutcomeTest::SetUp();
    }
    void TearDown() override {
        EmuScreenMode = savedMode_;
        OutcomeTest::TearDown();
    }
    // The base reset runs first so that these defaults lie on top of it. Battle mode matters to
    // the countdown, which the second cure rule writes in battle.
    void Reset() override {
        OutcomeTest::Reset();
        SetB(kB3, 0x80);
        SetB(kFlags1, 0x01);  // physical: the first cure rule stays out unless asked
        EmuScreenMode = kScreenModeBattle;
    }
    // The defaulted comparison covers all four words at once, so a stray request in a word the
    // mode should leave alone fails the test too.
    struct Requests {
        uint16_t add1, add2, remove1, remove2;
        bool operator==(const Requests&) const = default;
    };
    static Requests Pending(uint32_t y) {
        return {W(kAddRequest1 + y), W(kAddRequest2 + y), W(kRemoveRequest1 + y), W(kRemoveRequest2 + y)};
    }

private:
    uint8_t savedMode_ = 0;
};

// The attack carries 0x0F00 and the target holds 0x0C00. Mode 0 adds what is not yet held (0x0F00
// without 0x0C00 = 0x0300), mode 1 removes what is held (0x0C00), mode 2 does both and mode 3
// neither. The second word works alike: 0x0003 against 0x0002 gives 0x0001 to add and 0x0002 to
// remove.
TEST_F(StatusRequests, ModesAddRemoveToggleOrNothing) {
    struct Case {
        uint8_t mode;
        Requests want;
    } const cases[] = {
        {0, {0x0300, 0x0001, 0, 0}},
        {1, {0, 0, 0x0C00, 0x0002}},
        {2, {0x0300, 0x0001, 0x0C00, 0x0002}},
        {3, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Reset();
        // The mode sits in bits 2 and 3 of this byte.
        SetB(kFlags3, c.mode << 2);
        SetW(kStatusA, 0x0F00);
        SetW(kStatusB, 0x0003);
        SetW(kStatus1 + 8, 0x0C00);
        SetW(kStatus2 + 8, 0x0002);
        SetW(kAddRequest1 + 8, 0x4000);  // requests are ORed in
        Run(BtlActRequestStatusChanges, 10, 8);
        Requests want = c.want;
        want.add1 |= 0x4000;
        EXPECT_EQ(Pending(8), want);
    }
}

TEST_F(StatusRequests, CureRules) {
    struct Case {
        const char* what;
        uint8_t flags1, cls, b3;
        uint16_t status1, status2, statusA, statusB;
        uint16_t remove1, remove2;
        uint8_t countdown;
    } const cases[] = {
        {"non-physical cures 0x0010", 0x00, 0, 0x80, 0x0010, 0, 0, 0, 0x0010, 0, 0},
        {"not when physical", 0x01, 0, 0x80, 0x0010, 0, 0, 0, 0, 0, 0},
        {"not when the attack carries it", 0x00, 0, 0x80, 0x0010, 0, 0x0010, 0, 0, 0, 0},
        {"bit 7 of 0x020000B3 clear keeps it", 0x00, 0, 0x00, 0x0010, 0, 0x0010, 0, 0, 0, 0},
        {"class bit 0 cures 0x0200", 0x01, 0x01, 0x80, 0, 0x0200, 0, 0, 0, 0x0200, 1},
        {"not when the attack carries it", 0x01, 0x01, 0x80, 0, 0x0200, 0, 0x0200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetB(kFlags1, c.flags1);
        SetB(kClass, c.cls);
        SetB(kB3, c.b3);
        // Mode 3 asks for nothing itself, so any removal seen comes from a cure rule. The row with
        // bit 7 clear needs mode 1 instead: 0x0010 is both carried and held, so the mode would
        // remove it if the bit did not prevent that.
        SetB(kFlags3, c.b3 ? 0x0C : 0x04);  // mode 3, or mode 1 where removal is asked for
        SetW(kStatus1 + 8, c.status1);
        SetW(kStatus2 + 8, c.status2);
        SetW(kStatusA, c.statusA);
        SetW(kStatusB, c.statusB);
        Run(BtlActRequestStatusChanges, 10, 8);
        EXPECT_EQ(W(kRemoveRequest1 + 8), c.remove1);
        EXPECT_EQ(W(kRemoveRequest2 + 8), c.remove2);
        EXPECT_EQ(B(kCountdown + 8), c.countdown);
    }
}

TEST_F(StatusRequests, ReversalAddsStatus0080) {
    for (uint8_t reversal : {0x80, 0x00}) {
        Reset();
        SetB(kReversal + 8, reversal);
        SetB(kFlags1, 0x09);
        // Mode 1 adds nothing, so 0x0080 in the add word can come only from the reversal byte.
        SetB(kFlags3, 0x04);
        SetW(kStatusA, 0x0002);
        Run(BtlActRequestStatusChanges, 10, 8);
        EXPECT_EQ(W(kAddRequest1 + 8), reversal ? 0x0080 : 0);
    }
}

TEST_F(StatusRequests, PureStatusAttackMissesOnlyWhenNothingTakesHold) {
    struct Case {
        const char* what;
        uint16_t statusA, current1, receivable1, receivable2;
        uint8_t mode;
        bool missed;
    } const cases[] = {
        {"nothing receivable", 0x0004, 0, 0xFFFB, 0xFFFF, 0, true},
        {"receivable", 0x0004, 0, 0x0004, 0, 0, false},
        {"a removal that takes hold", 0x0004, 0x0004, 0x0004, 0, 1, false},
        {"a second-word status", 0, 0, 0, 0x0008, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetB(kFlags4, 0x01);
        SetB(kFlags3, c.mode << 2);
        SetW(kStatusA, c.statusA);
        // The attack carries a status in exactly one word. In the first row 0xFFFF in the second
        // receivable word therefore does not help: 0x0004 AND 0xFFFB is 0 and the attack misses.
        SetW(kStatusB, c.statusA ? 0 : 0x0008);
        SetW(kStatus1 + 8, c.current1);
        SetW(kReceivable1 + 8, c.receivable1);
        SetW(kReceivable2 + 8, c.receivable2);
        Run(BtlActRequestStatusChanges, 10, 8);
        EXPECT_EQ(W(kSkipWord), c.missed ? OwnBit(8) : 0);
        EXPECT_EQ(W(kMissed), c.missed ? OwnBit(8) : 0);
        EXPECT_EQ(W(kAddRequest1 + 8), c.mode == 0 ? c.statusA : 0);  // the requests stand either way
    }
}

// The menus' use: the four output words from the two current words alone, and no
// countdown written outside battle.
TEST_F(StatusRequests, ComputeAloneFillsTheFourWords) {
    // Flags 0x00 and class bit 0 bring in both cure rules on top of the toggle.
    SetB(kFlags1, 0x00);
    SetB(kClass, 0x01);
    SetB(kFlags3, 0x08);  // toggle
    SetW(kStatusA, 0x0005);
    SetW(kStatusB, 0x0100);
    SetW(kCurrent1, 0x0014);
    SetW(kCurrent2, 0x0300);
    // Stale ones in two outputs show that the words are overwritten here, not ORed into as the
    // pending requests are.
    SetW(kAdd1, 0xFFFF);
    SetW(kRemove2, 0xFFFF);
    EmuScreenMode = kScreenModeMenus;
    SetB(kCountdown + 0x40, 0x77);
    Run(BtlActComputeStatusChanges, 0x1234, 0x40);
    EXPECT_EQ(W(kAdd1), 0x0001);
    EXPECT_EQ(W(kAdd2), 0x0000);
    // The toggle gives 0x0005 AND 0x0014 = 0x0004 and the first cure rule adds 0x0010. In the
    // second word 0x0100 comes from the toggle and 0x0200 from the other rule.
    EXPECT_EQ(W(kRemove1), 0x0014);
    EXPECT_EQ(W(kRemove2), 0x0300);
    EXPECT_EQ(B(kCountdown + 0x40), 0x77);
    EXPECT_EQ(EmuGetX(), 0x1234);
}

}  // namespace
}  // namespace battletest::status_requests_test
