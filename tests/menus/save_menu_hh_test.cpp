// The handheld-style save menu on keys: the file list and its cursor, refusals, the
// Yes/No question, the damaged page (only A deletes), the new-game question over the
// quicksave, the star and the party sprites, the exit words, and what its runner puts on
// the emulated picture.
#include "menus/save_menu_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/menu_game_data.h"
#include "wram/field.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_runners.h"
#include "sound/sound_bridge.h"
#include "support/rom_image.h"
#include "support/store_sandbox.h"
#include "hh_picture.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"
#include "menu_frame_driver.h"
#include "menu_key_hold.h"
#include "menu_text_font.h"
#include "spent_arena.h"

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

// The menu run by its runner in real host frames, with its files in a private store and
// the colours of the first window palette in the image (the look of a file without data)
// those of the configured window set.
class SaveMenuHhFrameTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        sandbox_ = std::make_unique<StoreSandbox>("save_menu_hh_picture");
        ASSERT_TRUE(sandbox_->Ok());
        SaveDeviceKind = 1;
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        for (int k = 0; k < 7; ++k) {
            RomImageSandbox::At(0x086ED1B2 + 2 * k) = static_cast<uint8_t>(hh_picture::kWindowColours[k]);
            RomImageSandbox::At(0x086ED1B3 + 2 * k) = static_cast<uint8_t>(hh_picture::kWindowColours[k] >> 8);
        }
    }
    void TearDown() override {
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        sandbox_.reset();
        menu_text_font::UnregisterText();
        MenuFrameTest::TearDown();
    }

    std::unique_ptr<StoreSandbox> sandbox_;
    RomImageSandbox rom_;
};
class SaveMenuHhPictureTest : public hh_picture::PictureTest<SaveMenuHhFrameTest> {};

using hh_picture::ShownGlyph;
using hh_picture::ShownSprite;
struct SavePage {
    const char* page;
    int mode;
    void (*prepare)();
    std::vector<hh_picture::Beat> beats;
    size_t picture;  // the beat after which the page is read
    std::vector<ShownGlyph> texts;
    int frameRow;  // the row of the save layout the right-hand frame starts with
    std::vector<ShownSprite> shown;
    std::vector<int> hidden;  // tiles no sprite shows
};

// The files carry the configured window colours (the live game state takes them first).
void SaveFile1() {
    MenuGameData::Get()->StoreConfig();
    ASSERT_EQ(AppSaveGameToSlot(1), 0);
}
void DamageFile1() {
    SaveFile1();
    SaveContainer::Instance().Slot(1)[16 + 10] ^= 1;
    SaveContainer::Instance().UpdateSlotCrc(1);
}
void SaveQuicksave() {
    MenuGameData::Get()->StoreConfig();
    ASSERT_EQ(AppPackGlobalData(), 0);
}

// The right-hand frame: screen row `row` shows, right of column 18, row `layoutRow` of the
// save layout in the window colours (palette 2 holds them: the saved look).
::testing::AssertionResult ShowsFrameRow(int row, int layoutRow) {
    return hh_picture::ShowsWindowRow(row, hh_picture::LayoutTile(8, layoutRow), 19, 30);
}

// The pages of modes 4 and 5 as the dispatcher runs them (id 24, and the bestiary's file
// choice), seen where the player looks: their texts on the text layer (BG0) in their
// colour sets, the main window on the window layer (BG2, the save layout from its row 0),
// the right-hand frame on BG3 (from the layout's row 0 on the file list and row 20 on the
// other pages), and their sprites: the file arrows, the finger on No, the busy mark (the
// frame of sprite slot 0 as the tile); the gradation darkens BG2 and BG3 line by line.
// Texts of alignment 2 are centred on their x.
TEST_F(SaveMenuHhPictureTest, ItsRunnerShowsEachPageOnThePicture) {
    using hh_picture::kSettle;
    const SavePage pages[] = {
        {"file list", 5, &SaveFile1, {{0, kSettle}, {kB, 4}}, 0,
         {{194, 8, 340, 1}, {160, 32, 341, 4}, {200, 32, '2', 4}, {208, 32, 342, 4}, {216, 32, '5', 4},
          {174, 48, 343, 4}, {174, 64, 344, 4}},
         0, {{160, 45, 3}, {160, 61, 5}}, {20, 1}},
        {"confirm", 5, &SaveFile1, {{0, kSettle}, {kA, 4}, {kB, 4}, {kB, 4}}, 1,
         {{160, 8, 341, 0}, {200, 8, '2', 0}, {160, 24, 345, 3}, {176, 56, 346, 0}, {176, 64, 347, 0}},
         20, {{160, 64, 20}}, {3, 1}},
        {"new-game question", 4, &SaveQuicksave, {{0, kSettle}, {kB, 4}}, 0,
         {{160, 8, 348, 3}, {160, 36, 349, 3}, {176, 56, 346, 0}, {176, 64, 347, 0}},
         20, {{160, 64, 20}}, {3, 1}},
        {"damaged file", 5, &DamageFile1, {{0, kSettle}, {kB, 4}}, 0,
         {{160, 8, 341, 0}, {200, 8, '2', 0}, {160, 24, 350, 3}, {74, 72, 351, 0}},
         20, {{224, 66, 1}}, {20, 3}},
    };
    ASSERT_TRUE(menu_text_font::RegisterTestText({{177, {340}}, {174, {341}}, {42, {342}}, {213, {343}}, {225, {344}},
                                                  {167, {345}}, {32, {346}}, {33, {347}}, {164, {348}}, {166, {349}},
                                                  {168, {350}}, {175, {351}}}));
    graphics_->UseLayouts({{8, "menu_main_save_asc"}});
    for (const SavePage& p : pages) {
        SCOPED_TRACE(p.page);
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        EmuMapWrite8(0x02000224, 2);  // the file cursor starts on file 1
        p.prepare();
        const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); },
                                  static_cast<uint32_t>(p.mode), p.beats);
        EXPECT_EQ(word, 0x02000000u);
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255) << "left with B";
        const hh_picture::Picture& picture = hh_picture::Script::At(p.picture);
        picture.Show();

        for (const ShownGlyph& g : p.texts) EXPECT_TRUE(hh_picture::ShowsGlyph(g.x, g.y, g.glyph, g.colourSet));
        for (int row : {0, 19}) EXPECT_TRUE(hh_picture::ShowsWindowRow(row, hh_picture::LayoutTile(8, row), 0, 19));
        for (int row : {0, 9}) EXPECT_TRUE(ShowsFrameRow(row, p.frameRow + row)) << "the right-hand frame";
        EXPECT_TRUE(hh_picture::WindowDarkensDownward(0, 19)) << "brightness down on the main window (BG2)";
        EXPECT_TRUE(hh_picture::WindowDarkensDownward(19, 30)) << "and on the right-hand frame (BG3)";
        EXPECT_EQ(picture.Bldy(0), 0);
        EXPECT_EQ(picture.Bldy(159), 10) << "the gradation's last line";
        for (const ShownSprite& k : p.shown) EXPECT_TRUE(hh_picture::ShowsSprite(k.x, k.y, k.tile));
        for (int tile : p.hidden) EXPECT_TRUE(hh_picture::ShowsNoSpriteOf(tile)) << "no sprite of tile " << tile;
    }
}

// A move on the file list redraws the file's part of the page: the title and the two key
// hints stay, the file number follows the cursor, and the moved-from file's texts go (file
// 1 saved, file 2 empty: its panel message in place of the location name, and no play
// time, steps or money), each way.
TEST_F(SaveMenuHhPictureTest, AMoveOnTheFileListKeepsTheTitleAndKeyHints) {
    using hh_picture::kSettle;
    const int location = 2034 + MenuGameData::Get()->GetMapId();
    ASSERT_TRUE(menu_text_font::RegisterTestText(
        {{177, {340}}, {174, {341}}, {42, {342}}, {213, {343}}, {225, {344}}, {location, {352}}, {262, {353}}}));
    graphics_->UseLayouts({{8, "menu_main_save_asc"}});
    EmuMapWrite8(0x02000224, 2);  // the file cursor starts on file 1
    SaveFile1();
    const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); }, 5,
                              {{0, kSettle}, {kDown, 4}, {kUp, 4}, {kB, 4}});
    EXPECT_EQ(word, 0x02000000u);
    const struct {
        const char* after;
        size_t picture;
        char number;
        int shownPanel, goneText;
    } cases[] = {{"opening", 0, '2', 352, 353}, {"down", 1, '3', 353, 352}, {"up", 2, '2', 352, 353}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        hh_picture::Script::At(c.picture).Show();
        EXPECT_TRUE(hh_picture::ShowsGlyph(194, 8, 340, 1)) << "the title";
        EXPECT_TRUE(hh_picture::ShowsGlyph(174, 48, 343, 4)) << "the first key hint";
        EXPECT_TRUE(hh_picture::ShowsGlyph(174, 64, 344, 4)) << "the second key hint";
        EXPECT_TRUE(hh_picture::ShowsGlyph(160, 32, 341, 4));
        EXPECT_TRUE(hh_picture::ShowsGlyph(200, 32, c.number, 4)) << "the file under the cursor";
        EXPECT_TRUE(hh_picture::ShowsGlyph(208, 32, 342, 4));
        EXPECT_TRUE(hh_picture::ShowsGlyph(216, 32, '5', 4));
        EXPECT_TRUE(hh_picture::Shown().ShowsCode(c.shownPanel));
        EXPECT_FALSE(hh_picture::Shown().ShowsCode(c.goneText)) << "the other file's text is gone";
        if (c.number == '3') {
            EXPECT_EQ(composed_picture::Picture::Text(hh_picture::Shown().GlyphsIn(152, 80, 240, 160)), "")
                << "the saved file's play time, location, steps and money are gone";
        }
    }
}

// The menus' program data lives apart from the arena of their buffers: with more of it
// registered than that arena holds, the menu still gets its buffers and shows the saved
// file under its cursor (its location name), not the empty file's message.
TEST_F(SaveMenuHhPictureTest, AFullSetOfProgramDataLeavesTheMenuItsBuffers) {
    const int location = 2034 + MenuGameData::Get()->GetMapId();
    ASSERT_TRUE(menu_text_font::RegisterTestText({{location, {352}}, {262, {353}}}));
    graphics_->UseLayouts({{8, "menu_main_save_asc"}});
    // 24 sheets of 8 KB: more than the 160 KB of the menus' arena.
    std::vector<std::string> names;
    const hh_picture::Bytes sheet(8 * 1024, 0x11);
    for (int i = 0; i < 24; ++i) {
        names.push_back("bestiary_sprite_acg" + std::to_string(i));
        ASSERT_TRUE(MenuRegisterProgramData(names.back().c_str(), sheet.data(), static_cast<uint32_t>(sheet.size())));
    }
    EmuMapWrite8(0x02000224, 2);  // the file cursor starts on file 1
    SaveFile1();
    const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); }, 5,
                              {{0, hh_picture::kSettle}, {kB, 4}});
    for (const std::string& name : names) MenuRegisterProgramData(name.c_str(), nullptr, 0);
    EXPECT_EQ(word, 0x02000000u);
    hh_picture::Script::At(0).Show();
    EXPECT_TRUE(hh_picture::ShowsGlyph(160, 88, 352)) << "the saved file's location";
    for (const composed_picture::Glyph& g : hh_picture::ScreenGlyphs()) EXPECT_NE(g.code, 353) << "the empty file's message";
}

// With the menus' arena spent, the menu cannot have its text canvas, or has it (taken
// before the rest was spent and given back to it) but not its file image: it says which it
// lacks and closes as B would, rather than showing the saved files as empty.
TEST_F(SaveMenuHhPictureTest, WithTheArenaSpentItSaysSoAndClosesShowingNoFileAsEmpty) {
    constexpr uint32_t kCanvasBytes = 0x5400 + 32;  // the text canvas with its colours
    ASSERT_TRUE(menu_text_font::RegisterTestText({{262, {353}}}));
    graphics_->UseLayouts({{8, "menu_main_save_asc"}});
    EmuMapWrite8(0x02000224, 2);
    SaveFile1();
    for (const bool canvasLeft : {false, true}) {
        const std::string lacking = canvasLeft ? "file image" : "texts";
        SCOPED_TRACE(lacking);
        cSaveMenuHh::ReleaseImageBufferForTest();  // as in a fresh process: no menu has taken it
        void* canvas = canvasLeft ? MenuArenaTake(kCanvasBytes) : nullptr;
        ASSERT_EQ(canvas != nullptr, canvasLeft);
        // Room comes back for the text canvas and the file image.
        SpentArena arena({kCanvasBytes, cSaveMenuHh::kImageBytes});
        MenuArenaGive(canvas);  // the one block the menu finds free, the canvas's size
        MenuGameData::Get()->SetResultWord(0, 0);
        testing::internal::CaptureStderr();
        const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); }, 5, {});
        const std::string err = testing::internal::GetCapturedStderr();
        arena.GiveBack();
        EXPECT_EQ(word, 0x02000000u);
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255) << "left as B leaves";
        EXPECT_NE(err.find("[menu] the save menu has no storage for its " + lacking + ":"), std::string::npos) << err;

        // With its storage back it shows the file.
        const uint32_t again = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); }, 5,
                                   {{0, hh_picture::kSettle}, {kB, 4}});
        EXPECT_EQ(again, 0x02000000u);
        hh_picture::Script::At(0).Show();
        EXPECT_TRUE(hh_picture::ShowsGlyph(200, 32, '2', 4)) << "file 1's number on the list";
        for (const composed_picture::Glyph& g : hh_picture::ScreenGlyphs()) EXPECT_NE(g.code, 353) << "the empty file's message";
    }
}

// Window styles 1 and 2 in looks of their own: tile t of style s shows what tile t + s of
// style 0 shows, so that a window row says which style's tiles drew it. Their colours are
// the configured window colours, as style 0's are.
class SaveMenuHhStyleTest : public SaveMenuHhPictureTest {
protected:
    static constexpr const char* kStyleNames[3] = {"window_style_0", "window_style_1", "window_style_2"};

    void SetUp() override {
        SaveMenuHhPictureTest::SetUp();
        graphics_->UseLayouts({{8, "menu_main_save_asc"}});
        for (int style : {1, 2}) {
            hh_picture::Bytes tiles(8, 0);
            hh_resource_builder::PutLe16(tiles, 4, 64);
            for (int t = 0; t < 64; ++t)
                for (int j = 0; j < 8; ++j)
                    tiles.insert(tiles.end(), 4, static_cast<uint8_t>(0x11 * hh_picture::WindowTileValue(t + style, j)));
            ASSERT_TRUE(MenuRegisterProgramData(kStyleNames[style], tiles.data(), static_cast<uint32_t>(tiles.size())));
            for (int k = 0; k < 7; ++k) MenuGameData::Get()->SetWindowSetColour(style, k, hh_picture::kWindowColours[k]);
        }
    }
    void TearDown() override {
        for (int style : {1, 2}) MenuRegisterProgramData(kStyleNames[style], nullptr, 0);
        SaveMenuHhPictureTest::TearDown();
    }
    // The game's window style from now on (in the live game state).
    static void UseStyle(int style) {
        MenuGameData::Get()->SetOption(kMenuOptWindowPattern, style);
        MenuGameData::Get()->StoreConfig();
    }
    // Screen row `row` across columns [from, to) shows row `layoutRow` of the save layout
    // in the tiles of window style `style`.
    static ::testing::AssertionResult ShowsStyledRow(int row, int layoutRow, int style, int from, int to) {
        return hh_picture::ShowsWindowRow(row, hh_picture::LayoutTile(8, layoutRow) + style, from, to);
    }
};

// File 1 was saved in window style 2, the game runs in style 1: the main window takes the
// look of the file (style 2) and the right-hand frame the look the game had when the menu
// opened (style 1), on the file list and on the confirm page drawn after it. The new-game
// question binds no file: both take the game's look, the default look not coming in.
TEST_F(SaveMenuHhStyleTest, TheMainWindowTakesTheFilesLookAndTheFrameTheLookTheMenuOpenedWith) {
    using hh_picture::kSettle;
    struct Page {
        size_t picture;  // the beat after which the page is read
        int frameRow;    // the row of the save layout the right-hand frame starts with
    };
    const struct {
        const char* run;
        int mode;
        void (*prepare)();
        std::vector<hh_picture::Beat> beats;
        std::vector<Page> pages;  // the file list and the confirm page, or the question
        int mainStyle, frameStyle;
    } runs[] = {
        {"file list, then confirm", 5,
         [] {
             UseStyle(2);
             SaveFile1();
             UseStyle(1);
         },
         {{0, kSettle}, {kA, 4}, {kB, 4}, {kB, 4}}, {{0, 0}, {1, 20}}, 2, 1},
        {"new-game question over the quicksave", 4,
         [] {
             UseStyle(1);
             SaveQuicksave();
         },
         {{0, kSettle}, {kB, 4}}, {{0, 20}}, 1, 1},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.run);
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        r.prepare();
        const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); },
                                  static_cast<uint32_t>(r.mode), r.beats);
        EXPECT_EQ(word, 0x02000000u);
        for (const Page& page : r.pages) {
            SCOPED_TRACE(page.picture);
            hh_picture::Script::At(page.picture).Show();
            for (int row : {0, 19}) EXPECT_TRUE(ShowsStyledRow(row, row, r.mainStyle, 0, 19)) << "the main window";
            for (int row : {0, 9})
                EXPECT_TRUE(ShowsStyledRow(row, page.frameRow + row, r.frameStyle, 19, 30)) << "the right-hand frame";
        }
    }
}

// The countdown timers of the game stand still while the menu is open (its frames still
// run their VBlank work: the play time goes on).
TEST_F(SaveMenuHhPictureTest, TheCountdownTimersStandStillWhileItIsOpen) {
    const uint32_t timer0 = wram::kEventTimers;  // countdown timer 0
    EmuMapWrite8(timer0, 0x10);  // active
    EmuMapWrite16(timer0 + 1, 600);
    const uint32_t playSeconds = wram::kPlayTimeClockSeconds.Get(), playFrames = wram::kPlayTimeClockFrames.Get();
    const uint32_t word = Run([](uint32_t mode) { return MenuRunSaveHh(static_cast<int>(mode)); }, 5,
                              {{0, hh_picture::kSettle}, {kB, 4}});
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(EmuMapRead16(timer0 + 1), 600);
    EXPECT_NE(wram::kPlayTimeClockSeconds.Get() * 60 + wram::kPlayTimeClockFrames.Get(), playSeconds * 60 + playFrames)
        << "the play time runs";
}

}  // namespace
}  // namespace save_menu_hh_test
