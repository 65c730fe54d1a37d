// Reserved items handed back to the item list, and the item list entry built from an item
// record of the ROM image.
#include "frame_step_support.h"
#include "game/battle/frame_step.h"
#include "machine/item_scratch.h"
#include "support/rom_image.h"

namespace reserved_items_test {

namespace {

// Exercises the five-byte item list entry and the return of reserved items to that list. An entry
// holds the item's low byte, flags, byte 14 of the item's ROM record, the count, and the set of
// members who cannot use the item. Three tests pass an item number through ItemIdScratch and
// inspect the entry at kEntry; the first marks members in kReturnSet and reads the resulting
// entries from the display's ring.
constexpr uint32_t kReturnSet = 0x02003A8C;
constexpr uint32_t kReserved = 0x020032F4;
constexpr uint32_t kEntry = 0x02002E72;
constexpr uint32_t kItemRecords = 0x0862CC64;
constexpr uint32_t kEquipBits = 0x02003A20;

class ReservedItemsTest : public ClockTest {
protected:
    static std::vector<int> Entry() {
        std::vector<int> out;
        for (uint32_t i = 0; i < 5; ++i) out.push_back(B(kEntry + i));
        return out;
    }
    // Records are 30 bytes long, with the kind and its flags in byte 0 and the equip mask in bytes
    // 1 and 2. They lie at ROM addresses, so the calling tests hold a RomImageSandbox.
    static void ItemRecord(uint32_t item, uint32_t b0, uint32_t mask, uint32_t b14) {
        const uint32_t r = kItemRecords + 30 * item;
        SetB(r, b0);
        SetW(r + 1, mask);
        SetB(r + 14, b14);
    }
};

// The item list entries that reached the display (graphics command 5): its ring of items
// waiting for the item list, in the order they came.
constexpr uint32_t kItemRing = 0x02005FFE, kItemRingWrite = 0x020064AD;

std::vector<std::vector<int>> QueuedItems() {
    std::vector<std::vector<int>> out;
    // The write position counts entries, not bytes, and reading starts at entry 0, so the test
    // resets the position first.
    for (uint32_t n = 0; n < EmuMapRead8(kItemRingWrite); ++n) {
        std::vector<int> e;
        for (uint32_t i = 0; i < 5; ++i) e.push_back(EmuMapRead8(kItemRing + 5 * n + i));
        out.push_back(e);
    }
    return out;
}

TEST_F(ReservedItemsTest, ReturnedMembersGetTheirItemsBackFromTheLastMemberDown) {
    RomImageSandbox rom;
    ItemRecord(0x20, 0x02, 0, 0x5A);
    ItemRecord(0x31, 0x02, 0, 0x6B);
    for (uint32_t i = 0; i < 80; ++i) SetB(kItemRing + i, 0xFF);  // the ring empty
    SetB(kItemRingWrite, 0);
    SetB(kReserved + 0, 0x31);
    SetB(kReserved + 2, 0xFF);  // returned, but nothing reserved
    SetB(kReserved + 4, 0x20);
    SetB(kReserved + 6, 0x40);  // reserved, not returned
    // Set bits count members by one while the reserved bytes step by two: bits 0 to 2 match
    // offsets 0, 2 and 4. Bit 4 matches no member and is still set afterwards.
    SetB(kReturnSet, 0x17);     // members 0, 2 and 4, and a bit of no member
    EmuSetY(0x1234);
    BtlRunPendingPartyEvents();
    const std::vector<std::vector<int>> expected{{0x20, 0x80, 0x5A, 1, 0xFF}, {0x31, 0x80, 0x6B, 1, 0xFF}};
    EXPECT_EQ(QueuedItems(), expected);
    EXPECT_EQ(B(kReturnSet), 0x10);
    EXPECT_EQ(B(kReserved + 0), 0xFF);
    EXPECT_EQ(B(kReserved + 4), 0xFF);
    EXPECT_EQ(B(kReserved + 6), 0x40);
    EXPECT_EQ(EmuGetX(), 0xFE);
    EXPECT_EQ(EmuGetY(), 0x1234);
}

TEST_F(ReservedItemsTest, NoItemEntryBuildsOnlyTheEmptyMarks) {
    SetB(kEntry + 2, 0x11);
    SetB(kEntry + 3, 0x22);
    ItemIdScratch().Set(0x00FF);
    BtlBuildItemListEntry();
    // Without an item, bytes 2 and 3 keep their previous contents.
    EXPECT_EQ(Entry(), (std::vector<int>{0xFF, 0x80, 0x11, 0x22, 0xFF}));
}

TEST_F(ReservedItemsTest, NinthBitMarksTheCountAndSelectsTheRecord) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    ItemRecord(0x105, 0x02, 0, 0x77);
    ItemIdScratch().Set(0x0105);
    SetB(kEntry + 3, 3);
    BtlBuildItemListEntry();
    // The count 3 gains bit 7 for the ninth item bit, giving 0x83. The 0x77 comes from record
    // 0x105, not from the noise at record 0x05.
    EXPECT_EQ(Entry(), (std::vector<int>{0x05, 0x80, 0x77, 0x83, 0xFF}));
}

TEST_F(ReservedItemsTest, FlagsAndThePartyTestFollowTheItemKind) {
    RomImageSandbox rom;
    // Against the mask 0x0003, members 0 and 3 match and members 1 and 2 do not, which gives the
    // unusable set 0x06.
    SetW(kEquipBits + 0, 0x0001);
    SetW(kEquipBits + 2, 0x0004);
    SetW(kEquipBits + 4, 0x0000);
    SetW(kEquipBits + 6, 0x0002);
    struct Case {
        uint32_t b0;
        int flags, unusable;
    } const cases[] = {
        {0x00, 0xC0, 0xFF}, {0x01, 0x90, 0x06}, {0x02, 0x80, 0xFF}, {0x03, 0x88, 0x06}, {0x04, 0x80, 0xFF},
        {0x05, 0x80, 0xFF}, {0x06, 0x80, 0x06}, {0x07, 0x80, 0x06}, {0x31, 0x30, 0x06}, {0x10, 0xE0, 0xFF},
    };
    for (const Case& c : cases) {
        ItemRecord(0x40, c.b0, 0x0003, 0);
        ItemIdScratch().Set(0x40);
        EmuSetX(0x0123);
        EmuFlags = 1;
        BtlBuildItemListEntry();
        EXPECT_EQ(B(kEntry + 1), c.flags) << std::hex << c.b0;
        EXPECT_EQ(B(kEntry + 4), c.unusable) << std::hex << c.b0;
        EXPECT_EQ(EmuGetX(), 0x0123);
        EXPECT_EQ(EmuFlags & 3, 1u);
    }
}

}  // namespace

}  // namespace reserved_items_test
