// The event album: its entry conditions with the battle latch over event flags 164 and
// 763, the viewed marks as entries are shown, and the ways out (back, countdown timer
// 0), over host frames and the real album screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>
#include <memory>

#include "store/param_record.h"
#include "machine/memory_map.h"
#include "bridges/ui_bridges.h"
#include "menus/event_album.h"
#include "menus/menu_runners.h"
#include "ui/tap_group.h"
#include "touch_menu_fixture.h"

namespace event_album_test {
namespace {

using screenlayout::Names;

void SetFlag(uint32_t n, bool on) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(n, &address, &mask);
    EmuMapWrite8(address, on ? (EmuMapRead8(address) | mask) : (EmuMapRead8(address) & ~mask));
}

bool Viewed(int index) { return cMobileAdditionalParam::GetInstance()->Flags().TestAlbumFlag(index) != 0; }

class EventAlbumTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        Layouts({{cEventAlbumMenu::kScreenId, Names({"NULL_SS_Ins0000", "MES_LC_num_Ins0000", "SCISSOR_Ins0001",
                                                     "COMMON_Common_Bg_Ins0000", "COMMON_Common_EventAlbum_Ins0000"})},
                 {UiGetBackgroundScreenId(), {}}});
    }
    void TearDown() override {
        menu_.reset();
        MenuTouchTest::TearDown();
    }
    uint32_t Open() {
        menu_ = std::make_unique<cEventAlbumMenu>();
        return menu_->Step(nullptr);
    }
    std::unique_ptr<cEventAlbumMenu> menu_;
};

TEST_F(EventAlbumTest, TheTwoFlagConditionsHoldByFlagsAndStayByTheBattleLatch) {
    struct Case {
        bool a, b;       // event flags 164 and 763
        uint8_t latch;   // the latch byte before
        bool entry27, entry64;
    } const cases[] = {
        {false, false, 0, false, false}, {true, false, 0, true, false}, {false, true, 0, true, false},
        {true, true, 0, true, true},     {false, false, 1, true, false}, {false, false, 2, false, true},
        {false, false, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << c.b << int(c.latch));
        SetFlag(164, c.a);
        SetFlag(763, c.b);
        *MenuAlbumLatchByte() = c.latch;
        EXPECT_EQ(MenuAlbumEntryUnlocked(27) != 0, c.entry27);
        EXPECT_EQ(MenuAlbumEntryUnlocked(64) != 0, c.entry64);
        EXPECT_EQ(MenuAlbumConditionHolds(91) != 0, c.entry27);
        EXPECT_EQ(MenuAlbumConditionHolds(292) != 0, c.entry64);
    }
    for (int n : {0, 75, 1000, -1}) EXPECT_EQ(MenuAlbumEntryUnlocked(n), 0) << n;
    EXPECT_EQ(MenuAlbumConditionHolds(0xFFFF), 0);

    // The latch sets bits and never clears them.
    *MenuAlbumLatchByte() = 0;
    SetFlag(164, false);
    SetFlag(763, true);
    MenuAlbumLatchFlags();
    EXPECT_EQ(*MenuAlbumLatchByte(), 1);
    SetFlag(164, true);
    MenuAlbumLatchFlags();
    EXPECT_EQ(*MenuAlbumLatchByte(), 3);
    SetFlag(164, false);
    SetFlag(763, false);
    MenuAlbumLatchFlags();
    EXPECT_EQ(*MenuAlbumLatchByte(), 3);
    EXPECT_NE(MenuAlbumEntryUnlocked(27), 0);
    EXPECT_NE(MenuAlbumEntryUnlocked(64), 0);
    *MenuAlbumLatchByte() = 0;
}

TEST_F(EventAlbumTest, AnEntryCountsAsViewedOnceThePlayerMovesOn) {
    SetFlag(164, true);  // entry 27 (index 26) unlocked; every other entry locked here
    ASSERT_EQ(Open(), 0x01000000u);
    ASSERT_NE(menu_->screen, nullptr);
    EXPECT_EQ(menu_->shownIndex, -1) << "entry 1 is locked";
    MenuEventAlbumSelect(0, 26);
    EXPECT_EQ(menu_->shownIndex, 26);
    EXPECT_FALSE(Viewed(26)) << "not while it is shown";
    MenuEventAlbumSelect(1, 3);  // a decide: no change
    EXPECT_EQ(menu_->shownIndex, 26);
    for (int ignored : {74, 0x8003, -1}) menu_->ShowEntry(ignored);
    EXPECT_EQ(menu_->shownIndex, 26);
    EXPECT_FALSE(Viewed(26));
    MenuEventAlbumSelect(0, 3);  // a locked entry
    EXPECT_TRUE(Viewed(26));
    EXPECT_EQ(menu_->shownIndex, -1);
    MenuEventAlbumSelect(0, 5);
    EXPECT_FALSE(Viewed(3)) << "a locked entry is never marked";
    // Leaving the album counts for the entry shown.
    MenuEventAlbumSelect(0, 26);
    cMobileAdditionalParam::GetInstance()->Flags().SetAlbumFlag(26, false);
    menu_.reset();
    EXPECT_TRUE(Viewed(26));
}

TEST_F(EventAlbumTest, BackReturnsToTheMainMenuAndTheTimerLeavesTheMenus) {
    Open();
    EXPECT_EQ(EmuMapRead16(0x04000000), 0x3740) << "the display set-up went out at the first frame";
    EXPECT_EQ(EmuMapRead16(0x04000008), 0x0F09);
    menu_->OnTapExtra(1);  // not the back tap
    EXPECT_EQ(menu_->Step(nullptr), 0x01000000u);
    menu_->OnTapExtra(0);
    EXPECT_EQ(menu_->Step(nullptr), 0x02010000u);
    menu_.reset();

    Open();
    EmuMapWrite8(0x02001188, 0x10);  // timer 0 running, at 0
    EmuMapWrite16(0x02001189, 0);
    EXPECT_EQ(menu_->Step(nullptr), 0x02000000u);
    menu_.reset();
    EXPECT_EQ(MenuRunEventAlbum(), 0x02000000u) << "the runner";
}

// Entry 0 is unused and only entry 54 has a second condition; the entries' conditions
// rise with the story. The rows themselves are transcribed data, so a digest of every
// field shows an edit of any one condition or face; a deliberate correction of the table
// updates the digest with it.
TEST(AlbumEntryTable, EveryEntryKeepsItsConditionsAndFace) {
    constexpr uint32_t kNone = 0xFFFF;
    EXPECT_EQ(AlbumEntryTable[0].conditionA, kNone);
    uint32_t digest = 2166136261u;
    auto mix = [&digest](uint32_t value) {
        for (int i = 0; i < 4; ++i) digest = (digest ^ ((value >> (8 * i)) & 0xFF)) * 16777619u;
    };
    for (int n = 0; n <= cEventAlbumMenu::kEntries; ++n) {
        const AlbumEntry& entry = AlbumEntryTable[n];
        EXPECT_EQ(entry.conditionB != kNone, n == 54) << "entry " << n;
        if (n >= 2) {
            EXPECT_GT(entry.conditionA, AlbumEntryTable[n - 1].conditionA) << "entry " << n;
        }
        mix(entry.conditionA);
        mix(entry.conditionB);
        mix(entry.face);
    }
    EXPECT_EQ(digest, 0xB9D68D03u);
}

}  // namespace
}  // namespace event_album_test
