// The flb effect player on layouts written by tools/flb_writer.py (tests/data/flb/
// layouts/effect.flb: 20 frames), placed under obb/Flb/Effect/ and drawn into recording
// drawers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "native/flb_effects.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "native/sprite_table.h"
#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"
#include "../render/render_test_support.h"
#include "sound/effect_sound.h"
#include "ui/flb_draw_interface.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "support/test_paths.h"
#include "support/command_interface_state.h"
#include "support/memory_snapshot.h"
#include "wram/render.h"

namespace flb_effects_test {

namespace {

using render_test::Bytes;

// Counts what the player asks of each element's drawer.
class RecordingDrawer : public CFlbDrawer {
public:
    // Keeps the blend bytes of the queued commands and then empties the queue; without ClearQueue
    // the next flush would record the same commands again.
    void Flush() override {
        ++flushes;
        for (const FlbDrawCommand& c : queue_)
            if (c.code == FlbDrawCommand::kBlend) blends.push_back(c.blend);
        ClearQueue();
    }
    // Only counts, so a test can tell whether an element was drawn without any graphics output to
    // look at.
    void Render() override { ++renders; }
    // Each primitive gets a new number starting from 1, and the other primitive calls do nothing,
    // so a layout can be built on this drawer without textures.
    int32_t NewPrimitiveId(int32_t, const float*) override { return nextId++; }
    void RemovePrimitive(int32_t) override {}
    uint32_t AddRectPrimitive(const int16_t*) override { return 1; }
    void RemovePrimitiveRef(uint32_t) override {}
    void SetPrimitiveTexture(int32_t, int32_t) override {}
    int renders = 0, flushes = 0;
    std::vector<uint32_t> blends;  // every blend byte flushed, in order
    int32_t nextId = 1;
};

// The player calls this when an element needs a drawer. SetUp installs it before any effect of a
// fixture test starts.
CFlbDrawer* MakeRecordingDrawer() { return new RecordingDrawer(); }
// The cast holds because the fixture tests install MakeRecordingDrawer; an element that has had no
// drawer yet gives null, which callers check first where that can happen.
RecordingDrawer* DrawerOf(const FlbEffectElement& e) { return static_cast<RecordingDrawer*>(e.drawer); }

Bytes EffectLayout() {
    return render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "flb" / "layouts" / "effect.flb");
}

// The number is written as three hexadecimal digits: magic 18 on bg1 is
// Flb/Effect/magic_012_bg1.flb.gz, and the full variant carries _full before the extension.
std::string Name(const char* kind, int number, const char* layer, bool full) {
    char b[96];
    std::snprintf(b, sizeof b, "Flb/Effect/%s_%03x_%s%s.flb.gz", kind, number, layer, full ? "_full" : "");
    return b;
}

// The tables below name a kind by one letter to keep their rows short; any letter other than the
// four listed gives attack2.
const char* KindName(char k) {
    switch (k) {
    case 'm': return "magic";
    case 's': return "summon";
    case 'w': return "weapon";
    case 'n': return "new_weapon";
    default: return "attack2";
    }
}

// Indexed by the layer number that the player's calls take: 0 is the object layer, 1 and 2 the two
// backgrounds.
constexpr const char* kLayerNames[3] = {"obj", "bg1", "bg3"};

// Every test puts layout files under the names the player looks for, starts an effect, makes the
// calls the game would make and reads the state of the player's layers and elements. That state
// outlives a test, so SetUp and TearDown bring the actor, frame rate, hands and running effect
// back to a known point.
class FlbEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        // Has to come before the first animation, since an element keeps the drawer it was given.
        GfxSetFlbEffectDrawerFactory(MakeRecordingDrawer);
        GfxSetFlbEffectActor(-1, 0, 0);
        // The monochrome flag: while it is set, ('m', 131) turns into number 512.
        EmuMapWrite8(0x0200625D, 0);
        // 128 sprites of 8 bytes. A sprite left over from another test could carry the tile the
        // weapon search looks for and bind an element to it.
        for (int i = 0; i < 1024; ++i) EmuMapWrite8(0x07000000 + i, 0);
        // Rate index 1 is 60 frames a second, the rate the tests expect outside an effect's own
        // range.
        AppSetFrameRate(1, 2);
        std::memcpy(savedHands_, Hands(), sizeof savedHands_);
        for (int i = 0; i < 8; ++i) savedSlots_[i] = EmuMapRead8(kPartySlots + i);
    }
    void TearDown() override {
        // Hands and party slots lie in memory that other tests read too, so the bytes saved in
        // SetUp go back first.
        std::memcpy(Hands(), savedHands_, sizeof savedHands_);
        for (int i = 0; i < 8; ++i) EmuMapWrite8(kPartySlots + i, savedSlots_[i]);
        GfxEndFlbEffect();
        // Let a 15-frames-a-second hold after ('m', 259) run out.
        for (int i = 0; i < 31; ++i) GfxUpdateFlbEffect();
        // Slot 18 is party member 0's character sheet; a test that makes a sheet for another
        // member releases it itself.
        GfxReleaseTextureSlot(18);
        AppSetFrameRate(1, 2);
    }
    // The first-hand and second-hand entries of the four party slots in the host work
    // area: the first byte of each is the item id.
    static uint8_t* Hands() { return EmuHostPtr(EmuGetWorkArea()) + 1440; }
    // An entry is 5 bytes long, with the four first hands at 0 to 19 and the four second hands at
    // 20 to 39: member 2's items are bytes 10 and 30.
    static void SetHands(int member, int a, int b) {
        Hands()[5 * member] = static_cast<uint8_t>(a);
        Hands()[20 + 5 * member] = static_cast<uint8_t>(b);
    }
    // Character ids of party slots 0-3 (every other byte).
    static constexpr uint32_t kPartySlots = 0x02003ED8;
    // Slot 2 gets its own character and the three others share one, which lets a test show that
    // the right slot is read.
    static void SetSlotCharacters(int slot2, int others) {
        for (int s = 0; s < 4; ++s) EmuMapWrite8(kPartySlots + 2 * s, s == 2 ? slot2 : others);
    }
    // Every file holds the same 20-frame layout, so the tests tell files apart by name and by what
    // the player's tables say of them.
    void Put(const std::string& name) { data_.Write(name, layout_); }
    // The six default objects and the reference object.
    void PutObjects() {
        // The names run from def_043 to def_048, in hexadecimal.
        for (int k = 0; k < 6; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "Flb/Effect/def_%03x_obj.flb.gz", 0x43 + k);
            Put(name);
        }
        Put("Flb/Effect/ref_obj.flb.gz");
    }
    // Starts the effect and loads the plain layer files it has.
    void Start(char kind, int number) { GfxStartFlbEffect(number, KindName(kind)); }
    // A reference into the player's own state: what it shows changes with the next call, so a test
    // reads it again after each step.
    static const FlbEffectElement& Element(int layer, int e = 0) { return GfxFlbEffectLayer(layer).elements[e]; }
    // The sprite step goes first because it moves pending states onto the elements they are bound
    // to; the update then advances the frame counter and steps the layouts. In the other order a
    // new animation would show one frame late.
    static void Frame() {
        GfxUpdateFlbEffectSprites();
        GfxUpdateFlbEffect();
    }
    // Writes a sprite's second and third words. The size bits give 16 by 16 pixels, and the third
    // word joins the tile in bits 0 to 9 with the priority in bits 10 and 11: tile 19 at priority
    // 3 is 0x0C13. The first word stays at the zero that SetUp wrote.
    static void SetSprite(int index, int tile, int priority) {
        const uint32_t a = 0x07000000 + 8 * index;
        EmuMapWrite16(a + 2, 0x4000);
        EmuMapWrite16(a + 4, static_cast<uint16_t>(tile | (priority << 10)));
    }
    // The sprite-table conversion hands a layer-0 element to sprite `index` (through a
    // sprite-list record of its own number).
    static void Bind(int element, int index) {
        // Binding takes two steps: the note ties the element to a record of the sprite list, and
        // the place tells which sprite that record became. A note without a place leaves the
        // element without a sprite.
        GfxNoteFlbEffectSprite(0, element, index);
        GfxPlaceFlbEffectSprite(0, index, index);
    }
    // Sheets of the battle figures sit in texture slots from 18 on, one a member, and the player
    // reads the character from the file name, a hexadecimal number such as char0c for character
    // 12. The picture itself does not matter, so 8 by 8 blank pixels do.
    static void MakeCharacterSheet(int member, const char* name) {
        GfxCreateBlankSlot(18 + member, 8, 8);
        std::snprintf(GfxGetTextureSlot(18 + member)->fileName, 64, "%s", name);
    }
    // The folder the layout files are written into; a test removes a file from it to see what a
    // failed load does.
    render_test::DataFolder data_;
    uint8_t savedHands_[40] = {};
    uint8_t savedSlots_[8] = {};
    Bytes layout_ = EffectLayout();
};

TEST_F(FlbEffects, StartingAnEffectEndsThePreviousOneCompletely) {
    Put(Name("magic", 18, "bg1", false));
    Start('m', 18);
    GfxLoadFlbEffectLayer(1);
    ASSERT_NE(GfxFlbEffectLayer(1).data, nullptr);
    // Priority, animation and shade are all changed from their defaults, so the checks after the
    // next start show that each one is put back.
    GfxSetFlbEffectPriority(1, 0, 1);
    GfxPlayFlbEffectAnimation(1, 0, 3);
    GfxSetFlbEffectLayerShade(1, 3, 3, 3);
    // ('m', 18) changes the rate at frame 7, and the eighth of these frames is the one numbered 7.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_NE(Element(1).flb, nullptr);
    EXPECT_EQ(Element(1).animation, 3);
    EXPECT_EQ(AppGetFramePacing().rateIndex, 3) << "('m', 18) plays at 20 frames a second from frame 7";
    // Armed so that the check on sound 131 below can tell that the next start disarms it.
    GfxArmEffectSoundsKind0(55);

    Start('s', 2);
    EXPECT_EQ(GfxFlbEffectNumber(), 2);
    EXPECT_STREQ(GfxFlbEffectKind(), "summon");
    EXPECT_EQ(GfxFlbEffectLayer(1).data, nullptr);
    EXPECT_EQ(Element(1).flb, nullptr);
    // -1 is the empty value for both animation and priority, 0 being a valid one.
    EXPECT_EQ(Element(1).animation, -1);
    EXPECT_EQ(Element(1).priority, -1);
    EXPECT_EQ(GfxFlbEffectLayer(1).alpha, 255);
    EXPECT_EQ(GfxFlbEffectFrameCounter(), 0);
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1);
    EXPECT_EQ(GfxSubstituteEffectSound(131), 131) << "the sound substitution is disarmed";

    // ('m', 364) and ('m', 397) only end the running effect.
    Start('m', 364);
    EXPECT_EQ(GfxFlbEffectNumber(), -1);
    EXPECT_EQ(GfxFlbEffectKind(), nullptr);

    // After ('m', 259): 15 frames a second for 30 frames.
    Start('m', 259);
    // The 15-frame rate outlasts its effect here: the updates go on counting while no effect runs,
    // and the thirtieth brings 60 back.
    GfxEndFlbEffect();
    EXPECT_EQ(AppGetFramePacing().rateIndex, 4);
    for (int i = 0; i < 29; ++i) GfxUpdateFlbEffect();
    EXPECT_EQ(AppGetFramePacing().rateIndex, 4);
    GfxUpdateFlbEffect();
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1);
}

// An element's drawer as the program makes it: in a process of its own, where no test has
// put a recording drawer in, an animation played on layer 1 gives the element the layout
// library's GL drawer with room for 128 primitives, and the layout's frame reaches it.
// Answers 0, or which check failed.
int ElementDrawerOfAFreshProcess() {
    // Each return value names the check that failed, as the parent process sees nothing but the
    // exit code.
    if (!render_test::Open()) return 1;
    UiPrimitivePoolInit();  // as the UI manager's start does
    render_test::DataFolder data;
    data.Write(Name("magic", 18, "bg1", false), EffectLayout());
    // The same order of calls as in the fixture tests: start, load the layer, play, then the
    // sprite step and the update that builds the layout.
    GfxStartFlbEffect(18, KindName('m'));
    GfxLoadFlbEffectLayer(1);
    if (GfxFlbEffectLayer(1).data == nullptr) return 2;
    GfxPlayFlbEffectAnimation(1, 0, 3);
    GfxUpdateFlbEffectSprites();
    GfxUpdateFlbEffect();
    const FlbEffectElement& element = GfxFlbEffectLayer(1).elements[0];
    if (element.flb == nullptr) return 3;
    // A null drawer also ends here with 4, because a dynamic_cast of null gives null.
    const auto* gl = dynamic_cast<const xpFlbDrawer*>(element.drawer);
    if (gl == nullptr) return 4;
    if (gl->Primitives().capacity() < 128u) return 5;
    // Primitives in the list show that the layout's frame was really handed to this drawer.
    if (gl->Primitives().empty()) return 6;
    GfxEndFlbEffect();
    return 0;
}

// The threadsafe style runs the test binary anew for the statement, so the child has no recording
// factory from the fixture; a plain TEST is used for the same reason, since FlbEffects::SetUp
// would install one.
TEST(FlbEffectDrawersDeathTest, AnElementDrawsThroughAGlDrawerWithRoomFor128Primitives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ElementDrawerOfAFreshProcess()), ::testing::ExitedWithCode(0), "");
}

// The battle main loop names the acting slot before each turn step; the end of an effect
// gives that member the status bits the turn suppressed back. A monster's slot (4 to 9) or
// no effect at all leaves the members' words alone.
TEST_F(FlbEffects, TheEndOfAnEffectGivesTheActingMemberItsStatusBitsBack) {
    struct Case {
        int actingSlot;
        bool effect;
        uint16_t after;
    };
    constexpr uint32_t kMember1Word = 0x0200331C + 2;
    // Acting slot 1 with an effect gets its word back; slot 6 is a monster, and in the last case
    // no effect runs, so the word stays as suppressed.
    for (const Case c : {Case{1, true, 0x2003}, Case{6, true, 0x0001}, Case{1, false, 0x0001}}) {
        EmuMapWrite16(kMember1Word, 0x2003);
        // The suppression takes 0x2002 out of 0x2003 and leaves bit 0, which gives the 0x0001
        // checked next.
        GfxSuppressBattlerStatusBits(1, 1);
        ASSERT_EQ(EmuMapRead16(kMember1Word), 0x0001);
        GfxSetSuppressedMember(c.actingSlot);
        if (c.effect) Start('w', 19);
        GfxEndFlbEffect();
        EXPECT_EQ(EmuMapRead16(kMember1Word), c.after) << c.actingSlot << " " << c.effect;
        GfxSuppressBattlerStatusBits(1, 0);
    }
    // SetUp does not touch the acting slot, so it is set back to none here for the tests that
    // follow.
    GfxSetSuppressedMember(-1);
}

TEST_F(FlbEffects, LayerFilesFullFirstAndTheirSpecialNames) {
    // Layer 1 has both files and must take the full one; layer 2 has only the plain one and falls
    // back to it.
    Put(Name("magic", 0x20, "bg1", true));
    Put(Name("magic", 0x20, "bg1", false));
    Put(Name("magic", 0x20, "bg3", false));
    Start('m', 0x20);
    GfxLoadFlbEffectLayer(1);
    GfxLoadFlbEffectLayer(2);
    EXPECT_EQ(GfxFlbEffectLayer(1).full, 1);
    EXPECT_EQ(GfxFlbEffectLayer(2).full, 0);
    EXPECT_NE(GfxFlbEffectLayer(2).data, nullptr);
    // Number 32 has no row in the count table, so the count is the layout's own.
    EXPECT_EQ(GfxFlbEffectLayer(1).animationCount, 20) << "the frames the data carries";
    // A missing file leaves the layer as it was.
    GfxLoadFlbEffectLayer(0);
    EXPECT_EQ(GfxFlbEffectLayer(0).data, nullptr);
    EXPECT_NE(GfxFlbEffectLayer(1).data, nullptr);

    // Summon 27's layer 2: "_full" on the first load, "summon_01b_bg3_full_1" after.
    Put(Name("summon", 0x1b, "bg3", true));
    Start('s', 27);
    GfxLoadFlbEffectLayer(2);
    ASSERT_NE(GfxFlbEffectLayer(2).data, nullptr);
    // With the file gone the second load fails, and the layer must go on with the data it has.
    data_.Remove(Name("summon", 0x1b, "bg3", true));
    GfxLoadFlbEffectLayer(2);
    EXPECT_NE(GfxFlbEffectLayer(2).data, nullptr) << "a failed read keeps the layer";
    const CFlbData* first = GfxFlbEffectLayer(2).data;
    Put("Flb/Effect/summon_01b_bg3_full_1.flb.gz");
    GfxLoadFlbEffectLayer(2);
    EXPECT_NE(GfxFlbEffectLayer(2).data, first);
    // The count comes from the row for summon 27 on layer 2, since the layout itself has 20
    // frames.
    EXPECT_EQ(GfxFlbEffectLayer(2).animationCount, 9);

    // 131 becomes 512 while the picture is monochrome.
    Put(Name("magic", 0x200, "bg1", false));
    // Has to be set before the start, which is where the number is replaced; file names and table
    // rows then go by 512.
    EmuMapWrite8(0x0200625D, 1);
    Start('m', 131);
    EXPECT_EQ(GfxFlbEffectNumber(), 512);
    GfxLoadFlbEffectLayer(1);
    EXPECT_NE(GfxFlbEffectLayer(1).data, nullptr);
    EXPECT_EQ(GfxFlbEffectLayer(1).animationCount, 9);
    EXPECT_FALSE(GfxIsFlbMagic262To267());
    Start('m', 262);
    EXPECT_TRUE(GfxIsFlbMagic262To267());
    // The same number under another kind does not count.
    Start('s', 262);
    EXPECT_FALSE(GfxIsFlbMagic262To267());
}

TEST_F(FlbEffects, AnimationsAtOrAboveTheCountAreDropped) {
    Put(Name("magic", 18, "bg3", false));  // 9 animations by the table
    Start('m', 18);
    GfxLoadFlbEffectLayer(2);
    // The request is stored as it stands; the comparison with the count of 9 comes only when the
    // frame takes it up, where 9 is one too many and 8 the last that plays.
    GfxPlayFlbEffectAnimation(2, 0, 9);
    EXPECT_EQ(Element(2).pendingAnimation, 9);
    Frame();
    EXPECT_EQ(Element(2).animation, -1);
    EXPECT_EQ(Element(2).flb, nullptr);
    // An element keeps its drawer for the process: count from what earlier tests left.
    const int flushed = Element(2).drawer ? DrawerOf(Element(2))->flushes : 0;
    GfxPlayFlbEffectAnimation(2, 0, 8);
    Frame();
    EXPECT_EQ(Element(2).animation, 8);
    ASSERT_NE(Element(2).flb, nullptr);
    EXPECT_EQ(DrawerOf(Element(2))->flushes, flushed + 1);
    Frame();
    EXPECT_EQ(DrawerOf(Element(2))->flushes, flushed + 2) << "stepped every frame";
    // A layer without data takes no animation.
    GfxPlayFlbEffectAnimation(1, 0, 2);
    // A layer without data refuses at the call itself, so nothing is left pending there.
    EXPECT_EQ(Element(1).pendingAnimation, -1);
}

// Effect layouts blend every placement by its blend byte, flagged or not: the layer file's
// first placement carries blend 8 without the flag.
TEST_F(FlbEffects, EffectLayoutsApplyTheBlendByteOfEveryPlacement) {
    Put(Name("magic", 18, "bg3", false));
    Start('m', 18);
    GfxLoadFlbEffectLayer(2);
    GfxPlayFlbEffectAnimation(2, 0, 0);
    Frame();
    ASSERT_NE(Element(2).flb, nullptr);
    // The list gathers over the whole process, so the last entry is looked at, which this test's
    // own frame has just added.
    const std::vector<uint32_t>& blends = DrawerOf(Element(2))->blends;
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(blends.back(), 8u);
}

TEST_F(FlbEffects, BackgroundElementsDrawAtTheirPriorityWithCountdowns) {
    Put(Name("magic", 27, "bg1", false));  // countdown 2 on bg1
    Start('m', 27);
    GfxLoadFlbEffectLayer(1);
    // A layer element is drawn when the drawer priority halved equals its own priority, so
    // priority 2 answers to 4 and 5.
    GfxSetFlbEffectPriority(1, 0, 2);
    GfxPlayFlbEffectAnimation(1, 0, 1);
    EXPECT_EQ(GfxFlbEffectLayer(1).countdown, 2);
    // The animation has to be taken up first; until then the element has neither layout nor a
    // current priority to be drawn with.
    Frame();
    const RecordingDrawer* d = DrawerOf(Element(1));
    ASSERT_NE(d, nullptr);
    GfxDrawFlbEffectLayers(3);  // 3 / 2 = 1: not its priority, the countdown still runs
    EXPECT_EQ(d->renders, 0);
    EXPECT_EQ(GfxFlbEffectLayer(1).countdown, 1);
    // 5 / 2 = 2 matches, and the countdown goes from 1 to 0. It fell from 2 to 1 in the call
    // before, although nothing was drawn there.
    GfxDrawFlbEffectLayers(5);
    EXPECT_EQ(d->renders, 1);
    EXPECT_EQ(GfxFlbEffectLayer(1).countdown, 0);
    GfxDrawFlbEffectLayers(4);  // drawn at countdown 0: the animation ends
    EXPECT_EQ(d->renders, 2);
    EXPECT_EQ(Element(1).animation, -1);
    EXPECT_EQ(GfxFlbEffectLayer(1).countdown, -1);
    // With the animation over and the countdown at -1 the same call draws nothing more.
    GfxDrawFlbEffectLayers(4);
    EXPECT_EQ(d->renders, 2);

    // Alpha 0 draws nothing.
    GfxPlayFlbEffectAnimation(1, 0, 1);
    Frame();
    // A full shade brings the layer's alpha to 0. Animation and priority still match, so alpha
    // alone keeps the count at 2.
    GfxSetFlbEffectLayerShade(1, 31, 31, 31);
    EXPECT_EQ(GfxFlbEffectLayer(1).alpha, 0);
    GfxDrawFlbEffectLayers(4);
    EXPECT_EQ(d->renders, 2);
}

TEST_F(FlbEffects, LayerZeroElementsFollowTheirSpriteAndShowOncePerState) {
    Put(Name("magic", 0x30, "obj", false));
    Start('m', 0x30);
    GfxLoadFlbEffectLayer(0);
    GfxSetFlbEffectPriority(0, 3, 1);
    // A layer 0 element waits for the sprite that shows it; awaitingSprite stays 1 until the
    // sprite-table conversion places its record.
    GfxPlayFlbEffectAnimation(0, 3, 4);
    EXPECT_EQ(Element(0, 3).awaitingSprite, 1);
    Bind(3, 10);
    EXPECT_EQ(Element(0, 3).target, 10);
    EXPECT_EQ(Element(0, 3).awaitingSprite, 0);
    // The frame moves the state from element 3, which the game addressed, to element 10, the
    // number of the sprite it landed on, and empties element 3.
    Frame();
    EXPECT_EQ(Element(0, 10).animation, 4);
    EXPECT_EQ(Element(0, 10).priority, 1);
    EXPECT_EQ(Element(0, 3).animation, -1);
    const RecordingDrawer* d = DrawerOf(Element(0, 10));
    ASSERT_NE(d, nullptr);
    // Drawn once and then ended: the game has to send the state anew for each frame, or an old
    // object would stay on the screen.
    GfxDrawFlbEffectObjects(10, 2);
    EXPECT_EQ(d->renders, 1);
    EXPECT_EQ(Element(0, 10).animation, -1);
    Frame();
    GfxDrawFlbEffectObjects(10, 2);
    EXPECT_EQ(d->renders, 1) << "no new state from the game: not drawn again";

    // While the battle interface is paused the element stays.
    GfxPlayFlbEffectAnimation(0, 3, 4);
    Bind(3, 10);
    Frame();
    cmdui::SetPaused(true);
    // Two draws of one state while paused, which takes the count from 1 to 3.
    GfxDrawFlbEffectObjects(10, 3);
    GfxDrawFlbEffectObjects(10, 3);
    // The pause is global and would reach the following tests.
    cmdui::Reset();
    EXPECT_EQ(d->renders, 3);
    // Out-of-range places of the sprite-table conversion are refused.
    GfxPlaceFlbEffectSprite(0, 10, 128);
    GfxPlaceFlbEffectSprite(0, 10, -1);
    GfxDrawFlbEffectObjects(128, 2);
}

// A battle frame around the player: work RAM cleared, the battle screen mode and the
// first priority remap (console priorities 0-3 to 3, 3, 2, 1).
class FlbEffectsInBattle : public FlbEffects {
protected:
    // The arena is copied before the base SetUp writes its own values into it, so that the copy
    // holds what the earlier tests left. Work RAM is cleared only after the base has saved the
    // hands and party slots.
    void SetUp() override {
        arena_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        list_ = BattleSpriteList;
        select_ = EmuObjSizeSelect;
        entriesInUse_ = EmuOamEntriesInUse;
        FlbEffects::SetUp();
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        BattleSpriteList = {};
        EmuObjSizeSelect = 0;
        EmuScreenMode = kScreenModeBattle;
    }
    void TearDown() override {
        // The base ends the running effect first, and the copied arena goes back last, over
        // whatever that end has written.
        FlbEffects::TearDown();
        std::memcpy(g_emuArena, arena_.data(), arena_.size());
        BattleSpriteList = list_;
        EmuObjSizeSelect = select_;
        EmuOamEntriesInUse = entriesInUse_;
    }
    // Animation slot at `offset` (cell 0, tile base `tile`, attribute word) emitted as the
    // game's sprite-table entry `entry`.
    static void EmitSlotSprite(uint32_t offset, uint32_t entry, int x, int y, int tile, int attributes) {
        // The slot's fields are packed without alignment: an active byte at 0, x at 1, y at 3, the
        // tile base at 6 and the attribute word at 7.
        const uint32_t slot = 0x020064B1 + offset;
        EmuMapWrite8(slot, 1);
        EmuMapWrite16(slot + 1, static_cast<uint16_t>(x));
        EmuMapWrite16(slot + 3, static_cast<uint16_t>(y));
        EmuMapWrite8(slot + 6, static_cast<uint8_t>(tile));
        EmuMapWrite16(slot + 7, static_cast<uint16_t>(attributes));
        EmuMapWrite8(0x02000071, entry);  // the emission counter
        // The routine takes the slot's offset in the emulated X register, and the emission counter
        // before it decides which entry, and so which element, the sprite belongs to.
        EmuSetX(offset);
        NBtlEmitAnimSlotSprite();
    }
    // The handheld sprite at or after entry 16 that shows handheld tile `tile`; -1 none.
    static int SpriteWithTile(int tile) {
        // Entries below 16 are left out because the conversion lays the battle sprites from entry
        // 16 on. The mask keeps the ten tile bits and drops priority and palette.
        for (int i = 16; i < 128; ++i)
            if ((EmuMapRead16(0x07000000 + 8 * i + 4) & 0x3FF) == tile) return i;
        return -1;
    }

private:
    MemorySnapshot arena_;
    BattleSpriteListState list_{};
    uint32_t select_ = 0;
    uint32_t entriesInUse_ = 0;
};

// The slot sprites of the game's entries 20 and 21 drive elements 20 and 21; the battle
// conversion lays them out by priority (entry 21 first), and each element is drawn by the
// sprite drawer at the sprite its entry landed on, at that sprite's priority, once the
// host frame has taken the new states.
TEST_F(FlbEffectsInBattle, ALayerZeroElementIsDrawnAtTheSpriteItsEntryLandsOn) {
    Put(Name("magic", 0x30, "obj", false));
    Start('m', 0x30);
    GfxLoadFlbEffectLayer(0);
    EmitSlotSprite(0x10, 20, 60, 50, 0x40, 0x0000);  // console priority 0: handheld 3
    EmitSlotSprite(0x20, 21, 100, 70, 0x41, 0x3000);  // console priority 3: handheld 1
    // The conversion decides on which sprite each entry lands and passes that on to the player, so
    // it has to run before the player's sprite step.
    NBtlConvertBattleSprites();
    // Console tiles 0x40 and 0x41 on the handheld's 32-tile rows.
    const int first = SpriteWithTile(0x80), second = SpriteWithTile(0x81);
    ASSERT_GE(first, 16);
    ASSERT_GE(second, 16);
    ASSERT_LT(second, first) << "the priority 1 chain is laid out first";

    GfxUpdateFlbEffectSprites();
    GfxUpdateFlbEffect();
    const RecordingDrawer* a = DrawerOf(Element(0, first));
    const RecordingDrawer* b = DrawerOf(Element(0, second));
    ASSERT_NE(a, nullptr) << "entry 20's element took the state at sprite " << first;
    ASSERT_NE(b, nullptr) << "entry 21's element took the state at sprite " << second;
    // An element is placed in doubled coordinates with a fixed shift: 2 * 60 - 16 = 104 and 2 * 50
    // - 64 = 36.
    EXPECT_EQ(Element(0, first).x, 2 * 60 - 16);
    EXPECT_EQ(Element(0, first).y, 2 * 50 - 64);
    EXPECT_EQ(Element(0, second).x, 2 * 100 - 16);
    std::vector<std::pair<int, int>> renders;  // after each drawer priority: (a, b)
    // The renders are added up after each call, so a pair shows at which priority a count rose and
    // that it did not rise again.
    for (int p = 6; p >= 0; p -= 2) {
        GfxDrawBattleObjects(p);
        renders.emplace_back(a->renders, b->renders);
    }
    const std::vector<std::pair<int, int>> expected{{1, 0}, {1, 0}, {1, 1}, {1, 1}};
    EXPECT_EQ(renders, expected) << "sprite priorities 3 and 1 draw at drawer priorities 6 and 2";
}

// A full sprite table leaves the last record of a conversion without a place: its element
// must not take the place of the record with that number in the next conversion, which
// belongs to another entry's sprite.
TEST_F(FlbEffectsInBattle, AnElementWhoseSpriteFoundNoPlaceIsNotBoundByTheNextConversion) {
    Put(Name("magic", 0x30, "obj", false));
    Start('m', 0x30);
    GfxLoadFlbEffectLayer(0);
    // Entry 5 is listed first (record 0) at console priority 0, the chain laid out last;
    // 112 sprites of entry 100 at console priority 3 then fill entries 16 to 127.
    EmitSlotSprite(0x10, 5, 60, 50, 0x40, 0x0000);
    for (int i = 0; i < 112; ++i) EmitSlotSprite(0x20, 100, 100, 70, 0x41, 0x3000);
    NBtlConvertBattleSprites();
    ASSERT_EQ(SpriteWithTile(0x80), -1) << "entry 5's sprite found no place";
    // The frame runs with entry 5's element still unplaced, so that a binding kept from it could
    // reach the next conversion.
    GfxUpdateFlbEffectSprites();
    GfxUpdateFlbEffect();

    // The next frame lists only entry 7: its record 0 lands on the first free entry.
    EmitSlotSprite(0x30, 7, 90, 40, 0x42, 0x0000);
    NBtlConvertBattleSprites();
    const int at = SpriteWithTile(0x82);
    ASSERT_EQ(at, 16);
    GfxUpdateFlbEffectSprites();
    GfxUpdateFlbEffect();
    // The point tells the two elements apart: entry 7 gives 2 * 90 - 16 = 164, while entry 5 would
    // give 104.
    EXPECT_EQ(Element(0, at).x, 2 * 90 - 16) << "the sprite shows entry 7's element";
    EXPECT_EQ(Element(0, at).y, 2 * 40 - 64);
}

TEST_F(FlbEffects, WeaponSpritesBindTheirElements) {
    // Two sprites show tile 19 and the one with the lower index, 12, becomes binding 1 with its
    // priority. The higher one is set first, so the order of writing does not decide it.
    SetSprite(40, 19, 3);
    SetSprite(12, 19, 1);
    SetSprite(5, 25, 0);  // another tile
    GfxUpdateFlbEffectSprites();
    EXPECT_EQ(GfxFlbEffectBinding(1).sprite, 12);
    EXPECT_EQ(GfxFlbEffectBinding(1).priority, 1);
    EXPECT_EQ(GfxFlbEffectBinding(0).sprite, -1);

    // The target is the sprite beside the weapon sprite 12, either 13 or 11, and 20 where the
    // element keeps the sprite it was bound to. Which side is taken depends on the kind and number
    // and, for some weapons, on the facing and on the hand that holds the item. A 'w' number is
    // one above its item: ('w', 6) looks for item 5.
    struct Case {
        char kind;
        int number, facing, itemA, itemB, target;
    } cases[] = {
        {'w', 84, 0, -1, -1, 13},  {'w', 0, 1, -1, -1, 13},  {'n', 5, 1, -1, -1, 13},
        {'n', 9, 0, -1, -1, 11},   {'w', 80, 0, -1, -1, 11},
        {'w', 6, 1, 5, 9, 11},     {'w', 6, 0, 5, 9, 13},    // first hand holds the weapon
        {'w', 6, 1, 9, 5, 13},     {'w', 6, 0, 9, 5, 11},    // second hand
        {'n', 6, 1, 1, 6, 13},     {'w', 6, 1, 1, 2, 20},    // no hand: the target stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + std::to_string(c.number) + "/" + std::to_string(c.itemA));
        // The case before has used binding 1 up, so the weapon sprite is looked for again before
        // each start.
        SetSprite(12, 19, 1);
        GfxUpdateFlbEffectSprites();
        PendingReset();
        GfxSetFlbEffectActor(1, c.facing, 0);
        // -1: items that name no weapon, and not the same one twice.
        SetHands(1, c.itemA >= 0 ? c.itemA : 0xFE, c.itemB >= 0 ? c.itemB : 0xFF);
        Start(c.kind, c.number);
        GfxSetFlbEffectObjectMode(64);
        GfxPlayFlbEffectAnimation(0, 0, 29);  // the reference object: no layer data needed
        // Sprite 20 is where the object would show if no weapon sprite drew it away.
        Bind(0, 20);
        GfxUpdateFlbEffectSprites();
        EXPECT_EQ(Element(0, c.target).animation, 29);
        // An element that moved takes over the weapon sprite's priority and uses the binding up,
        // so the next effect has to find the sprite afresh.
        if (c.target != 20) {
            EXPECT_EQ(Element(0, c.target).priority, 1) << "the weapon sprite's priority";
            EXPECT_EQ(GfxFlbEffectBinding(1).sprite, -1);
        }
    }
    // s + 1 may not pass the last element.
    for (int i = 0; i < 1024; ++i) EmuMapWrite8(0x07000000 + i, 0);
    Start('w', 84);  // takes the binding left from above
    GfxPlayFlbEffectAnimation(0, 0, 29);
    Bind(0, 20);
    GfxUpdateFlbEffectSprites();
    ASSERT_EQ(GfxFlbEffectBinding(1).sprite, -1);
    // The last sprite: ('w', 84) wants the one after it, and 127 + 1 = 128 does not exist, so the
    // element stays on 20 and the binding is kept.
    SetSprite(127, 19, 2);
    GfxUpdateFlbEffectSprites();  // binding[1] was -1: now 127
    PendingReset();
    Start('w', 84);
    GfxPlayFlbEffectAnimation(0, 0, 29);
    Bind(0, 20);
    GfxUpdateFlbEffectSprites();
    EXPECT_EQ(Element(0, 20).animation, 29) << "target 128 refused";
    EXPECT_EQ(GfxFlbEffectBinding(1).sprite, 127);
}

TEST_F(FlbEffects, SameItemInBothHandsAlternates) {
    SetHands(0, 7, 7);
    GfxSetFlbEffectActor(0, 1, 0);
    // The alternator is not reset between tests, so the checks compare it with the value found
    // here.
    const int before = GfxFlbEffectHandAlternator();
    // Item 7 is in both hands, so the number alone cannot tell which hand strikes. Each weapon
    // start flips the alternator to settle it, and a magic start leaves it as it is.
    Start('w', 8);
    EXPECT_EQ(GfxFlbEffectHandAlternator(), before ^ 1);
    Start('n', 8);
    EXPECT_EQ(GfxFlbEffectHandAlternator(), before);
    Start('m', 8);
    EXPECT_EQ(GfxFlbEffectHandAlternator(), before);
}

// ---- the tables, row by row ---------------------------------------------------------------

TEST_F(FlbEffects, FrameRateRows) {
    // The rate holds from frame from up to, but not including, frame to.
    struct Row {
        char kind;
        int number, rate, from, to;
    } rows[] = {
        {'m', 18, 3, 7, 65},     {'m', 90, 1, 0, 999},    {'m', 97, 3, 7, 63},    {'m', 137, 2, 130, 170},
        {'m', 139, 2, 7, 104},   {'m', 154, 3, 8, 104},   {'m', 174, 3, 7, 38},   {'m', 198, 2, 6, 70},
        {'m', 209, 3, 8, 53},    {'m', 222, 3, 327, 476}, {'m', 246, 1, 0, 999},  {'m', 271, 4, 170, 230},
        {'m', 350, 2, 12, 204},  {'w', 6, 2, 10, 20},     {'w', 7, 2, 10, 20},    {'w', 8, 2, 10, 20},
        {'w', 11, 2, 10, 20},    {'s', 11, 2, 60, 100},   {'s', 14, 3, 140, 150}, {'s', 17, 3, 12, 76},
        {'s', 23, 2, 12, 117},   {'s', 27, 2, 44, 297},   {'s', 29, 3, 77, 134},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number));
        Start(r.kind, r.number);
        // Sets index 1 again after the start, so that a change seen later comes from the updates.
        AppSetFrameRate(1, 2);
        // Frames count from 0. For ('m', 18) these are frames 0 to 6; the next update is frame 7
        // and sets index 3, the loop further down runs to frame 64, and the update for frame 65
        // goes back to 60.
        for (int f = 0; f < r.from; ++f) GfxUpdateFlbEffect();
        // Mark the rate so that 60-frames rows show too.
        if (r.rate == 1) AppSetFrameRate(2, 2);
        // A row that itself asks for index 1 would show no change, so its rate was moved to 2 just
        // before and has to come back to 1.
        EXPECT_EQ(AppGetFramePacing().rateIndex, r.rate == 1 ? 2 : 1) << "not before frame " << r.from;
        GfxUpdateFlbEffect();
        EXPECT_EQ(AppGetFramePacing().rateIndex, r.rate);
        // The two rows with index 1 end in the same rate they set, so their end frame has nothing
        // to show.
        if (r.rate != 1) {
            for (int f = r.from + 1; f < r.to; ++f) GfxUpdateFlbEffect();
            EXPECT_EQ(AppGetFramePacing().rateIndex, r.rate);
            GfxUpdateFlbEffect();
            EXPECT_EQ(AppGetFramePacing().rateIndex, 1) << "60 again from the end frame";
        }
    }
    Start('m', 19);
    for (int f = 0; f < 100; ++f) GfxUpdateFlbEffect();
    EXPECT_EQ(AppGetFramePacing().rateIndex, 1) << "no row";
}

TEST_F(FlbEffects, CountdownRows) {
    struct Row {
        char kind;
        int number, layer, value;
    } rows[] = {
        {'m', 27, 1, 2},  {'m', 83, 1, 2},  {'m', 83, 2, 2},  {'m', 117, 1, 3}, {'m', 118, 1, 4}, {'m', 121, 1, 6},
        {'m', 145, 1, 2}, {'m', 172, 1, 2}, {'m', 174, 1, 2}, {'m', 246, 1, 2}, {'m', 252, 1, 6}, {'m', 257, 2, 4},
        {'m', 294, 1, 2}, {'m', 322, 1, 2}, {'m', 322, 2, 2}, {'m', 323, 2, 4}, {'m', 366, 0, 2}, {'m', 369, 0, 2},
        {'m', 370, 0, 2}, {'m', 384, 1, 4}, {'s', 12, 2, 2},  {'s', 16, 2, 2},  {'s', 23, 2, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number));
        Start(r.kind, r.number);
        // No file is loaded, so the animation itself is refused; the countdown is set from the
        // table all the same.
        GfxPlayFlbEffectAnimation(r.layer, 0, 1);
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).countdown, r.value);
        const int other = (r.layer + 1) % 3;
        // ('m', 83) and ('m', 322) have rows for two layers, so the neighbouring layer must stay
        // at -1 only when the table has no row for it.
        const bool otherHasRow = std::any_of(std::begin(rows), std::end(rows), [&](const Row& o) {
            return o.kind == r.kind && o.number == r.number && o.layer == other;
        });
        GfxPlayFlbEffectAnimation(other, 0, 1);
        if (!otherHasRow) {
            EXPECT_EQ(GfxFlbEffectLayer(other).countdown, -1);
        }
    }
}

TEST_F(FlbEffects, AnimationCountRows) {
    // The layout has 20 frames and no row asks for that many, so each expected count can only come
    // from the player's table.
    struct Row {
        char kind;
        int number, layer, count;
    } rows[] = {
        {'m', 18, 2, 9},   {'m', 20, 1, 15},  {'m', 25, 2, 9},   {'m', 26, 2, 9},   {'m', 40, 2, 9},   {'m', 44, 1, 9},
        {'m', 52, 2, 9},   {'m', 54, 1, 15},  {'m', 54, 2, 9},   {'m', 55, 2, 9},   {'m', 94, 1, 13},  {'m', 99, 1, 15},
        {'m', 104, 1, 15}, {'m', 104, 2, 9},  {'m', 131, 1, 9},  {'m', 132, 1, 15}, {'m', 133, 1, 15}, {'m', 137, 2, 9},
        {'m', 141, 1, 15}, {'m', 147, 1, 15}, {'m', 150, 1, 15}, {'m', 154, 2, 9},  {'m', 198, 1, 15}, {'m', 198, 2, 15},
        {'m', 183, 1, 15}, {'m', 187, 1, 15}, {'m', 220, 1, 15}, {'m', 222, 1, 15}, {'m', 222, 2, 9},  {'m', 259, 2, 9},
        {'m', 271, 2, 9},  {'m', 278, 1, 15}, {'m', 283, 1, 15}, {'m', 284, 1, 15}, {'m', 285, 1, 15}, {'m', 287, 1, 15},
        {'m', 290, 1, 15}, {'m', 323, 1, 15}, {'m', 329, 2, 9},  {'m', 332, 1, 15}, {'m', 512, 1, 9},  {'s', 1, 2, 9},
        {'s', 2, 2, 6},    {'s', 3, 1, 15},   {'s', 4, 1, 15},   {'s', 5, 1, 8},    {'s', 3, 2, 9},    {'s', 6, 1, 15},
        {'s', 7, 1, 15},   {'s', 10, 2, 8},   {'s', 12, 1, 15},  {'s', 13, 2, 9},   {'s', 15, 1, 15},  {'s', 15, 2, 9},
        {'s', 17, 1, 15},  {'s', 24, 1, 15},  {'s', 19, 1, 15},  {'s', 26, 1, 15},  {'s', 27, 1, 15},  {'s', 27, 2, 9},
        {'s', 29, 1, 15},  {'s', 29, 2, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number));
        const std::string name = Name(KindName(r.kind), r.number, kLayerNames[r.layer], false);
        Put(name);
        Start(r.kind, r.number);
        // The count is set as part of a load that succeeds, so each row needs its file in place.
        GfxLoadFlbEffectLayer(r.layer);
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).animationCount, r.count);
        data_.Remove(name);
    }
}

TEST_F(FlbEffects, PriorityRows) {
    struct Row {
        char kind;
        int number, layer, priority;
    } rows[] = {
        {'m', 4, 1, 2},   {'m', 18, 2, 2},  {'m', 19, 2, 2},  {'m', 24, 1, 2},  {'m', 25, 2, 2},  {'m', 31, 2, 2},
        {'m', 39, 2, 2},  {'m', 41, 1, 2},  {'m', 50, 2, 0},  {'m', 52, 2, 2},  {'m', 87, 2, 2},  {'m', 104, 1, 0},
        {'m', 104, 2, 1}, {'m', 128, 1, 0}, {'m', 130, 1, 0}, {'m', 160, 1, 0}, {'m', 160, 0, 0}, {'m', 162, 1, 0},
        {'m', 189, 1, 2}, {'m', 204, 1, 0}, {'m', 220, 1, 0}, {'m', 222, 2, 0}, {'m', 250, 0, 0}, {'m', 271, 2, 2},
        {'m', 329, 0, 1}, {'m', 333, 0, 0}, {'m', 335, 1, 0}, {'m', 336, 0, 0}, {'s', 1, 0, 1},   {'s', 2, 2, 0},
        {'s', 4, 2, 2},   {'s', 11, 1, 0},  {'s', 12, 1, 0},  {'s', 15, 1, 0},  {'s', 27, 0, 0},  {'s', 27, 2, 0},
        {'s', 30, 0, 1},  {'s', 31, 0, 1},  {'s', 32, 0, 1},  {'s', 33, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number));
        Start(r.kind, r.number);
        // No row wants 3, so a priority passed on unchanged would fail.
        GfxSetFlbEffectPriority(r.layer, 0, 3);
        EXPECT_EQ(Element(r.layer).pendingPriority, r.priority);
    }
    // ('m', 127) layer 0 only replaces a given 3.
    Start('m', 127);
    // The 1 passes through and only the 3 is replaced, here by 2, unlike the rows above, which are
    // tried with 3 alone.
    GfxSetFlbEffectPriority(0, 0, 1);
    EXPECT_EQ(Element(0).pendingPriority, 1);
    GfxSetFlbEffectPriority(0, 0, 3);
    EXPECT_EQ(Element(0).pendingPriority, 2);
    Start('m', 3);
    GfxSetFlbEffectPriority(1, 0, 3);
    EXPECT_EQ(Element(1).pendingPriority, 3) << "no row";
}

TEST_F(FlbEffects, PositionRows) {
    struct Row {
        char kind;
        int number, layer, x, y;
    } rows[] = {
        {'m', 14, 2, 240, 160},  {'m', 19, 1, 240, 160},  {'m', 19, 2, 240, 160},  {'m', 20, 1, 240, 180},
        {'m', 21, 1, 240, 160},  {'m', 22, 1, 240, 160},  {'m', 23, 2, 240, 160},  {'m', 25, 2, 240, 160},
        {'m', 30, 1, 240, 160},  {'m', 31, 2, 240, 160},  {'m', 39, 2, 240, 160},  {'m', 40, 2, 240, 160},
        {'m', 54, 1, 240, 160},  {'m', 54, 2, 240, 256},  {'m', 55, 2, 240, 160},  {'m', 81, 1, 240, 160},
        {'m', 83, 1, 240, 160},  {'m', 83, 2, 240, 160},  {'m', 98, 1, 240, 160},  {'m', 99, 1, 240, 160},
        {'m', 104, 1, 240, 160}, {'m', 104, 2, 240, 160}, {'m', 111, 1, 240, 120}, {'m', 116, 1, 240, 120},
        {'m', 128, 1, 240, 160}, {'m', 130, 1, 240, 160}, {'m', 150, 1, 240, 160}, {'m', 154, 2, 240, 160},
        {'m', 158, 1, 240, 160}, {'m', 160, 1, 240, 160}, {'m', 163, 1, 240, 160}, {'m', 168, 1, 240, 160},
        {'m', 169, 1, 240, 160}, {'m', 178, 1, 240, 160}, {'m', 186, 1, 240, 160}, {'m', 187, 1, 240, 160},
        {'m', 190, 1, 240, 160}, {'m', 190, 2, 240, 160}, {'m', 198, 1, 240, 96},  {'m', 198, 2, 240, 160},
        {'m', 204, 1, 240, 160}, {'m', 210, 1, 240, 160}, {'m', 220, 1, 240, 160}, {'m', 233, 1, 240, 160},
        {'m', 233, 2, 240, 160}, {'m', 101, 1, 240, 180}, {'m', 210, 2, 240, 160}, {'m', 214, 1, 240, 160},
        {'m', 222, 1, 240, 160}, {'m', 222, 2, 240, 160}, {'m', 230, 1, 240, 160}, {'m', 237, 1, 240, 120},
        {'m', 257, 1, 228, 64},  {'m', 257, 2, 228, 64},  {'m', 258, 1, 240, 160}, {'m', 259, 1, 228, 64},
        {'m', 259, 2, 228, 64},  {'m', 320, 1, 240, 160}, {'m', 322, 1, 240, 160}, {'m', 322, 2, 240, 160},
        {'s', 0, 1, 240, 160},   {'s', 2, 2, 240, 160},   {'s', 3, 2, 240, 160},   {'s', 4, 1, 240, 160},
        {'s', 6, 1, 240, 100},   {'s', 6, 2, 240, 100},   {'s', 10, 1, 240, 160},  {'s', 10, 2, 240, 160},
        {'s', 11, 1, 240, 160},  {'s', 12, 1, 240, 160},  {'s', 13, 2, 240, 160},  {'s', 14, 0, 240, 160},
        {'s', 14, 1, 240, 160},  {'s', 14, 2, 240, 160},  {'s', 15, 1, 240, 160},  {'s', 15, 2, 240, 160},
        {'s', 17, 1, 240, 160},  {'s', 19, 2, 240, 160},  {'s', 21, 2, 240, 160},  {'s', 23, 1, 240, 100},
        {'s', 23, 2, 240, 100},  {'s', 25, 1, 240, 160},  {'s', 26, 1, 240, 160},  {'s', 27, 1, 240, 160},
        {'s', 27, 2, 240, 160},  {'s', 29, 1, 240, 160},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number) + "/" + std::to_string(r.layer));
        Start(r.kind, r.number);
        // A point without a row would come out as (44, 16): 2 * 30 - 16 and 2 * 40 - 64. No row
        // expects that, so an entry that is skipped shows.
        GfxSetFlbEffectPosition(r.layer, 0, 30, 40);
        EXPECT_EQ(Element(r.layer).pendingX, r.x);
        EXPECT_EQ(Element(r.layer).pendingY, r.y);
    }
    // No row: (2x - 16, 2y - 64) less the layer offset, or plus it when mirrored.
    Start('m', 3);
    // One unit and two units of 16 points, so the layer offset is (16, 32).
    GfxSetFlbEffectLayerOffset(1, 1, 2);
    GfxSetFlbEffectPosition(1, 0, 30, 40);
    EXPECT_EQ(Element(1).pendingX, 44 - 16);
    EXPECT_EQ(Element(1).pendingY, 16 - 32);
    // Both directions are given as -1, but only the horizontal one turns here, so x adds the
    // offset, 44 + 16, while y still subtracts it, 16 - 32.
    GfxSetFlbEffectDirection(1, 0, -1, -1);
    GfxSetFlbEffectPosition(1, 0, 30, 40);
    EXPECT_EQ(Element(1).pendingX, 44 + 16);
    EXPECT_EQ(Element(1).pendingY, 16 - 32) << "the vertical direction stays 1 here";
}

TEST_F(FlbEffects, LayerOffsetRows) {
    struct Row {
        char kind;
        int number, layer, x, y;
    } rows[] = {
        {'m', 2, 0, 190, 144},   {'m', 4, 1, 63, 63},     {'m', 14, 2, 240, 160},  {'m', 18, 2, 256, 160},
        {'m', 20, 1, 240, 160},  {'m', 21, 1, 256, 160},  {'m', 22, 1, 240, 160},  {'m', 23, 2, 240, 160},
        {'m', 24, 1, 63, 63},    {'m', 25, 2, 240, 160},  {'m', 31, 2, 240, 160},  {'m', 41, 1, 63, 63},
        {'m', 50, 2, 45, 45},    {'m', 51, 1, 256, 16},   {'m', 52, 2, 45, 45},    {'m', 81, 1, 256, 160},
        {'m', 83, 1, 256, 160},  {'m', 83, 2, 256, 160},  {'m', 84, 1, 472, 160},  {'m', 90, 1, 0, 0},
        {'m', 97, 1, 240, 160},  {'m', 99, 1, 320, 120},  {'m', 111, 1, 256, 160}, {'m', 122, 1, 256, 120},
        {'m', 128, 1, 240, 160}, {'m', 130, 1, 240, 160}, {'m', 134, 1, 425, 125}, {'m', 136, 1, 64, 64},
        {'m', 137, 2, 96, 128},  {'m', 139, 1, 32, 64},   {'m', 143, 1, 240, 160}, {'m', 147, 1, 240, 160},
        {'m', 150, 1, 240, 160}, {'m', 154, 2, 240, 160}, {'m', 156, 2, 360, 160}, {'m', 160, 1, 240, 160},
        {'m', 162, 1, 56, 48},   {'m', 165, 0, 72, 32},   {'m', 174, 1, 64, 60},   {'m', 184, 0, 112, 160},
        {'m', 184, 1, 112, 160}, {'m', 189, 1, 64, 64},   {'m', 190, 2, 256, 160}, {'m', 198, 1, 256, 160},
        {'m', 198, 2, 256, 160}, {'m', 204, 1, 256, 160}, {'m', 209, 0, 24, 24},   {'m', 209, 1, 200, 272},
        {'m', 214, 1, 256, 160}, {'m', 220, 1, 240, 160}, {'m', 237, 1, 256, 160}, {'m', 250, 0, 18, 4},
        {'m', 252, 0, 64, 64},   {'m', 271, 2, 160, 160}, {'m', 275, 0, 28, 8},    {'m', 309, 0, 32, 16},
        {'m', 310, 0, 42, 32},   {'m', 320, 1, 256, 160}, {'m', 321, 1, 160, 0},   {'m', 322, 1, 256, 160},
        {'m', 322, 2, 256, 160}, {'m', 323, 1, 240, 128}, {'m', 323, 2, 240, 128}, {'m', 329, 0, 45, 46},
        {'m', 329, 2, 452, 134}, {'m', 330, 0, 48, 46},   {'m', 334, 0, 32, 10},   {'m', 335, 0, 56, -8},
        {'m', 335, 1, 32, 8},    {'m', 350, 0, 32, 256},  {'m', 384, 1, 268, 134}, {'m', 399, 1, 360, 160},
        {'w', 30, 0, 50, 41},    {'w', 31, 0, 50, 41},    {'w', 32, 0, 50, 41},    {'w', 33, 0, 50, 41},
        {'w', 34, 0, 50, 41},    {'w', 35, 0, 50, 41},    {'w', 36, 0, 50, 41},    {'w', 37, 0, 50, 41},
        {'n', 4, 0, 50, 41},     {'n', 10, 0, 50, 41},    {'s', 0, 1, 240, 160},   {'s', 1, 0, 240, 100},
        {'s', 2, 2, 240, 160},   {'s', 3, 2, 240, 160},   {'s', 4, 1, 240, 160},   {'s', 7, 1, 0, 0},
        {'s', 11, 1, 240, 160},  {'s', 12, 1, 240, 160},  {'s', 12, 2, 360, 120},  {'s', 13, 2, 240, 160},
        {'s', 14, 0, 240, 160},  {'s', 14, 1, 240, 160},  {'s', 14, 2, 240, 160},  {'s', 15, 1, 240, 160},
        {'s', 15, 2, 240, 160},  {'s', 19, 1, 256, 160},  {'s', 19, 2, 256, 160},  {'s', 21, 2, 240, 160},
        {'s', 23, 1, 256, 160},  {'s', 24, 1, 380, 128},  {'s', 27, 1, 256, 160},  {'s', 27, 2, 256, 160},
        {'s', 29, 0, 16, 16},    {'s', 29, 1, 240, 160},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(1, r.kind) + std::to_string(r.number) + "/" + std::to_string(r.layer));
        Start(r.kind, r.number);
        // Without a row (3, 5) would become (48, 80), a pair that no row lists.
        GfxSetFlbEffectLayerOffset(r.layer, 3, 5);
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).offsetX, r.x);
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).offsetY, r.y);
    }
    // No row: 16 points a unit; 'w' 66, 78 and 79 lower layer 0 by 16; ('m', 202) layer 1
    // also sets layer 2.
    Start('w', 66);
    GfxSetFlbEffectLayerOffset(0, 3, 5);
    EXPECT_EQ(GfxFlbEffectLayer(0).offsetX, 48);
    // 5 * 16 = 80 less the 16 by which this weapon lowers the layer 0 offset.
    EXPECT_EQ(GfxFlbEffectLayer(0).offsetY, 64);
    Start('m', 202);
    // Only layer 1 is set; layer 2 is read below to see the copy, 2 * 16 and 1 * 16.
    GfxSetFlbEffectLayerOffset(1, 2, 1);
    EXPECT_EQ(GfxFlbEffectLayer(2).offsetX, 32);
    EXPECT_EQ(GfxFlbEffectLayer(2).offsetY, 16);
}

TEST_F(FlbEffects, ShadeAndLightExclusionRows) {
    struct Row {
        bool light;
        char kind;
        int number, layer;
    } rows[] = {
        {false, 'm', 147, 1}, {false, 'm', 174, 1}, {false, 'm', 259, 1}, {false, 'm', 259, 2}, {false, 'm', 283, 1},
        {false, 'm', 285, 1}, {false, 'm', 329, 2}, {false, 'm', 385, 1}, {false, 's', 27, 2},  {false, 's', 24, 1},
        {true, 'm', 18, 2},   {true, 'm', 111, 1},  {true, 'm', 120, 1},  {true, 'm', 139, 1},  {true, 'm', 154, 2},
        {true, 'm', 163, 1},  {true, 'm', 168, 1},  {true, 'm', 187, 1},  {true, 'm', 198, 1},  {true, 'm', 198, 2},
        {true, 'm', 222, 1},  {true, 'm', 222, 2},  {true, 'm', 271, 2},  {true, 'm', 399, 1},  {true, 's', 1, 1},
        {true, 's', 11, 1},   {true, 's', 12, 0},   {true, 's', 14, 1},   {true, 's', 14, 0},   {true, 's', 17, 1},
        {true, 's', 22, 0},   {true, 's', 29, 0},   {true, 's', 29, 1},   {true, 's', 29, 2},
    };
    // Chooses the call by the row's flag, so that one loop can try the excluded call and then the
    // other one with the same level.
    auto set = [](bool light, int layer, int c) {
        if (light) GfxSetFlbEffectLayerLight(layer, c, c, c);
        else GfxSetFlbEffectLayerShade(layer, c, c, c);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.light ? "light " : "shade ") + r.kind + std::to_string(r.number));
        Start(r.kind, r.number);
        set(r.light, r.layer, 3);
        // The excluded call must leave the layer alone altogether: full alpha and no mark of a
        // change.
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).alpha, 255);
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).alphaDirty, 0);
        set(!r.light, r.layer, 3);  // the other call is not excluded here
        // The other call at level 3 gives 222 for a shade, which takes away from 255, and 3 * 8 =
        // 24 for a light, which starts from 0.
        EXPECT_EQ(GfxFlbEffectLayer(r.layer).alpha, r.light ? 222 : 24);
    }
    Start('m', 3);
    GfxSetFlbEffectLayerShade(1, 31, 31, 31);
    EXPECT_EQ(GfxFlbEffectLayer(1).alpha, 0);
    // 31 * 8 = 248, so the highest colour level does not quite reach full alpha; 40 * 8 = 320 has
    // to be cut to 255.
    GfxSetFlbEffectLayerLight(1, 31, 31, 31);
    EXPECT_EQ(GfxFlbEffectLayer(1).alpha, 248);
    GfxSetFlbEffectLayerLight(1, 40, 40, 40);
    EXPECT_EQ(GfxFlbEffectLayer(1).alpha, 255) << "clamped";
}

TEST_F(FlbEffects, WeaponOffsetRowsOfCharacter8) {
    // dxA is the sideways shift for direction -1 and dxB the one for direction 1, in the game's
    // pixels; dy does not depend on the direction.
    struct Row {
        char kind;
        int from, to, dy, dxA, dxB;
    } rows[] = {
        {'w', 2, 6, 4, -1, 1},   {'w', 8, 8, 4, -1, 1},   {'w', 10, 29, 4, -1, 1}, {'w', 38, 40, 8, -1, 1},
        {'w', 41, 51, 4, -1, 1}, {'w', 52, 61, 0, 6, -6}, {'w', 63, 63, 4, -1, 1}, {'w', 65, 65, 4, -1, 1},
        {'w', 70, 71, 4, -1, 1}, {'w', 73, 74, 4, -1, 1}, {'w', 76, 76, 4, -1, 1}, {'w', 81, 81, 4, -1, 1},
        {'w', 84, 90, 2, 0, 0},  {'n', 0, 2, 4, -1, 1},   {'n', 3, 3, 8, -1, 1},   {'n', 5, 5, 2, 0, 0},
        {'n', 6, 6, 4, -2, 2},   {'n', 7, 7, 0, 6, -6},   {'n', 8, 8, 4, -1, 1},   {'n', 12, 12, 4, -1, 1},
        {'n', 14, 14, 4, -2, 2},
    };
    // The corrections apply to character 8 alone, and the sheet's file name is how the player
    // knows who is acting.
    MakeCharacterSheet(0, "battle/char08.bmp");
    for (const Row& r : rows) {
        // The first and last number of each range are tried; a wrong bound in the player's table
        // would show there.
        for (int number : {r.from, r.to}) {
            for (int dir : {-1, 1}) {
                SCOPED_TRACE(std::string(1, r.kind) + std::to_string(number) + " dir " + std::to_string(dir));
                GfxSetFlbEffectActor(0, dir == -1 ? 1 : 0, 0);
                Start(r.kind, number);
                GfxSetFlbEffectDirection(0, 0, dir, 1);
                GfxSetFlbEffectPosition(0, 0, 30, 40);
                // The hand weapons take the offset only while their element shows animation 0.
                const bool hand = (r.kind == 'w' && r.from == 38) || (r.kind == 'n' && r.from == 3);
                // The shift is added before the coordinates are doubled. For ('w', 2) with
                // direction -1 that gives x = 2 * (30 - 1) - 16 = 42 and y = 2 * (40 + 4) - 64 =
                // 24.
                const int dx = hand ? 0 : dir == -1 ? r.dxA : r.dxB, dy = hand ? 0 : r.dy;
                EXPECT_EQ(Element(0).pendingX, 2 * (30 + dx) - 16);
                EXPECT_EQ(Element(0).pendingY, 2 * (40 + dy) - 64);
            }
        }
    }
    // Another character: no offset.
    MakeCharacterSheet(0, "battle/char07.bmp");
    GfxSetFlbEffectActor(0, 0, 0);
    Start('w', 2);
    GfxSetFlbEffectPosition(0, 0, 30, 40);
    EXPECT_EQ(Element(0).pendingX, 44);
    EXPECT_EQ(Element(0).pendingY, 16);
}

// ---- the listed corrections -----------------------------------------------------------------

TEST_F(FlbEffects, PositionCorrections) {
    // Most results are written as 2 * x - 16 and 2 * y - 64 with the corrected point in them.
    // Summon 7 wraps x by 512: -300 becomes 212 and 600 becomes 88. The mirrored ('m', 90) adds
    // 256 to 10, ('m', 384) raises y from 65 to 19, and ('m', 275) moves x by 4 to either side.
    struct Case {
        const char* name;
        char kind;
        int number, layer;
        // A step between start and position, for cases that need a direction or another facing;
        // null when there is none.
        void (*before)();
        int x, y, wantX, wantY;
        int checkLayer;  // the layer whose element 0 is checked
    } cases[] = {
        {"s7 wraps left", 's', 7, 1, nullptr, -300, 40, 2 * 212 - 16, 16, 1},
        {"s7 wraps right", 's', 7, 1, nullptr, 600, 40, 2 * 88 - 16, 16, 1},
        {"m90 mirrored", 'm', 90, 1, [] { GfxSetFlbEffectDirection(1, 0, -1, 1); }, 10, 40, 2 * 266 - 16, 16, 1},
        {"m329 also layer 2", 'm', 329, 0, nullptr, 30, 40, 44, 16, 2},
        {"m384", 'm', 384, 1, nullptr, 200, 65, 384, 2 * 19 - 64, 1},
        {"m50 zero", 'm', 50, 2, nullptr, 30, 40, -16, -64, 2},
        {"m51 zero", 'm', 51, 1, nullptr, 30, 40, -16, -64, 1},
        {"m350 zero", 'm', 350, 0, nullptr, 30, 40, -16, -64, 0},
        {"m82", 'm', 82, 1, nullptr, 30, 40, 44, 2 * 112 - 64, 1},
        {"m82 mirrored", 'm', 82, 1, [] { GfxSetFlbEffectDirection(1, 0, -1, 1); }, 30, 40, 2 * 286 - 16, 160, 1},
        {"s1 x 128", 's', 1, 0, nullptr, 30, 40, 240, 16, 0},
        {"m202 also layer 2", 'm', 202, 1, nullptr, 30, 40, 44, 16, 2},
        {"m275 facing 0", 'm', 275, 0, nullptr, 30, 40, 2 * 34 - 16, 16, 0},
        {"m275 facing 1", 'm', 275, 0,
         [] {
             GfxSetFlbEffectActor(0, 0, 1);
             GfxSetFlbEffectDirection(0, 0, -1, 1);
         },
         30, 40, 2 * 26 - 16, 16, 0},
        {"m85", 'm', 85, 0, nullptr, 30, 40, 46, 18, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case changes the facing, so the actor is set again for each.
        GfxSetFlbEffectActor(0, 0, 0);
        Start(c.kind, c.number);
        // Has to follow the start, which puts the directions back to their defaults.
        if (c.before) c.before();
        GfxSetFlbEffectPosition(c.layer, 0, c.x, c.y);
        EXPECT_EQ(Element(c.checkLayer).pendingX, c.wantX);
        EXPECT_EQ(Element(c.checkLayer).pendingY, c.wantY);
    }

    // Position hold: the first point of ('m', 137) layer 2 stays.
    Start('m', 137);
    GfxSetFlbEffectPosition(2, 0, 30, 40);
    // The second point is ignored: x stays 2 * 30 - 16 = 44 and does not become 104.
    GfxSetFlbEffectPosition(2, 0, 60, 90);
    EXPECT_EQ(Element(2).pendingX, 44);
    EXPECT_EQ(Element(2).pendingY, 16);
    GfxSetFlbEffectPosition(1, 0, 60, 90);
    EXPECT_EQ(Element(1).pendingX, 104) << "only the held layer";
    Start('m', 137);
    GfxSetFlbEffectPosition(2, 0, 60, 90);
    EXPECT_EQ(Element(2).pendingX, 104) << "the hold ends with the effect";
}

TEST_F(FlbEffects, HandCorrectionsOfTheHandWeapons) {
    // ('w', 38) belongs to item 37, which here only the first hand holds.
    SetHands(0, 37, 1);
    GfxSetFlbEffectActor(0, 0, 0);
    Start('w', 38);
    GfxSetFlbEffectDirection(0, 0, -1, 1);  // the first hand: item 37
    GfxSetFlbEffectPosition(0, 0, 30, 40);
    // The hand that holds the weapon is drawn 24 lower: y 40 becomes 64.
    EXPECT_EQ(Element(0).pendingY, 2 * 64 - 64);
    GfxPlayFlbEffectAnimation(0, 0, 0);  // no data: no pending animation, so no extra 4
    // Direction 1 stands for the second hand, whose item 1 is not the weapon, so y stays at the
    // plain 2 * 40 - 64 = 16.
    GfxSetFlbEffectDirection(0, 0, 1, 1);  // the second hand: item 1
    GfxSetFlbEffectPosition(0, 0, 30, 40);
    EXPECT_EQ(Element(0).pendingY, 16);
    // The same item in both hands: 4 lower for animation 0 on the alternating hand only.
    SetHands(0, 37, 37);
    Put(Name("weapon", 38, "obj", false));
    // With data in the layer the animation 0 becomes pending, which the extra 4 depends on. The
    // effect is not started again, so the alternator keeps its value.
    GfxLoadFlbEffectLayer(0);
    GfxPlayFlbEffectAnimation(0, 0, 0);
    const int alternator = GfxFlbEffectHandAlternator();
    // The alternator may stand at either value by now, so the direction that counts as the
    // alternating hand is worked out from it.
    GfxSetFlbEffectDirection(0, 0, alternator ? 1 : -1, 1);
    GfxSetFlbEffectPosition(0, 0, 30, 40);
    EXPECT_EQ(Element(0).pendingY, 2 * 44 - 64);
    GfxSetFlbEffectDirection(0, 0, alternator ? -1 : 1, 1);
    GfxSetFlbEffectPosition(0, 0, 30, 40);
    EXPECT_EQ(Element(0).pendingY, 16);
}

TEST_F(FlbEffects, DirectionCorrections) {
    // ('m', 234) layer 1 and ('m', 233) layers 1 and 2 negate; ('m', 202) layer 1 also
    // sets layer 2.
    Start('m', 234);
    GfxSetFlbEffectDirection(1, 0, 1, 1);
    EXPECT_EQ(Element(1).pendingDirX, -1);
    // The value as given is kept beside the corrected one.
    EXPECT_EQ(Element(1).rawDirX, 1);
    Start('m', 233);
    GfxSetFlbEffectDirection(2, 0, -1, 1);
    EXPECT_EQ(Element(2).pendingDirX, 1);
    Start('m', 202);
    GfxSetFlbEffectDirection(1, 0, -1, 1);
    EXPECT_EQ(Element(2).pendingDirX, -1);
    // ('s', 1) and ('m', 2) layer 0 keep the first value of the effect.
    for (char kind : {'s', 'm'}) {
        Start(kind, kind == 's' ? 1 : 2);
        GfxSetFlbEffectDirection(0, 0, -1, 1);
        // Another element of the same layer gets the held value too: the hold belongs to the
        // layer, not to the element.
        GfxSetFlbEffectDirection(0, 5, 1, 1);
        EXPECT_EQ(Element(0, 5).pendingDirX, -1) << kind;
    }
    // ('s', 14) layer 0 takes layer 1's applied direction.
    Put(Name("summon", 14, "bg1", false));
    Start('s', 14);
    GfxLoadFlbEffectLayer(1);
    GfxSetFlbEffectDirection(1, 0, -1, 1);
    GfxPlayFlbEffectAnimation(1, 0, 1);
    // The frame turns layer 1's pending direction into the applied one, which is what layer 0
    // reads.
    Frame();
    GfxSetFlbEffectDirection(0, 0, 1, 1);
    EXPECT_EQ(Element(0).pendingDirX, -1);
    // Facing weapons and magic: -1 for facing 1, else 1.
    for (auto [kind, number] : {std::pair{'n', 6}, {'w', 23}, {'w', 92}, {'m', 5}, {'m', 246}}) {
        for (int facing : {0, 1}) {
            GfxSetFlbEffectActor(2, facing, 0);
            Start(kind, number);
            // The call passes the opposite of the wanted direction, so a value that went through
            // uncorrected would fail.
            GfxSetFlbEffectDirection(0, 0, facing == 1 ? 1 : -1, 1);
            EXPECT_EQ(Element(0).pendingDirX, facing == 1 ? -1 : 1) << kind << number;
        }
    }
    // 'n' 3 and 'w' 38..40 take the vertical direction; others keep it.
    Start('n', 3);
    GfxSetFlbEffectDirection(0, 0, 1, -1);
    // Elsewhere a vertical direction of -1 is dropped and 1 stays, as ('w', 41) shows just past
    // the end of the range.
    EXPECT_EQ(Element(0).pendingDirY, -1);
    Start('w', 41);
    GfxSetFlbEffectDirection(0, 0, 1, -1);
    EXPECT_EQ(Element(0).pendingDirY, 1);
}

TEST_F(FlbEffects, PriorityCorrections) {
    Start('m', 331);
    GfxSetFlbEffectPriority(0, 0, 3);
    EXPECT_EQ(Element(0).pendingPriority, 0);
    Start('m', 202);
    GfxSetFlbEffectPriority(2, 0, 0);
    // The given 0 is raised to 2 on this layer.
    EXPECT_EQ(Element(2).pendingPriority, 2);
    // ('m', 52): layer 2 takes the first layer-0 priority less one while held.
    Start('m', 52);
    // Two layer 0 priorities are given so that the first is the one held; the row of ('m', 52) for
    // layer 2 has the last word.
    GfxSetFlbEffectPriority(0, 0, 0);
    GfxSetFlbEffectPriority(0, 0, 3);
    GfxSetFlbEffectPriority(2, 0, 3);
    EXPECT_EQ(Element(2).pendingPriority, 2) << "the table row for bg3 still applies after the hold";
    for (auto [kind, number] : {std::pair{'m', 381}, {'m', 380}, {'n', 9}, {'w', 78}, {'w', 83}}) {
        Start(kind, number);
        GfxSetFlbEffectPriority(1, 0, 3);
        EXPECT_EQ(Element(1).pendingPriority, 0) << kind << number;
    }
    Start('m', 3);
    // In this mode layer 0 gets priority 1 whatever row it lacks, while the same 3 on layer 1 goes
    // through.
    GfxSetFlbEffectObjectMode(1);
    GfxSetFlbEffectPriority(0, 0, 3);
    EXPECT_EQ(Element(0).pendingPriority, 1) << "default-object mode";
    GfxSetFlbEffectPriority(1, 0, 3);
    EXPECT_EQ(Element(1).pendingPriority, 3);
}

TEST_F(FlbEffects, AnimationCorrections) {
    // Writes the plain file and loads it into the running effect. It has to follow Start, because
    // a start drops the data of every layer, and an animation below the object range is refused
    // without data.
    auto load = [&](char kind, int number, int layer) {
        Put(Name(KindName(kind), number, kLayerNames[layer], false));
        GfxLoadFlbEffectLayer(layer);
    };
    // ('m', 198) layer 1 animation 15 also starts 15 on layer 2; ('m', 202) repeats on 2.
    Start('m', 198);
    load('m', 198, 1);
    load('m', 198, 2);
    // 15 is asked for on layer 1 only; layer 2 needs data of its own for the copy to be accepted
    // there.
    GfxPlayFlbEffectAnimation(1, 0, 15);
    EXPECT_EQ(Element(2).pendingAnimation, 15);
    Start('m', 202);
    load('m', 202, 1);
    load('m', 202, 2);
    GfxPlayFlbEffectAnimation(1, 0, 4);
    EXPECT_EQ(Element(2).pendingAnimation, 4);
    // ('m', 278) layer 1: up to 14 become 2 and the direction follows the facing.
    GfxSetFlbEffectActor(0, 0, 0);
    Start('m', 278);
    load('m', 278, 1);
    // 14 is the highest animation that is replaced; 15 after it goes through as it is.
    GfxPlayFlbEffectAnimation(1, 0, 14);
    EXPECT_EQ(Element(1).pendingAnimation, 2);
    // The actor faces 0 here, which gives direction -1.
    EXPECT_EQ(Element(1).pendingDirX, -1);
    GfxPlayFlbEffectAnimation(1, 0, 15);
    EXPECT_EQ(Element(1).pendingAnimation, 15);
    // ('m', 331) layer 0: 2 and 3 negate the direction.
    Start('m', 331);
    load('m', 331, 0);
    GfxPlayFlbEffectAnimation(0, 0, 3);
    // No direction was given, so the default 1 is the one negated.
    EXPECT_EQ(Element(0).pendingDirX, -1);
    // ('m', 220) layer 1 plays 0 once its shade was set.
    Start('m', 220);
    load('m', 220, 1);
    // The same call before and after the shade: the first shows that 5 is allowed as long as no
    // shade was set.
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 5);
    GfxSetFlbEffectLayerShade(1, 1, 1, 1);
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 0);
    // ('s', 11) layer 1 after its light.
    Start('s', 11);
    load('s', 11, 1);
    GfxSetFlbEffectLayerLight(1, 1, 1, 1);
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 0);
    // ('s', 12): after layer 2 played 0, layer 1 always plays 0.
    Start('s', 12);
    load('s', 12, 1);
    load('s', 12, 2);
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 5);
    // Layer 2 playing 0 is what switches layer 1 over; the request for 5 on layer 1 is accepted
    // before it and becomes 0 after it.
    GfxPlayFlbEffectAnimation(2, 0, 0);
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 0);
    // ('s', 4) layer 1: 0 after frame 50.
    Start('s', 4);
    load('s', 4, 1);
    // After 50 updates 5 still plays; one more passes the limit, so the limit itself is not yet
    // included.
    for (int i = 0; i < 50; ++i) GfxUpdateFlbEffect();
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 5);
    GfxUpdateFlbEffect();
    GfxPlayFlbEffectAnimation(1, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 0);
    // ('s', 15): layer 1 plays 0 from frame 78, layer 2 from frame 114.
    Start('s', 15);
    load('s', 15, 1);
    load('s', 15, 2);
    // The 79th update is frame 78, where layer 1 changes and layer 2 does not yet. The 36 further
    // down make 115 updates, the last of them frame 114.
    for (int i = 0; i < 79; ++i) GfxUpdateFlbEffect();
    GfxPlayFlbEffectAnimation(1, 0, 5);
    GfxPlayFlbEffectAnimation(2, 0, 5);
    EXPECT_EQ(Element(1).pendingAnimation, 0);
    EXPECT_EQ(Element(2).pendingAnimation, 5);
    for (int i = 0; i < 36; ++i) GfxUpdateFlbEffect();
    GfxPlayFlbEffectAnimation(2, 0, 5);
    EXPECT_EQ(Element(2).pendingAnimation, 0);
    // ('m', 165) layer 0: blocks of 6 chosen by rand, each kept 1 to 6 calls.
    Start('m', 165);
    load('m', 165, 0);
    std::srand(11);
    // The draws are repeated here in the player's order, first the block and then how many calls
    // it is kept. Seeding again with the same number makes the player draw the same two values.
    const int r = std::rand() % 3, calls = std::rand() % 6 + 1;
    std::srand(11);
    for (int i = 0; i < calls; ++i) {
        GfxPlayFlbEffectAnimation(0, 0, 1);
        // Blocks 0, 1 and 2 turn animation 1 into 1, 7 and 13.
        EXPECT_EQ(Element(0).pendingAnimation, 1 + 6 * r);
    }
    GfxPlayFlbEffectAnimation(0, 0, 24);
    EXPECT_EQ(Element(0).pendingAnimation, 24) << "24 and above are kept";
    // ('m', 257) layer 2: 6 -> 2, 7 -> 4.
    Start('m', 257);
    load('m', 257, 2);
    GfxPlayFlbEffectAnimation(2, 0, 6);
    EXPECT_EQ(Element(2).pendingAnimation, 2);
    GfxPlayFlbEffectAnimation(2, 0, 7);
    EXPECT_EQ(Element(2).pendingAnimation, 4);
    // ('w', 0) layer 0 by the acting member's character.
    for (auto [sheet, want] : {std::pair{"battle/char03.bmp", 1}, {"battle/char0a.bmp", 2}, {"battle/char0f.bmp", 3},
                               {"battle/char01.bmp", 7}}) {
        // The two digits are hexadecimal, so these are characters 3, 10, 15 and 1; the last has no
        // replacement and keeps 7.
        MakeCharacterSheet(1, sheet);
        GfxSetFlbEffectActor(1, 0, 0);
        Start('w', 0);
        load('w', 0, 0);
        GfxPlayFlbEffectAnimation(0, 0, 7);
        EXPECT_EQ(Element(0).pendingAnimation, want) << sheet;
    }
    // Member 1's sheet; the TearDown releases member 0's slot only.
    GfxReleaseTextureSlot(19);
    // ('s', 14) ignores layer 0's 0 and 11 and layer 2's 0.
    Start('s', 14);
    load('s', 14, 0);
    GfxPlayFlbEffectAnimation(0, 0, 11);
    EXPECT_EQ(Element(0).pendingAnimation, -1);
    // The refused animation must not leave the element waiting for a sprite either.
    EXPECT_EQ(Element(0).awaitingSprite, 0);
    // Animation 30 switches the layer into default-object mode.
    Start('m', 3);
    // Accepted although the layer has no data, because this animation comes from the default
    // objects and not from the layer's file.
    GfxPlayFlbEffectAnimation(0, 0, 30);
    EXPECT_EQ(GfxFlbEffectLayer(0).defaultMode, 1);
    EXPECT_EQ(Element(0).pendingAnimation, 30);
    EXPECT_EQ(Element(0).awaitingSprite, 0);
}

TEST_F(FlbEffects, RewindsOfThePlayingBackground) {
    // A "_full" layer plays on by itself; these effects rewind it.
    auto playing = [&](char kind, int number, int layer) {
        // The full variant is written, so that the load marks the layer as full.
        Put(Name(KindName(kind), number, kLayerNames[layer], true));
        Start(kind, number);
        GfxLoadFlbEffectLayer(layer);
        GfxSetFlbEffectPriority(layer, 0, 0);
        GfxPlayFlbEffectAnimation(layer, 0, 1);
        // Five frames bring the timeline past 0, without which a rewind could not be seen.
        for (int i = 0; i < 5; ++i) Frame();
        // The layout still belongs to the player; the pointer is good only while the element keeps
        // this layout, so each effect below fetches a new one.
        return Element(layer).flb;
    };
    // The frame the timeline shows next: a rewind makes it 0.
    auto frameOf = [](const CFlb* flb) {
        // GetRootTimeline is not const, while the elements are handed out as const; the cast is
        // only used for reading.
        const CFlbPlayer& p = const_cast<CFlb*>(flb)->GetRootTimeline();
        // Right after a rewind there is no current frame, and the frame to come is the one that
        // tells the position.
        return p.currentFrame == CFlbPlayer::kNoFrame ? p.nextFrame : p.currentFrame;
    };
    // ('m', 145) layer 1: a new point.
    const CFlb* flb = playing('m', 145, 1);
    ASSERT_NE(flb, nullptr);
    ASSERT_GT(frameOf(flb), 0);
    GfxSetFlbEffectPosition(1, 0, 10, 20);
    EXPECT_EQ(frameOf(flb), 0);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_GT(frameOf(flb), 0);
    // Only a changed point rewinds; the game may send the same one every frame, and the animation
    // would then never get past its start.
    GfxSetFlbEffectPosition(1, 0, 10, 20);
    EXPECT_GT(frameOf(flb), 0) << "the same point again";
    // ('m', 8) layer 1: a black shade.
    flb = playing('m', 8, 1);
    // One colour part above 0 is not black, so the timeline runs on until the call with three
    // zeroes.
    GfxSetFlbEffectLayerShade(1, 1, 0, 0);
    EXPECT_GT(frameOf(flb), 0);
    GfxSetFlbEffectLayerShade(1, 0, 0, 0);
    EXPECT_EQ(frameOf(flb), 0);
    // ('m', 259) layer 2: animation 8.
    flb = playing('m', 259, 2);
    GfxPlayFlbEffectAnimation(2, 0, 8);
    EXPECT_EQ(frameOf(flb), 0);
    // ('m', 141) layer 1: a full layer loads its plain file for animations other than
    // 11 to 14 and takes the offset (15, 9).
    playing('m', 141, 1);
    // Written only after the full file was loaded, so that the player finds a plain file when it
    // changes over.
    Put(Name("magic", 141, "bg1", false));
    // 12 lies in the range 11 to 14, so the full layer stays.
    GfxPlayFlbEffectAnimation(1, 0, 12);
    EXPECT_EQ(GfxFlbEffectLayer(1).full, 1);
    EXPECT_EQ(GfxFlbEffectLayer(1).offsetX, 0);
    EXPECT_EQ(Element(1).pendingX, 2 * 8 - 16) << "placed at (8, 32)";
    GfxPlayFlbEffectAnimation(1, 0, 3);
    // Animation 3 lies outside that range and replaces the full data with the plain file.
    EXPECT_EQ(GfxFlbEffectLayer(1).full, 0);
    EXPECT_EQ(GfxFlbEffectLayer(1).offsetX, 240);  // its table row
}

TEST_F(FlbEffects, DefaultAndReferenceObjectsMoveWithTheLayerOffset) {
    // The default and reference objects come in with layer 0's load, so their files have to exist
    // before it.
    PutObjects();
    Put(Name("magic", 3, "obj", false));
    Start('m', 3);
    GfxLoadFlbEffectLayer(0);
    // The offset is set before the position, which subtracts it: the move of the objects then adds
    // it again.
    GfxSetFlbEffectLayerOffset(0, 2, 3);  // (32, 48)
    GfxSetFlbEffectObjectMode(0);
    GfxSetFlbEffectPosition(0, 0, 58, 72);  // (100, 80) less the offset: (68, 32)
    GfxPlayFlbEffectAnimation(0, 0, 25);    // object 1: (a, b) = (16, 16)
    Frame();
    EXPECT_EQ(Element(0).defaultObject, 1);
    EXPECT_EQ(Element(0).objectIndex, 1);
    // The pending 68 plus the offset 32 less the object's own 16 gives 84; y is 32 + 48 - 16 = 64.
    EXPECT_EQ(Element(0).x, 68 + 32 - 16);
    EXPECT_EQ(Element(0).y, 32 + 48 - 16);
    ASSERT_NE(Element(0).flb, nullptr);

    // The reference object outside default-object mode.
    Start('m', 3);
    GfxLoadFlbEffectLayer(0);
    GfxSetFlbEffectLayerOffset(0, 2, 3);
    GfxSetFlbEffectPosition(0, 0, 58, 72);
    GfxPlayFlbEffectAnimation(0, 0, 29);
    // Outside default-object mode the element has to be bound to a sprite; sprite 0 keeps the
    // state on element 0, where it is read below.
    Bind(0, 0);
    Frame();
    EXPECT_EQ(Element(0).referenceObject, 1);
    // The reference object subtracts 32 across and 16 down, against 16 and 16 for object 1, so x
    // comes to 68.
    EXPECT_EQ(Element(0).x, 68 + 32 - 32);
    EXPECT_EQ(Element(0).y, 32 + 48 - 16);
}

// Layer 0's file brings the default and reference objects, but the background layers
// make layouts on them too; a reload of layer 0 while those play replaces the objects.
// (The layouts kept reading the freed objects under AddressSanitizer.)
TEST_F(FlbEffects, ReloadingLayerZeroLeavesNoLayoutOnTheObjectsItReplaces) {
    PutObjects();
    Put(Name("magic", 3, "obj", false));
    Start('m', 3);
    GfxLoadFlbEffectLayer(0);
    // Used before and after the reload: one animation on each background layer and a frame to
    // build the layouts. Neither layer has a file of its own, so what they show rests on the
    // objects alone.
    const auto play = [] {
        GfxPlayFlbEffectAnimation(1, 0, 30);  // layer 1 into default-object mode: object 5
        GfxPlayFlbEffectAnimation(2, 0, 29);  // layer 2: the reference object
        Frame();
    };
    play();
    ASSERT_EQ(Element(1).defaultObject, 1);
    ASSERT_EQ(Element(2).referenceObject, 1);
    ASSERT_NE(Element(1).flb, nullptr);
    ASSERT_NE(Element(2).flb, nullptr);
    // The drawers stay with their elements through the reload, so the counts are taken here and
    // compared with at the end.
    const int flushes1 = DrawerOf(Element(1))->flushes, flushes2 = DrawerOf(Element(2))->flushes;

    // Frees the old objects, so every layout made on them must be gone by the time this returns,
    // on the other layers too.
    GfxLoadFlbEffectLayer(0);
    EXPECT_EQ(Element(1).flb, nullptr);
    EXPECT_EQ(Element(2).flb, nullptr);
    EXPECT_EQ(Element(1).defaultObject, 0);
    EXPECT_EQ(Element(2).referenceObject, 0);
    play();  // remade on the new objects
    EXPECT_EQ(Element(1).defaultObject, 1);
    // Animation 30 shows object 5, the last of the six.
    EXPECT_EQ(Element(1).objectIndex, 5);
    EXPECT_EQ(Element(2).referenceObject, 1);
    // One flush more than before the reload: the new layout was stepped once, and the reload
    // itself sent nothing to the drawer.
    EXPECT_EQ(DrawerOf(Element(1))->flushes, flushes1 + 1);
    EXPECT_EQ(DrawerOf(Element(2))->flushes, flushes2 + 1);
}

TEST_F(FlbEffects, CharacterSheetSlotForEffect324) {
    // Member 5's sheet goes to slot 18 + 5 = 23, and 0c in its name is character 12.
    MakeCharacterSheet(5, "battle/char0c.bmp");
    // Names the party slot the effect looks at; its character id is then searched for among the
    // loaded sheets.
    EmuMapWrite8(0x02006112, 2);
    SetSlotCharacters(12, 3);  // the effect's party slot 2 holds character 12
    EXPECT_EQ(GfxFindCharacterSheetSlot(), -1) << "no effect";
    Start('m', 324);
    EXPECT_EQ(GfxFindCharacterSheetSlot(), 23);
    // Character 12 is now in the other slots only, so a search through the whole party instead of
    // slot 2 would wrongly find slot 23.
    SetSlotCharacters(3, 12);
    EXPECT_EQ(GfxFindCharacterSheetSlot(), -1) << "character 3's sheet is not loaded";
    Start('m', 325);
    // The characters are back as in the case that succeeded, so only the number 325 can be the
    // reason for -1.
    SetSlotCharacters(12, 3);
    EXPECT_EQ(GfxFindCharacterSheetSlot(), -1);
    GfxReleaseTextureSlot(23);
}

}  // namespace

}  // namespace flb_effects_test
