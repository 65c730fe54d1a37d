// Figure overlay sprites: which figure an animation picks, and the object-window sprites of
// a party figure or of each monster outline shape, flipped or not, in entries 12 to 15.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "support/memory_snapshot.h"

namespace figure_overlays_test {

namespace {

// The byte at kShapeSet holds the set number s, the word at kShapeOffsets + 2 * s gives that set's
// offset, and monster m's four-byte record lies at kShapeRecords + offset + 4 * m. With set 3,
// offset 0x0140 and monster 2 the record is at 0x08620148.
constexpr uint32_t kShapeSet = 0x02002000, kShapeOffsets = 0x086203B4, kShapeRecords = 0x08620000;

// Each test describes one figure in the emulated memory and the position state, selects it, builds
// the overlay and reads the sprite entries back. Entries 0 to 11 carry marks and entries 12 to 15
// start hidden, so both stray and absent writes show.
class FigureOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuMemorySize);
        savedPos_ = BattleFigureScreenPos;
        savedSelection_ = FigureOverlaySelection;
        EmuResetCpuState();
        BattleFigureScreenPos = {};
        // Each entry gets values of its own, entry 5 for one attr0 0x1005, so that a write that
        // strays below entry 12 shows up in ExpectUntouchedBelow12.
        for (int k = 0; k < kBattlePointerSpriteCount; ++k)
            BattlePointerSprites[k] = {uint16_t(0x1000 + k), uint16_t(0x2000 + k), uint16_t(0x3000 + k), 0};
        // An attr0 of 0xE0 puts a sprite at y 224, below the handheld's 160 lines, which is how an
        // entry is hidden.
        for (int k = 12; k < 16; ++k) BattlePointerSprites[k] = {0xE0, 0, 0, 0};
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        BattleFigureScreenPos = savedPos_;
        FigureOverlaySelection = savedSelection_;
    }
    // Two byte writes, low byte first, also serve odd addresses such as 0x02007AC9.
    static void PutW(uint32_t a, uint16_t v) {
        EmuMapWrite8(a, v & 0xFF);
        EmuMapWrite8(a + 1, v >> 8);
    }
    // Monster m of shape set 3 with its outline record; its figure at (x, y).
    static void Monster(int m, uint16_t tileCode, uint16_t sizeCode, uint8_t widthCells, int16_t x, int16_t y,
                        uint8_t attribute) {
        EmuMapWrite8(kShapeSet, 3);
        PutW(kShapeOffsets + 6, 0x0140);
        PutW(kShapeRecords + 0x0140 + 4 * m, tileCode);
        PutW(kShapeRecords + 0x0140 + 4 * m + 2, sizeCode);
        EmuMapWrite8(0x02008103 + 2 * m, widthCells);
        // Figures 0 to 3 are the party and 4 to 9 the monsters, so monster 2 is figure 6.
        BattleFigureScreenPos.x[4 + m] = x;
        BattleFigureScreenPos.y[4 + m] = y;
        BattleFigureScreenPos.attribute[4 + m] = attribute;
        // The selection is the figure index plus one, which leaves 0 for no figure: monster 2 is 7
        // and monster 5 is 10.
        FigureOverlaySelection = static_cast<uint8_t>(5 + m);
    }
    static const BattlePointerSprite& E(int k) { return BattlePointerSprites[k]; }
    static void ExpectUntouchedBelow12() {
        for (int k = 0; k < 12; ++k) EXPECT_EQ(E(k).attr0, 0x1000 + k) << k;
    }

    MemorySnapshot saved_;
    BattleFigureScreenPosState savedPos_{};
    uint8_t savedSelection_ = 0;
};

TEST_F(FigureOverlaysTest, NoOrUnknownSelectionHidesTheFourEntries) {
    // 11 is the first value past monster 5's 10.
    for (const uint8_t s : {0, 11, 0xFF}) {
        SCOPED_TRACE(s);
        // The entries are made visible first, so that the 0xE0 below can only come from the call.
        for (int k = 12; k < 16; ++k) BattlePointerSprites[k] = {0x0123, 0x0456, 0x0789, 0};
        FigureOverlaySelection = s;
        NBtlBuildFigureOverlay();
        for (int k = 12; k < 16; ++k) {
            EXPECT_EQ(E(k).attr0, 0xE0);
            EXPECT_EQ(E(k).attr1, 0x0456);
        }
        ExpectUntouchedBelow12();
    }
}

TEST_F(FigureOverlaysTest, PartyFigureTakesOneTallObjectWindowSprite) {
    EmuMapWrite8(0x06010000, 0x77);
    BattleFigureScreenPos.x[2] = 4;  // x - 8 wraps inside 9 bits
    BattleFigureScreenPos.y[2] = 20;
    // Bit 0x40 of the figure's attribute asks for the horizontal flip, which comes out as 0x1000
    // in attr1.
    BattleFigureScreenPos.attribute[2] = 0x40;
    FigureOverlaySelection = 3;
    NBtlBuildFigureOverlay();
    // 0x8000 is the tall shape and 0x0800 the object window mode; 20 - 39 = -19 wraps to 0xED in
    // the y byte.
    EXPECT_EQ(E(12).attr0, 0x8800 | ((20 - 39) & 0xFF));
    // 4 - 8 = -4 is 0x1FC in the nine x bits, and size 0x8000 with the tall shape makes 16 by 32
    // pixels.
    EXPECT_EQ(E(12).attr1, 0x8000 | 0x1000 | 0x1FC);
    EXPECT_EQ(E(12).attr2, 16 + 4);
    EXPECT_EQ(EmuMapRead8(0x06010200), 0x77);  // the figure's tile rows arranged for it
    for (int k = 13; k < 16; ++k) EXPECT_EQ(E(k).attr0, 0xE0);
    ExpectUntouchedBelow12();
}

TEST_F(FigureOverlaysTest, MonsterShapesPlaceTheirPiecesMirroredWhenFlipped) {
    // Tile code 0x0A60: row 5, column 3 -> first tile 0x200 + 160 + 3.
    constexpr uint16_t kT0 = 0x2A3;
    // An even y: a stray low bit in a shape word would show.
    constexpr uint16_t kY0 = ((61 - 31) & 0xFF) | 0x0800, kX0 = 100 - 8;
    struct Expect {
        int entry;
        uint16_t attr0, attr1, attr2;
    };
    // The size code carries the height in its high byte and the width in its low byte, in cells of
    // 8 pixels: 0x080C is 96 by 64 pixels and takes one piece of 64 by 64 and one of 32 by 64. An
    // entry that a case does not list must stay hidden.
    struct Case {
        uint16_t sizeCode;
        uint8_t width;
        uint8_t attribute;
        std::vector<Expect> entries;
    };
    // Under h the pieces change sides as well as being mirrored: in the 96-pixel shape the
    // 64-pixel piece moves from offset 0 to 32 and the 32-pixel piece from 64 to 0. A piece eight
    // tiles further right adds 8 to the tile number, one eight rows lower adds 8 * 32 = 0x100.
    const uint16_t h = 0x1000, v = 0x2000;
    const Case cases[] = {
        {0x0404, 4, 0x00, {{12, kY0, kX0 | 0x8000, kT0}}},
        {0x080C, 12, 0x40,
         {{12, kY0, (kX0 + 32) | h | 0xC000, kT0}, {13, kY0 | 0x8000, kX0 | h | 0xC000, kT0 + 8}}},
        {0x1010, 16, 0x40,
         {{12, kY0, (kX0 + 64) | h | 0xC000, kT0},
          {13, kY0, kX0 | h | 0xC000, kT0 + 8},
          {14, kY0 + 64, (kX0 + 64) | h | 0xC000, kT0 + 0x100},
          {15, kY0 + 64, kX0 | h | 0xC000, kT0 + 0x108}}},
        {0x0C0C, 12, 0x80,  // a vertical flip keeps the rows in place
         {{12, kY0, kX0 | v | 0xC000, kT0},
          {13, kY0 | 0x8000, (kX0 + 64) | v | 0xC000, kT0 + 8},
          {14, (kY0 + 64) | 0x4000, kX0 | v | 0xC000, kT0 + 0x100},
          {15, kY0 + 64, (kX0 + 64) | v | 0x8000, kT0 + 0x108}}},
        {0x0C08, 8, 0x00, {{12, kY0, kX0 | 0xC000, kT0}, {13, (kY0 + 64) | 0x4000, kX0 | 0xC000, kT0 + 0x100}}},
        {0x0C04, 4, 0x00, {{12, kY0 | 0x8000, kX0 | 0xC000, kT0}, {13, kY0 + 64, kX0 | 0x8000, kT0 + 0x100}}},
        {0x0804, 4, 0x00, {{12, kY0 | 0x8000, kX0 | 0xC000, kT0}}},
        {0x0808, 8, 0x00, {{12, kY0, kX0 | 0xC000, kT0}}},
        {0x1008, 8, 0x00, {{12, kY0, kX0 | 0xC000, kT0}, {13, kY0 + 64, kX0 | 0xC000, kT0 + 0x100}}},
        {0x0405, 5, 0x00, {}},  // not a known shape: nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sizeCode);
        SetUp();
        Monster(2, 0x0A60, c.sizeCode, c.width, 100, 61, c.attribute);
        NBtlBuildFigureOverlay();
        for (int k = 12; k < 16; ++k) {
            const Expect* want = nullptr;
            for (const Expect& e : c.entries)
                if (e.entry == k) want = &e;
            if (!want) {
                EXPECT_EQ(E(k).attr0, 0xE0) << k;
                continue;
            }
            EXPECT_EQ(E(k).attr0, want->attr0) << k;
            EXPECT_EQ(E(k).attr1, want->attr1) << k;
            EXPECT_EQ(E(k).attr2, want->attr2) << k;
        }
        ExpectUntouchedBelow12();
    }
}

// 263 is 0x107, whose bit 8 would land on the rotation flag of attr0 if the sum were not cut to a
// byte.
TEST_F(FigureOverlaysTest, LowerRowYWrapsInsideTheYByte) {
    Monster(0, 0, 0x1008, 8, 40, 230, 0x00);  // y0 = 199; lower row at 263 -> 7
    NBtlBuildFigureOverlay();
    EXPECT_EQ(E(12).attr0, 0x0800 | 199);
    EXPECT_EQ(E(13).attr0, 0x0800 | 7);
}

TEST_F(FigureOverlaysTest, SelectionFollowsTheAnimatedFigureExceptMonstersInKinds51To53) {
    PutW(0x02007AC9, 0x0103);  // the current slot's offset, read as a word
    struct Case {
        uint16_t a;
        uint8_t figureByte, kind, want;
    };
    // 0x82 and 0x02 both name figure 2, so bit 7 of the figure byte does not count; the wanted
    // selection is the figure plus one.
    const Case cases[] = {
        {0x0100, 0x82, 0, 0},    // A low byte 0: off
        {0x0001, 0x82, 0, 3},    // party slot 2
        {0x0001, 0x85, 0, 6},    // monster 1
        {0x0001, 0x05, 52, 0},   // a monster under kind 52: off
        {0x0001, 0x02, 52, 3},   // a party member under kind 52 still works
        {0x0001, 0x09, 50, 10},  // monster 5
        {0x0001, 0x09, 53, 0},
        {0x0001, 0x09, 51, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << int(c.figureByte) << " " << int(c.kind));
        // 7 is no case's answer, so a call that writes nothing fails even where 0 is wanted.
        FigureOverlaySelection = 7;
        EmuMapWrite8(0x02006A0C + 0x103, c.figureByte);
        EmuMapWrite8(0x0200EC8D, c.kind);
        EmuSetA(c.a);
        NBtlSelectFigureOverlay();
        EXPECT_EQ(FigureOverlaySelection, c.want);
    }
}

}  // namespace

}  // namespace figure_overlays_test
