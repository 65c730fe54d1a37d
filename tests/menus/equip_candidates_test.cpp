// Equipment candidates of a slot (filter, marks, worn items, order) and the optimum
// equipment (two-handed grip against a pair of weapons, exclusions, empty slots only).
#include "menus/equip_candidates.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "menu_fixture.h"
#include "store/menu_game_data.h"
#include "support/rom_image.h"

namespace equip_candidates_test {

namespace {

constexpr uint32_t kItems = 0x0862CC64;

class EquipTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RomImageSandbox::At(0x08710984) = 0x01;  // character 0's optimum mask
        Join(0, 0);
    }
    // An item record: kind, permission of character 0, rating, byte 19 flags.
    static void Item(int id, int kind, int rating, int flags19 = 0, int mask = 0x0001) {
        const uint32_t r = kItems + 30u * static_cast<uint32_t>(id);
        RomImageSandbox::At(r) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(r + 1) = static_cast<uint8_t>(mask);
        RomImageSandbox::At(r + 2) = static_cast<uint8_t>(mask >> 8);
        RomImageSandbox::At(r + 19) = static_cast<uint8_t>(flags19);
        RomImageSandbox::At(r + 20) = static_cast<uint8_t>(rating);
    }
    // Empties character 0's slots but for an accessory whose record gives the grip bits
    // of computed-stat byte 56 (the game's stat rule ORs them in).
    static void Grip(int bits) {
        std::memset(RecordOf(0) + 31, 255, 6);
        RecordOf(0)[35] = kGripAccessory;
        Item(kGripAccessory, 5, 0);
        RomImageSandbox::At(kItems + 30 * kGripAccessory + 12) = static_cast<uint8_t>(bits);
    }
    static constexpr int kGripAccessory = 50;
    static MenuCharacterRef Member() { return MenuCharacterRef(RecordOf(0)); }
    static std::vector<int> Words(const std::vector<MenuEquipCandidate>& list, int n) {
        std::vector<int> words;
        for (int i = 0; i < n; ++i) words.push_back(list[i].word);
        return words;
    }

    RomImageSandbox rom_;
};

TEST_F(EquipTest, GripAgainstAPairOfWeapons) {
    Item(10, 1, 40, 0x40);  // two-handable
    Item(11, 1, 35);
    Item(12, 1, 30);
    Item(13, 1, 45);
    Grip(0x18);  // two-handed grip and two weapons
    AppSetInventoryEntry(0, 11, 1);
    AppSetInventoryEntry(1, 12, 1);
    AppSetInventoryEntry(2, 10, 1);
    // 40 + 35 = 75 against 2 x 40: the two-handable weapon alone.
    MenuEquipOptimum(0);
    EXPECT_EQ(Member().GetEquip0(), 10);
    EXPECT_EQ(Member().GetEquip1(), 255);
    EXPECT_EQ(AppGetInventoryItem(2), 255);
    EXPECT_EQ(AppGetInventoryCount(0), 1);

    // Three of a rating-45 weapon: 90 beats 80, both hands, the count drops by 2.
    Grip(0x18);
    AppSetInventoryEntry(2, 10, 1);
    AppSetInventoryEntry(3, 13, 3);
    MenuEquipOptimum(0);
    EXPECT_EQ(Member().GetEquip0(), 13);
    EXPECT_EQ(Member().GetEquip1(), 13);
    EXPECT_EQ(AppGetInventoryCount(3), 1);
    EXPECT_EQ(AppGetInventoryCount(2), 1);
}

TEST_F(EquipTest, OptimumSkipsExclusionsAndFillsOnlyEmptySlots) {
    Item(14, 4, 60);  // the best helmet, but excluded
    Item(15, 4, 20);
    Item(16, 2, 10);
    Item(17, 2, 50);
    Item(18, 1, 25);
    Item(19, 3, 15);  // a shield
    RomImageSandbox::At(0x0862AB9C) = 14;  // the first entry of the exclusion list
    Grip(0);
    RecordOf(0)[34] = 16;  // armour worn: kept
    AppSetInventoryEntry(0, 14, 1);
    AppSetInventoryEntry(1, 15, 1);
    AppSetInventoryEntry(2, 17, 1);
    AppSetInventoryEntry(3, 18, 1);
    AppSetInventoryEntry(4, 19, 1);
    MenuEquipOptimum(0);
    EXPECT_EQ(Member().GetEquip0(), 18);
    EXPECT_EQ(Member().GetEquip1(), 19);
    EXPECT_EQ(Member().GetEquip2(), 15);
    EXPECT_EQ(Member().GetEquip3(), 16);
    EXPECT_EQ(AppGetInventoryItem(2), 17) << "not taken for a filled slot";
    EXPECT_EQ(AppGetInventoryItem(0), 14);
    // A character the items do not allow gets nothing.
    RomImageSandbox::At(0x08710984 + 2) = 0x00;
    MenuEquipOptimum(1);
    EXPECT_EQ(MenuCharacterRef(RecordOf(1)).GetEquip2(), 0) << "the record's byte as it was";
    MenuEquipOptimum(16);  // no such entry: nothing
}

TEST_F(EquipTest, HandSlotMarksOrderAndWornItems) {
    Item(20, 1, 30);
    Item(21, 1, 50);
    Item(22, 3, 10);
    Item(23, 3, 12);
    Item(24, 1, 40);
    Item(25, 1, 30, 0, 0x0002);  // not for character 0
    Grip(0);
    RecordOf(0)[32] = 24;  // a weapon in the other hand, no two-weapon ability
    AppSetInventoryEntry(0, 20, 1);
    AppSetInventoryEntry(1, 22, 1);
    AppSetInventoryEntry(2, 21, 1);
    AppSetInventoryEntry(3, 23, 1);
    AppSetInventoryEntry(4, 25, 1);
    std::vector<MenuEquipCandidate> list(kMenuEquipListCapacity);
    const int n = MenuBuildEquipCandidates(list.data(), 0, 0);
    // Weapons by rating and marked, then shields by rating; the other hand's weapon is
    // worn and no longer held: once, at its place by rating.
    ASSERT_EQ(n, 5);
    EXPECT_EQ(Words(list, n), (std::vector<int>{0x8002, 0xFFFF, 0x8000, 3, 1}));
    EXPECT_EQ(list[1].item, 24);

    // The positions form: same filter, no worn items, in emulated memory.
    const uint32_t area = 0x02010000;
    EmuMapWrite16(area + 2 * 4, 0x7777);
    EXPECT_EQ(MenuBuildEquipPositions(area, 0, 0), 4);
    EXPECT_EQ(EmuMapRead16(area), 0x8002);
    EXPECT_EQ(EmuMapRead16(area + 6), 1);
    EXPECT_EQ(EmuMapRead16(area + 8), 0) << "the list is cleared first";
    EXPECT_EQ(MenuBuildEquipPositions(area, 3, 0), 0) << "no member at position 3";
}

TEST_F(EquipTest, HelmetTiesKeepTheirOrderAndTheWornOneComesLast) {
    Item(30, 4, 20);
    Item(31, 4, 20);
    Item(32, 4, 5);
    Item(33, 2, 8);
    Grip(0);
    RecordOf(0)[33] = 32;  // worn, not held
    RecordOf(0)[34] = 33;  // worn armour, not held either: no helmet candidate
    AppSetInventoryEntry(7, 31, 1);
    AppSetInventoryEntry(3, 30, 1);
    std::vector<MenuEquipCandidate> list(kMenuEquipListCapacity);
    const int n = MenuBuildEquipCandidates(list.data(), 0, 2);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(Words(list, n), (std::vector<int>{3, 7, 0xFFFF}));
    EXPECT_EQ(list[2].item, 32);
    // Held as well: the worn item is in the list once, marked, and not added again.
    AppSetInventoryEntry(9, 32, 1);
    EXPECT_EQ(MenuBuildEquipCandidates(list.data(), 0, 2), 3);
    EXPECT_EQ(list[2].word, 0x8009);
}

TEST_F(EquipTest, ListsStopAddingWhenFull) {
    Item(40, 4, 9);
    Grip(0);
    for (int p = 0; p < 200; ++p) AppSetInventoryEntry(p, 40, 1);
    const uint32_t area = 0x02010000;
    EmuMapWrite16(area + 2 * 144, 0x5555);
    EXPECT_EQ(MenuBuildEquipPositions(area, 0, 2), 144);
    EXPECT_EQ(EmuMapRead16(area + 2 * 143), 143);
    EXPECT_EQ(EmuMapRead16(area + 2 * 144), 0x5555) << "nothing past the list";
    std::vector<MenuEquipCandidate> list(kMenuEquipListCapacity + 1, MenuEquipCandidate{0x5555, 0x5555});
    EXPECT_EQ(MenuBuildEquipCandidates(list.data(), 0, 2), 144);
    EXPECT_EQ(list[144].word, 0x5555);
    uint16_t kinds[kMenuKindListCapacity + 1];
    kinds[kMenuKindListCapacity] = 0x5555;
    EXPECT_EQ(MenuBuildKindCandidates(kinds, 1, 4), 64);
    EXPECT_EQ(kinds[kMenuKindListCapacity], 0x5555);
}

}  // namespace

}  // namespace equip_candidates_test
