// Screen-mode set-ups, the state resets, the graphics and text converters, the per-line
// floor tables of the scene routines, the opening's credits and the final picture. The
// final picture ends its frames through the real end of frame and host frame (no window);
// a fake wall clock keeps the pacing from waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "app/app.h"
#include "store/buttons.h"
#include "store/display.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "machine/screen_mode.h"
#include "bridges/screen_setup.h"
#include "menus/menu_entry.h"
#include "native/sprite_table.h"
#include "store/menu_game_data.h"
#include "machine/text_tables.h"
#include "bridges/ui_bridges.h"
#include "machine/vblank.h"
#include "ui/mes_mgr.h"
#include "support/hook_screens.h"
#include "support/main_menu_answer.h"
#include "support/paced_machine.h"
#include "support/test_paths.h"
#include "ui/opening_credits.h"

namespace screen_setup_test {

namespace {

uint16_t Read16(uint32_t a) { return EmuMapRead16(a); }
void Write16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const PendingCallRecord& r : PendingCallLog()) names.push_back(r.name);
    return names;
}

using EmuScreenSetupTest = pacedmachine::PacedMachineTest;

// Whether a screen of one screen-table row was alive at each end of frame.
const hookscreens::Screens* g_hookScreens = nullptr;
int g_watchedRow = 0;
std::vector<bool> g_liveAtFrameEnd;
int SeeWatchedRow() {
    g_liveAtFrameEnd.push_back(g_hookScreens->Live(g_watchedRow));
    return 0;
}
void WatchRow(const hookscreens::Screens& screens, int row) {
    g_hookScreens = &screens;
    g_watchedRow = row;
    g_liveAtFrameEnd.clear();
    EmuEndFrameHook = &SeeWatchedRow;
}

// ---- set-ups ------------------------------------------------------------------------------

struct SetupCase {
    const char* label;
    void (*run)();
    uint8_t mode;
    uint8_t priorities[4];
    uint8_t backdrop;
    int extraBits;  // -1: left as it was
    uint16_t windowEnd;
    uint16_t recordSize;
};

class EmuScreenSetupModes : public EmuScreenSetupTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(EmuScreenSetupModes, SetModeLineTablesWindowAndDefaults) {
    const SetupCase& c = GetParam();
    EmuScreenMode = kScreenModeWorldScene9;
    EmuDisplayDefaults.dispcntExtraBits = 7;
    EmuDisplayDefaults.mode7Backdrop = 5;
    EmuLineTables.scrollPresent = 1;
    EmuSetLineRecordSize(30);
    EmuObjSizeSelect = 2;
    EmuMapWrite8(wram::kMenuOperand.address, 0);  // other tests leave menu arguments there
    c.run();
    EXPECT_EQ(EmuScreenMode, c.mode);
    for (int bg = 0; bg < 4; ++bg) EXPECT_EQ(EmuDisplayDefaults.bgPriority[bg], c.priorities[bg]) << "BG" << bg;
    EXPECT_EQ(EmuDisplayDefaults.mode7Backdrop, c.backdrop);
    EXPECT_EQ(EmuDisplayDefaults.dispcntExtraBits, c.extraBits < 0 ? 7 : c.extraBits);
    EXPECT_EQ(EmuObjVramWindow.start, 0x6000);
    EXPECT_EQ(EmuObjVramWindow.end, c.windowEnd);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
    EXPECT_EQ(EmuLineTables.scrollPresent, 0);  // line tables back to their defaults
    EXPECT_EQ(EmuLineTables.recordSize, c.recordSize);
}

INSTANTIATE_TEST_SUITE_P(
    All, EmuScreenSetupModes,
    ::testing::Values(SetupCase{"ending", &EmuSetupEndingScreen, 0, {1, 1, 2, 0}, 1, -1, 0x8000, 40},
                      SetupCase{"demo", &EmuSetupDemoScreen, 0, {1, 2, 2, 3}, 0, 0, 0x8000, 24},
                      SetupCase{"opening", &EmuSetupOpeningScreen, 12, {1, 2, 2, 0}, 0, -1, 0x7000, 40},
                      SetupCase{"title demo", &EmuSetupTitleDemoScreen, 7, {1, 2, 2, 3}, 1, 1, 0x8000, 24}),
    [](const auto& info) {
        std::string s = info.param.label;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

TEST_F(EmuScreenSetupTest, EndingSetupSwapsPrioritiesFromSceneForty) {
    EmuObjSizeSelect = 3;
    EmuMapWrite8(wram::kMenuOperand.address, 40);
    EmuSetupEndingScreen();
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 2);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 1);
    EXPECT_EQ(EmuObjSizeSelect, 0u);
    EmuMapWrite8(wram::kMenuOperand.address, 39);
    EmuSetupEndingScreen();
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 1);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 2);
}

TEST_F(EmuScreenSetupTest, OpeningSetupClearsItsVideoMemory) {
    std::fill_n(EmuMemory::Vram() + 0xB000, 0x4000, 0xAB);
    EmuSetupOpeningScreen();
    const uint8_t* v = EmuMemory::Vram();
    EXPECT_EQ(v[0xBFFF], 0xAB);
    for (uint32_t i = 0xC000; i < 0xF000; ++i) ASSERT_EQ(v[i], 0) << std::hex << i;
}

TEST_F(EmuScreenSetupTest, TitleDemoSetupFillsBackdropAndPalette) {
    EmuSetupTitleDemoScreen();
    // The 32-bit value 0x10630063: colours 0x0063 and 0x1063 by turns.
    for (uint32_t i = 0; i < 1024; i += 2) {
        ASSERT_EQ(Read16(0x02003000 + i), i % 4 == 0 ? 0x0063 : 0x1063) << i;
        ASSERT_EQ(Read16(kEmuGameColours + i), i % 4 == 0 ? 0x0063 : 0x1063) << i;
    }
}

TEST_F(EmuScreenSetupTest, MenuModeRunsTheMenusOnAFreshHeap) {
    EmuScreenMode = kScreenModeField;
    EmuMapWrite8(0x02000200, 0);  // a main menu request
    {
        mainmenuanswer::MainMenuAnswer mainMenu;  // it leaves the menu system
        EmuEnterMenuMode();
    }
    EXPECT_EQ(EmuScreenMode, kScreenModeMenus);
    const std::vector<std::string> expected = {mainmenuanswer::kOpenedMark};  // the main menu first
    std::vector<std::string> names = Names();
    std::erase_if(names, [&](const std::string& n) { return std::find(expected.begin(), expected.end(), n) == expected.end(); });
    EXPECT_EQ(names, expected);
    // The heap the menus ran on is one free block of 64 KB.
    void* all = MenuHeapAlloc(0x10000 - 16);
    EXPECT_NE(all, nullptr);
    EXPECT_EQ(MenuHeapAlloc(1), nullptr);
}

TEST_F(EmuScreenSetupTest, DemoObjWindow) {
    EmuSetupDemoObjWindow();
    EXPECT_EQ(EmuObjVramWindow.start, 0x6000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x8000);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
}

// ---- state resets -----------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, NewGameStateReset) {
    std::fill_n(EmuMemory::WorkRam() + 0x200, 0x60, 0xEE);
    std::fill_n(EmuMemory::WorkRam() + 0x1D40, 0x90, 0xEE);
    std::fill_n(EmuMemory::WorkRam() + 0x1858, 0x14, 0xEE);
    for (uint32_t i = 0; i < 256; ++i) EmuMemory::Rom()[0x6ED2B2 + i] = static_cast<uint8_t>(i);
    AppSetConfirmStyle(1);
    // The configuration reset loads a fresh menus' view, which sets the style; a view an
    // earlier test left open would be reused without that load.
    MenuGameData::Release();
    EmuResetNewGameState();

    // The routine's bytes; the menus' configuration reset at its end then leaves the
    // default cursor memory (from 0x02000232, remembered: entries 7, 10, 13 and 16 are 1).
    for (uint32_t a = 0x0200022B; a <= 0x02000249; ++a) {
        const bool one = a == 0x02000239 || a == 0x0200023C || a == 0x0200023F || a == 0x02000242;
        ASSERT_EQ(EmuMapRead8(a), one ? 1 : 0) << std::hex << a;
    }
    EXPECT_EQ(EmuMapRead8(0x0200022A), 0xEE);
    EXPECT_EQ(EmuMapRead8(0x0200024A), 0) << "the cursor memory's";
    EXPECT_EQ(Read16(0x02001D55), 0x7FFF);
    EXPECT_EQ(EmuMapRead32(0x02001D50), 0x06563412u);
    // The default configuration: Wait, speeds 2 and 2, remember, 8 directions.
    EXPECT_EQ(Read16(0x02001D4D), 0x402A);
    EXPECT_EQ(EmuMapRead8(0x02001D4F), 0x81);
    EXPECT_EQ(EmuMapRead8(0x02001D54), 0);
    EXPECT_EQ(Read16(0x02001DC7), 0);
    for (uint32_t a = 0x02001860; a <= 0x02001868; ++a) ASSERT_EQ(EmuMapRead8(a), 0) << std::hex << a;
    EXPECT_EQ(EmuMapRead8(0x02001869), 0xEE);
    EXPECT_EQ(EmuMapRead32(0x0200021B), 0u);
    EXPECT_EQ(EmuMapRead8(0x0200021F), 0);
    // The start records: 14 of every 32 ROM bytes, back to back.
    for (uint32_t r = 0; r < 8; ++r)
        for (uint32_t b = 0; b < 14; ++b) ASSERT_EQ(EmuMapRead8(0x02001F57 + 14 * r + b), 32 * r + b) << r << " " << b;
    // Derived from the language again, then set to 2 by the configuration reset's view.
    EXPECT_EQ(AppGetConfirmStyle(), 2);
}

// Without the menus' reset the new-game state would keep the last game's configuration:
// a reset called before the menus filled it ends the process and says so.
TEST(EmuScreenSetupDeathTest, AnUnfilledMenuConfigResetEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EmuSetMenuConfigReset(nullptr);
            EmuResetMenuConfig();
        },
        "EmuSetMenuConfigReset");
}

// Without the menus' run the menu mode would return at once and the game would carry on
// as though the player had closed the menus: entering it before the run is filled ends
// the process and says so.
TEST(EmuScreenSetupDeathTest, AMenuModeWithoutTheMenusRunEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EmuSetMenuRun(nullptr);
            EmuEnterMenuMode();
        },
        "EmuSetMenuRun");
}

TEST_F(EmuScreenSetupTest, WaitDisplayFlagAnswersAtOnce) {
    Write16(0x04000002, 0);
    EXPECT_EQ(EmuWaitDisplayFlag(), 0u);  // nothing could change it: no endless wait
    Write16(0x04000002, 0x8001);
    EXPECT_EQ(EmuWaitDisplayFlag(), 0x8001u);
}

// ---- converters -------------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, PlanarTilesBecomePackedPixels) {
    // Row 0: pixel 0 has value 1 (plane 0), pixel 1 value 2 (plane 1), pixel 7 value 15;
    // row 7: every pixel value 8 (plane 3).
    uint8_t tile[32] = {};
    tile[0] = 0x81;
    tile[1] = 0x41;
    tile[16] = 0x01;
    tile[17] = 0x01;
    tile[16 + 15] = 0xFF;
    const uint32_t a = 0x02005000;
    std::copy(tile, tile + 32, EmuMemory::WorkRam() + 0x5000);
    std::copy(tile, tile + 32, EmuMemory::WorkRam() + 0x5020);
    EmuConvertPlanarTiles(a, 32);
    const uint8_t* p = EmuMemory::WorkRam() + 0x5000;
    EXPECT_EQ(p[0], 0x21);  // pixel 0 = 1 (low nibble), pixel 1 = 2
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_EQ(p[3], 0xF0);  // pixel 7 = 15
    for (int i = 28; i < 32; ++i) EXPECT_EQ(p[i], 0x88) << i;
    EXPECT_EQ(p[0x20], 0x81);  // the second tile was not in the count
}

TEST_F(EmuScreenSetupTest, MapEntriesMovePaletteAndFlips) {
    struct Case {
        const char* label;
        uint16_t in, out;
        void (*run)(uint32_t);
    } const cases[] = {
        {"plain", 0x6C12, 0xB412, [](uint32_t a) { EmuConvertMapEntriesPlain(a, 2); }},
        {"plain, flips", 0xC3FF, 0x8FFF, [](uint32_t a) { EmuConvertMapEntriesPlain(a, 2); }},
        {"bank", 0x0312, 0x8212, [](uint32_t a) { EmuConvertMapEntries(a, 2 | 2 << 16); }},
        {"offset", 0x0012, 0x8022, [](uint32_t a) { EmuConvertMapEntriesOffset(a, 2, 0x10); }},
        {"offset wraps", 0x03FF, 0x8001, [](uint32_t a) { EmuConvertMapEntriesOffset(a, 2, 2); }},
    };
    for (const Case& c : cases) {
        Write16(0x02006000, c.in);
        Write16(0x02006002, 0x5A5A);
        c.run(0x02006000);
        EXPECT_EQ(Read16(0x02006000), c.out) << c.label;
        EXPECT_EQ(Read16(0x02006002), 0x5A5A) << c.label;
    }
}

TEST_F(EmuScreenSetupTest, TilesTo8bppTakeTheirPaletteRow) {
    // All 256 packed tiles hold pixel values 3 (left) and 5 (right) in every byte;
    // planar zeros stay zeros, so fill the source after a conversion of zeros instead.
    std::fill_n(EmuMemory::WorkRam() + 0x19800, 8192, 0);
    // The tile-row table: a long pointer at 0x02000091 to work RAM 0x02007000.
    EmuMapWrite8(0x02000091, 0x00);
    EmuMapWrite8(0x02000092, 0x70);
    EmuMapWrite8(0x02000093, 0x7E);
    for (uint32_t t = 0; t < 256; ++t) EmuMapWrite8(0x02007000 + t, static_cast<uint8_t>(t));
    EmuMemory::WorkRam()[0x19800] = 0x80;  // tile 0, row 0: pixel 0 has value 1
    EmuMemory::WorkRam()[0x19800 + 32 * 3] = 0x80;  // tile 3 likewise
    EmuConvertTilesTo8bpp();
    const uint8_t* v = EmuMemory::Vram() + 0x4000;
    EXPECT_EQ(v[0], 0x81);           // row 8 + (0 AND 7)
    EXPECT_EQ(v[1], 0x80);
    EXPECT_EQ(v[64 * 3], 0xB1);      // row 8 + 3
    EXPECT_EQ(v[64 * 3 + 1], 0xB0);
    EXPECT_EQ(v[64 * 9 + 5], 0x90);  // tile 9: row 8 + (9 AND 7) = 9

    std::fill_n(EmuMemory::WorkRam() + 0x19800, 8192, 0);
    EmuMemory::WorkRam()[0x19800 + 32 * 3] = 0x80;
    EmuConvertTilesTo8bppRow8();
    EXPECT_EQ(v[64 * 3], 0x81);
    EXPECT_EQ(v[64 * 9 + 5], 0x80);
}

TEST_F(EmuScreenSetupTest, TwoBitTilesGoThroughTheObjectWindow) {
    // One 2-bit tile: row 0 pixel 0 value 3, pixel 1 value 1; other rows empty.
    uint8_t tile[16] = {};
    tile[0] = 0xC0;
    tile[1] = 0x80;
    std::copy(tile, tile + 16, EmuMemory::WorkRam() + 0x5000);
    std::fill_n(EmuMemory::Vram(), kEmuVramSize, 0xEE);

    EmuSetObjVramWindow(0x6000, 0x8000, 1);
    EmuConvertTiles2bpp(0x02005000, 16, 0x6100, 2);  // palette group 2: bits 2-3 = 8
    const uint8_t* obj = EmuMemory::Vram() + 0x10000;
    // Window word 0x100: second row of 256 words, one KB on.
    EXPECT_EQ(obj[1024 + 0], 0x9B);  // pixel 0 = 3 | 8, pixel 1 = 1 | 8
    EXPECT_EQ(obj[1024 + 1], 0x00);  // transparent pixels stay 0
    EXPECT_EQ(EmuMemory::Vram()[2 * 0x6100], 0xEE);  // exclusive: not at its plain place

    EmuClearObjVramWindow();
    EmuConvertTiles2bpp(0x02005000, 16, 0x0100, 0);
    EXPECT_EQ(EmuMemory::Vram()[0x200], 0x13);
    for (uint32_t i = 1; i < 32; ++i) ASSERT_EQ(EmuMemory::Vram()[0x200 + i], 0) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x220], 0xEE);
}

TEST_F(EmuScreenSetupTest, Mode7MapPacksEveryOtherByte) {
    for (uint32_t i = 0; i < 16384; ++i) EmuMemory::WorkRam()[0x1B800 + i] = static_cast<uint8_t>(i);
    std::fill_n(EmuMemory::Vram(), 0x6000, 0xEE);
    EmuUploadMode7MapB();
    const uint8_t* v = EmuMemory::Vram() + 0x2000;
    for (uint32_t i = 0; i < 8192; ++i) ASSERT_EQ(v[i], static_cast<uint8_t>(2 * i)) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x1FFF], 0xEE);
    EXPECT_EQ(EmuMemory::Vram()[0x4000], 0xEE);
    EmuUploadMode7MapA();
    EXPECT_EQ(EmuMemory::Vram()[0x0002], 4);
}

TEST_F(EmuScreenSetupTest, ClearVramAndDemoGraphics) {
    std::fill_n(EmuMemory::Vram(), kEmuVramSize, 0xEE);
    EmuClearVram();
    EXPECT_EQ(*std::max_element(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize), 0);

    for (uint32_t i = 0; i < 5120; ++i) EmuMemory::Rom()[0x6F8E46 + i] = 0x77;
    for (uint32_t i = 0; i < 32; ++i) EmuMemory::Rom()[0x6FA246 + i] = static_cast<uint8_t>(i);
    EmuLoadDemoGraphics();
    const uint8_t* v = EmuMemory::Vram();
    EXPECT_EQ(v[0x6000 + 31], 0);
    EXPECT_EQ(v[0x6000 + 32], 0x77);
    EXPECT_EQ(v[0x6000 + 5119], 0x77);
    EXPECT_EQ(Read16(kEmuGameColours + 2), 0x0302);
    EXPECT_EQ(EmuMapRead32(0x06007800), 0x01000100u);
    EXPECT_EQ(EmuMapRead32(0x06007FFC), 0x01000100u);
    EXPECT_EQ(v[0x8000], 0);
}

TEST_F(EmuScreenSetupTest, BackdropRowLightensAllButItsFirstColour) {
    Write16(0x02003000, 0x0421);
    Write16(0x02003002, 0x0421);  // (1, 1, 1) -> 1 + (30 x 8 >> 7) = 2
    EmuLightenBackdropRow();
    EXPECT_EQ(Read16(0x02003000), 0x0421);
    EXPECT_EQ(Read16(0x02003002), 0x0842);
}

TEST_F(EmuScreenSetupTest, EndingMapTilesAlternateWithTheFrameTick) {
    struct Case {
        uint32_t flag;
        uint8_t tick;
        uint32_t address;
        uint16_t value;
    } const cases[] = {
        {1, 1, 0x06000892, 12120}, {1, 0, 0x06000892, 12084}, {0, 1, 0x06000282, 20816},
        {0, 0, 0x06000282, 22864}, {0, 1, 0x06000206, 12111}, {0, 0, 0x06000206, 12122},
    };
    for (const Case& c : cases) {
        EmuMapWrite8(kEmuEndingFrameTick, c.tick);
        EmuSetEndingMapTiles(c.flag);
        EXPECT_EQ(Read16(c.address), c.value) << c.flag << " " << int(c.tick);
    }
}

// ---- ending text ---------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, TrimNameMeasuresAndCopies) {
    struct Case {
        std::vector<uint8_t> name;
        uint16_t length;
    } const cases[] = {
        {{0x10, 0x11, 0xFF, 0xFF, 0xFF, 0xFF}, 2},
        {{0x10, 0xFF, 0x12, 0xFF, 0xFF, 0xFF}, 3},  // up to the last byte that is not 0xFF
        {{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}, 6},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 6; ++i) EmuMapWrite8(kEmuCreditName + i, c.name[i]);
        for (uint32_t i = 0; i < 8; ++i) EmuMapWrite8(kEmuCreditNameCopy + i, 0xAA);
        EmuTrimName();
        EXPECT_EQ(EmuGetY(), c.length);
        for (uint32_t i = 0; i < c.length; ++i) EXPECT_EQ(EmuMapRead8(kEmuCreditNameCopy + i), c.name[i]);
        EXPECT_EQ(EmuMapRead8(kEmuCreditNameCopy + c.length), 0xFF);
        EXPECT_EQ(EmuMapRead8(kEmuCreditNameCopy + c.length + 1), 0xAA);
    }
}

TEST_F(EmuScreenSetupTest, NameToVramCopiesOneKilobyteOfGlyphTiles) {
    for (uint32_t i = 0; i < kEmuGlyphTileBufferBytes; ++i)
        EmuMemory::WorkRam()[kEmuGlyphTileBuffer - kEmuWorkRamBase + i] = static_cast<uint8_t>(i * 7);
    std::fill_n(EmuMemory::Vram(), 0x2000, 0xEE);
    EmuDrawNameToVram(0x0200, 200);  // a length past the 6-byte name is cut to it
    const uint8_t* v = EmuMemory::Vram() + 0x400;
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(v[i], EmuMemory::WorkRam()[kEmuGlyphTileBuffer - kEmuWorkRamBase + i]) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x400 + 1024], 0xEE);
}


// ---- floor lines, scene routines, credits and the final picture ---------------------------------

class EmuSceneFloorTest : public EmuScreenSetupTest {
protected:
    void SetUp() override {
        EmuScreenSetupTest::SetUp();
        EmuScreenMode = kScreenModeNone;
        EmuSetLineRecordSize(46);  // 40-byte records, as the ending and the opening use
        EmuPpuRegisters = {{}, 256, 0, 0, 256, 0, 0};
        EmuEndingFloor = {};
        EmuDemoFloor = {};
        EmuFixedColorApplied = 0;
        std::fill_n(EmuMemory::WorkRam() + 0x600, 0x54C, 0);
        for (uint32_t a = 0x03007300; a < 0x03007380; ++a) EmuMapWrite8(a, 0);
        for (uint32_t a : {0x03007105u, 0x0300712Cu, 0x0300712Du, 0x03007130u, 0x03007131u, 0x0300720Cu})
            EmuMapWrite8(a, 0);
        EmuMapWrite8(wram::kMenuOperand.address, 0);
        EmuSetCreditPageData(nullptr, 0);
        for (int b = 0; b < kEmuFinalBlockCount; ++b) EmuSetFinalScreenData(b, nullptr, 0);
        EmuResetCreditsText();
        EmuResetPortBridgeState();  // no time mark: the final picture does not wait
    }
    void TearDown() override {
        EmuSetCreditPageData(nullptr, 0);
        for (int b = 0; b < kEmuFinalBlockCount; ++b) EmuSetFinalScreenData(b, nullptr, 0);
        EmuSetTileRowTableData(nullptr, 0);
        AppClearTouches();
        AppRunningFlag = 1;
        EmuResetPortBridgeState();
        // The work-RAM tables these tests fill, back to zero for the tests after them.
        std::fill(EmuMemory::WorkRam() + 0x300, EmuMemory::WorkRam() + 0xB4C, 0);
        std::fill(EmuMemory::WorkRam() + 0x3D00, EmuMemory::WorkRam() + 0x4780, 0);
        std::fill(EmuMemory::WorkRam() + 0xA000, EmuMemory::WorkRam() + 0xB200, 0);
        EmuScreenSetupTest::TearDown();
    }

    static uint32_t Record(uint32_t buffer, uint32_t k) { return buffer + k * EmuLineTables.recordSize; }
    static uint32_t OtherScroll() {
        return EmuLineTables.scrollBuffer == kEmuScrollTableA ? kEmuScrollTableB : kEmuScrollTableA;
    }
    static int16_t Signed(uint32_t a) { return static_cast<int16_t>(EmuMapRead16(a)); }
    // Line-DMA channel n: control, target register, table (emulated work-RAM offset, bank
    // 0x7E) and the bank of indirect data.
    static void Channel(uint32_t n, uint8_t control, uint8_t port, uint16_t table, uint8_t dataBank = 0x7E) {
        const uint32_t r = 0x03007300 + 16 * n;
        EmuMapWrite8(r, control);
        EmuMapWrite8(r + 1, port);
        EmuMapWrite16(r + 2, table);
        EmuMapWrite8(r + 4, 0x7E);
        EmuMapWrite8(r + 7, dataBank);
    }
    static void Bytes(uint32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) EmuMapWrite8(address++, static_cast<uint32_t>(b));
    }
};

// The perspective builder: distance from the bottom line up, 0x4000 / its integer part,
// rotated by the angle; the horizon where the distance runs out.
TEST_F(EmuSceneFloorTest, EndingPerspectiveFollowsStartDistanceStepAndAngle) {
    struct Case {
        uint16_t angle, scale, slope;
        uint32_t line;
        uint16_t a, b, c;
        uint8_t horizon;
    } const cases[] = {
        {0xFF00, 0x0100, 0, 223, 0x4000, 0, 0, 0},        // flat; the angle's high byte is not read
        {0xFF00, 0x0100, 0, 0, 0x4000, 0, 0, 0},
        {0, 0xF000, 0x200, 223, 0x4000 / 0xF0, 0, 0, 0},  // the cloud floor: near lines magnified
        {0, 0xF000, 0x200, 0, 0x4000 / 0x11, 0, 0, 0},    // far lines shrunk, no horizon
        {64, 0x0100, 0, 100, 0, 0x4000, 0xC000, 0},       // a quarter turn
        {0, 0x8000, 0x200, 97, 0x2000, 0, 0, 96},
        {0, 0x8000, 0x200, 96, 0x4000, 0, 0, 96},         // the last line with a distance
        {0, 0x8000, 0x200, 95, 0xFFFF, 0, 0, 96},         // nothing left: the divider's 0xFFFF
        {0, 0x0100, 732, 222, 0x4000 / 0xFF, 0, 0, 223},  // wraps at once: floor only at the bottom
        {0, 0xFD00, 844, 71, 0x4000 / 2, 0, 0, 71},       // horizon in the upper third
    };
    for (const Case& c : cases) {
        Write16(kEmuEndingFloorAngle, c.angle);
        Write16(kEmuEndingFloorScale, c.scale);
        Write16(kEmuEndingFloorSlope, c.slope);
        EmuBuildEndingFloorLines();
        const uint32_t at = 2 + 2 * c.line;
        EXPECT_EQ(Read16(kEmuEndingMatrixAD + at), c.a) << c.scale << " line " << c.line;
        EXPECT_EQ(Read16(kEmuEndingMatrixB + at), c.b) << c.scale << " line " << c.line;
        EXPECT_EQ(Read16(kEmuEndingMatrixC + at), c.c) << c.scale << " line " << c.line;
        EXPECT_EQ(EmuEndingFloor.horizon, c.horizon) << c.scale;
    }
    // Nothing in front of the tables or behind them is written.
    Write16(kEmuEndingMatrixAD, 0x0123);
    Write16(kEmuEndingMatrixC + 2 + 2 * 224, 0x4444);
    EmuBuildEndingFloorLines();
    EXPECT_EQ(Read16(kEmuEndingMatrixAD), 0x0123);
    EXPECT_EQ(Read16(kEmuEndingMatrixC + 2 + 2 * 224), 0x4444);
}

TEST_F(EmuSceneFloorTest, FloorLinesOfTheBuilderShowSkyAboveTheHorizon) {
    Write16(kEmuEndingFloorAngle, 0);
    Write16(kEmuEndingFloorScale, 0x8000);
    Write16(kEmuEndingFloorSlope, 0x200);
    Write16(kEmuEndingMatrixAD, 0x0123);
    Write16(kEmuEndingMatrixB, 0x0011);
    Write16(kEmuEndingMatrixC, 0x0022);
    EmuBuildEndingFloorLines();
    const EmuFloorLine* f = EmuFloorLines();
    // Handheld line k shows console line k + 32: line 64 is console line 96.
    EXPECT_EQ(f[63].pa, 0x0123);
    EXPECT_EQ(f[63].pd, 0x0123);
    EXPECT_EQ(f[63].pb, 0x0011);
    EXPECT_EQ(f[63].pc, 0x0022);
    EXPECT_EQ(f[64].pa, 0x4000);
    EXPECT_EQ(f[64].pb, 0);
    EXPECT_EQ(f[159].pa, 0x4000 / 0x60);  // console line 191: 0x8000 - 32 steps of 0x100
}

// Line kind 2 puts the frame's matrix on every line; the origins are the display
// conversion's plus each line's own advance, in the records and the floor lines alike.
TEST_F(EmuSceneFloorTest, OneMatrixLinesMatchTheDisplayConversion) {
    EmuPpuRegisters.pa = 300;
    EmuPpuRegisters.pb = -40;
    EmuPpuRegisters.pc = 25;
    EmuPpuRegisters.pd = 290;
    EmuPpuRegisters.centreX = 130;
    EmuPpuRegisters.centreY = -20;
    EmuPpuRegisters.scroll[0] = 77;
    const uint16_t words[6] = {7, 500, 11, 12, 13, 14};
    for (uint32_t i = 0; i < 6; ++i) Write16(kEmuEndingScrollWords + 2 * i, words[i]);
    EmuSetupEndingFloor();
    EmuEndingFloor.state = 2;
    EmuSetEndingDisplay();

    EXPECT_EQ(EmuPpuRegisters.scroll[0], 0);  // the port's own layer keeps still
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(EmuPpuRegisters.scroll[2 + i], words[i]);
    const int32_t x0 = static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X));
    const int32_t y0 = static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y));
    const EmuFloorLine* f = EmuFloorLines();
    for (uint32_t k : {0u, 1u, 80u, 159u}) {
        EXPECT_EQ(f[k].pa, 300);
        EXPECT_EQ(f[k].pb, -40);
        EXPECT_EQ(f[k].pc, 25);
        EXPECT_EQ(f[k].pd, 290);
        EXPECT_EQ(f[k].x, x0 - 40 * static_cast<int32_t>(k)) << k;
        EXPECT_EQ(f[k].y, y0 + 290 * static_cast<int32_t>(k)) << k;
        for (uint32_t buffer : {EmuLineTables.scrollBuffer, OtherScroll()}) {  // countdown 2: both
            EXPECT_EQ(Signed(Record(buffer, k) + kEmuRecordPa + 2), -40);
            EXPECT_EQ(static_cast<int32_t>(EmuMapRead32(Record(buffer, k) + kEmuRecordY)), f[k].y);
        }
    }

    // Records of 24 bytes hold no affine words: nothing is written past them.
    EmuSetLineRecordSize(30);
    EmuEndingFloor.countdown = 0;
    const uint16_t nextRecord = Read16(Record(EmuLineTables.scrollBuffer, 1));
    EmuSetEndingDisplay();
    EXPECT_EQ(Read16(Record(EmuLineTables.scrollBuffer, 1)), nextRecord);
}

TEST_F(EmuSceneFloorTest, CreditShotsBlendTheSubScreen) {
    struct Case {
        uint8_t backdrop, scene;
        bool blended;
    } const cases[] = {{1, 40, true}, {1, 138, true}, {1, 39, false}, {0, 40, false}};
    for (const Case& c : cases) {
        EmuDisplayDefaults.mode7Backdrop = c.backdrop;
        EmuMapWrite8(wram::kMenuOperand.address, c.scene);
        EmuDisplayShadow::Write16(kShadowBldCnt, 0x1111);
        EmuDisplayShadow::Write16(kShadowBldAlpha, 0);
        EmuLineTables.windowPresent = 1;
        EmuMapWrite16(EmuLineTables.windowBuffer + 5 * kEmuWindowRecordSize + 0x10, 0x2222);
        EmuSetEndingDisplay();  // TS 0: the conversion keeps the blend registers
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBldCnt), c.blended ? 0x1244 : 0x1111) << int(c.scene);
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBldAlpha) == 0x0801, c.blended);
        EXPECT_EQ(Read16(EmuLineTables.windowBuffer + 5 * kEmuWindowRecordSize + 0x10), c.blended ? 0x1244 : 0x2222);
    }
}

// Channel 4 writes matrix A directly (40 lines once, then two lines with a write each);
// channel 5 writes B indirectly from a word per line in two entries; channel 6 is set up
// but not enabled.
TEST_F(EmuSceneFloorTest, LineDmaChannelsBecomePerLineValues) {
    Channel(4, 0x02, 0x1B, 0xA000);
    Bytes(0x0200A000, {40, 0x00, 0x01, 0x82, 0x00, 0x02, 0x00, 0x03, 0});
    Channel(5, 0x42, 0x1C, 0xA100);
    Bytes(0x0200A100, {0xF0, 0x00, 0xB0, 0xF0, 0xE0, 0xB0, 0});  // 112 + 112 lines
    for (uint32_t i = 0; i < 224; ++i) Write16(0x0200B000 + 2 * i, i);
    Channel(6, 0x02, 0x1D, 0xA200);
    Bytes(0x0200A200, {0x7F, 0x34, 0x12, 0});
    EmuPpuRegisters.pc = 9;
    EmuSetupEndingFloor();
    EmuMapWrite8(0x0300720C, 0x30);
    EmuUpdateEndingFloor();

    const EmuFloorLine* f = EmuFloorLines();
    EXPECT_EQ(f[7].pa, 0x100);   // console line 39
    EXPECT_EQ(f[8].pa, 0x200);   // line 40: the second entry
    EXPECT_EQ(f[9].pa, 0x300);
    EXPECT_EQ(f[100].pa, 0x300);  // the table ended: the last value holds
    for (uint32_t k : {0u, 79u, 80u, 159u}) EXPECT_EQ(f[k].pb, static_cast<int16_t>(k + 32)) << k;
    EXPECT_EQ(f[50].pc, 9);
    EXPECT_EQ(Signed(Record(EmuLineTables.scrollBuffer, 8) + kEmuRecordPa), 0x200);
}

TEST_F(EmuSceneFloorTest, LineDmaOffWritesNothingAndTheCountdownSettlesBothBuffers) {
    Channel(4, 0x02, 0x1B, 0xA000);
    Bytes(0x0200A000, {0x7F, 0x55, 0x01, 0});
    EmuSetupEndingFloor();
    EXPECT_EQ(EmuLineTables.scrollPresent, 1);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_EQ(EmuEndingFloor.countdown, 2);
    const uint32_t line = Record(EmuLineTables.scrollBuffer, 50) + kEmuRecordPa;
    const uint32_t other = Record(OtherScroll(), 50) + kEmuRecordPa;
    EXPECT_EQ(Read16(line), 256);  // filled from the shadow

    EmuUpdateEndingFloor();  // $420C = 0
    EXPECT_EQ(Read16(line), 256);
    EXPECT_EQ(EmuEndingFloor.countdown, 2);

    EmuMapWrite8(0x0300720C, 0x10);
    for (int frame = 0; frame < 2; ++frame) {
        Write16(line, 0);
        Write16(other, 0);
        EmuUpdateEndingFloor();
        EXPECT_EQ(Read16(line), 0x155) << frame;
        EXPECT_EQ(Read16(other), 0x155) << frame;
    }
    EXPECT_EQ(EmuEndingFloor.countdown, 0);
    Write16(other, 0);
    EmuUpdateEndingFloor();
    EXPECT_EQ(Read16(other), 0);

    // Line kind 2 builds nothing here (its matrix comes with the display routine).
    EmuEndingFloor.state = 2;
    Write16(line, 0);
    EmuUpdateEndingFloor();
    EXPECT_EQ(Read16(line), 0);
}

// Line kind 16: the background mode changes at line 48, the colour maths at line 71.
TEST_F(EmuSceneFloorTest, WindowAndColourFormWritesBlendAndDisplayControlPerLine) {
    Channel(1, 0x00, 0x05, 0xA000);
    Bytes(0x0200A000, {48, 0x01, 1, 0x07, 0});
    Channel(3, 0x01, 0x30, 0xA100);
    Bytes(0x0200A100, {71, 0x80, 0x41, 1, 0x82, 0x01, 0});
    EmuMapWrite8(0x0300712C, 0x13);
    EmuMapWrite8(0x0300712D, 0x02);
    EmuSetupEndingFloor();
    EmuEndingFloor.state = 16;
    EmuMapWrite8(0x0300720C, 0x0A);
    EmuUpdateEndingFloor();

    const uint32_t d = EmuLineTables.dispcntBuffer, w = EmuLineTables.windowBuffer;
    EXPECT_EQ(Read16(d + 2 * 15), 0x1600);  // mode 1: layers 1, 2 and objects
    EXPECT_EQ(Read16(d + 2 * 16), 0x1401);  // mode 7: the affine layer
    EXPECT_EQ(Read16(w + 38 * kEmuWindowRecordSize + 0x10), 0x0542);
    EXPECT_EQ(Read16(w + 38 * kEmuWindowRecordSize + 0x12), 0x1F0C);  // half colour
    EXPECT_EQ(Read16(w + 39 * kEmuWindowRecordSize + 0x12), 0x1F1F);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 1);

    // Line kind 0 leaves both columns alone.
    Write16(d + 2 * 16, 0xAAAA);
    EmuEndingFloor.state = 0;
    EmuUpdateEndingFloor();
    EXPECT_EQ(Read16(d + 2 * 16), 0xAAAA);
}

TEST_F(EmuSceneFloorTest, PerspectiveFormTakesTheTablesAndTheSkyWords) {
    Write16(kEmuEndingFloorScale, 0x8000);
    Write16(kEmuEndingFloorSlope, 0x200);
    EmuBuildEndingFloorLines();  // horizon at console line 96
    Write16(kEmuEndingMatrixAD, 0x0123);
    Channel(4, 0x02, 0x1B, 0xA000);  // the channel's matrix loses to the tables
    Bytes(0x0200A000, {0x7F, 0x77, 0x07, 0});
    EmuSetupEndingFloor();
    EmuEndingFloor.state = 1;
    EmuMapWrite8(0x0300720C, 0x10);
    EmuUpdateEndingFloor();
    const EmuFloorLine* f = EmuFloorLines();
    EXPECT_EQ(f[63].pa, 0x0123);
    EXPECT_EQ(f[64].pa, 0x4000);
    EXPECT_EQ(f[64].pd, 0x4000);
    EXPECT_EQ(Read16(Record(EmuLineTables.scrollBuffer, 64) + kEmuRecordPa + 6), 0x4000);
}

// ---- the cinematics' floor ------------------------------------------------------------------

TEST_F(EmuSceneFloorTest, DemoFloorSetupFillsTheTablesWithTheBackdropLayer) {
    EmuDisplayDefaults.mode7Backdrop = 1;
    EmuDemoFloor.countdown = 0;
    EmuSetupDemoFloor(1);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg0Cnt), 0x0F04);
    EXPECT_EQ(Read16(Record(kEmuScrollTableA, 70)), 0x0F04);
    EXPECT_EQ(Read16(Record(kEmuScrollTableB, 70)), 0x0F04);
    EXPECT_EQ(EmuLineTables.scrollPresent, 1);
    EXPECT_EQ(EmuDemoFloor.state, 1);
    EXPECT_EQ(EmuDemoFloor.countdown, 2);

    EmuDisplayDefaults.mode7Backdrop = 0;
    EmuSetupDemoFloor(0);
    EXPECT_NE(EmuDisplayShadow::Read16(kShadowBg0Cnt), 0x0F04);
}

// The opening's values: tables A = D = 0x100 + line, centre (256, 128), layer 1 at (0x80, 0).
TEST_F(EmuSceneFloorTest, DemoFloorLinesFollowTheOpeningTables) {
    for (uint32_t i = 0; i < 224; ++i) {
        Write16(wram::kSpriteTable + 2 * i, 0x100 + i);
        Write16(kEmuDemoPerspectiveB + 2 * i, 0);
        Write16(kEmuDemoPerspectiveC + 2 * i, 0);
        Write16(kEmuDemoPerspectiveD + 2 * i, 0x100 + i);
    }
    EmuSetupDemoFloor(1);
    EmuPpuRegisters.centreX = 256;
    EmuPpuRegisters.centreY = 128;
    EmuPpuRegisters.scroll[2] = 0x80;
    EmuPpuRegisters.scroll[3] = 0;
    EmuLineTables.windowPresent = 0;
    EmuLineTables.dispcntPresent = 0;
    EmuUpdateDemoFloor();
    const EmuFloorLine* f = EmuFloorLines();
    for (int32_t k : {0, 100, 159}) {
        const int32_t a = 0x100 + 32 + k;
        EXPECT_EQ(f[k].pa, a);
        EXPECT_EQ(f[k].pd, a);
        EXPECT_EQ(f[k].x, 256 * 256 - a * 124) << k;  // (centre - scroll) + scroll, in 24.8
        EXPECT_EQ(f[k].y, 128 * 256 - a * 80 + a * k) << k;
    }
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 1);

    // Without the scroll table the update does nothing.
    EmuLineTables.scrollPresent = 0;
    Write16(wram::kSpriteTable + 2 * 32, 7);
    EmuUpdateDemoFloor();
    EXPECT_EQ(f[0].pa, 0x120);
}

TEST_F(EmuSceneFloorTest, DemoScrollLinesComeFromTheTwoLineTables) {
    for (uint32_t i = 0; i < 224; ++i) {
        Write16(kEmuDemoLineTable + 4 * i, i);
        Write16(kEmuDemoLineTable + 4 * i + 2, 1000 + i);
        Write16(kEmuDemoLineTable2 + 4 * i, 2000 + i);
        Write16(kEmuDemoLineTable2 + 4 * i + 2, 3000 + i);
    }
    EmuSetupDemoFloor(0);
    EmuUpdateDemoFloor();
    for (uint32_t k : {0u, 159u}) {
        const uint32_t line = k + 32, rec = Record(EmuLineTables.scrollBuffer, k);
        // Screen mode 0 shows the console picture 8 pixels in and 32 lines down.
        EXPECT_EQ(Read16(rec + 0x0C), line + 8);
        EXPECT_EQ(Read16(rec + 0x0E), 1000 + line + 32);
        EXPECT_EQ(Read16(rec + 0x10), 2000 + line + 8);
        EXPECT_EQ(Read16(rec + 0x12), 3000 + line + 32);
    }
}

TEST_F(EmuSceneFloorTest, CreditStripsSlideSixteenPixelsAFrame) {
    EmuSetupDemoFloor(1);
    const uint16_t base = EmuDisplayShadow::Read16(kShadowScroll);
    EmuDemoFloor.subState = 1;  // as the credits start a slide in
    EmuDemoFloor.step = 0;
    EmuUpdateDemoFloor();
    const uint32_t b = EmuLineTables.scrollBuffer;
    EXPECT_EQ(Read16(Record(b, 0) + 8), static_cast<uint16_t>(base + 240));  // even lines from the left
    EXPECT_EQ(Read16(Record(b, 1) + 8), static_cast<uint16_t>(base - 240));  // odd lines from the right
    for (int i = 1; i < kEmuCreditSlideFrames; ++i) EmuUpdateDemoFloor();
    EXPECT_EQ(EmuDemoFloor.subState, 0);
    EXPECT_EQ(Read16(Record(b, 1) + 8), base);
    EmuDemoFloor.subState = 2;
    EmuDemoFloor.step = 0;
    for (int i = 0; i < kEmuCreditSlideFrames; ++i) EmuUpdateDemoFloor();
    EXPECT_EQ(Read16(Record(b, 0) + 8), static_cast<uint16_t>(base + 256));
}

TEST_F(EmuSceneFloorTest, DemoDisplayTakesTheSceneScrollAndTheBackdrop) {
    const uint16_t words[6] = {1, 2, 3, 4, 5, 6};
    for (uint32_t i = 0; i < 6; ++i) Write16(kEmuDemoScrollWords + 2 * i, words[i]);
    EmuMapWrite8(0x03007105, 1);  // mode 1
    EmuDisplayDefaults.mode7Backdrop = 1;
    EmuSetDemoDisplay();
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(EmuPpuRegisters.scroll[2 + i], words[i]);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowScroll + 4), 1 + 8);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg0Cnt), 0x0F04);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt) & 0x0100, 0x0100);
}

// ---- the opening's credits ----------------------------------------------------------------------

TEST_F(EmuSceneFloorTest, CreditsEndAtOnceWithoutPages) {
    UiMesMgrInit();
    EmuSetA(0x1234);
    EXPECT_EQ(EmuRunCreditsText(), 0u);
    EXPECT_EQ(EmuGetA(), 0);
    // The credits layer was made and dropped again, without a message.
    EXPECT_FALSE(GfxGetOpeningCreditsView().exists);
    EXPECT_EQ(UiMesLiveCount(), 0);
    EXPECT_EQ(EmuRunCreditsText(), 0u);
    EXPECT_EQ(UiMesLiveCount(), 0);
    UiMesMgrShutdown();
}

// The program's table has 11 groups of 3, 3, 3, 2, 2, 3, 4, 3, 2, 2 and 2 lines.
std::vector<uint8_t> CreditPages() {
    std::vector<uint16_t> words;
    for (int count : {3, 3, 3, 2, 2, 3, 4, 3, 2, 2, 2}) {
        words.push_back(static_cast<uint16_t>(count));
        for (int i = 0; i < count; ++i) words.push_back(static_cast<uint16_t>(1000 + words.size()));
    }
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) bytes.insert(bytes.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    return bytes;
}

TEST_F(EmuSceneFloorTest, CreditsRunTheProgramPagesInTime) {
    const std::vector<uint8_t> pages = CreditPages();
    ASSERT_EQ(pages.size(), 80u);
    EmuSetCreditPageData(pages.data(), static_cast<uint32_t>(pages.size()));
    std::fill_n(EmuMemory::Vram() + 0xC000, 16, 0xAB);

    // A message manager without texts: every credit line becomes a live, empty message.
    UiMesMgrInit();
    int slidesIn = 0, slidesOut = 0, mode = 0, page = -1;
    std::vector<std::vector<int>> pageHandles;  // the lines' messages, page by page
    int stalePages = 0;                         // pages that found the last page's messages still live
    auto watchSlides = [&] {
        const OpeningCreditsView v = GfxGetOpeningCreditsView();
        if (v.exists && v.mode != mode) {
            (v.mode == 1 ? slidesIn : slidesOut) += 1;
            mode = v.mode;
        }
        if (v.exists && v.page != page) {
            page = v.page;
            if (!pageHandles.empty())
                for (int h : pageHandles.back()) stalePages += UiMesPeekMessage(h) != nullptr;
            std::vector<int> handles;
            for (int n = 0; n < 4; ++n)
                if (v.handle[n] != -1) handles.push_back(v.handle[n]);
            pageHandles.push_back(handles);
        }
    };

    EXPECT_EQ(EmuRunCreditsText(), 1u);
    watchSlides();
    EXPECT_EQ(EmuDemoFloor.subState, 1);           // the strips slide in
    EXPECT_EQ(EmuMemory::Vram()[0xC000], 0);        // the layer was cleared for the page
    EXPECT_EQ(slidesIn, 1);
    EXPECT_EQ(GfxGetOpeningCreditsView().page, 0);
    int frames = 1;
    while (EmuRunCreditsText() != 0 && frames < 10000) {
        watchSlides();
        ++frames;
    }
    ++frames;
    // Each group: 16 frames in, 160 held, 16 out; the first starts on the first frame.
    EXPECT_EQ(frames, 1 + 11 * (16 + 160 + 16));
    EXPECT_EQ(slidesIn, 11);
    EXPECT_EQ(slidesOut, 11);
    EXPECT_FALSE(GfxGetOpeningCreditsView().exists);  // dropped at the end

    // Lines go to the credits object by their place in the page, one live message each;
    // each is dropped once: by the clear before the next page or with the credits object.
    ASSERT_EQ(pageHandles.size(), 11u);
    const std::vector<size_t> counts = {3, 3, 3, 2, 2, 3, 4, 3, 2, 2, 2};
    size_t total = 0;
    for (size_t p = 0; p < pageHandles.size(); ++p) {
        EXPECT_EQ(pageHandles[p].size(), counts[p]) << "page " << p;
        total += pageHandles[p].size();
    }
    EXPECT_EQ(total, 29u);
    EXPECT_EQ(stalePages, 0);
    EXPECT_EQ(UiMesLiveCount(), 0);
    UiMesMgrShutdown();
    EXPECT_EQ(EmuRunCreditsText(), 0u);
}

TEST_F(EmuSceneFloorTest, MalformedCreditPagesAreRefused) {
    UiMesMgrInit();
    const std::vector<std::vector<uint8_t>> bad = {
        {5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0},  // five lines on a page
        {2, 0, 1, 0},                          // the group runs past the data
        {0, 0},                                // an empty group
        {1, 0, 7},                             // half a word
    };
    for (const auto& data : bad) {
        EmuResetCreditsText();
        EXPECT_EQ(EmuSetCreditPageData(data.data(), static_cast<uint32_t>(data.size())), 0);
        EXPECT_EQ(EmuRunCreditsText(), 0u);
        EXPECT_EQ(UiMesLiveCount(), 0);  // no line was handed on
    }
    // A refused table leaves the pages registered before it in place.
    const uint8_t good[] = {2, 0, 1, 0, 2, 0};
    ASSERT_EQ(EmuSetCreditPageData(good, sizeof good), 1);
    for (const auto& data : bad) EmuSetCreditPageData(data.data(), static_cast<uint32_t>(data.size()));
    EmuResetCreditsText();
    EXPECT_EQ(EmuRunCreditsText(), 1u);
    EXPECT_EQ(UiMesLiveCount(), 2);
    EmuSetCreditPageData(nullptr, 0);
    GfxDestroyOpeningCredits();
    UiMesMgrShutdown();
}

std::vector<uint8_t> GlyphFixture(const char* name) {
    std::ifstream in(std::string(QX7_TEST_DATA) + "/glyphs/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A text table of one language whose string n is `strings[n]`.
std::vector<uint8_t> OneLanguageTable(const std::vector<std::string>& strings) {
    const uint32_t n = static_cast<uint32_t>(strings.size());
    std::vector<uint8_t> blob(16 + 4 * n);
    blob[8] = 1;
    blob[9] = static_cast<uint8_t>(n);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    for (uint32_t i = 0; i < n; ++i) {
        put32(16 + 4 * i, static_cast<uint32_t>(blob.size()));
        blob.insert(blob.end(), strings[i].begin(), strings[i].end());
    }
    put32(12, static_cast<uint32_t>(blob.size()));
    return blob;
}

// String 3 is glyph 2 of the fixture font: 16 pixels, its first row all colour 3. Drawn
// centred on the 240-pixel line, it covers x 112 to 127: tiles 14 and 15.
TEST_F(EmuSceneFloorTest, CreditLinesAreDrawnCentredIntoTheLayer) {
    const std::vector<uint8_t> font = GlyphFixture("font_small.bin");
    ASSERT_FALSE(font.empty());
    const std::vector<uint8_t> table = OneLanguageTable({"", "", "", std::string("\x02")});
    EmuSetTextTableData(0, table.data(), static_cast<uint32_t>(table.size()));
    EmuSetGlyphFontData(0, font.data(), static_cast<uint32_t>(font.size()));
    EmuInitTextTables();
    const uint8_t pages[] = {1, 0, 3, 0};
    EmuSetCreditPageData(pages, sizeof pages);

    EmuRunCreditsText();
    const uint8_t* layer = EmuMemory::Vram() + 0xC000;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer[13 * 32 + i], 0) << i;
        EXPECT_EQ(layer[14 * 32 + i], 0x33) << i;
        EXPECT_EQ(layer[15 * 32 + i], 0x33) << i;
        EXPECT_EQ(layer[16 * 32 + i], 0) << i;
    }

    EmuSetTextTableData(0, nullptr, 0);
    EmuSetGlyphFontData(0, nullptr, 0);
    EmuInitTextTables();
}

// ---- the final picture ---------------------------------------------------------------------------

constexpr int kTheEndRow = hookscreens::kFirstStaffrollFlashRow + 14;

TEST_F(EmuSceneFloorTest, FinalScreenShowsItsPictureUntilATouch) {
    // One block of eight literals: length word (11, counting itself), flags, bytes.
    const uint8_t packed[] = {11, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    EmuSetFinalScreenData(0, packed, sizeof packed);
    std::fill_n(EmuMemory::Palette(), 1024, 0x77);
    std::fill_n(EmuMemory::WorkRam() + (kEmuGameColours - kEmuWorkRamBase), 832, 0x77);
    // The first host frame (the wait for a VBlank) takes the touch down, the first frame
    // of the picture sees the finger move.
    AppQueueTouchEvent(0, kAppTouchEventDown, 10, 10);
    AppQueueTouchEvent(0, kAppTouchEventMove, 12, 10);
    hookscreens::Screens screens;
    WatchRow(screens, kTheEndRow);

    EmuRunFinalScreen();
    EmuEndFrameHook = nullptr;

    for (uint8_t i = 0; i < 8; ++i) EXPECT_EQ(EmuMemory::Vram()[i], i + 1);
    EXPECT_EQ(EmuMemory::Palette()[1000], 0);
    EXPECT_EQ(EmuMemory::WorkRam()[kEmuGameColours - kEmuWorkRamBase + 831], 0);
    EXPECT_EQ(Read16(0x0600F000 + 2 * 37), 37);  // the map: tiles in reading order
    EXPECT_EQ(EmuLineTables.scrollPresent, 1);
    // The last staff-roll flash stands over the picture and is gone with it.
    EXPECT_EQ(g_liveAtFrameEnd, std::vector<bool>{true});
    EXPECT_FALSE(screens.Live(kTheEndRow));
    // One frame: brightness 0 on its way up, and the first wave in the buffer it showed
    // (the end of frame has swapped the tables since).
    EXPECT_EQ(ppu::kInidisp.Get(), 0);
    const uint16_t base = EmuDisplayShadow::Read16(kShadowScroll);
    EXPECT_EQ(Read16(Record(OtherScroll(), kEmuFinalWaveFirstLine + 3) + 8), static_cast<uint16_t>(base + 2));
    EXPECT_EQ(Read16(Record(OtherScroll(), kEmuFinalWaveFirstLine + 10) + 8), static_cast<uint16_t>(base - 1));
    EXPECT_EQ(Read16(Record(OtherScroll(), kEmuFinalWaveFirstLine + 24) + 8), base);
}

TEST_F(EmuSceneFloorTest, FinalScreenLeavesWhenTheHostStops) {
    // It leaves through its way out, which puts the frame rate back to 60.
    AppSetFrameRate(kAppFrameRate30, 1);
    AppRunningFlag = 0;
    EmuRunFinalScreen();
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
}

TEST_F(EmuSceneFloorTest, FinalScreenBlocksAreChecked) {
    std::vector<uint8_t> big(kEmuFinalStagingBytes + 1, 0);
    EXPECT_EQ(EmuSetFinalScreenData(0, big.data(), static_cast<uint32_t>(big.size())), 0);  // too large
    const uint8_t packed[] = {4, 0, 0x01, 9};
    EXPECT_EQ(EmuSetFinalScreenData(2, packed, sizeof packed), 0);  // no such block
    std::fill_n(EmuMemory::Vram(), 0x10, 0xAB);
    AppRunningFlag = 0;
    EmuRunFinalScreen();
    EXPECT_EQ(EmuMemory::Vram()[0], 0xAB);  // nothing unpacked

    // A stream that would unpack past the staging area (back references of 34 zero bytes
    // each, 272 bytes a group) stops at its 16 KB, short of the decoder's ring.
    std::vector<uint8_t> runaway = {0, 0};
    for (int g = 0; g < 100; ++g) {
        runaway.push_back(0x00);
        for (int r = 0; r < 8; ++r) runaway.insert(runaway.end(), {0x00, 0xF8});
    }
    runaway[0] = static_cast<uint8_t>(runaway.size());
    runaway[1] = static_cast<uint8_t>(runaway.size() >> 8);
    EmuSetFinalScreenData(1, runaway.data(), static_cast<uint32_t>(runaway.size()));
    uint8_t* objTiles = EmuMemory::Vram() + 0x10000;
    std::fill_n(objTiles, 0x4004, 0xAB);
    EmuResetPortBridgeState();  // the first run left a time mark
    EmuRunFinalScreen();
    EXPECT_EQ(objTiles[0x3FFF], 0);
    EXPECT_EQ(objTiles[0x4000], 0xAB);

    // A refused block leaves the block registered before it in place.
    const uint8_t eight[] = {11, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(EmuSetFinalScreenData(0, eight, sizeof eight), 1);
    EXPECT_EQ(EmuSetFinalScreenData(0, big.data(), static_cast<uint32_t>(big.size())), 0);
    EmuResetPortBridgeState();
    EmuRunFinalScreen();
    EXPECT_EQ(EmuMemory::Vram()[7], 8);
}

// ---- tiles with a row table -------------------------------------------------------------------

TEST_F(EmuSceneFloorTest, TilesTo8bppTableTakeTheRowsOfTheProgramTable) {
    constexpr uint32_t base = 0x02010000;
    uint8_t* src = EmuMemory::WorkRam() + 0x10000;
    std::fill_n(src, 8192, 0);
    src[0] = 0x21;             // tile 0, already packed: pixels 1 and 2
    src[3 * 32] = 0x21;        // tile 3 likewise
    src[192 * 32] = 0x80;      // tile 192, planar: pixel 0 has value 1
    EmuConvertTilesTo8bppTable(base);
    const uint8_t* v = EmuMemory::Vram() + 0x4000;
    EXPECT_EQ(v[0], 0x81);  // nothing registered: row 0
    EXPECT_EQ(v[1], 0x82);
    EXPECT_EQ(v[64 * 192], 0x81);
    EXPECT_EQ(v[64 * 192 + 1], 0x80);

    uint8_t rows[256];
    for (int t = 0; t < 256; ++t) rows[t] = static_cast<uint8_t>(0x10 * (t % 4));
    rows[5] = 0x1F;  // a stray low nibble is dropped
    EmuSetTileRowTableData(rows, sizeof rows);
    std::fill_n(src, 8192, 0);
    src[3 * 32] = 0x21;
    src[5 * 32] = 0x21;
    EmuConvertTilesTo8bppTable(base);
    EXPECT_EQ(v[64 * 3], 0xB1);
    EXPECT_EQ(v[64 * 3 + 1], 0xB2);
    EXPECT_EQ(v[64 * 5], 0x91);

    EXPECT_EQ(EmuSetTileRowTableData(rows, 255), 0);  // refused: the registered rows stay
    EmuConvertTilesTo8bppTable(base);
    EXPECT_EQ(v[64 * 3], 0xB1);
    EXPECT_EQ(EmuSetTileRowTableData(nullptr, 0), 1);  // cleared: every tile back on row 0
    EmuConvertTilesTo8bppTable(base);
    EXPECT_EQ(v[64 * 3], 0x81);
}

}  // namespace

}  // namespace screen_setup_test
