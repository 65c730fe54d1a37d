// The event album: its entry conditions with the battle latch over event flags 164 and
// 763, the viewed marks as entries are shown, and the ways out (back, countdown timer
// 0), over host frames and the real album screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>
#include <memory>

#include "store/param_record.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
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

// Each entry unlocks exactly when one of the conditions the album lists for it holds
// (entry n: condition A, then the face, which this test reads past; entry 54 also unlocks
// by its second condition). What a condition means: 0xFFFF never; 91 when latch bit 0 is
// set or event flag 164 or 763 is; 292 when latch bit 1 is set or both flags are; any
// other c: row c of the album condition table, which holds when all its codes hold. The
// test registers a table whose row r (1 to 439) holds exactly when progress flag r is set
// and sets one row's flag at a time, so an entry listed under another condition, or a
// flag condition read from the table, is told apart. The conditions are judged over flag
// states that move the two flag conditions, on a background of every other event flag
// clear, set, and mixed.
TEST_F(EventAlbumTest, EachEntryUnlocksByTheConditionsListedForIt) {
    const char* const listed =
        "1: 1, 0; 2: 3, 0; 3: 4, 0; 4: 7, 1; 5: 10, 1; 6: 11, 4; 7: 14, 4; 8: 20, 0; 9: 24, 5; 10: 26, 0; 11: 29, 0; 12: 32, 0; 13: 39, 1; 14: 44, 6; 15: 49, 1; 16: 55, 0; 17: 57, 5; 18: 61, 2; 19: 63, 5; 20: 65, 5; 21: 74, 2; 22: 76, 2; 23: 79, 5; 24: 82, 2; 25: 87, 5; 26: 88, 5; 27: 91, 11; 28: 96, 5; 29: 97, 0; 30: 100, 0; 31: 104, 0; 32: 117, 0; 33: 121, 1; 34: 131, 6; 35: 141, 9; 36: 147, 1; 37: 157, 6; 38: 160, 6; 39: 172, 0; 40: 178, 0; 41: 183, 0; 42: 186, 0; 43: 188, 0; 44: 189, 0; 45: 195, 6; 46: 202, 7; 47: 206, 7; 48: 208, 0; 49: 211, 0; 50: 217, 0; 51: 224, 6; 52: 227, 6; 53: 230, 6; 54: 234 or 240, 6; 55: 245, 5; 56: 251, 0; 57: 254, 4; 58: 263, 4; 59: 267, 9; 60: 269, 9; 61: 272, 9; 62: 280, 0; 63: 289, 2; 64: 292, 11; 65: 303, 3; 66: 319, 8; 67: 321, 7; 68: 325, 10; 69: 334, 13; 70: 340, 1; 71: 343, 12; 72: 396, 6; 73: 406, 6; 74: 415, 0";
    constexpr int kNone = 0xFFFF;
    constexpr uint32_t kProgressFlag = 0x8000;  // bit 15 of a code: a progress flag
    struct Conditions {
        int a = kNone, b = kNone;
    };
    std::vector<Conditions> entries(cEventAlbumMenu::kEntries + 1);
    std::vector<int> lit = {kNone};  // the rows whose flag is set in turn; kNone: none
    int count = 0;
    for (const char* p = listed; *p != '\0';) {
        int n = 0, a = 0, b = 0, face = 0, used = 0;
        if (std::sscanf(p, "%d: %d or %d, %d%n", &n, &a, &b, &face, &used) == 4) {
            entries.at(n) = {a, b};
            lit.push_back(b);
        } else {
            ASSERT_EQ(std::sscanf(p, "%d: %d, %d%n", &n, &a, &face, &used), 3) << p;
            entries.at(n) = {a, kNone};
        }
        lit.push_back(a);
        EXPECT_EQ(n, ++count);
        p += used;
        while (*p == ';' || *p == ' ') ++p;
    }
    ASSERT_EQ(count, cEventAlbumMenu::kEntries);

    // Row r holds on progress flag r alone; rows 0 and 440 are the table's own.
    std::vector<EmuAlbumRow> table(kEmuAlbumRowCount, EmuAlbumRow{nullptr, {0, 0, 0, 0}});
    for (int r = 1; r < kEmuAlbumRowCount - 1; ++r)
        table[r].codes[0] = static_cast<uint16_t>(kProgressFlag | static_cast<uint32_t>(r));
    table[0] = EmuAlbumRow{"DL_A00000", {0x02E0, 0x02F0, 0x010B, 0x01E3}};
    table[440] = EmuAlbumRow{"EVT_STATUES", {0x0072, 0x0073, 0x0074, 0}};
    ASSERT_EQ(EmuSetAlbumConditionTable(table.data(), kEmuAlbumRowCount), 1);
    struct Restore {
        ~Restore() { EmuSetAlbumConditionTable(nullptr, 0); }
    } restore;

    struct State {
        bool a, b;      // event flags 164 and 763
        uint8_t latch;  // the latch byte
    };
    const auto holds = [](int c, const State& s, int litRow) {
        if (c == kNone) return false;
        if (c == 91) return (s.latch & 1) != 0 || s.a || s.b;
        if (c == 292) return (s.latch & 2) != 0 || (s.a && s.b);
        return c == litRow;
    };
    MobileFlagView& progress = cMobileAdditionalParam::GetInstance()->Flags();
    // Every other event flag from one generator: 0 clear, ~0 set, else mixed.
    const auto fillFlags = [](uint32_t seed) {
        uint32_t x = seed;
        const auto next = [&x]() -> uint8_t {
            if (x == 0 || x == ~0u) return static_cast<uint8_t>(x);
            x = x * 1664525u + 1013904223u;
            return static_cast<uint8_t>(x >> 24);
        };
        for (uint32_t i = 0; i < 224; ++i) EmuMapWrite8(kEmuEventFlags + i, next());
        for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(kEmuPortFlagArray + i, next());
    };
    for (uint32_t n = 0; n < kPortFlagCount; ++n) progress.SetEventFlag(kProgressFlag | n, false);
    const State states[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 0},
                            {false, false, 1}, {false, false, 2}, {false, false, 3}};
    for (uint32_t seed : {0u, ~0u, 0x5EEDu}) {
        for (const State& state : states) {
            fillFlags(seed);
            SetFlag(164, state.a);
            SetFlag(763, state.b);
            *MenuAlbumLatchByte() = state.latch;
            for (int row : lit) {
                if (row != kNone) progress.SetEventFlag(kProgressFlag | static_cast<uint32_t>(row), true);
                for (int n = 1; n <= cEventAlbumMenu::kEntries; ++n) {
                    const bool expected = holds(entries[n].a, state, row) || holds(entries[n].b, state, row);
                    EXPECT_EQ(MenuAlbumEntryUnlocked(n) != 0, expected)
                        << "entry " << n << " row lit " << row << " flags " << state.a << state.b << " latch "
                        << int(state.latch) << " seed " << seed;
                }
                if (row != kNone) progress.SetEventFlag(kProgressFlag | static_cast<uint32_t>(row), false);
            }
        }
    }
    fillFlags(0);
    *MenuAlbumLatchByte() = 0;
}

}  // namespace
}  // namespace event_album_test
