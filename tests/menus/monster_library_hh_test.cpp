// The handheld-style bestiary on keys: the list cursor and its wraps, the completion
// figures, refusals, the detail pages' row and form changes, the viewed mark and the
// two-frame music change.
#include "menus/monster_library_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "sound/sound_bridge.h"
#include "hh_screen_fixture.h"

namespace monster_library_hh_test {
namespace {

constexpr uint32_t kA = 0x001, kB = 0x002, kRight = 0x010, kUp = 0x040, kDown = 0x080, kR = 0x100, kL = 0x200;

class MonsterLibHhTest : public HhScreenTest {
protected:
    void TearDown() override {
        if (lib != nullptr && cInterrupt::Current() == lib.get()) cInterrupt::SetCurrent(lib->previousInterrupt);
        lib.reset();
        HhScreenTest::TearDown();
    }
    static void Defeats(int monster, uint16_t count) { EmuMapWrite16(0x02039800 + 2u * monster, count); }
    void Open(uint16_t music = 7) {
        lib = std::make_unique<cMonsterLib>(music);
        lib->Init();
    }
    // One frame of the menu with these keys both newly pressed and repeating.
    void Keys(uint32_t keys) {
        lib->LogicStep(keys, keys);
        lib->DrawStep();
        lib->tasks.Run();
    }
    static int LastEffect() { return SndGetChannel(2)->soundId; }

    std::unique_ptr<cMonsterLib> lib;
};

TEST_F(MonsterLibHhTest, CompletionRaisesOneRowToOnePercentAndShowsTenths) {
    struct Case {
        int seen, percent, tenths;
    } const cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 5}, {96, 25, 0}, {384, 100, 0}};
    for (const Case& c : cases) {
        int percent = -1, tenths = -1;
        cMonsterLib::Completion(c.seen, &percent, &tenths);
        EXPECT_EQ(percent, c.percent) << c.seen;
        EXPECT_EQ(tenths, c.tenths) << c.seen;
    }
}

TEST_F(MonsterLibHhTest, TheListCursorWrapsAndPagesByNine) {
    Defeats(0, 3);
    Defeats(25, 1);  // row 1
    Open();
    EXPECT_EQ(lib->seenCount, 2);
    EXPECT_EQ(lib->page, 0);
    struct Case {
        uint16_t cursor, top;
        uint32_t key;
        uint16_t cursorAfter, topAfter;
    } const cases[] = {
        {383, 375, kDown, 0, 0},   {0, 0, kUp, 383, 375},   {0, 0, kL, 383, 375},
        {383, 375, kR, 0, 0},      {10, 5, kL, 1, 0},       {370, 366, kR, 379, 375},
        {8, 0, kDown, 9, 1},       {1, 1, kUp, 0, 0},
    };
    for (const Case& c : cases) {
        lib->cursor = c.cursor;
        lib->top = c.top;
        Keys(c.key);
        EXPECT_EQ(lib->cursor, c.cursorAfter) << c.cursor << " key " << c.key;
        EXPECT_EQ(lib->top, c.topAfter) << c.cursor << " key " << c.key;
    }
    lib->cursor = lib->top = 0;
    Keys(kDown);
    EXPECT_EQ(lib->rowCache[0], 0x8000 | 3) << "row 0: three defeats, not viewed yet";
    EXPECT_EQ(lib->rowCache[2] & 0x7FFF, 0);
}

TEST_F(MonsterLibHhTest, AOnARowWithoutDefeatsIsRefused) {
    Open();
    Keys(kA);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(lib->page, 0);
    EXPECT_EQ(EmuMapRead16(0x0400004C), 0) << "the mosaic buzz has ended";
}

TEST_F(MonsterLibHhTest, ADetailPageMarksTheRowViewedAndChangesTheMusicInTwoFrames) {
    Defeats(25, 2);  // row 1, music 36
    Open(7);
    Keys(kDown);
    Keys(kA);
    EXPECT_EQ(lib->page, 1);
    EXPECT_EQ(EmuMapRead16(0x02039800 + 2 * 25) & 0x8000, 0x8000) << "viewed";
    EXPECT_EQ(lib->wantedMusic, 36);
    EXPECT_EQ(lib->switchingMusic, 1) << "the old music pauses in the frame of the choice";
    EXPECT_EQ(lib->currentMusic, 7);
    Keys(0);  // the new music starts a frame later
    EXPECT_EQ(lib->switchingMusic, 0);
    EXPECT_EQ(lib->currentMusic, 36);
    for (int expected : {2, 3, 1}) {
        Keys(kA);
        Keys(0);  // the frame that enters the page
        EXPECT_EQ(lib->page, expected) << "pages 1, 2, 3, then 1 again";
    }
    Keys(kB);
    EXPECT_EQ(lib->page, 0);
    Keys(0);
    EXPECT_EQ(lib->wantedMusic, 7) << "the list plays the entry music";
    EXPECT_EQ(lib->rowCache[1] & 0x8000, 0) << "no new mark any more";
}

TEST_F(MonsterLibHhTest, ShoulderKeysOnADetailPageSkipRowsWithoutDefeats) {
    Defeats(25, 1);   // row 1
    Defeats(168, 1);  // row 14
    Open();
    lib->cursor = 1;
    Keys(kA);
    Keys(0);
    Keys(kR);
    EXPECT_EQ(lib->cursor, 14);
    EXPECT_EQ(lib->picture.row, 14);
    Keys(kR);
    EXPECT_EQ(lib->cursor, 1) << "round the list";
    Keys(kL);
    EXPECT_EQ(lib->cursor, 14);

    Defeats(25, 0);
    lib->pendingSound = cMonsterLib::kNoSound;
    Keys(kL);
    EXPECT_EQ(lib->cursor, 14) << "no other row has defeats";
    EXPECT_EQ(lib->pendingSound, cMonsterLib::kNoSound);
}

TEST_F(MonsterLibHhTest, TheGroupRowCountsBothFormsAndShowsFormArrows) {
    Defeats(286, 2);
    Defeats(328, 3);
    Open();
    ASSERT_EQ(BestiaryDefeatCount(318), 5);
    lib->cursor = 318;
    lib->top = 318;
    Keys(kDown);
    Keys(kUp);  // the moves bring the window's counts up to date
    Keys(kA);
    Keys(0);
    EXPECT_FALSE(lib->sprites.shown[7]);
    EXPECT_TRUE(lib->sprites.shown[8]);
    Keys(kRight);
    EXPECT_EQ(lib->picture.form, 1);
    EXPECT_TRUE(lib->sprites.shown[7]);
    EXPECT_FALSE(lib->sprites.shown[8]);
}

TEST_F(MonsterLibHhTest, BLeavesTheList) {
    Open();
    Keys(kB);
    EXPECT_EQ(lib->running, 0);
    lib->Cleanup();
}

}  // namespace
}  // namespace monster_library_hh_test
