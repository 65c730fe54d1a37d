// Per-map display modes: the load and refresh cases as one table, the screen registers,
// the fixed palette, the position and jump rules, and the leader-near test.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "native/sprite_table.h"
#include "common/pending_call.h"
#include "game/events/event_script.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/sheet_upload.h"
#include "support/memory_snapshot.h"

namespace display_modes_test {

namespace {

// Object records are 41 bytes apart and the leader is object 3, so this is 0x020008E2. Within a
// record the x pixel is at +3, the y pixel at +6 and the jump height at +8. That explains the bare
// addresses further down: 0x02000B51 is object 18's jump, 0x02000867 + 41 * 18 + 8.
constexpr uint32_t kLeaderRecord = 0x02000867 + 41 * 3;

// The tests place the leader, pick a map number and call the load (NFldSetUpMapByNumber) or the
// refresh (NFldRefreshMapDisplayModes), then look at FieldDisplayModes and the registers. Memory
// starts at zero, but SetUp leaves the display modes as they were, so a test must set the fields
// it depends on.
class DisplayModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        sizeSelect_ = EmuObjSizeSelect;
        latch_ = MapFieldEffectLatch;
        selection_ = GfxIsSheetSelectionOn();
        EmuMapWrite16(0x02000803, 41 * 3);  // the leader is object 3
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
        EmuObjSizeSelect = sizeSelect_;
        MapFieldEffectLatch = latch_;
        // The sheet selection is switched by calls, so the saved value picks which one to make.
        if (selection_) GfxEnableSheetSelection();
        else GfxResetSheetSelection();
        PendingReset();
    }
    // The leader on tile (x, y) at its corner pixel, jumping `jump` pixels high.
    static void Leader(int x, int y, int jump = 0, int pixelY = -1) {
        EmuMapWrite8(0x020000AF, static_cast<uint8_t>(x));
        EmuMapWrite8(0x020000B0, static_cast<uint8_t>(y));
        EmuMapWrite16(kLeaderRecord + 3, static_cast<uint16_t>(16 * x));
        // A negative pixelY stands for the tile's own corner, 16 * y. Giving it separates the two
        // positions: Leader(22, 44, 0, 713) puts 44 in the tile byte but 713, nine pixels past
        // 704, in the record.
        EmuMapWrite16(kLeaderRecord + 6, static_cast<uint16_t>(pixelY < 0 ? 16 * y : pixelY));
        EmuMapWrite16(kLeaderRecord + 8, static_cast<uint16_t>(jump));
    }
    static void Map(int map) { EmuMapWrite16(0x02000082, static_cast<uint16_t>(map)); }
    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
    uint32_t sizeSelect_ = 0;
    uint8_t latch_ = 0;
    int selection_ = 0;
};

// The state before a call: a load starts from anything (here a scrambled state), a
// refresh from the marker below. Until the display conversion lands, the default layer
// priorities leave the priorities as they were (9, 9, 9; BG0 1).
constexpr FieldDisplayModesState kScrambled = {{9, 9, 9, 9}, 77, 1, 0, 0, 1, 1, 0, 5, 0, 0};
// 99 is no fix type in the table, so finding it after a refresh proves that the map's case left
// the type alone.
constexpr FieldDisplayModesState kMarker = {{9, 9, 9, 9}, 99, 0, 1, 1, 0, 0, 1, 7, 0, 0};

// -1: as before the call (a load: the defaults; a refresh: the marker).
struct Row {
    int map;
    char phase;  // 'L' load, 'R' refresh
    int x = 10, y = 10, jump = 0;
    int sft = -1, l1 = -1, l2 = -1, sep = -1, drop = -1, below = -1, fade = -1, spm = -1;
    int a = -1, b = -1, c = -1;
    // Set when the map's case copies layer 2's set-up to layer 3. In the table this goes with
    // separate priority maps and layer 3 at priority 1.
    int copies = 0;
};

// Designated initialisers must follow the order of the members in Row. Close rows mark limits: on
// map 236 a refresh at (12, 19) gives 8 and at (13, 19) gives 0. Map 42 shows a difference of
// phase, since its refresh gives 9 where a load keeps the default 1.
const Row kRows[] = {
    {.map = 100, .phase = 'L'},
    {.map = 100, .phase = 'R'},
    {.map = 6, .phase = 'L', .l2 = 0},
    {.map = 389, .phase = 'R', .l2 = 0},
    {.map = 141, .phase = 'L', .l2 = 0, .fade = 4},
    {.map = 141, .phase = 'R', .l2 = 0},
    {.map = 7, .phase = 'L', .sft = 18},
    {.map = 7, .phase = 'R', .sft = 18},
    {.map = 23, .phase = 'L', .sft = 7, .a = 3, .b = 3, .c = 1},
    {.map = 83, .phase = 'R', .sft = 2},
    {.map = 139, .phase = 'L', .l1 = 0},
    {.map = 148, .phase = 'R', .l1 = 0},
    {.map = 284, .phase = 'L', .sft = 0},
    {.map = 56, .phase = 'L', .sft = 26},
    {.map = 61, .phase = 'L', .x = 5, .y = 35, .sft = 30},
    {.map = 61, .phase = 'R', .x = 5, .y = 36, .sft = 1},
    {.map = 74, .phase = 'L', .x = 28, .y = 21, .sft = 34},
    {.map = 75, .phase = 'L', .sft = 35},
    {.map = 306, .phase = 'L', .sft = 5},
    {.map = 110, .phase = 'R', .sft = 23},
    {.map = 115, .phase = 'L', .x = 8, .sft = 28},
    {.map = 115, .phase = 'R', .x = 9},
    {.map = 117, .phase = 'L', .sep = 1, .c = 1, .copies = 1},
    {.map = 395, .phase = 'R', .sep = 1, .c = 1, .copies = 1},
    {.map = 147, .phase = 'L', .sft = 6},
    {.map = 180, .phase = 'L', .sft = 21},
    {.map = 217, .phase = 'L', .x = 32, .y = 12, .sft = 27},
    {.map = 217, .phase = 'R', .x = 33, .y = 12},
    {.map = 221, .phase = 'L', .sft = 4},
    {.map = 226, .phase = 'L', .sft = 10},
    {.map = 231, .phase = 'L', .sft = 2, .sep = 1, .c = 1, .copies = 1},
    {.map = 234, .phase = 'R', .sft = 2, .sep = 1, .c = 1, .copies = 1},
    {.map = 233, .phase = 'L', .sft = 45, .sep = 1, .c = 1, .copies = 1},
    {.map = 236, .phase = 'L', .sft = 8},
    {.map = 236, .phase = 'R', .x = 13, .y = 19, .sft = 0},
    {.map = 236, .phase = 'R', .x = 8, .y = 21, .sft = 0},
    {.map = 236, .phase = 'R', .x = 12, .y = 19, .sft = 8},
    {.map = 262, .phase = 'L', .x = 5, .y = 31, .sft = 29},
    {.map = 262, .phase = 'L', .x = 9, .y = 31},
    {.map = 269, .phase = 'L', .x = 46, .y = 22, .sft = 39},
    {.map = 269, .phase = 'R', .x = 50, .y = 43, .sft = 40},
    {.map = 280, .phase = 'L', .x = 49, .y = 43, .sft = 38, .sep = 1, .c = 1, .copies = 1},
    {.map = 280, .phase = 'R', .x = 35, .y = 46, .sft = 37, .sep = 1, .c = 1, .copies = 1},
    {.map = 280, .phase = 'L', .sft = 1, .sep = 1, .c = 1, .copies = 1},
    {.map = 299, .phase = 'L', .a = 2, .b = 3, .c = 2},
    {.map = 300, .phase = 'L', .sft = 2, .drop = 1},
    {.map = 336, .phase = 'L', .sft = 0, .l2 = 0},
    {.map = 336, .phase = 'R', .sft = 16, .l2 = 0},
    {.map = 357, .phase = 'R', .sft = 0, .l2 = 0},
    {.map = 341, .phase = 'L', .x = 22, .y = 45, .sft = 36},
    {.map = 341, .phase = 'L', .x = 24, .y = 45, .sft = 1},
    {.map = 349, .phase = 'L', .sft = 22},
    {.map = 362, .phase = 'L', .sft = 16},
    {.map = 394, .phase = 'L', .sft = 18, .below = 1},
    {.map = 394, .phase = 'R', .below = 1},
    {.map = 396, .phase = 'L', .x = 4, .y = 4, .sft = 31},
    {.map = 398, .phase = 'L', .sft = 0, .spm = 1, .a = 3, .b = 3, .c = 2},
    {.map = 398, .phase = 'R', .sft = 0, .spm = 1, .a = 3, .b = 3, .c = 2},
    {.map = 400, .phase = 'L', .b = 3, .c = 2},
    {.map = 410, .phase = 'L', .x = 27, .y = 20, .sft = 41},
    {.map = 410, .phase = 'R', .x = 27, .y = 20, .sft = 41},  // pixel y 320
    {.map = 410, .phase = 'R', .x = 27, .y = 21, .sft = 1},   // pixel y 336
    {.map = 420, .phase = 'L', .x = 28, .y = 43, .sft = 32, .a = 3, .b = 3, .c = 2},
    {.map = 420, .phase = 'L', .x = 29, .y = 43, .sft = 1, .a = 3, .b = 3, .c = 2},
    {.map = 420, .phase = 'R', .x = 29, .y = 44, .sft = 32, .a = 3, .b = 3, .c = 2},
    {.map = 420, .phase = 'R', .x = 32, .y = 48, .sft = 32, .a = 3, .b = 3, .c = 2},
    {.map = 42, .phase = 'R', .sft = 9},
    {.map = 42, .phase = 'L'},
    {.map = 128, .phase = 'R', .sft = 1},
    {.map = 196, .phase = 'R', .sft = 1},
    {.map = 201, .phase = 'R', .x = 34, .y = 18, .sft = 1},
    {.map = 351, .phase = 'R', .sft = 42},
    {.map = 385, .phase = 'R', .x = 9, .y = 5, .sft = 49},
    {.map = 385, .phase = 'R', .x = 3, .y = 7, .sft = 49},
    {.map = 385, .phase = 'R', .x = 8, .y = 2, .sft = 1},
    {.map = 397, .phase = 'R', .sft = 17},
    {.map = 397, .phase = 'L'},
    {.map = 406, .phase = 'R', .x = 35, .y = 12, .sft = 19},
    {.map = 408, .phase = 'R', .x = 51, .y = 42, .sft = 20},
    {.map = 408, .phase = 'R', .x = 54, .y = 42, .sft = 1},
    {.map = 417, .phase = 'R', .jump = 3, .sft = 15},
    {.map = 424, .phase = 'R', .jump = 0, .sft = 1},
    {.map = 424, .phase = 'R', .jump = 1, .sft = 47},
    {.map = 30, .phase = 'R', .sft = 11},
};

TEST_F(DisplayModesTest, LoadAndRefreshFollowTheMapTable) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "map " << r.map << " " << r.phase << " at (" << r.x << ", " << r.y << ")");
        PendingReset();
        Map(r.map);
        Leader(r.x, r.y, r.jump);
        // No row expects 3, so both 0 and 1 below prove a write.
        EmuObjSizeSelect = 3;
        const FieldDisplayModesState before = r.phase == 'L' ? kScrambled : kMarker;
        FieldDisplayModes = before;
        // Size 2 on layer 2 and an empty layer 3 register make a copy visible: 0x7C | 2 = 0x7E,
        // against 0x00 without one.
        ppu::kBg2Sc.Set(0x02);
        ppu::kBg3Sc.Set(0x00);
        if (r.phase == 'L') NFldSetUpMapByNumber();
        else NFldRefreshMapDisplayModes();
        // What a load sets before the map case; a refresh keeps everything but the sprite
        // priority mode.
        const FieldDisplayModesState base =
            r.phase == 'L' ? FieldDisplayModesState{{9, 9, 9, 1}, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0} : kMarker;
        const FieldDisplayModesState& m = FieldDisplayModes;
        // A negative entry falls back to the second argument. On map 141 a load and a refresh both
        // expect layer2PriorityOn to be 0, but the load expects a hold of 4 while the refresh must
        // keep the marker's own hold.
        const auto want = [](int v, int otherwise) { return v < 0 ? otherwise : v; };
        EXPECT_EQ(m.fieldSpriteFixType, want(r.sft, base.fieldSpriteFixType));
        EXPECT_EQ(m.layer1PriorityOn, want(r.l1, base.layer1PriorityOn));
        EXPECT_EQ(m.layer2PriorityOn, want(r.l2, base.layer2PriorityOn));
        EXPECT_EQ(m.separatePriorityMaps, want(r.sep, base.separatePriorityMaps));
        EXPECT_EQ(m.dropLayer2UnderEmpty, want(r.drop, base.dropLayer2UnderEmpty));
        EXPECT_EQ(m.priorityMapWithRowBelow, want(r.below, base.priorityMapWithRowBelow));
        EXPECT_EQ(m.fadeHoldFrames, want(r.fade, base.fadeHoldFrames));
        EXPECT_EQ(m.fieldWindowSpritesOn, base.fieldWindowSpritesOn);
        EXPECT_EQ(EmuObjSizeSelect, static_cast<uint32_t>(want(r.spm, 0)));
        // The default priorities come first (plain colour math: layers 1 and 2 at 2, layer 3
        // at 3, layer 0 at 1); a map case overrides some of them.
        EXPECT_EQ(m.fieldLayerPriority[0], want(r.a, 2));
        EXPECT_EQ(m.fieldLayerPriority[1], want(r.b, 2));
        EXPECT_EQ(m.fieldLayerPriority[2], want(r.c, 3));
        EXPECT_EQ(m.fieldLayerPriority[3], 1);
        // Copying layer 2's set-up to layer 3 takes its screen size into layer 3's map base.
        EXPECT_EQ(ppu::kBg3Sc.Get(), r.copies ? 0x7E : 0x00);
    }
}

TEST_F(DisplayModesTest, EventFlagsJumpsAndTheScriptPointerChooseSomeFixTypes) {
    // Presets 99 on each call, so a returned 99 means that the map's case left the type alone.
    const auto refresh = [](int map) {
        Map(map);
        FieldDisplayModes.fieldSpriteFixType = 99;
        NFldRefreshMapDisplayModes();
        return int{FieldDisplayModes.fieldSpriteFixType};
    };
    // With this flag set map 30 keeps its type; without it the table above expects 11.
    EvtSetFlag(301);
    EXPECT_EQ(refresh(30), 99);
    EmuMapWrite16(0x02000B51, 17);  // object 18 jumps 17 pixels high
    EXPECT_EQ(refresh(128), 12);
    // The limit lies between these two heights: 17 pixels give 12, while 16 give the plain 1.
    EmuMapWrite16(0x02000B51, 16);
    EXPECT_EQ(refresh(128), 1);
    // The jump is still 16, so the 99 that replaces the 1 comes from this flag alone.
    EvtSetFlag(431);
    EXPECT_EQ(refresh(128), 99);
    EmuMapWrite16(0x02000B28, 1);  // object 17
    EXPECT_EQ(refresh(196), 43);
    Leader(34, 18);
    // Object 1 has to be off the ground as well as the leader on tile (34, 18). The table has the
    // same tile with nobody jumping and expects 1.
    EmuMapWrite16(0x02000898, 2);  // object 1
    EXPECT_EQ(refresh(201), 33);
    // 0x08 is bit 3. It keeps map 417's type even though the leader jumps, where the table expects
    // 15 for a jump of 3.
    EmuMapWrite8(0x02039250, 0x08);  // port flag 3
    Leader(1, 1, 5);
    EXPECT_EQ(refresh(417), 99);
    // The pixel matters beside the tile: y 713 on tile row 44 gives 36, but 721 on row 45 gives 1,
    // although the table's load at 720 on that row gives 36.
    Leader(22, 44, 0, 713);
    EXPECT_EQ(refresh(341), 36);
    Leader(22, 45, 0, 721);
    EXPECT_EQ(refresh(341), 1);

    // Switched on first, so that the 0 read below shows fix type 44 turning it off.
    GfxEnableSheetSelection();
    EvtSetScriptPointer(0xFA580C);
    EXPECT_EQ(refresh(393), 44);
    EXPECT_EQ(GfxIsSheetSelectionOn(), 0);
    EvtSetScriptPointer(0xFA580D);
    EXPECT_EQ(refresh(393), 1);

    // Map 263: a jump turns the sheet selection off, the landing on again.
    Leader(5, 5, 4);
    // Needed again because map 393 has just turned the selection off. The landing below has no
    // such call before it, so the 1 read there is the refresh's own work.
    GfxEnableSheetSelection();
    EXPECT_EQ(refresh(263), 46);
    EXPECT_EQ(GfxIsSheetSelectionOn(), 0);
    Leader(5, 5, 0);
    EXPECT_EQ(refresh(263), 1);
    EXPECT_EQ(GfxIsSheetSelectionOn(), 1);
}

TEST_F(DisplayModesTest, Map262FollowsTheJumpFromItsSpotAndKeepsItsStateAcrossMaps) {
    Map(262);
    // Cleared by hand because a load does not reset it, as the end of the test shows, and the
    // fixture leaves the old value in place.
    FieldDisplayModes.map262JumpState = 0;
    // The steps are one continuous walk: each starts from the state the last one left, so they
    // can't be reordered. The state becomes 1 on a jump from the spot, 2 on landing, 3 on the next
    // jump and 0 on the landing after that. Fix type 48 goes with state 2.
    struct Step {
        int x, y, jump;
        int sft, state, windowSprites;
    } const steps[] = {
        {4, 22, 0, 1, 0, 1},   // on the spot, not jumping
        {4, 22, 6, 1, 1, 1},   // the jump starts
        {6, 24, 0, 48, 2, 1},  // landed (anywhere)
        {6, 24, 0, 48, 2, 1},
        {6, 24, 3, 1, 3, 1},   // the next jump
        {4, 15, 3, 1, 3, 0},   // in the column where window sprites are off
        {4, 15, 0, 1, 0, 0},   // the next landing resets the state
        {6, 31, 0, 29, 0, 1},  // the corner spot wins over everything
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << " jump " << s.jump);
        Leader(s.x, s.y, s.jump);
        NFldRefreshMapDisplayModes();
        EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, s.sft);
        EXPECT_EQ(FieldDisplayModes.map262JumpState, s.state);
        EXPECT_EQ(FieldDisplayModes.fieldWindowSpritesOn, s.windowSprites);
    }
    // A jump from x 9 shifts the sprites; a load of another map keeps the state.
    Leader(9, 22, 2);
    // The last step left state 0, so this jump counts as a new start, and the shift flag is raised
    // along with state 1.
    NFldRefreshMapDisplayModes();
    EXPECT_EQ(FieldDisplayModes.map262JumpState, 1);
    EXPECT_EQ(FieldDisplayModes.fieldSpriteShiftFlag, 1);
    Map(100);
    NFldSetUpMapByNumber();
    EXPECT_EQ(FieldDisplayModes.map262JumpState, 1);
}

TEST_F(DisplayModesTest, Map119ChoosesByPositionAndHidesMetatile44sFrontQuadrants) {
    Map(119);
    // The pixel y decides at the edge: 16 * 5 + 8 = 88 still belongs to the spot on row 5 and
    // gives 25, while 89 is one too far and gives the default 1.
    const struct {
        int x, y, pixelY, sft;
    } cases[] = {{36, 13, 16 * 13, 24}, {21, 5, 16 * 5 + 8, 25}, {21, 5, 16 * 5 + 9, 1}, {30, 30, 480, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " pixel y " << c.pixelY);
        // The metatile table keeps its quadrants 256 bytes apart, and 0x2C is 44 within each. The
        // load must zero that byte in all four; 0x2D belongs to metatile 45, a neighbour that must
        // stay 1.
        for (uint32_t q = 0; q < 4; ++q) EmuMapWrite8(0x0202002C + 0x100 * q, 1);
        EmuMapWrite8(0x0202002D, 1);
        Leader(c.x, c.y, 0, c.pixelY);
        NFldSetUpMapByNumber();
        EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, c.sft);
        EXPECT_EQ(FieldDisplayModes.separatePriorityMaps, 1);
        for (uint32_t q = 0; q < 4; ++q) EXPECT_EQ(EmuMapRead8(0x0202002C + 0x100 * q), 0) << q;
        EXPECT_EQ(EmuMapRead8(0x0202002D), 1);
        // A refresh starts from fix type 1 again.
        FieldDisplayModes.fieldSpriteFixType = 99;
        // For the two misses the expected 1 replaces the 99 just written, so on this map a refresh
        // sets the type even when no spot matches.
        NFldRefreshMapDisplayModes();
        EXPECT_EQ(FieldDisplayModes.fieldSpriteFixType, c.sft);
    }
}

TEST_F(DisplayModesTest, ScreenRegistersAndTheFixedPalette) {
    // tm, ts and cgadsub are the registers themselves, ts2 and cg2 the work-RAM copies at
    // 0x02000052 and 0x0200004E. They are tracked apart because a map may write one without the
    // other: 334 writes both, 392 copies just CGADSUB, and 420 leaves both copies alone.
    struct Case {
        int map;
        char phase;
        bool latch;
        int tm, ts, cgadsub, ts2, cg2;  // -1: untouched (0x5A)
        bool palette;
    } const cases[] = {
        {175, 'L', false, -1, -1, -1, -1, -1, false},
        {175, 'R', true, -1, 0, 0, -1, -1, false},
        {230, 'L', false, -1, 0, 0, -1, -1, true},
        {230, 'R', false, -1, 0, 0, -1, -1, false},
        {317, 'L', false, -1, 0, 0, -1, -1, false},
        {334, 'R', false, 0x17, 0x13, 0x04, 0x13, 0x04, false},
        {392, 'L', false, 0x17, 0x13, 0x84, -1, 0x84, false},
        {420, 'R', false, -1, 0x13, 0x44, -1, -1, false},
        {426, 'L', false, -1, -1, -1, -1, -1, true},
        {426, 'R', false, -1, -1, -1, -1, -1, false},
    };
    const uint16_t colours[16] = {0x0E08, 0x7FFF, 0x7FF4, 0x7F49, 0x7E2A, 0x7EAD, 0x7FB6, 0x7F16,
                                  0x7E54, 0x7D70, 0x5FFF, 0x43F8, 0x43D5, 0x1304, 0x7D8D, 0x6909};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " " << c.phase);
        Map(c.map);
        MapFieldEffectLatch = c.latch;
        for (uint32_t a : {0x0300712Cu, 0x0300712Du, 0x03007131u, 0x02000052u, 0x0200004Eu}) EmuMapWrite8(a, 0x5A);
        // 34 bytes give the 32-byte palette one guard byte on each side, at 0x020075BF and
        // 0x020075E0.
        for (uint32_t i = 0; i < 34; ++i) EmuMapWrite8(0x020075C0 - 1 + i, 0xEE);
        FieldDisplayModes = kMarker;
        if (c.phase == 'L') NFldSetUpMapByNumber();
        else NFldRefreshMapDisplayModes();
        const auto want = [](int v) { return v < 0 ? 0x5A : v; };
        EXPECT_EQ(EmuMapRead8(0x0300712C), want(c.tm));
        EXPECT_EQ(EmuMapRead8(0x0300712D), want(c.ts));
        EXPECT_EQ(EmuMapRead8(0x03007131), want(c.cgadsub));
        EXPECT_EQ(EmuMapRead8(0x02000052), want(c.ts2));
        EXPECT_EQ(EmuMapRead8(0x0200004E), want(c.cg2));
        // The palette belongs to the load: maps 230 and 426 write it then and leave the 0xEE
        // filling alone on a refresh.
        for (uint32_t i = 0; i < 16; ++i)
            ASSERT_EQ(EmuMapRead16(0x020075C0 + 2 * i), c.palette ? colours[i] : 0xEEEE) << i;
        EXPECT_EQ(EmuMapRead8(0x020075BF), 0xEE);
        EXPECT_EQ(EmuMapRead8(0x020075E0), 0xEE);
        if (c.latch) {
            EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[2], 3);
        }
    }
    // The y scroll limits of maps 132-135 follow the map's height.
    Map(133);
    // At height 40 the limits come out as 6 and 33, the latter being 40 - 7.
    EmuMapWrite8(0x0200053F, 40);
    NFldSetUpMapByNumber();
    EXPECT_EQ(EmuMapRead8(0x0200062E), 6);
    EXPECT_EQ(EmuMapRead8(0x0200062F), 33);
}

TEST_F(DisplayModesTest, TheLeaderIsNearATileWithinEightPixelsOnBothAxes) {
    const struct {
        int dx, dy, near;
    } cases[] = {{0, 0, 1}, {8, -8, 1}, {-8, 8, 1}, {9, 0, 0}, {0, -9, 0}, {-9, 9, 0}};
    for (const auto& c : cases) {
        // The tile bytes stay 0, so the answer has to come from the pixel position in the leader's
        // record. Tile (21, 5) has its corner at (336, 80); 8 pixels off on both axes is still
        // near, 9 on a single axis is not.
        EmuMapWrite16(kLeaderRecord + 3, static_cast<uint16_t>(16 * 21 + c.dx));
        EmuMapWrite16(kLeaderRecord + 6, static_cast<uint16_t>(16 * 5 + c.dy));
        EXPECT_EQ(NFldIsLeaderNearTile(21, 5), c.near) << c.dx << "," << c.dy;
    }
}

}  // namespace

}  // namespace display_modes_test
