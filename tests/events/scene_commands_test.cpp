// Event timers, the event flash, and the scenes an event runs inside the command: three
// cinematics, the rail ride, the ending with its scene-wait bookkeeping and the closing
// screen.
#include <algorithm>

#include "event_test_support.h"
#include "game/ending/ending_run.h"
#include "game/events/handoff_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "app/app.h"
#include "render/bg_layers.h"
#include "render/mosaic.h"
#include "render/palette_effects.h"
#include "render/scanline_layers.h"
#include "support/hook_screens.h"
#include "wram/native.h"

namespace scene_commands_test {

namespace {

using Names = std::vector<std::string>;

double g_now = 0;
double FakeClock() { return g_now += 0.5; }  // every read moves half a second on
void NoPump() {}

// Every end of frame logs itself; the first one inside a scene command comes after the
// zero page was saved (the second after it came back), and scribbles over the zero page
// as a scene using it would.
int g_frames = 0;
int ScribblingFrame() {
    PendingCall("EmuEndFrame", 0);
    if (g_frames++ == 0)
        for (uint32_t a = 0x02000000; a < 0x02000100; ++a) EmuMapWriteByte(a, 0xA5);
    return 1;
}

// The field mode entry asks the renderer to compose both layer pictures again: a request
// cleared when a scene starts and standing afterwards shows that the field mode came back.
void ClearLayerRequests() {
    for (FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) b.stripForce = 0;
}
bool LayerRequestsStand() {
    const FieldAtlas& a = GfxGetFieldAtlas();
    return a.buffers[0].stripForce != 0 && a.buffers[1].stripForce != 0;
}

// The ending's own frames: the first scribbles as above, the second (inside the ending)
// clears the layer requests as the scene's pending stand-in does for the cinematics.
int EndingFrame() {
    if (g_frames == 1) ClearLayerRequests();
    return ScribblingFrame();
}
// Stops an ending run after the frame it is in.
int g_endingFrames = 0;
int EndingEndsAtOnce() {
    ++g_endingFrames;
    EmuMapWriteByte(0x02000026, 0xFF);
    return 1;
}

class SceneCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // A scene an earlier test ran may leave its grassland floor standing; the ending
        // would take it down in a frame of its own.
        if (EndFloorActive) GfxDestroyMode7Floor();
        GfxSetMode7FloorEnabled(0);
        EndFloorActive = 0;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        EmuSetBridgeClock(nullptr);
        EmuSetWaitPump(nullptr);
        EventTest::TearDown();
    }
    void Fresh() {
        TearDown();
        SetUp();
    }
    static std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(Byte(a + i));
        return out;
    }
    static Names Among(const Names& wanted) {
        Names out;
        for (const std::string& n : CallNames())
            if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) out.push_back(n);
        return out;
    }
};

TEST_F(SceneCommands, StartTimer) {
    Load("A0 11 22 33 44 0D\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 6);
    EXPECT_EQ(Bytes(0x0200119A, 6), (std::vector<uint8_t>{0x0D, 0x11, 0x22, 0x33, 0x44, 0x01}));
    EXPECT_EQ(Bytes(0x02001188, 18), std::vector<uint8_t>(18, 0)) << "timers 0-2 untouched";
    EXPECT_EQ(Byte(0x0200001A), 0x0C);
    // Maps 0x18C and 0x18D double a count of 0x40 of timer 0.
    for (uint16_t map : {0x18B, 0x18C, 0x18D}) {
        Fresh();
        wram::kFieldMapNumber.Set(map);
        Load("A0 40 00 01 02 00\nFF");
        EvtRunEventScript();
        EXPECT_EQ(EmuMapRead16(0x02001189), map == 0x18B ? 0x40 : 0x80) << map;
    }
}

TEST_F(SceneCommands, ClearTimerStaysInsideTheTimerBlock) {
    struct Case {
        uint8_t t;
        uint32_t first;  // the timer cleared
    };
    for (const Case& c : {Case{2, 0x02001194}, Case{0, 0x02001188}, Case{0x2B, 0x0200119A}, Case{0xFF, 0x0200119A}}) {
        Fresh();
        for (uint32_t a = 0x02001188; a < 0x02001300; ++a) EmuMapWriteByte(a, 0x5A);
        char listing[16];
        std::snprintf(listing, sizeof listing, "A1 %02X\nFF", c.t);
        Load(listing);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + 2);
        for (uint32_t a = 0x02001188; a < 0x02001300; ++a)
            EXPECT_EQ(Byte(a), a >= c.first && a < c.first + 6 ? 0 : 0x5A) << std::hex << a << " t " << int(c.t);
    }
}

TEST_F(SceneCommands, EventFlashAndScreenEffects) {
    hookscreens::Screens screens;
    for (uint32_t e = 0; e < 4; ++e) EmuMapWriteByte(0x02000763 + 4 * e + 2, 9);
    // The flash's end clears the window lines of the next buffer and puts the flash colour
    // back to its base.
    wram::kFieldWindowBufferToggle.Set(4);
    EmuMapWrite16(wram::kFieldWindowBufferA + 2 * 100, 0x5555);
    EmuMapWrite16(wram::kFieldWindowBufferB + 2 * 100, 0x5555);
    uint8_t* colour = GfxOverlayColour(0);
    colour[0] = colour[1] = colour[2] = 0;
    Load("A7 03\nA6\nA2\nFF");
    EvtRunEventScript();
    EXPECT_EQ(wram::kFieldWindowBufferToggle.Get(), 5);
    EXPECT_EQ(EmuMapRead16(wram::kFieldWindowBufferB + 2 * 100), 0);
    EXPECT_EQ(EmuMapRead16(wram::kFieldWindowBufferA + 2 * 100), 0x5555);
    EXPECT_EQ((std::vector<int>{colour[0], colour[1], colour[2]}), (std::vector<int>{0x4A, 0x6E, 0x92}));
    EXPECT_EQ(Pointer(), kScriptBase + 4);
    EXPECT_EQ(EmuMapRead16(0x0200077F), 123);
    EXPECT_EQ(Byte(0x02000781), 0) << "on, then off again";
    for (uint32_t e = 0; e < 4; ++e) EXPECT_EQ(Byte(0x02000763 + 4 * e + 2), 0);
    EXPECT_FALSE(screens.Live(hookscreens::kEventFlashRow)) << "the flash is gone again";
    // A flash opens in the renderer's event colour (overlay colour A).
    colour[0] = 0x11, colour[1] = 0x22, colour[2] = 0x33;
    Load("A7 05\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02000781), 1);
    EXPECT_EQ(EmuMapRead16(0x0200077F), 205);
    const std::vector<cUiFlbBase*> flash = screens.All(UiScreenTable[hookscreens::kEventFlashRow].id);
    ASSERT_EQ(flash.size(), 1u);
    ASSERT_NE(flash[0]->Layout(), nullptr);
    const int16_t* mul = flash[0]->Layout()->overrides.colour.mul;
    EXPECT_EQ((std::vector<int>{mul[0], mul[1], mul[2], mul[3]}), (std::vector<int>{0x11, 0x22, 0x33, 255}));
    GfxResetOverlayColourA();
}

TEST_F(SceneCommands, ScenesRunInsideTheZeroPageBracket) {
    struct Case {
        const char* listing;
        const char* scene;
        uint32_t length;
    };
    // The ending is built: scene 2's chain runs its 257 frames and the one that releases its
    // floor picture between the bracket's two.
    for (const Case& c : {Case{"BA 02", "EndRunEnding", 2}}) {
        SCOPED_TRACE(c.scene);
        Fresh();
        EmuMapWriteByte(0x03007183, 0);
        EmuMapWriteByte(0x02001E80 + 0x60 + 9, 0xFF);  // page 3, flags 72-79
        EmuMapWriteByte(0x02001E80 + 0x60 + 10, 0xFF);
        EmuMapWriteByte(0x020000C0, 0x77);
        g_frames = 0;
        EmuEndFrameHook = EndingFrame;
        EmuScreenMode = kScreenModeNone;
        Load(std::string(c.listing) + "\nD0 01\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EmuEndFrameHook = nullptr;
        EXPECT_EQ(Pointer(), kScriptBase + c.length + 2) << "the next command ran in the same call";
        EXPECT_EQ(Byte(0x020000C0), 0x77) << "the zero page came back";
        // The field mode entry after the scene asks the renderer for both layer pictures.
        EXPECT_EQ(EmuScreenMode, kScreenModeField) << "the field mode came back";
        EXPECT_TRUE(LayerRequestsStand()) << "after the scene";
        const Names order(1 + 257 + 1 + 1, "EmuEndFrame");
        EXPECT_EQ(Among({"EmuEndFrame"}), order);
        EXPECT_EQ(Byte(0x03007183), 0x7E) << "the ending ran";
        EXPECT_EQ(Byte(0x02001E80 + 0x60 + 9), 0xFF) << "flags 72-79";
        EXPECT_EQ(Byte(0x02001E80 + 0x60 + 10), 0xFF) << "flag 80";
    }
}

// A demo's frames are the ones its frame step ends (its frame flag stands in the host
// frame); A held in the opening's skips it.
std::vector<bool> g_demoFrames;
int DemoFrame() {
    ScribblingFrame();
    const bool demo = EmuMapReadByte(0x02000017) == 0x81;
    if (demo && (g_demoFrames.empty() || !g_demoFrames.back())) ClearLayerRequests();
    g_demoFrames.push_back(demo);
    if (EmuScreenMode == kScreenModeOpening) EmuMapWrite16(0x03007218, 0x0080);  // A
    return 1;
}

TEST_F(SceneCommands, TheCinematicsRunInsideTheZeroPageBracket) {
    struct Case {
        const char* listing;
        long frames;
        uint8_t skipped;
        bool clearsFlags;  // event flags 76-80 after the world's destruction
    };
    for (const Case& c : {Case{"AA", 2 + 15, 0xFF, false}, Case{"A8", 694, 0, false}, Case{"AD", 1037, 0, true}}) {
        SCOPED_TRACE(c.listing);
        Fresh();
        EmuMapWriteByte(0x02001E80 + 0x60 + 9, 0xFF);  // page 3, flags 72-79
        EmuMapWriteByte(0x02001E80 + 0x60 + 10, 0xFF);
        EmuMapWriteByte(0x020000C0, 0x77);
        g_frames = 0;
        g_demoFrames.clear();
        EmuEndFrameHook = DemoFrame;
        EmuScreenMode = kScreenModeNone;
        Load(std::string(c.listing) + "\nD0 01\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EmuEndFrameHook = nullptr;
        EmuMapWrite16(0x03007218, 0);
        EXPECT_EQ(Pointer(), kScriptBase + 3) << "the next command ran in the same call";
        EXPECT_EQ(Byte(0x020000C0), 0x77) << "the zero page came back";
        EXPECT_EQ(EmuScreenMode, kScreenModeField) << "the field mode came back";
        EXPECT_TRUE(LayerRequestsStand()) << "after the cinematic";
        EXPECT_EQ(Byte(0x02000200), c.skipped);
        // A frame before the cinematic, its frames, a frame after.
        ASSERT_GE(g_demoFrames.size(), 3u);
        EXPECT_FALSE(g_demoFrames.front());
        EXPECT_FALSE(g_demoFrames.back());
        EXPECT_EQ(std::count(g_demoFrames.begin(), g_demoFrames.end(), true), c.frames);
        EXPECT_EQ(Byte(0x02001E80 + 0x60 + 9), c.clearsFlags ? 0x0F : 0xFF) << "flags 76-79";
        EXPECT_EQ(Byte(0x02001E80 + 0x60 + 10), c.clearsFlags ? 0xFE : 0xFF) << "flag 80";
    }
}

TEST_F(SceneCommands, EndingSceneWaitBookkeeping) {
    EmuSetBridgeClock(FakeClock);
    EmuSetWaitPump(NoPump);
    struct Case {
        uint8_t e;
        uint16_t code;       // PortSceneWaitCode before the ending
        bool waits;          // the clock ran on while the command waited
        int frames;          // the ending's own: a credit opener shows one inside its scene
                             // step, a floor shot's picture is released in one more
    };
    for (const Case& c : {Case{7, 7, false, 1}, Case{45, 0xFFFF, false, 2}, Case{5, 5, true, 2}, Case{32, 32, true, 2},
                          Case{9, 9, true, 2}}) {
        SCOPED_TRACE(int(c.e));
        Fresh();
        EmuSetBridgeClock(FakeClock);
        EmuSetWaitPump(NoPump);
        g_now = 1000;
        EmuMarkTime();
        g_now = 1001;  // one second since the mark
        g_endingFrames = 0;
        EmuMapWriteByte(0x03007183, 0);
        EmuEndFrameHook = EndingEndsAtOnce;
        char listing[16];
        std::snprintf(listing, sizeof listing, "BA %02X\nFF", c.e);
        Load(listing);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + 2);
        EXPECT_EQ(PortSceneWaitCode, c.code);
        EXPECT_EQ(Byte(0x02000201), c.e) << "the ending number";
        EXPECT_EQ(g_endingFrames, 2 + c.frames) << "the bracket's two frames and the ending's";
        EXPECT_EQ(Byte(0x03007183), 0x7E) << "the ending ran";
        if (!c.waits) {
            EXPECT_LT(g_now, 1003);
        } else {
            // The wait ends by the clock: the scene's seconds since the mark, at most ten
            // seconds of waiting.
            const double expectedEnd = 1000 + std::min<double>(c.e == 5 ? 102 : c.e == 32 ? 5 : 11, 11);
            EXPECT_GE(g_now, expectedEnd - 0.01);
            EXPECT_LE(g_now, expectedEnd + 2.5);
        }
    }
    // A marking ending sets the mark the next wait counts from; other endings keep the old
    // mark, long past, so the wait ends at once.
    for (auto [e, marks] : {std::pair{0x02, true}, std::pair{0x87, true}, std::pair{0x86, false}}) {
        SCOPED_TRACE(e);
        Fresh();
        EmuSetBridgeClock(FakeClock);
        EmuSetWaitPump(NoPump);
        g_now = 1000;
        EmuMarkTime();
        g_now = 5000;
        EmuEndFrameHook = EndingEndsAtOnce;
        char listing[16];
        std::snprintf(listing, sizeof listing, "BA %02X\nBA 20\nFF", e);
        Load(listing);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + 4);
        EXPECT_GE(g_now, marks ? 5005 : 5000);
        EXPECT_LT(g_now, marks ? 5008 : 5003);
    }
}

TEST_F(SceneCommands, RailRide) {
    // The ride answers 0 on both of its ways out (the end of its track, a lost battle);
    // with no track registered it ends at its first step.
    Fresh();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    const uint32_t stack = EmuStackPointer;
    EmuMapWriteByte(0x020000C0, 0x77);
    g_frames = 0;
    EmuEndFrameHook = ScribblingFrame;
    ClearLayerRequests();
    Load("AE\nD0 01\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EmuEndFrameHook = nullptr;
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(Pointer(), kScriptBase + 3);
    EXPECT_EQ(Byte(0x020000C0), 0x77);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7F);
    EXPECT_TRUE(LayerRequestsStand()) << "the field mode came back";
}

// The closing screen runs frames until a touch or a button, or until the host stops: the
// first of its frames stops the host.
int32_t g_running = 0;
int StopHostFrame() {
    AppRunningFlag = 0;
    return 1;
}

TEST_F(SceneCommands, ClosingScreenAsksForMap223) {
    g_running = AppRunningFlag;
    EmuEndFrameHook = StopHostFrame;
    ClearLayerRequests();
    Load("BB\nD0 01\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EmuEndFrameHook = nullptr;
    AppRunningFlag = g_running;
    EXPECT_EQ(Pointer(), kScriptBase + 1) << "the run ends";
    EXPECT_EQ(Byte(0x02001E80) & 0x02, 0);
    EXPECT_EQ(EmuMapRead16(0x02001F64), 223);
    EXPECT_EQ(Byte(0x02001FC0), 7);
    EXPECT_EQ(Byte(0x02001FC1), 32);
    EXPECT_EQ(Byte(0x020011FA), 0xE0);
    EXPECT_EQ(Byte(0x02000084), 1);
    EXPECT_EQ(Byte(0x02000058), 0);
    EXPECT_TRUE(LayerRequestsStand()) << "the field mode came back";
}

TEST_F(SceneCommands, RebuildCharacters) {
    EmuMapWrite16(0x02001FA6, 41 * 3);
    Load("AC\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Byte(Record(3) + 21), 2) << "the saved leader is under player control";
    EXPECT_EQ(Byte(0x020011FA), 0x80);
    EXPECT_EQ(Byte(0x02000084), 1);
}

}  // namespace

}  // namespace scene_commands_test
