// The field picture: depths handed out per frame, the pass order of every map, the
// palette command rings, and the backdrop read back from a real X window.
#include "render/field_picture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/blend.h"
#include "render/layer_pass.h"
#include "render/palette_effects.h"
#include "render/palette_queue.h"
#include "render/screen_tint.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace field_picture_test {

namespace {

// Stores the map number low byte first, as the two bytes the game keeps in work RAM. Map 300 is
// 0x12C, so 0x2C goes to 0x02000082 and 0x01 to 0x02000083. Tests that call this put map 0 back
// when they end, because emulated memory outlives a single test.
void SetMap(int map) {
    EmuMapWrite8(0x02000082, map & 0xFF);
    EmuMapWrite8(0x02000083, map >> 8);
}

// ---- depths ------------------------------------------------------------------------------

TEST(LayerDepths, FirstPassTakes250AndEveryNewPairFiveLess) {
    // The two arguments are the top and bottom depth. The span of 50 shared among ten records
    // gives the step of 5 checked next.
    GfxResetLayerDepths(250, 200);
    EXPECT_EQ(GfxGetLayerDepthTable().step, 5);
    EXPECT_EQ(GfxSpriteDepth(3), 250);
    EXPECT_EQ(GfxLayerDepth(1, 0), 245);
    EXPECT_EQ(GfxLayerDepth(1, 1), 240);
    EXPECT_EQ(GfxLayerDepth(1, 1), 240) << "a repeated pair keeps its depth";
    EXPECT_EQ(GfxGetLayerDepthTable().cursor, 3) << "and makes no second record";
    // This is the fourth distinct pair, so it gets 250 - 3 x 5 = 235. Had the repeated (1, 1)
    // taken a depth of its own, the answer would be 230.
    EXPECT_EQ(GfxSpriteDepth(0), 235);
    EXPECT_NE(GfxLayerDepth(0, 0), GfxSpriteDepth(0)) << "a sprite priority and a layer are separate pairs";
}

TEST(LayerDepths, TenPairsFillTheTableAndAnEleventhGetsTheBottomDepth) {
    GfxResetLayerDepths(250, 200);
    // Holds the depth of the latest request. Six layer passes and four sprite priorities make ten
    // pairs, so the tenth gets 250 - 9 x 5 = 205, one step above the bottom.
    int last = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (int pass = 0; pass < 2; ++pass) last = GfxLayerDepth(layer, pass);
    for (int p = 0; p < 4; ++p) last = GfxSpriteDepth(p);
    EXPECT_EQ(last, 205);
    EXPECT_EQ(GfxGetLayerDepthTable().cursor, 10);
    // Three layers and four priorities are all a frame can ask for; anything more must
    // not write past the table.
    EXPECT_EQ(GfxLayerDepth(3, 0), 200);
    EXPECT_EQ(GfxSpriteDepth(7), 200);
    EXPECT_EQ(GfxGetLayerDepthTable().cursor, 10);
    // Existing records have to be searched before the table is judged full, otherwise a known pair
    // would fall to 200 too.
    EXPECT_EQ(GfxLayerDepth(0, 0), 250) << "earlier records still answer";
}

TEST(LayerDepths, CollectActiveDepthsTakesDrawnLayersInLayerOrder) {
    // The requests below give sprite priority 3 depth 250, layer 2 pass 0 depth 245, layer 1 pass
    // 0 depth 240 and layer 0 pass 1 depth 235. Asking for a depth does not make a layer active;
    // it also needs a drawn count.
    GfxResetLayerDepths(250, 200);
    GfxSpriteDepth(3);
    GfxLayerDepth(2, 0);
    GfxLayerDepth(1, 0);
    GfxLayerDepth(0, 1);
    GfxSetLayerDrawnCount(1, 0, 24);
    int depths[10];
    uint32_t funcs[10];
    ASSERT_EQ(GfxCollectActiveDepths(depths, funcs, 1), 1) << "only layer 1 pass 0 drew";
    EXPECT_EQ(depths[0], 240);
    // With GL_EQUAL, something drawn later at the collected depth passes only where that same
    // depth was written, which confines it to the pixels of that layer.
    EXPECT_EQ(funcs[0], uint32_t(GL_EQUAL));
    GfxSetLayerDrawnCount(2, 0, 6);
    GfxSetLayerDrawnCount(0, 1, 6);
    GfxSetLayerDrawnCount(2, 1, 6);  // no record: nothing happens
    // The records were made in the order layer 2, 1, 0, yet they come back as 0, 1, 2. The result
    // follows the layer number, not the order of the requests or of the depths.
    ASSERT_EQ(GfxCollectActiveDepths(depths, funcs, 1), 3);
    EXPECT_EQ(depths[0], 235) << "layer 0 pass 1 first";
    EXPECT_EQ(depths[1], 240);
    EXPECT_EQ(depths[2], 245);
    EXPECT_EQ(GfxCollectActiveDepths(depths, funcs, 2), 0) << "sprites never report a count";
}

// ---- pass order --------------------------------------------------------------------------

std::vector<std::string> g_log;
// Writes one layer pass as text, for example "L10@245" for layer 1 pass 0 at depth 245. The two
// filter values appear only when at least one is set, -1 meaning unset, so a call with 2 and -1
// reads "L00/2,-1@245".
void LogLayer(int l, int p, int only, int notw, int z) {
    std::string s = "L" + std::to_string(l) + std::to_string(p);
    if (only != -1 || notw != -1) s += "/" + std::to_string(only) + "," + std::to_string(notw);
    g_log.push_back(s + "@" + std::to_string(z));
}
void LogSprites(int p, int z) { g_log.push_back("S" + std::to_string(p) + "@" + std::to_string(z)); }
void LogTiled(int z) { g_log.push_back("T@" + std::to_string(z)); }
// The switch carries no depth, so its entries show only where in the pass order it was turned off
// (D0) and on again (D1).
void LogTints(int on) { g_log.push_back(on ? "D1" : "D0"); }
// The initialisers go by position, so they must follow the member order of the seam: layer,
// sprites, tiled, tint switch.
FieldPassSeam g_seam{LogLayer, LogSprites, LogTiled, LogTints};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += (s.empty() ? "" : " ") + t;
    return s;
}

struct PassCase {
    int map;
    int effect;  // work RAM 0x02000540
    int p;       // layer-2 priority
    // 1 makes the halfwords at 0x02000060 and 0x02000070 both 0x40; 0 makes the first 0x41 so that
    // they differ. In the table this matters for map 300, where equality adds one more filtered
    // layer 1 pass.
    int equalHalfwords;
    // The expected log, entries parted by single spaces and compared as one string, so order,
    // depths and filters must all match.
    const char* passes;
};

// A pass that asks for a new pair moves the depth down by 5; one that reuses a depth does not. For
// map 410 with priority 0, L20 is drawn at 240, the depth of L00, so S0 after S1@220 gets 215 and
// not 210. For map 300, L21 shares 225 with L11, and for map 323 both halves of L00 stay at 245
// although other passes come between them.
const PassCase kPassCases[] = {
    {1, 0, 0, 0, "S3@250 L10@245 L00@240 S2@235 L11@230 L01@225 S1@220 L20@215 S0@210"},
    {1, 0, 1, 0, "S3@250 L10@245 L00@240 S2@235 L11@230 L01@225 S1@220 L20@215 S0@210"},
    {1, 0, 2, 0, "S3@250 L10@245 L00@240 L20@235 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {1, 0, 3, 0, "S3@250 L10@245 L20@240 L00@235 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {398, 12, 3, 0, "L10@250 L00@245 S3@240 L20@235 S2@230 S1@225 L11@220 L01@215 S0@210"},
    {5, 12, 0, 0, "L20@250 S3@245 L10@240 L00@235 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {114, 0, 3, 0, "S3@250 L10@245 L00@240 L20@235 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {159, 0, 0, 0, "S3@250 L10@245 L11@240 L20@235 L00@230 S2@225 L01@220 S1@215 S0@210"},
    {300, 0, 1, 0, "S3@250 L10@245 L20@240 L00@235 S2@230 L11@225 L21@225 L01@220 S1@215 S0@210"},
    {300, 0, 1, 1, "S3@250 L10@245 L20@240 L00@235 S2@230 L11@225 L21@225 L11/-1,2@225 L01@220 S1@215 S0@210"},
    {323, 0, 1, 0, "S3@250 L00/2,-1@245 L20@240 L10@235 L00/-1,2@245 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {324, 0, 3, 0, "S3@250 L00/2,-1@245 L20@240 L10@235 L00/-1,2@245 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {287, 0, 1, 0, "S3@250 T@245 L10@240 L00@245 S2@235 L11@230 L01@225 S1@220 L20@215 S0@210"},
    {339, 0, 3, 0, "S3@250 T@245 L10@240 L20@235 L00@245 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {410, 0, 0, 0, "S3@250 L10@245 D0 L00@240 D1 S2@235 L11@230 L01@225 S1@220 L20@240 S0@215"},
    {410, 0, 1, 0, "S3@250 L10@245 D0 L00@240 D1 S2@235 L11@230 L01@225 S1@220 L20@240 S0@215"},
    {410, 0, 2, 0, "S3@250 L10@245 D0 L00@240 D1 L20@235 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {410, 0, 3, 0, "S3@250 L10@245 L20@240 D0 L00@235 D1 S2@230 L11@225 L01@220 S1@215 S0@210"},
    {236, 0, 2, 0, "L10@250 L00@245 S2@240 L11@235 L01@230 S1@225 S0@220"},
};

TEST(FieldPasses, EveryRowOfTheMapTableInOrderWithItsDepths) {
    // While the seam is set the passes are reported to the loggers above, which lets the order be
    // compared as text.
    g_fieldPassSeam = &g_seam;
    for (const PassCase& c : kPassCases) {
        SetMap(c.map);
        EmuMapWrite8(0x02000540, c.effect);
        // The priority sits in the low bits. The 0x1F00 above it makes a case go wrong if the
        // reader takes the whole halfword instead of masking it.
        EmuMapWrite16(0x0400000E, 0x1F00 | c.p);
        EmuMapWrite16(0x02000070, 0x40);
        EmuMapWrite16(0x02000060, c.equalHalfwords ? 0x40 : 0x41);
        g_log.clear();
        // Depths last for one frame, so each case must start from an empty table. Without this the
        // second case would be answered from the records of the first.
        GfxResetLayerDepths(250, 200);
        GfxDrawFieldPasses();
        EXPECT_EQ(Join(g_log), c.passes) << "map " << c.map << " effect " << c.effect << " P " << c.p;
    }
    // The seam is a global pointer; left set, it would divert the passes of later tests into this
    // log.
    g_fieldPassSeam = nullptr;
    EmuMapWrite8(0x02000540, 0);
    SetMap(0);
}

TEST(FieldPasses, Map300DrawsItsPriority2SpritesWithEverySheetDepthTested) {
    // Static because the sprite callback below is a lambda without captures, which can reach only
    // objects of static duration.
    static uint8_t seen[128];
    static FieldPassSeam seam{LogLayer,
                              [](int p, int) {
                                  // Takes the snapshot from inside the priority 2 sprite pass,
                                  // since the forced flags are gone again once the draw returns.
                                  // The 128 sheets are texture slots 18 to 145.
                                  if (p == 2)
                                      for (int i = 0; i < 128; ++i) seen[i] = g_textureSlots[18 + i].depthTest;
                              },
                              LogTiled, LogTints};
    // Two slots start with opposite flags, so the check at the end passes only if each old value
    // is saved and put back; writing one value to all slots would miss one of them.
    g_textureSlots[20].depthTest = 0;
    g_textureSlots[21].depthTest = 1;
    g_fieldPassSeam = &seam;
    SetMap(300);
    GfxResetLayerDepths(250, 200);
    GfxDrawFieldPasses();
    g_fieldPassSeam = nullptr;
    SetMap(0);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(seen[i], 1) << "sheet " << i;
    EXPECT_EQ(g_textureSlots[20].depthTest, 0) << "restored afterwards";
    EXPECT_EQ(g_textureSlots[21].depthTest, 1);
}

TEST(FieldPicture, WithoutTheTileSheetOnlyTheBackdropAndTintsAreDrawn) {
    // Slot 146 comes directly after the 128 sheet slots 18 to 145. Releasing it puts the picture
    // in the state where the layer and sprite passes are skipped.
    GfxReleaseTextureSlot(146);
    GfxResetLayerDepths(250, 200);
    // Makes one record beforehand. A cursor still at 1 afterwards shows that the early return
    // comes before the depth table is reset.
    GfxLayerDepth(1, 1);
    g_log.clear();
    g_fieldPassSeam = &g_seam;
    EXPECT_EQ(GfxDrawFieldPicture(), 0);
    g_fieldPassSeam = nullptr;
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(GfxGetLayerDepthTable().cursor, 1) << "the depths of the last frame are kept";
}

TEST(FieldPicture, BackdropListAndMapIds) {
    for (int map : {217, 236, 254, 255, 256, 258, 260, 261, 268, 345, 346, 347, 348, 349, 350, 410}) {
        SetMap(map);
        EXPECT_EQ(GfxMapHasBackdrop(), 0) << map;
    }
    // 216, 257 and 411 lie right beside listed maps, so a test for a range in place of the exact
    // numbers would fail here.
    for (int map : {0, 1, 216, 257, 280, 411}) {
        SetMap(map);
        EXPECT_EQ(GfxMapHasBackdrop(), 1) << map;
    }
    SetMap(0);
}

// ---- backdrop colour ------------------------------------------------------------------------

constexpr uint32_t kBaseCopy = 0x02007100;  // + an offset of 256 or more: the field's base colours
constexpr uint32_t kPaletteEntry0 = 0x05000000;

// Packs five bits per channel with red lowest: (31, 0, 0) gives 0x001F and (31, 31, 31) gives
// 0x7FFF. Nothing is masked, so each argument must be 0 to 31 or it spills into the next channel.
uint16_t Colour15(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }
// Scales 0..31 to 0..255 with integer truncation: 31 gives 255 and 17 gives 139, not 140. The
// comparisons are exact, so the picture code must round the same way.
int Channel(int c) { return c * 255 / 31; }

// The backdrop colour offset, palette entry 0 and the battle transition, as a test leaves
// them for the next.
class BackdropColour : public ::testing::Test {
protected:
    // The transition state is saved here and put back in TearDown, because the tests change its
    // active flag and level directly.
    void SetUp() override { saved_ = FieldTransitionState; }
    void TearDown() override {
        BackdropColourOffset = 0;
        FieldTransitionState = saved_;
        EmuMapWrite16(kPaletteEntry0, 0);
    }
    static void ExpectBackdrop(uint16_t colour, const char* what) {
        int r, g, b;
        GfxGetBackdropColor(&r, &g, &b);
        EXPECT_EQ(r, Channel(colour & 31)) << what;
        EXPECT_EQ(g, Channel(colour >> 5 & 31)) << what;
        EXPECT_EQ(b, Channel(colour >> 10 & 31)) << what;
    }
    FieldTransitionStateBytes saved_{};
};

TEST_F(BackdropColour, SmallOffsetsShowEntryZeroLargeOnesTheWorkRamBaseColour) {
    const struct {
        // A signed byte offset, two bytes to a colour. The base colours start at offset 256, so
        // 510 is 254 bytes into them and 766 is 256 + 512 - 2.
        int32_t offset;
        bool fromBaseCopy;
    } cases[] = {
        {0, false},
        {254, false},
        {-2, false},
        {256, true},  // the first colour of the base copy
        {330, true},
        {510, true},  // the last the map set-up gives
        {766, true},  // the last halfword of the 512-byte base copy
        // Past the base copy: no map set-up gives such an offset, so rather than show
        // whatever work RAM lies there the backdrop keeps entry 0.
        {768, false},
        {0x7FFFFFF0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        BackdropColourOffset = c.offset;
        // The two colours differ in every channel, so a backdrop taken from the wrong place cannot
        // pass by chance.
        const uint16_t entry0 = Colour15(31, 0, 0), base = Colour15(3, 17, 29);
        EmuMapWrite16(kPaletteEntry0, entry0);
        // Offset 768 also gets the base colour, so that reading past the copy would show up as a
        // wrong colour. The upper bound keeps the huge offset from writing to an address far
        // outside work RAM.
        if (c.offset >= 256 && c.offset < 0x1000) EmuMapWrite16(kBaseCopy + c.offset, base);
        ExpectBackdrop(c.fromBaseCopy ? base : entry0, "");
    }
}

TEST_F(BackdropColour, TheBattleTransitionLightensEntryZeroNotTheBaseColour) {
    const uint16_t base = Colour15(4, 8, 12), sprite = Colour15(6, 6, 6);
    BackdropColourOffset = 300;
    EmuMapWrite16(kBaseCopy + 300, base);
    // Palette memory at the same offset holds a third colour. It would appear if the offset were
    // applied to palette memory instead of the work RAM copy.
    EmuMapWrite16(kPaletteEntry0 + 300, sprite);
    FieldTransitionState.active = 1;
    FieldTransitionState.backdropLevel = 15;
    NFldRunFieldFrameEnd();
    EXPECT_EQ(EmuMapRead16(kPaletteEntry0), 0x7FFF) << "the frame end still lightens entry 0";
    ExpectBackdrop(base, "an offset of 256 or more");

    // A small offset shows entry 0, lightened with it.
    BackdropColourOffset = 0x20;
    // Entry 0x20 bytes in gets a colour of its own, to show that a small offset does not select
    // that entry: white from entry 0 is expected.
    EmuMapWrite16(kPaletteEntry0 + 0x20, sprite);
    NFldRunFieldFrameEnd();
    ExpectBackdrop(0x7FFF, "an offset below 256");
}

TEST_F(BackdropColour, TheGreyOutOfItsRowGreysTheBaseColourAndItStaysGrey) {
    // Row 2, colour 5 of the base copy; red 5, green 20, blue 12 greys to
    // trunc(0.6 x 20 + 0.3 x 5 + 0.1 x 12) = 14 in every channel.
    const int32_t offset = 256 + 2 * 32 + 2 * 5;
    const uint16_t base = Colour15(5, 20, 12), grey = Colour15(14, 14, 14);
    BackdropColourOffset = offset;
    EmuMapWrite16(kBaseCopy + offset, base);
    EmuMapWrite16(kPaletteEntry0 + offset, base);
    std::vector<uint8_t> working(16 * 1024), effect(16 * 1024), saved(17 * 1024);
    // The bounds are entry numbers and whole rows of 16 are greyed: 16 / 16 is row 1 and 40 / 16
    // is row 2, which holds entry 37. The push only queues the command; the colours change when
    // the queue is run.
    GfxQueueFieldPaletteGrey(7, 16, 40);  // rows 1..2, every channel
    GfxRunFieldPaletteQueue(working.data(), effect.data(), saved.data());
    EXPECT_EQ(EmuMapRead16(kBaseCopy + offset), grey) << "written back to work RAM";
    // Frame ends refill entry 0 from palette memory, which the grey-out does not touch.
    FieldTransitionState.active = 0;
    for (int frame = 0; frame < 2; ++frame) {
        NFldRunFieldFrameEnd();
        ExpectBackdrop(grey, "after a frame end");
    }

    // A grey-out of other rows leaves it alone.
    EmuMapWrite16(kBaseCopy + offset, base);
    GfxQueueFieldPaletteGrey(7, 48, 100);  // rows 3..6
    GfxRunFieldPaletteQueue(working.data(), effect.data(), saved.data());
    ExpectBackdrop(base, "other rows greyed");

    // An offset past the base copy (its row 18 would be row 2 again, were rows taken
    // modulo 16) greys nothing through it.
    const int32_t past = 256 + 18 * 32 + 2 * 5;
    BackdropColourOffset = past;
    EmuMapWrite16(kBaseCopy + past, base);
    EmuMapWrite16(kPaletteEntry0, base);
    GfxQueueFieldPaletteGrey(7, 0, 127);
    GfxRunFieldPaletteQueue(working.data(), effect.data(), saved.data());
    EXPECT_EQ(EmuMapRead16(kBaseCopy + past), base);
    EXPECT_EQ(EmuMapRead16(kPaletteEntry0), base);
    // This halfword lies outside the base copy and TearDown does not clear it, so the test does.
    EmuMapWrite16(kBaseCopy + past, 0);
}

// ---- rings ------------------------------------------------------------------------------------

TEST(PaletteRings, PushesKeepTheirOrderParametersAndSource) {
    PaletteCommand c;
    // The rings are shared by the whole program, so commands left by earlier tests are drained
    // before the order is checked.
    while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), c)) {
    }
    // Three work RAM bytes, lowest first, that a push combines into the source of the command:
    // 0x5C, 0xCD, 0xFB become 0xFBCD5C.
    EmuMapWrite8(0x020000E5, 0x5C);
    EmuMapWrite8(0x020000E6, 0xCD);
    EmuMapWrite8(0x020000E7, 0xFB);
    GfxQueueFieldPaletteEffect(1, 7, 2);
    GfxQueueFieldPaletteProgram(4, 7, 3, 80, 96);
    GfxQueueFieldPaletteGrey(0x1234, 10, 140);
    GfxQueueFieldPaletteLoad(9, 21);
    ASSERT_TRUE(GfxTakePaletteCommand(GfxFieldPaletteQueue(), c));
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(c.param.bytes[0], 1);
    EXPECT_EQ(c.param.bytes[1], 7);
    EXPECT_EQ(c.param.bytes[2], 2);
    // The push had no range arguments, so 4 and 120 are filled in by the queueing function, unlike
    // the 80 and 96 that the program push passes on.
    EXPECT_EQ(c.d, 4);
    EXPECT_EQ(c.e, 120);
    EXPECT_EQ(c.source, 0xFBCD5Cu);
    ASSERT_TRUE(GfxTakePaletteCommand(GfxFieldPaletteQueue(), c));
    EXPECT_EQ(c.type, 2);
    EXPECT_EQ(c.d, 80);
    EXPECT_EQ(c.e, 96);
    ASSERT_TRUE(GfxTakePaletteCommand(GfxFieldPaletteQueue(), c));
    EXPECT_EQ(c.type, 3);
    // The same parameter is read as bytes, as one value or as two halves depending on the command
    // type, so a reader must look at the type first.
    EXPECT_EQ(c.param.value, 0x1234u);
    EXPECT_EQ(c.d, 10);
    EXPECT_EQ(c.e, 140);
    // A grey command carries no source, although the three work RAM bytes are still set.
    EXPECT_EQ(c.source, 0u);
    ASSERT_TRUE(GfxTakePaletteCommand(GfxFieldPaletteQueue(), c));
    EXPECT_EQ(c.type, 4);
    EXPECT_EQ(c.param.halves[0], 9);
    EXPECT_EQ(c.param.halves[1], 21);
    EXPECT_FALSE(GfxTakePaletteCommand(GfxFieldPaletteQueue(), c));
}

TEST(PaletteRings, AFullRingRefusesThe256thPushAndKeepsItsCommands) {
    PaletteCommand c;
    while (GfxTakePaletteCommand(GfxSlotPaletteQueue(), c)) {
    }
    // The refusal counter keeps counting across tests, so only its increase is compared.
    const int refusedBefore = GfxRefusedPaletteCommands();
    // The ring has 256 places but holds 255 commands: with one place kept free, equal read and
    // write positions can only mean empty. The last push is therefore refused instead of
    // overwriting the oldest command.
    for (int i = 0; i < 256; ++i) GfxQueueSheetPaletteEffect(i & 0x7F, 0, 0);
    EXPECT_EQ(GfxRefusedPaletteCommands(), refusedBefore + 1);
    int taken = 0;
    while (GfxTakePaletteCommand(GfxSlotPaletteQueue(), c)) {
        // The sheet number was limited to 0..127 when pushed, so the expected value wraps as well:
        // the command at index 128 carries 0 again.
        EXPECT_EQ(c.param.bytes[0], taken & 0x7F) << "oldest first";
        ++taken;
    }
    EXPECT_EQ(taken, 255) << "the pending commands were not lost";
}

TEST(PaletteRings, SlotQueueRunsTypes5And6AndDropsOthers) {
    PaletteCommand c;
    while (GfxTakePaletteCommand(GfxSlotPaletteQueue(), c)) {
    }
    EXPECT_EQ(GfxRunSlotPaletteQueue(), 0);
    GfxQueueSheetPaletteEffect(7, 7, 0);
    GfxQueueSheetPaletteRangeEffect(7, 7, 0, 16, 32);
    PaletteCommand odd{};
    odd.type = 3;
    // Places a command of a type this queue does not run straight into the ring, then moves the
    // write position round modulo 256 as a push has to. Without that step the command would stay
    // invisible to the reader.
    GfxSlotPaletteQueue().commands[GfxSlotPaletteQueue().write] = odd;
    GfxSlotPaletteQueue().write = (GfxSlotPaletteQueue().write + 1) % 256;
    // The result says whether something ran and is not a count: two valid commands were taken and
    // it is still 1, against 0 for the empty ring above.
    EXPECT_EQ(GfxRunSlotPaletteQueue(), 1);
    EXPECT_FALSE(GfxTakePaletteCommand(GfxSlotPaletteQueue(), c)) << "all taken, the odd one dropped";
}

// ---- tints, change report -------------------------------------------------------------------

TEST(ScreenTint, ChangeIsTheDeltaMinusTheDeltaBeforeTheLastChange) {
    GfxResetColorEffects();
    GfxScreenTint().delta[0] = 40;
    GfxScreenTint().delta[1] = -8;
    // Red changes by 40 - 32 = 8 and green by -8 - 0 = -8, so a change can be negative although
    // nothing is clamped to zero.
    GfxScreenTintPrevious()[0] = 32;
    GfxScreenTintPrevious()[1] = 0;
    GfxScreenTintPrevious()[2] = 0;
    int16_t r, g, b;
    // A null pointer means that channel is not wanted. The two calls together fill all three
    // values and try null in each position.
    GfxGetScreenTintChange(&r, &g, nullptr);
    GfxGetScreenTintChange(nullptr, nullptr, &b);
    EXPECT_EQ(r, 8);
    EXPECT_EQ(g, -8);
    EXPECT_EQ(b, 0);
    GfxLayerTint(3).on = true;
    GfxFixedColourTint().on = true;
    GfxResetColorEffects();
    EXPECT_FALSE(GfxScreenTint().on);
    EXPECT_FALSE(GfxLayerTint(3).on);
    EXPECT_EQ(GfxScreenTint().delta[0], 0);
    EXPECT_TRUE(GfxFixedColourTint().on) << "the fixed colour is recomputed each frame, not reset";
    // The reset leaves this flag on, so it is cleared by hand for the tests that follow.
    GfxFixedColourTint().on = false;
}

// ---- drawn: backdrop and its tint -------------------------------------------------------------

class FieldPictureGl : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no drawing is tried
        // without a window.
        ASSERT_TRUE(render_test::Open());
        render_test::BeginScene(0, 0, 0);
        GfxResetColorEffects();
        // Mode 1 with map 1 is a combination in which the backdrop is drawn; tests change one of
        // the two to see the exceptions.
        EmuScreenMode = 1;
        SetMap(1);
    }
    void TearDown() override {
        GfxResetColorEffects();
        GfxFixedColourTint().on = false;
        SetMap(0);
        EmuMapWrite16(0x05000000, 0);
    }
};

TEST_F(FieldPictureGl, BackdropFillsTheScreenAndItsTintCoversIt) {
    EmuMapWrite16(0x05000000, 0x001F);
    GfxDrawBackdrop(255);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(10, 10), {255, 0, 0}));
    EXPECT_TRUE(render_test::Near(render_test::Pixel(479, 319), {255, 0, 0}));

    // Maps 280 and 424 show a fixed dark green.
    SetMap(424);
    // Palette entry 0 is still red here, so green on the screen shows that this map ignores the
    // palette.
    GfxDrawBackdrop(255);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(200, 100), {8, 22, 15}));

    // The screen tint (additive blue) is laid on the backdrop at its depth.
    SetMap(1);
    GfxScreenTint().on = true;
    // Additive blue of 0.5 leaves the red at 255 and brings blue to about 128.
    GfxScreenTint().blend->Set(cBlend::kAdditive, 0, 0, 0.5f, 1);
    GfxDrawBackdrop(255);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(200, 100), {255, 0, 128}));

    // With depth tints off it is not.
    GfxSetDepthTintsEnabled(0);
    GfxDrawBackdrop(255);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(200, 100), {255, 0, 0}));
    // The switch is global and TearDown does not restore it, so it is turned on again here.
    GfxSetDepthTintsEnabled(1);
}

TEST_F(FieldPictureGl, NoBackdropIn3dWorldModes) {
    // Entry 0 is red, so a backdrop drawn by mistake would show against the black scene that SetUp
    // began.
    EmuMapWrite16(0x05000000, 0x001F);
    EmuScreenMode = 3;
    GfxDrawBackdrop(250);
    EmuScreenMode = 1;
    EXPECT_TRUE(render_test::Near(render_test::Pixel(10, 10), {0, 0, 0}));
}

TEST_F(FieldPictureGl, CompressedUploadWritesItsLineAndExpandsThePalette) {
    // A palette of 256 four-byte colours takes 1024 bytes, followed by one index byte for each of
    // the 2 x 2 texels.
    uint8_t data[1024 + 4] = {};
    data[4 * 3 + 0] = 10;
    data[4 * 3 + 1] = 20;
    data[4 * 3 + 2] = 30;
    data[4 * 3 + 3] = 255;
    // The second index byte is texel (1, 0). It picks colour 3, set above at bytes 12 to 15; the
    // other texels keep index 0.
    data[1024 + 1] = 3;
    uint32_t tex = 0;
    GfxGenTextures(1, &tex);
    GfxBindTexture(GL_TEXTURE_2D, tex);
    // Standard output is captured around this one call, because the exact line, with its space
    // before the line break, is part of what is checked.
    testing::internal::CaptureStdout();
    GfxCompressedTexImage2D(GL_TEXTURE_2D, 0, 0x8B96, 2, 2, 0, sizeof data, data);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CompressedTexImage2D \n");
    const auto texels = render_test::TextureTexels(static_cast<int>(tex), 2, 2);
    EXPECT_EQ(render_test::Texel(texels, 2, 1, 0), (std::array<int, 4>{10, 20, 30, 255}));
    GfxDeleteTextures(1, &tex);
}

}  // namespace

}  // namespace field_picture_test
