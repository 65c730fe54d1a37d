// The pending item merge: ring order from the read counter, counts raised up to 99 by the
// 9-bit id, new items into the lowest free record, a full list keeping the item queued;
// the two shared search routines' registers; the host-side entry keeping the CPU state.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace item_merge_test {

constexpr uint32_t kRing = 0x02005FFE;
constexpr uint32_t kReads = 0x020064AE;
constexpr uint32_t kListRecords = 288;
constexpr uint32_t kHostBytes = 1480;  // the list and the eight hand records

using Record = std::array<uint8_t, 5>;

// A record of item `id` (9 bits) with `count` and the three attribute bytes a, b, c.
Record Item(uint32_t id, uint32_t count, uint8_t a = 0, uint8_t b = 0, uint8_t c = 0) {
    return {static_cast<uint8_t>(id), a, b, static_cast<uint8_t>((id >> 8) << 7 | count), c};
}
constexpr Record kFreeRecord = {0xFF, 0, 0, 0, 0};

class ItemMerge : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        for (uint32_t i = 0; i < kHostBytes; ++i) saved_.push_back(EmuRead8(EmuGetWorkArea() + i, 0));
        for (uint32_t r = 0; r < kListRecords; ++r) SetList(r, kFreeRecord);
        for (uint32_t n = 0; n < 16; ++n) SetRing(n, kFreeRecord);
    }
    void TearDown() override {
        for (uint32_t i = 0; i < kHostBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, saved_[i], 0);
        MenuTest::TearDown();
    }
    static void SetList(uint32_t r, const Record& v) {
        for (uint32_t b = 0; b < 5; ++b) EmuWrite8(EmuGetWorkArea() + 5 * r + b, v[b], 0);
    }
    static Record List(uint32_t r) {
        Record v{};
        for (uint32_t b = 0; b < 5; ++b) v[b] = EmuRead8(EmuGetWorkArea() + 5 * r + b, 0);
        return v;
    }
    static void SetRing(uint32_t n, const Record& v) {
        for (uint32_t b = 0; b < 5; ++b) SetB(kRing + 5 * n + b, v[b]);
    }
    static Record Ring(uint32_t n) {
        Record v{};
        for (uint32_t b = 0; b < 5; ++b) v[b] = B(kRing + 5 * n + b);
        return v;
    }
    // Every list record used by another item: ids 0-254 and 256-288 (byte 0 never 0xFF).
    static void FillList() {
        for (uint32_t r = 0; r < kListRecords; ++r) SetList(r, Item(r < 255 ? r : r + 1, 1));
    }
    static uint16_t Probe() { return static_cast<uint16_t>(EmuRead16(wram::ItemIdProbe(), 0)); }

private:
    std::vector<uint8_t> saved_;
};

TEST_F(ItemMerge, MergesTheRingInOrderAcrossTheCounterWrap) {
    SetList(0, Item(0x134, 98, 0x11, 0x22, 0x33));
    SetList(1, Item(0x034, 1));
    SetList(2, {0xFF, 0, 0, 0x80, 0});  // free, although bit 7 of byte 3 is set
    SetList(5, Item(0x0A5, 4));
    SetB(kReads, 0xFE);
    SetRing(14, Item(0x134, 5, 0x77, 0x77, 0x77));
    SetRing(15, Item(0x034, 7));
    SetRing(0, Item(0x1A5, 3, 0x01, 0x02, 0x04));
    SetRing(1, Item(0x0A5, 99));
    SetRing(2, Item(0x1A5, 1));
    SetRing(3, {0xFF, 0, 0, 0x85, 0});  // empty, although bit 7 of byte 3 is set
    SetRing(4, Item(0x034, 50));         // behind the empty record: not reached

    BMenuMergePendingItems();

    EXPECT_EQ(List(0), Item(0x134, 99, 0x11, 0x22, 0x33)) << "98 + 5 stops at 99, id bit 8 and the rest kept";
    EXPECT_EQ(List(1), Item(0x034, 8)) << "0x034 is not 0x134";
    EXPECT_EQ(List(2), Item(0x1A5, 4, 0x01, 0x02, 0x04)) << "new into the lowest free record, then raised";
    EXPECT_EQ(List(5), Item(0x0A5, 99));
    EXPECT_EQ(List(3), kFreeRecord) << "one record per item";
    EXPECT_EQ(B(kReads), 0x03) << "five records taken, the counter passing 255";
    for (uint32_t n : {14u, 15u, 0u, 1u, 2u}) EXPECT_EQ(Ring(n)[0], 0xFF) << "ring record " << n << " emptied";
    EXPECT_EQ(Ring(14)[1], 0x77) << "only byte 0 marks it empty";
    EXPECT_EQ(Ring(4), Item(0x034, 50)) << "the merge stops at the first empty record";
}

TEST_F(ItemMerge, AnEmptyRingChangesNothing) {
    SetList(0, Item(0x010, 3));
    SetB(kReads, 0x27);
    SetRing(7, {0xFF, 1, 2, 0x83, 4});
    SetRing(8, Item(0x010, 1));
    BMenuMergePendingItems();
    EXPECT_EQ(List(0), Item(0x010, 3));
    EXPECT_EQ(B(kReads), 0x27);
    EXPECT_EQ(Ring(8), Item(0x010, 1));
}

TEST_F(ItemMerge, AFullListKeepsANewItemQueuedUntilARecordFrees) {
    FillList();
    SetRing(0, Item(7, 1));
    SetRing(1, Item(0x1FE, 2, 9, 9, 9));  // listed nowhere
    SetRing(2, Item(9, 1));
    BMenuMergePendingItems();
    EXPECT_EQ(List(7), Item(7, 2)) << "a listed item still merges";
    EXPECT_EQ(Ring(1), Item(0x1FE, 2, 9, 9, 9)) << "the new item stays queued";
    EXPECT_EQ(B(kReads), 1) << "and the read counter waits on it";
    EXPECT_EQ(List(9), Item(9, 1)) << "the record behind it waits too";

    BMenuMergePendingItems();
    EXPECT_EQ(B(kReads), 1) << "still no room";

    SetList(200, kFreeRecord);
    BMenuMergePendingItems();
    EXPECT_EQ(List(200), Item(0x1FE, 2, 9, 9, 9));
    EXPECT_EQ(List(9), Item(9, 2));
    EXPECT_EQ(B(kReads), 3);
}

TEST_F(ItemMerge, FreeRecordSearchAnswersInXAndTheCarry) {
    FillList();
    SetList(100, kFreeRecord);
    SetList(40, {0xFF, 0, 0, 0x80, 0});
    EmuSetA(0x1234);
    BMenuFindFreeItemRecord();
    EXPECT_EQ(EmuGetX(), 200u) << "the lowest free record";
    EXPECT_FALSE(emu::Carry());
    EXPECT_EQ(EmuGetA(), 0x00FFu);

    SetList(40, Item(40, 1));
    SetList(100, Item(100, 1));
    EmuWrite8(EmuGetWorkArea() + 1440, 0xFF, 0);  // a free-looking hand record is not the list's
    BMenuFindFreeItemRecord();
    EXPECT_EQ(EmuGetX(), 1440u);
    EXPECT_TRUE(emu::Carry());
    EXPECT_EQ(EmuGetA(), 0x00FFu);
}

TEST_F(ItemMerge, IdProbeKeepsALowByteAndTheIndexes) {
    SetList(3, Item(0x1C4, 12));
    SetList(4, Item(0x0C4, 12));
    struct Case {
        uint32_t x;
        uint16_t a;
        uint16_t probe;
        bool negative;
    };
    for (const Case& c : {Case{15, 0x12F0, 0x01C4, true}, Case{20, 0x3400, 0x00C4, false}}) {
        EmuSetA(c.a);
        EmuSetX(c.x);
        EmuSetY(0x5678);
        const uint32_t stack = EmuStackPointer;
        BMenuLoadItemIdProbe();
        EXPECT_EQ(Probe(), c.probe);
        EXPECT_EQ(EmuGetA(), c.a & 0xFFu) << "low byte kept, high byte 0";
        EXPECT_EQ(EmuGetX(), c.x);
        EXPECT_EQ(EmuGetY(), 0x5678u);
        EXPECT_EQ(emu::Negative(), c.negative);
        EXPECT_EQ(emu::Zero(), (c.a & 0xFF) == 0);
        EXPECT_EQ(EmuStackPointer, stack);
    }
}

// The touch list window merges in the middle of the host frame, while the game code waits in
// the end of its frame and keeps A, Y and the direct page there.
TEST_F(ItemMerge, TheHostSideEntryLeavesTheGameCodesStateAsItWas) {
    SetRing(0, Item(0x050, 2));
    SetList(0, Item(0x050, 1));
    SetW(0x02000010, 0xBEEF);
    SetW(0x02000012, 0xCAFE);
    SetB(0x02000014, 0x5A);
    EmuSetA(0x8143);
    EmuSetX(0x0102);
    EmuSetY(0x0304);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    emu::Sec();
    emu::SetNZ<8>(0x80);
    const uint32_t stack = EmuStackPointer;

    BMenuMergePendingItemsFromHost();

    EXPECT_EQ(List(0), Item(0x050, 3)) << "merged";
    EXPECT_EQ(B(kReads), 1);
    EXPECT_EQ(W(0x02000010), 0xBEEFu);
    EXPECT_EQ(W(0x02000012), 0xCAFEu);
    EXPECT_EQ(B(0x02000014), 0x5A);
    EXPECT_EQ(EmuGetA(), 0x8143u);
    EXPECT_EQ(EmuGetX(), 0x0102u);
    EXPECT_EQ(EmuGetY(), 0x0304u);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_TRUE(emu::Carry());
    EXPECT_TRUE(emu::Negative());
    EXPECT_FALSE(emu::Zero());
    EXPECT_EQ(EmuStackPointer, stack);
}

}  // namespace item_merge_test
