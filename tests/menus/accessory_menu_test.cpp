// The handheld-style accessory menu on the keypad, read from the emulated picture: the
// first view through its runner (text layer, list layer map, palette 15, window layer,
// cursor, arrows and face), nine candidates that scroll by a row in two 4-pixel frames on
// the list layer, equipping takes one from the inventory, removing from an empty slot is
// refused, an inventory that cannot take the old accessory refuses the change, and a
// changed hand mode hands over to the equip menu.
#include "menus/accessory_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "store/buttons.h"
#include "machine/memory_map.h"
#include "handheld_keypad.h"
#include "composed_picture.h"
#include "hh_resource_builder.h"
#include "menu_text_font.h"
#include "menus/interrupt.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "store/menu_game_data.h"
#include "sound/sound_bridge.h"
#include "store/rom_views.h"
#include "support/main_menu_answer.h"
#include "support/rom_image.h"

namespace accessory_menu_test {

namespace {

using namespace hh_resource_builder;

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kDown = 128;
constexpr uint32_t kItems = 0x0862CC64;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kPortraitTiles = 0x085FE83E, kPortraitPalette = 0x085FE55E;
constexpr int kHeadingGlyph = 350;
// Sprite tiles of graphics slot 0 by what they show (tile n is filled with colour n + 1).
constexpr int kCursorTile = 1, kPreviousTile = 2, kNextTile = 3, kAboveTile = 4, kBelowTile = 5;
constexpr uint16_t kSlotColours[7] = {0, 0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0066};
// The portrait's colours (its ROM palette).
constexpr uint16_t kFaceColour = 0x1F1F;

int ItemGlyph(int id) { return id + 78; }

// A key script for a menu run through its runner: each cue, one host frame apart once the
// menu has faded in, may take a picture (of what the frames so far brought) and then holds
// its keys for the next step. After the script B is pressed until the menu leaves.
struct Cue {
    uint32_t keys;
    bool take = false;
};
std::vector<Cue> g_script;
size_t g_nextCue = 0;
int g_framesOpen = 0;
std::vector<composed_picture::Picture> g_pictures;

void PlayScript() {
    if (dynamic_cast<cAccessMenu*>(cInterrupt::Current()) == nullptr) return;
    // The first step sets the screen up over ten frames and waits an eleventh.
    if (++g_framesOpen < 12) return;
    uint32_t keys = 0;
    if (g_nextCue < g_script.size()) {
        const Cue& cue = g_script[g_nextCue++];
        if (cue.take) g_pictures.push_back(composed_picture::Picture::Compose());
        keys = cue.keys;
    } else {
        keys = (g_framesOpen & 1) != 0 ? kB : 0;
        // A menu that does not leave by B leaves when countdown timer 0 runs out.
        if (g_framesOpen > 300) {
            EmuMapWrite8(kTimer0, 0x10);
            EmuMapWrite16(kTimer0 + 1, 0);
        }
    }
    EmuMapWrite16(0x04000130, ~keys & 0x3FF);
}

class AccessoryTest : public HandheldMenuTest<cAccessMenu> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        // Character 0 (picture 0) at party position 1.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        RecordOf(0)[1] = 0;
        for (int k = 31; k < 37; ++k) RecordOf(0)[k] = 0xFF;
        Join(0, 1);
        for (int id = 100; id < 110; ++id) Accessory(id);
        // Item names as glyphs 178-187, the heading (text 4) as glyph 350, the notice's
        // first line as glyph 273, the stats label (67) and the messages 280-283 as
        // themselves.
        menu_text_font::Strings texts = {{4, {kHeadingGlyph}}, {273, {273}}, {67, {67}}, {280, {280}},
                                         {281, {281}},         {282, {282}}, {283, {283}}};
        for (int id = 100; id < 110; ++id) texts[ItemDataRef(id).GetNameMessageId()] = {static_cast<uint32_t>(ItemGlyph(id))};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
        // Graphics slot 0: the cursor (frame 20) and the four arrows (frames 6, 8, 12, 14,
        // played by animations 4-7), one 8 x 8 sprite each; the window layout of the menu.
        std::vector<std::vector<Sprite>> frames(21, std::vector<Sprite>{{0, 0, 0}});
        frames[20] = {{0, 0, kCursorTile}};
        frames[6] = {{0, 0, kPreviousTile}};
        frames[8] = {{0, 0, kNextTile}};
        frames[12] = {{0, 0, kAboveTile}};
        frames[14] = {{0, 0, kBelowTile}};
        Bytes slot0 = FrameList(frames, {{{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}, {{6, 0}}, {{8, 0}}, {{12, 0}}, {{14, 0}}});
        PutLe16(slot0, 6, 1);  // the objects play their animations
        Keep("sprite_slot_00_frames", slot0);
        Bytes tiles = TileSet(6);
        for (size_t i = 8; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(0x11 * tiles[i]);
        Keep("sprite_slot_00_tiles", tiles);
        Keep("sprite_slot_00_palette", Palette(std::vector<uint16_t>(std::begin(kSlotColours), std::end(kSlotColours))));
        // The face of picture 0: one 8 x 8 sprite of the portrait's first tile.
        Keep("sprite_slot_04_frames", FrameList({{{0, 0, 0}}}, {{{0, 0}}}));
        for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kPortraitTiles + i) = 0x77;
        for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kPortraitPalette + i) = static_cast<uint8_t>(kFaceColour);
        Keep("menu_accessory_asc", ScreenMap(30, 20, 0, 1));
        Keep("window_style_0", TileSet(64));
        for (int k = 0; k < 7; ++k) MenuGameData::Get()->SetWindowSetColour(0, k, composed_picture::kWindowMaskColours[k]);
        g_script.clear();
        g_nextCue = 0;
        g_framesOpen = 0;
        g_pictures.clear();
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        HandheldMenuTest::TearDown();
        menu_text_font::UnregisterText();
        for (const char* n : {"sprite_slot_00_frames", "sprite_slot_00_tiles", "sprite_slot_00_palette",
                              "sprite_slot_04_frames", "menu_accessory_asc", "window_style_0"})
            MenuRegisterProgramData(n, nullptr, 0);
    }
    // Whether the picture shows glyph `code` (in any colour set) with its corner at (x, y), now.
    static ::testing::AssertionResult Shows(int code, int x, int y) {
        return composed_picture::Picture::Compose().ShowsGlyph(x, y, code, -1);
    }
    static void Accessory(int id) {
        RomImageSandbox::At(kItems + 30 * id) = 5;
        RomImageSandbox::At(kItems + 30 * id + 1) = 1;  // character 0 may wear it
    }
    void Open(int position) {
        menu_ = std::make_unique<cAccessMenu>(0x50000u | static_cast<uint32_t>(position), MenuAccessTree{});
        Frame(0);
    }
    // Runs the menu through its runner for party position `position` with a key script;
    // answers its end word.
    uint32_t Run(int position, std::vector<Cue> script) {
        g_script = std::move(script);
        SetFrameAction(&PlayScript);
        const uint32_t word = MenuRunAccessory(0x50000u | static_cast<uint32_t>(position));
        SetFrameAction(nullptr);
        return word;
    }
    // Sprite tile `tile` of slot 0, whole, with its corner at (x, y) of the picture (now,
    // without one).
    static ::testing::AssertionResult ShowsSprite(const composed_picture::Picture& p, int x, int y, int tile) {
        return p.ShowsSolid(x, y, 8, 8, kSlotColours[tile + 1]);
    }
    static ::testing::AssertionResult ShowsSprite(int x, int y, int tile) {
        return ShowsSprite(composed_picture::Picture::Compose(), x, y, tile);
    }
    // The slot-0 tile the picture shows at (x, y), -1 for none.
    static int SpriteTileAt(const composed_picture::Picture& p, int x, int y) {
        for (int t = 0; t < 6; ++t)
            if (p.Is(x, y, kSlotColours[t + 1])) return t;
        return -1;
    }

    RomImageSandbox rom_;
};

TEST_F(AccessoryTest, TheRunnerShowsTheFirstViewOnThePicture) {
    RecordOf(0)[35] = 101;  // accessory slot 0
    EXPECT_EQ(Run(1, {{0, true}}), 0x02010000u) << "B goes back to the main menu";
    ASSERT_EQ(g_pictures.size(), 1u);
    const composed_picture::Picture& p = g_pictures[0];
    ASSERT_TRUE(p.Drawn());
    // Texts in the text colours: the heading centred on x 196 (the drawer's alignment 2, as
    // every menu title) in the label colours, the worn accessory's name at (80, 24).
    EXPECT_TRUE(p.ShowsGlyph(196 - menu_text_font::kGlyphWidth / 2, 4, kHeadingGlyph, 1));
    EXPECT_TRUE(p.ShowsGlyph(80, 24, ItemGlyph(101), -1));
    // Palette 15 holds the window text colours.
    const uint16_t colours[15] = {0,      0x0000, 0x41F0, 0x7360, 0x0000, 0x41F0, 0x41F0, 0x0000,
                                  0x41F0, 0x03DF, 0x0000, 0x41F0, 0x41F0, 0x3C00, 0x41F0};
    for (int k = 2; k <= 15; ++k) EXPECT_EQ(p.PaletteEntry(240 + k), colours[k - 1]) << k;
    // The window layer shows the menu's layout: at (8, 8) its entry 32 (the style's tile
    // 32, filled with 0x21), in window colours 1 and 2.
    EXPECT_EQ(p.WindowMaskAt(8, 8), 1);
    EXPECT_EQ(p.WindowMaskAt(9, 8), 2);
    // The action cursor before the first heading, in the colours of graphics slot 0, the
    // shoulder arrows in the top corners and the member's face in the portrait's colours.
    EXPECT_TRUE(ShowsSprite(p, 16, 4, kCursorTile));
    EXPECT_TRUE(ShowsSprite(p, 0, 0, kPreviousTile));
    EXPECT_TRUE(ShowsSprite(p, 224, 0, kNextTile));
    EXPECT_TRUE(p.ShowsSolid(187, 27, 8, 8, kFaceColour));
}

TEST_F(AccessoryTest, TheCandidatesScrollOnTheListLayerAndTheEquippedOneShowsInItsSlot) {
    for (int p = 0; p < 9; ++p) AppSetInventoryEntry(p, 100 + p, 1);
    std::vector<Cue> script = {{kA}, {0}, {kA}, {0, true}};  // picture 0: the list
    for (int i = 0; i < 7; ++i) script.insert(script.end(), {{kDown}, {0}});
    script.insert(script.end(), {{kDown, true},  // picture 1: the cursor on the eighth row
                                 {0, true},      // picture 2: the ninth candidate under way
                                 {0, true},      // picture 3: 4 pixels up
                                 {kA, true},     // picture 4: one row up, then A equips it
                                 {0, true}});    // picture 5: back on the slots
    Run(1, script);
    ASSERT_EQ(g_pictures.size(), 6u);
    const composed_picture::Picture* p = nullptr;

    p = &g_pictures[0];
    EXPECT_TRUE(p->ShowsGlyph(16, 72, ItemGlyph(100))) << "the first candidate on the first visible row";
    EXPECT_TRUE(p->ShowsGlyph(16, 128, ItemGlyph(107)));
    EXPECT_FALSE(p->ShowsGlyph(16, 136, ItemGlyph(108))) << "the ninth lies outside the window";
    EXPECT_TRUE(ShowsSprite(*p, 0, 72, kCursorTile));
    EXPECT_TRUE(ShowsSprite(*p, 56, 136, kBelowTile)) << "more below";
    EXPECT_EQ(SpriteTileAt(*p, 56, 64), -1) << "nothing above";
    EXPECT_EQ(SpriteTileAt(*p, 0, 0), -1) << "no member arrows over the list";
    EXPECT_TRUE(ShowsSprite(*p, 64, 24, kCursorTile)) << "the slot cursor stays";

    p = &g_pictures[1];
    EXPECT_TRUE(ShowsSprite(*p, 0, 128, kCursorTile));

    p = &g_pictures[3];
    EXPECT_TRUE(p->ShowsGlyph(16, 76, ItemGlyph(101))) << "the list 4 pixels up";

    p = &g_pictures[4];
    EXPECT_TRUE(p->ShowsGlyph(16, 128, ItemGlyph(108))) << "the ninth came into view at the bottom";
    EXPECT_TRUE(p->ShowsGlyph(16, 72, ItemGlyph(101)));
    EXPECT_FALSE(p->ShowsGlyph(16, 64, ItemGlyph(100)));
    EXPECT_TRUE(ShowsSprite(*p, 0, 128, kCursorTile));
    EXPECT_TRUE(ShowsSprite(*p, 56, 64, kAboveTile)) << "more above";

    p = &g_pictures[5];
    EXPECT_TRUE(p->GlyphsIn(0, 56, 160, 144).empty()) << "the list is gone:" << composed_picture::Picture::Text(p->GlyphsIn(0, 56, 160, 144));
    EXPECT_TRUE(ShowsSprite(*p, 224, 0, kNextTile)) << "the member arrows are back";
    EXPECT_TRUE(p->ShowsGlyph(80, 24, ItemGlyph(108)));
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory0(), 108);
    EXPECT_EQ(AppGetInventoryItem(8), kMenuEmptyItem) << "the last one was taken";
}

TEST_F(AccessoryTest, TheTreesLabelsAndTheNineStatRowsStandInTheirPlaces) {
    AppSetInventoryEntry(0, 100, 1);
    MenuAccessTree tree;
    tree.headings[0] = 280;
    tree.headings[1] = 281;
    tree.slotLabels[0] = 282;
    tree.slotLabels[1] = 283;
    menu_ = std::make_unique<cAccessMenu>(0x50001u, tree);
    Frame(0);
    EXPECT_TRUE(Shows(280, 32, 4));
    EXPECT_TRUE(Shows(281, 104, 4));
    EXPECT_TRUE(Shows(282, 16, 24));
    EXPECT_TRUE(Shows(283, 16, 38));
    Press(kA);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessCandidates);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Shows(67, 210, 60 + 8 * i)) << i;
}

TEST_F(AccessoryTest, TheShoulderKeysSkipEmptyPlacesBothWays) {
    RecordOf(2)[0] = 2;
    RecordOf(2)[1] = 2;
    for (int k = 31; k < 37; ++k) RecordOf(2)[k] = 0xFF;
    Join(2, 3);  // places 0 and 2 stay empty
    Open(1);
    Press(kMenuKeyL);
    EXPECT_EQ(M().position, 3);
    Press(kMenuKeyR);
    EXPECT_EQ(M().position, 1);
    Press(kMenuKeyR);
    EXPECT_EQ(M().position, 3);
}

TEST_F(AccessoryTest, RemovingRefusesAnEmptySlotAndGivesBackAWornOne) {
    RecordOf(0)[36] = 105;  // accessory slot 1
    Open(1);
    Press(kRight);
    EXPECT_TRUE(ShowsSprite(88, 4, kCursorTile)) << "the cursor before the second heading";
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessRemove);
    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessRemove) << "slot 0 is empty: refused";
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(105), 0);
    Press(kDown);
    Press(kA);
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory1(), kMenuEmptyItem);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(105), 1);
}

TEST_F(AccessoryTest, AnInventoryThatCannotTakeTheOldAccessoryRefusesTheChange) {
    RecordOf(0)[35] = 109;
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, p < 4 ? 100 + p : 200 + p % 20, 1);
    Open(1);
    Press(kA);
    Press(kA);
    ASSERT_EQ(M().stateWord, kAccessCandidates);
    SndGetChannel(2)->soundId = 0;
    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessCandidates) << "refused";
    EXPECT_EQ(SndGetChannel(2)->soundId, 356) << "the inventory's refusal sounds as a move";
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetAccessory0(), 109);
    EXPECT_EQ(AppGetInventoryCount(0) + AppGetInventoryCount(1) + AppGetInventoryCount(2) + AppGetInventoryCount(3), 4);
}

TEST_F(AccessoryTest, AHandModeChangeShowsTheNoticeAndAnyKeyOpensTheEquipMenu) {
    MenuGameData::Get()->SetOption(kMenuOptReequip, 1);
    RecordOf(0)[31] = 101;  // a hand item goes back to the inventory
    Open(1);
    M().handModeBefore = M().handMode ^ 1;  // as after equipping a hand-changing accessory
    PendingReset();
    Press(kB);
    ASSERT_EQ(M().stateWord, kAccessNotice);
    EXPECT_TRUE(Shows(273, 8, 140));
    Press(kRight);
    EXPECT_EQ(last_, 0x02040001u) << "the equip menu for position 1";
    EXPECT_EQ(MenuCharacterRef(RecordOf(0)).GetEquip0(), kMenuEmptyItem);
    EXPECT_EQ(MenuGameData::Get()->GetItemCount(101), 1);
}

TEST_F(AccessoryTest, ThroughTheDispatcherAPositionWithoutMemberGoesBackToTheMainMenu) {
    mainmenuanswer::MainMenuAnswer main(nullptr, false);
    SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
    PendingReset();
    MenuUseTouchUi = 1;
    MenuDispatch(5, 0x1234);
    SetFrameAction(nullptr);
    EXPECT_EQ(main.Openings(), 1);
}

}  // namespace

}  // namespace accessory_menu_test
