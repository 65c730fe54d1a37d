// The scenes a landing plays before the flight-type views leave: the camera sinks back
// along the take-off curve while the picture fades (flight and small-map views), or the
// world-map objects play the riding view's end under scene number 10.
#include <cstdio>

#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_views.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "wram/worldmap.h"

namespace {

using namespace wram;
using namespace wram::wm;

constexpr uint32_t kBgMode = 0x03007105, kCgadsub = 0x03007131, kVtime = 0x03007209;

}  // namespace

// Read forward by the take-off camera; the landing reads it from the last record back
// and also takes the origin steps.
const WmCameraStep kWmCameraSteps[32] = {
    {14, 18, 0, 0, 0},        {58, 73, 0, 0, 0},        {129, 161, 1, 0, 0},      {225, 281, 2, 1, 0},
    {341, 426, 3, 1, 1},      {474, 592, 5, 2, 1},      {618, 772, 6, 2, 2},      {768, 959, 8, 3, 2},
    {918, 1147, 10, 4, 3},    {1062, 1327, 11, 4, 4},   {1195, 1493, 13, 5, 4},   {1311, 1638, 14, 5, 5},
    {1407, 1758, 15, 6, 5},   {1478, 1846, 16, 6, 5},   {1521, 1901, 16, 6, 5},   {1536, 1920, 16, 6, 5},
    {1521, 1901, 16, 6, 5},   {1478, 1846, 16, 6, 5},   {1407, 1758, 15, 6, 5},   {1311, 1638, 14, 5, 5},
    {1195, 1493, 13, 5, 4},   {1062, 1327, 11, 4, 4},   {918, 1147, 10, 4, 3},    {768, 960, 8, 3, 3},
    {618, 772, 6, 2, 2},      {474, 592, 5, 2, 1},      {341, 426, 3, 1, 1},      {225, 281, 2, 1, 0},
    {129, 161, 1, 0, 0},      {58, 73, 0, 0, 0},        {14, 18, 0, 0, 0},        {2, 15, 0, 0, 0},
};

namespace {
constexpr int kRecordBytes = 7;
constexpr int kFirstRecordOffset = 31 * kRecordBytes;   // 217
constexpr int kFadeOutFromOffset = 15 * kRecordBytes;   // 105: the picture starts to fade

constexpr uint8_t kSceneFadeOut = 8, kSceneEvent = 10, kSceneEventOver = 11;
constexpr uint8_t kEventSceneFadeWord = 60;

// The camera both scenes start from, with sprites 2 and 3 parked off screen.
void StartCamera() {
    kWmPerspectiveScale.Set(0x3000);
    kWmNearDistance.Set(0x1800);
    kWmFarDistance.Set(0xFEFF);
    kWmHorizonHeight.Set(0x0092);
    kWmScreenOriginY.Set(0x00D0);
    kWmHorizonBase.Set(0x0092);
    kWmHorizonLines.Set(0x0092);
}

void HideSpritesTwoAndThree() {
    EmuMapWrite16(kWmSpriteTableBuffer + 4 * 2 + 1, 0x00E0);
    EmuMapWrite16(kWmSpriteTableBuffer + 4 * 3 + 1, 0x00E0);
}

void FrameHead() {
    if ((kWmHorizonHeight.Get() & 0xFF) >= 0xE0) {
        EmuMapWrite8(kVtime, 1);
        EmuMapWrite8(kBgMode, 7);
    } else {
        EmuMapWrite8(kVtime, (0xE0 - kWmHorizonLines.Get()) & 0xFF);
        EmuMapWrite8(kBgMode, 2);
    }
    EmuMapWrite8(kCgadsub, 0x23);
    kWmHorizonLines.Set(kWmHorizonBase.Get());
}

void FrameTail() {
    WmStepBrightness();
    WmShowBrightness();
}

void StepCamera(const WmCameraStep& step) {
    kWmPerspectiveScale.Set((kWmPerspectiveScale.Get() + step.scale) & 0xFFFF);
    kWmNearDistance.Set((kWmNearDistance.Get() + step.near) & 0xFFFF);
    kWmFarDistance.Set((kWmFarDistance.Get() + step.far) & 0xFFFF);
    const uint16_t height = static_cast<uint16_t>(kWmHorizonHeight.Get() + step.height);
    kWmHorizonHeight.Set(height);
    kWmHorizonBase.Set(height >= 0xE0 ? 0xE0 : height);
    kWmScreenOriginY.Set((kWmScreenOriginY.Get() - step.originY) & 0xFFFF);
}

// Keeps the caller's status word and data bank across a scene.
class KeptCallerState {
public:
    KeptCallerState() : flags_(EmuFlags), dataBank_(EmuRegisterFileHost()[kEmuRegDataBank]) {}
    ~KeptCallerState() {
        EmuRegisterFileHost()[kEmuRegDataBank] = dataBank_;
        EmuFlags = flags_;
    }

private:
    uint32_t flags_;
    uint8_t dataBank_;
};

}  // namespace

extern "C" {

void WmRunFlightFadeOutScene() {
    KeptCallerState kept;
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
    StartCamera();
    kWmObjectSlot0.Set(kSceneFadeOut);
    kWmSceneWord10.Set(0x0080);
    kWmSceneWord12.Set(0x0100);
    HideSpritesTwoAndThree();
    WmWaitFrameTick(nullptr, 1, true);

    // X of the game: the byte offset of the next record, running below 0 after the first.
    int x = kFirstRecordOffset;
    do {
        FrameHead();
        EmptyFunction();
        WmUpdateAerialView();
        WmUpdateObjects();
        WmBuildScreenSprites();
        WmAnimateTiles();
        if (x >= 0) {
            StepCamera(kWmCameraSteps[x / kRecordBytes]);
            x -= kRecordBytes;
        }
        WmWaitFrameTick();
        FrameTail();
        if (x == kFadeOutFromOffset) kWmTargetBrightness.Set(0);
    } while (kWmBrightness.Get() != 0);

    kWmGroundFacing.Set(2);
    kWmPartyFacing.Set(2);
    EmuEndFrame(4);
}

void WmRunFlightEventScene() {
    KeptCallerState kept;
    StartCamera();
    kWmObjectSlot0.Set(kSceneEvent);
    kWmSceneWord10.Set(0x00B8);
    kWmSceneWord1E.Set(0x8000);
    kWmSceneWord12.Set(0);
    kWmSceneWord14.Set(1);
    kWmSceneWord16.Set(0xFFFD);
    kWmSceneWord18.Set(0x00A8);
    kWmSceneWord1A.Set(0x0078);
    kWmSceneWord1C.Set(0);
    HideSpritesTwoAndThree();
    WmWaitFrameTick(nullptr, 1, true);

    // The objects end the scene; should they never do so, it ends after a minute of frames.
    for (int pass = 1;; ++pass) {
        FrameHead();
        WmUpdateAerialView();
        WmUpdateObjects();
        WmBuildScreenSprites();
        WmAnimateTiles();
        WmWaitFrameTick();
        FrameTail();
        if ((kWmSceneWord1C.Get() & 0xFF) == kEventSceneFadeWord) kWmTargetBrightness.Set(0);
        if (kWmSceneNumber.Get() == kSceneEventOver) break;
        if (pass == kWmEventSceneFrameLimit) {
            std::fprintf(stderr, "[worldmap] the landing scene did not end in %d frames; it ends now\n",
                         kWmEventSceneFrameLimit);
            break;
        }
    }
    kWmStateFlags.Set(kWmStateFlags.Get() & ~0x10);
}

}  // extern "C"
