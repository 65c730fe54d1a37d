// The UI and message bridges: screens, countdown, progress flags, album conditions,
// navigation hints and the handheld-style text services. Screens are made by the real UI
// manager from layouts in a private data folder (support/ui_bridge_fixture.h).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle_ui/parts/battle_time.h"
#include "common/pending_call.h"
#include "machine/bios.h"
#include "store/display.h"
#include "store/param_record.h"
#include "store/settings.h"
#include "store/virtual_pad.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "machine/text_tables.h"
#include "bridges/ui_bridges.h"
#include "ui/mes_line_buffer.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"
#include "support/test_paths.h"
#include "support/ui_bridge_fixture.h"

namespace ui_bridges_test {

namespace {

using uibridge::UiBridgeTest;
using uibridge::Wram;

std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(QX7_TEST_DATA) + "/glyphs/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

MobileFlagView& Flags() { return cMobileAdditionalParam::GetInstance()->Flags(); }

void SetEventFlag(uint32_t n, bool on) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(n, &address, &mask);
    const uint8_t b = EmuMapRead8(address);
    EmuMapWrite8(address, on ? (b | mask) : (b & ~mask));
}

// ---- screens and countdown ---------------------------------------------------------------------

TEST_F(UiBridgeTest, OpensAndClosesScreensByTableId) {
    EXPECT_EQ(EmuOpenUiScreen(12), 0);  // no UI manager
    Manager({12});  // the save screen is made by its own factory
    const int handle = EmuOpenUiScreen(12);
    ASSERT_GT(handle, 0);
    EXPECT_STREQ(Screen()->idString, "UI_COMMON_SAVE_LOAD");
    EXPECT_EQ(Screen()->priority, 0x800000u);
    EXPECT_EQ(Screen()->parent, UiGetMgr()->Root());
    EXPECT_EQ(EmuCloseUiScreen(handle), 1);
    EXPECT_EQ(UiGetScreen(handle), nullptr);
    EXPECT_EQ(EmuCloseUiScreen(handle), 1);  // an unknown handle: nothing to destroy
}

TEST_F(UiBridgeTest, CountdownFormatsOpensOnceAndAppliesRequests) {
    Manager({22});  // the time screen is made by its own factory
    EmuShowCountdown(7260);
    EXPECT_STREQ(EmuGetCountdownText(), "02:01");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_STREQ(Screen()->idString, "UI_COMMON_BATTLE_TIME");
    EXPECT_EQ(Screen()->priority, 0x800232u);
    auto* time = dynamic_cast<cUiFlbBattleTime*>(Screen());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->mode, -1) << "the time text starts hidden";
    EmuApplyCountdownRequest();
    EXPECT_EQ(time->mode, 1);

    EmuShowCountdown(59);
    EXPECT_STREQ(EmuGetCountdownText(), "00:00");
    EXPECT_EQ(ScreenCount(), 1);

    EmuCloseCountdown();
    EXPECT_EQ(ScreenCount(), 0);
    EmuApplyCountdownRequest();  // no screen: nothing
    EXPECT_EQ(ScreenCount(), 0);
}

TEST_F(UiBridgeTest, CountdownWithoutUiManagerKeepsNoScreen) {
    EmuShowCountdown(120);  // UiCreateScreen answers 0: no manager
    EmuApplyCountdownRequest();
    EmuCloseCountdown();
    EXPECT_EQ(UiGetScreen(Handle()), nullptr);
}

using UiBridgeDeathTest = UiBridgeTest;

// The countdown's screen is a battle screen: shown before the battle screens filled its
// time, the countdown would stay hidden without a word, so the process ends and says so.
TEST_F(UiBridgeDeathTest, ACountdownWithoutTheBattleScreensTimeEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Manager({22});
    EXPECT_DEATH(
        {
            EmuSetCountdownTimeVisibility(nullptr);
            EmuShowCountdown(60);
        },
        "EmuSetCountdownTimeVisibility");
}

// ---- progress, album and hints ------------------------------------------------------------------

TEST_F(UiBridgeTest, EventFlagBitAddresses) {
    struct Case {
        uint32_t n, address, mask;
    } const cases[] = {{0, 0x02001E80, 1}, {702, 0x02001E80 + 87, 1 << 6}, {0x4000 | 10, 0x02039250 + 1, 1 << 2},
                       {0x4000 | 127, 0x02039250 + 15, 1 << 7}};
    for (const Case& c : cases) {
        uint32_t address = 0, mask = 0;
        EmuGetEventFlagBit(c.n, &address, &mask);
        EXPECT_EQ(address, c.address) << c.n;
        EXPECT_EQ(mask, c.mask) << c.n;
    }
    EmuGetEventFlagBit(5, nullptr, nullptr);  // outputs are optional
}

TEST_F(UiBridgeTest, AlbumConditions) {
    EXPECT_EQ(EmuEvalAlbumEntryConditions(441), -1);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(-1), -1);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(1), -1);  // a row without codes
    EXPECT_EQ(EmuEvalAlbumEntryConditions(0), 0);
    for (uint32_t n : {0x02E0u, 0x02F0u, 0x010Bu, 0x01E3u}) SetEventFlag(n, true);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(0), 1);
    SetEventFlag(0x010B, false);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(0), 0);
    for (uint32_t n : {0x72u, 0x73u, 0x74u}) SetEventFlag(n, true);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(440), 1);
}

// The program's album table comes in through one call that takes only a table it can
// read safely: every code names a flag inside its store, and the rows known here agree.
// A refused table leaves the one in use.
TEST_F(UiBridgeTest, AnAlbumTableIsTakenOnlyWhenEveryCodeNamesAFlag) {
    struct Restore {
        ~Restore() { EmuSetAlbumConditionTable(nullptr, 0); }
    } restore;
    std::vector<EmuAlbumRow> table(kEmuAlbumRowCount, EmuAlbumRow{nullptr, {0, 0, 0, 0}});
    table[0] = EmuAlbumRow{"DL_A00000", {0x02E0, 0x02F0, 0x010B, 0x01E3}};
    table[440] = EmuAlbumRow{"EVT_STATUES", {0x0072, 0x0073, 0x0074, 0}};
    // The last flag of each store: progress flag 1023, port-array flag 127, event flag 1791.
    table[1] = EmuAlbumRow{nullptr, {0x83FF, 0x407F, 0x06FF, 0}};
    ASSERT_EQ(EmuSetAlbumConditionTable(table.data(), kEmuAlbumRowCount), 1);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(1), 0);
    Flags().SetEventFlag(0x83FF, true);
    SetEventFlag(0x407F, true);
    SetEventFlag(0x06FF, true);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(1), 1) << "the registered row";
    EXPECT_EQ(EmuEvalAlbumEntryConditions(2), -1);

    struct Refused {
        const char* what;
        int row;  // -1: no code changed
        uint16_t code;
        uint32_t count;
    } const refused[] = {
        {"one row short", -1, 0, kEmuAlbumRowCount - 1},
        {"one row more", -1, 0, kEmuAlbumRowCount + 1},
        {"progress flag 1024", 7, 0x8400, kEmuAlbumRowCount},
        {"port-array flag 128", 7, 0x4080, kEmuAlbumRowCount},
        {"event flag 1792", 7, 0x0700, kEmuAlbumRowCount},
        {"a known row changed", 0, 0x02E1, kEmuAlbumRowCount},
        {"the other known row changed", 440, 0x0075, kEmuAlbumRowCount},
    };
    for (const Refused& r : refused) {
        std::vector<EmuAlbumRow> bad = table;
        bad[1] = EmuAlbumRow{nullptr, {0, 0, 0, 0}};  // taken, row 1 would answer -1
        if (r.row >= 0) bad[r.row].codes[0] = r.code;
        bad.resize(kEmuAlbumRowCount + 1, EmuAlbumRow{nullptr, {0, 0, 0, 0}});
        EXPECT_EQ(EmuSetAlbumConditionTable(bad.data(), r.count), 0) << r.what;
        EXPECT_EQ(EmuEvalAlbumEntryConditions(1), 1) << r.what << ": the table in use stays";
    }

    EXPECT_EQ(EmuSetAlbumConditionTable(nullptr, 0), 1);
    EXPECT_EQ(EmuEvalAlbumEntryConditions(1), -1) << "the rows known here are back";
}

TEST_F(UiBridgeTest, HintConditions) {
    Flags().SetEventFlag(0x8010, true);
    SetEventFlag(134, true);
    for (uint32_t n : {0x72u, 0x73u, 0x74u}) SetEventFlag(n, true);
    struct Case {
        uint32_t code;
        int holds;
    } const cases[] = {
        {0x8010, 1},     {0x8011, 0},     {0x80008010, 0}, {0x80008011, 1},  // port flags, negated
        {440, 1},        {0, 0},          {1, 0},          {0x80000001, 1},  // album rows (-1 and 0 do not hold)
        {0x80B0, 0},     {0x80B1, 1},     {0x800080B0, 1},                   // event flags 702 and 134
        {0x80B2, 0},     {0x800080B2, 1}, {0x7FFFFFFF, 0},                   // anything else: the negation
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmuTestHintCondition(static_cast<int32_t>(c.code)), c.holds) << std::hex << c.code;
}

TEST_F(UiBridgeTest, NavigationHintSelection) {
    int index = -5;
    EXPECT_EQ(EmuSelectNavigationHint(&index), nullptr);
    EXPECT_EQ(index, 0);

    Flags().SetEventFlag(0x8083, true);  // row 0 starts
    EXPECT_STREQ(EmuSelectNavigationHint(&index), "navi_mes001");
    EXPECT_EQ(index, 0);

    for (uint32_t n : {0x72u, 0x73u, 0x74u}) SetEventFlag(n, true);  // row 129 starts, but its gate
    EXPECT_STREQ(EmuSelectNavigationHint(&index), "navi_mes001");    // (flag 702 clear) holds
    SetEventFlag(702, true);
    EXPECT_STREQ(EmuSelectNavigationHint(&index), "navi_mes119");
    EXPECT_EQ(index, 129);
    EXPECT_EQ(EmuSelectNavigationHint(nullptr), std::string("navi_mes119"));
    EXPECT_EQ(EmuNavigationHintRow(131), nullptr);
    EXPECT_STREQ(EmuNavigationHintRow(129)->label, "navi_mes119");
}

// The program's hint table comes in through one call that copies a table it can read
// safely: every condition names something the hint rules test, places are words, and the
// rows known here agree. The registered rows are scanned in place of the known ones; a
// refused table leaves the one in use.
TEST_F(UiBridgeTest, AHintTableIsTakenOnlyWhenEveryConditionNamesSomething) {
    struct Restore {
        ~Restore() { EmuSetNavigationHintTable(nullptr, 0); }
    } restore;
    std::vector<EmuNavigationHint> table(kEmuNavigationHints.begin(), kEmuNavigationHints.end());
    {
        // Labels of the caller's own storage: the table keeps copies.
        std::string label = "navi_mes060";
        table[70] = EmuNavigationHint{label.c_str(), 0x8010, kEmuNoCondition, kEmuNoCondition, 0xFFFF, 7};
        ASSERT_EQ(EmuSetNavigationHintTable(table.data(), kEmuNavigationHintCount), 1);
        label = "overwritten";
    }
    int index = -1;
    EXPECT_EQ(EmuSelectNavigationHint(&index), nullptr);
    Flags().SetEventFlag(0x8010, true);
    EXPECT_STREQ(EmuSelectNavigationHint(&index), "navi_mes060") << "the registered row";
    EXPECT_EQ(index, 70);
    EXPECT_EQ(EmuNavigationHintRow(70)->placeX, 0xFFFF);
    EXPECT_EQ(EmuNavigationHintRow(70)->placeY, 7);

    const char* known0 = kEmuNavigationHints[0].label;
    struct Refused {
        const char* what;
        int row;
        EmuNavigationHint hint;
        uint32_t count;
    } const refused[] = {
        {"one row short", -1, {}, kEmuNavigationHintCount - 1},
        {"one row more", -1, {}, kEmuNavigationHintCount + 1},
        {"a progress flag from 0x80B0 on", 5, {"x", 0x80C0, -1, -1, 0, 0}, kEmuNavigationHintCount},
        {"album row 441", 5, {"x", 441, -1, -1, 0, 0}, kEmuNavigationHintCount},
        {"a code past the event flags", 5, {"x", -1, 0x80B2, -1, 0, 0}, kEmuNavigationHintCount},
        {"a negated code naming nothing", 5, {"x", -1, -1, static_cast<int32_t>(0x80010000u), 0, 0},
         kEmuNavigationHintCount},
        {"a negative place", 5, {"x", 1, -1, -1, -1, 0}, kEmuNavigationHintCount},
        {"a place past a word", 5, {"x", 1, -1, -1, 0, 0x10000}, kEmuNavigationHintCount},
        {"a known row's label", 0, {"navi_mes002", 0x8083, 3, -1, 0, 0}, kEmuNavigationHintCount},
        {"a known row's start", 0, {known0, 0x8084, 3, -1, 0, 0}, kEmuNavigationHintCount},
        {"the other known row's gate", 129, {"navi_mes119", 440, -1, 0x80B0, 0, 0}, kEmuNavigationHintCount},
        {"a label on the last row", 130, {"navi_mes120", -1, -1, -1, 0, 0}, kEmuNavigationHintCount},
    };
    for (const Refused& r : refused) {
        std::vector<EmuNavigationHint> bad(kEmuNavigationHints.begin(), kEmuNavigationHints.end());
        if (r.row >= 0) bad[size_t(r.row)] = r.hint;
        bad.resize(kEmuNavigationHintCount + 1, EmuNavigationHint{nullptr, -1, -1, -1, 0, 0});
        testing::internal::CaptureStderr();
        EXPECT_EQ(EmuSetNavigationHintTable(bad.data(), r.count), 0) << r.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("navigation hint table"), std::string::npos) << r.what;
        EXPECT_STREQ(EmuSelectNavigationHint(nullptr), "navi_mes060") << r.what << ": the table in use stays";
    }
    // Every kind of condition a hint may name is taken.
    std::vector<EmuNavigationHint> all(kEmuNavigationHints.begin(), kEmuNavigationHints.end());
    all[1] = EmuNavigationHint{"a", 0x80AF, 440, static_cast<int32_t>(0x800080B1u), 0, 0};
    all[2] = EmuNavigationHint{"b", static_cast<int32_t>(0x800080AFu), 0x80B0, 0, 0, 0};
    EXPECT_EQ(EmuSetNavigationHintTable(all.data(), kEmuNavigationHintCount), 1);

    EXPECT_EQ(EmuSetNavigationHintTable(nullptr, 0), 1);
    EXPECT_EQ(EmuSelectNavigationHint(nullptr), nullptr) << "the rows known here are back";
}

// The message-progress table: the first pair with the message's id sets its flag; the
// table ends at its -1. A refused table leaves the one in use.
TEST_F(UiBridgeTest, AMessageProgressTableIsTakenOnlyWhenEveryPairNamesAProgressFlag) {
    struct Restore {
        ~Restore() { EmuSetMessageProgressTable(nullptr, 0); }
    } restore;
    std::vector<EmuMessageProgress> table(kEmuMessageProgressCount, EmuMessageProgress{25, 0x8001});
    table[1] = EmuMessageProgress{300, 0x83FF};
    table[2] = EmuMessageProgress{300, 0x8020};  // a later pair of the same message never counts
    table[3] = EmuMessageProgress{0xFFFF, 0x8021};
    table.back() = EmuMessageProgress{-1, -1};
    ASSERT_EQ(EmuSetMessageProgressTable(table.data(), kEmuMessageProgressCount), 1);
    EmuMarkProgressForMessage(300);
    EXPECT_EQ(Flags().TestEventFlag(0x83FF), 1);
    EXPECT_EQ(Flags().TestEventFlag(0x8020), 0);
    EmuMarkProgressForMessage(25);
    EXPECT_EQ(Flags().TestEventFlag(0x8001), 1);

    struct Refused {
        const char* what;
        size_t at;
        EmuMessageProgress pair;
        uint32_t count;
    } const refused[] = {
        {"one pair short", 0, {25, 0x8001}, kEmuMessageProgressCount - 1},
        {"one pair more", 0, {25, 0x8001}, kEmuMessageProgressCount + 1},
        {"a flag without bit 15", 4, {400, 0x0021}, kEmuMessageProgressCount},
        {"progress flag 1024", 4, {400, 0x8400}, kEmuMessageProgressCount},
        {"a message id past a word", 4, {0x10000, 0x8021}, kEmuMessageProgressCount},
        {"an end before the last pair", 4, {-1, -1}, kEmuMessageProgressCount},
        {"no end", kEmuMessageProgressCount - 1, {401, 0x8021}, kEmuMessageProgressCount},
        {"the known pair changed", 0, {25, 0x8002}, kEmuMessageProgressCount},
    };
    for (const Refused& r : refused) {
        std::vector<EmuMessageProgress> bad(kEmuMessageProgressCount + 1, EmuMessageProgress{25, 0x8001});
        bad[kEmuMessageProgressCount - 1] = EmuMessageProgress{-1, -1};
        bad[4] = EmuMessageProgress{400, 0x8030};
        bad[r.at] = r.pair;
        if (r.count > kEmuMessageProgressCount) bad.back() = EmuMessageProgress{-1, -1};
        testing::internal::CaptureStderr();
        EXPECT_EQ(EmuSetMessageProgressTable(bad.data(), r.count), 0) << r.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("message progress table"), std::string::npos) << r.what;
        Flags().SetEventFlag(0x8030, false);
        EmuMarkProgressForMessage(400);
        EXPECT_EQ(Flags().TestEventFlag(0x8030), 0) << r.what << ": the refused pairs are not taken";
        Flags().SetEventFlag(0x83FF, false);
        EmuMarkProgressForMessage(300);
        EXPECT_EQ(Flags().TestEventFlag(0x83FF), 1) << r.what << ": the table in use stays";
    }

    EXPECT_EQ(EmuSetMessageProgressTable(nullptr, 0), 1);
    Flags().SetEventFlag(0x83FF, false);
    EmuMarkProgressForMessage(300);
    EXPECT_EQ(Flags().TestEventFlag(0x83FF), 0) << "the pair known here is back";
}

TEST_F(UiBridgeTest, ProgressFlagsOfMessagesChoicesAndNamePlates) {
    EmuMarkProgressForMessage(25);
    EXPECT_EQ(Flags().TestEventFlag(0x8001), 1);

    for (uint32_t f : {0x8078u, 0x8080u, 0x80A7u}) Flags().SetEventFlag(f, true);
    EmuMarkProgressForMessage(1217);
    EXPECT_EQ(Flags().TestEventFlag(0x8081), 1);
    for (uint32_t f : {0x8078u, 0x8080u, 0x80A7u}) EXPECT_EQ(Flags().TestEventFlag(f), 0) << std::hex << f;
    EmuMarkProgressForMessage(1256);
    EXPECT_EQ(Flags().TestEventFlag(0x8081), 0);

    Flags().SetEventFlag(0x807F, true);
    EmuMarkProgressForChoice(980, 1);  // only choice 0 counts
    EXPECT_EQ(Flags().TestEventFlag(0x807E), 0);
    EmuMarkProgressForChoice(980, 0);
    EXPECT_EQ(Flags().TestEventFlag(0x807E), 1);
    EXPECT_EQ(Flags().TestEventFlag(0x807F), 0);

    Flags().SetEventFlag(0x8082, true);
    EmuMarkProgressForNamePlate(5522);
    EXPECT_EQ(Flags().TestEventFlag(0x8078), 1);
    EXPECT_EQ(Flags().TestEventFlag(0x8082), 0);
    EmuMarkProgressForNamePlate(5503);
    EXPECT_EQ(Flags().TestEventFlag(0x8075), 1);
    EXPECT_EQ(Flags().TestEventFlag(0x8073), 1);

    EmuSetProgressFlag(0x8099, 1);
    EXPECT_EQ(Flags().TestEventFlag(0x8099), 1);
    EmuSetProgressFlag(0x8099, 0);
    EXPECT_EQ(Flags().TestEventFlag(0x8099), 0);
}

TEST_F(UiBridgeTest, ProgressFlagsOfMapLoads) {
    EmuMapWrite16(0x02000082, 187);
    EmuMapWrite8(0x02001FC0, 24);
    EmuMapWrite8(0x02001FC1, 11);
    EmuMarkProgressForMap();
    EXPECT_EQ(Flags().TestEventFlag(0x8077), 1);
    EmuMapWrite16(0x02000082, 20);
    EmuMapWrite8(0x02001FC0, 38);
    EmuMapWrite8(0x02001FC1, 61);
    EmuMarkProgressForMap();  // album row 51 has no codes: it does not give 1
    EXPECT_EQ(Flags().TestEventFlag(0x80AC), 0);
    EmuMapWrite16(0x02000082, 0);
}

// ---- message window and text ---------------------------------------------------------------------

TEST_F(UiBridgeTest, MessageWindowCallsPassThrough) {
    // The window writes its tile map (8 rows of 32 entries from the first entry value) at
    // the map address and leaves the text tile area and the map beyond its rows alone.
    constexpr uint32_t tiles = 0x06008000, map = 0x0600A800, mapBytes = 2 * 32 * 8;
    for (uint32_t i = 0; i < 0x2000; i += 2) EmuMapWrite16(tiles + i, 0x5A5A);
    for (uint32_t i = 0; i < mapBytes + 2; i += 2) EmuMapWrite16(map + i, 0x1234);
    EmuOpenMessage(5474, tiles, map, 1, 0x8200);
    EXPECT_EQ(EmuMapRead16(map), 0x8200u);
    EXPECT_EQ(EmuMapRead16(map + 2 * (3 + 32 * 7)), 0x8200u + 3 + 32 * 7);
    EXPECT_EQ(EmuMapRead16(map + mapBytes - 2), 0x82FFu);
    EXPECT_EQ(EmuMapRead16(map + mapBytes), 0x1234u);
    for (uint32_t i = 0; i < 0x2000; i += 2) ASSERT_EQ(EmuMapRead16(tiles + i), 0x5A5Au) << i;
    EXPECT_EQ(EmuGetMessageWindowState(), 0x40);  // waits for the player at the end
    // No message texts are registered: the message ends at once.
    EXPECT_EQ(EmuUpdateMessageWindow(), 0);
    EmuSetMessageWindowPos(16, 5);
    int x = 0, y = 0;
    UiMesWindowPen(&x, &y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 5);
    EXPECT_STREQ(EmuGetMessageLine(9), " ");
    EXPECT_EQ(EmuGetMessagePage(0), nullptr);
    EXPECT_EQ(EmuGetMessagePageInfo(0), 0u);
    EXPECT_EQ(EmuGetMessagePageCount(), 0);
}

class GlyphTextTest : public UiBridgeTest {
protected:
    void SetUp() override {
        UiBridgeTest::SetUp();
        font = Fixture("font_small.bin");
        table = Fixture("table_small.bin");
        EmuSetGlyphFontData(0, font.data(), static_cast<uint32_t>(font.size()));
        EmuSetTextTableData(0, table.data(), static_cast<uint32_t>(table.size()));
        savedLanguage = AppGetSettings()->words[SettingsBlock::kLanguageWord];
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = 0;
        EmuInitTextTables();
        std::memset(Wram(kEmuGlyphTileBuffer), 0, kEmuGlyphTileBufferBytes);
    }
    void TearDown() override {
        EmuSetGlyphFontData(0, nullptr, 0);
        EmuSetTextTableData(0, nullptr, 0);
        EmuInitTextTables();
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = savedLanguage;
        UiBridgeTest::TearDown();
    }
    std::vector<uint8_t> font, table;
    int32_t savedLanguage = 0;
};

TEST_F(GlyphTextTest, MeasuresUpToTheTerminator) {
    EXPECT_EQ(EmuMeasureText(0), 4 + 6 + 16);  // codes 0, 1, 2, then the terminator
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 5;  // beyond the table's two: the last
    EXPECT_EQ(EmuMeasureText(0), 16 + 6);
    EXPECT_EQ(EmuMeasureText(3), 0);   // 'x', 'y' and cut-off bytes: codes without glyphs
    EXPECT_EQ(EmuMeasureText(99), 0);  // no such string
    EXPECT_EQ(EmuGetFontSpaceCode(), 3);
}

TEST_F(GlyphTextTest, DrawsCodesIntoTheTileBuffer) {
    const uint32_t codes = 0x02030000;
    const uint16_t list[] = {0, 2, 4, 0x03FF, 1};  // glyph 4 is damaged: no width, nothing drawn
    for (size_t i = 0; i < std::size(list); ++i) EmuMapWrite16(codes + 2 * static_cast<uint32_t>(i), list[i]);
    int x = 3;
    EXPECT_EQ(EmuDrawCodes(codes, &x, 0, 0), kEmuGlyphTileBuffer);
    EXPECT_EQ(x, 3 + 4 + 16);
    // Glyph 0's last row (four pixels of value 3, colour set 0) at x 3..6, row 3.
    const uint8_t* tiles = Wram(kEmuGlyphTileBuffer);
    EXPECT_EQ(tiles[3 * 4 + 1] >> 4, 3);
    EXPECT_EQ(tiles[3 * 4 + 3] & 0xF, 3);
}

// Codes that run to the end of work RAM without a terminator stop there.
TEST_F(GlyphTextTest, CodesAreReadNoFurtherThanTheirRegion) {
    const uint32_t codes = kEmuWorkRamBase + kEmuWorkRamSize - 8;
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite16(codes + 2 * i, 3);  // blank glyphs, 3 wide
    int x = 0;
    EmuDrawCodes(codes, &x, 0, 0);
    EXPECT_EQ(x, 12);
    x = 0;
    EmuDrawCodes(0, &x, 0, 0);  // the null address holds nothing
    EXPECT_EQ(x, 0);
}

// ---- small services ---------------------------------------------------------------------------------

TEST_F(UiBridgeTest, FormatsDecimals) {
    struct Case {
        int32_t v;
        const char* text;
    } const cases[] = {{0, "0000000000"}, {-123, "0000000123"}, {INT_MAX, "2147483647"}, {INT_MIN, "2147483648"}};
    for (const Case& c : cases) {
        const uint32_t raw = EmuFormatDecimal(c.v);
        ASSERT_NE(EmuHostPtr(raw), nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(EmuHostPtr(raw)), c.text);
    }
}

TEST_F(UiBridgeTest, MarksTileFlags) {
    for (uint32_t i = 0; i < 2048; ++i) EmuMapWrite16(0x0201C000 + 2 * i, i % 3 == 0 ? 0x8000 | i : i);
    EmuMarkTileFlags();
    for (uint32_t i = 0; i < 2048; ++i) {
        ASSERT_EQ(EmuMapRead8(0x02020000 + i), i % 3 == 0 ? 1 : 0) << i;
        ASSERT_EQ(EmuMapRead16(0x0201C000 + 2 * i), 0x8000 | i) << i;
    }
}

TEST_F(UiBridgeTest, FillsWithinTheRegionAndClearsTheWorkArea) {
    EmuResetStrayCounts();
    std::memset(EmuMemory::Rom(), 0x11, 8);
    EmuFillBytes(kEmuWorkRamBase + kEmuWorkRamSize - 4, 64, 0x1CC);
    for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(EmuMapRead8(kEmuWorkRamBase + kEmuWorkRamSize - i), 0xCC);
    EXPECT_EQ(EmuMemory::Rom()[0], 0x11);

    std::memset(EmuHostPtr(EmuGetWorkArea()), 0x33, kEmuWorkAreaSize);
    EXPECT_EQ(EmuGetBattleRecord5(2), EmuGetWorkArea() + kEmuWorkAreaRecordTable + 10);
    EmuClearPortWorkArea();
    for (uint32_t i = 0; i < kEmuWorkAreaSize; ++i) ASSERT_EQ(EmuHostPtr(EmuGetWorkArea())[i], 0) << i;
}

}  // namespace

}  // namespace ui_bridges_test
