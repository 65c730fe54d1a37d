// The item-like list: which entries each list kind enables, the row states with the
// rule that disabled and marked rows are never highlighted, and the number with unit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common_widget_fixture.h"
#include "screens/common_item.h"

namespace common_item_test {

namespace {

using screenlayout::Names;

class CommonItemTest : public widgettest::WidgetTest {
protected:
    cUiFlbCommonItem* Build(int rows) {
        return BuildList<cUiFlbCommonItem>(
            rows, Names({"MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000", "MES_LC_h_rare_mes_Ins0000",
                         "MES_LC_hcamp_str_table103_Ins0000", "MES_RC_num_Ins0001"}));
    }
};

TEST_F(CommonItemTest, KindsEnableTheirEntries) {
    cUiFlbCommonItem* list = Build(10);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListKind(), -1);
    EXPECT_EQ(list->itemCount, 10);

    list->SetListKind(0);
    AppSetInventoryEntry(3, 7, 2);
    EXPECT_TRUE(list->IsItemEnabled(3));
    EXPECT_FALSE(list->IsItemEnabled(4));
    EXPECT_FALSE(list->IsItemEnabled(-1));
    EXPECT_FALSE(list->IsItemEnabled(kMenuInventorySlots));

    // Spells: without data or character everything; 255 never; a spell the character
    // has not learned (no entry in the actor's table) not.
    list->SetListKind(2);
    const uint8_t spells[10] = {5, 255, 6, 0, 0, 0, 0, 0, 0, 0};
    list->SetData(spells);
    EXPECT_TRUE(list->IsItemEnabled(1)) << "no character yet";
    list->SetCharacter(0);
    BlockAt(617 + 5)[0] = 1;  // actor 0 is learning spell 5
    EXPECT_TRUE(list->IsItemEnabled(0));
    EXPECT_FALSE(list->IsItemEnabled(1));
    EXPECT_FALSE(list->IsItemEnabled(2));
    EXPECT_FALSE(list->IsItemEnabled(10)) << "no byte past the entries is read";
    list->SetListKind(2);  // a new kind forgets the data
    EXPECT_TRUE(list->IsItemEnabled(1));

    // Flag-byte kinds: one entry per bit, nothing from 8 on.
    MenuGameData::Release();
    BlockAt(1868)[0] = 0x81;
    BlockAt(1832)[0] = 0x02;
    BlockAt(1783)[0] = 0x04;
    struct Case {
        int kind, n;
        bool on;
    } const cases[] = {{4, 0, true}, {4, 7, true}, {4, 1, false}, {4, 8, false}, {4, -1, false}, {6, 1, true},
                       {6, 0, false}, {7, 2, true}, {7, 1, false}, {1, 500, true}, {9, 3, true}};
    for (const Case& c : cases) {
        list->SetListKind(c.kind);
        EXPECT_EQ(list->IsItemEnabled(c.n), c.on) << c.kind << " " << c.n;
    }
    BlockAt(1833)[1] = 0x01;  // learned spell ability 8
    list->SetListKind(3);
    MenuGameData::Release();
    EXPECT_TRUE(list->IsItemEnabled(8));
    EXPECT_FALSE(list->IsItemEnabled(9));
}

TEST_F(CommonItemTest, DisabledAndMarkedRowsAreNeverHighlighted) {
    cUiFlbCommonItem* list = Build(6);
    ASSERT_NE(list, nullptr);
    list->SetSelectMode(2);
    list->SetRowDisabled(1);
    list->SetRowMarked(2);
    for (int n : {0, 1, 2}) list->SetCursor(n);
    EXPECT_EQ(State(list, 0), kUiRowHighlighted);
    EXPECT_EQ(State(list, 1), kUiRowDisabled);
    EXPECT_EQ(State(list, 2), kUiRowMarked);
    // Locking returns a highlighted cursor row to normal, not a marked one.
    list->SetCursor(0);
    list->SetLocked(false);
    EXPECT_EQ(State(list, 0), kUiRowNormal);
    list->SetCursor(2);
    list->SetLocked(false);
    EXPECT_EQ(State(list, 2), kUiRowMarked);
}

TEST_F(CommonItemTest, IndexesNoRowShowsChangeNothingAndResetReachesEveryRow) {
    cUiFlbCommonItem* list = Build(5);
    ASSERT_NE(list, nullptr);
    for (int n : {-1, 5, 99}) {
        list->SetRowDisabled(n);
        list->SetRowNumber(n, 3);
        list->SetRowTextsVisible(kUiItemTextName, n, true);
    }
    for (int slot = 0; slot < list->RowCount(); ++slot) EXPECT_EQ(list->GetRow(slot)->state, kUiRowNormal);
    // Rows that show no entry after the count shrank are reset too.
    list->SetRowDisabled(4);
    list->SetRowMarked(3);
    list->SetItemCount(3);
    list->SetAllRowsNormal();
    for (int slot = 0; slot < list->RowCount(); ++slot) EXPECT_EQ(list->GetRow(slot)->state, kUiRowNormal) << slot;
}

TEST(CommonItemUnit, TheUnitIsCutOnCharacterBoundaries) {
    char out[32];
    UiNumberWithUnit(out, sizeof out, 12, " pcs");
    EXPECT_STREQ(out, "12 pcs");
    UiNumberWithUnit(out, sizeof out, -4, nullptr);
    EXPECT_STREQ(out, "-4");
    // A unit of several bytes per character: never half a character.
    const std::string wide = "\xE5\x80\x8B\xE5\x80\x8B";  // two 3-byte characters
    char small[8];
    UiNumberWithUnit(small, sizeof small, 12, wide.c_str());
    EXPECT_STREQ(small, "12\xE5\x80\x8B");
    UiNumberWithUnit(out, sizeof out, 12, wide.c_str());
    EXPECT_EQ(std::string(out), "12" + wide);
    // A source sequence cut short is dropped.
    UiNumberWithUnit(out, sizeof out, 1, "a\xE5\x80");
    EXPECT_STREQ(out, "1a");
}

}  // namespace

}  // namespace common_item_test
