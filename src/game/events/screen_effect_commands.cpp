// Screen-wide effects of event scripts: the field effect byte (0x58), the field fade
// (0x59-0x5C), the layers' extra scroll speeds (0x5D-0x5F), the transition picture (0x62)
// and the circle mask (0x63).
#include "game/events/command_operands.h"
#include "game/events/palette_commands.h"
#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/mosaic.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

constexpr uint8_t kFadeOut = 0x80;
constexpr uint8_t kFadeInStartLevel = 0x10;
constexpr uint8_t kFadeOutStartLevel = 0xF0;
constexpr uint16_t kTransitionStartStep = 0x1E00;

using evtcmd::Argument;

EvtEnd Finish(uint32_t length) {
    emu::Put<16>(emu::kA, length);
    return EvtEnd::Advance;
}

// A signed speed byte as the layer scroll word: a x 16, the four bits shifted in being
// ones for a negative speed (0xFF gives 0xFFFF, 0x80 gives 0xF80F).
uint32_t ScrollSpeed(uint32_t a) {
    if ((a & 0x80) == 0) return ((a & 0x0FFF) << 4) & 0xFFFF;
    const uint32_t ones = wram::kOnesWord.Get();
    const uint32_t magnitude = a ^ (ones & 0xFF);
    return ((((magnitude & 0x0FFF) << 4) & 0xFFFF) ^ ones) & 0xFFFF;
}

EvtEnd SetLayerSpeeds(uint32_t layer) {
    const uint32_t at = wram::kLayerExtraSpeeds + 4 * layer;
    EmuMapWrite16(at, ScrollSpeed(Argument(1)));
    emu::Put<16>(emu::kA, 0);
    EmuMapWrite16(at + 2, ScrollSpeed(Argument(2)));
    return Finish(3);
}

}  // namespace

EvtEnd EvtCmdSetFieldEffect() {
    wram::kShakeControl.Set(Argument(1));
    return Finish(2);
}

EvtEnd EvtCmdFadeIn() {
    if (GfxIsFadeOut() != 1) GfxSetFadeDirectionIn();
    wram::kFadeControl.Set(Argument(1));
    wram::kBrightness.Set(kFadeInStartLevel);
    return Finish(2);
}

EvtEnd EvtCmdFadeOut() {
    GfxSetFadeDirectionOut();
    wram::kFadeControl.Set(Argument(1) | kFadeOut);
    wram::kBrightness.Set(kFadeOutStartLevel);
    return Finish(2);
}

EvtEnd EvtCmdStopFade() {
    wram::kFadeControl.Set(0);
    return Finish(1);
}

// The interpreter holds the next command back until the fade control byte is 0.
EvtEnd EvtCmdWaitForFade() {
    wram::kEventWaitFlags.Set(wram::kEventWaitFlags.Get() | 0x40);
    return Finish(1);
}

EvtEnd EvtCmdLayer1ScrollSpeed() { return SetLayerSpeeds(0); }
EvtEnd EvtCmdLayer2ScrollSpeed() { return SetLayerSpeeds(1); }
EvtEnd EvtCmdLayer3ScrollSpeed() { return SetLayerSpeeds(2); }

EvtEnd EvtCmdStartTransitionEffect() {
    wram::kFlashSpeed.Set(Argument(1));
    wram::kFlashLevel.Set(kTransitionStartStep);
    GfxSetMosaicMapNumber(NFldGetMapNumber());
    GfxLoadMosaicEffect();
    return Finish(2);
}

// Bit 7 is set with any request, 0 included, so the effect starter always starts the mask;
// the field frame's own request test reads only bits 0-6.
EvtEnd EvtCmdStartCircleMask() {
    wram::kCircleMaskFlags.Set((Argument(1) & 0x1F) | 0x80);
    GfxStartCircleMaskEffect(wram::kCircleMaskFlags.Get());
    return Finish(2);
}
