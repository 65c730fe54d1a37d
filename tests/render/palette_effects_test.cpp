// Palette colour effects: colour and tint steps over every op and speed, the field
// palette queue's four command types against synthetic palettes, the program records,
// grey-outs, palette loads from an ImageMagick BMP, the fixed colour and the event flash.
#include "render/palette_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/blend.h"
#include "render/char_sheets.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/screen_tint.h"
#include "render/texture_slots.h"
#include "render_test_support.h"
#include "support/hook_screens.h"
#include "support/test_paths.h"
#include "ui/flb_layout.h"

namespace palette_effects_test {

namespace {

using C4 = std::array<uint8_t, 4>;
namespace fs = std::filesystem;

// Stores the map number as two bytes, low byte first. Map 391 is 0x187, so 0x87 goes to the first
// address and 1 to the second; with the low byte alone it would read as map 135.
void SetMap(int map) {
    EmuMapWrite8(0x02000082, map & 0xFF);
    EmuMapWrite8(0x02000083, map >> 8);
}

// The rows pin both the step and its bound. Op 1 at speed 0 takes 20 to 31 and 31 to 39, then
// holds 39. Op 3 goes no lower than the reference, so 50 becomes 42 but 25 stops at 20, and op 7
// takes the reference at once. Ops 0 and 8 give 0 even with a reference of 99.
TEST(ColourStep, EveryOpAtItsLevels) {
    struct Case {
        int op, speed, p, r, want;
    } cases[] = {
        {1, 0, 20, 0, 31},   {1, 0, 31, 0, 39},   {1, 0, 39, 0, 39},    {1, 4, 39, 0, 39},
        {1, 3, 100, 0, 111}, {1, 3, 250, 0, 255},  // L = 255
        {2, 1, 100, 0, 203}, {2, 1, 150, 0, 255},  {2, 0, 0, 0, 71},
        {3, 0, 50, 20, 42},  {3, 2, 25, 20, 20},
        {4, 0, 250, 0, 242}, {4, 0, 220, 0, 216},  {4, 3, 5, 0, 0},
        {5, 3, 30, 0, 0},    {5, 3, 100, 0, 68},   {5, 0, 255, 0, 0},   // L = 248
        {6, 0, 10, 30, 30},  {6, 1, 5, 100, 15},
        {7, 0, 10, 99, 99},  {7, 3, 250, 1, 1},
        {0, 0, 10, 99, 0},   {8, 2, 10, 99, 0},
    };
    for (const Case& c : cases) {
        // Red and blue start alike, while green holds 77 and alpha 200, which no row expects as a
        // result, so a step that leaks into a channel outside mask 5 shows up.
        uint8_t colour[4] = {static_cast<uint8_t>(c.p), 77, static_cast<uint8_t>(c.p), 200};
        const uint8_t ref[4] = {static_cast<uint8_t>(c.r), 11, static_cast<uint8_t>(c.r), 1};
        GfxColourStep(colour, ref, c.op, 5, c.speed);  // red and blue
        EXPECT_EQ(colour[0], c.want) << "op " << c.op << " speed " << c.speed << " from " << c.p;
        EXPECT_EQ(colour[2], c.want);
        EXPECT_EQ(colour[1], 77) << "green is not in the mask";
        EXPECT_EQ(colour[3], 200) << "alpha stays";
    }
}

// Deltas are signed: op 1 raises them and op 4 lowers them, with mirrored bounds, so 35 goes to 39
// and -35 to -39. Ops 3 and 6 come back to 0 from above and below without crossing it: 10 gives 0
// and -5 gives 0. The extra amount widens a step, as 0 with 4 extra lands on 12 instead of 8. Op 9
// leaves the delta at 42, whereas a colour step with op 8 gives 0.
TEST(TintStep, EveryOpAtItsLevels) {
    struct Case {
        int op, speed, extra, d, want;
    } cases[] = {
        {1, 0, 0, 0, 8},    {1, 0, 0, 35, 39},   {1, 0, 4, 0, 12},    {1, 3, 0, 250, 255},
        {2, 0, 0, 0, 64},   {2, 3, 0, 0, 255},   {2, 1, 5, -9, 101},
        {3, 0, 0, 20, 12},  {3, 0, 0, 10, 0},    {3, 1, 2, 30, 20},
        {4, 0, 0, 0, -8},   {4, 0, 0, -35, -39}, {4, 3, 0, -250, -255},
        {5, 3, 0, 0, -32},  {5, 0, 0, 0, -255},  {5, 2, 1, 0, -153},
        {6, 0, 0, -20, -12}, {6, 0, 0, -5, 0},
        {7, 2, 0, 99, 0},
        {9, 0, 0, 42, 42},
    };
    for (const Case& c : cases) {
        // The values run down to -255, so they need a signed type wider than a byte. The middle
        // delta lies outside mask 5 and has to stay 5.
        int16_t d[3] = {static_cast<int16_t>(c.d), 5, static_cast<int16_t>(c.d)};
        GfxTintStep(d, c.op, 5, c.speed, c.extra);
        EXPECT_EQ(d[0], c.want) << "op " << c.op << " speed " << c.speed << " from " << c.d;
        EXPECT_EQ(d[2], c.want);
        EXPECT_EQ(d[1], 5);
    }
}

TEST(GreyColour, ModesPlaceTheGreyInTheirChannels) {
    const uint8_t ref[4] = {100, 200, 50, 9};  // grey = 0.6 x 200 + 0.3 x 100 + 0.1 x 50 = 155
    // Modes 0 to 7 are bit masks, and a channel whose bit is clear is set to 0 rather than left
    // alone: mode 5 turns (1, 2, 3) into (155, 0, 155). Mode 8 lies past the masks and blackens
    // all three channels. Alpha keeps its own 4 and never takes the reference's 9.
    for (int mode = 0; mode < 9; ++mode) {
        uint8_t c[4] = {1, 2, 3, 4};
        GfxGreyColour(c, ref, mode);
        EXPECT_EQ(c[0], mode < 8 && (mode & 1) ? 155 : 0) << mode;
        EXPECT_EQ(c[1], mode < 8 && (mode & 2) ? 155 : 0) << mode;
        EXPECT_EQ(c[2], mode < 8 && (mode & 4) ? 155 : 0) << mode;
        EXPECT_EQ(c[3], 4);
    }
}

// The low five bits of the fixed byte are the strength and its top three bits pick the channels:
// 0x20 red, 0x40 green, 0x80 blue. Control 0x40 halves the result, so full red reads 0.5, and
// control 0x80 turns the kind from 1 to 2. Strength 0, or a strength without a channel such as
// 0x0F, gives kind -1 and black.
TEST(FixedColour, FromTheColourMathBytes) {
    struct Case {
        int control, fixed, kind;
        float r, g, b;
    } cases[] = {
        {0x40, 0x20 | 31, 1, 0.5f, 0, 0},
        {0x80, 0xE0 | 31, 2, 1, 1, 1},
        {0x00, 0x40 | 0, -1, 0, 0, 0},
        {0x00, 0x0F, -1, 0, 0, 0},
        {0x00, 0x80 | 31, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        GfxSetColourMathA(c.control);
        GfxSetColourMathB(c.fixed);
        int kind;
        float r, g, b;
        GfxGetFixedColour(&kind, &r, &g, &b);
        EXPECT_EQ(kind, c.kind) << std::hex << c.control << " " << c.fixed;
        EXPECT_FLOAT_EQ(r, c.r);
        EXPECT_FLOAT_EQ(g, c.g);
        EXPECT_FLOAT_EQ(b, c.b);
    }
    // Both bytes outlive the test, and running the field queue turns them into a tint, so they go
    // back to 0 here.
    GfxSetColourMathA(0);
    GfxSetColourMathB(0);
}

// The field palette queue against palettes of our own.
class FieldQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        PaletteCommand c;
        // The queue is shared by the whole program. A command left in it by an earlier test would
        // run in this test's first Run.
        while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), c)) {
        }
        GfxResetColorEffects();
        GfxSetColourMathA(0);
        GfxSetColourMathB(0);
        // This byte decides whether the fixed colour goes to the screen tint or to the event
        // flash; 0 selects the tint.
        EmuMapWrite8(0x02000781, 0);
        // Whether the brightness overlay was drawn decides some maps: a frame with the
        // overlay off forgets one an earlier test drew.
        GfxDisableBrightnessOverlay();
        GfxDrawBrightnessOverlay();
        // The loop counts bytes, four to a colour, so i / 4 % 256 is the colour's index in its row
        // of 1024 bytes. With the index as red, an untouched colour 5 reads (5, 100, 200, 255) in
        // every row, and a changed one gives itself away.
        for (size_t i = 0; i < working_.size(); i += 4) {
            const C4 w{static_cast<uint8_t>(i / 4 % 256), 100, 200, 255};
            std::memcpy(&working_[i], w.data(), 4);
        }
        // The saved colours are opaque black, so a restored entry reads (0, 0, 0, 255) and cannot
        // be mistaken for a working one. The buffer has 17 rows, one more than the working
        // palettes.
        saved_ = std::vector<uint8_t>(17 * 1024, 0);
        for (size_t i = 0; i < saved_.size(); i += 4) saved_[i + 3] = 255;
        effect_ = std::vector<uint8_t>(working_.begin(), working_.end());
        GfxResetMapPalettes(nullptr, nullptr, nullptr);
    }
    // The map number and the tints are global state, so both are cleared for whatever test runs
    // next.
    void TearDown() override {
        SetMap(0);
        GfxResetColorEffects();
    }
    // Queued commands take effect here and not when they are queued, so a test queues first, then
    // calls Run, then reads the palettes.
    int Run() { return GfxRunFieldPaletteQueue(working_.data(), effect_.data(), saved_.data()); }
    C4 Working(int row, int i) const {
        const uint8_t* p = &working_[row * 1024 + 4 * i];
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<uint8_t> working_ = std::vector<uint8_t>(16 * 1024);
    std::vector<uint8_t> effect_, saved_;
    render_test::DataFolder data_;
};

// On this map the effect works on the palettes themselves. Op 7 copies the saved black into rows 0
// to 7 but skips colour 0 of a row, and the effect rows change along with the working ones.
TEST_F(FieldQueueTest, Type1OnMap170StepsThePalettesAndLeavesTheScreenTint) {
    SetMap(170);
    GfxQueueFieldPaletteEffect(7, 7, 0);  // op 7: back to the saved colours
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Working(3, 5), (C4{0, 0, 0, 255}));
    EXPECT_EQ(Working(3, 0), (C4{0, 100, 200, 255})) << "colour 0 of a row is left";
    EXPECT_EQ(Working(8, 5), (C4{5, 100, 200, 255})) << "rows 8 and up are left";
    EXPECT_EQ(effect_[2 * 1024 + 4 * 9 + 1], 0) << "the effect rows follow";
    EXPECT_FALSE(GfxScreenTint().on);
}

TEST_F(FieldQueueTest, Type1ElsewhereMovesOnlyTheScreenTint) {
    SetMap(174);  // a palette-effect map only while the brightness overlay shows
    // The queued mask 4 moves red, the first delta, while bit 4 of a grey mode fills the third
    // channel. Op 1 at speed 0 lifts the delta from 0 to 8, and a positive delta makes the blend
    // additive.
    GfxQueueFieldPaletteEffect(1, 4, 0);
    Run();
    EXPECT_TRUE(GfxScreenTint().on);
    EXPECT_EQ(GfxScreenTint().delta[0], 8);
    EXPECT_EQ(GfxScreenTint().blend->type, cBlend::kAdditive);
    EXPECT_EQ(Working(3, 5), (C4{5, 100, 200, 255})) << "palettes untouched";
    int16_t r, g, b;
    GfxGetScreenTintChange(&r, &g, &b);
    EXPECT_EQ(r, 8);
    GfxQueueFieldPaletteEffect(3, 4, 0);
    Run();
    EXPECT_FALSE(GfxScreenTint().on) << "back to (0, 0, 0)";
    // The change is that of the latest step and not the running total: 8 on the way up, then -8 on
    // the way back to 0, where the tint switches itself off.
    GfxGetScreenTintChange(&r, &g, &b);
    EXPECT_EQ(r, -8);
}

// The five numbers of a command have to match a record of the current map, so each block sets the
// map before it queues. The blocks share one set of palettes, so what the first leaves in row 6 is
// the starting point of the second.
TEST_F(FieldQueueTest, Type2ProgramsOfTheCarriedRecords) {
    // Map 6 (4, 7, 3, 96, 112): kind 4 over row 6, all colours, op 4 at speed 3 (L = 0).
    SetMap(6);
    GfxQueueFieldPaletteProgram(4, 7, 3, 96, 112);
    Run();
    EXPECT_EQ(Working(6, 30), (C4{22, 92, 192, 255}));
    EXPECT_EQ(Working(7, 30), (C4{30, 100, 200, 255}));

    // Map 391 (2, 6, 0, 99, 100): kind 3, row 6, colours 0..15, mask 7, op 2 speed 0.
    SetMap(391);
    GfxQueueFieldPaletteProgram(2, 6, 0, 99, 100);
    Run();
    EXPECT_EQ(Working(6, 15)[0], 0 + 71) << "15 went to 0 above";
    // This 8 is what the first program left of 16 when it stepped row 6 down by 8; the second
    // program covers colours 0 to 15 and does not add its 71 here.
    EXPECT_EQ(Working(6, 16)[0], 8) << "colour 16 lies outside the block";

    // Map 336 (4, 7, 3, 80, 96): kind 7, layer tints 2 and 3 step down.
    SetMap(336);
    GfxQueueFieldPaletteProgram(4, 7, 3, 80, 96);
    Run();
    EXPECT_TRUE(GfxLayerTint(2).on);
    EXPECT_TRUE(GfxLayerTint(3).on);
    EXPECT_FALSE(GfxLayerTint(1).on);
    // A delta below zero selects the subtractive blend, in contrast to the additive one after a
    // step upward.
    EXPECT_EQ(GfxLayerTint(2).delta[0], -8);
    EXPECT_EQ(GfxLayerTint(2).blend->type, cBlend::kSubtractive);

    // Map 301 (6, 7, 3, 4, 32): kind 8 on palette row 1; a step that stays at 0 turns it off.
    SetMap(301);
    // The tint is switched on by hand first; otherwise finding it off afterwards would not show
    // that the step turned it off.
    GfxPaletteTint(1).on = true;
    GfxQueueFieldPaletteProgram(6, 7, 3, 4, 32);
    Run();
    EXPECT_FALSE(GfxPaletteTint(1).on);

    // Map 195 (1, 4, 3, 5, 6): kind 5, colour C's alpha up by 12.
    SetMap(195);
    GfxQueueFieldPaletteProgram(1, 4, 3, 5, 6);
    Run();
    EXPECT_EQ(GfxOverlayColour(2)[3], 12);

    // Map 117 (1, 5, 3, 49, 50): kind 0, nothing; a command without a record, nothing.
    SetMap(117);
    // Comparing a copy of the whole buffer covers all 16 rows, so a stray write anywhere fails the
    // test.
    const std::vector<uint8_t> before = working_;
    GfxQueueFieldPaletteProgram(1, 5, 3, 49, 50);
    GfxQueueFieldPaletteProgram(9, 9, 9, 9, 9);
    Run();
    EXPECT_EQ(working_, before);
}

TEST_F(FieldQueueTest, Kind6MovesTowardAProgramFile) {
    // Map 117 (1, 4, 3, 58, 59): file 1, rows 3..3, 8 a step.
    render_test::Bytes idx(16, 1);
    // All 256 colours of the file are the same and its pixels use index 1 alone. Entries 10 and 65
    // still move toward the file, so the program reads its colour table and not its pixels.
    std::vector<std::array<uint8_t, 3>> pal(256, {60, 100, 250});
    data_.Write("Graphic/Event/A07000.bmp.gz", render_test::Bmp8(4, 4, pal, idx));
    SetMap(117);
    GfxQueueFieldPaletteProgram(1, 4, 3, 58, 59);
    Run();
    // From (10, 100, 200) toward (60, 100, 250) by 8: red rises to 18, green is already there and
    // blue rises to 208. Entry 65 has only 5 to go in red, so it stops at 60 instead of reaching
    // 57.
    EXPECT_EQ(Working(3, 10), (C4{18, 100, 208, 255}));
    EXPECT_EQ(Working(3, 65), (C4{60, 100, 208, 255})) << "never past the file's value";
    EXPECT_EQ(Working(3, 0), (C4{0, 92, 192, 255})) << "entry 0 of a palette file is black; alpha stays";
    EXPECT_EQ(Working(4, 10), (C4{10, 100, 200, 255}));
}

TEST_F(FieldQueueTest, Kind6StepsByItsOwnAmountAndKind7MovesLayerTintsByItsParameters) {
    // Map 6 (1, 2, 3, 96, 100): file 4 (a colour-mapped TGA), row 6, 22 a step, green only.
    std::vector<std::array<uint8_t, 3>> pal(256, {0, 250, 0});
    data_.Write("Graphic/Event/acl_A14300.tga.gz", render_test::Tga8(4, 4, pal, render_test::Bytes(16, 1)));
    SetMap(6);
    GfxQueueFieldPaletteProgram(1, 2, 3, 96, 100);
    Run();
    // The file's colour is (0, 250, 0). Red 10 is closer than one step and lands on 0, green goes
    // from 100 to 122, and blue comes down from 200 to 178.
    EXPECT_EQ(Working(6, 10), (C4{0, 122, 178, 255})) << "every channel moves toward the file by 22";
    EXPECT_EQ(Working(5, 10), (C4{10, 100, 200, 255}));

    // Map 356 (5, 3, 0, 16, 0): kind 7 on layer tints 0..3, each delta moved by -255 and
    // bounded by 255.
    SetMap(356);
    GfxQueueFieldPaletteProgram(5, 3, 0, 16, 0);
    Run();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(GfxLayerTint(i).on) << i;
        EXPECT_EQ(GfxLayerTint(i).delta[0], 255) << i;
    }
    EXPECT_FALSE(GfxLayerTint(4).on);
    // Since the deltas end at 255 and not below zero, the blend is additive.
    EXPECT_EQ(GfxLayerTint(0).blend->type, cBlend::kAdditive);
}

// The count carries over from one Run to the next: thirty commands in the first leave the palettes
// alone, and a single one in the second greys them. Grey of the saved black is 0, hence (0, 0, 0,
// 255).
TEST_F(FieldQueueTest, GreyAfter30Calls) {
    SetMap(174);
    for (int i = 0; i < 30; ++i) GfxQueueFieldPaletteProgram(6, 7, 3, 55, 56);
    Run();
    EXPECT_EQ(Working(2, 40)[0], 40) << "30 calls change nothing";
    GfxQueueFieldPaletteProgram(6, 7, 3, 55, 56);
    Run();
    EXPECT_EQ(Working(2, 40), (C4{0, 0, 0, 255})) << "the 31st greys from the saved colours";
}

TEST_F(FieldQueueTest, RegisteredProgramsRunLikeTheCarriedOnes) {

    const PaletteProgram table[] = {
        {50, 7, 7, 0, 0, 0, 2, 5, 10, 12, -1, -1},
        {50, 7, 7, 0, 1, 0, 12, 0, 0, 0, 0, 0},  // no such kind: refused
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // the end of the table
        {51, 7, 7, 0, 0, 0, 2, 5, 10, 12, -1, -1},  // after the end
    };
    // The result counts the records taken: one of four, as the second has an unknown kind and the
    // third, all zeros, ends the table before the fourth. The total of 11 is that one plus the ten
    // carried records.
    EXPECT_EQ(GfxRegisterPaletteProgramTable(table, 4), 1);
    EXPECT_EQ(GfxPaletteProgramCount(), 11);
    SetMap(50);
    GfxQueueFieldPaletteProgram(7, 7, 0, 0, 0);
    Run();
    EXPECT_EQ(Working(5, 9)[0], 9);
    EXPECT_EQ(Working(5, 11)[0], 0) << "colours 10..12 of row 5 restored";
    EXPECT_EQ(Working(5, 13)[0], 13);
    // Registering an empty table takes these records out again, so that later tests do not meet
    // them.
    GfxRegisterPaletteProgramTable(nullptr, 0);
}

// The six records hold rows, colours and file numbers beyond the palettes, and all run in one pass
// over buffers of exactly 16 working and 17 saved rows. Row 255 falls back to row 15, where 20
// steps to 12, and block 99 to block 3, which holds colours 48 to 63 and so changes colour 50.
TEST_F(FieldQueueTest, RecordsWithRowsColoursOrFilesOutOfRangeStayInsideThePalettes) {
    const PaletteProgram table[] = {
        {60, 1, 7, 0, 0, 0, 2, 40, -5, 900, -1, -1},   // row 40, colours -5..900
        {60, 2, 7, 0, 0, 0, 3, -1, 99, -1, -1, -1},    // rows from d and e: 0..15; block 99
        {60, 3, 7, 0, 255, 255, 4, -1, -1, -1, -1, -1},  // rows 15..15
        {60, 4, 7, 0, 0, 0, 6, 12, 0, 40, -1, -1},    // file 12 of 10
        {60, 5, 7, 0, 0, 0, 6, -3, 0, 40, -1, -1},
        {60, 6, 7, 0, 200, 255, 8, -1, -1, 0, -1, -1},  // palette tints of rows 12..15: none
    };
    GfxRegisterPaletteProgramTable(table, 6);
    SetMap(60);
    // The saved colours are a source for the programs, so the whole copy has to come through
    // unchanged.
    const std::vector<uint8_t> savedBefore = saved_;
    GfxQueueFieldPaletteProgram(1, 7, 0, 0, 0);
    GfxQueueFieldPaletteProgram(2, 7, 0, 0, 0);
    GfxQueueFieldPaletteProgram(3, 7, 0, 255, 255);
    GfxQueueFieldPaletteProgram(4, 7, 0, 0, 0);
    GfxQueueFieldPaletteProgram(5, 7, 0, 0, 0);
    GfxQueueFieldPaletteProgram(6, 7, 0, 200, 255);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(saved_, savedBefore);
    EXPECT_EQ(Working(15, 20)[0], 12) << "kind 4 stepped row 15 toward the saved colour";
    EXPECT_EQ(Working(0, 50)[0], 50 + 71) << "kind 3 stepped block 3 of row 0";
    GfxRegisterPaletteProgramTable(nullptr, 0);
}

// A program file's steps and bounds are taken as they stand: one of any size moves a tint
// or a colour to its limit, as the largest sensible one does, and never overflows a sum.
TEST_F(FieldQueueTest, StepsAndBoundsOfAnySizeMoveTintsAndColoursOnlyToTheirLimits) {
    constexpr int kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
    render_test::Bytes idx(16, 1);
    std::vector<std::array<uint8_t, 3>> pal(256, {60, 100, 250});
    data_.Write("Graphic/Event/A07000.bmp.gz", render_test::Bmp8(4, 4, pal, idx));
    const PaletteProgram table[] = {
        {62, 1, 4, 0, 0, 0, 7, -1, 1, kMax, kMax, -1},  // layer tint 0, red up by any step
        {62, 3, 4, 0, 1, 0, 7, -1, 2, kMin, -1, -1},    // layer tint 1, red toward 0
        {62, 4, 4, 0, 2, 0, 7, -1, 4, kMax, kMin, -1},  // layer tint 2, red down
        {62, 1, 7, 0, 3, 0, 8, 1, 1, kMax, -1, -1},     // palette tint of row 1, any extra step
        {62, 1, 7, 0, 4, 0, 8, 2, 2, 300, -1, -1},      // row 2, an extra step past every level
        {62, 1, 7, 0, 5, 0, 6, 1, 3, 3, kMax, -1},      // file 1 over row 3, any step
    };
    GfxRegisterPaletteProgramTable(table, 6);
    SetMap(62);
    // Op 3 brings a delta down to 0. Starting at 100 gives it a distance to cover; from 0 the
    // later check would pass without any step.
    GfxLayerTint(1).delta[0] = 100;
    // Three of the records share map, a and b, so d, which counts 0 to 5 in the table, is what
    // tells the commands apart.
    for (int d = 0; d < 6; ++d) GfxQueueFieldPaletteProgram(table[d].a, table[d].b, 0, d, 0);
    Run();
    EXPECT_EQ(GfxLayerTint(0).delta[0], 255);
    EXPECT_EQ(GfxLayerTint(1).delta[0], 0);
    EXPECT_EQ(GfxLayerTint(2).delta[0], -255);
    // Comparing the two rows pins the limit without naming it: an extra step of 300 already passes
    // every level, so the largest integer has to end at the same value.
    EXPECT_EQ(GfxPaletteTint(1).delta[0], GfxPaletteTint(2).delta[0]);
    EXPECT_EQ(GfxPaletteTint(1).delta[2], GfxPaletteTint(2).delta[2]);
    EXPECT_EQ(Working(3, 10), (C4{60, 100, 250, 255})) << "the whole way to the file's colour";
    GfxRegisterPaletteProgramTable(nullptr, 0);
}

TEST_F(FieldQueueTest, GreyOutOfRowsAndSheets) {
    // Sixteen indices stand for one palette row, so 16 to 47 cover rows 1 and 2 and leave row 3
    // alone. Indices from 144 reach sheets of sprite group 1 instead of the field palettes.
    GfxQueueFieldPaletteGrey(3, 16, 47);  // red and green, rows 1..2
    Run();
    // grey of the saved colour (0, 0, 0) is 0; the saved copy here is black.
    EXPECT_EQ(Working(1, 20), (C4{0, 0, 0, 255}));
    EXPECT_EQ(Working(3, 20), (C4{20, 100, 200, 255}));

    render_test::MakePalettedSlot(30, 16, 16, {{0, 0, 0, 0}, {100, 200, 50, 255}}, render_test::Bytes(256, 1));
    GfxSetSheetState(30, 1);
    // The working colour is set apart from the base colour (100, 200, 50). Grey from the base is
    // 155, while grey from (1, 2, 3) would be about 2, so the check shows which one is read.
    std::memcpy(GfxGetTextureSlot(30)->workingPalette + 4, "\x01\x02\x03\xFF", 4);
    GfxQueueFieldPaletteGrey(2, 144, 160);  // sprite group 1, green only
    Run();
    const uint8_t* e = GfxGetTextureSlot(30)->workingPalette + 4;
    EXPECT_EQ((C4{e[0], e[1], e[2], e[3]}), (C4{0, 155, 0, 255}));
    GfxReleaseTextureSlot(30);
}

// Key 21 resolves to the char9a picture copied here, and its colours replace row 2 in both the
// working and the effect palettes. Colour 0 is loaded as fully transparent black, although the
// stepping effects skip it. A key without a file leaves its row as it was.
TEST_F(FieldQueueTest, Type4LoadsAPaletteFileIntoARow) {
    render_test::WriteFile(data_.Path("character/char9a.bmp.gz"),
                           render_test::ReadFile(fs::path(QX7_TEST_DATA) / "fieldmaps" / "char9a.bmp.gz"));
    GfxQueueFieldPaletteLoad(2, 21);
    GfxQueueFieldPaletteLoad(3, 22);  // a key without a file
    Run();
    EXPECT_EQ(Working(2, 1), (C4{120, 53, 80, 255}));
    EXPECT_EQ(Working(2, 5), (C4{190, 60, 10, 255}));
    EXPECT_EQ(Working(2, 0), (C4{0, 0, 0, 0}));
    EXPECT_EQ(effect_[2 * 1024 + 4 * 5], 190);
    EXPECT_EQ(Working(3, 5), (C4{5, 100, 200, 255}));
}

TEST_F(FieldQueueTest, FixedColourGoesToTheTintOrTheEventFlash) {
    GfxSetColourMathA(0x00);
    GfxSetColourMathB(0x20 | 31);
    Run();
    EXPECT_TRUE(GfxFixedColourTint().on);
    EXPECT_EQ(GfxFixedColourTint().blend->type, cBlend::kAdditive);
    EXPECT_FLOAT_EQ(GfxFixedColourTint().blend->r, 1);

    hookscreens::Screens screens;
    UiEventFlashOpen();
    const cUiFlbBase* flash = screens.One(UiScreenTable[hookscreens::kEventFlashRow].id);
    ASSERT_NE(flash, nullptr);
    // The lambda reads the layout anew on each call, so it shows what the latest Run wrote.
    const auto flashColour = [flash] {
        const int16_t* mul = flash->Layout()->overrides.colour.mul;
        return std::vector<int64_t>{mul[0], mul[1], mul[2], mul[3]};
    };
    EmuMapWrite8(0x02000781, 1);
    Run();
    EXPECT_FALSE(GfxFixedColourTint().on);
    // Red is 74 plus a full 255, capped at 255; green and blue get nothing from the fixed colour.
    // With the fixed byte at 0 the red falls back to 74.
    EXPECT_EQ(flashColour(), (std::vector<int64_t>{255, 110, 146, 255})) << "colour A plus the red";
    GfxSetColourMathB(0);
    Run();
    EXPECT_EQ(flashColour(), (std::vector<int64_t>{74, 110, 146, 255})) << "colour A alone";
    EmuMapWrite8(0x02000781, 0);
    Run();
    EXPECT_FALSE(GfxFixedColourTint().on);
}

// The slot has no colours of its own, so op 7 returns entries to 0. State 2 puts the sheet in
// group 2, whose indices start at 32. Entries 2 and 7 keep their 200 and so mark both edges of the
// first block.
TEST(SheetPaletteEffects, RangeEffectPicksTheColoursOfItsGroups) {
    render_test::MakePalettedSlot(40, 16, 16, {}, render_test::Bytes(256, 1));
    TextureSlot* s = GfxGetTextureSlot(40);
    GfxSetSheetState(40, 2);
    for (int i = 0; i < 256; ++i) s->workingPalette[4 * i] = 200;
    GfxApplySheetPaletteRangeEffect(7, 7, 0, 32 + 6, 32 + 7);  // one group: colours 3..6
    EXPECT_EQ(s->workingPalette[4 * 2], 200);
    EXPECT_EQ(s->workingPalette[4 * 3], 0);
    EXPECT_EQ(s->workingPalette[4 * 6], 0);
    EXPECT_EQ(s->workingPalette[4 * 7], 200);
    GfxApplySheetPaletteRangeEffect(7, 7, 0, 32 + 9, 48);  // colours 9..15 ... to 255
    EXPECT_EQ(s->workingPalette[4 * 8], 200);
    EXPECT_EQ(s->workingPalette[4 * 255], 0);
    // The two range calls have already zeroed many entries, so red is refilled before the effect
    // on all sheets is tried.
    for (int i = 0; i < 256; ++i) s->workingPalette[4 * i] = 200;
    GfxApplySheetPaletteEffect(7, 4, 0);
    EXPECT_EQ(s->workingPalette[4 * 100], 0) << "every sheet, every colour";
    GfxReleaseTextureSlot(40);
}

// Pictures smaller than a palette: their base palette is what their block holds, and the
// colour effects read nothing beyond it (the working entries past it stay as they are).
class SmallPictureTest : public ::testing::Test {
protected:
    void SetUp() override { GfxInitTextureSlots(); }
    void TearDown() override { GfxReleaseAllTextureSlots(); }
    // Fills all 256 entries with a colour that none of the pictures contain, so any entry written
    // beyond a short block stands out. Its alpha of 7 also shows that effects keep alpha.
    void Fill(TextureSlot* s) const {
        for (int i = 0; i < 256; ++i) std::memcpy(s->workingPalette + 4 * i, kept_.data(), 4);
    }
    static C4 Entry(const TextureSlot* s, int i) {
        C4 c;
        std::memcpy(c.data(), s->workingPalette + 4 * i, 4);
        return c;
    }
    const C4 kept_{200, 200, 200, 7};
    const std::vector<std::array<uint8_t, 3>> colours_ = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    render_test::DataFolder data_;
};

// Four pixels of four bytes make the 16-byte block, which serves as a base palette of four
// entries. Entry 0 is (10, 20, 30), whose grey is 3 + 12 + 3 = 18; it goes to red and green while
// blue becomes 0.
TEST_F(SmallPictureTest, MonochromeRebuildOfATinyMonsterPictureReadsOnlyItsBlock) {
    // A 2 x 2 monster picture: kind 7, a block of 16 bytes.
    data_.Write("m/tiny.tga", render_test::Tga8(2, 2, colours_, {0, 1, 2, 3}));
    GfxSetTextureSlotName(4, "m/tiny.tga", kSlotKindTgaMapped);
    GfxLoadTextureSlot(4);
    TextureSlot* monster = GfxGetTextureSlot(4);
    ASSERT_NE(monster->pixels, nullptr);
    ASSERT_EQ(monster->blockSize, 16u);
    Fill(monster);
    GfxGreySlotPalette(4);
    const uint8_t greys[4] = {18, 48, 78, 108};  // 0.3 R + 0.6 G + 0.1 B of the four pixels
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Entry(monster, i), (C4{greys[i], greys[i], 0, 7})) << i;
    for (int i = 4; i < 256; ++i) ASSERT_EQ(Entry(monster, i), kept_) << i;
}

// The block is the four colours followed by the four index bytes, 20 bytes in all. Read as a
// palette it has five entries, the fifth made of pixel indices, which is why the restore checks
// run to 5.
TEST_F(SmallPictureTest, SheetEffectsOnASheetWithAShortBlockReadOnlyItsBlock) {
    // A 4 x 1 sheet with a four-colour palette: a block of 20 bytes (five entries).
    render_test::Bytes bmp(54 + 16 + 4, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    // The pixel offset of 70 leaves room for exactly four colours after the 54 header bytes, and
    // the width of 4 fills a row without padding. BMP colours are stored blue first, hence the
    // reversed channel index below.
    render_test::Put32(bmp, 10, 54 + 16);
    render_test::Put32(bmp, 14, 40);
    render_test::Put32(bmp, 18, 4);
    render_test::Put32(bmp, 22, 1);
    render_test::Put16(bmp, 26, 1);
    render_test::Put16(bmp, 28, 8);
    for (int i = 0; i < 4; ++i)
        for (int ch = 0; ch < 3; ++ch) bmp[54 + 4 * i + ch] = colours_[i][2 - ch];
    for (int i = 0; i < 4; ++i) bmp[70 + i] = uint8_t(i);
    data_.Write("c/tiny.bmp", bmp);
    GfxSetTextureSlotName(18, "c/tiny.bmp", kSlotKindBmp8);
    GfxLoadTextureSlot(18);
    TextureSlot* sheet = GfxGetTextureSlot(18);
    ASSERT_NE(sheet->pixels, nullptr);
    ASSERT_EQ(sheet->blockSize, 20u);
    GfxSetSheetState(18, 2);
    auto expectRestored = [&](const char* what) {
        for (int i = 0; i < 5; ++i) {
            const uint8_t* b = sheet->pixels + 4 * i;
            EXPECT_EQ(Entry(sheet, i), (C4{b[0], b[1], b[2], 7})) << what << " entry " << i;
        }
        for (int i = 5; i < 256; ++i) ASSERT_EQ(Entry(sheet, i), kept_) << what << " entry " << i;
    };
    Fill(sheet);
    GfxApplySheetPaletteEffect(7, 7, 0);  // op 7: back to the base colour
    expectRestored("every sheet");
    Fill(sheet);
    GfxApplySheetPaletteRangeEffect(7, 7, 0, 32, 48);  // group 2, every colour
    expectRestored("group 2");

    // The grey-out of sprite group 2 (indices 160..175) greys the sheet from its block.
    Fill(sheet);
    std::vector<uint8_t> working(16 * 1024, 0), saved(17 * 1024, 0);
    GfxQueueFieldPaletteGrey(7, 160, 176);
    // This run passes no effect palettes. The comparison after it covers entries 1 to 3 and
    // recomputes the weights from the block, so entry 1, (40, 50, 60), becomes 12 + 30 + 6 = 48.
    GfxRunFieldPaletteQueue(working.data(), nullptr, saved.data());
    for (int i = 1; i < 4; ++i) {
        const uint8_t* b = sheet->pixels + 4 * i;
        const uint8_t g = static_cast<uint8_t>(0.6 * b[1] + 0.3 * b[0] + 0.1 * b[2]);
        EXPECT_EQ(Entry(sheet, i), (C4{g, g, g, 7})) << "grey entry " << i;
    }
    for (int i = 5; i < 256; ++i) ASSERT_EQ(Entry(sheet, i), kept_) << "grey entry " << i;
}

}  // namespace

}  // namespace palette_effects_test
