// The share screen's music player: the list window and its paging, titles cut with
// three dots, the ticker's scrolling, meters and graphs at rest and with levels, playing
// and leaving.
#include "menus/share_screen.h"
#include "menus/menu_runners.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "sound/sound_bridge.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"
#include "list_player_input.h"
#include "menu_frame_driver.h"
#include "menu_key_hold.h"
#include "menus/interrupt.h"

namespace share_screen_test {
namespace {

// A font of 128 one-row glyphs: 'W' 16 pixels wide, '.' 4, every other code 8; every
// pixel of a glyph has value 1. Special code 0 (the terminator) is 0, code 46 the dot.
std::vector<uint8_t> Font() {
    std::vector<uint8_t> blob(268 + 4 * 128, 0);
    blob[8] = 1;
    blob[10] = 128;
    for (int n = 0; n < 128; ++n) {
        const uint16_t special = n == 0 ? 0 : n == 46 ? 46 : 0xFFFF;
        blob[12 + 2 * n] = static_cast<uint8_t>(special);
        blob[13 + 2 * n] = static_cast<uint8_t>(special >> 8);
    }
    for (int c = 0; c < 128; ++c) {
        const uint32_t at = static_cast<uint32_t>(blob.size());
        for (int i = 0; i < 4; ++i) blob[268 + 4 * c + i] = static_cast<uint8_t>(at >> (8 * i));
        const int width = c == 'W' ? 16 : c == '.' ? 4 : 8;
        blob.push_back(static_cast<uint8_t>(width));
        blob.push_back(4);
        uint32_t row = 0;
        for (int p = 0; p < width; ++p) row |= 1u << (2 * p);
        for (int i = 0; i < 4; ++i) blob.push_back(static_cast<uint8_t>(row >> (8 * i)));
    }
    return blob;
}

// One language; string n = strings[n] (others empty).
std::vector<uint8_t> Table(const std::vector<std::pair<int, std::string>>& strings, int count) {
    std::vector<std::string> all(count);
    for (const auto& [n, s] : strings) all[n] = s;
    std::vector<uint8_t> blob(16 + 4 * count);
    blob[8] = 1;
    blob[9] = static_cast<uint8_t>(count);
    blob[10] = static_cast<uint8_t>(count >> 8);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    for (int i = 0; i < count; ++i) {
        put32(16 + 4 * i, static_cast<uint32_t>(blob.size()));
        blob.insert(blob.end(), all[i].begin(), all[i].end());
    }
    put32(12, static_cast<uint32_t>(blob.size()));
    return blob;
}

// Pixel x of row 0 of a tile buffer with `tilesPerRow` tiles a row.
int Pixel(const uint8_t* tiles, int x) { return tiles[32 * (x / 8) + (x % 8) / 2] >> (4 * (x % 2)) & 15; }

// Over the menu fixture (screens stepped by hand), or over host frames (the screen run
// by its runner, the player's keys reaching it through the frames).
template <class Base>
class ShareScreenFixture : public HhScreenFixture<Base> {
protected:
    void SetUp() override {
        HhScreenFixture<Base>::SetUp();
        font_ = Font();
        table_ = Table({{2516, "AAA"},
                        {2517, std::string(16, 'A')},
                        {2518, std::string(17, 'A')},
                        {2519, std::string(20, 'A')},
                        {2520, std::string(40, 'A')}},
                       2613);
        EmuSetTextTableData(0, table_.data(), static_cast<uint32_t>(table_.size()));
        EmuSetGlyphFontData(0, font_.data(), static_cast<uint32_t>(font_.size()));
        EmuInitTextTables();
        std::memset(MenuShareChannelLevels, 0, sizeof MenuShareChannelLevels);
        screen_ = std::make_unique<cQXShareMP>();
    }
    void TearDown() override {
        screen_.reset();
        std::memset(MenuShareChannelLevels, 0, sizeof MenuShareChannelLevels);
        EmuSetTextTableData(0, nullptr, 0);
        EmuSetGlyphFontData(0, nullptr, 0);
        EmuInitTextTables();
        HhScreenFixture<Base>::TearDown();
    }
    // Init without its frame wait reaching anything: then the queued work runs.
    void Start() {
        screen_->Init();
        screen_->tasks.Run();
    }

    std::vector<uint8_t> font_, table_;
    std::unique_ptr<cQXShareMP> screen_;
};

using ShareScreenTest = ShareScreenFixture<MenuTest>;

TEST_F(ShareScreenTest, RowTitlesThatDoNotFitEndInThreeDots) {
    Start();
    // Track 0 "AAA": pixels 1-24. Track 1: sixteen letters end at 129, within 136: whole.
    const uint8_t* row0 = screen_->rows[0].tiles;
    EXPECT_EQ(Pixel(row0, 0), 0);
    EXPECT_EQ(Pixel(row0, 1), 1);
    EXPECT_EQ(Pixel(row0, 24), 1);
    EXPECT_EQ(Pixel(row0, 25), 0);
    EXPECT_EQ(Pixel(screen_->rows[1].tiles, 128), 1);
    EXPECT_EQ(Pixel(screen_->rows[1].tiles, 129), 0);
    // Tracks 2 and 3 pass 136: the letters within 136 - 3 x 4 (fifteen), then three dots.
    for (int track : {2, 3}) {
        const uint8_t* tiles = screen_->rows[track].tiles;
        EXPECT_EQ(Pixel(tiles, 120), 1) << track;
        EXPECT_EQ(Pixel(tiles, 132), 1) << track;
        EXPECT_EQ(Pixel(tiles, 133), 0) << track;
    }
    // The rows went to their screen rows: entry c of slot s is tile 18 s + c, palette 2.
    EXPECT_EQ(Vram16(0x0600F256 + 64 * 3 + 2 * 5), 0x2000 | (18 * 3 + 5));
    EXPECT_EQ(Vram(0x06008020 + 576 * 3 + 32 * 15)[0] & 15, 1) << "slot 3's tiles uploaded";
}

TEST_F(ShareScreenTest, InitWritesTheGraphPictureAndQueuesTheRegisterList) {
    Start();
    const uint32_t map = 0x0600F902;
    EXPECT_EQ(Vram16(map), (26 + 10) | 0x1800) << "top-left: rows 1-2 of the graph, flipped";
    EXPECT_EQ(Vram16(map + 64 * 2), (26 + 5) | 0x1000);
    EXPECT_EQ(Vram16(map + 2 * 5), (26 + 14) | 0x1C00);
    EXPECT_EQ(Vram16(map + 64 * 3 + 2 * 9), (26 + 4 + 10 - 4) | 0x1400);
    EXPECT_EQ(EmuMapRead16(0x04000000), 0x3700);
    EXPECT_EQ(EmuMapRead16(0x0400000C), 0x1D09);
    EXPECT_EQ(EmuMapRead16(0x0400004A), 0x003B);
    EXPECT_EQ(screen_->running, 1);
}

TEST_F(ShareScreenTest, TheCursorAndPagingStopAtTheEndsAndOnlyMoveTheCursorInsideTheWindow) {
    Start();
    struct Case {
        const char* name;
        int top, cursor;
        void (*move)(cQXShareMP&);
        int selected, topAfter;
    };
    const Case cases[] = {
        {"up at track 0", 0, 0, [](cQXShareMP& s) { s.CursorUp(true); }, 0, 0},
        {"down at track 74", 65, 9, [](cQXShareMP& s) { s.CursorDown(true); }, 74, 65},
        {"R from 70", 65, 5, [](cQXShareMP& s) { s.Page(9); }, 74, 65},
        {"L from 3", 0, 3, [](cQXShareMP& s) { s.Page(-9); }, 0, 0},
        {"R inside the window", 10, 0, [](cQXShareMP& s) { s.Page(9); }, 19, 10},
        {"R past the window", 10, 5, [](cQXShareMP& s) { s.Page(9); }, 24, 15},
        {"L past the window", 20, 2, [](cQXShareMP& s) { s.Page(-9); }, 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->top = c.top;
        screen_->cursor = c.cursor;
        for (auto& row : screen_->rows) row.dirty = 0;
        c.move(*screen_);
        EXPECT_EQ(screen_->Selected(), c.selected);
        EXPECT_EQ(screen_->top, c.topAfter);
        if (c.topAfter == c.top) {
            for (auto& row : screen_->rows) EXPECT_EQ(row.dirty, 0) << "nothing to redraw";
        }
    }
    // The cursor sprite stands at x 104 beside its row: y = (cursor + 9) x 8, in 8.8.
    for (int cursor : {0, 9}) {
        screen_->cursor = cursor;
        screen_->CursorStep();
        EXPECT_EQ(screen_->cursorObject.x, 104 * 256);
        EXPECT_EQ(screen_->cursorObject.y, (cursor + 9) * 8 * 256) << cursor;
    }
}

TEST_F(ShareScreenTest, ScrollingTheListMovesRowsAndRedrawsOnlyTheOneThatWraps) {
    Start();
    screen_->cursor = 9;
    screen_->CursorDown(true);
    EXPECT_EQ(screen_->top, 1);
    EXPECT_EQ(screen_->rows[0].position, 9) << "slot 0 wrapped to the bottom";
    EXPECT_EQ(screen_->rows[1].position, 0);
    for (auto& row : screen_->rows) EXPECT_EQ(row.dirty, 0) << "refreshed";
    // Slot 0 now shows track 10 (no title: blank); the other slots keep their text.
    EXPECT_EQ(Pixel(screen_->rows[0].tiles, 1), 0);
    EXPECT_EQ(Pixel(screen_->rows[1].tiles, 1), 1);
    screen_->tasks.Run();
    EXPECT_EQ(Vram16(0x0600F256 + 64 * 9), 0x2000) << "slot 0's map on row 9";
    EXPECT_EQ(Vram16(0x0600F256), 0x2000 | 18) << "slot 1's map on row 0";

    screen_->cursor = 0;
    screen_->CursorUp(true);
    EXPECT_EQ(screen_->top, 0);
    EXPECT_EQ(screen_->rows[0].position, 0);
    EXPECT_EQ(Pixel(screen_->rows[0].tiles, 1), 1) << "track 0 again";
}

TEST_F(ShareScreenTest, NarrowTickersStayWideOnesScrollPauseAndRestart) {
    Start();
    screen_->SetTickerText(2517);  // 129 pixels: 17 tiles
    EXPECT_EQ(screen_->ticker.width, 17);
    screen_->SetTickerText(2516);  // 3 tiles
    EXPECT_EQ(screen_->ticker.width, 4);
    for (int f = 0; f < 200; ++f) screen_->TickerStep();
    EXPECT_EQ(screen_->ticker.scroll, 0u);
    EXPECT_EQ(screen_->ticker.map[0], (352 + 0) | 0x2000);
    EXPECT_EQ(screen_->ticker.map[4], (352 + 32) | 0x2000);

    screen_->SetTickerText(2519);  // twenty letters: 161 pixels, 21 tiles
    ASSERT_EQ(screen_->ticker.width, 21);
    std::vector<int> firstAt(4, -1);  // first step with scroll 1, reset to 0, 1 again, map shifted
    for (int step = 1; step <= 1200; ++step) {
        const uint32_t before = screen_->ticker.scroll;
        screen_->TickerStep();
        const uint32_t after = screen_->ticker.scroll;
        if (after == 1 && firstAt[0] < 0) firstAt[0] = step;
        if (before == 248 && after == 0) firstAt[1] = step;
        if (firstAt[1] > 0 && after == 1 && firstAt[2] < 0 && step > firstAt[1]) firstAt[2] = step;
        if (after == 200 && firstAt[3] < 0) {
            firstAt[3] = step;
            screen_->TickerStep();  // the map of scroll 200: column 25, four past the end
            EXPECT_EQ(screen_->ticker.map[5], (352 + 32) | 0x2000);
            EXPECT_EQ(screen_->ticker.map[6], (352 + 0) | 0x2000) << "the title comes round again";
            EXPECT_EQ(screen_->ticker.map[10], (352 + 4) | 0x2000);
            ++step;
        }
    }
    EXPECT_EQ(firstAt[0], 49) << "16 ticks of 3 frames first";
    EXPECT_EQ(firstAt[1], 3 * 265 - 2) << "after 8 x 21 + 80 pixels";
    EXPECT_EQ(firstAt[2], 3 * 385 - 2) << "then a pause of 120 ticks";
    EXPECT_EQ(screen_->ticker.scrollRecord.address, 0x04000018u);

    // Forty letters would pass the 32 tiles: the ticker stops there, tile 32 stays blank.
    screen_->SetTickerText(2520);
    EXPECT_EQ(screen_->ticker.width, 32);
    EXPECT_EQ(Pixel(screen_->ticker.tiles, 255), 1);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(screen_->ticker.tiles[32 * 32 + i], 0);
}

TEST_F(ShareScreenTest, MetersAndGraphsRestOnEmptyLevelsAndFollowActiveOnes) {
    Start();
    screen_->MetersStep();
    screen_->GraphsStep();
    for (int e = 0; e < 8; ++e) EXPECT_EQ(screen_->meters[4].map[e], 1) << e;
    bool rowZero = false;
    for (int i = 0; i < 160; ++i) rowZero |= screen_->graphBuffer[i] != 0;
    EXPECT_TRUE(rowZero);
    for (int i = 160; i < 480; ++i) ASSERT_EQ(screen_->graphBuffer[i], 0) << "only tile row 0, which the map does not show";

    uint8_t* record = MenuShareChannelLevels[4];
    record[0] = 1;
    record[3] = 100;  // first level: 25 units
    record[2] = 20;   // second: 5 units
    screen_->MetersStep();
    const std::vector<uint16_t> expected = {25, 22, 21, 21, 21, 21, 6, 1};
    for (int e = 0; e < 8; ++e) EXPECT_EQ(screen_->meters[4].map[e], expected[e]) << e;
    record[0] = 0;  // inactive: the levels fall by 3 a frame
    screen_->MetersStep();
    EXPECT_EQ(screen_->meters[4].shown[0], 100);
    screen_->MetersStep();
    EXPECT_EQ(screen_->meters[4].shown[0], 97);
    EXPECT_EQ(screen_->meters[4].shown[1], 17);
    screen_->tasks.Run();
    EXPECT_EQ(Vram16(0x0600FA46 + 64 * 4), 1 + 4 + 5 * 4);
}

TEST_F(ShareScreenTest, APlaysTheSelectedTrackOnTheMusicChannelAndShowsItsTitle) {
    Start();
    screen_->top = 1;
    screen_->cursor = 1;  // track 2
    screen_->Play();
    SoundChannel* music = SndGetChannel(0);
    EXPECT_EQ(music->soundId, 3);
    EXPECT_EQ(screen_->ticker.width, 18);
    music->soundId = 0;
    screen_->Play();
    EXPECT_EQ(music->soundId, 3) << "again";
    screen_->top = 65;
    screen_->cursor = 9;
    screen_->Play();
    EXPECT_EQ(music->soundId, 99) << "the last track";
}

TEST_F(ShareScreenTest, BOnTheFirstFrameLeavesWithTheMusicPaused) {
    MenuKeyHold hold(0x002);
    SndSetCurrentMusic(1);
    EXPECT_EQ(MenuRunShareScreen(), 0u);
    EXPECT_EQ(SndGetCurrentMusic(), 0xFFFF);
}

// The screen run by its runner as the dispatcher runs a handheld-style menu (the buttons
// mapped into the key register), the keyboard's keys held by a script one host frame at a
// time; the sprite table read after the frames' VBlank work.
class ShareScreenRunTest : public ShareScreenFixture<MenuFrameTest> {
protected:
    void SetUp() override {
        ShareScreenFixture<MenuFrameTest>::SetUp();
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);
        AppSetMenuKeyRegister(1);
        Script().clear();
        Next() = 0;
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        Script().clear();
        listinput::HoldKeys({});
        AppSetMenuKeyRegister(0);
        AppSetConfirmStyle(-1);
        ShareScreenFixture<MenuFrameTest>::TearDown();
    }

    // One beat a frame once the list is set up (the fade-in's frames read no keys: the
    // script waits them out); every frame starts with the keys let go. When the beats are
    // done B leaves.
    static std::vector<std::function<void()>>& Script() {
        static std::vector<std::function<void()>> beats;
        return beats;
    }
    static size_t& Next() {
        static size_t next = 0;
        return next;
    }
    static void OnFrame() {
        auto* screen = dynamic_cast<cQXShareMP*>(cInterrupt::Current());
        if (screen == nullptr || screen->running == 0) return;
        listinput::HoldKeys({});
        if (Next() < Script().size())
            Script()[Next()++]();
        else
            listinput::HoldKeys({listinput::keys::kBack});
    }
    static void Press(int slot) {
        Script().push_back([slot] { listinput::HoldKeys({slot}); });
        Script().push_back([] {});
    }
    static void Then(std::function<void()> beat) { Script().push_back(std::move(beat)); }
};

TEST_F(ShareScreenRunTest, TheCursorSpriteStandsBesideTheSelectedRowAndFollowsDown) {
    using namespace hh_resource_builder;
    // One 8 x 8 sprite of tile 3, one looping animation over that frame.
    Keep("share_cursor_aob", FrameList({{{0, 0, 3}}}, {{{0, 1}}}));
    Keep("share_cursor_acg", TileSet(4));
    Keep("share_cursor_acl", Palette(std::vector<uint16_t>(16, 0x7FFF)));
    for (int frame = 0; frame < cMPBase::fadeLength; ++frame) Then([] {});
    Then([] {
        const uint8_t* oam = EmuMemory::Oam();
        EXPECT_EQ(oam[0], 72) << "y of row 0: (0 + 9) x 8";
        EXPECT_EQ(oam[2] | (oam[3] & 1) << 8, 104) << "x";
        EXPECT_EQ((oam[4] | oam[5] << 8) & 0x3FF, 3) << "the frame's tile";
    });
    for (int i = 0; i < 4; ++i) Press(listinput::keys::kDown);
    Then([] {});
    Then([] { EXPECT_EQ(EmuMemory::Oam()[0], 104) << "the cursor on row 4: (4 + 9) x 8"; });
    SetFrameAction(&OnFrame);
    EXPECT_EQ(MenuRunShareScreen(), 0u);
    EXPECT_EQ(Next(), Script().size()) << "the screen left before the script's end";
    for (const char* n : {"share_cursor_aob", "share_cursor_acg", "share_cursor_acl"}) MenuRegisterProgramData(n, nullptr, 0);
}

// The table written as its runs of sound rows and title ids, each run counting up by one.
TEST(ShareTrackTable, SoundRowsAndTitlesRunInTheirOrder) {
    auto expand = [](std::vector<std::pair<int, int>> runs) {
        std::vector<int> all;
        for (auto [first, last] : runs)
            for (int v = first; v <= last; ++v) all.push_back(v);
        return all;
    };
    const std::vector<int> sounds = expand({{1, 26}, {59, 59}, {27, 28}, {31, 36}, {38, 43}, {45, 51}, {53, 53},
                                            {55, 56}, {52, 52}, {54, 54}, {61, 62}, {65, 71}, {75, 79},
                                            {83, 84}, {88, 91}, {96, 96}, {99, 99}});
    const std::vector<int> titles = expand({{2516, 2544}, {2546, 2551}, {2553, 2558}, {2560, 2566}, {2568, 2568},
                                            {2570, 2571}, {2574, 2577}, {2580, 2586}, {2590, 2594},
                                            {2598, 2599}, {2603, 2606}, {2611, 2612}});
    ASSERT_EQ(sounds.size(), static_cast<size_t>(cQXShareMP::kTracks));
    ASSERT_EQ(titles.size(), static_cast<size_t>(cQXShareMP::kTracks));
    for (int i = 0; i < cQXShareMP::kTracks; ++i) {
        EXPECT_EQ(cQXShareMP::kTrackTable[i].sound, sounds[i]) << "row " << i;
        EXPECT_EQ(cQXShareMP::kTrackTable[i].title, titles[i]) << "row " << i;
    }
}

}  // namespace
}  // namespace share_screen_test
