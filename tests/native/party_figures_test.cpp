// The party figures of the battle, observed in the game's sprite table, the sprite list,
// the figure records and the figure positions; and a whole composed frame against one
// worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_frame_fixture.h"
#include "app/frame_draw.h"
#include "machine/cpu_state.h"
#include "native/battle_display.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"
#include "native/party_figures.h"
#include "render/battle_overlays.h"
#include "render/char_sheets.h"
#include "render/texture_slots.h"

namespace party_figures_test {

namespace {

using namespace battle_frame;

constexpr uint32_t kTimer = kPartyFigures + 11, kPose = kPartyFigures + 12;
constexpr uint32_t kFlip = kPartyFigures + 7, kAttribute = kPartyFigures + 6, kOwnAttribute = kPartyFigures + 5;
constexpr uint32_t kStatusKind = kPartyFigures + 24, kFloatBits = kPartyRecords + 0x16;
constexpr uint32_t kOwnNumber = 0x02007B12;

class PartyFigures : public BattleFrameTest {
protected:
    static void Draw(int p) {
        EmuSetA(0x80 + p);
        NBtlDrawPartyFigure();
    }
    static void Emit(int p) {
        EmuSetA(p);
        NBtlEmitPartyFigure();
    }
    static uint8_t Counter() { return Get8(kEmissionCounter); }
};

TEST_F(PartyFigures, AnEmptyOrHiddenSlotDrawsNothingNotEvenItsNumbers) {
    PartyAnchor(1, 100, 90);
    Put8(kOwnNumber + 1, 0x81);
    const uint32_t hides[][2] = {{kPartyRecords + 32, 0xFF}, {kPartyRecords + 32 + 0x12, 0x20}};
    for (const auto& [address, value] : hides) {
        SCOPED_TRACE(address);
        PartyMember(1, 120, 80);
        Put8(address, value);
        StartFrame();
        Draw(1);
        EXPECT_TRUE(ListedSprites().empty());
        EXPECT_EQ(Counter(), 16);
        EXPECT_EQ(Get8(kOwnNumber + 11), 0);  // the number did not move
        EXPECT_EQ(Get8(kTimer + 32), 0);
    }
    Put8(kPartyRecords + 32 + 0x12, 0);
    StartFrame();
    Draw(1);
    EXPECT_EQ(ListedSprites().size(), 5u);  // two number halves, two pieces, the shadow
    EXPECT_EQ(Get8(kOwnNumber + 11), 2);
}

TEST_F(PartyFigures, AnAbsentMemberIsDrawnOnlyUnderTheRenderersFigureEffect) {
    PartyMember(2, 120, 80);
    Put8(0x0200617F, 0);
    Draw(2);
    EXPECT_TRUE(ListedSprites().empty());
    EXPECT_EQ(Get8(0x0200002C), 0x04);
    GfxBindSheetAnimation(2, 1);  // the member's sheet animation runs
    Draw(2);
    EXPECT_EQ(ListedSprites().size(), 3u);
    EXPECT_EQ(Get8(kTimer + 64), 1);
    GfxBindSheetAnimation(2, 0);
}

// At rest the poses run 0x34, 0x35, 0x36, 0x35 four timer steps each: poses 4, 5, 6, 5 drawn
// with the horizontal flip turned, so the flipped piece pair and the turned tile word.
TEST_F(PartyFigures, AtRestThePosesCycleWithTheFlipTurned) {
    PartyMember(0, 120, 80);
    std::vector<int> poses;
    for (int t = 0; t < 16; ++t) {
        StartFrame();
        Draw(0);
        poses.push_back(Get8(kPose));
        ASSERT_EQ(Get8(kTimer), t + 1);
        const std::vector<ListedSprite> expected = {{-1, 16, 120, 72, 0, 0x40},
                                                    {-1, 17, 120, 88, 2, 0x40},
                                                    {229, 18, 120, 96, 0x2C, 0x0C}};
        ASSERT_EQ(ListedSprites(), expected) << t;
    }
    std::vector<int> expected;
    for (const int pose : {0x34, 0x35, 0x36, 0x35}) expected.insert(expected.end(), 4, pose);
    EXPECT_EQ(poses, expected);
    EXPECT_EQ(Get8(0x0200E9AF), 0x10);
    EXPECT_EQ(Get16(0x0200E9A7), 0xC300);
    EXPECT_EQ(BattleFigureScreenPos.x[0], 120);
    EXPECT_EQ(BattleFigureScreenPos.y[0], 80);
    EXPECT_EQ(BattleFigureScreenPos.attribute[0], 0x40);
}

// The status rows: which row, how fast, the fixed pose, the one-pixel drop of pose 7 by its
// low five bits, and rows past the table.
TEST_F(PartyFigures, TheStatusRowsChooseThePose) {
    struct Case {
        const char* name;
        int rowA, rowB, fixed, fullSpeed, timer;
        int pose, y;
    };
    const Case cases[] = {
        {"row 26: pose 7 drops a pixel", 26, 0, 0, 0, 0, 0x07, 71},
        {"row 25: 0x37 does not", 25, 0, 0, 0, 0, 0x37, 72},
        {"the second selector wins", 2, 9, 0, 0, 8, 0x09, 72},
        {"half speed", 2, 0, 0, 0, 4, 0x01, 72},
        {"full speed", 2, 0, 0, 1, 4, 0x02, 72},
        {"a fixed pose", 2, 0, 0x0A, 0, 4, 0x0A, 72},
        {"row 38", 38, 0, 0, 1, 12, 0x4B, 72},
        {"row 39 lies past the table", 39, 0, 0, 1, 12, 0x00, 72},
        {"row 255", 0xFF, 0, 0, 1, 12, 0x00, 72},
    };
    Put8(0x0200626D, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartyMember(0, 120, 80, c.timer);
        Put8(kPartyFigures + 8, c.rowA);
        Put8(kPartyFigures + 9, c.rowB);
        Put8(kPartyFigures + 10, c.fixed);
        Put8(kPartyFigures + 25, c.fullSpeed);
        StartFrame();
        Emit(0);
        EXPECT_EQ(Get8(kPose), c.pose);
        EXPECT_EQ(TableEntry(16).y, c.y);
        EXPECT_EQ(TableEntry(16).attribute & 0x40, c.pose >= 0x30 ? 0x40 : 0);
    }
}

// Every pose of the 39 status rows, four steps each (full speed: a step every 4 ticks).
TEST_F(PartyFigures, EveryStatusRowGivesItsFourPoses) {
    const uint8_t poses[39 * 4] = {
        0xFF, 0xFF, 0xFF, 0xFF,   0x00, 0x00, 0x00, 0x00,   0x01, 0x02, 0x03, 0x02,   0x34, 0x35, 0x36, 0x35,
        0x04, 0x05, 0x06, 0x05,   0x0E, 0x0F, 0x10, 0x0F,   0x11, 0x11, 0x11, 0x11,   0x12, 0x04, 0x12, 0x04,
        0x13, 0x06, 0x13, 0x06,   0x08, 0x09, 0x08, 0x09,   0x14, 0x14, 0x14, 0x14,   0x15, 0x15, 0x15, 0x15,
        0x16, 0x16, 0x16, 0x16,   0x0A, 0x0A, 0x0A, 0x0A,   0x02, 0x0B, 0x02, 0x0B,   0x35, 0x3D, 0x35, 0x3D,
        0x05, 0x0D, 0x05, 0x0D,   0x32, 0x3C, 0x32, 0x3C,   0x02, 0x0C, 0x02, 0x0C,   0x02, 0x02, 0x17, 0x17,
        0x35, 0x35, 0x37, 0x37,   0x05, 0x05, 0x07, 0x07,   0x0F, 0x0F, 0x18, 0x18,   0x19, 0x19, 0x19, 0x19,
        0x17, 0x17, 0x17, 0x17,   0x37, 0x37, 0x37, 0x37,   0x07, 0x07, 0x07, 0x07,   0x18, 0x18, 0x18, 0x18,
        0x00, 0x00, 0x00, 0x00,   0x00, 0x00, 0x00, 0x00,   0x00, 0x00, 0x00, 0x00,   0x00, 0x00, 0x00, 0x00,
        0x1E, 0x1F, 0x1E, 0x1F,   0x4E, 0x4F, 0x4E, 0x4F,   0x1D, 0x02, 0x4D, 0x02,   0x1A, 0x1B, 0x1A, 0x1B,
        0x00, 0x00, 0x00, 0x00,   0x17, 0x37, 0x18, 0x07,   0x4A, 0x4A, 0x07, 0x4B,
    };
    Put8(0x0200626D, 1);
    for (int row = 1; row < 39; ++row)
        for (int step = 0; step < 4; ++step) {
            PartyMember(0, 120, 80, 4 * step);
            Put8(kPartyFigures + 8, row);
            Put8(kPartyFigures + 9, 0);
            Put8(kPartyFigures + 10, 0);
            Put8(kPartyFigures + 25, 1);
            StartFrame();
            Emit(0);
            EXPECT_EQ(Get8(kPose), poses[4 * row + step]) << "row " << row << " step " << step;
        }
}

// Each of the conditions alone turns to the status rows (row 1: pose 0, unflipped).
TEST_F(PartyFigures, AnyStatusConditionTurnsToTheStatusRows) {
    const uint32_t conditions[][2] = {
        {0x0200626D, 1},          {0x0200EC8D, 0x20},       {0x02006278 + 1, 1},     {0x02006273 + 1, 1},
        {0x02002F47, 0x02},       {kPartyRecords + 32 + 0x13, 0x40}, {kPartyRecords + 32 + 0x14, 0x80},
        {kPartyRecords + 32 + 0x15, 0x10}, {kPartyRecords + 32 + 0x16, 0x02},
    };
    for (const auto& [address, value] : conditions) {
        SCOPED_TRACE(address);
        PartyMember(1, 120, 80);
        Put8(kPartyFigures + 32 + 8, 1);
        const uint8_t kept = Get8(address);
        Put8(address, value);
        Emit(1);
        EXPECT_EQ(Get8(kPose + 32), 0x00);
        Put8(address, kept);
        Emit(1);
        EXPECT_EQ(Get8(kPose + 32), 0x34);
    }
    Put8(0x0200EC8D, 0x20);  // a land not at rest counts only while no escape is held
    Put8(0x02002F45, 1);
    Emit(1);
    EXPECT_EQ(Get8(kPose + 32), 0x34);
}

TEST_F(PartyFigures, AMirroredCopyLiesLowerUpsideDownAtPriorityTwo) {
    PartyMember(3, 120, 80);
    Put8(kAttribute + 96, 0x10);  // priority 1
    Put8(0x0200616F, 0x08);
    Draw(3);
    const std::vector<ListedSprite> expected = {
        {-1, 16, 120, 72, 12, 0x50},  {-1, 17, 120, 88, 14, 0x50},   // standing, flip turned
        {-1, 18, 120, 104, 14, 0xE0}, {-1, 19, 120, 120, 12, 0xE0},  // 24 lower, upside down
        {232, 20, 120, 96, 0x2C, 0x1C},
    };
    EXPECT_EQ(ListedSprites(), expected);
    EXPECT_EQ(Get16(kPartyFigures + 96 + 2), 80);
    EXPECT_EQ(Get8(kAttribute + 96), 0x10);
    EXPECT_EQ(Get8(kTimer + 96), 2);
}

// The second image stands 8 pixels aside, to the left when flipped, and leaves the timer.
TEST_F(PartyFigures, TheSecondImageKeepsTheTimerAndStandsAside) {
    for (const auto& [flip, dx] : {std::pair{0x00, -8}, std::pair{0x40, 8}}) {
        SCOPED_TRACE(flip);
        PartyMember(1, 120, 80, 5);
        Put8(kFlip + 32, flip);
        Put8(0x02007B3C, 1);
        StartFrame();
        Emit(1);
        EXPECT_EQ(Get8(kTimer + 32), 5);
        EXPECT_EQ(BattleFigureScreenPos.x[1], 120 + dx);
        EXPECT_EQ(TableEntry(16).x, 120 + dx);
        Put8(0x02007B3C, 0);
    }
}

TEST_F(PartyFigures, ALoadedSheetTakesOneEntryWithoutItTwo) {
    PartyMember(2, 120, 80);
    Emit(2);
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{-1, 16, 120, 72, 8, 0x40}, {-1, 17, 120, 88, 10, 0x40}}));
    Picture(20);
    StartFrame();
    Emit(2);
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{20, 16, 120, 72, 8, 0x40}}));
    EXPECT_EQ(Counter(), 17);
}

// Pose 0 from a sheet cell at y 96 sits: piece variant 8 (its flipped form 0x18 when turned).
TEST_F(PartyFigures, PoseZeroFromTheSittingCellTakesTheSittingPieces) {
    PartyMember(0, 120, 80);
    Put8(0x0200626D, 1);
    Put8(kPartyFigures + 8, 1);
    Picture(18);
    GfxGetTextureSlot(18)->sourceY = 96;
    Emit(0);
    EXPECT_EQ(Get8(0x0200E9AF), 0x08);
    EXPECT_EQ(TableEntry(16).x, 116);
    EXPECT_EQ(TableEntry(16).y, 88);
    Put8(kFlip, 0x40);
    StartFrame();
    Emit(0);
    EXPECT_EQ(Get8(0x0200E9AF), 0x18);
    EXPECT_EQ(TableEntry(16).x, 114);
}

TEST_F(PartyFigures, AFloatingFigureBobsByItsTimer) {
    struct Case {
        int timer, noBob, fixed, lift;
    };
    const Case cases[] = {{0, 0, 0, -5}, {8, 0, 0, -6}, {31, 0, 0, -8}, {56, 0, 0, -5}, {255, 0, 0, -5},
                          {24, 1, 0, 0}, {24, 0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        PartyMember(1, 120, 80, c.timer);
        Put8(kFloatBits + 32, 0x80);
        Put8(kPartyFigures + 32 + 26, c.noBob);
        Put8(kPartyFigures + 32 + 10, c.fixed);
        EXPECT_EQ(NBtlPartyFigureLift(32), c.lift);
        StartFrame();
        Emit(1);
        EXPECT_EQ(BattleFigureScreenPos.y[1], 80 + c.lift);
    }
    Put8(kFloatBits + 32, 0);
    EXPECT_EQ(NBtlPartyFigureLift(32), 0);
}

// The status picture: the kind's piece, its x shift and mirrored dx on a flipped figure,
// the lying set after poses 0x14 and 0x44, and no picture for kinds past the table.
TEST_F(PartyFigures, TheStatusPictureFollowsKindFlipAndLastPose) {
    struct Case {
        int kind, flip, lastPose;
        std::vector<ListedSprite> sprites;
    };
    const Case cases[] = {
        {1, 0x00, 0x00, {{225, 16, 100, 72, 0x20, 0x0A}}},
        {5, 0x40, 0x00, {{225, 16, 124, 72, 0x28, 0x48}}},  // shift 16, dx +8
        {5, 0x00, 0x00, {{225, 16, 92, 72, 0x28, 0x08}}},
        {3, 0x00, 0x14, {{225, 16, 99, 79, 0x24, 0x08}}},
        {6, 0x00, 0x44, {{225, 16, 148, 77, 0x2A, 0x48}}},  // the pose turns the flip
        {7, 0x80, 0x00, {{225, 16, 100, 96, 0x2C, 0x8C}}},
        {0, 0x00, 0x00, {}},
        {8, 0x00, 0x00, {}},
        {0xFF, 0x40, 0x14, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PartyMember(1, 100, 80);
        Put8(kStatusKind + 32, c.kind);
        Put8(kFlip + 32, c.flip);
        Put8(kPose + 32, c.lastPose);
        StartFrame();
        EmuSetA(1);
        NBtlEmitStatusIcon();
        EXPECT_EQ(ListedSprites(), c.sprites);
        EXPECT_EQ(Counter(), 16 + c.sprites.size());
    }
}

// Both piece sets of every kind, each drawn as it stands and horizontally flipped.
TEST_F(PartyFigures, EveryStatusKindGivesItsTwoPiecesAndItsFlipShift) {
    struct Piece {
        int dx, dy;
        uint8_t tile, attribute;
    };
    struct Kind {
        Piece standing, lying;
        int flipShift;
    };
    const Kind kinds[7] = {
        {{0, -8, 0x20, 0x0A}, {0, -3, 0x20, 0x0A}, 0},        {{0, -8, 0x22, 0x0A}, {0, -3, 0x22, 0x0A}, 0},
        {{-1, -6, 0x24, 0x08}, {-1, -1, 0x24, 0x08}, 2},      {{0, -8, 0x26, 0x0C}, {0, -3, 0x26, 0x0C}, 0},
        {{-8, -8, 0x28, 0x08}, {-8, -3, 0x28, 0x08}, 16},     {{-16, -8, 0x2A, 0x08}, {-16, -3, 0x2A, 0x08}, 32},
        {{0, 16, 0x2C, 0x0C}, {0, 16, 0x2C, 0x0C}, 0},
    };
    for (int kind = 1; kind <= 7; ++kind)
        for (int lastPose : {0x00, 0x14})
            for (int flip : {0x00, 0x40}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " pose " << lastPose << " flip " << flip);
                const Kind& k = kinds[kind - 1];
                const Piece& piece = lastPose == 0x14 ? k.lying : k.standing;
                const int x = flip != 0 ? 100 + k.flipShift - piece.dx : 100 + piece.dx;
                PartyMember(1, 100, 80);
                Put8(kStatusKind + 32, kind);
                Put8(kFlip + 32, flip);
                Put8(kPose + 32, lastPose);
                StartFrame();
                EmuSetA(1);
                NBtlEmitStatusIcon();
                const std::vector<ListedSprite> expected = {
                    {225, 16, x, 80 + piece.dy, piece.tile, piece.attribute | flip}};
                EXPECT_EQ(ListedSprites(), expected);
            }
}

// The afterimage trail keeps the figure's last entry as its newest and shows every other
// one of the eight newest, by the drawn frame; empty and hidden ones take no entry.
TEST_F(PartyFigures, TheTrailShowsEveryOtherHistoryEntry) {
    constexpr uint32_t kHistory = 0x020062A9;
    PartyMember(0, 120, 80);
    Put8(0x020062A6, 0);
    Put8(0x020062A7, 1);
    const uint8_t old[8][4] = {{1, 1, 1, 1},  {0, 0, 5, 5},    {2, 2, 2, 2},  {9, 0xE0, 9, 9},
                               {3, 3, 3, 3},  {50, 60, 7, 8},  {4, 4, 4, 4},  {6, 6, 6, 6}};
    for (uint32_t i = 0; i < 8; ++i)
        for (uint32_t b = 0; b < 4; ++b) Put8(kHistory + 4 * i + b, old[i][b]);
    Put8(0x0200000E, 1);
    Put8(0x020062A8, 0x02);
    Emit(0);  // entries 16 and 17
    EmuSetA(0);
    NBtlEmitFigureTrail();
    // Shifted: newest = entry 17; history 0, 2, 4, 6 are entry 17, {0,0}, {0xE0}, {50, 60}.
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{-1, 16, 120, 72, 0, 0x40},
                                                          {-1, 17, 120, 88, 2, 0x40},
                                                          {18, 18, 120, 88, 2, 0x40},
                                                          {18, 19, 50, 60, 7, 8}}));
    EXPECT_EQ(Get8(kHistory + 4 * 8), 6);  // the older ones moved down
    // Held by the frame bits: no shift; the odd drawn frame shows 1, 3, 5, 7.
    Put8(0x0200000E, 2);
    AppDrawnFrameCounter = 1;
    StartFrame();
    EmuSetA(0);
    NBtlEmitFigureTrail();
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{18, 16, 1, 1, 1, 1}, {18, 17, 2, 2, 2, 2},
                                                          {18, 18, 3, 3, 3, 3}, {18, 19, 4, 4, 4, 4}}));
    Put8(0x020062A6, 1);  // another slot's trail
    StartFrame();
    EmuSetA(0);
    NBtlEmitFigureTrail();
    EXPECT_TRUE(ListedSprites().empty());
}

TEST_F(PartyFigures, WhileHiddenOnlyTheNumbersAreDrawnAndAAnswersTheHideValue) {
    PartyMember(0, 120, 80);
    PartyAnchor(0, 100, 90);
    Put8(kOwnNumber, 0x81);
    BattleComposition.hideValue = 5;
    Draw(0);
    EXPECT_EQ(EmuGetA(), 5u);
    const std::vector<ListedSprite> sprites = ListedSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].tile, 0x60);
    EXPECT_EQ(Get8(kTimer), 0);
}

TEST_F(PartyFigures, PriorityOverrideTakesPriorityThree) {
    PartyMember(0, 120, 80);
    Put8(kOwnAttribute, 0x02);
    Put8(kAttribute, 0x10);
    figurePriorityOverride = 1;
    Emit(0);
    EXPECT_EQ(TableEntry(16).attribute, 0x72);
    figurePriorityOverride = 0;
    StartFrame();
    Emit(0);
    EXPECT_EQ(TableEntry(16).attribute, 0x52);
}

TEST_F(PartyFigures, AFigurePastTheScreenEdgeIsMarkedAndClipped) {
    PartyMember(0, 260, 176);  // x bit 8 set; pieces at y 168 and 184
    Emit(0);
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{-1, 16, 260 - 512, 0xE0, 0, 0x40},
                                                          {-1, 17, 260 - 512, 0xE0, 2, 0x40}}));
    EXPECT_EQ(Get8(kHighTable + 4), 0x05);
    PartyMember(0, 120, -32);  // pieces at y -40 (hidden) and -24 (kept)
    StartFrame();
    Emit(0);
    EXPECT_EQ(TableEntry(16).y, 0xE0);
    EXPECT_EQ(TableEntry(17).y, 256 - 24);
    // Past the table's last entry nothing more is written.
    StartFrame();
    Put8(kEmissionCounter, 127);
    Emit(0);
    EXPECT_EQ(Counter(), 128);
    EXPECT_EQ(ListedSprites().size(), 1u);
    EmuSetA(0);
    NBtlEmitPartyShadow();
    EXPECT_EQ(Counter(), 128);
    EXPECT_EQ(ListedSprites().size(), 1u);
}

// Base-figure mode: the rider stands 11 pixels up (10 on pose 7), the base below it rises
// and falls with its table on the slot's own display frames.
TEST_F(PartyFigures, BaseFigureModeCarriesTheRider) {
    Put8(0x0200648D, 1);
    Put8(0x0200649F, 1);
    PartyMember(0, 120, 80);
    *BattlePortFrameCounter = 4;  // slot 0's frame, step 1: value 1, lifted
    Draw(0);
    EXPECT_EQ(Get8(0x020064A3), 1);
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{-1, 16, 120, 80 - 11 - 8 + 1, 0, 0x40},
                                                          {-1, 17, 120, 80 - 11 + 8 + 1, 2, 0x40},
                                                          {-1, 18, 111, 76, 0x0C, 0x41}}));
    EXPECT_EQ(EmuGetA(), 1u);
    EXPECT_EQ(Get8(0x0200648E), 1);
    EXPECT_EQ(Get8(0x0200648F), 1);
    EXPECT_EQ(Get8(0x02006497), 0);
    EXPECT_EQ(Get16(0x0200E9A7), 0xC300);

    // Another slot's frame: no step, A keeps the figure code, no lift.
    *BattlePortFrameCounter = 5;
    Put8(0x020064A3, 0);
    StartFrame();
    Draw(0);
    EXPECT_EQ(EmuGetA(), 0x80u);
    EXPECT_EQ(Get8(0x0200648E), 1);
    EXPECT_EQ(TableEntry(16).y, 80 - 11 - 8);
}

// A sheet-drawn rider takes one entry: the lift rises that entry only, not the entry of the
// figure emitted before it.
TEST_F(PartyFigures, TheBaseLiftsOnlyItsOwnRider) {
    Put8(0x0200648D, 1);
    Put8(0x0200649F + 1, 1);
    Put8(0x02000032, 1);
    PartyMember(1, 120, 80);
    Picture(19);
    Picture(67, "character/charff.bmp.gz");
    Put8(kSpriteTable + 4 * 16 + 1, 50);  // the previous figure's entry
    Put8(kEmissionCounter, 17);
    *BattlePortFrameCounter = 5;  // slot 1's frame, step 1: value 1, cell 6
    Draw(1);
    EXPECT_EQ(TableEntry(16).y, 50);
    EXPECT_EQ(ListedSprites(), (std::vector<ListedSprite>{{19, 17, 120, 80 - 11 - 8 + 1, 4, 0x40},
                                                          {67, 18, 111, 76, 0x4C, 0x41}}));
    const TextureSlot* base = GfxGetTextureSlot(67);
    EXPECT_EQ(base->sourceX, 6 * 64);
    EXPECT_EQ(base->sourceY, 0);
    EXPECT_EQ(base->drawWidth, 64);
    // Pose 7 stands the rider one pixel lower.
    Put8(kPose + 32, 7);
    EXPECT_EQ(NBtlPartyFigureLift(32), -10);
}

// One battle frame through the composition and the pointers: party slot 0 (tile-drawn, its
// number, an animation slot in front, a mirrored copy), party slot 1 (sheet-drawn, floating,
// a status picture, the turn marker over it) and monster 0 (two pieces), drawn in the order
// monster 0, party 1, party 0.
TEST_F(PartyFigures, AWholeComposedFrameMatchesTheFrameWorkedOutByHand) {
    PartyMember(0, 180, 100, 4);
    PartyAnchor(0, 170, 90);
    Put8(kOwnNumber, 0x81);
    Put8(0x0200616F, 0x01);
    AnimSlot(0, 170, 80, 0x90);
    Put8(0x02007AE2, 1);  // one slot per party group

    PartyMember(1, 200, 60);
    Picture(19);
    Put8(kFloatBits + 32, 0x80);
    Put8(kStatusKind + 32, 1);
    PartyAnchor(1, 200, 70);
    Put8(0x0200800F + 2, 80);  // its centre y under the turn marker
    Put8(0x02006302, 1);
    Put8(0x0200629D, 1);

    Monster(0, 60, 70, {{0x40, 0x01}, {0x44, 0x01}});
    DrawOrder({4, 1, 0});

    NBtlComposeBattleSprites();
    NBtlBuildPointerSprites();

    const BattleNumberDisplay& number = GfxBattleNumberDisplay(0);
    const int numberLeft = static_cast<int16_t>(number.slots[0]), numberRight = static_cast<int16_t>(number.slots[1]);
    const std::vector<ListedSprite> expected = {
        // monster 0: both pieces at its point
        {-1, 16, 60, 70, 0x40, 0x01},
        {-1, 17, 60, 70, 0x44, 0x01},
        // party 1: status picture and figure 5 up (timer 0 floats at -5), then its shadow
        {225, 18, 200, 47, 0x20, 0x0A},
        {19, 19, 200, 47, 0x04, 0x40},
        {230, 20, 200, 76, 0x2C, 0x0C},
        // party 0: its front slot, its number raised 3, pose 0x35 twice (timer 4 and 5)
        {-1, 21, 170, 80, 0x90, 0x00},
        {numberLeft, 22, 170, 87, 0x60, 0x3A},
        {numberRight, 23, 186, 87, 0x62, 0x3A},
        {-1, 24, 180, 92, 0x00, 0x40},
        {-1, 25, 180, 108, 0x02, 0x40},
        {-1, 26, 180, 124, 0x02, 0xE0},
        {-1, 27, 180, 140, 0x00, 0xE0},
        {229, 28, 180, 116, 0x2C, 0x0C},
    };
    EXPECT_EQ(ListedSprites(), expected);
    EXPECT_EQ(Get8(kEmissionCounter), 29);
    EXPECT_EQ(Get8(kTimer), 6);
    EXPECT_EQ(Get8(kTimer + 32), 1);
    // The turn marker over party 1: centre y 80 - 55, lifted by the bob at timer 1.
    EXPECT_EQ(BattlePointerSprites[6].attr0, 80 - 55 - 5);
    EXPECT_EQ(BattlePointerSprites[6].attr1, ((200 - 16) & 0x1FF) | 0x4000);
    EXPECT_EQ(BattlePointerSprites[6].attr2, 0x444E);
    EXPECT_EQ(BattleFigureScreenPos.y[1], 55);
    EXPECT_EQ(BattleFigureScreenPos.x[4], 60);
}

}  // namespace

}  // namespace party_figures_test
