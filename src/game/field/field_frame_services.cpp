// The steps that frame every field frame: the display work before the end of frame, the
// tile animation and the transfers, pad read, play-time tick and frame counters after it.
#include "game/field/field_game.h"
#include "game/field/field_regs.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "native/field_mode.h"
#include "render/event_effects.h"
#include "wram/field.h"

namespace {

// The interrupt enable of every field frame: NMI, the vertical-count interrupt and the
// automatic pad read.
constexpr uint32_t kFieldInterruptEnable = 0xA1;

// Bit 7 of the effect flags fills the circle window; bits 0-6 ask for the circle mask.
constexpr uint8_t kCircleWindowBit = 0x80;
constexpr uint8_t kCircleMaskRequestBits = 0x7F;
// The beam of the map's display flags.
constexpr uint8_t kBeamBit = 0x20;

}  // namespace

extern "C" {

void FldPrepareFrame() {
    fld::PushStatus();
    MapSetLayerScrollRegisters();
    FldUpdateColourFade();
    FldUpdatePoisonFlash();
    // The display latched for this frame: scroll sources, display registers, window
    // effects.
    emu::CallNative(NFldRestoreFieldDisplay);
    // Any combination of the three windows may be on; they are filled in this order.
    if ((wram::kCircleMaskFlags.Get() & kCircleWindowBit) != 0) emu::CallNative(NFldWindowHideLayer3Inside);
    if (wram::kEventFlash.Get() != 0) emu::CallNative(NFldWindowHideLayer3Outside);
    if ((wram::kWaveMode.Get() & kBeamBit) != 0) emu::CallNative(NFldWindowEffectsEverywhere);
    emu::CallNative(NFldApplyLineEffects);
    EmuMapWrite8(kEmuNmitimen, kFieldInterruptEnable);
    emu::LoadImm<16>(emu::kA, 0);
    fld::PullStatus();
}

void FldAnimateTiles() { emu::CallNative(NFldAnimateMapTiles); }

void FldUpdateAfterFrame() {
    fld::PushStatus();
    emu::PushReg<8>(emu::kA);
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    fld::PushDataBank();

    emu::CallNative(NFldStepFieldFade);
    emu::CallNative(NFldUploadSpriteTable);
    emu::CallNative(NFldFlushBgTilemaps);
    emu::CallNative(NFldFlushTileTransfers);
    emu::CallNative(NFldUploadObjectSprites);

    // The circle mask is asked for again only once the running one has ended.
    const uint8_t effect = wram::kCircleMaskFlags.Get();
    if ((effect & kCircleMaskRequestBits) != 0) {
        bool active = false;
        emu::CallNative([&] { active = GfxIsCircleMaskEffect(); });
        if (!active) emu::CallNative([&] { GfxStartCircleMaskEffect(effect); });
    }

    FldReadFieldPad();
    emu::LoadImm<16>(emu::kA, 0);
    FldTickPlayTime();

    wram::kWavePhase.Set(wram::kWavePhase.Get() + 1u);
    wram::kFieldFrameCounterA.Set(wram::kFieldFrameCounterA.Get() + 1u);
    wram::kFieldFrameCounterC.Set(wram::kFieldFrameCounterC.Get() + 1u);

    fld::PullDataBank();
    emu::Pull<16>(emu::kY);
    emu::Pull<16>(emu::kX);
    emu::Pull<8>(emu::kA);
    fld::PullStatus();
}

}  // extern "C"
