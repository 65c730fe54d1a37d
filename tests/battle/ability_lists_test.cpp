// The battle menu's ability lists from the learned-ability sets, and the battle record of
// one item stored in the work area's item list.
#include <array>
#include <cstring>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "machine/item_scratch.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace ability_lists_test {

namespace {

using namespace battletest;

constexpr uint32_t kSetA = 0x02001CF7, kSetB = 0x02001D28, kSetC = 0x02001D2C, kSetD = 0x02001D4C;
constexpr uint32_t kSetACountLessOne = 0x02002020, kSetBCount = 0x02003A80, kSetDList = 0x0200271E;
constexpr uint32_t kSetCList = 0x0200261E, kSetCCount = 0x02003A9A;
constexpr uint32_t kItemRecords = 0x0862CC64;
constexpr uint32_t kCountByte = 0x02002E75;
constexpr uint32_t kOwnEquipBits = 0x02003A20;

class AbilityListsTest : public BattleTest {};

TEST_F(AbilityListsTest, CountsOfTheFirstTwoSets) {
    struct Case {
        uint8_t set;
        uint8_t firstLessOne, second;
    } const cases[] = {{0x00, 0xFF, 0}, {0xFF, 7, 8}, {0x81, 1, 2}, {0x10, 0, 1}};
    for (const Case& c : cases) {
        SetB(kSetA, c.set);
        SetB(kSetB, c.set);
        BtlSetBuildAbilityLists();
        EXPECT_EQ(B(kSetACountLessOne), c.firstLessOne) << int{c.set};
        EXPECT_EQ(B(kSetBCount), c.second) << int{c.set};
    }
}

TEST_F(AbilityListsTest, TheFourthSetGivesItsNumberOrNoneByPosition) {
    SetB(kSetD, 0x81);
    BtlSetBuildAbilityLists();
    const std::array<uint8_t, 8> expected{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 7};
    for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(B(kSetDList + n), expected[n]) << n;
    SetB(kSetD, 0x5A);
    BtlSetBuildAbilityLists();
    for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(B(kSetDList + n), (0x5A >> n & 1) ? n : 0xFF) << n;
}

TEST_F(AbilityListsTest, TheThirdSetListsItsNumbersAscendingButNever255) {
    SetB(kSetC + 0, 0x01);   // 0
    SetB(kSetC + 1, 0x02);   // 9
    SetB(kSetC + 31, 0x80);  // 255: beyond the last number examined
    BtlSetBuildAbilityLists();
    EXPECT_EQ(B(kSetCCount), 2);
    EXPECT_EQ(B(kSetCList + 0), 0);
    EXPECT_EQ(B(kSetCList + 1), 9);
    EXPECT_EQ(B(kSetCList + 2), 0xFF);  // the set-up's fill stays after the last number
}

TEST_F(AbilityListsTest, AFullThirdSetListsAllNumbersUpToTheFourthList) {
    for (uint32_t i = 0; i < 32; ++i) SetB(kSetC + i, 0xFF);
    SetB(kSetD, 0x01);
    BtlSetBuildAbilityLists();
    EXPECT_EQ(B(kSetCCount), 255);
    for (uint32_t n = 0; n < 255; ++n) ASSERT_EQ(B(kSetCList + n), n) << n;
    EXPECT_EQ(B(0x0200271D), 0xFF);  // the byte between the two lists
    EXPECT_EQ(B(kSetDList), 0);      // the fourth list is not overwritten
}

// ---- battle item records ---------------------------------------------------------------

class ItemRecordTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        std::memcpy(saved_.data(), Area(0), saved_.size());
        std::memset(Area(0), 0x5C, saved_.size());
        for (uint32_t x = 0; x < 8; x += 2) SetW(kOwnEquipBits + x, OwnBit(x));
    }
    void TearDown() override {
        std::memcpy(Area(0), saved_.data(), saved_.size());
        BattleTest::TearDown();
    }
    static uint8_t* Area(uint32_t offset) {
        return EmuHostPtr(EmuGetWorkArea()) + offset;
    }
    static std::array<uint8_t, 5> RecordAt(uint32_t offset) {
        std::array<uint8_t, 5> r{};
        std::memcpy(r.data(), Area(offset), r.size());
        return r;
    }
    // A record of kind 1 (weapon) for party slots 0 and 2 with byte 14 = the targeting.
    static void PlantItem(uint32_t id, uint8_t targeting) {
        const uint32_t at = kItemRecords + 30 * id;
        SetB(at, 0x01);
        SetW(at + 1, OwnBit(0) | OwnBit(4));
        SetB(at + 14, targeting);
    }
    static void Store(uint32_t id, uint8_t count, uint16_t y) {
        ItemIdScratch().Set(id);
        SetB(kCountByte, count);
        EmuSetY(y);
        BtlSetStoreItemRecord();
    }

private:
    RomImageSandbox rom_;
    std::array<uint8_t, kEmuWorkAreaSize> saved_{};
};

TEST_F(ItemRecordTest, StoresTheBuiltRecordBelowTheOffsetAndMovesDownFive) {
    PlantItem(0x2A, 0x43);
    PlantItem(0x105, 0x11);
    const After after = CallUnderContract([] {
        ItemIdScratch().Set(0x2A);
        SetB(kCountByte, 3);
        BtlSetStoreItemRecord();
    }, Regs(0, 0, 0x5C7), Contract().Reads(kY).Keeps(kX | kCarry).Undefined(kA));
    EXPECT_EQ(after.regs.y, 0x5C2);
    // Kind 1 adds flag 0x10 to 0x80; slots 1 and 3 cannot use it.
    EXPECT_EQ(RecordAt(0x5C3), (std::array<uint8_t, 5>{0x2A, 0x90, 0x43, 3, 0x0A}));
    EXPECT_EQ(*Area(0x5C2), 0x5C);  // nothing below the record

    Store(0x105, 4, 9);
    EXPECT_EQ(RecordAt(5), (std::array<uint8_t, 5>{0x05, 0x90, 0x11, 0x84, 0x0A}));
    EXPECT_EQ(EmuGetY(), 4);
}

TEST_F(ItemRecordTest, ACountOfZeroEmptiesTheRecordUnlessItNamesNoItem) {
    PlantItem(0x2A, 0x43);
    Store(0x2A, 0x80, 0x13);  // count 0 with id bit 8 set
    EXPECT_EQ(RecordAt(0x0F), (std::array<uint8_t, 5>{0xFF, 0, 0, 0, 0}));
    // No item: stored as built, the count byte and the stale targeting byte included.
    SetB(0x02002E74, 0x66);
    Store(0xFF, 0, 0x18);
    EXPECT_EQ(RecordAt(0x14), (std::array<uint8_t, 5>{0xFF, 0x80, 0x66, 0, 0xFF}));
}

TEST_F(ItemRecordTest, AnOffsetOutsideTheListWritesNothing) {
    PlantItem(0x2A, 0x43);
    for (uint16_t y : {uint16_t{3}, uint16_t{kEmuWorkAreaSize}, uint16_t{0xFFFF}}) {
        Store(0x2A, 1, y);
        EXPECT_EQ(EmuGetY(), static_cast<uint16_t>(y - 5)) << y;
    }
    for (uint32_t i = 0; i < kEmuWorkAreaSize; ++i) ASSERT_EQ(*Area(i), 0x5C) << i;
}

}  // namespace

}  // namespace ability_lists_test
