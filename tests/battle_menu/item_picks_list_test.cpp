/*
 * Drives the item list's confirm handler through both of its steps and checks memory after each
 * call. The first confirm holds a list entry. The second compares the cursor's entry with what is
 * held and then uses the item, swaps two records, or moves one item into a held hand. Tests lay
 * out records, a cursor and optionally a held source, call Pick, and read back records, markers,
 * sound requests and the queued redraw. The carry that Pick returns is set only where an item is
 * used. Two tests call the hand-pair check and the record search directly.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/item_picks_fixture.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace item_picks_list_test {

using namespace itempicks;

constexpr uint32_t kSlot = 1;
constexpr uint32_t kRingSlot = 0x02007AD0, kRedrawRows = 0x02007B78, kRedrawSlot = 0x02007B79,
                   kRedrawRow = 0x02007B7A;

class ItemListPick : public ItemPicksTest {
protected:
    // The base set-up must come first, because Acting writes its values into the memory that the
    // base prepares.
    void SetUp() override {
        ItemPicksTest::SetUp();
        Acting(kSlot);
    }
    // The state-10 handler's call: Y = the party slot, A's high byte 0.
    static bool Pick() {
        // Registers outlive a call, so both are written in full before each pick. Y is checked
        // afterwards because the handler has to hand the party slot back unchanged, whichever path
        // it took.
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kY, kSlot);
        BMenuPickItemListEntry();
        EXPECT_EQ(emu::Get<16>(emu::kY), kSlot);
        return emu::Carry();
    }
    // The cursor on list record r (two to a row), scrolled to the top.
    static void On(uint32_t r) { ListCursor(kSlot, 0, r % 2, r / 2); }
    // Builds the state that a first confirm leaves for a list record. Records are five bytes long,
    // so record 3 is held as offset 15, and a hand value of 0 marks the source as the list.
    static void HoldEntry(uint32_t r) {
        SetB(kHeld, 1);
        SetB(kHeldHand, 0);
        SetW(kHeldOffset, 5 * r);
    }
    // The hand is stored plus one because 0 already means a list entry: hand 0 is stored as 1. The
    // offset here selects the party slot's hand record, 5 for slot 1, and not a list record. The
    // view and marker bytes are raised so that a test can see them being cleared.
    static void HoldHand(uint32_t hand) {
        SetB(kHeld, 1);
        SetB(kHeldHand, hand + 1);
        SetW(kHeldOffset, 5 * kSlot);
        SetB(kHeldView, 1);
        SetB(kHandMarker, 1);
    }
    // What every pick that changed the list or refused a hand move leaves: nothing held and
    // the visible rows redrawn through state 49, back to state 10.
    static void ExpectRedrawnAndReleased() {
        EXPECT_EQ(B(kHeld), 0);
        EXPECT_EQ(B(kHeldView), 0);
        EXPECT_EQ(B(kEntryMarker), 0);
        EXPECT_EQ(B(kHandMarker), 0);
        EXPECT_EQ(B(kStateByte), 49);
        EXPECT_EQ(B(kNextState), 10);
        EXPECT_EQ(B(kRedrawRows), 4);
    }
    // The two sounds exclude each other: a refusal raises its own request and must leave no
    // confirm request pending.
    static void ExpectRefused() {
        EXPECT_EQ(B(kRefusalSound), 1);
        EXPECT_EQ(B(kConfirmSound), 0);
    }
};

TEST_F(ItemListPick, FirstConfirmHoldsTheEntryEvenWhenEmptyAndMarksIt) {
    // Scroll row 3 plus cursor row 2 is list row 5; two records to a row plus column 1 gives 11,
    // and 11 * 5 gives offset 55.
    ListCursor(kSlot, 3, 1, 2);  // entry 11, offset 55
    // A stale hand value from an earlier pick. If the first confirm did not reset it to 0, the
    // next confirm would take the list entry for a hand.
    SetB(kHeldHand, 2);
    EXPECT_FALSE(Pick());
    EXPECT_EQ(B(kHeld), 1);
    EXPECT_EQ(B(kHeldHand), 0);
    EXPECT_EQ(W(kHeldOffset), 55);
    EXPECT_EQ(B(kEntryMarker), 1);
    EXPECT_EQ(B(kEntryMarkerX), 0x83);
    EXPECT_EQ(W(kEntryMarkerY), 0xAC);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(Record(11), kFree);
    EXPECT_EQ(B(kStateByte), 0);  // nothing redrawn
}

// The cases differ in the entry alone: attribute byte 0x00 can be used, 0x80 cannot, and an empty
// record is refused as well. All three clear the markers and the view, and none asks for a redraw,
// since no record changes here.
TEST_F(ItemListPick, TheSameEntryTwiceUsesItOrIsRefusedWhenEmptyOrUnusable) {
    const struct {
        const char* what;
        Item item;
        bool empty, used;
    } cases[] = {
        {"usable", {0x23, 4, 0x00}, false, true},
        {"empty", {0x23}, true, false},
        {"unusable", {0x23, 4, 0x80}, false, false},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(kSlot);
        // The empty case writes the free pattern at byte offset 15, which is record 3, the same
        // record that Put(3, ...) fills in the other cases.
        if (c.empty)
            PutBytes(15, kFree);
        else
            Put(3, c.item);
        On(3);
        HoldEntry(3);
        SetB(kEntryMarker, 1);
        SetB(kHandMarker, 1);
        SetB(kHeldView, 1);
        EXPECT_EQ(Pick(), c.used) << c.what;
        EXPECT_EQ(B(kHeld), c.used ? 1 : 0) << c.what;  // the handler releases a used one
        EXPECT_EQ(B(kRefusalSound), c.used ? 0 : 1) << c.what;
        EXPECT_EQ(B(kConfirmSound), c.used ? 1 : 0) << c.what;
        EXPECT_EQ(B(kEntryMarker), 0);
        EXPECT_EQ(B(kHandMarker), 0);
        EXPECT_EQ(B(kHeldView), 0);
        EXPECT_EQ(B(kStateByte), 0) << c.what;
    }
}

TEST_F(ItemListPick, AnotherEntrySwapsTheTwoRecordsEvenAnEmptyOne) {
    const Item potion{0x123, 7, 0x00, 0x41, 0x02};
    Put(7, potion);
    // Scroll row 2 plus cursor row 1 is list row 3, so the entry is 3 * 2 + 1 = 7.
    ListCursor(kSlot, 2, 1, 1);  // entry 7
    HoldEntry(2);
    // The redraw request goes into the slot after the current one, and 4 is the last of the ring,
    // so the expected slot wraps to 0.
    SetB(kRingSlot, 4);
    EXPECT_FALSE(Pick());
    EXPECT_EQ(Record(2), potion.Record());
    EXPECT_EQ(Record(7), kFree);
    ExpectRedrawnAndReleased();
    EXPECT_EQ(B(kRedrawSlot), 0);  // the ring slot after 4
    EXPECT_EQ(B(kRedrawRow), 2);   // from the scroll top
    EXPECT_EQ(B(kRefusalSound), 0);
}

// One item leaves the entry, whatever its count, and the hand's old item returns to the record
// that already lists it. Byte 3 holds the count in its low seven bits and id bit 8 in its top bit:
// three of item 0x123 are 0x83, and after giving one 0x82, while the hand receives 0x81. An entry
// that gives its last item becomes a free record.
TEST_F(ItemListPick, AnEntryPutInAHeldHandGivesOneAndTheOldItemGoesBack) {
    const struct {
        const char* what;
        uint8_t entryCount;
        Bytes entryAfter;
    } cases[] = {
        {"count 3", 3, {0x23, 0x18, 0x41, 0x82, 0}},
        {"count 1", 1, kFree},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(kSlot);
        // Cleared memory is not an empty list: zeroed records do not carry the free pattern, so
        // each record is written as free before the case fills its own.
        for (uint32_t r = 0; r < kRecords; ++r) PutBytes(5 * r, kFree);
        Put(0, {0x50, 3});
        Put(4, {0x123, c.entryCount});
        Put(6, {0x045, 10});  // the hand's item is listed
        PutHand(kSlot, 0, {0x045, 1, 0x08});
        On(4);
        HoldHand(0);
        EXPECT_FALSE(Pick()) << c.what;
        EXPECT_EQ(Hand(kSlot, 0), (Bytes{0x23, 0x18, 0x41, 0x81, 0})) << c.what;  // id bit 8 kept
        EXPECT_EQ(Record(4), c.entryAfter) << c.what;
        EXPECT_EQ(Record(6), (Item{0x045, 11}.Record())) << c.what;
        // The flag is one byte per party slot, so the acting slot's own byte is checked.
        EXPECT_EQ(B(kEquipChanged + kSlot), 1) << c.what;
        EXPECT_EQ(B(kHeld), 0);
        EXPECT_EQ(B(kHeldHand), 1);  // kept: the next first confirm rewrites it
        EXPECT_EQ(B(kStateByte), 49);
        EXPECT_EQ(B(kNextState), 10);
    }
}

// Ids 0x034 and 0x134 share the low byte 0x34 and differ only in the top bit of byte 3. A search
// by low byte alone would add the old item to record 0. Record 1 still holds one item after giving
// one, so record 2 is the first free place.
TEST_F(ItemListPick, TheOldHandItemFindsItsFullIdOrAFreeRecord) {
    Put(0, {0x034, 5});  // the same low byte, another item
    Put(1, {0x60, 2});
    PutHand(kSlot, 1, {0x134, 1});
    On(1);
    HoldHand(1);
    Pick();
    EXPECT_EQ(Hand(kSlot, 1), (Item{0x60, 1}.Record()));
    EXPECT_EQ(Record(0), (Item{0x034, 5}.Record()));
    EXPECT_EQ(Record(1), (Item{0x60, 1}.Record()));
    EXPECT_EQ(Record(2), (Item{0x134, 1}.Record()));  // the first free record
}

// The old item goes to record 0, the first free one, and not into the confirmed entry 5, which
// stays free.
TEST_F(ItemListPick, AnEmptyEntryEmptiesTheHeldHand) {
    PutHand(kSlot, 0, {0x045, 1});
    On(5);
    HoldHand(0);
    Pick();
    EXPECT_EQ(Hand(kSlot, 0), (Bytes{0xFF, 0x80, 0x00, 0x01, 0x00}));  // empty, count byte 1
    EXPECT_EQ(Record(0), (Item{0x045, 1}.Record()));
    EXPECT_EQ(Record(5), kFree);
}

// When entry and hand hold the same item, the move only takes it off: the hand ends free and the
// entry counts one more. 98 to 99 is the last step that still fits. Record 0 is free throughout
// and must stay so, since the item already has a record.
TEST_F(ItemListPick, TheHandsOwnItemGoesBackIntoTheEntry) {
    const struct {
        uint8_t count, after;
    } cases[] = {{5, 6}, {98, 99}};
    for (const auto& c : cases) {
        Put(2, {0x045, c.count});
        PutHand(kSlot, 0, {0x045, 1});
        On(2);
        HoldHand(0);
        Pick();
        EXPECT_EQ(Hand(kSlot, 0), kFree);
        EXPECT_EQ(Record(2), (Item{0x045, c.after}.Record()));
        EXPECT_EQ(Record(0), kFree);
    }
}

// Each item id keeps at most one record: an item going back from the hand to a record
// already at 99 would be lost, and a second record of it is no place either, so the move
// is refused before anything changes, as when no record is free.
TEST_F(ItemListPick, AnOldHandItemWhoseRecordIsAt99IsRefusedNeverGivenASecondRecord) {
    // In the first case the confirmed entry is itself the full record; in the others a different
    // record is. The third id needs bit 8 to be matched.
    const struct {
        const char* what;
        uint16_t id;
        uint32_t entry, full;
    } cases[] = {
        {"back into the confirmed entry", 0x045, 2, 2},
        {"back into another record", 0x045, 3, 8},
        {"an id of 256 or above", 0x145, 3, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorkRam();
        Acting(kSlot);
        // Plenty of records are free here, so the refusal can come only from the count of 99 and
        // not from a lack of room.
        for (uint32_t r = 0; r < kRecords; ++r) PutBytes(5 * r, kFree);
        if (c.entry != c.full) Put(c.entry, {0x60, 2});
        Put(c.full, {c.id, 99});
        PutHand(kSlot, 0, {c.id, 1});
        On(c.entry);
        HoldHand(0);
        // Taken after the whole set-up and compared after the pick, so a move that was begun and
        // only partly undone would show.
        const Bytes before = Area();
        EXPECT_FALSE(Pick());
        EXPECT_EQ(Area(), before);
        ExpectRefused();
        ExpectRedrawnAndReleased();
        int records = 0;
        for (uint32_t r = 0; r < kRecords; ++r) {
            const Bytes b = Record(r);
            // Rebuilds the full id: bit 7 of byte 3 shifted left once is 0x100, so 0x45 with that
            // bit set gives 0x145.
            records += (b[0] | (b[3] & 0x80) << 1) == c.id;
        }
        EXPECT_EQ(records, 1) << "records of the item";
    }
}

// Entry 3 has two items and keeps its record after giving one, the old item's record is at 99, and
// no other record is free.
TEST_F(ItemListPick, AHandMoveWithoutRoomForTheOldItemIsRefusedAndChangesNothing) {
    FillFrom(0);
    Put(3, {0x60, 2});              // gives one and stays
    Put(8, {0x045, 99});            // the hand's item: full
    PutHand(kSlot, 0, {0x045, 1});
    On(3);
    HoldHand(0);
    const Bytes before = Area();
    EXPECT_FALSE(Pick());
    EXPECT_EQ(Area(), before);
    ExpectRefused();
    ExpectRedrawnAndReleased();
    // HoldHand(0) had stored 1 here. A refused move resets it to 0, while a completed move leaves
    // it as it was.
    EXPECT_EQ(B(kHeldHand), 0);

    // The same with the hand's own item full in the entry and nothing free.
    ClearWorkRam();
    Acting(kSlot);
    Put(3, {0x045, 99});
    On(3);
    HoldHand(0);
    const Bytes same = Area();
    Pick();
    EXPECT_EQ(Area(), same);
    ExpectRefused();
}

// The counterpart of the refused move: the list is just as full, but the entry's count of 1 means
// its record falls free through the move itself. The check for room has to count that record, and
// the old item ends up in it.
TEST_F(ItemListPick, AnEntryGivingItsLastItemMakesRoomForTheOldOne) {
    FillFrom(0);
    Put(3, {0x60, 1});
    PutHand(kSlot, 0, {0x045, 1});
    On(3);
    HoldHand(0);
    Pick();
    EXPECT_EQ(Hand(kSlot, 0), (Item{0x60, 1}.Record()));
    EXPECT_EQ(Record(3), (Item{0x045, 1}.Record()));
    EXPECT_EQ(B(kRefusalSound), 0);
}

// Each case fails a different check while the list has nothing against the move. Attribute bits
// 0x08 and 0x10 are the two hand classes, and the item's last field has one bit per party slot
// that may not hold it, 1 << 1 for slot 1.
TEST_F(ItemListPick, HandChecksRefuseWithoutChangingAnyRecord) {
    const struct {
        const char* what;
        Item entry;
        Item otherHand;
        uint8_t rule;
    } cases[] = {
        {"no hand class", {0x60, 2, 0x00}, {0xFF}, 0},
        {"the slot refused", {0x60, 2, 0x18, 0x41, 1 << kSlot}, {0xFF}, 0},
        {"rule 0: both classes missing", {0x60, 2, 0x08}, {0x70, 1, 0x08}, 0},
        {"rule set: two of class 0x08", {0x60, 2, 0x08}, {0x70, 1, 0x18}, 0x10},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(kSlot);
        SetB(kHandRule + kSlot, c.rule);
        Put(3, c.entry);
        PutHand(kSlot, 0, {0x045, 1});
        // An id of 0xFF in the table means that the second hand is not written.
        if (c.otherHand.id != 0xFF) PutHand(kSlot, 1, c.otherHand);
        On(3);
        HoldHand(0);
        const Bytes before = Area();
        // A confirm request already pending must be withdrawn by the refusal; ExpectRefused wants
        // 0 here.
        SetB(kConfirmSound, 3);
        EXPECT_FALSE(Pick()) << c.what;
        EXPECT_EQ(Area(), before) << c.what;
        ExpectRefused();
        ExpectRedrawnAndReleased();
        EXPECT_EQ(B(kEquipChanged + kSlot), 0) << c.what;
    }
}

// Calls the pair check alone, with the incoming id and attributes followed by the other hand's. An
// id of 0xFF on either side passes. With rule 0 the two hands together must show both classes:
// 0x08 with 0x10 passes, 0x08 twice does not. With rule 0x10, 0x08 twice is refused but 0x10 with
// 0x18 passes. Acceptance itself raises the slot's equipment flag.
TEST_F(ItemListPick, PairRuleAllowsEmptyHandsAndTheRightClasses) {
    const struct {
        uint8_t inId, inAttributes, otherId, otherAttributes, rule;
        bool refused;
    } cases[] = {
        {0xFF, 0x00, 0x20, 0x08, 0, false},    {0x20, 0x08, 0xFF, 0x00, 0, false},
        {0x20, 0x08, 0x21, 0x10, 0, false},    {0x20, 0x18, 0x21, 0x00, 0, false},
        {0x20, 0x08, 0x21, 0x08, 0, true},     {0x20, 0x10, 0x21, 0x10, 0, true},
        {0x20, 0x08, 0x21, 0x08, 0x10, true},  {0x20, 0x10, 0x21, 0x18, 0x10, false},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(2);
        SetB(kHandRule + 2, c.rule);
        SetB(0x02007B0C, c.inId);
        SetB(0x02007B0D, c.inAttributes);
        SetB(0x02007B0E, c.otherId);
        SetB(0x02007B0F, c.otherAttributes);
        // An arbitrary value that the check has to preserve in X.
        emu::Put<16>(emu::kX, 0x0123);
        BMenuCheckHandPair();
        EXPECT_EQ(emu::Carry(), c.refused) << std::hex << int(c.inAttributes) << "/" << int(c.otherAttributes);
        EXPECT_EQ(B(kEquipChanged + 2), c.refused ? 0 : 1);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x0123);
    }
}

TEST_F(ItemListPick, AnOffsetPastTheListIsRefusedHeldOrConfirmed) {
    // Row 144 starts at record 288, and 288 * 5 = 1440 is the first byte after the list. Holding
    // it would treat a hand record as a list entry.
    ListCursor(kSlot, 144, 0, 0);  // offset 1440: the hand records
    EXPECT_FALSE(Pick());
    EXPECT_EQ(B(kHeld), 0);
    EXPECT_EQ(B(kEntryMarker), 0);
    ExpectRefused();

    ClearWorkRam();
    Acting(kSlot);
    Put(0, {0x60, 2});
    On(0);
    const Bytes before = Area();
    SetB(kHeld, 1);
    SetW(kHeldOffset, 2000);  // a held offset past the list
    EXPECT_FALSE(Pick());
    EXPECT_EQ(Area(), before);
    ExpectRefused();
    ExpectRedrawnAndReleased();
}

// A hit clears carry and returns the byte offset of the first match: records 4 and 6 both hold
// 0x134, and 4 * 5 = 20 is returned. A miss sets carry with X at the list's end, 1440. A low byte
// of 0xFF marks an empty record, so such an id is never found, even though record 1 holds 0x1FF,
// and X is then 0.
TEST_F(ItemListPick, FindItemRecordTakesTheFullIdAndTheFirstRecord) {
    Put(1, {0x1FF, 3});
    Put(4, {0x134, 2});
    Put(6, {0x134, 9});
    const struct {
        uint16_t id;
        bool carry;
        uint16_t x;
    } cases[] = {{0x134, false, 20}, {0x034, true, 1440}, {0x1FF, true, 0}, {0x0FF, true, 0}};
    for (const auto& c : cases) {
        SetW(0x02000040, c.id);
        BMenuFindItemRecord();
        EXPECT_EQ(emu::Carry(), c.carry) << std::hex << c.id;
        EXPECT_EQ(emu::Get<16>(emu::kX), c.x) << std::hex << c.id;
    }
}

}  // namespace item_picks_list_test
