// The ending's task engine: slot search and refusal, the run order, ending a task, the
// body's registers, animation scripts and the sprite drawer.
#include "game/ending/ending_tasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_tasks_test {

namespace {

using namespace wram::end;
using scenerom::Piece;
using scenerom::Record;

constexpr uint32_t kBank = 0xC8;  // scripts and frames of these tests
constexpr uint32_t kSprites = 0x02000300;
// Follows the 128 sprite entries of four bytes directly (0x300 + 0x200) and holds two bits for
// each sprite in 32 bytes.
constexpr uint32_t kHigh = 0x02000500;

uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

std::vector<uint32_t> g_ran;  // slot offsets in the order their bodies ran
// The carry is bit 0 of the flags. A body returns it set to keep its slot and clear to have the
// slot freed.
void SetCarry(bool c) { EmuFlags = (EmuFlags & ~1u) | (c ? 1u : 0u); }
void Alive() { g_ran.push_back(EmuGetX()); SetCarry(true); }
void Finished() { g_ran.push_back(EmuGetX()); SetCarry(false); }

class EndTasksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        EmuResetCpuState();
        g_ran.clear();
        // The demo engine's size bits, as the ending's table holds them.
        RomImageSandbox::Plant(kEndSizeBitTable, "80200802");
        // Comes last because it works on the cleared memory and CPU state; the memset before it
        // would wipe whatever it sets up.
        EndInitTasks();
    }
    // Creates a task in `group` with `body`; answers X.
    static uint32_t Create(uint32_t group, EmuRoutine body, uint32_t tag = 0x1234) {
        return scenerom::CreateTask(&EndCreateTask, group, body, tag);
    }
    // A task whose animation runs the script at 0x2000, started and current.
    static uint32_t Animated(const std::vector<Record>& script) {
        scenerom::PlantScript(kBank, 0x2000, script);
        const uint32_t x = Create(0, &Alive);
        W16(kEndTaskScript + x, 0x2000);
        // The bank goes in the high byte of the word, the same byte other code reads at offset 1.
        W16(kEndTaskBank + x, kBank << 8);
        EmuSetX(x);
        EndStartAnimation();
        // The step is called here without EndRunTasks, which normally names the current task, so
        // the test must do it.
        kEndCurrentTask.Set(x);
        return x;
    }
    // A task showing `pieces` for good at position (px, py).
    uint32_t Sprite(const std::vector<Piece>& pieces, uint8_t px, uint8_t py, uint8_t flags = 0, uint8_t attr = 0) {
        // Each sprite's script gets its own 0x400 bytes, so several sprites in one test don't
        // overwrite each other's frames.
        const uint16_t script = scenerom::PlantStill(kBank, 0x4000 + 0x400 * frames_++, pieces);
        const uint32_t x = Create(0, &Drawn);
        W16(kEndTaskScript + x, script);
        W16(kEndTaskBank + x, kBank << 8);
        W8(kEndTaskPosX + x + 1, px);
        W8(kEndTaskPosY + x + 1, py);
        W8(kEndTaskState + x + 1, flags);
        W16(kEndTaskAttr + x, attr);
        return x;
    }
    static void Drawn() {
        // A holds twice the state, so zero means the first call. The animation is started once and
        // the state set to 1; without that it would start over on every frame.
        if ((EmuGetA() & 0xFF) == 0) {
            W8(kEndTaskState + EmuGetX(), 1);
            EndStartAnimation();
        }
        EndDrawTaskSprite();
        SetCarry(true);
    }
    RomImageSandbox rom_;
    int frames_ = 0;
};

// A group is only a starting point for the search: group n begins at offset n * 16, so group 2
// gives 0x20. The caller gets the slot in X, still has the tag in Y, and finds the data bank at 0.
TEST_F(EndTasksTest, SlotsComeFromTheGroupsFirstFreeSlotWithTheRegisterContract) {
    EXPECT_EQ(Create(0, &Alive, 0x0101), 0u);
    EXPECT_EQ(Create(0, &Alive, 0x0202), 2u);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EXPECT_EQ(Create(2, &Alive, 0x0303), 0x20u) << "group 2 starts at slot 16 though 2-15 are free";
    EXPECT_EQ(DataBank(), 0) << "creation leaves the data bank at 0";
    EXPECT_EQ(EmuGetY(), 0x0303);
    EXPECT_EQ(R16(kEndTaskTag + 0x20), 0x0303);
    EXPECT_EQ(TaskHandlerTable[0x10], &Alive);
    EXPECT_EQ(R16(kEndLiveTasks.address), 3);
    // A group spills into the next group's slots.
    for (uint32_t x = 0x70; x < 0x80; x += 2) W16(kEndTaskTag + x, 1);
    EXPECT_EQ(Create(6, &Alive), 0x60u);
}

TEST_F(EndTasksTest, NoFreeSlotOrABadGroupIsRefusedWithoutTouchingAnything) {
    for (uint32_t x = 0x70; x < 0x80; x += 2) W16(kEndTaskTag + x, 0x5555);
    kEndLiveTasks.Set(8);
    // Group 7 is valid but full, while 8, 9 and 0xFF lie outside the table. Both kinds must be
    // refused the same way, with the live count and the tags left as they were.
    for (uint32_t group : {7u, 8u, 9u, 0xFFu}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(Create(group, &Alive, 0x7777), kNoTaskSlot);
        EXPECT_EQ(R16(kEndLiveTasks.address), 8);
        EXPECT_EQ(DataBank(), 0);
    }
    for (uint32_t x = 0; x < 0x80; x += 2) EXPECT_NE(R16(kEndTaskTag + x), 0x7777) << x;
    // Offset 0x80 is where group 8 would begin, the first word past a 64-slot array, so a missing
    // range check would show here.
    EXPECT_EQ(R16(0x020037CA + 0x80), 0) << "nothing written past the arrays";
}

uint32_t g_bodyA, g_bodyBank, g_bodyCurrent;
void Probe() {
    // The state is 3, so A must be 6. The doubled value can serve directly as an offset into a
    // table of words.
    g_bodyA = EmuGetA() & 0xFF;
    g_bodyBank = EmuRegisterFileHost()[kEmuRegDataBank];
    g_bodyCurrent = kEndCurrentTask.Get();
    Alive();
}
TEST_F(EndTasksTest, BodiesGetTheirSlotTwiceTheStateAndWorkRamBank) {
    const uint32_t x = Create(1, &Probe);
    W8(kEndTaskState + x, 3);
    // Any value other than 0x7E will do here: the body must see 0x7E all the same, and the caller
    // must get 0x12 back.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    EndRunTasks();
    EXPECT_EQ(g_ran, std::vector<uint32_t>{0x10});
    EXPECT_EQ(g_bodyA, 6u);
    EXPECT_EQ(g_bodyBank, 0x7Eu);
    EXPECT_EQ(g_bodyCurrent, 0x10u);
    EXPECT_EQ(DataBank(), 0x12) << "the run gives the data bank back";
}

// Creates one task, in the group its counter's low byte names, in its first call.
void CreateOnce() {
    // Saved first, because EndCreateTask answers the new slot in X and the body still has to log
    // its own.
    const uint32_t self = EmuGetX();
    // The high byte of the counter marks that the creation is done, and the low byte names the
    // group. Writing the whole word, as the tests do, sets the group and clears the mark together.
    if (R8(kEndTaskCounter + self + 1) == 0) {
        W8(kEndTaskCounter + self + 1, 1);
        EmuSetA(R8(kEndTaskCounter + self));
        EmuSetY(0x4444);
        EmuContinuation = &Alive;
        EndCreateTask();
    }
    g_ran.push_back(self);
    SetCarry(true);
}
// The run goes once through the slots in rising order, so a new task is reached in the same frame
// only if its slot is still ahead. 0x28 lies above the creator at 0x0A and runs at once; offset 6
// lies below it and waits for the next run.
TEST_F(EndTasksTest, ATaskCreatedAboveTheRunningSlotRunsThisFrameBelowItNextFrame) {
    // Slot 5 creates into group 2 with slots 16-19 taken: slot 20, this frame.
    for (uint32_t x = 0x20; x < 0x28; x += 2) W16(kEndTaskTag + x, 1);
    W16(kEndTaskTag + 0x0A, 1);
    TaskHandlerTable[5] = &CreateOnce;
    W16(kEndTaskCounter + 0x0A, 2);
    for (uint32_t s = 16; s < 20; ++s) TaskHandlerTable[s] = &Alive;
    // Planted before the slot is taken: creation may write only the high byte of this word, the
    // parent, and must leave the low byte alone.
    W8(kEndTaskAttr + 0x28, 0x0E);
    EndRunTasks();
    EXPECT_EQ(g_ran, (std::vector<uint32_t>{0x0A, 0x20, 0x22, 0x24, 0x26, 0x28}));
    EXPECT_EQ(R8(kEndTaskAttr + 0x28 + 1), 0x0A) << "the new task's parent is the slot that created it";
    EXPECT_EQ(R8(kEndTaskAttr + 0x28), 0x0E) << "its palette override is its own";

    // Slot 5 creates into group 0 with slots 0-2 taken: slot 3, next frame.
    EndInitTasks();
    g_ran.clear();
    for (uint32_t x = 0; x < 6; x += 2) W16(kEndTaskTag + x, 1), TaskHandlerTable[x / 2] = &Alive;
    W16(kEndTaskTag + 0x0A, 1);
    TaskHandlerTable[5] = &CreateOnce;
    W16(kEndTaskCounter + 0x0A, 0);
    EndRunTasks();
    EXPECT_EQ(g_ran, (std::vector<uint32_t>{0, 2, 4, 0x0A}));
    g_ran.clear();
    EndRunTasks();
    EXPECT_EQ(g_ran, (std::vector<uint32_t>{0, 2, 4, 6, 0x0A}));
}

// What the next slot's body sees of slot 2: its tag and the live count.
uint32_t g_tagSeen, g_liveSeen;
void LookBack() {
    g_tagSeen = R16(kEndTaskTag + 2);
    g_liveSeen = kEndLiveTasks.Get();
    Alive();
}
// The task that ends sits at offset 2, between one that lives and LookBack at offset 4, which sees
// the slot in the middle of the same run. Tag, state, bank and attributes are cleared; position,
// speed, script, counter and fade stay.
TEST_F(EndTasksTest, ATaskEndingInItsFirstCallIsFreedAtOnceAndKeepsItsMotion) {
    Create(0, &Alive);
    const uint32_t x = Create(0, &Finished);
    Create(0, &LookBack);
    const uint32_t before = kEndLiveTasks.Get();
    W16(kEndTaskPosX + x, 0x1234);
    W16(kEndTaskVelY + x, 0x0180);
    W16(kEndTaskScript + x, 0x5000);
    W16(kEndTaskCounter + x, 7);
    W16(kEndTaskBank + x, 0xC812);
    W16(kEndTaskState + x, 0x0302);
    W16(kEndTaskAttr + x, 0x0A);
    W16(kEndTaskFade + x, 0x0403);
    EndRunTasks();
    EXPECT_EQ(g_tagSeen, 0u) << "freed before the next slot runs";
    EXPECT_EQ(g_liveSeen, before - 1);
    EXPECT_EQ(kEndLiveTasks.Get(), before - 1);
    EXPECT_EQ(R16(kEndTaskTag + x), 0);
    EXPECT_EQ(R16(kEndTaskState + x), 0);
    EXPECT_EQ(R16(kEndTaskBank + x), 0);
    EXPECT_EQ(R16(kEndTaskAttr + x), 0);
    EXPECT_EQ(Create(0, &Alive), x) << "the slot is free for the next creator";
    // These are read after the slot has been given out again, so creation doesn't clear them
    // either. A body that needs a fresh value has to set it itself.
    EXPECT_EQ(R16(kEndTaskPosX + x), 0x1234);
    EXPECT_EQ(R16(kEndTaskVelY + x), 0x0180);
    EXPECT_EQ(R16(kEndTaskScript + x), 0x5000);
    EXPECT_EQ(R16(kEndTaskCounter + x), 7);
    EXPECT_EQ(R16(kEndTaskFade + x), 0x0403);
    g_ran.clear();
    EndRunTasks();
    EXPECT_EQ(g_ran, (std::vector<uint32_t>{0, 2, 4})) << "the live tasks run";
}

TEST_F(EndTasksTest, ScriptTimesShowSkipAndRestart) {
    // Time 0 passes a record over and 0xFF goes back to the start, both within the same step, so
    // records 1 and 2 never show here.
    const uint32_t x = Animated({{0x2100, 2}, {0x2200, 0}, {0x2300, 0xFF}});
    std::vector<int> shown;  // record index after each step
    for (int i = 0; i < 6; ++i) {
        EndStepAnimation();
        // A record is three bytes, a frame word and a time, so the byte index divided by 3 gives
        // the record.
        shown.push_back(R8(kEndTaskAnimIndex + x) / 3);
    }
    // The first record shows on two steps (the start counts as one), then the restart.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    // The step leaves the script's full address in three bytes, the offset at 0x020000EB and the
    // bank after it.
    EXPECT_EQ(R16(0x020000EB), 0x2000);
    EXPECT_EQ(R8(0x020000ED), kBank);
    const uint32_t y = Animated({{0x2100, 1}, {0x2200, 0}, {0x2300, 2}, {0, 0xFF}});
    shown.clear();
    for (int i = 0; i < 7; ++i) {
        EndStepAnimation();
        shown.push_back(R8(kEndTaskAnimIndex + y) / 3);
    }
    // One step on record 0 and two on record 2 make a cycle of three; the skipped record and the
    // restart take no step of their own.
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 2, 0, 2, 2, 0}));
}

TEST_F(EndTasksTest, AScriptThatNeverShowsAFrameEndsTheStep) {
    // The only record is a restart, so following it leads back to itself. The step has to notice
    // this and return instead of looping.
    const uint32_t x = Animated({{0x2100, 0xFF}});
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) EndStepAnimation();  // each returns
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(R8(kEndTaskAnimIndex + x), 0);
    // Named at most once however many frames step it (once, unless an earlier test met it).
    size_t lines = 0;
    for (size_t at = said.find("shows no frame"); at != std::string::npos; at = said.find("shows no frame", at + 1)) ++lines;
    EXPECT_LE(lines, 1u) << said;
}

TEST_F(EndTasksTest, ThreePiecesOneLargeFillTheTableAndTheRestIsHidden) {
    // Filled with a value the drawer wouldn't leave, so an entry it fails to hide keeps 0x7777 and
    // is caught below.
    for (uint32_t e = 0; e < 128; ++e) W16(kSprites + 4 * e, 0x7777);
    Sprite({{0, 0, 10, 0x30}, {16, 2, 11, 0x31, true}, {32, 4, 12, 0x32}}, 0x20, 0x40);
    EndRunTasks();
    // Each entry is column, row, tile and attributes, with the piece's offset added to the task's
    // position. The second piece gives 0x20 + 16 = 0x30 and 0x40 + 2 = 0x42.
    EXPECT_EQ(RomImageSandbox::Hex("20400a3030420b3140440c32"),
              (std::vector<uint8_t>{R8(kSprites), R8(kSprites + 1), R8(kSprites + 2), R8(kSprites + 3),
                                    R8(kSprites + 4), R8(kSprites + 5), R8(kSprites + 6), R8(kSprites + 7),
                                    R8(kSprites + 8), R8(kSprites + 9), R8(kSprites + 10), R8(kSprites + 11)}));
    // The large piece is entry 1, whose size bit is 0x08 in the planted table. Entries 0 and 2 are
    // small and add nothing to the byte.
    EXPECT_EQ(R8(kHigh), 0x08);
    EXPECT_EQ(kEndFreeSprites.Get(), 125);
    // 0xE001 is column 1, row 224, which is below the picture. Hiding is done by position, since
    // an entry can't be switched off.
    for (uint32_t e = 3; e < 128; ++e) ASSERT_EQ(R16(kSprites + 4 * e), 0xE001) << e;
    EXPECT_EQ(kEndSpriteCursor.Get(), 0x030C);
    EXPECT_EQ(kEndHighSlot.Get(), 0);
}

TEST_F(EndTasksTest, PiecesBeyond128AreDroppedAndNothingIsHidden) {
    Sprite(scenerom::Row(100), 0, 0);
    Sprite(scenerom::Row(30), 0, 8);
    Sprite(scenerom::Row(3), 0, 16);  // nothing left for it
    EndRunTasks();
    EXPECT_EQ(kEndFreeSprites.Get(), 0);
    // The first task takes 100 entries and leaves 28. The high byte is row 8, where the second
    // task stands, so the third, at row 16, got none.
    EXPECT_EQ(R16(kSprites + 4 * 127), 0x0858) << "entry 127 is the 28th piece of the second task";
    // 32 bytes past 0x0500: the cursor stops just after the last byte of the high table and not
    // beyond it.
    EXPECT_EQ(kEndSpriteHighCursor.Get(), 0x0520);
}

// The override replaces only the palette bits, 0x0E: 0x3F with 0x0A becomes 0x31 + 0x0A = 0x3B.
// Flag 0x02 adds the flip bit 0x40, giving 0x7B. An override of 0 means none, so the piece keeps
// its own palette.
struct AttrCase {
    uint8_t pieceAttr, flags, override, expected;
};
TEST_F(EndTasksTest, FlipAndOverrideShapeTheAttributes) {
    const AttrCase cases[] = {
        {0x3F, 0x00, 0x0A, 0x3B},
        {0x3F, 0x02, 0x0A, 0x7B},
        {0x3F, 0x02, 0x00, 0x7F},
        {0x31, 0x00, 0x00, 0x31},
    };
    // The tasks take rising slots and are drawn in that order, so case i ends up in sprite entry
    // i.
    for (const AttrCase& c : cases) Sprite({{0, 0, 1, c.pieceAttr}}, 0, 0, c.flags, c.override);
    EndRunTasks();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(R8(kSprites + 4 * i + 3), cases[i].expected) << i;
}

TEST_F(EndTasksTest, PositionsWrapAndLayerOnePiecesFollowTheScroll) {
    // Set for both sprites, though only the one with flag 0x01 may be shifted by it; the first
    // shows that others ignore the scroll.
    W16(kEmuEndingScrollWords, 0x0010);
    Sprite({{0x70, 0x20, 1, 0}}, 0xF0, 0xF0);
    Sprite({{0x08, 0, 2, 0}}, 0x40, 0, 0x01);
    EndRunTasks();
    EXPECT_EQ(R8(kSprites), 0x60);  // 0x70 + 0xF0 wraps
    // Rows wrap at a byte too: 0x20 + 0xF0 = 0x110, which leaves 0x10.
    EXPECT_EQ(R8(kSprites + 1), 0x10);
    EXPECT_EQ(R8(kSprites + 4), 0x38);  // 8 - 16 + 0x40
}

TEST_F(EndTasksTest, InitHidesTheTableAndFreesEverySlot) {
    // Everything is made dirty first, as memory that is still zero from SetUp would pass without
    // Init doing anything.
    for (uint32_t x = 0; x < 0x80; x += 2) W16(kEndTaskTag + x, 1), W16(kEndTaskVelX + x, 9);
    for (uint32_t i = 0; i < 32; ++i) W8(kHigh + i, 0xFF);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EndInitTasks();
    for (uint32_t x = 0; x < 0x80; x += 2) {
        ASSERT_EQ(R16(kEndTaskTag + x), 0);
        ASSERT_EQ(R16(kEndTaskVelX + x), 0);
    }
    for (uint32_t e = 0; e < 128; ++e) ASSERT_EQ(EmuMapRead32(kSprites + 4 * e), 0x0001E001u) << e;
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(R8(kHigh + i), 0);
    EXPECT_EQ(DataBank(), 0);
    EXPECT_EQ(kEndLiveTasks.Get(), 0);
}

TEST_F(EndTasksTest, PaletteRowCopiesSixteenColoursFromTheBank) {
    // Plants 40 bytes though a row has 32, so a copy that runs too far brings over a nonzero byte
    // and fails the last check.
    for (int i = 0; i < 40; ++i) RomImageSandbox::At(scenerom::RomAt(kBank, 0x6000 + i)) = static_cast<uint8_t>(i + 1);
    EmuSetA(kBank);
    EmuSetX(0x6000);
    // The target is an offset in work RAM, and a row is 32 bytes: two rows past 0x304A is 0x308A,
    // read below at 0x0200308A.
    EmuSetY(0x304A + 32 * 2);
    EndCopyPaletteRow();
    for (int i = 0; i < 32; ++i) ASSERT_EQ(R8(0x0200308A + i), i + 1) << i;
    EXPECT_EQ(R8(0x0200308A + 32), 0);
}

}  // namespace

}  // namespace ending_tasks_test
