// The flying vehicle's lift-off and landing: the parked vehicle spins up and rises (type
// 6), the behind view glides down into the flight position (type 7) or climbs out of
// the view (type 8), and the vehicle descends onto its parking tile (type 9).
//
// The family shares the work words of the first two piece records: the vehicle's screen
// y (whole pixels, or 1/256 pixel in type 9), the vertical speed in 1/256 pixel a frame,
// the countdown and the period of the frame change, and the frame toggle.
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "render/world_scene.h"

namespace {

using wmseq::kListSlot0;
using wmseq::kPieces;

constexpr EmuWord kHeight{kPieces + 0};     // screen y (type 9: 8.8, high byte the pixel)
constexpr EmuWord kSpeed{kPieces + 2};      // 1/256 pixel a frame
constexpr EmuByte kSpeedWhole{kPieces + 3};
constexpr EmuWord kCountdown{kPieces + 4};  // frames to the next frame change
constexpr EmuWord kToggle{kPieces + 6};     // 0 or the toggle step
constexpr EmuByte kToggleByte{kPieces + 6};
constexpr EmuWord kPeriod{kPieces + 8};     // reload of the countdown
constexpr EmuByte kPeriodByte{kPieces + 8};

// Frame base and toggle step of the parked vehicle: its frames 71/77 on the first world,
// 100/102 on the other.
constexpr EmuWord kFrameBase = wmseq::ArgWord(2);
constexpr EmuWord kToggleStep = wmseq::ArgWord(4);
// The current world map; its low nine bits are not 0 on the other world.
constexpr EmuWord kWorldNumber = wram::kWmDestinationMap;

const EmuByte kFrame = wmseq::StageFrame(0).Low();
const EmuWord kStageX = wmseq::StageX(0);
const EmuByte kStageY = wmseq::StageY(0).Low();

constexpr uint16_t kAboveTheView = 0xFFF8;  // -8: the highest the vehicle climbs
constexpr uint16_t kFlightY = 128;          // the behind view's place in the flight view
constexpr uint16_t kGroundHeight = 0x7800;  // y 120 in 1/256 pixel: on the ground
constexpr uint16_t kDepartureHandOverSpeed = 1600;
constexpr uint8_t kParkedX = 117, kBehindX = 0x80;

bool Negative16(uint32_t v) { return (v & 0x8000) != 0; }

void SetFrameBase() {
    const bool otherWorld = (kWorldNumber.Get() & 0x1FF) != 0;
    kFrameBase.Set(otherWorld ? 100 : 71);
    kToggleStep.Set(otherWorld ? 2 : 6);
}

// Types 7 and 8: the toggle flips every 5 frames.
void StepBehindToggle() {
    uint16_t c = static_cast<uint16_t>(kCountdown.Get() - 1);
    if (c == 0) {
        kToggle.Set(kToggle.Get() == 0 ? 1 : 0);
        c = 5;
    }
    kCountdown.Set(c);
}

void StageBehindView(uint16_t y) {
    kStageY.Set(y & 0xFF);
    kStageX.Low().Set(kBehindX);
    kFrame.Set(1 + kToggleByte.Get());
}

// Types 7 and 8 after their status is restored: the camera leans forward while the
// vehicle is fast (0 to -80 degrees for speeds 384 to 1600), and the behind view is placed.
void TiltCameraAndPlace() {
    const uint16_t v = kSpeed.Get();
    const float pitch = v >= 384 && v <= 1600 ? static_cast<float>(static_cast<int>(v) - 384) / -15.2f : 0.0f;
    GfxWorld3dSetPitchOffset(pitch);
    WmSetObjectSprite(WmSelectVehicleSheet(), kFrame.Get(), kStageX.Get(), kStageY.Get(), 0.0f);
}

}  // namespace

extern "C" {

// Type 6: the parked vehicle toggles its frame at a period shortening from the starter's
// value to 1, then climbs with a speed growing by 32/256 pixel a frame, to y -8 at most.
void WmUpdateVehicleLiftOffObject() {
    fld::PushStatus();
    SetFrameBase();
    const uint16_t c = static_cast<uint16_t>(kCountdown.Get() - 1);
    if (c != 0) {
        kCountdown.Set(c);
    } else {
        kToggle.Set(kToggle.Get() != 0 ? 0 : kToggleStep.Get());
        if (kPeriod.Get() >= 2) kPeriod.Set(kPeriod.Get() - 1);
        kCountdown.Set(kPeriod.Get());
    }
    uint16_t y = kHeight.Get();
    if (kPeriod.Get() < 2) {
        const uint8_t whole = kSpeedWhole.Get();
        kSpeed.Set(kSpeed.Get() + 32);
        y = static_cast<uint16_t>(kHeight.Get() - whole);
        kHeight.Set(y);
        if (Negative16(y - kAboveTheView)) {
            y = kAboveTheView;
            kHeight.Set(y);
        }
    }
    kStageY.Set(y & 0xFF);
    kStageX.Low().Set(kParkedX);
    kFrame.Set((kFrameBase.Get() + kToggleByte.Get()) & 0xFF);
    fld::PullStatus();
    WmPlaceParkedVehicle(kFrame.Get(), kStageY.Get());
}

// Type 7: the behind view glides down, slowing by 32/256 pixel a frame, and hands over to
// the flying vehicle (type 1) at y 128.
void WmUpdateVehicleArrivalObject() {
    fld::PushStatus();
    StepBehindToggle();
    kSpeed.Set(kSpeed.Get() - 32);
    uint16_t y = static_cast<uint16_t>(kHeight.Get() + kSpeedWhole.Get());
    kHeight.Set(y);
    if (!Negative16(y - kFlightY)) {
        kListSlot0.Set(1);
        y = kFlightY;
    }
    StageBehindView(y);
    fld::PullStatus();
    TiltCameraAndPlace();
}

// Type 8: the behind view climbs out of the top of the view, speeding up, and hands over
// to the touch-down (type 9) once above y -8.
void WmUpdateVehicleDepartureObject() {
    fld::PushStatus();
    StepBehindToggle();
    const uint8_t whole = kSpeedWhole.Get();
    kSpeed.Set(kSpeed.Get() + 32);
    uint16_t y = static_cast<uint16_t>(kHeight.Get() - whole);
    kHeight.Set(y);
    if (Negative16(y - kAboveTheView)) {
        kHeight.Set(kAboveTheView);
        kListSlot0.Set(9);
        kSpeed.Set(kDepartureHandOverSpeed);
        y = kAboveTheView;
    }
    StageBehindView(y);
    TiltCameraAndPlace();
    fld::PullStatus();
}

// Type 9: the vehicle descends onto its tile, slowing by 8/256 pixel a frame until the
// speed is below 16, while the frame changes at a period growing to 19 (the toggle stops
// from period 15); at period 17 the party on foot (type 3) takes over.
void WmUpdateVehicleTouchDownObject() {
    fld::PushStatus();
    SetFrameBase();
    uint16_t c = static_cast<uint16_t>(kCountdown.Get() - 1);
    if (c == 0) {
        if (kToggle.Get() != 0)
            kToggle.Set(0);
        else
            kToggle.Set(kPeriod.Get() >= 15 ? 0 : kToggleStep.Get());
        if (kPeriod.Get() < 19) kPeriod.Set(kPeriod.Get() + 1);
        c = kPeriod.Get();
    }
    kCountdown.Set(c);
    uint16_t p;
    if (Negative16(kSpeed.Get() - 16)) {
        p = kHeight.Get();
    } else {
        kSpeed.Set(kSpeed.Get() - 8);
        p = static_cast<uint16_t>(kSpeed.Get() + kHeight.Get());
        kHeight.Set(p);
        if (!Negative16(p - kGroundHeight)) p = kGroundHeight;  // shown on the ground, kept as it is
    }
    kStageY.Set(p >> 8);
    kStageX.Low().Set(kParkedX);
    kFrame.Set((kFrameBase.Get() + kToggleByte.Get()) & 0xFF);
    WmPlaceParkedVehicle(kFrame.Get(), kStageY.Get());
    if (kPeriodByte.Get() == 17) kListSlot0.Low().Set(3);
    fld::PullStatus();
}

}  // extern "C"
