// The close-out of a battle and the ending of a lost battle.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "display_script_watch.h"
#include "outcome_support.h"

namespace battle_close_out_test {

namespace {

class CloseOut : public battletest::BattleEndTest {};

// The display's ring of items waiting for the item list, and its write counter.
constexpr uint32_t kItemRing = 0x02005FFE, kItemRingWrite = 0x020064AD;

TEST_F(CloseOut, TheDisplayComesToRestAndHeldItemsGoBackBeforeTheListIsTaken) {
    // Fill bytes that must come out 0, so a zero read after the close-out proves a write and not
    // the cleared memory the fixture starts with.
    for (uint32_t x = 0; x < 8; x += 2) SetB(0x02003B04 + x, 0x33);
    SetB(0x020032F4 + 2, 0x21);  // member 1 holds an item
    SetB(0x02003A8C, 0x00);
    SetB(0x020000B1, 0x01);
    for (uint32_t m = 0; m < 4; ++m) SetB(battletest::kDisplayReadyQueue + m, m);
    for (uint32_t i = 0; i < 80; ++i) SetB(kItemRing + i, 0xFF);
    SetB(kItemRingWrite, 0);

    BtlSetCloseOutBattle();

    // Each member left the display's ready queue, 32 battle frames passed, the held item
    // was queued for the item list.
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(battletest::kDisplayReadyQueue + m), 0xFF) << "member " << m;
    EXPECT_EQ(battletest::DisplayScriptWatch::BattleFrames(), 32);
    EXPECT_EQ(battletest::DisplayScriptWatch::Plays(), 0);
    EXPECT_EQ(B(kItemRingWrite), 1);
    EXPECT_EQ(B(kItemRing), 0x21) << "member 1's item";
    for (uint32_t x = 0; x < 8; x += 2) EXPECT_EQ(B(0x02003B04 + x), 0) << x;
    // 0x01 becomes 0x81: bit 7 is added and the bit that was already set survives.
    EXPECT_EQ(B(0x020000B1), 0x81);
    EXPECT_EQ(B(0x020032F4 + 2), 0xFF);
    EXPECT_EQ(B(0x02003A8C), 0) << "every member's bit handled";
}

TEST_F(CloseOut, TheMeterByteShrinksWithTheCountdownLeftWhenTheMeterHasAnOwner) {
    for (const uint8_t owner : {0x02, 0xFF}) {
        SetB(0x02003EE2, owner);
        SetB(0x02001CF6, 200);
        SetB(0x02003F31, 0x80);
        BtlSetCloseOutBattle();
        // A countdown of 0x80 out of 256 halves the meter, 200 to 100. Owner 0xFF means nobody
        // holds it, and the 200 stays.
        EXPECT_EQ(B(0x02001CF6), owner == 0xFF ? 200 : 100) << int{owner};
    }
}

TEST_F(CloseOut, AChangedItemSlotReachesTheRecordAndAnUnchangedOneStaysUntouched) {
    for (uint32_t x = 0; x < 8; x += 2) {
        SetW(0x02003010 + x, 37 * (x / 2));
        // Both bytes of the word hold the slot number, 0x0202 for slot 2, so that slot maps to the
        // record at 37 * 2.
        SetW(0x02003ED8 + x, (x / 2) << 8 | x / 2);
        SetB(0x02003EE4 + x, 0x40 + x);
        SetB(0x02001600 + 37 * (x / 2) + 20, 0x11);
    }
    // Marks slot 2 as changed. Its item is 0x40 + 4 = 0x44, because X is twice the slot; the other
    // records must keep 0x11, and the mark is cleared once the item is stored.
    SetB(0x02002F30 + 2, 1);
    BtlSetCloseOutBattle();
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(0x02001600 + 37 * s + 20), s == 2 ? 0x44 : 0x11) << s;
    EXPECT_EQ(B(0x02002F30 + 2), 0);
}

TEST_F(CloseOut, ALostBattleIsMarkedFirstAndShowsItsMessageAfterTheCloseOut) {
    for (const uint8_t message : {0x29, 0xFF}) {
        SetB(0x02003EBC, 0x40);
        EmuSetA(message);
        BtlSetEndBattleLost();
        // Bit 0 joins the preset 0x40 by the first battle frame, so code running during those
        // frames already sees the battle as lost.
        EXPECT_EQ(FirstFrameEndFlags(), 0x41) << "marked before the close-out";
        EXPECT_EQ(B(0x02003EBC), 0x41);
        EXPECT_EQ(battletest::DisplayScriptWatch::BattleFrames(), 32);
        EXPECT_EQ(Messages(), message == 0xFF ? std::vector<int>{} : std::vector<int>{message});
        // Cycles the fixture by hand so the second message starts from fresh memory. The order
        // keeps the pairs balanced: the framework's own TearDown closes the last SetUp.
        TearDown();
        SetUp();
    }
}

}  // namespace

}  // namespace battle_close_out_test
