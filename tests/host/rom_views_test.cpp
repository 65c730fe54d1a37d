// The ROM views: message-id bands, packed colosseum fields, the beast order table, and
// records that do not lie in the image.
#include "store/rom_views.h"

#include <gtest/gtest.h>

#include "support/rom_image.h"

namespace rom_views_test {

namespace {

TEST(MenuRomViews, MessageIdBands) {
    struct Case {
        int got, want;
    } const cases[] = {
        {SpellDataRef(53).GetNameMessageId(), 720},     {SpellDataRef(54).GetNameMessageId(), 2648},
        {SpellDataRef(138).GetNameMessageId(), 2732},   {SpellDataRef(139).GetNameMessageId(), 2010},
        {SpellDataRef(53).GetHelpMessageId(), 1853},    {SpellDataRef(139).GetHelpMessageId(), 1505},
        {SpellDataRef(34).GetExtraMessageId(), 1992},   {SpellDataRef(44).GetExtraMessageId(), 1994},
        {SpellDataRef(45).GetExtraMessageId(), 1995},   {SpellDataRef(43).GetExtraMessageId(), 0},
        {PhantomBeastDataRef(26).GetNameMessageId(), 747}, {PhantomBeastDataRef(27).GetNameMessageId(), 2651},
        {PhantomBeastDataRef(30).GetHelpMessageId(), 2661}, {ItemDataRef(300).GetNameMessageId(), 678},
        {MenuLevelTextMessageId(2), 1464},              {MenuLevelTextMessageId(4), 1464},
        {MenuLevelTextMessageId(6), 1465},              {MenuClassTitleMessageId(14), 666},
        {MenuClassTitleMessageId(22), 665},             {MenuClassTitleMessageId(5), 654},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(MenuRomViews, RecordsReadFromTheImage) {
    RomImageSandbox rom;
    // Wagered item 300: opponent and prize take four more bits each from byte 1.
    RomImageSandbox::Plant(0x0862A618 + 4 * 300, "34a75601");
    const ColosseumEntryRef high(300);
    EXPECT_EQ(high.GetOpponent(), 0xA34);
    EXPECT_EQ(high.GetPrize(), 0x756);
    EXPECT_EQ(high.IsPrizeHidden(), 1);
    RomImageSandbox::Plant(0x0862A618 + 4 * 20, "34a75600");
    EXPECT_EQ(ColosseumEntryRef(20).GetPrize(), 0x56);
    EXPECT_EQ(ColosseumEntryRef(20).GetOpponent(), 0x34);

    // The order table: position of a beast, 0 when it is not there.
    RomImageSandbox::Plant(0x0862CC40, "0503");
    EXPECT_EQ(MenuPhantomBeastFromOrder(2), 1);
    EXPECT_EQ(MenuPhantomBeastFromOrder(4), 0);
    EXPECT_EQ(MenuPhantomBeastFromOrder(9), 0);
    EXPECT_EQ(MenuPhantomBeastAtOrder(0), 4);
    EXPECT_EQ(PhantomBeastDataRef(1).GetHelpMessageId(), 1892 + 3 - 1);

    RomImageSandbox::At(0x0862CC64 + 30 * 7) = 0x11;       // weapon kind, slot kind 1
    RomImageSandbox::At(0x0862CC64 + 30 * 7 + 19) = 0x40;  // two-handable
    RomImageSandbox::At(0x0862CC64 + 30 * 7 + 20) = 45;
    const ItemDataRef item(7);
    EXPECT_TRUE(item.IsTwoHandable());
    EXPECT_EQ(item.GetRating(), 45);
    EXPECT_EQ(item.GetKind(), 1);
    RomImageSandbox::At(0x0862CC64 + 30 * 7) = 0x13;
    EXPECT_FALSE(ItemDataRef(7).IsTwoHandable());
}

TEST(MenuRomViews, RecordsPastTheImageReadAsZeros) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    // Item 0x7FFF's record lies past 0x087FFFFF; the shop view takes its id as a byte.
    EXPECT_EQ(ItemDataRef(0x7FFFFFF).GetRating(), 0);
    EXPECT_EQ(ItemDataRef(0x7FFFFFF).GetMask(), 0);
    EXPECT_EQ(SpellDataRef(-1).GetMpCost(), 0);
    EXPECT_EQ(MenuRomByte(0x08800000), 0);
    EXPECT_EQ(MenuRomHalf(0x087FFFFF), 0) << "a halfword that would cross the end";
    EXPECT_EQ(MenuRomByte(0x02000000), 0);
    EXPECT_EQ(MenuCommandFlag(32), 0);
}

}  // namespace

}  // namespace rom_views_test
