// The ground script's castle commands: the castle of the 3-D world sinks into the ground
// (0xFD, 320 frames) or rises out of it (0xFE, 313 frames) while six dust sprites play
// around it.
#include <cstdint>

#include "game/worldmap/ground_script.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/worldmap_view.h"
#include "render/world_scene.h"
#include "wram/native.h"
#include "wram/worldmap.h"

using namespace wram::wm;

namespace {

constexpr uint8_t kRerun = 0x04;
constexpr uint32_t kDepthUp = 0x6400, kDepthDown = 0x8B00, kDepthSinkEnd = 0x8C00, kDepthStep = 0x20;
constexpr uint32_t kDustCount = 6, kDustRecordBytes = 6, kStageRecordBytes = 8;
constexpr uint32_t kDustFirstFrame = 0x33;
constexpr uint32_t kFirstHiddenSprite = 52, kLastHiddenSprite = 74;

// The dust records as each command starts them: x, y, phase, accumulator, speed, x offset.
constexpr uint8_t WmCastleDustTable[kDustCount * kDustRecordBytes] = {
    0x6D, 0x87, 0, 0, 0x40, 0,  //
    0x74, 0x89, 3, 0, 0x30, 0,  //
    0x7C, 0x8B, 2, 0, 0x42, 0,  //
    0x82, 0x8B, 0, 0, 0x38, 0,  //
    0x89, 0x8B, 1, 0, 0x48, 0,  //
    0x90, 0x87, 0, 0, 0x34, 0,  //
};

// The sine table's entry d (0-180): the dust's x offset takes bit 0 of the entry that the
// script counter names (these commands keep the counter at 0).
uint32_t SineEntry(uint32_t d) { return d <= 180 ? WmSineTable()[d] : 0; }

EmuByte DepthWhole() { return EmuByte{kWmScriptTimer.address + 1}; }

void SetRerun(bool on) {
    const uint8_t f = kWmScriptFlags.Get();
    kWmScriptFlags.Set(on ? (f | kRerun) : (f & ~kRerun));
}

void StartCommand(uint32_t depth) {
    kWmScriptTimer.Set(depth);
    kWmScriptCounter.Set(0);
    for (uint32_t i = 0; i < sizeof WmCastleDustTable; ++i) EmuMapWrite8(kWmEffectPiece + i, WmCastleDustTable[i]);
    SetRerun(true);
    WmFillWorkBlockPattern();
}

void AnimateDust() {
    for (uint32_t i = 0; i < kDustCount; ++i) {
        const uint32_t r = kWmEffectPiece + kDustRecordBytes * i;
        const uint32_t s = (kWmSceneSpriteList + 8) + kStageRecordBytes * i;
        EmuMapWrite8(s + 2, EmuMapRead8(r + 0) + EmuMapRead8(r + 5));
        EmuMapWrite8(s + 4, EmuMapRead8(r + 1));
        EmuMapWrite8(s + 0, EmuMapRead8(r + 2) + kDustFirstFrame);
        const uint32_t sum = EmuMapRead8(r + 3) + EmuMapRead8(r + 4);
        EmuMapWrite8(r + 3, sum);
        if (sum > 0xFF) {
            EmuMapWrite8(r + 2, (EmuMapRead8(r + 2) + 1) & 3);
            EmuMapWrite8(r + 5, SineEntry(kWmScriptCounter.Get()) & 1);
        }
    }
}

void HideCastleSprites() {
    for (uint32_t k = kFirstHiddenSprite; k <= kLastHiddenSprite; ++k) EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + 1 + 4 * k, 0xE0);
}

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t b) { EmuRegisterFileHost()[kEmuRegDataBank] = b; }

}  // namespace

namespace wm_ground {

bool CastleSinks() {
    GfxWorldCastleSink();
    ShowNaviMap();
    emu::Push<8>(DataBank());
    SetDataBank(0x7E);
    if ((kWmScriptFlags.Get() & kRerun) == 0) StartCommand(kDepthUp);
    GfxWorldCastleSetProgress(DepthWhole().Get());
    AnimateDust();
    kWmScriptTimer.Set(kWmScriptTimer.Get() + kDepthStep);
    if (kWmScriptTimer.Get() >= kDepthSinkEnd) {
        SetRerun(false);
        WmFillSpriteHighTableRail();
        WmClearScreenSprites();
        HideCastleSprites();
    }
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    return false;
}

bool CastleRises() {
    GfxWorldCastleRise();
    ShowNaviMap();
    emu::Push<8>(DataBank());
    SetDataBank(0x7E);
    if ((kWmScriptFlags.Get() & kRerun) == 0) StartCommand(kDepthDown);
    GfxWorldCastleSetProgress(DepthWhole().Get());
    AnimateDust();
    kWmScriptTimer.Set(kWmScriptTimer.Get() - kDepthStep);
    if (kWmScriptTimer.Get() < kDepthUp) {
        for (uint32_t i = 0; i < kDustCount; ++i) EmuMapWrite16((kWmSceneSpriteList + 8) + kStageRecordBytes * i, 0);
        SetRerun(false);
        HideCastleSprites();
    }
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    return false;
}

}  // namespace wm_ground
