// The map-change request, the leader on the entry tile, the per-frame window state, the
// colour-maths fade, the poison flash and the LZSS wrapper.
#include <gtest/gtest.h>

#include <cstring>

#include "native/sprite_table.h"
#include "field_rules_support.h"
#include "game/field/field_game.h"
#include "game/objects/object_motion.h"
#include "game/worldmap/world_travel.h"
#include "machine/line_tables.h"
#include "machine/native_params.h"
#include "machine/vblank.h"
#include "native/field_display.h"
#include "render/fade_controls.h"
#include "render/palette_effects.h"

namespace field_screen_state_test {

namespace {

using ScreenStateTest = FieldRulesTest;

TEST_F(ScreenStateTest, AMapChangeFadesOutAndClosesAnOpenMessageWindow) {
    struct Case {
        uint8_t state;
        bool closes;
    } const cases[] = {{0x00, false}, {0x80, false}, {0x01, true}, {0x81, true}, {0x7F, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.state});
        PendingReset();
        SetB(0x0200004A, 0);
        SetB(0x0200004C, 0);
        SetB(0x02000568, c.state);
        // Marks the window end clears: the refreshed display modes reset the sprite size
        // select, and the end drops the per-line screen writes. Its refresh ends a frame,
        // logged here so the order against the window close shows.
        EmuObjSizeSelect = 5;
        EmuLineTables.dispcntPresent = 1;
        EmuEndFrameHook = [] { PendingCall("EmuEndFrame", 0); return 1; };
        FldRequestMapChange();
        EmuEndFrameHook = nullptr;
        EXPECT_EQ(B(0x0200004A), 0x90);
        EXPECT_EQ(B(0x0200004C), 0xF0);
        EXPECT_EQ(B(0x02000568), c.closes ? 0x80 : c.state);
        EXPECT_EQ(EmuObjSizeSelect, c.closes ? 0u : 5u) << "the display modes were refreshed";
        EXPECT_EQ(EmuLineTables.dispcntPresent, c.closes ? 0 : 1) << "the window end ran";
        const std::vector<std::string> expected =
            c.closes ? std::vector<std::string>{"EmuEndFrame"}  // the window end closes the field window
                     : std::vector<std::string>{};
        EXPECT_EQ(Sequence({"EmuEndFrame"}), expected);
    }
    EmuObjSizeSelect = 0;
    EmuLineTables.dispcntPresent = 0;
}

TEST_F(ScreenStateTest, TheLeaderStandsOnTheEntryTile) {
    SetW(0x02000803, 41 * 3);
    SetB(0x02001FC0, 0x12);
    SetB(0x02001FC1, 0x34);
    LeaderLastStepDirection = 7;
    EmuSetA(0xFFFF);
    FldPlaceLeaderAtEntry();
    EXPECT_EQ(W(0x0200086A + 41 * 3), 0x0120);
    EXPECT_EQ(W(0x0200086D + 41 * 3), 0x0340);
    EXPECT_EQ(LeaderLastStepDirection, -1);
    EXPECT_EQ(EmuGetA(), 0);
    LeaderLastStepDirection = 0;
}

TEST_F(ScreenStateTest, WindowColoursNamePlateCountdownAndMessageWindow) {
    SetW(0x02001D55, 0x1234);
    SetB(0x02000745, 1);  // the name plate is up
    SetB(0x02000567, 2);
    FldUpdateWindowState();
    for (uint32_t buffer : {0x02007200u, 0x02007400u}) {
        EXPECT_EQ(W(buffer + 2), 0x1234);
        EXPECT_EQ(W(buffer + 4), 0x0000);
        EXPECT_EQ(W(buffer + 6), 0x7210);
    }
    EXPECT_EQ(B(0x02000567), 1);
    EXPECT_EQ(B(0x02000745), 1);
    FldUpdateWindowState();  // the countdown ends: the name plate comes down
    EXPECT_EQ(B(0x02000567), 0);
    EXPECT_EQ(B(0x02000745), 0);
    EXPECT_EQ(B(0x020000CC), 9);

    // The message window: its delay first, then a close or a step.
    SetB(0x02000568, 0x81);
    SetB(0x020000CC, 1);
    FldUpdateWindowState();
    EXPECT_EQ(B(0x020000CC), 0);
    EXPECT_EQ(B(0x02000568), 0x81);
    FldUpdateWindowState();
    EXPECT_EQ(B(0x020000BA), 0x81);
    EXPECT_EQ(B(0x02000568), 0);
    SetB(0x02000568, 0x02);
    EmuSetA(0x5555);
    MessageWindowFlags[2] = 1;
    FldUpdateWindowState();
    EXPECT_EQ(MessageWindowFlags[2], 0);  // the field message step ran
    EXPECT_EQ(B(0x02000568), 0x02);
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(ScreenStateTest, TheColourFadeRisesFallsWrapsAndEnds) {
    struct Case {
        const char* what;
        uint8_t control, level, target;
        uint8_t level2, control2, fixed;
    } const cases[] = {
        {"rising below the target", 0x84, 0x10, 0xE3, 0x14, 0x84, 0xE2},
        {"rising past the target clears the low bits", 0x84, 0x16, 0x42, 0x18, 0x84, 0x43},
        {"rising wraps before the target test", 0x90, 0xF8, 0x3F, 0x08, 0x90, 0x21},
        {"falling", 0x05, 0x18, 0x80, 0x13, 0x05, 0x82},
        {"falling wraps below zero", 0x05, 0x03, 0x80, 0xFE, 0x05, 0x9F},
        {"no colour channels", 0x84, 0x10, 0x1F, 0x14, 0x84, 0xE0},
        {"intensity 0", 0x01, 0x08, 0xE0, 0x07, 0x01, 0xE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        SetB(0x0200004B, c.control);
        SetB(0x0200004D, c.level);
        SetB(0x02000054, c.target);
        SetB(0x0200004E, 0x11);
        SetB(0x02000050, 0x22);
        SetB(0x02000051, 0x33);
        SetB(0x02000052, 0x44);
        FldUpdateColourFade();
        EXPECT_EQ(B(0x0200004D), c.level2);
        EXPECT_EQ(B(0x0200004B), c.control2);
        EXPECT_EQ(B(0x0200000E), c.level2 >> 3);
        // The renderer holds the fixed colour and the colour-maths byte 0x11 (add, not
        // halved) and its fixed-colour tint follows them.
        EXPECT_EQ(GfxGetColourMathB(), c.fixed);
        EXPECT_EQ(GfxGetColourMathA(), 0x11);
        int kind = 0;
        float red = -1, green = -1, blue = -1;
        GfxGetFixedColour(&kind, &red, &green, &blue);
        const bool tint = (c.fixed & 0x1F) != 0 && (c.fixed & 0xE0) != 0;
        EXPECT_EQ(kind, tint ? 1 : -1);
        if (tint) { EXPECT_FLOAT_EQ(green, (c.fixed & 0x40) ? (c.fixed & 0x1F) / 31.0f : 0.0f); }
    }
    // A falling fade at level 0 ends: the final values take over.
    SetB(0x0200004B, 0x05);
    SetB(0x0200004D, 0);
    SetB(0x0200004F, 0x66);
    SetB(0x02000053, 0x77);
    FldUpdateColourFade();
    EXPECT_EQ(B(0x0200004B), 0);
    EXPECT_EQ(B(0x0200004E), 0x66);
    EXPECT_EQ(B(0x02000052), 0x77);
}

TEST_F(ScreenStateTest, ThePoisonFlashStepsTheMosaicDownAndStops) {
    SetB(0x020011F0, 0x0F);
    SetB(0x020011F1, 0x99);
    SetW(0x02000796, 0x0F00);
    const EmuLineTablesState lines = EmuLineTables;
    EmuInitLineTables();
    const uint32_t bg0cnt = EmuLineTables.scrollBuffer + 24 * 100;  // a line's first register
    std::vector<int> registers;
    for (int frame = 1; frame <= 16; ++frame) {
        EmuMapWrite16(bg0cnt, 0);
        FldUpdatePoisonFlash();
        registers.push_back(B(0x03007106));
        EXPECT_EQ(EmuGetA() & 0xFF, B(0x03007106)) << frame;
        for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(B(0x0200823C + 4 * k), B(0x03007106)) << frame;
        EXPECT_EQ(EmuMapRead16(bg0cnt), 0x40u) << frame;  // the mosaic reached the line tables
    }
    EXPECT_EQ(registers, (std::vector<int>{0xEF, 0xDF, 0xCF, 0xBF, 0xAF, 0x9F, 0x8F, 0x7F, 0x6F, 0x5F, 0x4F,
                                           0x3F, 0x2F, 0x1F, 0x0F, 0x0F}));
    EXPECT_EQ(W(0x02000796), 0);
    EXPECT_EQ(W(0x020011F0), 0);  // the speed and the byte after it

    SetB(0x03007106, 0x5A);
    EmuMapWrite16(bg0cnt, 0);
    FldUpdatePoisonFlash();
    EXPECT_EQ(B(0x03007106), 0x5A);  // no longer written
    for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(B(0x0200823C + 4 * k), 0);
    EXPECT_EQ(EmuMapRead16(bg0cnt), 0u);
    EmuLineTables = lines;
}

TEST_F(ScreenStateTest, AFlashLevelPastTheTableTakesItsLastEntry) {
    struct Case {
        uint16_t level;
        uint8_t speed, mosaic;
    } const cases[] = {{0x2000, 0x01, 0x00}, {0x2100, 0x0F, 0x00}, {0x7F00, 0x01, 0x00}, {0x1F10, 0x01, 0x00},
                       {0x1E00, 0x01, 0x0F}, {0x1000, 0x01, 0xEF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetB(0x020011F0, c.speed);
        SetW(0x02000796, c.level + (c.speed + 1) * 16);
        FldUpdatePoisonFlash();
        EXPECT_EQ(W(0x02000796), c.level);
        EXPECT_EQ(B(0x03007106), c.mosaic);
    }
}

TEST_F(ScreenStateTest, EachHighByteOfTheFlashLevelPicksItsMosaicEntry) {
    // The size grows to 15 at entry 15 and shrinks to 0 at entry 30; entry 31 turns the
    // mosaic off.
    for (uint32_t i = 0; i < 32; ++i) {
        SetB(0x020011F0, 0x01);
        SetW(0x02000796, (i << 8) + 0x20);
        FldUpdatePoisonFlash();
        const uint32_t size = i < 16 ? i : 30 - i;
        EXPECT_EQ(B(0x03007106), i == 31 ? 0x00 : (size << 4 | 0x0F)) << i;
    }
}

TEST_F(ScreenStateTest, TheLzssWrapperKeepsTheCallersFlags) {
    EmuFlags = 2;
    EmuZeroSource = 0;
    // Source 0x7E:1000, destination 0x7E:2000: three literal bytes.
    const uint8_t stream[] = {6, 0, 0x07, 0x11, 0x22, 0x33};
    for (uint32_t i = 0; i < sizeof stream; ++i) SetB(0x02001000 + i, stream[i]);
    SetB(0x02002003, 0x99);
    const uint8_t block[8] = {0x00, 0x20, 0x7E, 0, 0x00, 0x10, 0x7E, 0};
    std::memcpy(EmuNativeParamBlock, block, sizeof block);
    const uint32_t vs = EmuValueStackIndex();
    FldDecompressLzssBlock();
    EXPECT_EQ(B(0x02002000), 0x11);
    EXPECT_EQ(B(0x02002002), 0x33);
    EXPECT_EQ(B(0x02002003), 0x99);
    EXPECT_EQ(EmuFlags, 2u);
    EXPECT_EQ(EmuZeroSource, 0u);
    EXPECT_EQ(EmuValueStackIndex(), vs);
}

}  // namespace

}  // namespace field_screen_state_test
