// The ground view's two seams: the party walks in after a landing (entry sequence) and
// boards the flying vehicle before a take-off (exit sequence). The world-map objects move
// under their own scripts; these routines set their start values, run the frames and
// fade the screen, and wait for the objects' signal.
#include <cstdio>

#include "game/worldmap/ground_view.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/native.h"
#include "wram/worldmap.h"

uint32_t WmGroundSequenceFrameLimit = 18000;  // five minutes of frames

namespace {

using namespace wram::wm;

// The metasprite number of scene sprite entry 1.
constexpr EmuWord kSceneSprite1{kWmSceneSpriteList + 8};

constexpr uint8_t kGroundScene = 3, kEntryScene = 9, kExitScene = 6;
constexpr uint16_t kBoardedSignal = 0x3C0;

// The status word and data bank are kept across each sequence.
struct KeptState {
    KeptState() : flags(EmuFlags), dataBank(EmuRegisterFileHost()[kEmuRegDataBank]) {}
    ~KeptState() {
        EmuFlags = flags;
        EmuRegisterFileHost()[kEmuRegDataBank] = dataBank;
    }
    uint32_t flags;
    uint8_t dataBank;
};

// True once a sequence has run its frame limit: it then ends as its objects' signal
// would have ended it, said once.
bool g_entryLimitSaid = false, g_exitLimitSaid = false;

bool OverLimit(uint32_t frames, const char* which, bool& said) {
    if (frames < WmGroundSequenceFrameLimit) return false;
    if (!said) {
        said = true;
        std::fprintf(stderr, "[worldmap] the ground %s sequence got no signal from its objects in %u frames; it ends\n",
                     which, frames);
    }
    return true;
}

}  // namespace

extern "C" {

void WmRunGroundEntrySequence() {
    KeptState kept;
    kWmPerspectiveScale.Set(0x9000);
    kWmNearDistance.Set(0x8FFF);
    kWmFarDistance.Set(0xFFFF);
    kWmHorizonHeight.Set(0x00F2);
    kWmScreenOriginY.Set(0x0070);
    kWmHorizonBase.Set(0x00E0);
    kWmHorizonLines.Set(0x00E0);
    kWmObjectSlot0.Set(kEntryScene);
    kWmSceneWord10.Set(0xFDA0);
    kWmSceneWord12.Set(0x02C8);
    kWmSceneWord14.Set(1);
    kWmTargetBrightness.Set(15);
    WmWaitFrameTick();
    emu::CallNative(NFldLoadLeaderPalette);
    uint32_t frames = 0;
    do {
        WmUpdateGroundView();
        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        WmAnimateTiles();
        WmWaitFrameTick();
        WmStepBrightness();
        WmShowBrightness();
        if (OverLimit(++frames, "entry", g_entryLimitSaid)) kWmSceneNumber.Set(kGroundScene);
    } while (kWmSceneNumber.Get() != kGroundScene);
    kWmStateFlags.Set(kWmStateFlags.Get() & ~0x10);
}

void WmRunGroundExitSequence() {
    KeptState kept;
    kWmObjectSlot0.Set(kExitScene);
    kWmSceneWord10.Set(0x0078);
    kWmSceneWord12.Set(0x0100);
    kWmSceneWord14.Set(1);
    kWmSceneWord16.Set(0);
    kWmSceneWord18.Set(0x000A);
    kSceneSprite1.Set(0);
    uint32_t frames = 0;
    do {
        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        if (kWmSceneWord12.Get() == kBoardedSignal || OverLimit(frames++, "exit", g_exitLimitSaid)) kWmTargetBrightness.Set(0);
        WmWaitFrameTick();
        WmStepBrightness();
        WmShowBrightness();
    } while (kWmBrightness.Get() != 0);
    EmuEndFrame();
}

}  // extern "C"
