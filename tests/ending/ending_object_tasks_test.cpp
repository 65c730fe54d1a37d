// The ending's object movement and small routines: moving, swaying and bobbing, the
// countdown or advance, orbit groups and the orbit body, the timed decrement, fades to
// black, display set-ups, the video-memory clear, 2-bit tile uploads and the packed
// screen graphics.
#include "game/ending/ending_object_tasks.h"

#include <cstdlib>
#include <vector>

#include "ending_frame_driver.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_utility.h"
#include "native/random_table.h"
#include "support/lzss_encoder.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_object_tasks_test {

namespace {

using namespace endframe;
using namespace wram::end;

class EndObjectsTest : public EndingFrameTest {
protected:
    void SetUp() override {
        EndingFrameTest::SetUp();
        // Frame 0x2000 in bank 0xF1 is a single piece, and the four script addresses below all
        // lead to it, so a test picks a script by its address alone.
        scenerom::PlantFrame(0xF1, 0x2000, {{0, 0, 0x20, 0x30}});
        for (uint16_t script : {0x05CDu, 0x0600u, 0x0610u, 0x0700u}) scenerom::PlantScript(0xF1, script, {{0x2000, 0xFE}});
        // Emptied by hand, because a zeroed record does not count as free and picture requests
        // would find no room.
        for (EndPictureRecord& r : EndPictureRecords) r = {kEndPictureFree, kEndPictureFree, 0, 0, -1, -1, {}};
    }
    void TearDown() override {
        for (EndPictureRecord& r : EndPictureRecords) r = {};
        EndingFrameTest::TearDown();
    }
    // Returns the slot as a byte offset into the task arrays: slots run 0, 2, 4 and so on, and the
    // handler table is indexed by half of that.
    static uint32_t Make(uint32_t group, EmuRoutine body) { return scenerom::CreateTask(&EndCreateTask, group, body, 0x55); }
    static void Still() { SetCarry(true); }
    static int Pictures() {
        int n = 0;
        for (const EndPictureRecord& r : EndPictureRecords) n += r.kind == kEndPictureKind;
        return n;
    }
};

// The velocity 0xFFC0 is -64, a quarter of the 256 steps in a pixel. From 100.0 the column runs
// through 99.75, 99.5 and 99.25 to 99.0; the high byte is 99 from the first frame on, and the
// fraction is 0 after the fourth.
TEST_F(EndObjectsTest, AQuarterPixelVelocityMovesOnePixelInFourFrames) {
    const uint32_t slot = Make(0, &Still);
    W16(kEndTaskScript + slot, 0x0600);
    W16(kEndTaskBank + slot, 0xF100);
    EmuSetX(slot);
    EndStartAnimation();
    // The move routine takes no slot: it works on the current task and draws at the sprite cursor.
    // Cursor 0x0300 is work RAM 0x02000300, read at the end.
    kEndCurrentTask.Set(slot);
    kEndFreeSprites.Set(128);  // as inside a run of the tasks
    kEndSpriteCursor.Set(0x0300);
    kEndSpriteHighCursor.Set(0x0500);
    W16(kEndTaskPosX + slot, 100 << 8);
    W16(kEndTaskVelX + slot, 0xFFC0);
    W16(kEndTaskVelY + slot, 0x0100);
    std::vector<uint32_t> column;
    for (int i = 0; i < 4; ++i) {
        EndMoveAndDraw();
        column.push_back(R8(kEndTaskPosX + slot + 1));
    }
    EXPECT_EQ(column, (std::vector<uint32_t>{99, 99, 99, 99}));
    EXPECT_EQ(R8(kEndTaskPosX + slot), 0);
    EXPECT_EQ(R8(kEndTaskPosY + slot + 1), 4);
    EXPECT_EQ(R8(0x02000300), 99) << "drawn at its place";
}

// Here the velocity words hold the centre of the swing, not a speed. The sine spans 256 timer
// steps, and the sway runs a quarter turn (64) ahead of the bob. Division by 16 cuts toward zero,
// so -1 / 16 gives 0 where a right shift would give -1. The largest offset, 2047, is just under 8
// pixels of 256.
TEST_F(EndObjectsTest, SwayAndBobRoundTowardZeroAndStayWithin2047) {
    kEndCurrentTask.Set(0x10);
    W16(kEndTaskVelX + 0x10, 0x4000);
    W16(kEndTaskVelY + 0x10, 0x4000);
    int widest = 0;
    for (uint32_t timer = 0; timer < 256; ++timer) {
        W16(kEndTaskCounter + 0x10, timer);
        EndSwayX();
        EndBobY();
        const int sway = static_cast<int16_t>(R16(kEndTaskPosX + 0x10) - 0x4000);
        const int bob = static_cast<int16_t>(R16(kEndTaskPosY + 0x10) - 0x4000);
        ASSERT_EQ(sway, SineTable16[(timer + 64) & 0xFF] / 16) << timer;
        ASSERT_EQ(bob, SineTable16[timer] / 16) << timer;
        widest = std::max({widest, std::abs(sway), std::abs(bob)});
    }
    EXPECT_EQ(widest, 2047);
}

// A count of 2 takes three calls: two bring it to 0, and the third finds 0 and raises the state.
// The state starts at 0x01FF so that the carry into the high byte shows; a step on the low byte
// alone would give 0x0100.
TEST_F(EndObjectsTest, CountDownOrAdvanceRaisesTheStateOnlyAtZero) {
    kEndCurrentTask.Set(0x04);
    W16(kEndTaskCounter + 4, 2);
    W16(kEndTaskState + 4, 0x01FF);
    EndCountDownOrAdvance();
    EndCountDownOrAdvance();
    EXPECT_EQ(R16(kEndTaskState + 4), 0x01FF);
    EndCountDownOrAdvance();
    EXPECT_EQ(R16(kEndTaskCounter + 4), 0);
    EXPECT_EQ(R16(kEndTaskState + 4), 0x0200) << "one 16-bit step on the state word";
}

// Writes six entries of four bytes: the script address, low byte first, then the high bytes of the
// sway centre and of the vertical position. With 0x0700, entry 2 is 02 07 20 42.
void PlantOrbitTable(uint32_t table, uint16_t firstScript) {
    for (uint32_t e = 0; e < 6; ++e) {
        RomImageSandbox::At(table + 4 * e) = static_cast<uint8_t>(firstScript + e);
        RomImageSandbox::At(table + 4 * e + 1) = static_cast<uint8_t>((firstScript + e) >> 8);
        RomImageSandbox::At(table + 4 * e + 2) = static_cast<uint8_t>(0x10 * e);
        RomImageSandbox::At(table + 4 * e + 3) = static_cast<uint8_t>(0x40 + e);
    }
}

TEST_F(EndObjectsTest, OrbitGroupsFillSixSwayingObjectsFromTheirTables) {
    struct Group {
        void (*start)();
        uint32_t table;
        uint8_t flags;
    };
    for (const Group& g : {Group{&EndStartOrbitGroupA, 0x08710628, 0}, Group{&EndStartOrbitGroup, 0x08710640, 0},
                           Group{&EndStartOrbitGroupB, 0x08710610, 1}}) {
        SCOPED_TRACE(g.table);
        // Emptying the task table lets every group start again at slot 0x20 with a live count of
        // 0.
        EndInitTasks();
        PlantOrbitTable(g.table, 0x0700);
        g.start();
        EXPECT_EQ(kEndLiveTasks.Get(), 6);
        for (uint32_t e = 0; e < 6; ++e) {
            const uint32_t slot = 0x20 + 2 * e;
            EXPECT_EQ(TaskHandlerTable[slot / 2], &EndTaskBodyOrbit);
            EXPECT_EQ(R16(kEndTaskTag + slot), 0x20B0);
            EXPECT_EQ(R16(kEndTaskScript + slot), 0x0700 + e);
            EXPECT_EQ(R8(kEndTaskVelX + slot + 1), 0x10 * e);
            EXPECT_EQ(R8(kEndTaskPosY + slot + 1), 0x40 + e);
            EXPECT_EQ(R8(kEndTaskState + slot + 1), g.flags);
        }
    }
}

// The picture belongs to the task that starts the group, not to the six new objects: its slot is
// the key and its position the place, which is why the six requests are alike. 0x3000 is pixel
// 0x30, and offset 11 / 3 gives frame 3.
TEST_F(EndObjectsTest, GroupBFilesPictureThreeForTheCurrentSlotWithScript0610) {
    PlantOrbitTable(0x08710610, 0x0700);
    kEndCurrentTask.Set(0x06);
    W16(kEndTaskScript + 0x06, 0x0610);
    W16(kEndTaskPosX + 0x06, 0x3000);
    W8(kEndTaskAnimIndex + 0x06, 11);
    EndStartOrbitGroupB();
    EXPECT_EQ(Pictures(), 1) << "six requests of one key at one place: one kept";
    EXPECT_EQ(EndPictureRecords[0].key, 6);
    EXPECT_EQ(EndPictureRecords[0].object, 3);
    EXPECT_EQ(EndPictureRecords[0].x, 0x30);
    EXPECT_EQ(EndPictureRecords[0].frame, 3) << "the frame offset / 3";
}

TEST_F(EndObjectsTest, AnOrbitInSlotFiveStartsAtItsRandomEntryAndMovesAtOnce) {
    // Five idle tasks fill offsets 0 to 8, so the orbit gets offset 10, the same number that picks
    // its entry in the random table.
    for (int i = 0; i < 5; ++i) Make(0, &Still);
    const uint32_t slot = Make(0, &EndTaskBodyOrbit);
    ASSERT_EQ(slot, 10u);
    W16(kEndTaskScript + slot, 0x05CD);
    W16(kEndTaskVelX + slot, 0x5000);
    W16(kEndTaskVelY + slot, 0x0100);
    W16(kEndTaskPosY + slot, 0x2000);
    EndRunTasks();
    const uint32_t timer = RandomTable[10];
    EXPECT_EQ(R16(kEndTaskCounter + slot), (timer + 1) & 0xFF);
    EXPECT_EQ(R8(kEndTaskBank + slot + 1), 0xF1);
    // The word 0x5000 counts twice: as the centre of the sway, and again as the velocity that the
    // move adds. With a sway of 0 the result would be 0xA000.
    EXPECT_EQ(R16(kEndTaskPosX + slot), (0x5000 + SineTable16[(timer + 64) & 0xFF] / 16 + 0x5000) & 0xFFFF);
    EXPECT_EQ(R16(kEndTaskPosY + slot), 0x2100);
    ASSERT_EQ(Pictures(), 1);
    EXPECT_EQ(EndPictureRecords[0].object, 0);
    EXPECT_EQ(EndPictureRecords[0].key, 10);
    EXPECT_NE(R16(kEndTaskTag + slot), 0);
    W16(kEndTaskScript + slot, 0x0600);
    for (EndPictureRecord& r : EndPictureRecords) r.kind = kEndPictureFree, r.key = -1;
    EndRunTasks();
    EXPECT_EQ(Pictures(), 0) << "another script files nothing";
}

// 0x02000064 holds the clock value to stop at. Six runs see clock values 0 to 5, and the one that
// sees 5 ends the task. The two decrements take the word at 0x0200003F from 0 through 0xFFFF to
// 0xFFFE.
TEST_F(EndObjectsTest, TheTimedDecrementEndsWhenTheClockArrivesWithoutALastStep) {
    W16(0x02000064, 5);
    kEndSceneClock.Set(0);
    kEndTick.Set(0);
    const uint32_t slot = Make(0, &EndTimedDecrementTask);
    int runs = 0;
    while (R16(kEndTaskTag + slot) != 0 && runs < 20) {
        Frame();
        ++runs;
    }
    EXPECT_EQ(runs, 6);
    EXPECT_EQ(R16(0x0200003F), 0xFFFE) << "ticks 0 and 4";
}

TEST_F(EndObjectsTest, FadesToBlackRunOnTheirRowsFromTheHostPage) {
    for (uint32_t i = 0; i < 0x200; i += 2) W16(kEndPaletteBuffer + i, 0x4210);
    EndFadeRowsToBlackA();
    EndFadeRowToBlackC();
    EXPECT_EQ(kEndLiveTasks.Get(), 5);
    // Row addresses in slot order: rows are 0x20 bytes each from 0x304A on, so 0x30EA is row 5 and
    // the list reads 5, 6, 1, 2, 0.
    const uint32_t rows[] = {0x30EA, 0x310A, 0x306A, 0x308A, 0x304A};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(R16(kEndTaskPosX + 2 * i), rows[i]);
        EXPECT_EQ(R8(kEndTaskAnimIndex + 2 * i + 1), 0x7D);
        EXPECT_EQ(R8(kEndTaskFade + 2 * i + 1), 4);
    }
    // With a step every 4 calls, the first on call 2, the 31st step falls on call 2 + 30 * 4 =
    // 122, inside the bound of 200.
    for (int i = 0; i < 200 && kEndLiveTasks.Get() != 0; ++i) EndRunTasks();
    for (uint32_t row : {0u, 1u, 2u, 5u, 6u})
        for (uint32_t c = 0; c < 16; ++c) EXPECT_EQ(R16(kEndPaletteBuffer + 32 * row + 2 * c), 0) << row;
    EXPECT_EQ(R16(kEndPaletteBuffer + 32 * 3), 0x4210);
}

TEST_F(EndObjectsTest, ColourMathLineEffectAndTileRowsSetTheirPlaces) {
    for (uint32_t a = 0x03007320; a < 0x03007330; ++a) W8(a, 0xAA);
    kEndHdmaShadow.Set(0x80);
    EndSetColourMath();
    EndStartFixedColourLines();
    EXPECT_EQ(R8(0x03007131), 1);
    // The bytes follow the console's DMA channel registers, here from $4320: mode 0, target $2132
    // (fixed colour), table at 0xBA98 in bank 0xF1. The bytes still at 0xAA are ones the routine
    // must not touch.
    const uint8_t channel[16] = {0x00, 0x32, 0x98, 0xBA, 0xF1, 0xAA, 0xAA, 0xF1,
                                 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(R8(0x03007320 + i), channel[i]) << i;
    // Bit 2, for channel 2, is added to the shadow, and bit 7 that was set before must survive.
    EXPECT_EQ(kEndHdmaShadow.Get(), 0x84);
    EndSelectTileRowsA();
    EXPECT_EQ(R16(0x02000091) | R8(0x02000093) << 16, 0xF1083Cu);
    EndSelectTileRowsB();
    EXPECT_EQ(R16(0x02000091) | R8(0x02000093) << 16, 0xF107C4u);
}

// The host's video memory is larger than the console's 64 KB, so the clear has to stop after byte
// 0xFFFF.
TEST_F(EndObjectsTest, VideoMemoryClearReachesSixtyFourKilobytes) {
    uint8_t* vram = EmuMemory::Vram();
    std::memset(vram, 0x5A, kEmuVramSize);
    EndClearVideoMemory();
    for (uint32_t i = 0; i < 0x10000; ++i) ASSERT_EQ(vram[i], 0) << i;
    EXPECT_EQ(vram[0x10000], 0x5A);
}

// The length is tested before a tile of 16 bytes, and a tile once begun goes out whole: 0x18 bytes
// reach into a second tile, so 2 * 16 = 32 words are sent, and length 0 sends none. The eight zero
// words are the upper two bit planes of a 4-bit tile.
TEST_F(EndObjectsTest, TwoBitTilesUploadAsEightWordsAndEightZerosWhileBelowTheLength) {
    struct Case {
        uint32_t length, words;
    };
    for (const Case& c : {Case{0x40, 64}, Case{0x18, 32}, Case{0, 0}}) {
        SCOPED_TRACE(c.length);
        uint8_t* vram = EmuMemory::Vram();
        std::memset(vram, 0xEE, 0x400);
        for (uint32_t i = 0; i < 0x40; ++i) W8(0x02005000 + i, i + 1);
        W16(0x020000E7, 0x5000);
        W8(0x020000E9, 0x7E);
        W16(0x020000EB, c.length);
        // Y is the destination in words: 0x0100 is byte 0x200 of video memory.
        EmuSetY(0x0100);
        EndUpload2bppTiles();
        for (uint32_t w = 0; w < c.words; ++w) {
            const uint32_t tile = w / 16, k = w % 16;
            // For tile 1 and word 2 the source offsets are 20 and 21, holding 21 and 22, so the
            // word is 0x1615.
            const uint32_t expected = k < 8 ? (tile * 16 + 2 * k + 1) | (tile * 16 + 2 * k + 2) << 8 : 0;
            ASSERT_EQ(vram[0x200 + 2 * w] | vram[0x201 + 2 * w] << 8, expected) << w;
        }
        EXPECT_EQ(vram[0x200 + 2 * c.words], 0xEE);
    }
}

TEST_F(EndObjectsTest, PackedScreenGraphicsReachTheirVideoWords) {
    std::vector<uint8_t> first(0x1A20), second(0x400);
    for (uint32_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i * 7 + i / 256);
    for (uint32_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint8_t>(i * 3);
    const uint32_t streams[2] = {0x08300000, 0x08310000};
    const std::vector<uint8_t> packed[2] = {LzssEncode(first), LzssEncode(second)};
    for (int b = 0; b < 2; ++b) {
        for (uint32_t i = 0; i < packed[b].size(); ++i) RomImageSandbox::At(streams[b] + i) = packed[b][i];
        // Worked for the first stream with a ROM base of 0x08000000: 0x300000 + 0xE81B2 =
        // 0x3E81B2, stored as B2 81 BE, the bank byte being 0x80 + 0x3E.
        const uint32_t relocated = streams[b] + 0xE81B2 - kEmuRomBase;  // as the pointer names it
        RomImageSandbox::At(0x0873AE8C + 3 * b) = relocated & 0xFF;
        RomImageSandbox::At(0x0873AE8D + 3 * b) = (relocated >> 8) & 0xFF;
        RomImageSandbox::At(0x0873AE8E + 3 * b) = 0x80 + (relocated >> 16);
    }
    EndLoadPackedScreenGraphics();
    uint8_t* vram = EmuMemory::Vram();
    for (uint32_t i = 0; i < first.size(); ++i) ASSERT_EQ(vram[0x8000 + i], first[i]) << i;
    // The second block arrives as words whose high byte is raised by 0x80, wrapping at 256: source
    // bytes 6 and 9 become 6 and 0x89.
    for (uint32_t i = 0; i < second.size(); i += 2) {
        ASSERT_EQ(vram[0xA000 + i], second[i]) << i;
        ASSERT_EQ(vram[0xA001 + i], (second[i + 1] + 0x80) & 0xFF) << i;
    }
}

}  // namespace

}  // namespace ending_object_tasks_test
