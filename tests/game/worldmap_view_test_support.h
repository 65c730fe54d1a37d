// Shared fixture of the world-map view tests: clean work RAM, internal RAM and ROM, frames
// ended without a host (each raises the frame tick the waits look for), a frame budget
// that unwinds a loop that never ends, a hook inside the real travel update's steering,
// and the real ground view counted and steered from the frame hook.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_views.h"
#include "support/battle_set_ups.h"
#include "support/lzss_encoder.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "render/world_scene.h"
#include "support/rom_image.h"
#include "support/field_win_screens.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"

namespace wmtest {

using Bytes = std::vector<uint8_t>;

inline uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
inline void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// Places of the world map the tests read and plant.
constexpr uint32_t kViewFlags = 0x0200001E;
constexpr uint32_t kExitRequest = 0x02000019, kViewKind = 0x02000020, kTarget = 0x02000022;
constexpr uint32_t kBrightness = 0x02000023, kTick = 0x02000024, kAltitude = 0x0200002F;
constexpr uint32_t kPositionX = 0x02000034, kPositionY = 0x02000038, kHeading = 0x02000073;
constexpr uint32_t kHorizonShift = 0x02000083, kHorizonBase = 0x02000085, kHorizonLines = 0x02000087;
constexpr uint32_t kScene = 0x020000CA, kScriptFlags = 0x020000E7, kScriptPointer = 0x020000EA;
constexpr uint32_t kExitVehicle = 0x020000F1, kExitMap = 0x020000F4, kExitPosition = 0x0200001C;
constexpr uint32_t kPresetHeading = 0x020011F2, kPresetAltitude = 0x020011F4, kState = 0x020011F6;
constexpr uint32_t kVehicle = 0x020011FA, kLeaderGraphics = 0x020011FB, kLeaderPalette = 0x020011FC;
constexpr uint32_t kPendingScript = 0x020011FD, kStatus = 0x02001DD1, kStatus2 = 0x02001DD2;
constexpr uint32_t kFlags440 = 0x02001EB7, kFlags456 = 0x02001EB9, kWorldPosition = 0x02001F60;
constexpr uint32_t kDestination = 0x02001F64, kFieldEntry = 0x02001F66, kFacing = 0x02001F68;
constexpr uint32_t kCurrentMusic = 0x02001F80, kSoundCommand = 0x02001300;
constexpr uint32_t kInidisp = 0x03007100;
// A byte of the field's work block and its place in the save area the views keep it in.
constexpr uint32_t kBlockByte = 0x02000600, kSavedBlockByte = 0x0200F200;

// Thrown by the frame hook when a test's frame budget is spent.
struct FrameBudgetSpent {};

inline int g_frames = 0;
inline int g_frameBudget = 3000;
inline std::function<void()> g_onFrame;
// Called inside each travel update with the number of the call (1 first): the real update
// steers the vehicle, and the last interface call of its steering, made once a frame on
// foot and in the air, applies the navigation hint's visibility, which shows or hides the
// hint's question bubble; a watching screen stands in for that bubble and runs this, so
// a test can plant what the steering would leave.
inline std::function<void(int)> g_travel;
inline int g_travelCalls = 0;
inline void TravelUpdate() {
    ++g_travelCalls;
    if (g_travel) g_travel(g_travelCalls);
}

// The watching screen: the hint shows its bubble and enables its input, or hides it and
// disables its input, once each time its visibility is applied.
class SteeringWatch : public cUiFlbBase {
public:
    bool EnableInput(bool restore) override {
        if (!restore) TravelUpdate();
        return cUiFlbBase::EnableInput(restore);
    }
    bool DisableInput(bool save) override {
        if (!save) TravelUpdate();
        return cUiFlbBase::DisableInput(save);
    }
};
constexpr int kHintRow = 30, kBubbleRow = 241;
// Layouts for the hint, its press effects and bubble, so that the steering opens it.
inline void WriteHintLayouts(const render_test::DataFolder& folder) {
    std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
    for (int row : {kHintRow, 196, 197, kBubbleRow}) rows.push_back({row, {}});
    EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
}
// Puts the watching screen in place of the bubble of the open hint, once each hint: the
// first application of a new hint's visibility, in the frame that opens it, is unseen.
inline void WatchHint() {
    cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return;
    cUiFlbFieldQuestion* hint = nullptr;
    int watch = 0;
    for (const auto& r : mgr->Records()) {
        // The newest hint: a screen fixture that forgets the open one leaves it behind.
        if (auto* h = dynamic_cast<cUiFlbFieldQuestion*>(r.screen)) hint = h;
        if (watch == 0 && dynamic_cast<SteeringWatch*>(r.screen) != nullptr) watch = r.handle;
    }
    if (hint == nullptr || (watch != 0 && hint->bubble == watch)) return;
    if (watch == 0) watch = mgr->CreateScreen(new SteeringWatch, -1, nullptr, UiScreenTable[kBubbleRow].layoutPath, 0);
    if (watch <= 0) return;
    if (hint->bubble > 0 && hint->bubble != watch) UiDestroyScreen(hint->bubble);
    hint->bubble = watch;
    hint->bubbleObject = UiGetScreen(watch);
}

// The real ground view, seen from the frame hook: at the first frame of each ground view
// (view kind 3, its opening's heading of 0 not yet marked) the hook counts it and does
// what the test asks through g_ground (the number of the view, 1 first), by default what
// its own travel code does at a map edge: ask to leave for the field.
constexpr uint16_t kGroundViewSeen = 0x7A7A;
inline bool g_groundSeen = false;
inline int g_groundViews = 0;
inline std::function<void(int)> g_ground;

inline int FrameHook() {
    if (battletrace::BattleFrame()) return 1;
    ++g_frames;
    WatchHint();
    if (g_onFrame) g_onFrame();
    if (R8(kViewKind) == 3 && R16(kHeading) != kGroundViewSeen) {
        g_groundSeen = true;
        W16(kHeading, kGroundViewSeen);
        ++g_groundViews;
        if (g_ground) {
            g_ground(g_groundViews);
        } else {
            W8(kExitRequest, 0xFF);
        }
    }
    if (g_frames > g_frameBudget) throw FrameBudgetSpent{};
    return 1;
}
class WorldMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        savedTables_ = EmuLineTables;
        savedMode_ = EmuScreenMode;
        savedStack_ = EmuStackPointer;
        PendingReset();
        g_frames = 0;
        g_frameBudget = 3000;
        g_onFrame = nullptr;
        g_travel = nullptr;
        g_travelCalls = 0;
        g_groundSeen = false;
        g_groundViews = 0;
        g_ground = nullptr;
        EmuEndFrameHook = &FrameHook;
        // A UI manager on which the steering opens the navigation hint for real.
        folder_ = std::make_unique<render_test::DataFolder>();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        WriteHintLayouts(*folder_);
        UiFlags = 0;  // an earlier test's keep-closed bit would keep the hint shut
        UiResetFieldNavigationState();
        OpenWatchedHint();
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        WmSetFocusWait(nullptr);
        g_onFrame = nullptr;
        g_travel = nullptr;
        g_ground = nullptr;
        GfxLeaveWorld3d();  // the openings select world-map screen modes, which load the 3-D scene
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        EmuLineTables = savedTables_;
        EmuScreenMode = savedMode_;
        EmuStackPointer = savedStack_;
        PendingReset();
        UiNaviHintClose();
        UiResetFieldNavigationState();
        UiFlags = 0;
        // A screen fixture inside the test may have taken the manager down already.
        cUiMgr* mgr = UiGetMgr();
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
        folder_.reset();
    }
    // The view is entered from the field, where the hint is up: it is opened and watched
    // before the view starts, so that the first steering frame is seen too.
    static void OpenWatchedHint() {
        UiNaviHintOpen();
        WatchHint();
    }
    static void Reset() {
        PendingReset();
        OpenWatchedHint();
        g_frames = 0;
        g_travelCalls = 0;
        g_groundSeen = false;
        g_groundViews = 0;
        // A case starts with no script: one handed back by an earlier case would run
        // for real from the empty ROM.
        for (uint32_t i = 0; i < 3; ++i) W8(kPendingScript + i, 0);
        W8(kScriptFlags, 0);
    }

    RomImageSandbox rom_;
    std::unique_ptr<render_test::DataFolder> folder_;
    std::vector<uint8_t> savedWram_, savedIram_;
    decltype(EmuLineTables) savedTables_{};
    uint8_t savedMode_ = 0;
    uint32_t savedStack_ = 0;
};

// The travel code asks the running view to leave at its first update.
inline void LeaveAtOnce(int) { W8(kExitRequest, 0xFF); }

// Plants a packed block holding `data` at ROM `address` and points entry `entry` of the
// views' graphics pointer table at it (the pointers name the block's place before the
// world map's data was moved down by 0xE81B2).
inline void PlantGraphicsEntry(uint32_t entry, uint32_t address, const Bytes& data) {
    const Bytes packed = LzssEncode(data);
    std::memcpy(&RomImageSandbox::At(address), packed.data(), packed.size());
    const uint32_t game = 0x800000 + (address - 0x08000000 + 0xE81B2);
    RomImageSandbox::At(0x0873AE8C + 3 * entry) = game & 0xFF;
    RomImageSandbox::At(0x0873AE8C + 3 * entry + 1) = (game >> 8) & 0xFF;
    RomImageSandbox::At(0x0873AE8C + 3 * entry + 2) = (game >> 16) & 0xFF;
}

inline Bytes Filled(size_t count, uint8_t value) { return Bytes(count, value); }

// The state flags as the entry hands them to the ground view, read back at the view's
// first frame. The arrival bit (0x10) is still unspent then; the keep bits (0x04 the map
// data, 0x08 the metatiles) are spent as the view loads its graphics, and each shows as
// the load the view left out. `PlantMapAndTileBlocks` gives those loads something to
// write (blocks of zeros, as cleared work RAM holds) and `MarkMapAndTiles`, called once
// the view before the ground view has loaded its own, leaves a mark where each load goes.
constexpr uint32_t kMapData = 0x02010000, kMetatiles = 0x02006F50;
constexpr uint8_t kKeptMark = 0xEE;
inline void PlantMapAndTileBlocks() {
    const uint32_t entries[] = {3, 4, 8, 10};  // map data and metatiles of either world
    for (uint32_t i = 0; i < 4; ++i) PlantGraphicsEntry(entries[i], 0x08180000 + 0x1000 * i, Bytes(8, 0));
}
inline void MarkMapAndTiles() {
    W8(kMapData, kKeptMark);
    W8(kMetatiles, kKeptMark);
}
inline uint8_t StateHandedToGround() {
    uint8_t state = R8(kState) & ~0x0C;
    if (R8(kMapData) == kKeptMark) state |= 0x04;
    if (R8(kMetatiles) == kKeptMark) state |= 0x08;
    return state;
}

}  // namespace wmtest
