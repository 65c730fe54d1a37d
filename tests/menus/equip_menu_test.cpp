// The touch equip menu without its screen: the first slot of each member, the refusals
// of an equip or a removal (each with sound 358), an exchange, an accessory that changes
// the hand mode, the optimum and remove-all over a slot the inventory cannot take back,
// the member switch and the countdown timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "menus/equip_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menu_frame_driver.h"
#include "sound/sound_bridge.h"
#include "support/rom_image.h"

namespace equip_menu_test {
namespace {

constexpr uint32_t kItems = 0x0862CC64;
// Status byte of a countdown timer; the last test writes 0x10 here to make it run out.
constexpr uint32_t kTimer0 = 0x02001188;
constexpr int kSword = 10, kBlade = 11, kShield = 20, kHelmet = 30, kRing = 50, kGloves = 51;

// Drives the menu by calling its handlers directly, with Step or RunState in between, and judges
// the result by three things: the character records, the inventory entries and the sound left on
// channel 2. Three members are joined so that skipping one still leaves another to switch to.
class EquipMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c : {0, 1, 2}) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[1] = static_cast<uint8_t>(c);
            std::memset(RecordOf(c) + 31, 255, 6);
            Join(c, c);
        }
        RomImageSandbox::At(0x08710984) = 0x07;  // the optimum's mask of character 0
        // Kinds are 1 for weapons, 3 shield, 4 helmet and 5 accessory. The blade's 30 over the
        // sword's 20 decides which weapon the optimum puts in the first hand.
        Item(kSword, 1, 20);
        Item(kBlade, 1, 30);
        Item(kShield, 3, 5);
        Item(kHelmet, 4, 3);
        Item(kRing, 5, 0);
        Item(kGloves, 5, 0);
        RomImageSandbox::At(kItems + 30 * kGloves + 12) = 0x10;  // two weapons
    }
    void TearDown() override {
        // Must happen here: rom_ is declared after menu_ and so would be destroyed before it,
        // leaving the menu to outlive the item data.
        menu_.reset();
        MenuFrameTest::TearDown();
    }
    static void Item(int id, int kind, int rating) {
        const uint32_t r = kItems + 30u * static_cast<uint32_t>(id);
        RomImageSandbox::At(r) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(r + 1) = 0x07;  // characters 0-2
        RomImageSandbox::At(r + 20) = static_cast<uint8_t>(rating);
    }
    static MenuCharacterRef Member(int c) { return MenuCharacterRef(RecordOf(c)); }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    // Called before an action so that a sound left by an earlier step cannot satisfy the next
    // check.
    static void ClearEffect() { SndGetChannel(2)->soundId = 0; }
    // The list index of the candidate holding an item (0 when none).
    int IndexOf(int item) const {
        for (int i = 0; i < menu_->CandidateCount(); ++i)
            if (menu_->Candidates()[i].item == item) return i + 1;
        return 0;
    }

    // The low part of the word is the party position: 0x40001 opens on position 1. The first Step
    // must answer 0x01000000, the word for staying in the menu. EXPECT is used because ASSERT
    // cannot return from a function with a result.
    cEquipMenu& Open(uint32_t word) {
        menu_ = std::make_unique<cEquipMenu>(word);
        EXPECT_EQ(menu_->Step(), 0x01000000u);
        return *menu_;
    }

    std::unique_ptr<cEquipMenu> menu_;
    RomImageSandbox rom_;
};

TEST_F(EquipMenuTest, TheFirstSlotIsAHandButAccessoriesForEntry13) {
    EXPECT_EQ(Open(0x40001).EquipPosition(), 1);
    EXPECT_EQ(menu_->EquipSlot(), 0);
    EXPECT_EQ(menu_->EquipState(), kEquipList);

    RecordOf(13)[0] = 13;
    RecordOf(13)[1] = 13;
    std::memset(RecordOf(13) + 31, 255, 6);
    *BlockAt(592 + 2) = 0;
    // Character 13 takes position 2, which character 2's cleared byte has just freed.
    Join(13, 2);
    cEquipMenu& menu = Open(2);
    EXPECT_EQ(menu.EquipSlot(), 4);
    EXPECT_EQ(menu.EquipState(), kEquipAccessoryList);
}

TEST_F(EquipMenuTest, RefusalsChangeNothingAndSound358) {
    Member(0).SetEquip0(kSword);
    AppSetInventoryEntry(0, kSword, 1);
    cEquipMenu& menu = Open(0);
    ASSERT_NE(IndexOf(kSword), 0);
    ClearEffect();
    menu.DecideCandidate(IndexOf(kSword));
    EXPECT_EQ(LastEffect(), 358) << "the item worn in this slot";
    EXPECT_EQ(AppGetInventoryCount(0), 1);

    // The sword worn but no longer held: its record counts 0.
    AppSetInventoryEntry(0, kMenuEmptyItem, 0);
    // The candidates are not refreshed when the inventory changes, so the place is tapped again
    // and RunState builds the list anew.
    menu.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex);  // place 0: slot type 0
    menu.RunState();
    ASSERT_NE(IndexOf(kSword), 0);
    EXPECT_EQ(menu.Candidates()[IndexOf(kSword) - 1].word, kMenuWornNotHeld);
    ClearEffect();
    menu.DecideCandidate(IndexOf(kSword));
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(Member(0).GetEquip0(), kSword);

    // Row 0 on an empty slot.
    menu.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex + 1);  // slot type 2, the helmet
    menu.RunState();
    ASSERT_EQ(menu.EquipSlot(), 2);
    ClearEffect();
    menu.DecideCandidate(0);
    EXPECT_EQ(LastEffect(), 358);
    // One past the last row, since candidates count from 1; the slot has to stay empty.
    menu.DecideCandidate(menu.CandidateCount() + 1);
    EXPECT_EQ(Member(0).GetEquip2(), 255);

    // Place 3 is the armour, a list of its own; places 4 and 5 the accessories.
    const struct {
        // Places on the panel and slot types differ in order: place 1 is slot 2 and place 2 is
        // slot 1, while 0, 3 and 4 agree.
        int place, slot;
        uint16_t state;
    } places[] = {{3, 3, kEquipList}, {4, 4, kEquipAccessoryList}, {2, 1, kEquipList}};
    for (const auto& p : places) {
        menu.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex + p.place);
        menu.RunState();
        EXPECT_EQ(menu.EquipSlot(), p.slot) << p.place;
        EXPECT_EQ(menu.EquipState(), p.state) << p.place;
    }
}

TEST_F(EquipMenuTest, AnExchangeGivesTheOldItemBackUnlessTheInventoryRefusesIt) {
    Member(0).SetEquip0(kSword);
    AppSetInventoryEntry(0, kBlade, 2);
    cEquipMenu& menu = Open(0);
    ClearEffect();
    menu.DecideCandidate(IndexOf(kBlade));
    EXPECT_EQ(LastEffect(), 356);
    EXPECT_EQ(Member(0).GetEquip0(), kBlade);
    // Two blades less the one now in hand; the sword's count goes from 0 to 1.
    EXPECT_EQ(AppGetInventoryCount(0), 1);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(kSword), 1);

    // The sword back in hand with 99 blades held: the blade cannot go back.
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, 100 + p % 100, 99);
    // The loop above left no entry free and used items 100 to 199 only, so the sword and blade
    // exist just in these two entries.
    AppSetInventoryEntry(5, kSword, 1);
    AppSetInventoryEntry(6, kBlade, 99);
    menu.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex);
    menu.RunState();
    ClearEffect();
    menu.DecideCandidate(IndexOf(kSword));
    // A completed exchange gives 356 as well, so the sound alone proves nothing; the hand and the
    // two counts below show that nothing moved.
    EXPECT_EQ(LastEffect(), 356) << "an exchange the inventory cannot take back stops with the move sound";
    EXPECT_EQ(Member(0).GetEquip0(), kBlade);
    EXPECT_EQ(AppGetInventoryCount(5), 1);
    EXPECT_EQ(AppGetInventoryCount(6), 99);

    // Row 0 removes: sound 360, unless the inventory cannot take the item.
    ClearEffect();
    menu.DecideCandidate(0);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(Member(0).GetEquip0(), kBlade);
    // At 98 there is room for one more blade, so the same removal now succeeds.
    AppSetInventoryEntry(6, kBlade, 98);
    menu.DecideCandidate(0);
    EXPECT_EQ(LastEffect(), 360);
    EXPECT_EQ(Member(0).GetEquip0(), 255);
}

TEST_F(EquipMenuTest, AnAccessoryThatChangesTheHandModeEmptiesTheHands) {
    for (int option : {0, 1}) {
        // The first pass leaves gloves and weapons behind, so slots and inventory are cleared for
        // the second option.
        std::memset(RecordOf(0) + 31, 255, 6);
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        Member(0).SetEquip0(kSword);
        Member(0).SetEquip1(kShield);
        AppSetInventoryEntry(0, kGloves, 1);
        AppSetInventoryEntry(1, kBlade, 1);
        // With 0 the optimum refills the hands after the mode changes; with 1 they stay empty and
        // the old items remain in the inventory.
        MenuGameData::Get()->SetOption(kMenuOptReequip, option);
        cEquipMenu& menu = Open(0);
        // Read before the gloves go on, as the mode to compare with afterwards.
        const int before = menu.HandMode();
        menu.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex + 4);
        menu.RunState();
        ASSERT_EQ(menu.EquipSlot(), 4);
        menu.DecideCandidate(IndexOf(kGloves));
        EXPECT_EQ(Member(0).GetAccessory0(), kGloves) << option;
        EXPECT_NE(menu.HandMode(), before);
        if (option == 0) {
            // The optimum with two weapons allowed: blade and sword.
            EXPECT_EQ(Member(0).GetEquip0(), kBlade);
            EXPECT_EQ(Member(0).GetEquip1(), kSword);
        } else {
            EXPECT_EQ(Member(0).GetEquip0(), 255);
            EXPECT_EQ(Member(0).GetEquip1(), 255);
            EXPECT_EQ(MenuGameData::Get()->GetItemCount(kShield), 1);
        }
    }
}

TEST_F(EquipMenuTest, OptimumAndRemoveAllKeepASlotTheInventoryCannotTakeBack) {
    Member(0).SetEquip0(kSword);
    Member(0).SetEquip2(kHelmet);
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, 100 + p % 100, 99);
    AppSetInventoryEntry(0, kHelmet, 1);  // the helmet can go back, the sword cannot
    // The blade rates above the sword, so the optimum would take it if the sword could leave the
    // hand. No entry holds swords and none is empty, so it cannot.
    AppSetInventoryEntry(1, kBlade, 1);
    cEquipMenu& menu = Open(0);
    menu.OnTapDecide(2);
    EXPECT_EQ(Member(0).GetEquip0(), kSword) << "the refused slot keeps its item";
    EXPECT_EQ(Member(0).GetEquip2(), kHelmet);
    EXPECT_EQ(AppGetInventoryItem(1), kBlade) << "the blade does not replace the sword kept in hand";
    menu.OnTapDecide(3);
    EXPECT_EQ(Member(0).GetEquip0(), kSword);
    EXPECT_EQ(Member(0).GetEquip2(), 255);
    // The helmet was worn again after the optimum with 1 still held; remove-all adds it back,
    // making 2.
    EXPECT_EQ(AppGetInventoryCount(0), 2);
}

TEST_F(EquipMenuTest, SwitchingMemberSkipsTheKnockedOut) {
    // Bit 0x80 in the halfword at offset 20 of the record marks character 1 as knocked out.
    Put16(RecordOf(1) + 20, 0x80);
    cEquipMenu& menu = Open(0);
    menu.SwitchMember(+1);
    // From 0 the step passes over position 1. The later steps wrap at both ends: 2 on to 0, and 0
    // back to 2.
    EXPECT_EQ(menu.EquipPosition(), 2);
    EXPECT_EQ(menu.EquipState(), kEquipShowList);
    menu.OnFlickPage(1);
    EXPECT_EQ(menu.EquipPosition(), 0);
    menu.SwitchMember(-1);
    EXPECT_EQ(menu.EquipPosition(), 2);
}

TEST_F(EquipMenuTest, BackLeavesToTheMainMenuAndTheTimerEndsEverything) {
    cEquipMenu& menu = Open(0);
    // The back tap is only noted; the Step that follows returns the word for the main menu.
    menu.OnTapDecide(0);
    EXPECT_EQ(menu.Step(), 0x02010000u);
    // This frees the first menu, so the reference above is dead and the rest goes through menu_.
    Open(0);
    // Set after Open, whose own Step expects the menu to stay. The word is then 0x02000000, not
    // the 0x02010000 of the back tap.
    EmuMapWrite8(kTimer0, 0x10);
    EXPECT_EQ(menu_->Step(), 0x02000000u);
    EXPECT_EQ(MenuRunEquip(0x40000), 0x02000000u);
    // Stopped again so that the timer does not end menus opened later.
    EmuMapWrite8(kTimer0, 0);
}

}  // namespace
}  // namespace equip_menu_test
