// The objects of the perspective views: the flying vehicle with its shadow (type 1), the
// mount with its rider (type 2) and the keeper of the left/right selector (type 4).
#include <cstdint>

#include "game/field/field_regs.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "screens/field_overlays.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

// Flight state the objects read.
constexpr EmuWord kTurnRate = wm::kWmTurn;            // low word of the turn rate, signed
constexpr EmuWord kClimbRate = wm::kWmClimbRate;  // signed
constexpr EmuWord kSpeed = wm::kWmSpeed;
constexpr EmuByte kSpeedHigh = wm::kWmSpeedHigh;
constexpr EmuByte kAltitude = wm::kWmHeight;  // high byte of the altitude
constexpr EmuByte kTerrainProps = wm::kWmTerrainProps.Low();
constexpr EmuByte kScriptFlags = wm::kWmScriptFlags;      // bit 5: vehicle hidden
constexpr EmuByte kTravelFlags = wm::kWmGroundRequests;   // bit 1: selector shown
constexpr EmuByte kPitchValue = wm::kWmHorizonBase.Low();
constexpr uint32_t kFigureOnTheLeftFlag = 439;

// Zero-page scratch the objects own while they run.
constexpr EmuWord kWorkWord = wm::kWmScratch;
constexpr EmuByte kWorkWordHigh{wm::kWmScratch.address + 1};
constexpr EmuWord kTurnGroup = wm::kWmMapOriginX;

// Object parameters and staging records.
constexpr EmuByte kAnimCounter = wm::kWmSceneWord0.Low();  // also the mount's frame (a word at rest)
constexpr EmuByte kAnimDelay = wm::kWmSceneWord2.Low();
constexpr EmuByte kAnimPeriod = wm::kWmSceneWord4.Low();
constexpr EmuByte kFigureStep{wm::kWmEffectPiece};
constexpr EmuByte kFigureTick{wm::kWmEffectPiece + 1};
constexpr EmuByte kStage0Frame{wm::kWmSceneSpriteList};
constexpr EmuWord kStage0X{wm::kWmSceneSpriteList + 2};
constexpr EmuByte kStage0Y{wm::kWmSceneSpriteList + 4};
constexpr EmuByte kStage2Frame{wm::kWmSceneSpriteList + 16};
constexpr EmuByte kStage2X{wm::kWmSceneSpriteList + 18};
constexpr EmuByte kStage2Y{wm::kWmSceneSpriteList + 20};
constexpr EmuByte kStage3Frame{wm::kWmSceneSpriteList + 24};

// The vehicle's shadow: sprite table entries 2 and 3 (x, y, tile, attributes).
constexpr uint32_t kShadowEntries = wm::kWmSpriteTableBuffer + 8;

// First frame of each pose of the vehicle (frames come in pairs).
constexpr uint8_t kPoseFrames[16] = {0, 1, 7, 13, 0, 5, 11, 17, 0, 3, 9, 15, 0, 0, 0, 0};

constexpr int32_t kNoScale = 0;

// A 16-bit compare of the game: "not negative" when bit 15 of the difference is clear.
bool NotBelow(uint32_t value, uint32_t bound) { return ((value - bound) & 0x8000) == 0; }

// Turn or climb rate against +-170 as the game compares them: 0 between, 1 at or above
// 170, 2 below -170.
uint32_t RateBand(uint32_t rate) {
    if (NotBelow(rate, 170)) return 1;
    if (!NotBelow(rate, 0xFF56)) return 2;
    return 0;
}

// The emulated multiplier: 8 by 8 bits.
uint32_t Multiply(uint32_t a, uint32_t b) {
    EmuMapWrite8(kEmuMultiplicandA, a);
    EmuMapWrite8(kEmuMultiplicandB, b);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

}  // namespace

extern "C" {

void WmUpdateFlyingVehicleObject() {
    WmSpriteAutoClear = WmSpriteAutoClearArg;
    fld::PushStatus();
    fld::PushDataBank();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;

    static constexpr uint32_t kPoseBase[3] = {1, 9, 5};
    const uint32_t base = kPoseBase[RateBand(kTurnRate.Get())];
    kWorkWord.Set(base);
    const uint32_t pose = base + RateBand(kClimbRate.Get());
    emu::Put<16>(emu::kX, pose);

    kAnimPeriod.Set((((8 - kSpeedHigh.Get()) & 0xFF) >> 1) + 1);
    const uint32_t delay = (kAnimDelay.Get() - 1) & 0xFF;
    if (delay != 0) {
        kAnimDelay.Set(delay);
    } else {
        kAnimCounter.Set(kAnimCounter.Get() - 1);
        kAnimDelay.Set(kAnimPeriod.Get());
    }
    kStage0Frame.Set((kAnimCounter.Get() & 1) + kPoseFrames[pose]);

    const uint32_t height = Multiply(kAltitude.Get(), 81);
    kStage0X.Low().Set(0x80);
    kStage0Y.Set(0x7F - (height >> 8));
    const bool hidden = (kScriptFlags.Get() & 0x20) != 0;
    if (hidden) kStage0Y.Set(0xF0);
    emu::CallNative([] {
        WmSetObjectSprite(WmSelectVehicleSheet(), kStage0Frame.Get(), kStage0X.Get(), kStage0Y.Get(), kNoScale);
    });

    // The shadow shrinks with the altitude and darkens over some terrain.
    const uint32_t q = Multiply(kAltitude.Get(), 16);
    kWorkWord.Low().Set((kTerrainProps.Get() & 0x0C) >> 1);
    const uint32_t tile = (((q >> 8) & 0xFE) + 0x28 - kWorkWord.Low().Get()) & 0xFF;
    EmuMapWrite8(kShadowEntries + 2, tile);
    EmuMapWrite8(kShadowEntries + 6, tile);
    EmuMapWrite8(kShadowEntries + 0, 0x74);
    EmuMapWrite8(kShadowEntries + 4, 0x7C);
    EmuMapWrite8(kShadowEntries + 1, hidden ? 0xD5 : 0xAD);
    EmuMapWrite8(kShadowEntries + 5, hidden ? 0xD5 : 0xAD);
    EmuMapWrite8(kShadowEntries + 3, 0x10);
    EmuMapWrite8(kShadowEntries + 7, 0x50);
    emu::CallNative([] {
        WmSetSpecialSprite(WmObjectSpriteIndex + 1, kWmSpecialSpriteKind, 0xE600 + EmuMapRead8(kShadowEntries + 2),
                           EmuMapRead8(kShadowEntries), EmuMapRead8(kShadowEntries + 1), kNoScale);
    });

    // The selector's small figure beside the vehicle.
    if ((kTravelFlags.Get() & 0x02) != 0) {
        const uint32_t tick = (kFigureTick.Get() + 1) & 0xFF;
        if (tick >= 4) {
            kFigureTick.Set(0);
            const uint32_t step = (kFigureStep.Get() + 1) & 0xFF;
            kFigureStep.Set(step >= 4 ? 0 : step);
        } else {
            kFigureTick.Set(tick);
        }
        uint32_t offset;
        if (EvtTestFlag(kFigureOnTheLeftFlag)) {
            kStage2X.Set(0x60);
            offset = 0x41;
        } else {
            kStage2X.Set(0x98);
            offset = 0x3E;
        }
        const uint32_t step = kFigureStep.Get();
        kStage2Frame.Set(step == 0 ? 0 : step + offset);
        kStage2Y.Set(0xFF - kPitchValue.Get());
    } else {
        kStage2Frame.Set(0);
    }
    fld::PullDataBank();
    fld::PullStatus();
}

void WmUpdateMountObject() {
    fld::PushStatus();
    fld::PushDataBank();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;

    static constexpr uint32_t kGroups[3] = {0, 6, 12};
    const uint32_t turn = kTurnRate.Get();
    kTurnGroup.Set(kGroups[RateBand(turn)]);

    constexpr uint32_t kRestFrame = 37, kFirstRunFrame = 19, kPastRunFrames = 25;
    bool advance = true;
    const uint32_t speed = turn != 0 ? 0 : kSpeed.Get();
    if (turn == 0 && speed == 0) {
        kAnimCounter.Word().Set(kRestFrame);
    } else {
        kWorkWord.Set((speed * 4) & 0xFFFF);
        kAnimPeriod.Set((7 - kWorkWordHigh.Get()) & 0xFF);  // faster with more speed
        const uint32_t delay = (kAnimDelay.Get() - 1) & 0xFF;
        if ((delay & 0x80) == 0) {
            kAnimDelay.Set(delay);
            advance = false;
        } else {
            uint32_t c = (kAnimCounter.Get() + 1) & 0xFF;
            if (c >= kPastRunFrames) c = kFirstRunFrame;
            kAnimCounter.Set(c);
        }
    }
    if (advance) {
        kStage0Frame.Set((kAnimCounter.Get() + kTurnGroup.Low().Get()) & 0xFF);
        kAnimDelay.Set(kAnimPeriod.Get());
    }
    kStage0Y.Set(0xAA);
    kStage0X.Low().Set(0x80);
    fld::PullDataBank();
    fld::PullStatus();

    emu::CallNative([] {
        const int x = kStage0X.Get(), y = kStage0Y.Get(), f = kStage0Frame.Get();
        WmSetSpecialSprite(0, kWmSpecialSpriteKind, 0xE600, x - 13, y + 5, kNoScale);
        WmSetSpecialSprite(1, kWmSpecialSpriteKind, 0xFE00 + f, x, y - 5, kNoScale);
    });
}

void WmUpdateLrSelectObject() {
    fld::PushStatus();
    if ((kTravelFlags.Get() & 0x02) != 0) {
        emu::CallNative([] { UiLrSelectUpdate(); });
        const uint32_t tick = (kFigureTick.Get() + 1) & 0xFF;
        kFigureTick.Set(tick);
        if (tick >= 4) {
            kFigureTick.Set(0);
            const uint32_t step = (kFigureStep.Get() + 1) & 0xFF;
            kFigureStep.Set(step >= 4 ? 0 : step);
        }
    } else {
        kStage2Frame.Set(0);
        kStage3Frame.Set(0);
        emu::CallNative([] { UiLrSelectClose(); });
    }
    fld::PullStatus();
}

}  // extern "C"
