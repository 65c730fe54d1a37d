// The event album: its entry conditions with the battle latch over event flags 164 and
// 763, the viewed marks as entries are shown, the ways out (back, countdown timer 0),
// and the list rows the player reads while the finger and the pad scroll it, over host
// frames and the real album screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "store/param_record.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "bridges/ui_bridges.h"
#include "menus/event_album.h"
#include "menus/menu_runners.h"
#include "screens/common_equ.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/flb_shape.h"
#include "ui/mes_text.h"
#include "../ui/mes_test_support.h"
#include "frame_keys.h"
#include "list_player_input.h"
#include "touch_menu_fixture.h"

namespace event_album_test {
namespace {

using screenlayout::Names;

void SetFlag(uint32_t n, bool on) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(n, &address, &mask);
    EmuMapWrite8(address, on ? (EmuMapRead8(address) | mask) : (EmuMapRead8(address) & ~mask));
}

constexpr uint32_t kProgressFlag = 0x8000;  // bit 15 of a condition code: a progress flag

// An album condition table whose row r (1 to 439) holds exactly when progress flag r is
// set; rows 0 and 440 are the table's own.
std::vector<EmuAlbumRow> ProgressFlagRows() {
    std::vector<EmuAlbumRow> table(kEmuAlbumRowCount, EmuAlbumRow{nullptr, {0, 0, 0, 0}});
    for (int r = 1; r < kEmuAlbumRowCount - 1; ++r)
        table[r].codes[0] = static_cast<uint16_t>(kProgressFlag | static_cast<uint32_t>(r));
    table[0] = EmuAlbumRow{"DL_A00000", {0x02E0, 0x02F0, 0x010B, 0x01E3}};
    table[440] = EmuAlbumRow{"EVT_STATUES", {0x0072, 0x0073, 0x0074, 0}};
    return table;
}

bool Viewed(int index) { return cMobileAdditionalParam::GetInstance()->Flags().TestAlbumFlag(index) != 0; }

constexpr int kListTop = 100;  // of the list's touch area on the album screen

class EventAlbumTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        std::vector<screenlayout::Instance> album =
            Names({"NULL_SS_Ins0000", "MES_LC_num_Ins0000", "SCISSOR_Ins0000", "SCISSOR_Ins0001",
                   "COMMON_Common_Bg_Ins0000", "COMMON_Common_EventAlbum_Ins0000", "AREA_Ins0001",
                   "IMG_Scrollbar_00_Ins0000"});
        album.push_back({"AREA_Ins0000", 0, kListTop, 200, 80});  // the list's touch area
        Layouts({{cEventAlbumMenu::kScreenId, album},
                 {UiGetBackgroundScreenId(), {}},
                 {cUiFlbCommonEventAlbum::kScreenId,
                  Names({"AREA_Ins0000", "MES_LC_num_Ins0000", "MES_LC_albumtitle_mes_Ins0000", "NULL_FACE_S_Ins0000",
                         "NULL_IMG_Ico_New_00_Ins0000", "COMMON_Common_anime_Btn_021_On_Ins0000"})},
                 {cUiFlbCommonEventAlbum::kCursorScreenId, {}},
                 {216, {}}});  // the pad's finger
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

// The album is left by the cancel button, whichever face button the confirm style makes
// it (controller B, or controller A when the style swaps them); confirm never leaves.
TEST_F(EventAlbumTest, TheCancelButtonLeavesUnderEitherConfirmStyle) {
    const framekeys::FrameKeyboard keyboard;
    for (int style : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "confirm style " << style);
        AppSetConfirmStyle(style);
        const SDL_Scancode confirm = style == 2 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
        const SDL_Scancode cancel = style == 2 ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
        uint32_t word = Open();
        auto frame = [&] { word = menu_->Step(nullptr); };
        frame();
        framekeys::Press(confirm, frame);
        EXPECT_EQ(word, 0x01000000u) << "confirm stays in the album";
        framekeys::Press(cancel, frame);
        EXPECT_EQ(word, 0x02010000u) << "cancel goes back to the main menu";
        menu_.reset();
    }
}

// The list's keys only move: each step shows its entry, and confirm on the list is not
// taken (no decide, no sound, the same entry shown), each time, in the album opened again
// after cancel left it.
TEST_F(EventAlbumTest, TheListMovesWithTheArrowsAndTakesNoConfirm) {
    const framekeys::FrameKeyboard keyboard;
    AppSetConfirmStyle(2);
    struct Style {
        ~Style() { AppSetConfirmStyle(-1); }
    } style;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        uint32_t word = Open();
        auto frame = [&] { word = menu_->Step(nullptr); };
        auto settle = [&] {
            for (int f = 0; f < 12; ++f) frame();
        };
        frame();
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        ASSERT_NE(menu_->screen, nullptr);
        cUiFlbCommonEventAlbum* list = menu_->screen->List();
        ASSERT_NE(list, nullptr);
        const auto pageNumber = [&] {
            CFlbShapeRecord* number = menu_->screen->FindInstance("MES_LC_num_Ins0000");
            return number != nullptr ? std::string(number->instanceName).substr(7) : std::string();
        };
        for (int index = 1; index <= 2; ++index) {
            SCOPED_TRACE(testing::Message() << "entry " << index + 1);
            framekeys::Press(SDL_SCANCODE_DOWN, frame);
            settle();
            ASSERT_EQ(groups->GetCurrentGroup(), 0);
            ASSERT_EQ(groups->GetGroupCursor(0), index);
            char shown[12];
            std::snprintf(shown, sizeof shown, "%02d", index + 1);
            ASSERT_EQ(pageNumber(), shown) << "the step shows its entry";

            SndGetChannel(2)->soundId = 0;
            const int decided = list->lastDecided;
            framekeys::Press(SDL_SCANCODE_RETURN, frame);
            settle();
            EXPECT_EQ(word, 0x01000000u);
            EXPECT_EQ(SndGetChannel(2)->soundId, 0) << "confirm sounds nothing";
            EXPECT_EQ(list->lastDecided, decided) << "no row decided";
            EXPECT_EQ(groups->GetGroupCursor(0), index);
            EXPECT_EQ(pageNumber(), shown);
        }
        framekeys::Press(SDL_SCANCODE_BACKSPACE, frame);
        ASSERT_EQ(word, 0x02010000u) << "cancel goes back to the main menu";
        menu_.reset();
    }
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

    const std::vector<EmuAlbumRow> table = ProgressFlagRows();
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

// What the player reads in the album's list: the rows on screen from the top, each with its
// entry number, title and colour, at opening and as the finger drags the list down (with
// the first entry selected) and back up (with the pad having selected the last), the rows
// the list re-uses refilled by the menu. The list has fewer rows than entries, so a row
// writing or keeping another entry's text or selection shows here: only a few entries are
// unlocked, the others locked, and only the selected entry's row is in the selected colour.
TEST_F(EventAlbumTest, EveryRowOnScreenShowsTheEntryItStandsFor) {
    // Entries unlocked through their first condition (a row of the album condition table),
    // spread over the list: one at the top, the others past the rows the list has.
    const struct {
        int entry, condition;
    } unlocked[] = {{3, 4}, {44, 189}, {45, 195}, {50, 217}, {70, 340}, {74, 415}};
    const std::vector<EmuAlbumRow> table = ProgressFlagRows();
    ASSERT_EQ(EmuSetAlbumConditionTable(table.data(), kEmuAlbumRowCount), 1);
    struct Restore {
        ~Restore() { EmuSetAlbumConditionTable(nullptr, 0); }
    } restore;
    MobileFlagView& progress = cMobileAdditionalParam::GetInstance()->Flags();
    for (uint32_t n = 0; n < kPortFlagCount; ++n) progress.SetEventFlag(kProgressFlag | n, false);
    SetFlag(164, false);
    SetFlag(763, false);
    *MenuAlbumLatchByte() = 0;
    for (const auto& u : unlocked) progress.SetEventFlag(kProgressFlag | static_cast<uint32_t>(u.condition), true);
    const auto isUnlocked = [&](int entry) {
        for (const auto& u : unlocked)
            if (u.entry == entry) return true;
        return false;
    };

    // The titles by their message labels.
    ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
    UiMesMgrInit();
    struct Messages {
        ~Messages() {
            UiMesMgrShutdown();
            mes_test::Unregister();
        }
    } messages;

    ASSERT_EQ(Open(), 0x01000000u);
    ASSERT_NE(menu_->screen, nullptr);
    cUiFlbCommonEventAlbum* list = menu_->screen->List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->RingMode());

    // The rows drawn inside the list's band, from the top: entry number, title and the
    // colour they are written in.
    struct Row {
        int y;
        std::string number, title;
        int32_t numberColour, titleColour;
        bool operator<(const Row& o) const { return y < o.y; }
    };
    const auto onScreen = [&]() {
        std::vector<Row> rows;
        const int R = list->rowHeight;
        for (int slot = 0; slot < list->RowCount(); ++slot) {
            cUiFlbCommonListBase* row = list->RowScreen(slot);
            if (row == nullptr || UiIsScreenShown(list->GetRowHandle(slot)) != 1 || row->drawEnabled == 0) continue;
            if (row->offsetY < 0 || row->offsetY >= R * cEventAlbumMenu::kVisibleRows - R / 2) continue;
            const CFlbShapeRecord* number = row->FindInstance("MES_LC_num_Ins0000");
            const CFlbShapeRecord* title = row->FindInstance("MES_LC_albumtitle_mes_Ins0000");
            const auto colour = [](const CFlbShapeRecord* text) {
                const cSpMessage* message = text != nullptr ? UiMesPeekMessage(text->message) : nullptr;
                return message != nullptr ? message->Template().Colour() : 0;
            };
            rows.push_back({row->offsetY, number != nullptr ? std::string(number->instanceName).substr(7) : "",
                            title != nullptr ? std::string(title->label).substr(7) : "", colour(number),
                            colour(title)});
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // The rows on screen show entries first, first + 1, ...; only the row of the entry
    // selected is written in the selected colour.
    const auto expectEntries = [&](int first, int selected) {
        const auto rows = onScreen();
        ASSERT_EQ(rows.size(), static_cast<size_t>(cEventAlbumMenu::kVisibleRows)) << "from entry " << first;
        for (size_t k = 0; k < rows.size(); ++k) {
            const int entry = first + static_cast<int>(k);
            char number[8];
            std::snprintf(number, sizeof number, "%02d", entry);
            // An unlocked entry's title is message 8446 + its number; a locked one's the
            // locked title.
            const char* label = isUnlocked(entry) ? UiMesLabelById(8446 + entry, 1) : "albumtitle_mes000";
            const std::string title = label != nullptr ? label : "(no message)";
            // Rows a pixel off their grid place by the scroll's rounding still stand in it.
            EXPECT_NEAR(rows[k].y, static_cast<int>(k) * list->rowHeight, 1) << "row " << k;
            EXPECT_EQ(rows[k].number, number) << "row " << k << " stands for entry " << entry;
            EXPECT_EQ(rows[k].title, title) << "row " << k << " stands for entry " << entry;
            const uint32_t colour = entry == selected ? 0xFFF8D800u : 0xFFFFFFFFu;
            EXPECT_EQ(static_cast<uint32_t>(rows[k].numberColour), colour)
                << "row " << k << " stands for entry " << entry << ", entry " << selected << " selected";
            EXPECT_EQ(static_cast<uint32_t>(rows[k].titleColour), colour)
                << "row " << k << " stands for entry " << entry << ", entry " << selected << " selected";
        }
    };
    // The finger drags the list by six rows at a time, up (dy < 0, the list goes down) or
    // down, each drag let go and the list left to settle; then a frame of the album.
    const auto drag = [&](float dy, int times) {
        const float x = 100, y0 = dy < 0 ? kListTop + 70 : kListTop + 10;
        for (int n = 0; n < times; ++n) {
            touch_test::Touch(touch_test::Ev::kDown, x, y0);
            UiUpdateScreens();
            for (int k = 1; k <= 4; ++k) {
                touch_test::Touch(touch_test::Ev::kMove, x, y0 + dy * static_cast<float>(k) / 4);
                UiUpdateScreens();
            }
            touch_test::Touch(touch_test::Ev::kUp, x, y0 + dy);
            UiUpdateScreens();
            for (int i = 0; i < 30; ++i) {
                touch_test::Touch(touch_test::Ev::kNone);
                UiUpdateScreens();
            }
        }
        ASSERT_EQ(menu_->Step(nullptr), 0x01000000u);
    };
    constexpr int kLastPage = cEventAlbumMenu::kEntries - cEventAlbumMenu::kVisibleRows + 1;  // its first entry

    {
        SCOPED_TRACE("at opening");
        expectEntries(1, 1);
    }
    // Halfway: the rows re-used so far show the entries one ring of rows further on.
    drag(-60, 7);
    ASSERT_EQ(list->topRow, 42);
    {
        SCOPED_TRACE("dragged to entry 43");
        expectEntries(43, 1);
    }
    drag(-60, 5);
    ASSERT_EQ(list->topRow, kLastPage - 1);
    {
        SCOPED_TRACE("dragged to the last entry");
        expectEntries(kLastPage, 1);
    }
    // The pad moves the selection from the first entry down to the last.
    AppSetKeyInputMode(1);
    listinput::Pad(kButtonDown, cEventAlbumMenu::kEntries - 1);
    ASSERT_EQ(menu_->Step(nullptr), 0x01000000u);
    ASSERT_EQ(list->topRow, kLastPage - 1);
    {
        SCOPED_TRACE("the pad down to the last entry");
        expectEntries(kLastPage, cEventAlbumMenu::kEntries);
    }
    AppSetKeyInputMode(0);
    drag(60, 12);
    ASSERT_EQ(list->topRow, 0);
    {
        SCOPED_TRACE("dragged back to the first entry");
        expectEntries(1, cEventAlbumMenu::kEntries);
    }
}

}  // namespace
}  // namespace event_album_test
