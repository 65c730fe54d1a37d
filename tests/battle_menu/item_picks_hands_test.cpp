#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/item_picks_fixture.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace item_picks_hands_test {

using namespace itempicks;

constexpr uint32_t kSlot = 2;
constexpr uint32_t kUploadRequest = 0x02007B7C, kUploadAddress = 0x02007B7D;

class HandSlotPick : public ItemPicksTest {
protected:
    void SetUp() override {
        ItemPicksTest::SetUp();
        Acting(kSlot);
    }
    // The state-12 handler's call with the cursor on hand h.
    static bool Pick(uint32_t h) {
        SetB(kColumns + kSlot, h);
        emu::Put<16>(emu::kA, 0);
        BMenuPickHandSlot();
        return emu::Carry();
    }
    static void HoldEntry(uint32_t r) {
        SetB(kHeld, 1);
        SetB(kHeldHand, 0);
        SetW(kHeldOffset, 5 * r);
        SetB(kEntryMarker, 1);
    }
    // A second confirm here always ends with nothing held and state 12 after the redraw.
    static void ExpectReleased() {
        EXPECT_EQ(B(kHeld), 0);
        EXPECT_EQ(B(kHeldView), 0);
        EXPECT_EQ(B(kEntryMarker), 0);
        EXPECT_EQ(B(kHandMarker), 0);
        EXPECT_EQ(B(kStateByte), 49);
        EXPECT_EQ(B(kNextState), 12);
    }
    static void ExpectHandRowSent() {
        EXPECT_EQ(B(kUploadRequest), 1);
        EXPECT_EQ(W(kUploadAddress), 0x5E40);
    }
};

TEST_F(HandSlotPick, FirstConfirmHoldsTheHandAndShowsTheOtherHandsItem) {
    PutHand(kSlot, 0, {0x045, 1, 0x08});
    EXPECT_FALSE(Pick(1));
    EXPECT_EQ(B(kHeld), 1);
    EXPECT_EQ(B(kHeldHand), 2);
    EXPECT_EQ(W(kHeldOffset), 5 * kSlot);
    EXPECT_EQ(B(kHeldView), 1);
    EXPECT_EQ(B(kHeldViewId), 0x45);
    EXPECT_EQ(B(kHeldViewAttributes), 0x08);
    EXPECT_EQ(B(kHandMarker), 1);
    EXPECT_EQ(B(kHandMarkerX), 0x83);
    EXPECT_EQ(B(kHandMarkerY), 0xA4);
    EXPECT_EQ(B(kStateByte), 49);
    EXPECT_EQ(B(kNextState), 12);
}

TEST_F(HandSlotPick, TheOtherHandSwapsTheTwoRecordsUnchecked) {
    const Item sword{0x145, 1, 0x00, 0x00, 0xFF};  // no hand class, refused to every slot
    PutHand(kSlot, 0, sword);
    Pick(0);
    EXPECT_FALSE(Pick(1));
    EXPECT_EQ(Hand(kSlot, 0), kFree);
    EXPECT_EQ(Hand(kSlot, 1), sword.Record());
    EXPECT_EQ(B(kEquipChanged + kSlot), 1);
    ExpectReleased();
    ExpectHandRowSent();
}

TEST_F(HandSlotPick, TheSameHandTwiceReleasesItAndTellsWhetherItsItemIsUsable) {
    const struct {
        Item item;
        bool empty, carry;
    } cases[] = {{{0x045, 1, 0x18}, false, true}, {{0x045, 1, 0x98}, false, false}, {{0x045}, true, false}};
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(kSlot);
        if (c.empty)
            PutBytes(HandOffset(kSlot, 0), kFree);
        else
            PutHand(kSlot, 0, c.item);
        const Bytes before = Area();
        Pick(0);
        EXPECT_EQ(Pick(0), c.carry);
        EXPECT_EQ(Area(), before);
        ExpectReleased();
    }
}

TEST_F(HandSlotPick, AHeldEntryGoesIntoTheConfirmedHand) {
    Put(0, {0x1F0, 4});
    Put(3, {0x134, 1});
    HoldEntry(3);
    EXPECT_FALSE(Pick(1));
    EXPECT_EQ(Hand(kSlot, 1), (Item{0x134, 1}.Record()));  // id bit 8 kept in the count byte
    EXPECT_EQ(Hand(kSlot, 0), kFree);
    // The entry gave its last item; the empty hand record went into the first free record,
    // where it still reads as free.
    EXPECT_EQ(Record(3), kFree);
    EXPECT_EQ(Record(1)[0], 0xFF);
    EXPECT_EQ(B(kEquipChanged + kSlot), 1);
    ExpectReleased();
    ExpectHandRowSent();

    // Back out: the old item is found again by its full 9-bit id.
    Put(1, {0x034, 2});
    Put(2, {0x134, 6});
    Put(4, {0x050, 3});
    HoldEntry(4);
    Pick(1);
    EXPECT_EQ(Hand(kSlot, 1), (Item{0x050, 1}.Record()));
    EXPECT_EQ(Record(4), (Item{0x050, 2}.Record()));
    EXPECT_EQ(Record(1), (Item{0x034, 2}.Record()));
    EXPECT_EQ(Record(2), (Item{0x134, 7}.Record()));
}

TEST_F(HandSlotPick, AHandHoldingTheSameItemChangesNothing) {
    Put(3, {0x045, 5});
    PutHand(kSlot, 0, {0x045, 1});
    HoldEntry(3);
    const Bytes before = Area();
    SetB(kConfirmSound, 1);
    Pick(0);
    EXPECT_EQ(Area(), before);
    EXPECT_EQ(B(kRefusalSound), 0);
    ExpectReleased();
}

// A put-in that fails its equipment checks returns silently: the handler's confirm sound
// stays. Only the refusal of a move that would leave the old hand item nowhere sounds.
TEST_F(HandSlotPick, ARefusedPutInChangesNothingAndReleasesTheHold) {
    const struct {
        const char* what;
        Item entry;
        bool pairRefused;
        bool full;
        bool oldItemAt99;
        bool refusalSound;
    } cases[] = {
        {"no hand class", {0x60, 2, 0x00}, false, false, false, false},
        {"the slot refused", {0x60, 2, 0x18, 0x41, 1 << kSlot}, false, false, false, false},
        {"the pair refused", {0x60, 2, 0x08}, true, false, false, false},
        {"no room for the old item", {0x60, 2}, false, true, false, true},
        // Free records remain, but the old item's own record is full: a second record of
        // one item id is no place for it.
        {"the old item's record at 99", {0x60, 2}, false, false, true, true},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Acting(kSlot);
        for (uint32_t r = 0; r < kRecords; ++r) PutBytes(5 * r, kFree);
        if (c.full) FillFrom(0);
        if (c.oldItemAt99) Put(8, {0x045, 99});
        Put(3, c.entry);
        PutHand(kSlot, 0, {0x045, 1});
        if (c.pairRefused) PutHand(kSlot, 1, {0x070, 1, 0x08});  // together without class 0x10
        HoldEntry(3);
        const Bytes before = Area();
        SetB(kConfirmSound, 1);  // the handler's confirm
        Pick(0);
        EXPECT_EQ(Area(), before) << c.what;
        EXPECT_EQ(B(kRefusalSound), c.refusalSound ? 1 : 0) << c.what;
        EXPECT_EQ(B(kConfirmSound), c.refusalSound ? 0 : 1) << c.what;
        ExpectReleased();
    }
}

TEST_F(HandSlotPick, AHeldOffsetPastTheListIsRefused) {
    SetB(kHeld, 1);
    SetB(kHeldHand, 0);
    SetW(kHeldOffset, 1445);  // a second hand record
    const Bytes before = Area();
    Pick(0);
    EXPECT_EQ(Area(), before);
    EXPECT_EQ(B(kRefusalSound), 1);
    ExpectReleased();
}

TEST_F(HandSlotPick, HandRecordOffsetIsFiveTimesTheSlot) {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        Acting(slot);
        emu::Put<16>(emu::kA, 0);
        BMenuHandRecordOffset();
        EXPECT_EQ(emu::Get<16>(emu::kX), 5 * slot);
    }
}

}  // namespace item_picks_hands_test
