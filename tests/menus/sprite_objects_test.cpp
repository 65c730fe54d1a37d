// Sprite objects: slot graphics loaded at once or queued, objects placed, animated,
// blinking and cycling on the shared timers, figures, and the table upload.
#include "menus/sprite_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/memory_map.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"

namespace sprite_objects_test {
namespace {

using namespace hh_resource_builder;

// Runs the sprite system against emulated video memory and checks the bytes that arrive there.
// Graphics loads either write directly or put transfers on a task list, which take effect once a
// test calls Run, the point where a VBlank would fall. SetObject gives an object the palette and
// tile block of its slot, and BuildOam turns the objects and the shared phase bits into table
// entries, queueing their upload. The fixture owns the list and the palette buffer that the system
// points to, so both must outlast its use.
constexpr uint32_t kSpriteTiles = 0x06010000;

class SpriteObjectsTest : public HhScreenTest {
protected:
    void SetUp() override {
        HhScreenTest::SetUp();
        // Slot 0: two frames of one sprite each (tiles 1 and 2), an animation 0 of
        // frames 1, 0; one 32-byte tile; three colours.
        Keep("sprite_slot_00_frames", FrameList({{{0, 0, 1}}, {{0, 0, 2}}, {{0, 0, 3}}, {{0, 0, 4}}}, {{{1, 2}, {0, 2}}}));
        Keep("sprite_slot_00_tiles", TileSet(1));
        Keep("sprite_slot_00_palette", Palette({0x11, 0x22, 0x33}));
        sys_ = std::make_unique<cAobAnmSys>();
        sys_->taskList = &tasks_;
        // 1024 bytes are 512 two-byte colours, and the objects' half starts at 256. Object palette
        // p begins at 256 + 16 x p, so palette 6 is at 256 + 96.
        palette_ = static_cast<uint16_t*>(MenuArenaTake(1024));
        sys_->paletteBuffer = palette_;
    }
    void TearDown() override {
        sys_.reset();
        tasks_.Clear();
        MenuArenaGive(palette_);
        for (const char* n : {"sprite_slot_00_frames", "sprite_slot_00_tiles", "sprite_slot_00_palette"})
            MenuRegisterProgramData(n, nullptr, 0);
        HhScreenTest::TearDown();
    }
    // Builds frame f and runs the queued transfers; answers the entries shown (not hidden).
    int Frame(uint16_t f) {
        sys_->BuildOam(f);
        tasks_.Run();
        int shown = 0;
        // An entry is two 32-bit words, so entry i starts at word 2 x i. Bits 8-9 of that word
        // equal to binary 10 hide the sprite; the other three values count as shown.
        for (int i = 0; i < 128; ++i) shown += (Oam32(2 * i) & 0x0300) != 0x0200 ? 1 : 0;
        return shown;
    }

    std::unique_ptr<cAobAnmSys> sys_;
    cTaskList tasks_;
    uint16_t* palette_ = nullptr;
};

TEST_F(SpriteObjectsTest, ConstructionHidesTheWholeTableAtOnce) {
    for (int i = 0; i < 128; ++i) ASSERT_EQ(Oam32(2 * i), 0x0200u) << i;
    // -1 marks a figure slot with no tiles uploaded; 0 is already a valid set.
    EXPECT_EQ(sys_->jobSet[21], -1);
    EXPECT_EQ(sys_->slotCount, 27);
    EXPECT_EQ(tasks_.head, nullptr);
}

TEST_F(SpriteObjectsTest, ImmediateLoadsClearWholeBlocksAndFillThePaletteBuffer) {
    std::memset(Vram(kSpriteTiles + 512 * 3), 0xEE, 1024);
    sys_->LoadObjectGraphics(0, 3, 6, true);
    const uint8_t* block = Vram(kSpriteTiles + 512 * 3);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[31], 1);
    EXPECT_EQ(block[32], 0) << "the rest of the 512-byte block is cleared";
    EXPECT_EQ(block[511], 0);
    EXPECT_EQ(block[512], 0xEE);
    EXPECT_EQ(palette_[256 + 96], 0x11);
    EXPECT_EQ(palette_[256 + 98], 0x33);
    EXPECT_EQ(palette_[256 + 99], 0);
    EXPECT_EQ(sys_->slots[0].tileBlock, 3);
    EXPECT_EQ(sys_->slots[0].object.paletteOffset, 6);
    EXPECT_EQ(tasks_.head, nullptr) << "nothing queued";
}

TEST_F(SpriteObjectsTest, QueuedFigureSlotsClearThenCopyTheirRomTilesAndPalette) {
    std::vector<uint8_t> tiles(800), colours(32);
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(i % 251 + 1);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(0x80 + i);
    PutRom(0x085FE83E + 800 * 5, tiles);  // slot 9: character 5
    PutRom(0x085FE55E + 32 * 5, colours);
    // Marks three blocks. The 800 bytes round up to two, so blocks 10 and 11 are cleared to their
    // ends and block 12 keeps its marker.
    std::memset(Vram(kSpriteTiles + 512 * 10), 0xEE, 1536);
    sys_->LoadObjectGraphics(9, 10, 2, false);
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 10)[0], 0xEE) << "queued: nothing before the VBlank";
    tasks_.Run();
    EXPECT_EQ(std::memcmp(Vram(kSpriteTiles + 512 * 10), tiles.data(), 800), 0);
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 10)[800], 0);
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 10)[1023], 0);
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 12)[0], 0xEE);
    // The queued load reaches palette memory itself, where the immediate one fills the buffer.
    // Object colours start at byte 0x200, and palette 2 lies 2 x 32 = 64 bytes further.
    EXPECT_EQ(std::memcmp(EmuMemory::Palette() + 0x200 + 64, colours.data(), 32), 0);
    EXPECT_EQ(sys_->slots[9].object.paletteOffset, 2);
}

TEST_F(SpriteObjectsTest, OutOfRangeBlocksAndPalettesAndAnExhaustedPoolTransferNothing) {
    // Block 64 and palette 16 are each one past the end: object tile memory is 32 KB, or 64 blocks
    // of 512 bytes, with 16 object palettes.
    sys_->LoadObjectGraphics(0, 64, 0, false);
    sys_->LoadObjectGraphics(0, 0, 16, false);
    EXPECT_EQ(tasks_.head, nullptr);
    // A load takes one task from each of three pools of five, so loads 0 to 4 queue 5 x 3 = 15
    // transfers and load 5 is dropped whole.
    for (int i = 0; i < 6; ++i) sys_->LoadObjectGraphics(0, i, i, false);
    int queued = 0;
    for (cTask* t = tasks_.head; t != nullptr; t = t->next) ++queued;
    EXPECT_EQ(queued, 15) << "five of each pool; the sixth load finds none idle";
    tasks_.Run();
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 4)[0], 1);
    EXPECT_EQ(Vram(kSpriteTiles + 512 * 5)[0], 0);
    EXPECT_EQ(sys_->GetCopyTaskA(), &sys_->copyPoolA[0]) << "idle again after the VBlank";
}

TEST_F(SpriteObjectsTest, ObjectsTakeTheSlotPaletteAndTileBlockAndAnimateOrShowTheirFrame) {
    sys_->LoadObjectGraphics(0, 2, 7, true);
    // The last argument is the palette: 255 takes the slot's own, here 7, while a number such as 9
    // is used as given.
    sys_->SetObject(3, 0, 2, 0, 255);
    EXPECT_EQ(sys_->objects[3].paletteNo, 7);
    EXPECT_EQ(sys_->objects[3].tileBlock, 2);
    EXPECT_EQ(sys_->objects[3].player.playFlags & cAobAnm::kPlaying, 0) << "word 6 of the resource is 0";
    sys_->SetObject(4, 0, 0, 0, 9);
    EXPECT_EQ(sys_->objects[4].paletteNo, 9);
    sys_->objects[3].x = 40;
    sys_->objects[3].y = 20;
    sys_->objects[3].objFlags = 1;
    sys_->objects[4].used = 0;
    // Object 3 lands in table entry 0, because entries are packed as they are drawn and not kept
    // at the object's index.
    ASSERT_EQ(Frame(0), 1);
    // Frame 2 of slot 0: tile 3 + 16 x block 2; priority 1; palette 7.
    EXPECT_EQ(Oam32(0), 20u | 40u << 16);
    EXPECT_EQ(Oam32(1) & 0xFFFF, 35u | 1u << 10 | 7u << 12);

    // A resource whose word 6 is non-zero plays the start animation.
    Bytes animated = FrameList({{{0, 0, 1}}, {{0, 0, 2}}}, {{{1, 2}, {0, 2}}});
    PutLe16(animated, 6, 1);
    Keep("sprite_slot_00_frames", animated);
    // The resource under this name was replaced, so the slot table is built again to pick it up.
    // Tile block 2 survives this, as the tiles below show.
    sys_->DefaultSlotTable(sys_->defaultRows);
    sys_->objects[5].player.playFlags = cAobAnm::kLoop;
    sys_->SetObject(5, 0, 0, 0, 255);
    sys_->objects[5].player.playFlags |= cAobAnm::kPlaying;
    sys_->objects[3].used = 0;
    std::vector<uint32_t> tiles;
    for (uint16_t f = 1; f <= 5; ++f) {
        ASSERT_EQ(Frame(f), 1);
        tiles.push_back(Oam32(1) & 0x3FF);
    }
    // The animation holds frame 1 (tile 2 + 32 = 34) for two frames, then frame 0 (tile 33) for
    // two, and starts over on the fifth.
    EXPECT_EQ(tiles, (std::vector<uint32_t>{34, 34, 33, 33, 34}));
}

TEST_F(SpriteObjectsTest, BlinkingObjectsShowInFourFrameRunsAndAnEmptyFrameUploadsOnce) {
    sys_->SetObject(0, 0, 0, 0, 255);
    sys_->objects[0].player.playFlags = cAobAnmSys::kBlink;
    std::vector<int> shown;
    for (uint16_t f = 0; f < 17; ++f) shown.push_back(Frame(f));
    // Visibility changes at frames 5, 9 and 13, one frame after the four-frame timer steps at 4, 8
    // and 12, so the first hidden run lasts five frames.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));

    sys_->ClearObjects();
    sys_->BuildOam(21);
    EXPECT_TRUE(sys_->oamTask.IsQueued()) << "once, to hide what the last frame showed";
    tasks_.Run();
    EXPECT_EQ(Oam32(0), 0x0200u);
    sys_->BuildOam(22);
    EXPECT_FALSE(sys_->oamTask.IsQueued());
}

TEST_F(SpriteObjectsTest, SharedTimersStepThePhaseBitsAtTheirOwnPeriods) {
    // The frames at which each group of phase bits changes, and the cycled frames it gives.
    struct Group {
        uint8_t mask;
        int period;
    };
    const Group groups[] = {{0x01, 4}, {0x02, 16}, {0x04, 13}, {0x18, 11}, {0xE0, 7}};
    uint8_t before = sys_->phase;
    std::vector<std::vector<int>> changes(5);
    for (uint16_t f = 0; f <= 60; ++f) {
        sys_->BuildOam(f);
        for (int g = 0; g < 5; ++g)
            if (((before ^ sys_->phase) & groups[g].mask) != 0) changes[g].push_back(f);
        before = sys_->phase;
    }
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        ASSERT_GE(changes[g].size(), 2u);
        for (size_t i = 0; i < changes[g].size(); ++i) EXPECT_EQ(changes[g][i], groups[g].period * static_cast<int>(i + 1));
    }

    // Cycling objects show base frame + the counter of their flag.
    sys_->phase = 0x40 | 0x10 | 0x04;  // bits 5-7: 2, bits 3-4: 2, bit 2: 1
    const struct {
        uint16_t flag;
        uint32_t tile;
    } cycles[] = {{cAobAnmSys::kCycle8, 3}, {cAobAnmSys::kCycle4, 3}, {cAobAnmSys::kCycle2, 2}, {0, 1}};
    // Frame n of slot 0 shows tile n + 1, so a counter of 2 gives tile 3, and no flag leaves base
    // frame 0 with tile 1.
    for (const auto& c : cycles) {
        sys_->SetObject(0, 0, 0, 0, 255);
        sys_->objects[0].player.playFlags = c.flag;
        sys_->phase = 0x40 | 0x10 | 0x04;
        // With the five timers stamped 100, no time has passed when frame 100 is built, so none
        // steps and the phase set above is the one drawn.
        sys_->timestamps[0] = sys_->timestamps[1] = sys_->timestamps[2] = sys_->timestamps[3] = sys_->timestamps[4] = 100;
        ASSERT_EQ(Frame(100), 1);
        EXPECT_EQ(Oam32(1) & 0x3FF, c.tile) << "flag " << c.flag;
    }
}

TEST_F(SpriteObjectsTest, FiguresDrawOnlyOnceUploadedAndWalkOnTheSecondTimer) {
    std::vector<uint8_t> sheet(0x16A0);
    // Each byte holds the number of its 32-byte tile, 0 to 180, so a byte read back from video
    // memory tells which sheet tile it came from.
    for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = static_cast<uint8_t>(i / 32);
    PutRom(0x08760000 + 0x16A0 * 2, sheet);
    sys_->SetObject(7, 27 + 2, 0, 0, 255);
    sys_->objects[7].x = 10;
    sys_->objects[7].y = 30;
    EXPECT_EQ(Frame(0), 0) << "figure 2 was never uploaded";

    sys_->UploadTileSet(2, 1);
    EXPECT_EQ(sys_->jobSet[2], 1);
    const uint32_t first = kSpriteTiles + 32 * (512 + 12);
    // The tiles are gathered from the sheet, not copied as one run: places 0, 2, 7 and 11 receive
    // sheet tiles 30, 40, 51 and 55.
    EXPECT_EQ(Vram(first)[0], 30);
    EXPECT_EQ(Vram(first + 32 * 2)[0], 40);
    EXPECT_EQ(Vram(first + 32 * 7)[0], 51);
    EXPECT_EQ(Vram(first + 32 * 11)[31], 55);

    ASSERT_EQ(Frame(1), 2);
    // 16 x 16 then 16 x 8 below it; tiles from 512 + 12; palette 4 + 10.
    EXPECT_EQ(Oam32(0), 30u | (0x4000u | 10) << 16);
    EXPECT_EQ(Oam32(1) & 0xFFFF, (524u & 0x3FF) | 14u << 12);
    // The lower part starts at 30 + 16 = 46 and uses tile 524 + 4 = 528, after the upper part's
    // four tiles. Its own two make six per frame, so frame 1 starts at 530.
    EXPECT_EQ(Oam32(2), (0x4000u | 46) | 10u << 16);
    EXPECT_EQ(Oam32(3) & 0x3FF, 528u & 0x3FF);

    sys_->objects[7].player.playFlags = cAobAnmSys::kWalk;
    ASSERT_EQ(Frame(2), 2);
    EXPECT_EQ(Oam32(0) & 0xFF, 29u) << "phase bit 1 clear: frame 1, one pixel up";
    EXPECT_EQ(Oam32(1) & 0x3FF, (524u + 6) & 0x3FF);
    // The 16-frame timer has not stepped by frame 3, so the test sets its bit by hand.
    sys_->phase |= 2;
    ASSERT_EQ(Frame(3), 2);
    EXPECT_EQ(Oam32(0) & 0xFF, 30u);
    EXPECT_EQ(Oam32(1) & 0x3FF, 524u & 0x3FF);
}

TEST_F(SpriteObjectsTest, EachFigureSlotDrawsInItsOwnPalette) {
    // Indexed by figure slot. The draw adds 10, which puts figures in palettes 10 to 15; an offset
    // above 5 would overflow the four palette bits.
    const uint32_t offsets[cJobObj::kFigureSlots] = {2, 1, 4, 4, 0, 0, 0, 3, 3, 4, 5, 3, 3, 5, 1, 0, 0, 3, 2, 1, 0, 2};
    for (int s = 0; s < cJobObj::kFigureSlots; ++s) {
        sys_->jobSet[s] = 0;
        OamBuffer oam;
        sys_->Draw(oam, s, 0, 10, 30, 0);
        ASSERT_EQ(oam.count, 2) << s;
        EXPECT_EQ(oam.Entries()[1] >> 12 & 15, offsets[s] + 10) << s;
        EXPECT_EQ(oam.Entries()[3] >> 12 & 15, offsets[s] + 10) << s;
    }
}

TEST_F(SpriteObjectsTest, ClearObjectsReleasesTheFirst85EntriesOnly) {
    for (int e : {0, 84, 85, 127}) sys_->SetObject(e, 0, 0, 0, 255);
    sys_->ClearObjects();
    EXPECT_EQ(sys_->objects[0].used, 0);
    EXPECT_EQ(sys_->objects[84].used, 0);
    EXPECT_EQ(sys_->objects[85].used, 1);
    EXPECT_EQ(sys_->objects[127].used, 1);
}

}  // namespace
}  // namespace sprite_objects_test
