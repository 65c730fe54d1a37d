/*
 * Runs the battle menu's target set-up on a made-up screen of six monsters and checks what it
 * leaves in emulated memory: target groups, their bit masks, figure positions, mirror words and
 * sort orders. A test places the figures first, then writes an arrangement code and calls the
 * routine, because the set-up reads the positions and rewrites some of them in place. A second
 * call therefore works on moved figures unless they are placed again. The last tests add a ROM
 * sandbox for a formation whose first monster gets a fixed place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/target_screen_fixture.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "support/rom_image.h"

namespace targets_setup_test {

using targettest::Bytes;
using namespace targettest;

class TargetSetUp : public TargetScreenTest {
protected:
    // Six figures 2 tiles wide: x 0x10, 0x20, ... 0x60.
    static void PlainScreen() {
        for (uint32_t m = 0; m < 6; ++m) SetFigure(m, 0x10 * (m + 1), 0x20, 2, 2);
    }
    // Takes an argument, so it hides the framework's SetUp() without overriding it; the inherited
    // one still runs before each test.
    static void SetUp(uint32_t code) {
        SetB(kArrangement, code);
        BMenuSetUpTargets();
    }
    // Everything the set-up leaves, for comparing two runs.
    static Bytes Result() {
        Bytes all = Run(kGroups, 24 + 48);
        // Twelve bytes are six whole words, so a stray change to a high byte shows too. For the
        // turn words this reaches two words past the four party slots.
        for (uint32_t base : {kFigureX, kMirrorWords, kEdgeOffsets, kTurnWords}) {
            const Bytes part = Run(base, 12);
            all.insert(all.end(), part.begin(), part.end());
        }
        const Bytes masks = Masks();
        all.insert(all.end(), masks.begin(), masks.end());
        all.push_back(B(kLogicMaskA));
        all.push_back(B(kLogicMaskB));
        return all;
    }
};

TEST_F(TargetSetUp, FacingGivesGroupsAMasksAndEdgeOffsets) {
    PlainScreen();
    // Five tiles of 8 pixels give slot 3 an edge offset of 0x28, against 0x10 for the 2-tile
    // figures.
    SetFigure(3, 0x40, 0x20, 5, 2);
    for (uint32_t i = 12; i < 18; ++i) SetB(kMirrorWords + i, 0x20);  // the map attributes after them
    SetUp(0);
    EXPECT_EQ(Group(0), (Bytes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Group(1), (Bytes{0, 1, 2, 3, 0xFF, 0xFF}));
    EXPECT_EQ(Group(2), Bytes(6, 0xFF));
    EXPECT_EQ(Group(3), Bytes(6, 0xFF));
    // One mask per group, bit n for slot n: six monsters make 0x3F, four party members 0x0F.
    EXPECT_EQ(Masks(), (Bytes{0x3F, 0x0F, 0, 0}));
    EXPECT_EQ(B(kLogicMaskA), 0x3F);
    EXPECT_EQ(B(kLogicMaskB), 0);
    EXPECT_EQ(Lows(kEdgeOffsets), (Bytes{0x10, 0x10, 0x10, 0x28, 0x10, 0x10}));
    EXPECT_EQ(Lows(kMirrorWords), Bytes(6, 0));
    EXPECT_EQ(Run(kMirrorWords + 12, 6), Bytes(6, 0x20));
    EXPECT_EQ(Lows(kFigureX), (Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
}

TEST_F(TargetSetUp, CodesAboveThreeActAsTheirDoubledByteSays) {
    // The code is doubled within a byte: 0x81 becomes 0x02, the same as code 1, and 0x80 becomes
    // 0. Codes 4 and 7 give 8 and 14, beyond the 6 of code 3, and act as 0.
    const struct {
        uint8_t code, actsAs;
    } cases[] = {{4, 0}, {7, 0}, {0x80, 0}, {0x81, 1}, {0x82, 2}, {0x83, 3}};
    for (const auto& c : cases) {
        ClearWorkRam();
        PlainScreen();
        SetUp(c.actsAs);
        const Bytes expected = Result();
        ClearWorkRam();
        PlainScreen();
        SetUp(c.code);
        EXPECT_EQ(Result(), expected) << "code " << int(c.code);
    }
}

TEST_F(TargetSetUp, BehindReflectsEveryMonsterAndTurnsTheParty) {
    PlainScreen();
    SetFigure(2, 0x1230, 0x20, 8, 2);  // x 0x30, w 0x40: 0 - 0x30 - 0x40 = 0x90
    // Odd slots start with a base mirror of 1. Reflection flips it, so they end at 0 and the even
    // slots at 1.
    for (uint32_t m = 0; m < 6; ++m) SetB(kBaseMirror + 2 * m, m & 1);
    SetW(kTurnWords + 4, 0x7701);
    SetB(kTurnWords + 8, 0x55);  // past party slot 3
    SetUp(1);
    EXPECT_EQ(W(kFigureX + 4), 0x1290);
    EXPECT_EQ(Lows(kFigureX), (Bytes{0xE0, 0xD0, 0x90, 0xB0, 0xA0, 0x90}));
    EXPECT_EQ(Lows(kMirrorWords), (Bytes{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(Lows(kEdgeOffsets), Bytes(6, 0));
    EXPECT_EQ(Lows(kTurnWords, 4), Bytes(4, 0x20));
    EXPECT_EQ(W(kTurnWords + 4), 0x7720);
    EXPECT_EQ(B(kTurnWords + 8), 0x55);
    EXPECT_EQ(Group(2), (Bytes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Masks(), (Bytes{0, 0x0F, 0x3F, 0}));
    EXPECT_EQ(B(kLogicMaskA), 0);
    EXPECT_EQ(B(kLogicMaskB), 0x3F);
}

TEST_F(TargetSetUp, BothSidesSplitsTheMonstersAtTheRightEdge0x68) {
    SetFigure(0, 0x47, 0, 4, 2);  // right edge 0x67: group A, edge offset 0x20
    SetFigure(1, 0x48, 0, 4, 2);  // right edge 0x68: group B at 0x40 - 0x48 - 0x20 = 0xD8
    SetFigure(2, 0xF0, 0, 4, 2);  // right edge wraps to 0x10: group A
    // Right edge 0x60 + 8 = 0x68 puts slot 3 in group B, at 0x40 - 0x60 - 8 = 0xD8.
    SetFigure(3, 0x60, 0, 1, 2);
    SetFigure(4, 0x10, 0, 1, 2);
    SetFigure(5, 0x70, 0, 1, 2);
    SetB(kBaseMirror + 2 * 2, 1);  // group A: its base byte stays out of the mirror word
    SetUp(2);
    EXPECT_EQ(Group(0), (Bytes{0, 2, 4, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Group(2), (Bytes{1, 3, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Group(1), (Bytes{0, 1, 2, 3, 0xFF, 0xFF}));
    EXPECT_EQ(Lows(kFigureX), (Bytes{0x47, 0xD8, 0xF0, 0xD8, 0x10, 0xC8}));
    EXPECT_EQ(Lows(kEdgeOffsets), (Bytes{0x20, 0, 0x20, 0, 0x08, 0}));
    EXPECT_EQ(Lows(kMirrorWords), (Bytes{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Masks(), (Bytes{0x15, 0x0F, 0x2A, 0}));
    EXPECT_EQ(B(kLogicMaskA), 0x15);
    EXPECT_EQ(B(kLogicMaskB), 0x2A);
}

TEST_F(TargetSetUp, BothSidesWithEveryMonsterLeftLeavesGroupBEmpty) {
    for (uint32_t m = 0; m < 6; ++m) SetFigure(m, 0x10 * m, 0x20, 2, 2);  // right edges up to 0x60
    SetUp(2);
    EXPECT_EQ(Group(2), Bytes(6, 0xFF));
    EXPECT_EQ(Masks(), (Bytes{0x3F, 0x0F, 0, 0}));
}

TEST_F(TargetSetUp, SurroundedSplitsThePartyAndMirrorsBelowTheMiddle) {
    // Code 3 moves each monster right by 0x30. Slot 3 goes from 0x40 to 0x70, its centre 0x78 is
    // below 0x80 and it is mirrored; slot 4 lands at 0x80 with centre 0x88 and gets its width as
    // edge offset.
    PlainScreen();
    SetFigure(0, 0x47, 0, 2, 2);  // new x 0x77, centre 0x7F: mirrored
    SetFigure(1, 0x48, 0, 2, 2);  // new x 0x78, centre 0x80: edge offset
    // Party slots 0 and 1 form group 3 and keep their turn words; this value shows that slot 0 is
    // not overwritten.
    SetW(kTurnWords, 0x0033);
    SetUp(3);
    EXPECT_EQ(Lows(kFigureX).at(0), 0x77);
    EXPECT_EQ(Lows(kFigureX).at(1), 0x78);
    EXPECT_EQ(Lows(kMirrorWords), (Bytes{1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(Lows(kEdgeOffsets), (Bytes{0, 0x10, 0, 0, 0x10, 0x10}));
    EXPECT_EQ(Group(1), (Bytes{2, 3, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Group(3), (Bytes{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Masks(), (Bytes{0, 0x0C, 0x3F, 0x03}));
    EXPECT_EQ(Lows(kTurnWords, 4), (Bytes{0x33, 0, 0x20, 0x20}));
}

TEST_F(TargetSetUp, ASecondRunStartsFromClearedGroupsMirrorsAndOffsets) {
    PlainScreen();
    SetUp(1);
    // Code 1 left the x values at 0x90 to 0xE0, so the smallest right edge is 0xA0, past the 0x68
    // limit.
    SetUp(2);
    // The figures that the first run moved right are all group B now.
    EXPECT_EQ(Group(0), Bytes(6, 0xFF));
    EXPECT_EQ(Group(2), (Bytes{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Masks(), (Bytes{0, 0x0F, 0x3F, 0}));
    SetUp(0);
    EXPECT_EQ(Lows(kMirrorWords), Bytes(6, 0));
    EXPECT_EQ(Group(2), Bytes(6, 0xFF));
    EXPECT_EQ(Masks(), (Bytes{0x3F, 0x0F, 0, 0}));
}

TEST_F(TargetSetUp, OrdersSortEveryFigureStablyByUnsignedEdges) {
    SetFigure(0, 0x40, 0x30, 2, 2);
    SetFigure(1, 0x40, 0x30, 2, 2);  // equal to slot 0 in every key
    SetFigure(2, 0x100, 0x08, 2, 1);  // high byte set: after every position below 0x100
    SetFigure(3, 0x10, 0x50, 2, 4);
    SetFigure(4, 0x80, 0x10, 1, 8);
    // A signed compare would put this top edge first; unsigned it comes last.
    SetFigure(5, 0x20, 0xFF00, 2, 2);
    SetUp(0);
    EXPECT_EQ(Order(0), (Bytes{3, 5, 0, 1, 4, 2}));  // left edges ascending
    EXPECT_EQ(Order(1), (Bytes{2, 4, 1, 0, 5, 3}));  // right edges descending, equal: higher first
    EXPECT_EQ(Order(2), (Bytes{2, 4, 0, 1, 3, 5}));  // top edges ascending
    EXPECT_EQ(Order(3), (Bytes{5, 3, 4, 1, 0, 2}));  // bottom edges descending
    for (uint32_t k : {4u, 6u}) EXPECT_EQ(Order(k), (Bytes{0, 1, 2, 3, 0xFF, 0xFF}));
    for (uint32_t k : {5u, 7u}) EXPECT_EQ(Order(k), (Bytes{3, 2, 1, 0, 0xFF, 0xFF}));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
}

class FixedPlace : public TargetSetUp {
protected:
    RomImageSandbox rom_;
    // Formation 0x23F selects the fixed place, and the monster type indexes the code table. The
    // start position 0x1234, 0x5678 has non-zero high bytes, so the checks show that both whole
    // words are replaced.
    static void Place(uint32_t type, uint8_t code) {
        SetW(kFormation, 0x23F);
        SetW(kMonsterType0, type);
        RomImageSandbox::At(kFixedPlaceCodes + type) = code;
        SetFigure(0, 0x1234, 0x5678, 8, 6);
        SetUp(0);
    }
};

TEST_F(FixedPlace, TheFirstMonsterStandsCentredAndShiftedByItsTypeCode) {
    const struct {
        uint8_t code, y;
    } cases[] = {{1, 0x50}, {2, 0x48}, {3, 0x58}, {4, 0x38}, {5, 0x60}, {0, 0x00},
                 {6, 0x50}, {0xFF, 0x50}};  // codes past the table add nothing
    for (const auto& c : cases) {
        Place(0x1C3, c.code);
        // The code adds to a base y of 0x50: code 2 takes off 8, code 5 adds 0x10. The x is the
        // same for each code.
        EXPECT_EQ(W(kFigureY), c.y) << "code " << int(c.code);
        EXPECT_EQ(W(kFigureX), 0x38) << "code " << int(c.code);
    }
}

TEST_F(FixedPlace, GroupsAndOrdersComeFromThePlaceBeforeAndOtherFormationsStay) {
    PlainScreen();
    Place(2, 2);
    // Sorting at the final x 0x38 would give 1, 2, 0, 3, 4, 5, so the fixed place must be written
    // after the orders are built.
    EXPECT_EQ(Order(0), (Bytes{1, 2, 3, 4, 5, 0}));  // slot 0 still at 0x1234
    SetW(kFormation, 0x23E);
    SetFigure(0, 0x1234, 0x5678, 8, 6);
    BMenuSetUpTargets();
    EXPECT_EQ(W(kFigureX), 0x1234);
    EXPECT_EQ(W(kFigureY), 0x5678);
}

}  // namespace targets_setup_test
