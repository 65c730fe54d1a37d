// Screen-mode set-ups, the start logo, the state resets and the graphics and text
// converters. The start logo ends its frames through the real end of frame and host
// frame (no window); a fake wall clock keeps the pacing from waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "host/app.h"
#include "host/buttons.h"
#include "host/pacing.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_setup.h"
#include "machine/sprite_table.h"
#include "machine/ui_bridges.h"
#include "machine/vblank.h"
#include "platform/clock.h"

namespace {

int64_t g_nowMs = 0;
// Splits the count into whole seconds and the milliseconds left over.
platform::WallTime FakeNow() { return {g_nowMs / 1000, static_cast<int32_t>(g_nowMs % 1000)}; }
// Moves the clock on by at least one millisecond, even for a request of 0, so a loop that sleeps
// until a given time always gets there.
void FakeSleep(uint32_t ms) { g_nowMs += std::max<uint32_t>(ms, 1); }

uint16_t Read16(uint32_t a) { return EmuMapRead16(a); }
void Write16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const PendingCallRecord& r : PendingCallLog()) names.push_back(r.name);
    return names;
}

// Gives the first call of that name, or null. The pointer leads into the log itself, so it must be
// used before the next PendingReset.
const PendingCallRecord* FindCall(const char* name) {
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name == name) return &r;
    return nullptr;
}

class EmuScreenSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake clock is set and hooked in before AppStartFramePacing at the end, so that the
        // pacing takes its starting time from it and not from the real clock.
        g_nowMs = 1'800'000'000'000;
        platform::SetWallTimeSource(&FakeNow);
        platform::SetSleepHook(&FakeSleep);
        PendingReset();
        AppRunningFlag = 1;
        EmuResetCpuState();
        EmuInitLineTables();
        EmuResetDisplayState();
        EmuInstallInterrupts();
        EmuDisplayDefaults = {};
        EmuClearObjVramWindow();
        AppStartFramePacing();
    }
    // The hooks do not belong to the fixture and would outlive it, so they are taken off here,
    // including the one that the brightness test puts in by itself.
    void TearDown() override {
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
        PendingReset();
    }
};

// ---- start logo ------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, StartLogoFadesInHoldsAndFadesOut) {
    struct Case {
        uint8_t inidisp;
        // One frame for each brightness step up to 15, 180 frames of holding, 15 steps down and
        // one more frame. Starting from 10 this makes 5 + 180 + 15 + 1 = 201.
        uint32_t frames;
    } const cases[] = {{0, 15 + 180 + 15 + 1}, {10, 5 + 180 + 15 + 1}, {15, 180 + 15 + 1}};
    for (const Case& c : cases) {
        // Drops the records of the case before, so that the first and last names below belong to
        // this run; the answer is set afterwards for the same reason.
        PendingReset();
        PendingSetAnswer("UiLogoGetHandle", 0x123);
        EmuMapWrite8(kEmuInidisp, c.inidisp);
        // A non-zero value, so that the zero read after the run shows that the logo cleared it.
        EmuDisplayShadow::Write16(kShadowDispcnt, 0x1F40);
        const int64_t start = g_nowMs;
        const uint32_t counter = EmuFrameCounter;
        EmuRunStartLogo();

        EXPECT_EQ(EmuFrameCounter - counter, c.frames) << "from INIDISP " << int(c.inidisp);
        // Sixty frames to the second on the fake clock: 211 frames should take about 3.517
        // seconds, with 2 milliseconds to spare.
        EXPECT_NEAR((g_nowMs - start) / 1000.0, c.frames / 60.0, 0.002);
        EXPECT_EQ(EmuMapRead8(kEmuInidisp), 0);
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0);
        const std::vector<std::string> names = Names();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "UiLogoOpen");
        ASSERT_NE(FindCall("UiDestroyScreen"), nullptr);
        // The handle given as the answer to UiLogoGetHandle has to come back as the one argument
        // here.
        EXPECT_EQ(FindCall("UiDestroyScreen")->args, std::vector<int64_t>{0x123});
        EXPECT_EQ(names.back(), "UiDestroyScreen");
    }
}

// The brightness of each frame, read while the frame's pacing sleeps.
std::vector<int> g_levels;
void RecordingSleep(uint32_t ms) {
    // Indexed by the frame counter. A frame in which no sleep happened keeps -1 and so fails the
    // comparison, and when a frame sleeps several times the last reading stands.
    if (g_levels.size() < EmuFrameCounter + 1) g_levels.resize(EmuFrameCounter + 1, -1);
    g_levels[EmuFrameCounter] = EmuMapRead8(kEmuInidisp);
    FakeSleep(ms);
}

TEST_F(EmuScreenSetupTest, StartLogoBrightnessMovesOneStepAFrame) {
    EmuMapWrite8(kEmuInidisp, 0);
    g_levels.clear();
    platform::SetSleepHook(&RecordingSleep);
    // The counter has already moved on when the pacing of a frame sleeps, so the first frame of
    // the logo is recorded under the present count plus one.
    const uint32_t first = EmuFrameCounter + 1;
    EmuRunStartLogo();
    // 211 is 15 + 180 + 15 + 1, the frame count of a start from brightness 0.
    ASSERT_EQ(g_levels.size(), first + 211);
    const std::vector<int> levels(g_levels.begin() + first, g_levels.end());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[i], i + 1) << i;
    for (int i = 15; i < 195; ++i) ASSERT_EQ(levels[i], 15) << i;
    // The fade out begins at 14 in entry 195 and reaches 0 in entry 209; the one extra frame after
    // it is still dark.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[195 + i], 14 - i) << i;
    EXPECT_EQ(levels[210], 0);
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
    // The values planted from here on differ from what the cases expect, so a set-up that forgets
    // to write one of them is noticed.
    EmuScreenMode = 9;
    EmuDisplayDefaults.dispcntExtraBits = 7;
    EmuDisplayDefaults.mode7Backdrop = 5;
    EmuLineTables.scrollPresent = 1;
    EmuSetLineRecordSize(30);
    EmuObjSizeSelect = 2;
    c.run();
    EXPECT_EQ(EmuScreenMode, c.mode);
    for (int bg = 0; bg < 4; ++bg) EXPECT_EQ(EmuDisplayDefaults.bgPriority[bg], c.priorities[bg]) << "BG" << bg;
    EXPECT_EQ(EmuDisplayDefaults.mode7Backdrop, c.backdrop);
    // For the cases marked -1 the planted 7 must survive; the other two must replace it with 0 or
    // 1.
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
        // GoogleTest accepts letters, digits and underscores in the names of parameterised tests,
        // so "title demo" has to become "title_demo".
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    });

// Tests both sides of the limit: scene 40 gives BG1 and BG2 the priorities 2 and 1, scene 39 gives
// them 1 and 2. Going back to 39 also shows that the swap does not stick.
TEST_F(EmuScreenSetupTest, EndingSetupSwapsPrioritiesFromSceneForty) {
    EmuObjSizeSelect = 3;
    EmuMapWrite8(kEmuEndingSceneIndex, 40);
    EmuSetupEndingScreen();
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 2);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 1);
    EXPECT_EQ(EmuObjSizeSelect, 0u);
    EmuMapWrite8(kEmuEndingSceneIndex, 39);
    EmuSetupEndingScreen();
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 1);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 2);
}

TEST_F(EmuScreenSetupTest, OpeningSetupClearsItsVideoMemory) {
    // The fill covers 0xB000 to 0xEFFF, so it begins 4 KB below the cleared part and the byte at
    // 0xBFFF can show that the clearing does not start too early.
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
        // In little-endian order the low half of the 32-bit value comes first, so offsets
        // divisible by 4 hold 0x0063 and those between them 0x1063.
        ASSERT_EQ(Read16(0x02003000 + i), i % 4 == 0 ? 0x0063 : 0x1063) << i;
        ASSERT_EQ(Read16(kEmuGameColours + i), i % 4 == 0 ? 0x0063 : 0x1063) << i;
    }
}

TEST_F(EmuScreenSetupTest, MenuModeRunsTheMenusOnAFreshHeap) {
    EmuScreenMode = 1;
    EmuEnterMenuMode();
    EXPECT_EQ(EmuScreenMode, 16);
    const std::vector<std::string> expected = {"UiPlayTimeClose", "MenuHeapInit", "MenuRun"};
    std::vector<std::string> names = Names();
    // Drops the calls that are of no interest and keeps the order of the rest, so the comparison
    // checks both that each of the three is made once and in which order.
    std::erase_if(names, [&](const std::string& n) { return std::find(expected.begin(), expected.end(), n) == expected.end(); });
    EXPECT_EQ(names, expected);
    const PendingCallRecord* heap = FindCall("MenuHeapInit");
    ASSERT_NE(heap, nullptr);
    // The address is only required not to be zero, while the size must be exactly 64 KB.
    EXPECT_NE(heap->args.at(0), 0);
    EXPECT_EQ(heap->args.at(1), 0x10000);
}

TEST_F(EmuScreenSetupTest, DemoObjWindow) {
    EmuSetupDemoObjWindow();
    EXPECT_EQ(EmuObjVramWindow.start, 0x6000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x8000);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
}

// ---- state resets -----------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, NewGameStateReset) {
    // The three areas are filled with 0xEE, so that a cleared byte differs from one that was never
    // touched, and the bytes just outside a range can prove its limits.
    std::fill_n(EmuMemory::WorkRam() + 0x200, 0x60, 0xEE);
    std::fill_n(EmuMemory::WorkRam() + 0x1D40, 0x90, 0xEE);
    std::fill_n(EmuMemory::WorkRam() + 0x1858, 0x14, 0xEE);
    // Each ROM byte holds its own offset, so a copied byte tells where it came from.
    for (uint32_t i = 0; i < 256; ++i) EmuMemory::Rom()[0x6ED2B2 + i] = static_cast<uint8_t>(i);
    AppSetConfirmStyle(1);
    EmuResetNewGameState();

    for (uint32_t a = 0x0200022B; a <= 0x02000249; ++a) {
        // Four single bytes in the cleared stretch are set to 1, each two apart from the next.
        const bool one = a == 0x02000237 || a == 0x02000239 || a == 0x0200023B || a == 0x0200023D;
        ASSERT_EQ(EmuMapRead8(a), one ? 1 : 0) << std::hex << a;
    }
    EXPECT_EQ(EmuMapRead8(0x0200022A), 0xEE);
    EXPECT_EQ(EmuMapRead8(0x0200024A), 0xEE);
    EXPECT_EQ(Read16(0x02001D55), 0x7FFF);
    // The fields lie back to back without alignment: 42 at 1D4D, 1 at 1D4F, this 32-bit value at
    // 1D50, 0 at 1D54 and 0x7FFF at 1D55. In memory the value reads 12 34 56 06.
    EXPECT_EQ(EmuMapRead32(0x02001D50), 0x06563412u);
    EXPECT_EQ(Read16(0x02001D4D), 42);
    EXPECT_EQ(EmuMapRead8(0x02001D4F), 1);
    EXPECT_EQ(EmuMapRead8(0x02001D54), 0);
    EXPECT_EQ(Read16(0x02001DC7), 0);
    for (uint32_t a = 0x02001860; a <= 0x02001868; ++a) ASSERT_EQ(EmuMapRead8(a), 0) << std::hex << a;
    EXPECT_EQ(EmuMapRead8(0x02001869), 0xEE);
    EXPECT_EQ(EmuMapRead32(0x0200021B), 0u);
    EXPECT_EQ(EmuMapRead8(0x0200021F), 0);
    // The start records: 14 of every 32 ROM bytes, back to back.
    for (uint32_t r = 0; r < 8; ++r)
        for (uint32_t b = 0; b < 14; ++b) ASSERT_EQ(EmuMapRead8(0x02001F57 + 14 * r + b), 32 * r + b) << r << " " << b;
    // The style was set to 1 before the reset, so this checks that the reset brings back the
    // default.
    EXPECT_EQ(AppGetConfirmStyle(), AppDefaultConfirmStyle());
    ASSERT_NE(FindCall("MenuResetConfig"), nullptr);
    EXPECT_EQ(FindCall("MenuResetConfig")->args, std::vector<int64_t>{-1});
}

TEST_F(EmuScreenSetupTest, WaitDisplayFlagAnswersAtOnce) {
    Write16(0x04000002, 0);
    EXPECT_EQ(EmuWaitDisplayFlag(), 0u);  // nothing could change it: no endless wait
    Write16(0x04000002, 0x8001);
    // The whole 16-bit value comes back, not just the bit that was waited for.
    EXPECT_EQ(EmuWaitDisplayFlag(), 0x8001u);
}

// ---- converters -------------------------------------------------------------------------------

TEST_F(EmuScreenSetupTest, PlanarTilesBecomePackedPixels) {
    // Row 0: pixel 0 has value 1 (plane 0), pixel 1 value 2 (plane 1), pixel 7 value 15;
    // row 7: every pixel value 8 (plane 3).
    uint8_t tile[32] = {};
    // The top bit is the leftmost pixel. 0x81 sets plane 0 of pixels 0 and 7, and 0x41 sets plane
    // 1 of pixels 1 and 7; with the two bytes at 16 and 17, pixel 7 has all four planes and the
    // value 15.
    tile[0] = 0x81;
    tile[1] = 0x41;
    tile[16] = 0x01;
    tile[17] = 0x01;
    // Planes 2 and 3 lie in the second 16 bytes, two bytes for each row, so row 7 of plane 3 is at
    // 16 + 2 x 7 + 1.
    tile[16 + 15] = 0xFF;
    const uint32_t a = 0x02005000;
    std::copy(tile, tile + 32, EmuMemory::WorkRam() + 0x5000);
    std::copy(tile, tile + 32, EmuMemory::WorkRam() + 0x5020);
    // The count is in bytes, here one tile, and the result replaces the source in place.
    EmuConvertPlanarTiles(a, 32);
    const uint8_t* p = EmuMemory::WorkRam() + 0x5000;
    EXPECT_EQ(p[0], 0x21);  // pixel 0 = 1 (low nibble), pixel 1 = 2
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_EQ(p[3], 0xF0);  // pixel 7 = 15
    for (int i = 28; i < 32; ++i) EXPECT_EQ(p[i], 0x88) << i;
    // This is still the planar byte; a converted tile would have 0x21 here.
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
        // The count of 2 bytes covers one entry, so this second one must stay as it is.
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
    // Each pixel takes a byte with the palette row in the high nibble. Table value 3 gives row 11,
    // and pixel value 1 makes it 0xB1; a tile takes 64 bytes, so tile 3 begins at 64 x 3.
    EXPECT_EQ(v[64 * 3], 0xB1);      // row 8 + 3
    EXPECT_EQ(v[64 * 3 + 1], 0xB0);
    EXPECT_EQ(v[64 * 9 + 5], 0x90);  // tile 9: row 8 + (9 AND 7) = 9

    std::fill_n(EmuMemory::WorkRam() + 0x19800, 8192, 0);
    EmuMemory::WorkRam()[0x19800 + 32 * 3] = 0x80;
    EmuConvertTilesTo8bppRow8();
    EXPECT_EQ(v[64 * 3], 0x81);
    // This converter puts each tile in row 8 whatever the table says: tile 9 gave 0x90 above and
    // gives 0x80 here.
    EXPECT_EQ(v[64 * 9 + 5], 0x80);
}

TEST_F(EmuScreenSetupTest, TwoBitTilesGoThroughTheObjectWindow) {
    // One 2-bit tile: row 0 pixel 0 value 3, pixel 1 value 1; other rows empty.
    uint8_t tile[16] = {};
    // 0xC0 sets plane 0 of pixels 0 and 1, and 0x80 sets plane 1 of pixel 0, which makes the
    // values 3 and 1.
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
    // With the window cleared, the tile goes to twice its word address, and group 0 adds nothing
    // to the values 3 and 1.
    EXPECT_EQ(EmuMemory::Vram()[0x200], 0x13);
    for (uint32_t i = 1; i < 32; ++i) ASSERT_EQ(EmuMemory::Vram()[0x200 + i], 0) << i;
    // Sixteen bytes of 2-bit source become 32 bytes, so the byte after them must be untouched.
    EXPECT_EQ(EmuMemory::Vram()[0x220], 0xEE);
}

TEST_F(EmuScreenSetupTest, Mode7MapPacksEveryOtherByte) {
    for (uint32_t i = 0; i < 16384; ++i) EmuMemory::WorkRam()[0x1B800 + i] = static_cast<uint8_t>(i);
    std::fill_n(EmuMemory::Vram(), 0x6000, 0xEE);
    EmuUploadMode7MapB();
    const uint8_t* v = EmuMemory::Vram() + 0x2000;
    // Even source bytes are packed together: target byte i comes from source byte 2 x i, and 16384
    // bytes shrink to 8192. The cast repeats the wrap of the planted pattern.
    for (uint32_t i = 0; i < 8192; ++i) ASSERT_EQ(v[i], static_cast<uint8_t>(2 * i)) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x1FFF], 0xEE);
    EXPECT_EQ(EmuMemory::Vram()[0x4000], 0xEE);
    EmuUploadMode7MapA();
    // The first map goes to the start of video memory; byte 2 comes from source byte 4.
    EXPECT_EQ(EmuMemory::Vram()[0x0002], 4);
}

TEST_F(EmuScreenSetupTest, ClearVramAndDemoGraphics) {
    std::fill_n(EmuMemory::Vram(), kEmuVramSize, 0xEE);
    EmuClearVram();
    // The bytes are unsigned, so a maximum of 0 means that each of them is 0.
    EXPECT_EQ(*std::max_element(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize), 0);

    for (uint32_t i = 0; i < 5120; ++i) EmuMemory::Rom()[0x6F8E46 + i] = 0x77;
    for (uint32_t i = 0; i < 32; ++i) EmuMemory::Rom()[0x6FA246 + i] = static_cast<uint8_t>(i);
    EmuLoadDemoGraphics();
    const uint8_t* v = EmuMemory::Vram();
    // The ROM source is 0x77 from its first byte, so a zero here shows that the first 32 bytes of
    // the tiles are blanked after the copy.
    EXPECT_EQ(v[0x6000 + 31], 0);
    EXPECT_EQ(v[0x6000 + 32], 0x77);
    EXPECT_EQ(v[0x6000 + 5119], 0x77);
    EXPECT_EQ(Read16(kEmuGameColours + 2), 0x0302);
    // Two map entries of 0x0100 at a time, filling the 2 KB from 0x7800 up to 0x7FFF; the check at
    // 0x8000 shows that the fill stops there.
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
        // The flag picks which map places are written and the tick which of two tiles goes there,
        // so each address appears once with either tick.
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
        // Eight bytes cover the longest name, its closing 0xFF at index 6 and one byte more, which
        // must keep 0xAA to show that nothing is written past the end mark.
        for (uint32_t i = 0; i < 8; ++i) EmuMapWrite8(kEmuCreditNameCopy + i, 0xAA);
        EmuTrimName();
        // The length is handed back in the Y register; a name made of 0xFF bytes alone gives 0 and
        // a copy that is just the end mark.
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
    // The target is a word address, so 0x0200 means byte 0x400 of video memory.
    EmuDrawNameToVram(0x0200, 200);  // a length past the 6-byte name is cut to it
    const uint8_t* v = EmuMemory::Vram() + 0x400;
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(v[i], EmuMemory::WorkRam()[kEmuGlyphTileBuffer - kEmuWorkRamBase + i]) << i;
    EXPECT_EQ(EmuMemory::Vram()[0x400 + 1024], 0xEE);
}

}  // namespace
