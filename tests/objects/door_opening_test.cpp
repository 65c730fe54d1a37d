// Doors faced up and down: the open block in the map and in the renderer's cells, the
// record of the change, the redraw state and the sound; the doors that stay closed; the
// full list and the top of the map.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/objects/leader_steps.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/leader_field.h"

namespace door_opening_test {

namespace {

using W = FieldObjectWorld;
using namespace leader_field;

// A field map picture in the renderer's sheet slot, so that its cell buffer takes writes:
// held in a buffer of the test and taken out again afterwards.
class RendererCells {
public:
    // The slot is found first and copied into saved_ before the body points it at block_, which
    // holds because slot_ is declared ahead of saved_. The maps are loaded last, once the pointers
    // and sizes describe the new buffer.
    RendererCells() : slot_(GfxGetTextureSlot(146)), saved_(*slot_), block_(1024 + 512 + 1024 + 512 * 1024) {
        slot_->pixels = block_.data();
        slot_->extra = block_.data() + 1024;
        slot_->extraLength = 512;
        slot_->blockSize = static_cast<uint32_t>(block_.size());
        GfxLoadPictureMaps();
    }
    // The slot gets its old contents back before the maps are loaded again, and both happen while
    // block_ still exists, since members are destroyed after this body. In the other order the
    // maps would be loaded from a buffer that is about to be freed.
    ~RendererCells() {
        *slot_ = saved_;
        GfxLoadPictureMaps();
    }
    // A row of the picture map is 16 cells, so (8, 6) is index 104.
    static uint8_t Cell(int x, int y) { return GfxGetFieldAtlas().pictureMap[0][y * 16 + x]; }
    static void Fill(uint8_t v) {
        for (uint8_t& c : GfxGetFieldAtlas().pictureMap[0]) c = v;
    }

private:
    TextureSlot* slot_;
    TextureSlot saved_;
    std::vector<uint8_t> block_;
};

class DoorOpening : public ::testing::Test, public LeaderField {
protected:
    RendererCells cells_;

    // Y = 0 selects record 0, and 0x1234 in A is neither answer, so a result the routine failed to
    // write would show. It answers 1 for an opened door and 0 for a refused one, and the zero
    // source has to agree with A.
    static uint32_t Open(uint8_t facing) {
        W::Set(0, obj::kFacing, facing);
        EmuSetY(0);
        EmuSetA(0x1234);
        ObjOpenFacedDoor();
        EXPECT_EQ(EmuZeroSource, EmuGetA());
        return EmuGetA();
    }
    // The length counts bytes, two for each recorded door.
    static uint16_t ListLength() { return wram::kChangedTileListLength.Get(); }
    // Map rows are 256 bytes apart, unlike the 16 of the renderer's cells: (8, 7) is at offset
    // 1800.
    static uint8_t Map(int x, int y) { return EmuMapRead8(wram::kLayerMap0 + x + 256 * y); }
};

TEST_F(DoorOpening, DoorsFacedUpAndDown) {
    struct Case {
        const char* what;
        uint8_t tile;
        uint8_t facing;
        int doorY;  // the faced cell
        int left, top, width;
        uint8_t top0, bottom0;  // the block's cells in the leader's column
    };
    const Case cases[] = {
        {"0x15 above", kDoorA, 0, 7, 8, 6, 1, 0x04, 0x14},
        {"0x15 below", kDoorA, 2, 9, 8, 8, 1, 0x04, 0x14},
        {"0x17 above", kDoorB, 0, 7, 8, 6, 1, 0x06, 0x16},
        {"0x17 below", kDoorB, 2, 9, 8, 8, 1, 0x06, 0x16},
        {"0x1C above", kDoorWide, 0, 7, 7, 6, 3, 0x09, 0x19},
        {"0x1C below", kDoorWide, 2, 9, 7, 8, 3, 0x09, 0x19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The filler differs from the 0 expected inside the block, so a cleared cell can be told
        // from an untouched one.
        RendererCells::Fill(0x77);
        Put(8, c.doorY, c.tile);
        // Two doors are already listed, so the new entry belongs at byte 4 and the length has to
        // end at 6.
        wram::kChangedTileListLength.Set(4);
        EXPECT_EQ(Open(c.facing), 1);
        // The block covers the door's row and the row above it: below the leader that is
        // the leader's own row.
        EXPECT_EQ(Map(8, c.top), c.top0);
        EXPECT_EQ(Map(8, c.top + 1), c.bottom0);
        if (c.width == 3) {
            EXPECT_EQ(Map(7, c.top), 0x08);
            EXPECT_EQ(Map(9, c.top + 1), 0x1A);
        }
        EXPECT_EQ(Map(c.left + c.width, c.top), kFloor) << "nothing right of the block";
        for (int y = c.top; y < c.top + 2; ++y)
            for (int x = c.left; x < c.left + c.width; ++x) EXPECT_EQ(RendererCells::Cell(x, y), 0) << x << "," << y;
        EXPECT_EQ(RendererCells::Cell(c.left + c.width, c.top), 0x77);
        EXPECT_EQ(ListLength(), 6);
        // An entry is the block's top left cell with x in the low byte and y in the high byte: the
        // wide door above the leader gives 7 + 256 * 6 = 0x0607.
        EXPECT_EQ(EmuMapRead16(wram::kChangedTileList + 4), c.left + 256 * c.top);
        EXPECT_EQ(EmuMapRead8(0x0200055A), 4);
        EXPECT_EQ(EmuMapRead8(0x02001301), 0x2C) << "the door sound";
        EXPECT_EQ(EmuMapRead8(0x02001302), 0x80);
    }
}

TEST_F(DoorOpening, DoorsThatStayClosed) {
    struct Case {
        const char* what;
        uint8_t facing;
        uint8_t tile;
        bool doorwayTaken;
        uint8_t own, level;
        uint8_t property;
    };
    // 0x27 carries the door bit 0x20 and 0x07 lacks it. The wall is given 0x27 too, so that row
    // shows that the bit alone is not enough and the tile number also counts.
    const Case cases[] = {
        {"facing right", 1, kDoorA, false, 0x01, 1, 0x27},
        {"facing left", 3, kDoorA, false, 0x01, 1, 0x27},
        {"no door bit", 0, kDoorA, false, 0x01, 1, 0x07},
        {"door bit on a tile of no tile", 0, kDoorA, false, 0x01, 1, 0xF7},
        {"another tile", 0, kWall, false, 0x01, 1, 0x27},
        {"an object in the doorway", 0, kDoorA, true, 0x01, 1, 0x27},
        {"above a two-level tile at level 2", 0, kDoorA, false, 0x04, 2, 0x27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Put(8, 7, c.tile);
        W::SetProperty(c.tile, c.property);
        if (c.doorwayTaken) W::SetGrid(8, 7, 0x22);
        EmuMapWrite8(0x020000B8, c.own);
        SetLevel(c.level);
        // The copy is taken after the setup, so a difference afterwards can come only from the
        // refused opening.
        std::vector<uint8_t> before(EmuMemory::WorkRam() + 0x10000, EmuMemory::WorkRam() + 0x10000 + 0x1000);
        EXPECT_EQ(Open(c.facing), 0);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuMemory::WorkRam() + 0x10000));
        EXPECT_EQ(ListLength(), 0);
        EXPECT_EQ(EmuMapRead8(0x0200055A), 0);
        EXPECT_EQ(EmuMapRead8(0x02001301), 0);
    }
}

TEST_F(DoorOpening, TheListCountsTwentyFourDoorsThenOpensUnrecorded) {
    // 0x2E bytes are 23 entries, which leaves room for one more before the limit of 0x30.
    wram::kChangedTileListLength.Set(0x2E);
    Put(8, 7, kDoorA);
    EXPECT_EQ(Open(0), 1);
    EXPECT_EQ(ListLength(), 0x30) << "the 24th door is counted";
    EXPECT_EQ(EmuMapRead16(wram::kChangedTileList + 0x2E), 8 + 256 * 6);

    Reset();
    wram::kChangedTileListLength.Set(0x30);
    Put(8, 9, kDoorB);
    EXPECT_EQ(Open(2), 1) << "a full list does not keep the door shut";
    EXPECT_EQ(Map(8, 9), 0x16);
    EXPECT_EQ(ListLength(), 0x30);
    EXPECT_EQ(EmuMapRead16(wram::kChangedTileList + 0x30), 0) << "nothing past the list";
    // The last slot is still 0 from the reset, so the unrecorded door did not overwrite an older
    // entry either.
    EXPECT_EQ(EmuMapRead16(wram::kChangedTileList + 0x2E), 0);
}

TEST_F(DoorOpening, ADoorAboveRowOneIsRefused) {
    for (uint8_t y : {0, 1}) {
        SCOPED_TRACE(int(y));
        Reset();
        Stand(8, y, 0);
        // For a leader on row 0 the row above wraps to 15. On row 1 the door is on row 0, and its
        // block would need a row -1.
        Put(8, (y - 1) & 0x0F, kDoorA);
        EXPECT_EQ(Open(0), 0);
        EXPECT_EQ(ListLength(), 0);
        EXPECT_EQ(EmuMapRead8(0x0200055A), 0);
    }
    // From row 2 the block starts at row 0.
    Reset();
    Stand(8, 2, 0);
    Put(8, 1, kDoorA);
    EXPECT_EQ(Open(0), 1);
    EXPECT_EQ(Map(8, 0), 0x04);
    EXPECT_EQ(Map(8, 1), 0x14);
}

}  // namespace

}  // namespace door_opening_test
