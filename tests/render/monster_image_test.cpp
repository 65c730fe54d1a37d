// The large monster picture of slot 17: load rule, placement and its two draw paths,
// read back from the GL window.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/battle_sprites.h"
#include "native/flb_effects.h"
#include "native/sprite_table.h"
#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/field_sprites.h"
#include "render/monster_image.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render_test_support.h"
#include "support/command_interface_state.h"
#include "support/memory_snapshot.h"

namespace monster_image_test {

namespace {

using render_test::Bytes;
using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

// Must agree with the clear colour in Begin(), since a pixel of this colour is how the tests see
// that nothing was drawn.
const Rgb kBackground{40, 40, 40};
// The two halves must match palette entries 1 and 2 in Picture(). They differ so that one pixel
// from each half shows whether the picture is mirrored.
const Rgb kLeftColour{200, 100, 50};
const Rgb kRightColour{20, 60, 220};

// A 32 x 16 picture: left half colour 1, right half colour 2.
Bytes Picture() {
    std::vector<std::array<uint8_t, 3>> palette(256, {0, 0, 0});
    palette[1] = {200, 100, 50};
    palette[2] = {20, 60, 220};
    Bytes idx(32 * 16, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) idx[y * 32 + x] = 2;
    return render_test::Tga8(32, 16, palette, idx);
}

// Placement, mirror, layer and state live in the renderer and outlast a test, so SetUp clears them
// and tests set just what they need.
class MonsterImage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        // Pictures exist for these numbers alone. Tests that use others check placement and
        // values, which depend on the number and not on a loaded picture.
        for (int n : {300, 384, 385, 393, 401, 415})
            data_.Write("battle/monster/mon" + Hex(n) + ".tga.gz", Picture());
        GfxResetMonsterImage();
        GfxClearMonsterImageState();
        GfxSetMonsterImageMirror(0);
        GfxSetMonsterImageLayer(0);
        GfxSetMonsterImagePos(0, 0);
        GfxSetMonsterImageAnchor(0, 0);
        Begin();
    }
    void TearDown() override {
        // The magic number decides which pictures may load, so an effect left running would change
        // the load rule for the next test.
        GfxEndFlbEffect();
        GfxResetMonsterImage();
        g_monsterPictureAddMode = false;
    }
    // Three lower-case hex digits, as the picture names have them: 300 gives "12c" and 385 gives
    // "181".
    static std::string Hex(int n) {
        char b[8];
        std::snprintf(b, sizeof b, "%03x", n);
        return b;
    }
    static void Begin() { render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f); }
    render_test::DataFolder data_;
};

TEST_F(MonsterImage, SkippedNumbersLoadOnlyDuringMagic262To267) {
    GfxLoadMonsterImage(300);
    ASSERT_NE(GfxGetTextureSlot(17)->pixels, nullptr);
    EXPECT_STREQ(GfxMonsterImageState().fileName, "battle/monster/mon12c.tga.gz");
    // Adding black leaves the picture's colours unchanged, so this is the neutral state after a
    // load.
    EXPECT_TRUE(g_monsterPictureAddMode);
    EXPECT_EQ(GfxGetSlotMeshColorA(17, 0)[0], 0) << "black add colour";

    // Refused numbers leave the previous picture and its number in place. 385 has a file in the
    // data folder, so its refusal comes from the number and not from a failed read.
    for (int n : {385, 395, 396, 398, 399, 400, 408, 412, 416}) {
        GfxLoadMonsterImage(n);
        EXPECT_EQ(GfxMonsterImageState().number, 300) << n;
        EXPECT_STREQ(GfxGetTextureSlot(17)->fileName, "battle/monster/mon12c.tga.gz") << n;
    }
    // 268 lies just above the range that lifts the rule and 267 is its upper end, so the pair pins
    // down the edge.
    GfxStartFlbEffect(268, "magic");
    GfxLoadMonsterImage(385);
    EXPECT_EQ(GfxMonsterImageState().number, 300) << "magic 268";
    GfxStartFlbEffect(267, "magic");
    GfxLoadMonsterImage(385);
    EXPECT_EQ(GfxMonsterImageState().number, 385);
    EXPECT_STREQ(GfxGetTextureSlot(17)->fileName, "battle/monster/mon181.tga.gz");
    ASSERT_NE(GfxGetTextureSlot(17)->pixels, nullptr);

    GfxResetMonsterImage();
    EXPECT_EQ(GfxMonsterImageState().number, -1);
    EXPECT_EQ(GfxGetTextureSlot(17)->pixels, nullptr);
}

TEST_F(MonsterImage, AnchorsFixedPositionsAndValues) {
    // Ordinary pictures take the anchor times 16: for 300, (3, 5) gives (48, 80). Other numbers
    // shift it or replace it, and for 403 and 415 the x part also depends on the mirror: 403 gives
    // 26 with 1 and 54 with -1.
    struct Case {
        int number, mirror, anchorX, anchorY, value;
    } cases[] = {
        {76, 1, 48, 96, 15},    {403, 1, 26, 85, 1},   {403, -1, 54, 85, 1},  {406, -1, 44, 96, 1},
        {415, -1, 108, 160, 1}, {415, 1, 128, 160, 1}, {398, 1, 0, 256, 9},   {419, 1, 48, 80, 2},
        {300, -1, 48, 80, 1},   {402, 1, 80, 80, 16},
    };
    // 398 is among the skipped numbers, so it needs a magic from 262 to 267 to become the current
    // picture.
    GfxStartFlbEffect(262, "magic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        GfxLoadMonsterImage(c.number);
        // Set before the anchor, because the anchor is worked out from the mirror value in force
        // at that moment.
        GfxSetMonsterImageMirror(c.mirror);
        GfxSetMonsterImageAnchor(3, 5);
        EXPECT_EQ(GfxMonsterImageState().anchorX, c.anchorX);
        EXPECT_EQ(GfxMonsterImageState().anchorY, c.anchorY);
        EXPECT_EQ(GfxGetMonsterImageValue(), c.value);
    }
    // Layer: 393 and 415 always 0.
    for (int n : {393, 415, 300}) {
        GfxLoadMonsterImage(n);
        // Called after the load, because the rule looks at the current number: 300 keeps the 3,
        // the other two turn it into 0.
        GfxSetMonsterImageLayer(3);
        EXPECT_EQ(GfxMonsterImageState().layer, n == 300 ? 3 : 0) << n;
    }
}

TEST_F(MonsterImage, BackgroundPathDrawsInState8Or64Only) {
    GfxLoadMonsterImage(300);
    // Positions are doubled on screen and the anchor is then taken off, so the top left corner is
    // (120 - 16, 100 - 16) = (104, 84). The picture covers x 104 to 135, with the colours meeting
    // at x 120; the pixels read at 110 and 130 lie on either side.
    GfxSetMonsterImagePos(60, 50);      // (120, 100)
    GfxSetMonsterImageAnchor(1, 1);     // (16, 16)
    GfxSetMonsterImageLayer(1);
    GfxShowMonsterImage();
    // With layer 1 the picture shows at priorities 2 and 3 but not at 0. State 9 is 8 and 1
    // together and matches neither path, which is why the loop tries the sprite path for it too.
    struct Case {
        int state, priority;
        bool drawn;
    } cases[] = {{8, 2, true}, {64, 3, true}, {8, 0, false}, {9, 2, false}, {1, 2, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.priority));
        Begin();
        // States are added to what is there, so the last case's state has to go first. The picture
        // is not shown again here: drawing on this path does not hide it.
        GfxClearMonsterImageState();
        GfxAddMonsterImageState(c.state);
        GfxDrawMonsterImageHook(c.priority);
        if (c.state == 9) GfxDrawMonsterImageAtSprite(GfxGetMonsterImageSprite(), c.priority);
        EXPECT_TRUE(Near(Pixel(110, 90), c.drawn ? kLeftColour : kBackground, 3));
        EXPECT_TRUE(Near(Pixel(130, 90), c.drawn ? kRightColour : kBackground, 3));
    }
    // Hidden: nothing.
    Begin();
    // The same state and priority drew the picture in the first case, so hiding is what keeps it
    // away now.
    GfxClearMonsterImageState();
    GfxAddMonsterImageState(8);
    GfxHideMonsterImage();
    GfxDrawMonsterImageHook(2);
    EXPECT_TRUE(Near(Pixel(110, 90), kBackground, 3));
}

TEST_F(MonsterImage, MirrorsFromTheNumberListAndTheMirrorValue) {
    GfxStartFlbEffect(262, "magic");
    // A mirror value of -1 reverses the number's own direction: 384 is flipped by itself and -1
    // turns it back, while 300 is straight and -1 flips it. 0 and 1 leave the direction as it is.
    struct Case {
        int number, mirror;
        bool flipped;
    } cases[] = {{384, 0, true}, {384, -1, false}, {300, 0, false}, {300, -1, true}, {401, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.mirror));
        Begin();
        GfxLoadMonsterImage(c.number);
        GfxSetMonsterImageMirror(c.mirror);
        GfxSetMonsterImagePos(60, 80);
        GfxSetMonsterImageAnchor(0, 0);  // 401 has its anchor (80, 128)
        GfxSetMonsterImageLayer(0);
        GfxShowMonsterImage();
        GfxClearMonsterImageState();
        GfxAddMonsterImageState(64);
        GfxDrawMonsterImageHook(1);
        // 384 has a fixed position: (356, 67) with mirror 1, (30, 67) otherwise.
        const int x = c.number == 384 ? (c.mirror == 1 ? 356 : 30) : c.number == 401 ? 40 : 120;
        const int y = c.number == 384 ? 67 : c.number == 401 ? 32 : 160;
        // Columns 5 and 26 of the 32 lie well inside the two halves, away from the seam at 16.
        EXPECT_TRUE(Near(Pixel(x + 5, y + 8), c.flipped ? kRightColour : kLeftColour, 3));
        EXPECT_TRUE(Near(Pixel(x + 26, y + 8), c.flipped ? kLeftColour : kRightColour, 3));
    }
}

TEST_F(MonsterImage, SpritePathHidesAfterEachDrawUnlessPaused) {
    GfxLoadMonsterImage(300);
    // With the anchor at 0 the picture covers (100, 100) to (131, 115), so (105, 108) is in its
    // left half.
    GfxSetMonsterImagePos(50, 50);
    GfxSetMonsterImageSprite(7);
    GfxAddMonsterImageState(1);
    GfxShowMonsterImage();
    // A call for another sprite must not use up the picture: it stays visible for its own sprite.
    GfxDrawMonsterImageAtSprite(6, 0);
    EXPECT_TRUE(Near(Pixel(105, 108), kBackground, 3)) << "another sprite";
    EXPECT_EQ(GfxMonsterImageState().visible, 1);
    GfxDrawMonsterImageHook(0);
    EXPECT_TRUE(Near(Pixel(105, 108), kBackground, 3)) << "state 1 is not the background path";
    GfxDrawMonsterImageAtSprite(7, 0);
    EXPECT_TRUE(Near(Pixel(105, 108), kLeftColour, 3));
    EXPECT_EQ(GfxMonsterImageState().visible, 0);

    // A paused battle draws the same picture again without anything showing it anew, so the draw
    // must not hide it.
    cmdui::SetPaused(true);
    GfxShowMonsterImage();
    GfxDrawMonsterImageAtSprite(7, 1);
    EXPECT_EQ(GfxMonsterImageState().visible, 1) << "paused: stays shown";
    // The fixture does not undo the pause, so it is lifted here for the tests that follow.
    cmdui::Reset();
}

// A picture drawn at its sprite draws in the pass of that sprite's priority, as the battle's
// sprite-table conversion gives it; a second picture at a sprite of another priority does
// not keep the first one's pass.
TEST_F(MonsterImage, APictureAtItsSpriteDrawsInThatSpritesPass) {
    // The tables and the sprite list are written into the emulated memory that other tests share,
    // so it is copied here and put back at the end.
    MemorySnapshot memory(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
    const uint32_t savedSelect = EmuObjSizeSelect;
    EmuScreenMode = kScreenModeBattle;
    EmuObjSizeSelect = 0;  // console priorities 0-3 become 3, 3, 2, 1
    constexpr uint32_t kConsoleTable = 0x02000300;
    // Entries are four bytes with y in the second. With the whole table out of view, a sprite
    // shows only if the case places it.
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite8(kConsoleTable + 4 * i + 1, 0xE0);  // parked
    // The 32 bytes after the 128 entries hold two bits per sprite, the high x bit and the size; 0
    // keeps x below 256 and the first size.
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(kConsoleTable + 512 + i, 0);
    // Console priority 3 becomes 1, which draws in pass 2; console priority 2 becomes 2, which
    // draws in pass 4.
    struct Case {
        uint32_t sprite, consolePriority;
        int pass;  // the drawer priority of the sprite's priority: {0, 2, 4, 6}[priority]
    } cases[] = {{20, 3, 2}, {21, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        GfxLoadMonsterImage(300);
        GfxSetMonsterImagePos(50, 50);  // drawn at (100, 100)
        GfxAddMonsterImageState(1);
        GfxSetMonsterImageSprite(static_cast<int>(c.sprite));
        const uint32_t e = kConsoleTable + 4 * c.sprite;
        EmuMapWrite8(e, 60);
        EmuMapWrite8(e + 1, 100);
        EmuMapWrite8(e + 2, 0x10);
        EmuMapWrite8(e + 3, c.consolePriority << 4);
        BattleSpriteList.binding[0] = -1, BattleSpriteList.entry[0] = static_cast<uint8_t>(c.sprite);
        BattleSpriteList.count = 1;
        // The conversion reads the table and the list, so both are filled first; the passes below
        // rely on the priority it leaves for the sprite.
        EmuConvertOamTable(kConsoleTable, kEmuConsoleOamSize);
        for (int p : {0, 2, 4, 6}) {
            SCOPED_TRACE(p);
            Begin();
            // Shown again for each pass, because the pass that draws the picture also hides it;
            // without this, a second draw in a later pass would go unnoticed.
            GfxShowMonsterImage();
            GfxDrawBattleObjects(p);
            EXPECT_TRUE(Near(Pixel(105, 108), p == c.pass ? kLeftColour : kBackground, 3));
        }
        // Parked again so that the next case has its own sprite alone in the table.
        EmuMapWrite8(e + 1, 0xE0);
        GfxResetMonsterImage();
    }
    std::memcpy(g_emuArena, memory.data(), memory.size());
    EmuObjSizeSelect = savedSelect;
}

// Within its pass the picture keeps its sprite's place among the sprites around it, wherever
// the conversion lays that sprite: a sprite of the same priority listed before the picture's
// covers the picture, one listed after it lies under it. Sprites of another priority only move
// the places (their chain is laid before or after).
TEST_F(MonsterImage, APictureAtItsSpriteKeepsThatSpritesPlaceInItsPass) {
    MemorySnapshot memory(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
    const uint32_t savedSelect = EmuObjSizeSelect;
    EmuScreenMode = kScreenModeBattle;
    EmuObjSizeSelect = 0;  // console priorities 0-3 become 3, 3, 2, 1
    constexpr uint32_t kConsoleTable = 0x02000300;
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite8(kConsoleTable + 4 * i + 1, 0xE0);  // parked
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(kConsoleTable + 512 + i, 0);
    // A numeral display of one colour, drawn at (2x, 2y - 8) over the picture's left half.
    constexpr int kNumeralSlot = 200;
    const Rgb kNumeralColour{0, 250, 0};
    // A single colour throughout, so a pixel says at once whether the numeral or the picture is on
    // top.
    std::vector<std::array<uint8_t, 4>> palette(256, {0, 250, 0, 255});
    render_test::MakePalettedSlot(kNumeralSlot, 8, 8, palette, Bytes(64, 1));
    g_objTileImages[kNumeralSlot].slot = -1;

    enum Role { kPicture, kNumeral, kFront, kBack };
    struct Case {
        // Both cases give the picture and the numeral the same priority and differ in which is
        // listed first. The extra sprites shift the converted places, so a picture put at its raw
        // list place would fail.
        const char* name;
        Role order[4];  // the list in the order the composition emits entries 16, 17, ...
        bool pictureOnTop;
    } cases[] = {
        {"numeral listed first, two front sprites laid before both", {kNumeral, kPicture, kFront, kFront}, false},
        {"picture listed first, two back sprites listed before both", {kBack, kBack, kPicture, kNumeral}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfxLoadMonsterImage(300);
        GfxSetMonsterImagePos(50, 50);  // drawn at (100, 100)
        GfxAddMonsterImageState(1);
        for (uint32_t k = 0; k < 4; ++k) {
            // List place k uses table entry 16 + k, so the picture's sprite is 17 in the first
            // case and 18 in the second.
            const uint32_t n = 16 + k, e = kConsoleTable + 4 * n;
            const Role r = c.order[k];
            // Picture's sprite and numeral: console priority 2 (pass 4); front: 3 (laid before
            // them); back: 0 (laid after them). Only the numeral is host-drawn.
            const uint32_t priority = r == kFront ? 3 : r == kBack ? 0 : 2;
            // The conversion takes 8 from x and 31 from y: 58 becomes 50, drawn at 100, and 87
            // becomes 56, drawn at 2 * 56 - 8 = 104. The numeral thus starts four rows below the
            // picture's top.
            EmuMapWrite8(e, r == kNumeral ? 58 : 60);        // numeral at x 50: 100
            EmuMapWrite8(e + 1, r == kNumeral ? 87 : 100);   // numeral at y 56: 104
            EmuMapWrite8(e + 2, 0x10);
            EmuMapWrite8(e + 3, priority << 4);
            BattleSpriteList.binding[k] = static_cast<int16_t>(r == kNumeral ? kNumeralSlot : -1);
            BattleSpriteList.entry[k] = static_cast<uint8_t>(n);
            // The picture is tied to the table entry number, not to its place in the list.
            if (r == kPicture) GfxSetMonsterImageSprite(static_cast<int>(n));
        }
        BattleSpriteList.count = 4;
        EmuConvertOamTable(kConsoleTable, kEmuConsoleOamSize);
        Begin();
        GfxShowMonsterImage();
        GfxDrawBattleObjects(4);
        EXPECT_TRUE(Near(Pixel(105, 108), c.pictureOnTop ? kLeftColour : kNumeralColour, 3));
        // Row 102 is in the picture but above the numeral, so it shows that the picture was drawn
        // even in the case where the numeral covers it.
        EXPECT_TRUE(Near(Pixel(105, 102), kLeftColour, 3)) << "the picture above the numeral";
        EXPECT_EQ(GfxMonsterImageState().visible, 0) << "drawn once, then hidden";
        for (uint32_t k = 0; k < 4; ++k) EmuMapWrite8(kConsoleTable + 4 * (16 + k) + 1, 0xE0);
        GfxResetMonsterImage();
    }
    GfxReleaseTextureSlot(kNumeralSlot);
    std::memcpy(g_emuArena, memory.data(), memory.size());
    EmuObjSizeSelect = savedSelect;
}

TEST_F(MonsterImage, BrightenAndDarkenClampTheirComponents) {
    GfxLoadMonsterImage(300);
    // Components count in steps of 8 and are clamped to 0 to 255. Brightening uses 8 times the
    // value: 31 gives 248, 40 gives 255 and -1 gives 0. Darkening uses 255 minus that: 31 gives 7,
    // 32 gives 0 and -2 gives 255. The call also selects the mode, add for the first and not for
    // the second.
    struct Case {
        bool brighten;
        int r, g, b;
        std::array<int, 3> colour;
        bool addMode;
    } cases[] = {
        {true, 31, 0, 1, {248, 0, 8}, true},
        {true, 40, -1, 16, {255, 0, 128}, true},
        {false, 32, 0, 31, {0, 255, 7}, false},
        {false, 100, -2, 1, {0, 255, 247}, false},
    };
    for (const Case& c : cases) {
        if (c.brighten) GfxBrightenMonsterImage(c.r, c.g, c.b);
        else GfxDarkenMonsterImage(c.r, c.g, c.b);
        const uint8_t* colour = GfxGetSlotMeshColorA(17, 0);
        EXPECT_EQ((std::array<int, 3>{colour[0], colour[1], colour[2]}), c.colour);
        EXPECT_EQ(colour[3], 255);
        EXPECT_EQ(g_monsterPictureAddMode, c.addMode);
    }
}

TEST_F(MonsterImage, ResetOf393RestoresTheSuppressedMember) {
    // 393 is loaded while a magic from the special range runs; what matters below is that it is
    // the current number when the reset comes.
    GfxStartFlbEffect(262, "magic");
    GfxLoadMonsterImage(393);
    GfxSetSuppressedMember(2);
    // Member 2's word lies 4 bytes in, at two bytes a member. The suppression takes 0x2002 out of
    // 0x2003 and leaves 0x0001.
    EmuMapWrite16(0x0200331C + 4, 0x2003);
    GfxSuppressBattlerStatusBits(2, 1);
    // Asserted, because the restore below would prove nothing if the bits had not been cleared
    // first.
    ASSERT_EQ(EmuMapRead16(0x0200331C + 4), 0x0001);
    GfxResetMonsterImage();
    EXPECT_EQ(GfxMonsterImageState().state, 0);
    EXPECT_EQ(GfxMonsterImageState().visible, 0);
    EXPECT_EQ(EmuMapRead16(0x0200331C + 4), 0x2003) << "bits restored";
    // The fixture does not reset the member number, so it goes back to -1 here and does not carry
    // over to later tests.
    GfxSetSuppressedMember(-1);
}

}  // namespace

}  // namespace monster_image_test
