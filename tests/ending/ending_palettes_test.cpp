// The ending's palette rows: each loader sets its rows and no other, each fade starter
// starts its rows toward its targets with a step every 4 frames (pairs end together), and
// the credit picture's step starts its task and fades in order.
#include "game/ending/ending_palettes.h"

#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "support/ending_rom.h"
#include "wram/ending.h"

namespace ending_palettes_test {

namespace {

using namespace endframe;
using namespace wram::end;

uint32_t RowAt(uint32_t row) { return kEndPaletteBuffer + 32 * row; }
std::vector<uint16_t> Row(uint32_t row) {
    std::vector<uint16_t> colours;
    for (uint32_t i = 0; i < 16; ++i) colours.push_back(static_cast<uint16_t>(R16(RowAt(row) + 2 * i)));
    return colours;
}
// Every row a colour of its own.
void FillRows() {
    // A colour names its place: row 3, entry 5 holds 0x1305. None is 0, so a row that was cleared
    // or copied from another stands out.
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t i = 0; i < 16; ++i) W16(RowAt(row) + 2 * i, 0x1000 + 0x100 * row + i);
}
std::vector<uint16_t> Planted(uint32_t source) { return endrom::PlantPaletteRow(0xF0, source, static_cast<uint16_t>(source)); }

// Reads a row back from the image. Targets 0x0F41 and 0x0F39 lie 8 bytes apart while a row is 32
// bytes long, so planting the second overwrites 12 colours of the first, and the planted values
// are no longer what the fade will reach.
std::vector<uint16_t> RomRow(uint32_t source) {
    std::vector<uint16_t> colours;
    for (uint32_t i = 0; i < 16; ++i) colours.push_back(static_cast<uint16_t>(EmuMapRead16(endrom::RomAt(0xF0, source) + 2 * i)));
    return colours;
}

class EndPalettesTest : public EndingFrameTest {};

TEST_F(EndPalettesTest, EachLoaderSetsItsRowsAndLeavesEveryOtherRow) {
    struct Case {
        const char* name;
        void (*load)();
        std::vector<std::pair<uint32_t, uint32_t>> rows;  // row, source (0: black)
    };
    const Case cases[] = {
        {"background", &EndLoadBackgroundPalettes,
         {{1, 0x0DA9}, {2, 0x0DC9}, {3, 0x0DE9}, {4, 0x0E09}, {6, 0x0E29}, {7, 0x0E49}}},
        {"sky", &EndLoadSkyPalettes, {{0, 0x0D89}, {1, 0x0D89}}},
        {"sprites", &EndLoadSpritePalettes,
         {{8, 0x0FE1}, {9, 0x0F81}, {10, 0x0FA1}, {11, 0x0FC1}, {14, 0x1021}, {15, 0x1001}}},
        {"credit rows", &EndClearCreditRows, {{12, 0}, {13, 0}}},
    };
    for (const Case& c : cases) {
        FillRows();
        // The snapshot covers all 16 rows and just the listed ones are replaced, so one comparison
        // checks both the loaded rows and those that must stay.
        std::vector<std::vector<uint16_t>> expected;
        for (uint32_t row = 0; row < 16; ++row) expected.push_back(Row(row));
        // Planting has to come before the load. Different sources here are at least 0x20 bytes
        // apart, a full row, so the returned colours stay valid.
        for (auto [row, source] : c.rows) expected[row] = source == 0 ? std::vector<uint16_t>(16, 0) : Planted(source);
        c.load();
        for (uint32_t row = 0; row < 16; ++row) EXPECT_EQ(Row(row), expected[row]) << c.name << " row " << row;
    }
}

// The rows and targets a starter's tasks carry, in slot order; black targets are 0.
struct Fade {
    uint32_t row, target;
};
// Reads the fades back out of the task table, passing over tasks with another tag, such as the
// timed decrement of the credit picture. Source bank 0x7D, the host page, is taken to mean black,
// and the target is then reported as 0.
std::vector<Fade> StartedFades() {
    std::vector<Fade> fades;
    for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) {
        if (R16(kEndTaskTag + x) != kEndPaletteFadeTag) continue;
        const bool black = R8(kEndTaskAnimIndex + x + 1) == 0x7D;
        // Rows start at 0x304A in steps of 32 bytes: 0x31CA - 0x304A = 0x180, which is row 12.
        const uint32_t row = (R16(kEndTaskPosX + x) - 0x304Au) / 32;
        fades.push_back({row, black ? 0u : static_cast<uint32_t>(R16(kEndTaskPosY + x))});
        EXPECT_EQ(R8(kEndTaskFade + x + 1), 4) << "delay 4";
        if (!black) {
            EXPECT_EQ(R8(kEndTaskAnimIndex + x + 1), 0xF0);
        }
    }
    return fades;
}
// Needed by the vector comparisons in the tests; it sits in the same namespace as Fade so that
// they find it.
bool operator==(const Fade& a, const Fade& b) { return a.row == b.row && a.target == b.target; }

TEST_F(EndPalettesTest, FadeStartersStartTheirRowsTowardTheirTargetsAndPairsEndTogether) {
    struct Case {
        const char* name;
        void (*start)();
        std::vector<Fade> fades;
    };
    const Case cases[] = {
        {"sprite row 8 in", &EndFadeInSpriteRow8, {{8, 0x0F41}}},
        {"credit rows A", &EndFadeInCreditRowsA, {{12, 0x0F41}, {13, 0x0F39}}},
        {"credit rows B", &EndFadeInCreditRowsB, {{12, 0x0F31}, {13, 0x0F29}}},
        {"credit rows out", &EndFadeOutCreditRows, {{12, 0}, {13, 0}}},
        {"sprite row 8 out", &EndFadeOutSpriteRow8, {{8, 0}}},
        {"credit row 12 out", &EndFadeOutCreditRow12, {{12, 0}}},
    };
    for (const Case& c : cases) {
        EndInitTasks();
        FillRows();
        for (const Fade& f : c.fades)
            if (f.target != 0) Planted(f.target);
        // Rows of the program's palettes may overlap: the targets are what the image holds.
        std::vector<std::vector<uint16_t>> targets(16);
        for (const Fade& f : c.fades) targets[f.row] = f.target == 0 ? std::vector<uint16_t>(16, 0) : RomRow(f.target);
        c.start();
        EXPECT_EQ(StartedFades(), c.fades) << c.name;
        // One entry per ended task, with the call it ended in: when the live count drops from 2 to
        // 0 in one call, that call is entered twice.
        std::vector<int> endedOn;
        for (int call = 1; call <= 200 && kEndLiveTasks.Get() != 0; ++call) {
            const uint32_t before = kEndLiveTasks.Get();
            EndRunTasks();
            for (uint32_t n = kEndLiveTasks.Get(); n < before; ++n) endedOn.push_back(call);
        }
        // An ASSERT, because front and back of an empty list must not be read.
        ASSERT_EQ(endedOn.size(), c.fades.size()) << c.name;
        EXPECT_EQ(endedOn.front(), endedOn.back()) << c.name << ": both rows end on one frame";
        for (const Fade& f : c.fades) EXPECT_EQ(Row(f.row), targets[f.row]) << c.name << " row " << f.row;
    }
}

// The clock has to return to 0 because the timed decrement runs until it reaches the value at
// 0x02000064: left at 77, it would reach 0xF0 after 163 frames instead of 240. Slots fill in
// starting order, so the list of fades also proves the order of the rows, 0, 9, 8.
TEST_F(EndPalettesTest, TheCreditPictureResetsTheClockStartsTheTimedScrollThenRows0And9OutAndRow8In) {
    kEndSceneClock.Set(77);
    EndStartCreditPicture();
    EXPECT_EQ(kEndSceneClock.Get(), 0);
    EXPECT_EQ(R16(0x02000064), 0xF0);
    EXPECT_EQ(TaskHandlerTable[0], &EndTimedDecrementTask) << "the decrement task first, in group 0";
    EXPECT_EQ(StartedFades(), (std::vector<Fade>{{0, 0}, {9, 0}, {8, 0x0F41}}));
}

}  // namespace

}  // namespace ending_palettes_test
