// The window text template loader and the status window refresh: each battle frame one
// gauge line, and every second frame at most one number line, is redrawn into the status
// window's buffers; the per-frame sender takes the drawn lines to video memory.
#include <cstdint>
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_images_internal.h"
#include "machine/cpu_ops.h"
#include "native/battle_window_hooks.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// The template number handed to the loading hook shares the battle direct page's 0x10.
constexpr EmuByte kTemplateNumber = wram::btl::kSlotArgument;

// Templates of the status window: numbers of line k are 14 + k, gauges 18 + k (22 + k for
// the second status gauge), the acting member's number pair 10 + line.
constexpr uint32_t kFirstNumberTemplate = 14;
constexpr uint32_t kFirstGaugeTemplate = 18;
constexpr uint32_t kFirstPairTemplate = 10;

void RaiseUploadRequest() { wram::kMarkerRequest.Set(wram::kMarkerRequest.Get() + 1); }

void DrawNumberLine(uint32_t line) {
    wram::kMarkerRow.Set(line);
    btl::DrawTextTemplate(kFirstNumberTemplate + line);
}

void NumberPhase0() { DrawNumberLine(0); }
void NumberPhase2() { DrawNumberLine(1); }
void NumberPhase4() { DrawNumberLine(2); }
void NumberPhase6() { DrawNumberLine(3); }
void NumberPhase7() {
    BMenuDrawCurrentSlotText();
    RaiseUploadRequest();
}

// The number cycle by phase: an even phase draws a line, the odd phase after it lets the
// sender take it.
constexpr void (*kNumberSteps[])() = {NumberPhase0, RaiseUploadRequest, NumberPhase2, RaiseUploadRequest,
                                      NumberPhase4, RaiseUploadRequest, NumberPhase6, NumberPhase7};

}  // namespace

extern "C" {

void BMenuLoadTextTemplate() {
    kTemplateNumber.Set(emu::Get<8>(emu::kA));
    emu::CallNative(NBtlLoadWindowTextFromDp);
}

void BMenuRefreshWindows() {
    if (wram::kListWindowFlag.Get() == 0 && wram::kMarkerRequest.Get() == 0) {
        emu::Put<16>(emu::kX, 2u * wram::kNumberPhase.Get());
        BMenuRefreshNumberStep();
        wram::kNumberPhase.Set((wram::kNumberPhase.Get() + 1) & 7);
    }
    const uint32_t line = (wram::kGaugeRow.Get() + 1) & 3;
    wram::kGaugeRow.Set(line);
    emu::Put<16>(emu::kA, line);
    BMenuRefreshSlotStatus();
    btl::DrawTextTemplate(kFirstGaugeTemplate + line + emu::Get<8>(emu::kA));
    wram::kLastGaugeLine.Set(line);
}

void BMenuRefreshNumberStep() {
    const uint32_t step = emu::Get<16>(emu::kX) / 2;
    if (step >= std::size(kNumberSteps)) {
        static bool said = false;
        btl::LogOnce(said, "status refresh: number phase outside 0-7; nothing drawn");
        return;
    }
    kNumberSteps[step]();
}

void BMenuRefreshSlotStatus() {
    const uint32_t line = emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kX, line);
    const uint32_t shown = EmuMapRead8(wram::kWindowLineOrder + line);
    if (shown & 0x80) {
        emu::Put<16>(emu::kA, 0);
        return;
    }
    const uint32_t slot = shown & 3;
    EmuMapWrite8(wram::kMenuStatusCopies1 + slot, EmuMapRead8(wram::kMenuGaugeCopies + slot));
    EmuMapWrite8(wram::kMenuStatusCopies2 + slot, EmuMapRead8(wram::kMenuMeterCopies + slot));
    EmuMapWrite8(wram::kMenuStatusCopies3 + slot, EmuMapRead8(wram::kMenuTimerCopies + slot));
    emu::Put<16>(emu::kA, EmuMapRead8(wram::kMenuMeterCopies + slot) != 0 ? 4 : 0);
}

void BMenuDrawCurrentSlotText() {
    BMenuFindPartySlot();
    btl::DrawTextTemplate(kFirstPairTemplate + emu::Get<16>(emu::kX));
}

}  // extern "C"
