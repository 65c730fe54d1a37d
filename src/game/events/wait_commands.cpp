// Waits, field fade starts and two single state bytes. A wait only sets the event wait
// counter: the interpreter's wait check after the advance ends the run and skips that many
// calls. While the host's real-time sync of a scene is on, the waits with an argument are
// shortened by the lag the host has built up.
#include "game/events/command_operands.h"
#include "game/events/wait_commands.h"

#include "bridges/port_bridges.h"
#include "game/events/event_script.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kFramesPerStep = 15;
constexpr uint8_t kFadeInControl = 0x10;   // fading in at speed 16
constexpr uint8_t kFadeInLevel = 0x10;
constexpr uint8_t kFadeOutControl = 0x90;  // bit 7: fading out, speed 16
constexpr uint8_t kFadeOutLevel = 0xF0;

using evtcmd::AdvanceBy;

EvtEnd Wait(uint16_t frames) {
    wram::kEventWaitCounter.Set(frames);
    return AdvanceBy(1);
}

uint8_t Argument1() { return wram::kEventArgument1.Get(); }

}  // namespace

EvtEnd EvtCmdMarkAbilitiesChar2() {
    wram::kAbilityMaskChar2.Set(0xFF);
    return AdvanceBy(1);
}

EvtEnd EvtCmdMarkAbilitiesChar5() {
    wram::kAbilityMaskChar5.Set(wram::kAbilityMaskChar5.Get() | 0x80);
    return AdvanceBy(1);
}

EvtEnd EvtCmdWait15() { return Wait(15); }
EvtEnd EvtCmdWait30() { return Wait(30); }
EvtEnd EvtCmdWait45() { return Wait(45); }
EvtEnd EvtCmdWait60() { return Wait(60); }
EvtEnd EvtCmdWait120() { return Wait(120); }

EvtEnd EvtCmdFieldFadeIn() {
    wram::kFadeControl.Set(kFadeInControl);
    wram::kBrightness.Set(kFadeInLevel);
    return AdvanceBy(1);
}

EvtEnd EvtCmdFieldFadeOut() {
    wram::kFadeControl.Set(kFadeOutControl);
    wram::kBrightness.Set(kFadeOutLevel);
    EmuStopSceneTimer();
    return AdvanceBy(1);
}

EvtEnd EvtCmdWaitFrames() {
    wram::kEventWaitCounter.Set(Argument1());
    EmuCatchUpWait40(wram::kEventWaitCounter.address);
    return AdvanceBy(2);
}

EvtEnd EvtCmdWaitSteps() {
    wram::kEventWaitCounter.Set(EvtMultiply(Argument1(), kFramesPerStep) & 0xFFFF);
    EmuCatchUpWait30(wram::kEventWaitCounter.address);
    return AdvanceBy(2);
}
