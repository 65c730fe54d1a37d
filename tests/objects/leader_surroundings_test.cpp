// The leader's surroundings: the twelve tiles and property bytes read around it, the sprite
// slot, and the sprite priorities from its tile, held back over half of a diagonal step.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/objects/leader_steps.h"
#include "native/object_motion.h"
#include "support/field_objects.h"

namespace leader_surroundings_test {

namespace {

using W = FieldObjectWorld;

// Checks the routines that look at the map around the leader, object 0, and turn what they find
// into sprite attributes. One copies twelve tiles and the property bytes of two of them into work
// RAM; others read those bytes to choose the sprite slot and the two priority attributes. A
// diagonal step parks its result in the global ObjPendingPriorityChange, and a later call writes
// it once the leader's y reaches mid-tile. That record outlives a test, so the fixture empties it
// before and after, with object -1 meaning that nothing waits.
class LeaderSurroundings : public ::testing::Test {
protected:
    FieldObjectWorld world_;

    LeaderSurroundings() {
        W::List({W::Offset(0)});
        W::Place(0, 5, 5, 0xC1, obj::kModePlayer);
        ObjPendingPriorityChange = {-1, 0, 0, 0};
    }
    ~LeaderSurroundings() override { ObjPendingPriorityChange = {-1, 0, 0, 0}; }

    // The twelve bytes are four rows of three, indexed 3 * row + column, starting two rows above
    // the leader. So 4 is the tile above, 7 the leader's own, 5 up-right, 9 down-left and 11
    // down-right.
    static uint8_t Neighbour(int k) { return EmuMapRead8(wram::kLeaderNeighbourTiles + k); }
    static void SetNeighbour(int k, uint8_t tile) { EmuMapWrite8(wram::kLeaderNeighbourTiles + k, tile); }
    static uint8_t Own1() { return EmuMapRead8(wram::kMaskFlagsB8); }
    static void SetOwn1(uint8_t v) { EmuMapWrite8(wram::kMaskFlagsB8, v); }
    static void SetLevel(uint8_t v) { EmuMapWrite8(wram::kMaskFlagB2, v); }
    static uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
};

TEST_F(LeaderSurroundings, ReadsTwelveTilesWrappingTheRowsAndColumnsAroundTheLeader) {
    wram::kLayer0WidthMask.Set(0x3F);
    wram::kLayer0HeightMask.Set(0x1F);
    // Every cell gets a tile number from its place, so that a wrong cell shows.
    for (uint32_t row = 0; row < 0x22; ++row)
        for (uint32_t col = 0; col < 4; ++col) W::SetTile(col, row, static_cast<uint8_t>(0x10 * (row & 0x0F) + col + 1));
    // Pixel positions give cells by dropping the low four bits: x 0x13 is column 1 and y 0x01 is
    // row 0. The two rows above therefore have to wrap to 0x1E and 0x1F under the height mask.
    W::Set16(0, obj::kX, 0x0013);
    W::Set16(0, obj::kY, 0x0001);
    W::SetTile(1, 0x1F, 0x99);  // above the leader
    W::SetTile(1, 0, 0x77);     // its own tile
    W::SetProperty(0x99, 0xA1, 0xA2);
    W::SetProperty(0x77, 0xB1, 0xB2);
    // Nonzero starting values for the data bank and A, so that the zeros expected below must come
    // from the call.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    EmuSetA(0x55);

    ObjReadLeaderNeighbourhood();

    const uint32_t rows[4] = {0x1E, 0x1F, 0, 1};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Neighbour(3 * r + c), EmuMapRead8(wram::kLayerMap0 + 256 * rows[r] + c)) << "row " << r << " col " << c;
    EXPECT_EQ(Neighbour(4), 0x99);
    EXPECT_EQ(Neighbour(7), 0x77);
    EXPECT_EQ(wram::kLeaderAboveProperty1.Get(), 0xA1);
    EXPECT_EQ(wram::kLeaderAboveProperty2.Get(), 0xA2);
    EXPECT_EQ(Own1(), 0xB1);
    EXPECT_EQ(wram::kLeaderOwnProperty2.Get(), 0xB2);
    EXPECT_EQ(DataBank(), 0);
    EXPECT_EQ(EmuGetA(), 0);
    // Columns 0 and 2 bound the three that were read, and 0x1E00 has the first row, 0x1E, in its
    // high byte and column 0 in its low byte.
    EXPECT_EQ(EmuMapRead8(wram::kScratch1A.address), 0);
    EXPECT_EQ(EmuMapRead8(wram::kScratch1A.address + 2), 2);
    EXPECT_EQ(wram::kScratch1E.Get(), 0x1E00);
}

TEST_F(LeaderSurroundings, LeadersOwnRowIsReadUnmaskedTheOthersWrap) {
    // Row 0x11 lies beyond a 16-row map: it is read as it is, the row below wraps to 2.
    W::Set16(0, obj::kX, 0x50);
    W::Set16(0, obj::kY, 0x110);
    W::SetTile(5, 0x11, 0x31);
    W::SetTile(5, 0x01, 0x32);  // what a masked row would read
    W::SetTile(5, 0x02, 0x33);
    W::SetTile(5, 0x00, 0x34);
    ObjReadLeaderNeighbourhood();
    EXPECT_EQ(Neighbour(7), 0x31);
    EXPECT_EQ(Neighbour(10), 0x33);
    EXPECT_EQ(Neighbour(4), 0x34);
}

TEST_F(LeaderSurroundings, SpriteSlotReturnsToNormalOnlyOffTwoLevelTiles) {
    struct Case {
        uint16_t slot;
        uint8_t own, above;
        uint16_t expect;
    };
    // Bit 0x04 in either property byte keeps the slot. 0x0C contains that bit and so keeps 0x01B8;
    // 0xFB has the others but not that one, so the slot goes to 0x00F8. The last row shows that
    // the reset does not depend on the slot being 0x01B8.
    const Case cases[] = {
        {0x01B8, 0x00, 0x00, 0x00F8}, {0x01B8, 0x04, 0x00, 0x01B8}, {0x01B8, 0x00, 0x0C, 0x01B8},
        {0x01B8, 0xFB, 0xFB, 0x00F8}, {0x00F8, 0x04, 0x04, 0x00F8}, {0x0123, 0x00, 0x00, 0x00F8},
    };
    for (const Case& c : cases) {
        wram::kLeaderSpriteSlot.Set(c.slot);
        SetOwn1(c.own);
        wram::kLeaderAboveProperty1.Set(c.above);
        ObjResetLeaderSpriteSlot();
        EXPECT_EQ(wram::kLeaderSpriteSlot.Get(), c.expect) << std::hex << c.slot << " " << int(c.own) << " " << int(c.above);
    }
}

TEST_F(LeaderSurroundings, PriorityFromTileOnlyRaisesWhatTheTileAsks) {
    struct Case {
        const char* what;
        uint8_t property, level, upper, lower;
        uint8_t expectUpper, expectLower;
    };
    // Property bit 0x08 ORs 0x10 into the upper attribute and bit 0x10 does the same to the lower,
    // so 0x21 becomes 0x31 but 0x11 stays 0x11. Bit 0x04 at level 1 sets both priority bits of the
    // upper half, turning 0x11 into 0x31. At level 2 it suppresses the changes, even with 0x08 and
    // 0x10 set.
    const Case cases[] = {
        {"plain tile", 0x00, 1, 0x21, 0x22, 0x21, 0x22},
        {"upper in front", 0x08, 1, 0x21, 0x22, 0x31, 0x22},
        {"upper already has bit 4", 0x08, 1, 0x11, 0x22, 0x11, 0x22},
        {"lower in front", 0x10, 1, 0x21, 0x22, 0x21, 0x32},
        {"both", 0x18, 1, 0x21, 0x22, 0x31, 0x32},
        {"two-level, level 1", 0x04, 1, 0x11, 0x22, 0x31, 0x22},
        {"two-level, level 1, lower", 0x14, 1, 0x21, 0x22, 0x31, 0x32},
        {"two-level, level 2", 0x1C, 2, 0x21, 0x22, 0x21, 0x22},
    };
    for (const Case& c : cases) {
        SetOwn1(c.property);
        SetLevel(c.level);
        W::Set(0, obj::kUpperAttribute, c.upper);
        W::Set(0, obj::kLowerAttribute, c.lower);
        ObjSetLeaderPriorityFromTile();
        EXPECT_EQ(W::Get(0, obj::kUpperAttribute), c.expectUpper) << c.what;
        EXPECT_EQ(W::Get(0, obj::kLowerAttribute), c.expectLower) << c.what;
    }

    // A fixed priority leaves everything to the native routine.
    W::Set(0, obj::kBehaviour, 0x04 | 0x01);
    SetOwn1(0x18);
    SetLevel(1);
    // The tile rule alone would leave 0x11 as it is, so reaching 0x31 shows that the fixed
    // priority decided.
    W::Set(0, obj::kUpperAttribute, 0x11);
    W::Set(0, obj::kLowerAttribute, 0x22);
    ObjSetLeaderPriorityFromTile();
    // Control value 4: both halves in front, whatever the tile says.
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x31);
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x32);
}

TEST_F(LeaderSurroundings, DiagonalUpOntoAnInFrontTileWaitsUntilHalfAcross) {
    SetNeighbour(5, 0x60);  // up-right
    W::SetProperty(0x60, 0x08, 0x0F);
    SetOwn1(0x00);
    wram::kLeaderOwnProperty2.Set(0x0E);
    W::Set(0, obj::kUpperAttribute, 0x21);
    W::Set(0, obj::kLowerAttribute, 0x22);
    EmuSetA(0x12);
    EmuSetX(0x34);
    EmuSetY(W::Offset(0));

    // The old attributes go in lower first, then upper. The outcome for the target tile lands only
    // in the pending record: the leader's attributes, its own property bytes and A, X and Y must
    // read the same afterwards.
    ObjDeferDiagonalPriority(5, 0x22, 0x21);
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x21) << "the old look for now";
    EXPECT_EQ(ObjPendingPriorityChange.object, static_cast<int32_t>(W::Offset(0)));
    EXPECT_EQ(ObjPendingPriorityChange.upper, 0x31);
    EXPECT_EQ(ObjPendingPriorityChange.lower, 0x22);
    EXPECT_EQ(Own1(), 0x00);
    EXPECT_EQ(wram::kLeaderOwnProperty2.Get(), 0x0E);
    EXPECT_EQ(EmuGetA(), 0x12);
    EXPECT_EQ(EmuGetX(), 0x34);
    EXPECT_EQ(EmuGetY(), W::Offset(0));

    ObjApplyDeferredGraphics(W::Offset(1));  // another object: nothing
    const uint8_t ys[] = {0x5F, 0x5C, 0x59};
    for (uint8_t y : ys) {
        W::Set(0, obj::kY, y);
        ObjApplyDeferredGraphics(W::Offset(0));
        EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x21) << "y within the tile " << (y & 0x0F);
    }
    // Going up, y within the tile falls from 0x0F, and 8 is the first value that lets the change
    // through; 9 still waits.
    W::Set(0, obj::kY, 0x58);
    ObjApplyDeferredGraphics(W::Offset(0));
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x31);
    EXPECT_EQ(ObjPendingPriorityChange.object, -1);
    W::Set(0, obj::kUpperAttribute, 0x21);
    ObjApplyDeferredGraphics(W::Offset(0));
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x21) << "applied once";
}

TEST_F(LeaderSurroundings, DiagonalDownAppliesPastHalfAndAnUnchangedLookIsNotHeld) {
    SetNeighbour(11, 0x61);  // down-right
    W::SetProperty(0x61, 0x10, 0x0F);
    W::Set(0, obj::kUpperAttribute, 0x21);
    W::Set(0, obj::kLowerAttribute, 0x22);
    EmuSetY(W::Offset(0));
    ObjDeferDiagonalPriority(11, 0x22, 0x21);
    EXPECT_EQ(ObjPendingPriorityChange.lower, 0x32);
    // Going down, the threshold is mirrored: 8 still waits and 9 applies.
    W::Set(0, obj::kY, 0x58);
    ObjApplyDeferredGraphics(W::Offset(0));
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x22);
    W::Set(0, obj::kY, 0x59);
    ObjApplyDeferredGraphics(W::Offset(0));
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x32);

    // A target that gives what the leader had: nothing waits, the record stays as it was.
    SetNeighbour(9, 0x62);
    W::SetProperty(0x62, 0x00, 0x0F);
    W::Set(0, obj::kUpperAttribute, 0x21);
    W::Set(0, obj::kLowerAttribute, 0x22);
    ObjDeferDiagonalPriority(9, 0x22, 0x21);
    EXPECT_EQ(ObjPendingPriorityChange.object, -1);
    EXPECT_EQ(W::Get(0, obj::kUpperAttribute), 0x21);
    EXPECT_EQ(W::Get(0, obj::kLowerAttribute), 0x22);
}

}  // namespace

}  // namespace leader_surroundings_test
