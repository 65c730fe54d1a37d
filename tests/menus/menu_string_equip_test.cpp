// The equip screen's texts: the count of a candidate, the stat preview (computed with the
// candidate in the slot, the record left as it was) and the handheld-style overview.
#include "menus/menu_string_equip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/save/save_packing.h"
#include "menu_fixture.h"
#include "menu_text_font.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"
#include "support/rom_image.h"

namespace menu_string_equip_test {

namespace {

constexpr uint32_t kItems = 0x0862CC64;

class EquipTextTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Join(0, 0);
        std::memset(RecordOf(0) + 31, 255, 6);
    }
    void TearDown() override {
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    // A weapon that character 0 may hold, with its rating.
    static void Weapon(int id, int rating) {
        const uint32_t r = kItems + 30u * static_cast<uint32_t>(id);
        RomImageSandbox::At(r) = 1;
        RomImageSandbox::At(r + 1) = 1;
        RomImageSandbox::At(r + 20) = static_cast<uint8_t>(rating);
    }
    static std::vector<int> Current(MenuGameData* data) {
        data->ComputeCharacterStats(0);
        const MenuStatBlock stats;
        std::vector<int> values;
        for (int i = 0; i < 9; ++i) values.push_back(stats.GetStat(i));
        return values;
    }

    RomImageSandbox rom_;
};

TEST_F(EquipTextTest, CandidateCountReadsOnlyChoosablePositionsInTheInventory) {
    AppSetInventoryEntry(5, 20, 7);
    AppSetInventoryEntry(287, 21, 3);
    struct Case {
        int word, count;
    } const cases[] = {
        {5, 7}, {287, 3}, {6, 0},                   // held, held at the last position, empty
        {5 | 0x8000, 0}, {0xFFFF, 0}, {288, 0}, {0x7FFF, 0},  // marked, worn, beyond the inventory
    };
    for (const Case& c : cases) EXPECT_EQ(cMenuStringEquip::CandidateCount(c.word), c.count) << c.word;
}

TEST_F(EquipTextTest, PreviewComputesWithTheCandidateAndLeavesTheRecordAsItWas) {
    Weapon(10, 40);
    Weapon(11, 25);
    RecordOf(0)[31] = 11;  // wears the rating-25 weapon
    MenuGameData* data = MenuGameData::Get();
    ASSERT_NE(data, nullptr);
    const std::vector<int> current = Current(data);
    std::vector<uint8_t> before(RecordOf(0), RecordOf(0) + kMenuRecordSize);

    // The worn item itself: the current values.
    int values[9];
    cMenuStringEquip::PreviewStats(data, 0, 0, 11, values);
    EXPECT_EQ(std::vector<int>(values, values + 9), current);
    EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), before);

    // A better weapon raises the battle power by the difference; an empty hand drops it.
    cMenuStringEquip::PreviewStats(data, 0, 0, 10, values);
    EXPECT_EQ(values[4], current[4] + 15);
    cMenuStringEquip::PreviewStats(data, 0, 0, 255, values);
    EXPECT_EQ(values[4], current[4] - 25);
    EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), before);

    // The backup is cleared: restoring it now gives an empty record.
    data->RestoreBackup(0);
    EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), std::vector<uint8_t>(kMenuRecordSize, 0));
}

TEST_F(EquipTextTest, WithoutAScreenNothingIsShownAndTheRecordStays) {
    Weapon(10, 40);
    std::vector<uint8_t> before(RecordOf(0), RecordOf(0) + kMenuRecordSize);
    cMenuStringEquip strings;
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    strings.Init(tiles.data(), 30, 2);
    const MenuEquipCandidate candidates[] = {{0, 10}};
    strings.DrawMember(0, 0);
    strings.ShowCandidate(0, 0, 1, candidates, 1);
    strings.FillRows(0, candidates, 1, 0, 0);
    strings.Preview(7, 0, 10, false);  // no party position 7
    EXPECT_EQ(std::vector<uint8_t>(RecordOf(0), RecordOf(0) + kMenuRecordSize), before);
}

TEST_F(EquipTextTest, PartyOverviewDrawsNamesBeastAndItemsInTwoColumns) {
    using menu_text_font::Drawn;
    const int beastName = PhantomBeastDataRef(4).GetNameMessageId();
    ASSERT_TRUE(menu_text_font::RegisterTestText({{beastName, {60}}, {7 + 378, {61}}, {9 + 378, {62}}, {256 + 378, {63}}}));
    Join(2, 1);  // position 1: y = 46
    std::memset(RecordOf(2) + 31, 255, 6);
    RecordOf(2)[30] = 255;
    RecordOf(2)[31] = 7;    // slot 0 at (24, 54)
    RecordOf(2)[34] = 9;    // slot 3 at (136, 62)
    RecordOf(2)[36] = 231;  // slot 5 holds item 256, at (136, 70)
    RecordOf(0)[30] = 4;    // position 0 has a phantom beast
    RecordOf(0)[2] = 'B';
    RecordOf(2)[2] = 'C';
    const int b = static_cast<int>(menu_text_font::kAsciiBase) + 'B' - 32;
    cMenuStringEquip strings;
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    strings.Init(tiles.data(), 30, 2);
    strings.DrawPartyOverview();
    // Names at (16, 10) and (16, 46); the beast of position 0 at (72, 10).
    EXPECT_EQ(menu_text_font::ScanGlyphs(tiles.data(), 32, 21),
              (std::vector<Drawn>{{16, 10, b, 0},
                                  {72, 10, 60, 0},
                                  {16, 46, b + 1, 0},
                                  {24, 54, 61, 0},
                                  {136, 62, 62, 0},
                                  {136, 70, 63, 0}}));
}

}  // namespace

}  // namespace menu_string_equip_test
