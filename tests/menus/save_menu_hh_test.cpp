// The handheld-style save menu on keys: the file list and its cursor, refusals, the
// Yes/No question, the damaged page (only A deletes), the new-game question over the
// quicksave, the star and the party sprites, and the exit words.
#include "menus/save_menu_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "sound/sound_bridge.h"
#include "support/store_sandbox.h"
#include "hh_screen_fixture.h"
#include "menu_key_hold.h"
#include "menu_text_font.h"

namespace save_menu_hh_test {
namespace {

constexpr uint32_t kA = 0x001, kB = 0x002, kUp = 0x040, kDown = 0x080;

class SaveMenuHhTest : public HhScreenTest {
protected:
    void SetUp() override {
        HhScreenTest::SetUp();
        sandbox_ = std::make_unique<StoreSandbox>("save_menu_hh");
        ASSERT_TRUE(sandbox_->Ok());
        SaveDeviceKind = 1;
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        keys_ = std::make_unique<MenuKeyHold>();
    }
    void TearDown() override {
        menu_.reset();
        keys_.reset();
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        cMobileAdditionalParam::GetInstance()->Reset();
        sandbox_.reset();
        HhScreenTest::TearDown();
    }
    // Saves the live game into a file, its extension flag byte (2570) as given.
    static void SaveFile(int file, uint8_t flag = 0) {
        EmuMapWrite8(0x02039000 + 10, flag);
        ASSERT_EQ(AppSaveGameToSlot(file), 0);
    }
    static void Damage(int file) {
        SaveContainer::Instance().Slot(file)[16 + 10] ^= 1;
        SaveContainer::Instance().UpdateSlotCrc(file);
    }
    // One frame of the menu with these keys newly pressed (the key before is released),
    // then what its VBlank runs.
    uint32_t Press(uint32_t keys) {
        MenuKeyHold::Hold(0);
        AppUpdateKeyRepeat();
        MenuKeyHold::Hold(keys);
        const uint32_t word = menu_->Step(nullptr);
        menu_->tasks.Run();
        return word;
    }
    void Open(int mode) {
        menu_ = std::make_unique<cSaveMenuHh>(mode);
        MenuKeyHold::Hold(0);
        ASSERT_EQ(menu_->Step(nullptr), cSaveMenuHh::kRunning);
        menu_->tasks.Run();
    }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    static uint16_t SlotResult() { return MenuGameData::Get()->GetResultWord(0); }

    std::unique_ptr<StoreSandbox> sandbox_;
    std::unique_ptr<cSaveMenuHh> menu_;
    std::unique_ptr<MenuKeyHold> keys_;  // host frames keep the keys each step sets
};

TEST_F(SaveMenuHhTest, TheFileCursorWrapsAndAnEmptyFileIsRefused) {
    SaveFile(4);
    Open(5);
    EXPECT_EQ(menu_->auxWord1, 6);
    EXPECT_EQ(menu_->cursorFile, 4) << "the last saved file";
    EXPECT_EQ(menu_->judgement, 1);
    EXPECT_EQ(menu_->sprites->objects[14].used, 1) << "the file arrows";

    EXPECT_EQ(Press(kDown), cSaveMenuHh::kRunning);
    EXPECT_EQ(menu_->cursorFile, 0);
    EXPECT_EQ(menu_->judgement, 0);
    EXPECT_EQ(LastEffect(), 356);
    Press(kUp);
    EXPECT_EQ(menu_->cursorFile, 4);
    EXPECT_EQ(menu_->judgement, 1);

    Press(kDown);
    EXPECT_EQ(Press(kA), cSaveMenuHh::kRunning);
    EXPECT_EQ(menu_->auxWord1, 6) << "an empty file is refused";
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(EmuMapRead16(0x0400004C), 0) << "the mosaic buzz has ended";
    Press(kA | kB);
    EXPECT_EQ(menu_->auxWord1, 6) << "A and B together do nothing";
}

TEST_F(SaveMenuHhTest, ConfirmingAFileStartsOnNoAndHandsTheFileBack) {
    SaveFile(1);
    Open(5);
    ASSERT_EQ(menu_->cursorFile, 1);
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 10);
    EXPECT_EQ(menu_->yesNo, 1);
    EXPECT_EQ(menu_->sprites->objects[5].y, 64) << "the finger on No";
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 6) << "No goes back to the list";
    EXPECT_EQ(menu_->yesNo, 1);

    Press(kA);
    Press(kUp);
    EXPECT_EQ(menu_->yesNo, 0);
    EXPECT_EQ(menu_->sprites->objects[5].y, 56);
    const uint32_t word = Press(kA);
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(SlotResult(), 1);
    EXPECT_EQ(EmuMapRead8(0x02000224), 2);
    EXPECT_EQ(menu_->yesNo, 1) << "back on No";
    EXPECT_TRUE(MenuGameData::Get()->IsLiveBlock()) << "the view is bound to the game again";
}

TEST_F(SaveMenuHhTest, OnTheDamagedPageOnlyADeletes) {
    SaveFile(0);
    Damage(0);
    Open(5);
    EXPECT_EQ(menu_->auxWord1, 9);
    EXPECT_EQ(menu_->sprites->objects[9].used, 1);
    EXPECT_EQ(Press(kB), 0x02000000u) << "B leaves as No would";
    EXPECT_EQ(SlotResult(), 255);
    std::vector<uint8_t> image(3584);
    EXPECT_EQ(AppReadSlotImage(0, image.data()), -1) << "the file is still there";

    Open(5);
    ASSERT_EQ(menu_->auxWord1, 9);
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 11);
    EXPECT_EQ(LastEffect(), 359);
    EXPECT_EQ(AppReadSlotImage(0, image.data()), 0) << "deleted";
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 6) << "back to the list";
}

// The done page judges the file again on its key: a file that still reads damaged then
// (here written and damaged again behind the menu's back) is offered for deletion
// again, never taken back to the list from where it could be confirmed and loaded.
TEST_F(SaveMenuHhTest, AFileStillDamagedAfterItsDeleteIsOfferedAgainNotListed) {
    SaveFile(0);
    Damage(0);
    Open(5);
    ASSERT_EQ(menu_->auxWord1, 9);
    Press(kA);
    ASSERT_EQ(menu_->auxWord1, 11);
    SaveFile(0);
    Damage(0);
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 9) << "the damaged page, not the list";
    EXPECT_EQ(menu_->previousState, 6);
    // Had the list come back, A, up and A would confirm the file and hand it back.
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 11);
    std::vector<uint8_t> image(3584);
    EXPECT_EQ(AppReadSlotImage(0, image.data()), 0) << "deleted";
    Press(kA);
    EXPECT_EQ(menu_->auxWord1, 6);
    EXPECT_EQ(menu_->judgement, 0);
}

TEST_F(SaveMenuHhTest, TheNewGameQuestionOverTheQuicksave) {
    // Yes with a quicksave that holds data: leave, slotResult untouched.
    ASSERT_EQ(AppPackGlobalData(), 0);
    Open(4);
    EXPECT_EQ(menu_->auxWord1, 5);
    EXPECT_EQ(menu_->judgement, 1);
    EXPECT_EQ(menu_->sprites->objects[5].used, 1);
    MenuGameData::Get()->SetResultWord(0, 0);
    Press(kDown);
    EXPECT_EQ(menu_->yesNo, 0);
    EXPECT_EQ(Press(kA), 0x02000000u);
    EXPECT_EQ(SlotResult(), 0);

    // No: slotResult 255.
    Open(4);
    EXPECT_EQ(Press(kA), 0x02000000u);
    EXPECT_EQ(SlotResult(), 255);
}

TEST_F(SaveMenuHhTest, TheStarFollowsTheFilesFlagByte) {
    SaveFile(2, 1);
    SaveFile(3, 0);
    Open(5);
    ASSERT_EQ(menu_->cursorFile, 3);
    EXPECT_EQ(menu_->sprites->objects[34].used, 0);
    Press(kUp);
    Press(0);  // the file part is redrawn on the frame after the move
    EXPECT_EQ(menu_->sprites->objects[34].used, 1);
    EXPECT_EQ(menu_->sprites->objects[34].x, 191);
    EXPECT_EQ(menu_->sprites->objects[34].y, 31) << "the file list's place";
    Press(kA);  // the confirm page reads the bound file
    Press(0);
    EXPECT_EQ(menu_->sprites->objects[34].y, 7);
    EXPECT_EQ(menu_->sprites->objects[34].used, 1);
}

TEST_F(SaveMenuHhTest, PartySpritesAndStatusIconsOfAValidFile) {
    // Character 3 in place 0 (back row), poisoned (0x0004) and silent (0x0010); character
    // 5 in place 1, knocked out (0x80) and with bit 0x20: graphic 19 and no icons.
    Join(3, 0);
    *BlockAt(592 + 3) |= 0x20;
    Join(5, 1);
    RecordOf(3)[20] = 0x14;
    RecordOf(5)[20] = 0xA0;
    SaveFile(0);
    Open(5);
    ASSERT_EQ(menu_->judgement, 1);
    const auto& o = menu_->sprites->objects;
    EXPECT_EQ(o[26].used, 1);
    EXPECT_EQ(o[26].x, 11);
    EXPECT_EQ(o[26].y, 6);
    EXPECT_EQ(o[27].used, 1);
    EXPECT_EQ(o[27].y, 44);
    EXPECT_EQ(o[27].slot, 19u);
    EXPECT_EQ(o[28].used, 0);
    // Icons in mask order, from x 102 in steps of 10: silence (0x10) then poison (0x04).
    EXPECT_EQ(o[36 + 3].used, 1);
    EXPECT_EQ(o[36 + 3].x, 102);
    EXPECT_EQ(o[36 + 4].used, 1);
    EXPECT_EQ(o[36 + 4].x, 112);
    EXPECT_EQ(o[36].used, 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(o[43 + k].used, 0) << k;
}

TEST(SaveMenuHhTexts, TheMainMessageAndItsLineFollowKindAndFlags) {
    const struct {
        int kind, flags, message, y;
    } cases[] = {
        {1, 0x02, 168, 24}, {1, 0x82, 169, 8},  {6, 0x02, 168, 24},  // damaged, whatever the kind
        {1, 0, 159, 24},    {7, 0x80, 159, 24}, {2, 0, 162, 8},     {3, 0, 167, 24},
        {3, 0x80, 167, 8},  {6, 0x80, 167, 24}, {4, 0, 165, 8},     {5, 0x81, 166, 8},
        {0, 0, 0, 8},
    };
    for (const auto& c : cases) {
        int y = -1;
        EXPECT_EQ(cMenuStringSave::MainMessage(c.kind, c.flags, &y), c.message) << c.kind << " " << c.flags;
        EXPECT_EQ(y, c.y) << c.kind << " " << c.flags;
    }
}

TEST_F(SaveMenuHhTest, TheFilePanelPlacesLocationStepsAndMoney) {
    ASSERT_TRUE(menu_text_font::RegisterTestText({{10, {60}}, {11, {61}}, {2034 + MenuGameData::Get()->GetMapId(), {62}}}));
    menu_text_font::LanguageWord language{0};
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    cMenuStringSave strings;
    strings.Init(tiles.data(), 30, 2);
    strings.DrawPanel(1, 0);
    menu_text_font::UnregisterText();
    std::vector<std::pair<int, int>> location, steps, money;
    for (const menu_text_font::Drawn& d : menu_text_font::ScanGlyphs(tiles.data(), 32, 21)) {
        if (d.code == 62) location.push_back({d.x, d.y});
        if (d.code == 60) steps.push_back({d.x, d.y});
        if (d.code == 61) money.push_back({d.x, d.y});
    }
    EXPECT_EQ(location, (std::vector<std::pair<int, int>>{{160, 88}}));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{158, 132}}));
    EXPECT_EQ(money, (std::vector<std::pair<int, int>>{{158, 144}}));
}

}  // namespace
}  // namespace save_menu_hh_test
