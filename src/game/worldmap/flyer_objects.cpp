// The flyers seen from behind at the centre of the flight view, both in special sprite
// slot 0: the steered flyer of sheet 241 (set-up type 12, frame type 13), which leans with
// the turn rate and animates faster with the speed, and the flyer of sheet 240 (set-up
// type 18, frame type 19) with its fixed four-step frame cycle. Both rise on the screen
// with the altitude.
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_ops.h"
#include "machine/native_params.h"
#include "native/worldmap_view.h"

namespace {

using wmseq::kParams;
using wmseq::kPieces;

constexpr EmuWord kTurnRate = wram::wm::kWmTurn;  // low word, signed
constexpr EmuByte kSpeedHigh = wmseq::kSpeedHigh;
constexpr EmuByte kAltitude = wram::wm::kWmHeight;
constexpr EmuByte kScriptFlags = wram::wm::kWmScriptFlags;  // bit 5: the sprite is hidden
constexpr EmuWord kLeanFrame = wram::wm::kWmScratch;         // 78, 80 or 82

// The vehicle's animation bytes, which the steered flyer continues.
constexpr EmuByte kAnimationCounter{kParams + 0};
constexpr EmuByte kAnimationCountdown{kParams + 2};
constexpr EmuByte kAnimationPeriod{kParams + 4};
constexpr EmuByte kVehicleFigureStep{kPieces + 0};

// The flyer of sheet 240: its cycle step and countdown.
constexpr EmuWord kCycleStep{kPieces + 0};
constexpr EmuWord kCycleCountdown{kPieces + 2};

const EmuByte kFrame = wmseq::StageFrame(0).Low();
const EmuWord kStageX = wmseq::StageX(0);
const EmuByte kStageY = wmseq::StageY(0).Low();

constexpr uint32_t kSteeredPalettePointer = 0x0873AEC2;  // long pointer to its palette
constexpr uint32_t kSpritePalette2 = wmseq::SpritePalette(2);
constexpr uint32_t kRomPalette4 = 0x086FD966;
constexpr uint8_t kRomPaletteBank = 0xEF;  // the game bank of the ROM sprite palettes

constexpr uint8_t kCycleFrames[4] = {95, 96, 97, 96};

bool Negative16(uint32_t v) { return (v & 0x8000) != 0; }

// The steered flyer's frame from step 2 on (type 12 enters here).
void SteeredFlyerFrame() {
    wmseq::SetDataBank(0);
    const uint16_t t = kTurnRate.Get();
    const uint16_t lean = !Negative16(t - 170) ? 80 : Negative16(t - 0xFF56) ? 82 : 78;
    kLeanFrame.Set(lean);
    kAnimationPeriod.Set((((12 - kSpeedHigh.Get()) & 0xFF) >> 1) + 1);
    const uint8_t n = kAnimationCountdown.Get() - 1;
    if (n != 0) {
        kAnimationCountdown.Set(n);
    } else {
        kAnimationCounter.Set(kAnimationCounter.Get() - 1);
        kAnimationCountdown.Set(kAnimationPeriod.Get());
    }
    kFrame.Set((kAnimationCounter.Get() & 1) + (lean & 0xFF));
    const uint16_t p = wmseq::Multiply(kAltitude.Get(), 81);
    kStageX.Low().Set(0x80);
    kStageY.Set(0x80 - (p >> 8));
    if (kScriptFlags.Get() & 0x20) kStageY.Set(0xF0);
    wmseq::LeaveWithBank();
    WmSetSpecialSprite(0, kWmSpecialSpriteKind, 0xF100 + kFrame.Get(), kStageX.Get(), kStageY.Get(), 0.0f);
}

// The flyer of sheet 240 from step 2 on (type 18 enters here).
void FlyerFrame() {
    const uint8_t n = kCycleCountdown.Low().Get() - 1;
    if (n != 0) {
        kCycleCountdown.Low().Set(n);
    } else {
        kCycleStep.Low().Set((kCycleStep.Low().Get() + 1) & 3);
        kCycleCountdown.Low().Set(3);
    }
    // The step is 0-3 once the cycle has started; a step another type left behind shows
    // the frame of its low two bits rather than reading past the cycle.
    kFrame.Set(kCycleFrames[kCycleStep.Low().Get() & 3]);
    const uint16_t p = wmseq::Multiply(kAltitude.Get(), 81);
    kStageX.Low().Set(0x80);
    kStageY.Set(0x80 - (p >> 8));
    wmseq::LeaveWithBank();
    WmSetSpecialSprite(0, kWmSpecialSpriteKind, 0xF000 + kFrame.Get(), kStageX.Get(), kStageY.Get(), 0.0f);
}

}  // namespace

extern "C" {

// Type 12: the steered flyer's palette, then type 13's frame in the same call.
void WmStartSteeredFlyerObject() {
    wmseq::EnterWithBank(0x7E);
    for (uint32_t k = 0; k < 3; ++k) EmuNativeParamBlock[4 + k] = EmuMapRead8(kSteeredPalettePointer + k);
    kVehicleFigureStep.Set(1);
    emu::CallNative([] { NFldLoadRelocatedPalette(1); });
    wmseq::kListSlot0.Low().Set(13);
    wmseq::kShadowY1.Set(wmseq::kShadowHidden);
    wmseq::kShadowY2.Set(wmseq::kShadowHidden);
    SteeredFlyerFrame();
}

// Type 13: one frame of the steered flyer.
void WmUpdateSteeredFlyerObject() {
    fld::PushStatus();
    fld::PushDataBank();
    SteeredFlyerFrame();
}

// Type 18: the flyer's palette (ROM sprite palette 4 into sprite palette 2), the shadow
// hidden and the cycle reset, then type 19's frame in the same call.
void WmStartFlyerObject() {
    wmseq::EnterWithBank(kRomPaletteBank);
    wmseq::kListSlot0.Low().Set(19);
    wmseq::kShadowY1.Set(wmseq::kShadowHidden);
    wmseq::kShadowY2.Set(wmseq::kShadowHidden);
    for (uint32_t k = 0; k < 32; k += 2) EmuMapWrite16(kSpritePalette2 + k, EmuMapRead16(kRomPalette4 + k));
    kCycleStep.Set(0);
    kCycleCountdown.Set(1);
    FlyerFrame();
}

// Type 19: one frame of the flyer.
void WmUpdateFlyerObject() {
    wmseq::EnterWithBank(0);
    emu::Put<16>(emu::kA, 0);
    FlyerFrame();
}

}  // extern "C"
