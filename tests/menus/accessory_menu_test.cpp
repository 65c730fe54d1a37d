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
#include "hh_resource_builder.h"
#include "menu_text_font.h"
#include "menus/interrupt.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "picture_text.h"
#include "store/rom_views.h"
#include "support/main_menu_answer.h"
#include "support/picture_probe.h"
#include "support/rom_image.h"

namespace accessory_menu_test {

namespace {

using picture_text::ShowsGlyph;
using namespace hh_resource_builder;

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kDown = 128;
constexpr uint32_t kItems = 0x0862CC64;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kPortraitTiles = 0x085FE83E, kPortraitPalette = 0x085FE55E;
constexpr int kHeadingGlyph = 350;
constexpr int kText = 0, kList = 1, kWindows = 2;  // background layers
// Sprite tiles of graphics slot 0 by what they show (tile n has pixels n + 1).
constexpr int kCursorTile = 1, kPreviousTile = 2, kNextTile = 3, kAboveTile = 4, kBelowTile = 5;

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
std::vector<picture_text::Picture> g_pictures;

void PlayScript() {
    if (dynamic_cast<cAccessMenu*>(cInterrupt::Current()) == nullptr) return;
    // The first step sets the screen up over ten frames and waits an eleventh.
    if (++g_framesOpen < 12) return;
    uint32_t keys = 0;
    if (g_nextCue < g_script.size()) {
        const Cue& cue = g_script[g_nextCue++];
        if (cue.take) g_pictures.emplace_back().Take();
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
        Keep("sprite_slot_00_tiles", TileSet(6));
        Keep("sprite_slot_00_palette", Palette({0, 0x0011, 0x0022, 0x0033, 0x0044, 0x0055, 0x0066}));
        // The face of picture 0: one 8 x 8 sprite of the portrait's first tile.
        Keep("sprite_slot_04_frames", FrameList({{{0, 0, 0}}}, {{{0, 0}}}));
        for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kPortraitTiles + i) = 0x77;
        for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kPortraitPalette + i) = 0x1F;
        Keep("menu_accessory_asc", ScreenMap(30, 20, 0, 1));
        Keep("window_style_0", TileSet(64));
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
    // Whether the text layer shows glyph `code` with its corner at (x, y).
    static bool Shows(int code, int x, int y) { return ShowsGlyph(kText, code, x, y); }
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
    // The sprite the player sees at (x, y): its corner and tile, or (-1, -1, -1).
    static std::vector<int> SpriteSeen(int x, int y) {
        const auto s = picture_probe::SpriteAt(x, y);
        return s ? std::vector<int>{s->x, s->y, s->tile} : std::vector<int>{-1, -1, -1};
    }

    RomImageSandbox rom_;
};

TEST_F(AccessoryTest, TheRunnerShowsTheFirstViewOnThePicture) {
    RecordOf(0)[35] = 101;  // accessory slot 0
    EXPECT_EQ(Run(1, {{0, true}}), 0x02010000u) << "B goes back to the main menu";
    ASSERT_EQ(g_pictures.size(), 1u);
    g_pictures[0].Show();
    using namespace picture_probe;
    EXPECT_TRUE(BgOn(kText) && BgOn(kList) && BgOn(kWindows) && ObjOn());
    // Texts on the text layer in palette 15: the heading centred on x 196 (the drawer's
    // alignment 2, as every menu title) in the label colours, the worn accessory's name
    // at (80, 24).
    const picture_text::ShownGlyph heading =
        picture_text::GlyphAt(kText, kHeadingGlyph, 196 - menu_text_font::kGlyphWidth / 2, 4);
    EXPECT_EQ(heading.palette, 15);
    EXPECT_EQ(heading.colourSet, 1);
    EXPECT_EQ(picture_text::GlyphAt(kText, ItemGlyph(101), 80, 24).palette, 15);
    // Palette 15 holds the window text colours.
    const uint16_t colours[15] = {0,      0x0000, 0x41F0, 0x7360, 0x0000, 0x41F0, 0x41F0, 0x0000,
                                  0x41F0, 0x03DF, 0x0000, 0x41F0, 0x41F0, 0x3C00, 0x41F0};
    for (int k = 2; k <= 15; ++k) EXPECT_EQ(PaletteColour(240 + k), colours[k - 1]) << k;
    // The list layer's map: tiles 160 + n in palette 15 from its ninth row.
    EXPECT_EQ(MapEntryAt(kList, 0, 64), 0xF000 | 160);
    EXPECT_EQ(MapEntryAt(kList, 8 * 31, 64 + 8 * 9), 0xF000 | (160 + 319));
    // The window layer shows the menu's layout.
    EXPECT_EQ(MapEntryAt(kWindows, 0, 0), 1);
    EXPECT_NE(BgColourIndexAt(kWindows, 0, 0), 0);
    // The action cursor before the first heading, the shoulder arrows in the top corners
    // and the member's face.
    EXPECT_EQ(SpriteSeen(16, 4), (std::vector<int>{16, 4, kCursorTile}));
    const auto cursor = SpriteAt(16, 4);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(PaletteColour(256 + SpritePixel(*cursor, 0, 0)), 0x0022) << "in the colours of graphics slot 0";
    EXPECT_EQ(SpriteSeen(0, 0), (std::vector<int>{0, 0, kPreviousTile}));
    EXPECT_EQ(SpriteSeen(224, 0), (std::vector<int>{224, 0, kNextTile}));
    const auto face = SpriteAt(187, 27);
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->tile, 16 * 6) << "the face's tiles in sprite block 6";
    EXPECT_EQ(face->palette, 1);
    EXPECT_EQ(PaletteColour(256 + 16 + 1), 0x1F1F) << "the face's colours in sprite palette 1";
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
    using namespace picture_probe;

    g_pictures[0].Show();
    EXPECT_TRUE(ShowsGlyph(kList, ItemGlyph(100), 16, 72)) << "the first candidate on the first visible row";
    EXPECT_TRUE(ShowsGlyph(kList, ItemGlyph(107), 16, 128));
    EXPECT_FALSE(ShowsGlyph(kList, ItemGlyph(108), 16, 136)) << "the ninth lies outside the window";
    EXPECT_EQ(SpriteSeen(0, 72), (std::vector<int>{0, 72, kCursorTile}));
    EXPECT_EQ(SpriteSeen(56, 136), (std::vector<int>{56, 136, kBelowTile})) << "more below";
    EXPECT_EQ(SpriteSeen(56, 64)[0], -1) << "nothing above";
    EXPECT_EQ(SpriteSeen(0, 0)[0], -1) << "no member arrows over the list";
    EXPECT_EQ(SpriteSeen(64, 24), (std::vector<int>{64, 24, kCursorTile})) << "the slot cursor stays";

    g_pictures[1].Show();
    EXPECT_EQ(SpriteSeen(0, 128), (std::vector<int>{0, 128, kCursorTile}));

    g_pictures[3].Show();
    EXPECT_EQ(Bg(kList).vofs, 4);
    EXPECT_TRUE(ShowsGlyph(kList, ItemGlyph(101), 16, 76));

    g_pictures[4].Show();
    EXPECT_EQ(Bg(kList).vofs, 0);
    EXPECT_TRUE(ShowsGlyph(kList, ItemGlyph(108), 16, 128)) << "the ninth came into view at the bottom";
    EXPECT_TRUE(ShowsGlyph(kList, ItemGlyph(101), 16, 72));
    EXPECT_FALSE(ShowsGlyph(kList, ItemGlyph(100), 16, 64));
    EXPECT_EQ(SpriteSeen(0, 128), (std::vector<int>{0, 128, kCursorTile}));
    EXPECT_EQ(SpriteSeen(56, 64), (std::vector<int>{56, 64, kAboveTile})) << "more above";

    g_pictures[5].Show();
    EXPECT_TRUE(picture_text::GlyphsOn(kList).empty()) << "the list is gone";
    EXPECT_EQ(SpriteSeen(224, 0), (std::vector<int>{224, 0, kNextTile})) << "the member arrows are back";
    EXPECT_TRUE(Shows(ItemGlyph(108), 80, 24));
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
    EXPECT_EQ(SpriteSeen(88, 4), (std::vector<int>{88, 4, kCursorTile})) << "the cursor before the second heading";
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
    Press(kA);
    EXPECT_EQ(M().stateWord, kAccessCandidates) << "refused";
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
