// The close-out of a battle and the ending of a lost battle.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "outcome_support.h"

namespace battle_close_out_test {

namespace {

class CloseOut : public battletest::BattleEndTest {};

TEST_F(CloseOut, TheDisplayComesToRestAndHeldItemsGoBackBeforeTheListIsTaken) {
    for (uint32_t x = 0; x < 8; x += 2) SetB(0x02003B04 + x, 0x33);
    SetB(0x020032F4 + 2, 0x21);  // member 1 holds an item
    SetB(0x02003A8C, 0x00);
    SetB(0x020000B1, 0x01);

    BtlSetCloseOutBattle();

    std::vector<int> commands;
    for (const battletest::GfxCall& c : Gfx()) commands.push_back(c.command);
    std::vector<int> expected = {3, 3, 3, 3};
    expected.insert(expected.end(), 32, 1);
    expected.push_back(5);
    expected.push_back(10);
    EXPECT_EQ(commands, expected);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Gfx()[i].slot, 3 - i) << "one reset per member, last first";
    for (uint32_t x = 0; x < 8; x += 2) EXPECT_EQ(B(0x02003B04 + x), 0) << x;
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
        EXPECT_EQ(B(0x02001CF6), owner == 0xFF ? 200 : 100) << int{owner};
    }
}

TEST_F(CloseOut, AChangedItemSlotReachesTheRecordAndAnUnchangedOneStaysUntouched) {
    for (uint32_t x = 0; x < 8; x += 2) {
        SetW(0x02003010 + x, 37 * (x / 2));
        SetW(0x02003ED8 + x, (x / 2) << 8 | x / 2);
        SetB(0x02003EE4 + x, 0x40 + x);
        SetB(0x02001600 + 37 * (x / 2) + 20, 0x11);
    }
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
        ASSERT_FALSE(Gfx().empty());
        EXPECT_EQ(Gfx().front().endFlags, 0x41) << "marked before the close-out";
        EXPECT_EQ(B(0x02003EBC), 0x41);
        EXPECT_EQ(GfxCount(1), 32);
        EXPECT_EQ(Messages(), message == 0xFF ? std::vector<int>{} : std::vector<int>{message});
        TearDown();
        SetUp();
    }
}

}  // namespace

}  // namespace battle_close_out_test
