// The battle drawer registry, the battle frame draw and the sprite drawer.
#include "native/flb_effects.h"
#include "render/battle_drawers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "render/battle_effect_state.h"
#include "render/battle_overlays.h"
#include "render/battle_state.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/monster_image.h"
#include "render/programmed_effects.h"
#include "render/quads.h"
#include "render/sketch.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace battle_drawers_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

// ---- recording hooks -------------------------------------------------------------------

std::vector<std::string> g_log;

// Each N makes a separate function with its own address, so tests can find a hook in the grid by
// pointer and read the order of calls, with the priority passed in, from g_log.
template <int N>
void Draw(int p) {
    g_log.push_back("draw" + std::to_string(N) + "@" + std::to_string(p));
}
template <int N>
void Update() {
    g_log.push_back("update" + std::to_string(N));
}
template <int N>
void Release() {
    g_log.push_back("release" + std::to_string(N));
}

std::vector<BattleDrawerDrawFn> Row(int p) {
    std::vector<BattleDrawerDrawFn> row;
    // kBattleDrawerCount is the number of entries and also the number of cells in a row. Empty
    // cells are skipped, so the result shows the order of the hooks but not their cell numbers.
    for (int c = 0; c < kBattleDrawerCount; ++c)
        if (BattleDrawerDrawFn f = GfxGetBattleDrawerCell(p, c)) row.push_back(f);
    return row;
}

// Counts cells, not drawers: a drawer that hooks the same function twice counts twice.
int CountInGrid(BattleDrawerDrawFn f) {
    int n = 0;
    for (int p = 0; p < kBattleDrawerPriorities; ++p)
        for (BattleDrawerDrawFn g : Row(p)) n += g == f;
    return n;
}

void ClearSpriteTable() {
    // Clears 128 entries of 8 bytes. An entry of zeros lacks the shape and size mark of 3, so the
    // sprite drawer passes over it.
    for (uint32_t a = 0x07000000; a < 0x07000400; ++a) EmuMapWrite8(a, 0);
}

// One sprite entry: x 0..511, y 0..255, tile 0..511, OAM priority 0..3, flip bits 0..3;
// shape and size 3 unless given.
void PutSprite(int i, int x, int y, int tile, int priority = 0, int flip = 0, int shape = 3, int size = 3) {
    // Builds the first three halfwords of the entry. PutSprite(2, 30, 10, 200) writes 0xC00A,
    // 0xC01E and 0x00C8 from address 0x07000010 on.
    const uint32_t a = 0x07000000 + 8 * i;
    EmuMapWrite16(a, static_cast<uint32_t>((y & 0xFF) | (shape << 14)));
    EmuMapWrite16(a + 2, static_cast<uint32_t>((x & 0x1FF) | (flip << 12) | (size << 14)));
    EmuMapWrite16(a + 4, static_cast<uint32_t>((tile & 0x1FF) | (priority << 10)));
}

// The registry is global, so it is emptied before and after each test; -1 unregisters every entry.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        GfxSetBattleDrawers(0);
        GfxUnregisterBattleDrawer(-1);
        PendingReset();
        ClearSpriteTable();
        // Cleared last, because the unregistering above can call release hooks that write to the
        // log.
        g_log.clear();
    }
    void TearDown() override {
        GfxSetBattleDrawers(0);
        GfxUnregisterBattleDrawer(-1);
    }
};

TEST_F(RegistryTest, SecondRegistrationUnderANameReplacesTheFirst) {
    const int p1[2] = {2, 4};
    const BattleDrawerDrawFn d1[2] = {Draw<1>, Draw<1>};
    ASSERT_EQ(GfxRegisterBattleDrawer("Name", Update<1>, p1, d1, 2, Release<1>), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("Other", nullptr, 2, Draw<3>, nullptr), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("Name", Update<2>, 2, Draw<2>, Release<2>), 1);
    // The old drawer is released although it was replaced and not unregistered, and both of its
    // cells, in rows 2 and 4, are given up.
    EXPECT_EQ(g_log, std::vector<std::string>{"release1"});
    EXPECT_EQ(CountInGrid(Draw<1>), 0);
    // The replacement keeps entry 0 and takes the first free cell of its row.
    EXPECT_STREQ(GfxGetBattleDrawerEntry(0)->name, "Name");
    EXPECT_EQ(GfxGetBattleDrawerEntry(0)->update, &Update<2>);
    // The replacement went into the cell that the first drawer had left, so it is drawn before
    // Other although it was registered later.
    EXPECT_EQ(Row(2), (std::vector<BattleDrawerDrawFn>{Draw<2>, Draw<3>}));
}

TEST_F(RegistryTest, AFreeEntryBeforeASameNamedOneIsTakenFirst) {
    ASSERT_EQ(GfxRegisterBattleDrawerOne("A", nullptr, 0, Draw<1>, Release<1>), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("B", nullptr, 0, Draw<2>, Release<2>), 1);
    // Entry 0 is now free and lies before the entry that holds B. The search stops at the first
    // entry that is free or has the name, so B ends up in two entries and release2 is not called.
    GfxUnregisterBattleDrawer(0);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("B", nullptr, 1, Draw<3>, nullptr), 1);
    EXPECT_STREQ(GfxGetBattleDrawerEntry(0)->name, "B");
    EXPECT_STREQ(GfxGetBattleDrawerEntry(1)->name, "B");
    EXPECT_EQ(g_log, std::vector<std::string>{"release1"});
}

TEST_F(RegistryTest, NamesAndTheSeventeenthDrawer) {
    EXPECT_EQ(GfxRegisterBattleDrawerOne(nullptr, nullptr, 0, Draw<1>, nullptr), 0);
    EXPECT_EQ(GfxRegisterBattleDrawerOne("", nullptr, 0, Draw<1>, nullptr), 0);
    // A name of 32 characters leaves no room for the closing zero in its 32 bytes; 31 is the
    // longest that fits.
    EXPECT_EQ(GfxRegisterBattleDrawerOne(std::string(32, 'x').c_str(), nullptr, 0, Draw<1>, nullptr), 0);
    EXPECT_EQ(GfxRegisterBattleDrawerOne(std::string(31, 'x').c_str(), nullptr, 0, Draw<1>, nullptr), 1);
    // i % 9 spreads the drawers over the rows 0 to 8, so that no row fills up and only the limit
    // of 16 entries is tested.
    for (int i = 1; i < 16; ++i)
        ASSERT_EQ(GfxRegisterBattleDrawerOne(("d" + std::to_string(i)).c_str(), nullptr, i % 9, Draw<1>, nullptr), 1);
    EXPECT_EQ(GfxRegisterBattleDrawerOne("d16", nullptr, 0, Draw<2>, nullptr), 0);
    EXPECT_EQ(CountInGrid(Draw<2>), 0);
    // A name already held still registers (in its own entry).
    EXPECT_EQ(GfxRegisterBattleDrawerOne("d7", nullptr, 0, Draw<2>, nullptr), 1);
}

TEST_F(RegistryTest, AFullRowLeavesNoHookOfTheFailedRegistrationBehind) {
    // Nine hooks are the most one registration may bring, so two registrations of 9 and 7 are
    // needed to fill the 16 cells of row 2.
    const int nine[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    const BattleDrawerDrawFn nineDraws[9] = {Draw<1>, Draw<1>, Draw<1>, Draw<1>, Draw<1>,
                                             Draw<1>, Draw<1>, Draw<1>, Draw<1>};
    ASSERT_EQ(GfxRegisterBattleDrawer("full1", nullptr, nine, nineDraws, 9, nullptr), 1);
    ASSERT_EQ(GfxRegisterBattleDrawer("full2", nullptr, nine, nineDraws, 7, nullptr), 1);
    ASSERT_EQ(Row(2).size(), 16u);
    // Rows 1 and 6 still have room and come first; the failure arises only at row 2. The hooks
    // already placed must then be taken out again.
    const int pr[3] = {1, 6, 2};
    const BattleDrawerDrawFn dr[3] = {Draw<5>, Draw<5>, Draw<5>};
    EXPECT_EQ(GfxRegisterBattleDrawer("late", nullptr, pr, dr, 3, nullptr), 0);
    EXPECT_EQ(CountInGrid(Draw<5>), 0);
    // The entry must be free as well, or a refused name would go on using up a place.
    EXPECT_EQ(GfxGetBattleDrawerEntry(2)->name[0], 0);
}

TEST_F(RegistryTest, CallsThatCannotBeStoredWholeChangeNothing) {
    ASSERT_EQ(GfxRegisterBattleDrawerOne("keep", nullptr, 4, Draw<1>, Release<1>), 1);
    // All ten priorities are 0, a valid row, so the call can only fail on its count.
    const int ten[10] = {};
    const BattleDrawerDrawFn tenDraws[10] = {Draw<2>, Draw<2>, Draw<2>, Draw<2>, Draw<2>,
                                             Draw<2>, Draw<2>, Draw<2>, Draw<2>, Draw<2>};
    EXPECT_EQ(GfxRegisterBattleDrawer("keep", nullptr, ten, tenDraws, 10, nullptr), 0);
    // The rows are 0 to 8. The name is already held, so the arguments must be checked before the
    // old drawer is released; otherwise a refused call would lose it.
    EXPECT_EQ(GfxRegisterBattleDrawerOne("keep", nullptr, 9, Draw<2>, nullptr), 0);
    EXPECT_EQ(GfxRegisterBattleDrawerOne("keep", nullptr, -1, Draw<2>, nullptr), 0);
    EXPECT_EQ(GfxRegisterBattleDrawer("keep", nullptr, ten, tenDraws, -1, nullptr), 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(Row(4), std::vector<BattleDrawerDrawFn>{Draw<1>});
    EXPECT_EQ(CountInGrid(Draw<2>), 0);
}

TEST_F(RegistryTest, UnregisterEmptiesOneCellPerHook) {
    const int pr[2] = {3, 3};
    const BattleDrawerDrawFn dr[2] = {Draw<1>, Draw<1>};
    ASSERT_EQ(GfxRegisterBattleDrawer("twice", nullptr, pr, dr, 2, Release<1>), 1);
    // Uses the same function in the same row. Unregistering the first drawer must empty two cells
    // and no more, or this one would stop being drawn.
    ASSERT_EQ(GfxRegisterBattleDrawerOne("other", nullptr, 3, Draw<1>, nullptr), 1);
    EXPECT_EQ(Row(3).size(), 3u);
    GfxUnregisterBattleDrawer(0);
    EXPECT_EQ(Row(3).size(), 1u);
    GfxUnregisterBattleDrawer(0);  // a free entry: nothing more
    // 16 is one past the last entry. Of the negative numbers only -1 stands for all entries, so -2
    // does nothing.
    GfxUnregisterBattleDrawer(16);
    GfxUnregisterBattleDrawer(-2);
    EXPECT_EQ(g_log, std::vector<std::string>{"release1"});
    EXPECT_EQ(Row(3).size(), 1u);
}

TEST_F(RegistryTest, SwitchOnRegistersFourDrawersInTheirRows) {
    GfxSetBattleDrawers(1);
    EXPECT_EQ(GfxIsBattleDrawActive(), 1);
    const char* names[4] = {"BgDrawer", "ObjeDrawer", "EffectDrawer", "BeastDrawer"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(GfxGetBattleDrawerEntry(i)->name, names[i]);
    // Within a row the order is that of registration, and it decides what lies on top: the
    // background is drawn first, then the effects, then the large picture.
    EXPECT_EQ(Row(5), (std::vector<BattleDrawerDrawFn>{GfxDrawBattleBg, GfxDrawFlbEffectLayers, GfxDrawMonsterImageHook}));
    ASSERT_EQ(GfxRegisterSketchDrawer(), 1);
    EXPECT_EQ(Row(3), (std::vector<BattleDrawerDrawFn>{GfxDrawFlbEffectLayers, GfxDrawMonsterImageHook, GfxSketchDraw}));
    for (int p : {0, 2, 4, 6}) EXPECT_EQ(Row(p), std::vector<BattleDrawerDrawFn>{GfxDrawBattleObjects}) << p;
    EXPECT_TRUE(Row(8).empty());
    // Switching on again re-registers the same names in the same entries; the sketch stays.
    GfxSetBattleDrawers(1);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(GfxGetBattleDrawerEntry(i)->name, names[i]);
    // The sketch took entry 4 after the four battle drawers, and a second switch-on must not move
    // or drop it.
    EXPECT_STREQ(GfxGetBattleDrawerEntry(4)->name, "BattleOtherSketch");
    EXPECT_EQ(Row(5).size(), 3u);
    EXPECT_EQ(CountInGrid(GfxDrawBattleObjects), 4);
    // Off twice is harmless and empties everything.
    GfxSetBattleDrawers(0);
    GfxSetBattleDrawers(0);
    EXPECT_EQ(GfxIsBattleDrawActive(), 0);
    for (int p = 0; p < kBattleDrawerPriorities; ++p) EXPECT_TRUE(Row(p).empty()) << p;
    for (int i = 0; i < kBattleDrawerCount; ++i) EXPECT_EQ(GfxGetBattleDrawerEntry(i)->name[0], 0) << i;
}

TEST_F(RegistryTest, SwitchOnResetsTheBattleDisplayState) {
    // Each value is first set to something other than its reset value, so the checks after the
    // switch-on cannot pass by chance.
    GfxSetEncounterCue(1);
    GfxSetMemberFlag(-1, 1);
    EmuMapWrite16(0x02003EF8, 0x2000);
    GfxLatchStatus(0, 4);
    GfxLatchStatus(1, 5);
    GfxSetSuppressedMember(2);
    GfxSetBattleDrawers(1);
    EXPECT_EQ(GfxGetEncounterCue(), 0);
    EXPECT_EQ(GfxGetMemberFlag(0), 0);
    EXPECT_EQ(GfxGetStatusLatch(0), -1);
    EXPECT_EQ(GfxGetStatusLatch(1), -1);
    EXPECT_EQ(GfxGetSuppressedMember(), -1);
    EmuMapWrite16(0x02003EF8, 0);
}

TEST_F(RegistryTest, FrameDrawCallsRowsFromEightDownToZero) {
    GfxSetBattleDrawers(1);
    const int pr[3] = {0, 8, 3};
    const BattleDrawerDrawFn dr[3] = {Draw<1>, Draw<1>, Draw<1>};
    ASSERT_EQ(GfxRegisterBattleDrawer("mine", nullptr, pr, dr, 3, nullptr), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("later", nullptr, 3, Draw<2>, nullptr), 1);
    // The low two bits of a BG control register are its priority: 0x0102 gives 2 for BG1 and
    // 0x0003 gives 3 for BG3. The bit at 0x100 makes sure the rest is masked off.
    EmuDisplayShadow::Write16(kShadowBg1Cnt, 0x0102);
    EmuDisplayShadow::Write16(kShadowBg3Cnt, 0x0003);
    GfxClearMonsterImageState();
    GfxAddMonsterImageState(64);
    GfxStartFlbEffect(1, "magic");
    render_test::BeginScene();
    GfxDrawBattleLayers(1);
    // The hooks were registered for rows 0, 8 and 3, but the rows run from back to front. In row 3
    // the earlier registration is called first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw1@8", "draw1@3", "draw2@3", "draw1@0"}));
    // Priorities of the effect layers and the large picture come from BG1 and BG3.
    EXPECT_EQ(GfxFlbEffectLayer(1).elements[0].pendingPriority, 2);
    EXPECT_EQ(GfxFlbEffectLayer(2).elements[0].pendingPriority, 3);
    EXPECT_EQ(GfxMonsterImageState().layer, 3);
    GfxEndFlbEffect();
    GfxClearMonsterImageState();
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    // The frame draw leaves depth writes off, which code that draws after it has to reckon with.
    EXPECT_EQ(depthWrites, GL_FALSE);
}

TEST_F(RegistryTest, UpdateRunsEffectsThenEmptiesCuesThenDrawerUpdates) {
    ASSERT_EQ(GfxRegisterBattleDrawerOne("u1", Update<1>, 0, Draw<1>, nullptr), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("none", nullptr, 0, Draw<1>, nullptr), 1);
    ASSERT_EQ(GfxRegisterBattleDrawerOne("u2", Update<2>, 0, Draw<1>, nullptr), 1);
    GfxPostEffectCue(128 + 7);
    // The cue is posted as 128 + 7 and asked for as 7. It must still be there before the update,
    // so that the last check shows the update emptied it.
    EXPECT_EQ(GfxHasEffectCue(7), 1);
    GfxUpdateBattleDrawers();
    // The drawer in between has no update hook and must be skipped, not called.
    EXPECT_EQ(g_log, (std::vector<std::string>{"update1", "update2"}));
    EXPECT_EQ(GfxHasEffectCue(7), 0);
}

// ---- sprite drawer -----------------------------------------------------------------------

struct DrawCall {
    std::string kind;
    // extra is 0 except for shadows, which pass the OAM priority bits as a twelfth argument.
    int slot, x, y, w, h, u, v, uw, vh, z, flags, extra;
    bool operator==(const DrawCall&) const = default;
};
// Lets the test framework print a call in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const DrawCall& c) {
    return os << c.kind << "(" << c.slot << ", " << c.x << ", " << c.y << ", " << c.w << "x" << c.h << ", src " << c.u
              << "," << c.v << " " << c.uw << "x" << c.vh << ", z " << c.z << ", flags " << c.flags << ", " << c.extra
              << ")";
}
std::vector<DrawCall> g_calls;

// The five recorders take the place of the real draw calls. They store their arguments unchanged,
// so a test can compare kind, geometry and order without reading pixels.
void RecordMesh(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    g_calls.push_back({"mesh", slot, x, y, w, h, u, v, uw, vh, z, flags, 0});
}
void RecordTinted(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    g_calls.push_back({"tinted", slot, x, y, w, h, u, v, uw, vh, z, flags, 0});
}
void RecordAnimation(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    g_calls.push_back({"animation", slot, x, y, w, h, u, v, uw, vh, z, flags, 0});
}
void RecordSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    g_calls.push_back({"sprite", slot, x, y, w, h, u, v, uw, vh, z, flags, 0});
}
void RecordShadow(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags, int bits) {
    g_calls.push_back({"shadow", slot, x, y, w, h, u, v, uw, vh, z, flags, bits});
}

// A slot with a w x h picture of one colour and the given draw rectangle.
void MakeSpriteSlot(int slot, int w, int h, std::array<uint8_t, 4> colour, int u = 0, int v = 0) {
    // All 256 palette entries have the same colour, so the picture is one plain colour whatever
    // index its pixels hold.
    std::vector<std::array<uint8_t, 4>> palette(256, colour);
    render_test::MakePalettedSlot(slot, w, h, palette, render_test::Bytes(size_t(w) * h, 1));
    TextureSlot* s = GfxGetTextureSlot(slot);
    s->sourceX = static_cast<int16_t>(u);
    s->sourceY = static_cast<int16_t>(v);
    // The draw rectangle reaches from (u, v) to the far corner: a 10 x 10 picture with u 2 and v 4
    // draws 8 x 6.
    s->drawWidth = static_cast<int16_t>(w - u);
    s->drawHeight = static_cast<int16_t>(h - v);
    s->drawOffsetX = s->drawOffsetY = 0;
}

class SpriteDrawerTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        g_calls.clear();
        // Every draw function is replaced at once. TearDown must put the defaults back, since the
        // table is global and SpriteSceneTest draws through them.
        g_battleSpriteDrawCalls = {RecordMesh, RecordTinted, RecordAnimation, RecordSprite, RecordShadow};
        GfxResetObjTileImages();
        // Unbinds all tiles. A bound tile sets a sheet rectangle and draws nothing, which would
        // hide the sprites of the tests.
        for (ObjTileImage& b : g_objTileImages) b.slot = -1;
        GfxDeleteProgrammedEffect(-1);
        EmuMapWrite8(0x0200617F, 0);
        for (int n = 0; n < 6; ++n) EmuMapWrite8(0x02006295 + n, 0);
        NBtlResetMonsterImages();
        GfxBindSheetAnimation(-1, 0);
    }
    void TearDown() override {
        g_battleSpriteDrawCalls = GfxDefaultBattleSpriteDrawCalls();
        GfxDeleteProgrammedEffect(-1);
        // The slots that the tests fill. A test that uses another slot has to release it itself,
        // as DirectTilesByRange does with slot 10.
        for (int s : {5, 11, 12, 19, 20, 23, 200, 224, 230, 231}) GfxReleaseTextureSlot(s);
        RegistryTest::TearDown();
    }
    // The list is emptied first, so the result holds the calls of this one pass.
    std::vector<DrawCall> DrawAt(int p) {
        g_calls.clear();
        GfxDrawBattleObjects(p);
        return g_calls;
    }
};

TEST_F(SpriteDrawerTest, OnlyEntriesMarkedByShapeAndSizeThreeAreDrawn) {
    MakeSpriteSlot(200, 8, 8, {255, 0, 0, 255});
    PutSprite(0, 10, 10, 200, 0, 0, 3, 2);
    PutSprite(1, 20, 10, 200, 0, 0, 1, 3);
    PutSprite(2, 30, 10, 200);
    // Entries 0 and 1 have only one of the two marks, so just entry 2 is drawn. A numeral goes to
    // (2x, 2y - 8), here (60, 12).
    EXPECT_EQ(DrawAt(0), (std::vector<DrawCall>{{"sprite", 200, 60, 12, 8, 8, 0, 0, 8, 8, 250, 0, 0}}));
    // Its OAM priority 0 maps to drawer priority 0 only.
    EXPECT_TRUE(DrawAt(2).empty());
}

TEST_F(SpriteDrawerTest, DirectTilesByRange) {
    MakeSpriteSlot(200, 8, 6, {255, 0, 0, 255});
    MakeSpriteSlot(224, 10, 10, {0, 255, 0, 255}, 2, 4);
    GfxGetTextureSlot(224)->drawOffsetX = 3;
    GfxGetTextureSlot(224)->drawOffsetY = -2;
    struct Case {
        const char* what;
        int x, y, tile, priority, flip;
        int drawerPriority;
        std::vector<DrawCall> want;
    };
    // The drawer priority is twice the OAM priority. Positions wrap before they are doubled: y 254
    // is -2 and gives -4 - 8 = -12, and x 508 is -4 and gives -8. Status icons have no -8 but add
    // twice the slot's offsets: 20 + 6 = 26 and 40 - 4 = 36.
    const std::vector<Case> cases = {
        {"numeral", 10, 20, 200, 1, 1, 2, {{"sprite", 200, 20, 32, 8, 6, 0, 0, 8, 6, 250, 1, 0}}},
        {"numeral, other priority", 10, 20, 200, 1, 0, 4, {}},
        {"numeral wraps y from 160", 10, 254, 200, 3, 0, 6, {{"sprite", 200, 20, -12, 8, 6, 0, 0, 8, 6, 250, 0, 0}}},
        {"numeral wraps x from 240", 508, 20, 200, 0, 0, 0, {{"sprite", 200, -8, 32, 8, 6, 0, 0, 8, 6, 250, 0, 0}}},
        {"numeral off the bottom", 10, 200, 200, 0, 0, 0, {}},
        {"numeral just above the wrap", 10, 252, 200, 0, 0, 0, {}},
        {"numeral off the right", 300, 10, 200, 0, 0, 0, {}},
        {"status icon with offsets", 10, 20, 224, 2, 0, 4, {{"sprite", 224, 26, 36, 8, 6, 2, 4, 8, 6, 250, 0, 0}}},
        {"tile past the slots", 10, 20, 300, 0, 0, 0, {}},
        {"tile 511", 10, 20, 511, 0, 0, 0, {}},
        {"empty slot", 10, 20, 201, 0, 0, 0, {}},
        {"special monster picture", 10, 20, 10, 0, 0, 0, {}},
    };
    // Slot 10 gets a real picture, so its empty result comes from the tile range and not from an
    // empty slot.
    GfxCreateBlankSlot(10, 8, 8);
    for (const Case& c : cases) {
        ClearSpriteTable();
        PutSprite(5, c.x, c.y, c.tile, c.priority, c.flip);
        EXPECT_EQ(DrawAt(c.drawerPriority), c.want) << c.what;
    }
    GfxReleaseTextureSlot(10);
}

TEST_F(SpriteDrawerTest, MonstersDrawAtTheBattlePositionWithShiftAndOffset) {
    MakeSpriteSlot(5, 16, 12, {255, 0, 0, 255});
    GfxAllocSlotMesh(5, 1, 1);
    render_test::PlaceMonsters(100, 80);
    PutSprite(3, 17, 33, 5, 0, 1);
    // The battle position (100, 80) is moved by (-8, -31) to (92, 49) and then doubled. The sprite
    // supplies only the tile, the flip and the priority.
    const DrawCall plain{"mesh", 5, 2 * 92, 2 * 49, 16, 12, 0, 0, 16, 12, 250, 1, 0};
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{plain});
    // The sprite's own position does not matter, but an off-screen sprite is skipped.
    ClearSpriteTable();
    PutSprite(3, 200, 100, 5, 0, 1);
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{plain});
    ClearSpriteTable();
    PutSprite(3, 300, 100, 5, 0, 1);
    EXPECT_TRUE(DrawAt(0).empty());
    ClearSpriteTable();
    PutSprite(3, 17, 33, 5, 0, 1);
    // The selected target moves by the signed shift while a shifted-target effect runs.
    EmuMapWrite16(0x02007AF0, static_cast<uint16_t>(-4));
    EmuMapWrite16(0x02007AF2, 6);
    // Bit 1 selects monster 1. The shift is already in memory, but the selection alone must not
    // move the picture; that takes effect type 218.
    NBtlSelectEffectTarget(0x02);  // monster 1, slot 5
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{plain});
    NBtlSetEffectType(218);
    DrawCall shifted = plain;
    // The shift is added before the doubling: 2 * 88 = 176 and 2 * 55 = 110.
    shifted.x = 2 * (92 - 4);
    shifted.y = 2 * (49 + 6);
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{shifted});
    // The per-monster offset counts once its gate byte is set.
    GfxSetMonsterOffset(1, 5, -7);
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{shifted});
    EmuMapWrite8(0x02006295 + 1, 1);
    // Offset and shift add up: x goes from 176 to 186 and y from 110 to 96.
    shifted.x += 2 * 5;
    shifted.y -= 2 * 7;
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{shifted});
    // Monster 1's own position counts, not another monster's.
    EmuMapWrite16(0x02008097 + 2 * 1, 110);
    NBtlLatchMonsterPositions();
    NBtlLatchMonsterPositions();
    // Moving the battle position from 100 to 110 moves the picture by 20 screen points.
    shifted.x += 2 * 10;
    EXPECT_EQ(DrawAt(0), std::vector<DrawCall>{shifted});
    // The fixture does not clear the offsets, so they are set back here for the tests that follow.
    GfxSetMonsterOffset(1, 0, 0);
    NBtlResetMonsterImages();
}

TEST_F(SpriteDrawerTest, AProgrammedEffectDrawsInsteadOfTheMonster) {
    MakeSpriteSlot(5, 16, 12, {255, 0, 0, 255});
    GfxAllocSlotMesh(5, 1, 1);
    PutSprite(3, 17, 33, 5);
    EmuMapWrite16(0x02002F4D, 0x0002);
    GfxStartProgrammedEffect(18);
    // The effect really draws, so it needs a scene, even though the monster's own call would only
    // be recorded.
    render_test::BeginScene();
    EXPECT_TRUE(DrawAt(0).empty());
    GfxDeleteProgrammedEffect(-1);
    EXPECT_EQ(DrawAt(0).size(), 1u);
}

TEST_F(SpriteDrawerTest, PartySheetsAreGatedUntilMarked) {
    MakeSpriteSlot(19, 32, 32, {255, 0, 0, 255}, 0, 0);
    MakeSpriteSlot(23, 32, 32, {255, 0, 0, 255}, 0, 0);
    PutSprite(1, 40, 50, 19, 2, 1);
    PutSprite(2, 60, 50, 23, 2, 0);
    const DrawCall sheet5{"tinted", 23, 120, 100, 32, 32, 0, 0, 32, 32, 250, 0, 0};
    // Slots 19 and 23 are sheets 1 and 5. Sheet 5 is drawn with no bit set, while sheet 1 waits
    // for bit 1 of the byte at 0x0200617F.
    EXPECT_EQ(DrawAt(4), std::vector<DrawCall>{sheet5});
    EmuMapWrite8(0x0200617F, 0x02);
    const DrawCall sheet1{"tinted", 19, 80, 100, 32, 32, 0, 0, 32, 32, 250, 1, 0};
    // Entry 2 comes before entry 1: the table is drawn from its end, so that lower entries lie on
    // top.
    EXPECT_EQ(DrawAt(4), (std::vector<DrawCall>{sheet5, sheet1}));
    // Each sheet draw is followed by its moving copy (drawn here, at the sheet's place,
    // half transparent).
    GfxStartMovingCopy(1, 229);
    render_test::BeginScene();
    DrawAt(4);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(90, 110), {128, 0, 0}, 3));
    EXPECT_TRUE(render_test::Near(render_test::Pixel(130, 110), {0, 0, 0}, 3)) << "not at sheet 5";
    GfxResetMovingCopy();
}

TEST_F(SpriteDrawerTest, ShadowsMoveInTheDownPoseAndSkipPriorityOne) {
    MakeSpriteSlot(230, 32, 64, {0, 0, 0, 128}, 0, 0);
    MakeSpriteSlot(19, 32, 32, {255, 0, 0, 255});
    PutSprite(7, 40, 50, 230, 1, 1);
    EXPECT_TRUE(DrawAt(2).empty());  // member 1's sheet is not shown
    EmuMapWrite8(0x0200617F, 0x02);
    // A shadow goes to (2x - 16, 2y), here (64, 100), and takes half the height of its 64 pixel
    // picture. Slot 230 belongs to member 1.
    const DrawCall plain{"shadow", 230, 64, 100, 32, 32, 0, 0, 32, 32, 250, 1, 0x400};
    // OAM priority bits 0x400 (priority 1) are never drawn.
    EXPECT_TRUE(DrawAt(2).empty());
    ClearSpriteTable();
    PutSprite(7, 40, 50, 230, 2, 1);
    DrawCall p2 = plain;
    // The bits are those of the third halfword: priority 2 shifted left by 10 is 0x800.
    p2.extra = 0x800;
    EXPECT_EQ(DrawAt(4), std::vector<DrawCall>{p2});
    // Member 1's sheet shows the down pose: source 32 lower, flip from the member's byte.
    GfxGetTextureSlot(19)->sourceX = 144;
    GfxGetTextureSlot(19)->sourceY = 96;
    EmuMapWrite8(0x02006191 + 32, 0x00);
    DrawCall down = p2;
    // In the down pose the lower half of the picture is used, and the flip comes from bit 0x40 of
    // the member's byte. The sprite's own flip of 1 no longer counts.
    down.v = 32;
    down.flags = 0;
    EXPECT_EQ(DrawAt(4), std::vector<DrawCall>{down});
    EmuMapWrite8(0x02006191 + 32, 0x40);
    down.flags = 1;
    EXPECT_EQ(DrawAt(4), std::vector<DrawCall>{down});
}

TEST_F(SpriteDrawerTest, BoundTilesSetTheSheetRectangleAndDrawNothing) {
    MakeSpriteSlot(20, 64, 64, {255, 0, 0, 255});
    ObjTileImage& b = g_objTileImages[12];
    b = ObjTileImage{};
    b.slot = 20;
    b.dx = 4;
    b.dy = -2;
    b.u = 16;
    b.v = 24;
    b.w = 32;
    b.h = 16;
    PutSprite(0, 10, 10, 12);
    // Nothing is drawn, but the pass has an effect: it copies the rectangle of the binding into
    // slot 20.
    EXPECT_TRUE(DrawAt(0).empty());
    const TextureSlot* s = GfxGetTextureSlot(20);
    EXPECT_EQ(s->sourceX, 16);
    EXPECT_EQ(s->sourceY, 24);
    EXPECT_EQ(s->drawWidth, 32);
    EXPECT_EQ(s->drawHeight, 16);
    // Off-screen after the offsets: the rectangle stays.
    ClearSpriteTable();
    // u is changed so that an update would show: sourceX would turn to 0, but the sprite at y 180
    // is off the screen and it stays 16.
    b.u = 0;
    PutSprite(0, 10, 180, 12);
    DrawAt(0);
    EXPECT_EQ(s->sourceX, 16);
    b.slot = -1;
}

// ---- the same kinds on screen ------------------------------------------------------------

class SpriteSceneTest : public SpriteDrawerTest {
protected:
    void SetUp() override {
        SpriteDrawerTest::SetUp();
        // The base class has put in the recorders; the defaults go back so that these tests can
        // read real pixels.
        g_battleSpriteDrawCalls = GfxDefaultBattleSpriteDrawCalls();
        GfxSetBattleDrawers(1);
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    }
    void DrawFrame() {
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
        GfxDrawBattleLayers(1);
    }
};

TEST_F(SpriteSceneTest, EachKindLandsWhereItShould) {
    const Rgb background{40, 40, 40};
    MakeSpriteSlot(200, 8, 8, {255, 0, 0, 255});     // numeral at (2x, 2y - 8)
    MakeSpriteSlot(224, 8, 8, {0, 255, 0, 255});     // status icon at (2x, 2y)
    MakeSpriteSlot(5, 16, 16, {0, 0, 255, 255});     // monster at the battle's position
    GfxAllocSlotMesh(5, 1, 1);
    // White leaves the picture's own colour unchanged when the mesh is drawn.
    GfxFillSlotMeshColorA(5, 255, 255, 255, 255);
    MakeSpriteSlot(23, 16, 16, {255, 255, 0, 255});  // sheet 5, always shown
    MakeSpriteSlot(231, 16, 16, {255, 0, 255, 255}); // shadow of member 2
    // Bit 2 shows member 2, without which the shadow in slot 231 would be skipped.
    EmuMapWrite8(0x0200617F, 0x04);
    // (158, 131) moved by (-8, -31) is (150, 100), the position used in the pixel check.
    render_test::PlaceMonsters(158, 131);
    PutSprite(0, 20, 30, 200);
    PutSprite(1, 60, 30, 224);
    PutSprite(2, 5, 5, 5);
    PutSprite(3, 20, 100, 23);
    PutSprite(4, 100, 100, 231);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(44, 56), {255, 0, 0}));     // 40..55 x 52..67
    // Two rows below the numeral, which ends at 67, so its lower edge and the shift of -8 are
    // checked too.
    EXPECT_TRUE(Near(Pixel(44, 69), background));
    EXPECT_TRUE(Near(Pixel(124, 64), {0, 255, 0}));    // 120..135 x 60..75
    EXPECT_TRUE(Near(Pixel(310, 210), {0, 0, 255}));   // (150, 100) x 2 = 300..331 x 200..231
    // The place of the monster's sprite, (5, 5) doubled, must stay empty.
    EXPECT_TRUE(Near(Pixel(10, 10), background));
    EXPECT_TRUE(Near(Pixel(48, 208), {255, 255, 0}));  // 40..71 x 200..231
    // The shadow: (2x - 16, 2y), full width, half height.
    EXPECT_TRUE(Near(Pixel(190, 204), {255, 0, 255}));  // 184..215 x 200..215
    EXPECT_TRUE(Near(Pixel(190, 220), background));
    // A different drawer priority draws none of them.
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // All five sprites have OAM priority 0, so a pass for row 2 must leave the cleared scene as it
    // is.
    GfxDrawBattleObjects(2);
    EXPECT_TRUE(Near(Pixel(44, 56), background));
    EXPECT_TRUE(Near(Pixel(310, 210), background));
}

}  // namespace

}  // namespace battle_drawers_test
