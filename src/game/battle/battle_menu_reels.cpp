// The reel window: the inline states that set it up, slide it in and out and put the
// display back (50, 57, 7, 58, 52), and the reel selection of state 8 between them, where
// three confirms stop three reels and a fourth scores them.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_inputs_internal.h"
#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/battle.h"
#include "wram/native.h"

extern "C" {
const uint16_t BMenuReelSymbolStrips[3][16] = {
    {0, 4, 5, 3, 4, 5, 2, 5, 1, 4, 5, 3, 5, 2, 3, 1},
    {0, 4, 1, 5, 3, 4, 1, 5, 4, 3, 2, 5, 4, 3, 2, 5},
    {0, 1, 3, 4, 2, 5, 4, 3, 1, 5, 4, 3, 2, 5, 4, 5},
};
}  // extern "C"

namespace {

using namespace btl::inputs;
namespace dp = wram::btl;

constexpr uint32_t kReels = 3;
constexpr uint32_t kReelDisplays[kReels] = {wram::kReelDisplay1, wram::kReelDisplay2, wram::kReelDisplay3};
constexpr uint32_t kDisplayWords = 4;
constexpr uint8_t kDisplayBase = 0x4C;
// Per reel (+ r): position, stopped flag, stop request.
constexpr uint32_t kReelPositions = wram::kSlotReels;
constexpr uint32_t kReelStopped = wram::kSlotReels + 3;
constexpr uint32_t kReelStopRequests = wram::kSlotReels + 6;

// ---- the reel window states ------------------------------------------------------------

constexpr uint8_t kSlideFresh = 0x80;
constexpr uint8_t kSlideStep = 4;
constexpr uint8_t kSlideInStart = 0x1C;
constexpr uint8_t kSlideInEnd = 0xFC;
constexpr uint8_t kSlideOutEnd = 0x20;
constexpr uint8_t kLineEffectOffset = 0x0C;

void ReselectLineEffect() { wram::kBtlEffectLayerKind.Set(wram::kBtlEffectLayerKind.Get() & 0x7F); }

// State 50: the display set up for the reels.
void SetUpReelWindow() {
    for (uint32_t x = 0; x < 2 * kDisplayWords; x += 2)
        for (uint32_t display : kReelDisplays) EmuMapWrite8(display + x, kDisplayBase);
    wram::kHdmaReloadChannel3.Set(1);
    wram::kHdmaReloadChannel6.Set(1);
    wram::kReelWindowShown.Set(1);
    wram::kReelWindowOpened.Set(1);
    wram::kSlidePosition.Set(kSlideFresh);
    ReselectLineEffect();
    wram::kHdmaTable2Offset.Set(kLineEffectOffset);
    for (uint32_t r = 0; r < kReels; ++r) EmuMapWrite8(kReelStopped + r, 0);
    for (uint32_t r = 0; r < kReels; ++r) EmuMapWrite8(kReelPositions + r, 0);
    for (uint32_t r = 0; r < kReels; ++r) EmuMapWrite8(kReelStopRequests + r, 0);
    BMenuPopState();
}

// State 57: one step of the slide in, from 0x1C down to 0.
void SlideIn() {
    if (wram::kSlidePosition.Get() & 0x80) wram::kSlidePosition.Set(kSlideInStart);
    BGfxSetMenuFlashColours();
    wram::kSlidePosition.Set(wram::kSlidePosition.Get() - kSlideStep);
    if (wram::kSlidePosition.Get() == kSlideInEnd) BMenuPopState();
}

// State 7: the way back out of the reel window.
void LeaveReelWindow() {
    wram::kSlidePosition.Set(kSlideFresh);
    wram::kBMenuStateByte.Set(58);
    EmuMapWrite8(wram::kBMenuStateQueue, 1);
    EmuMapWrite8(wram::kBMenuStateQueue + 1, 52);
}

// State 58: one step of the slide out, from 0 up to 0x1C.
void SlideOut() {
    if (wram::kSlidePosition.Get() & 0x80) wram::kSlidePosition.Set(0);
    BGfxSetMenuFlashColours();
    wram::kSlidePosition.Set(wram::kSlidePosition.Get() + kSlideStep);
    if (wram::kSlidePosition.Get() == kSlideOutEnd) BMenuPopState();
}

// State 52: the display put back.
void TearDownReelWindow() {
    BGfxRestoreMenuColours();
    BMenuClearSlideOffsets();
    wram::kBMenuStateByte.Set(51);
    wram::kHdmaReloadChannel3.Set(2);
    wram::kHdmaReloadChannel6.Set(2);
    wram::kReelWindowShown.Set(0);
    ReselectLineEffect();
    wram::kHdmaTable2Offset.Set(0);
}

// ---- the reel selection ----------------------------------------------------------------

// By symbol: a reel is helped towards symbol s when (luck AND mask) is 0.
constexpr uint8_t kBMenuReelAssistMasks[6] = {0x1F, 0x03, 0x01, 0x01, 0x00, 0x00};
constexpr uint8_t kLuckRaise = 0x3C;
constexpr uint8_t kNoTarget = 0xFF;
constexpr uint8_t kAvoid = 0x80;
constexpr uint8_t kExtraStops = 4;
constexpr uint8_t kReelStep = 4;
// The three symbols handed to the scoring, on the direct page.
constexpr EmuByte kScoreSymbol1{dp::kBMenuListCursorFrame};
constexpr EmuByte kScoreSymbol2{dp::kBMenuListCursorFrame + 1};
constexpr EmuByte kScoreSymbol3{dp::kBMenuListCursorFrame + 2};

uint32_t Position(uint32_t r) { return EmuMapRead8(kReelPositions + r); }
bool Stopped(uint32_t r) { return EmuMapRead8(kReelStopped + r) != 0; }
bool StopRequested(uint32_t r) { return EmuMapRead8(kReelStopRequests + r) != 0; }

// The symbol reel r shows at `position`, through that reel's lookup.
uint32_t Symbol(uint32_t r, uint32_t position) {
    static void (*const lookups[kReels])() = {BMenuReelSymbol1, BMenuReelSymbol2, BMenuReelSymbol3};
    EmuSetA(position & 0xFF);
    lookups[r]();
    return EmuGetA() & 0xFF;
}

// A symbol byte outside 0-5 would read past the mask table; such a symbol is not helped.
bool Assisted(uint32_t symbol) {
    if (symbol >= sizeof kBMenuReelAssistMasks) return false;
    return (wram::kReelLuck.Get() & kBMenuReelAssistMasks[symbol]) == 0;
}

void RequestReel1() {
    BAnimRandom();
    uint32_t luck = EmuGetA() & 0xFF;
    if (wram::kFormationFlagsByte1.Get() & 0x04) luck |= kLuckRaise;
    wram::kReelLuck.Set(luck);
    EmuMapWrite8(kReelStopRequests + 0, 1);
}

void RequestReel2() {
    if (!Stopped(0)) return;
    const uint32_t s1 = Symbol(0, Position(0));
    wram::kReel2Target.Set(s1);
    if (!Assisted(s1))
        wram::kReel2Target.Set(kNoTarget);
    else
        wram::kReelExtraStops.Set(kExtraStops);
    EmuMapWrite8(kReelStopRequests + 1, 1);
}

void RequestReel3() {
    if (!Stopped(1)) return;
    const uint32_t s1 = Symbol(0, Position(0));
    const uint32_t s2 = Symbol(1, Position(1));
    if (s1 != s2) {
        wram::kReel3Target.Set(kNoTarget);
    } else if (!Assisted(s1)) {
        wram::kReel3Target.Set(s1 | kAvoid);
    } else {
        wram::kReelExtraStops.Set(kExtraStops);
        wram::kReel3Target.Set(s1);
    }
    EmuMapWrite8(kReelStopRequests + 2, 1);
}

// The fourth confirm: the three symbols scored into the command's argument.
bool Score() {
    if (!Stopped(2)) return false;
    kScoreSymbol1.Set(Symbol(0, Position(0)));
    kScoreSymbol2.Set(Symbol(1, Position(1)));
    kScoreSymbol3.Set(Symbol(2, Position(2)));
    BMenuScoreReels();
    const uint32_t score = EmuGetA() & 0xFF;
    const uint32_t record = CommandRecord();
    EmuMapWrite8(record + kRecordArgument, score);
    EmuMapWrite8(record + kRecordSlot, ActingSlot() & 0xFF);
    Raise(wram::kBMenuCommandCounter);
    Raise(wram::kBMenuCloseRequest);
    return true;
}

// Stops an assisted reel on its target symbol, or once its extra stops are used up.
bool StopsOnTarget(uint32_t r, uint32_t position, uint32_t target) {
    if (target == kNoTarget || Symbol(r, position) == target || wram::kReelExtraStops.Get() == 0) return true;
    wram::kReelExtraStops.Set(wram::kReelExtraStops.Get() - 1);
    return false;
}

bool StopsHere(uint32_t r, uint32_t position) {
    if (r == 0) return true;
    if (r == 1) return StopsOnTarget(r, position, wram::kReel2Target.Get());
    const uint32_t target = wram::kReel3Target.Get();
    if (target != kNoTarget && (target & kAvoid)) return Symbol(r, position) != (target & 0x7F);
    return StopsOnTarget(r, position, target);
}

void TurnReels() {
    for (uint32_t r = 0; r < kReels; ++r) {
        const uint32_t shown = (Position(r) + kDisplayBase) & 0xFF;
        for (uint32_t w = 0; w < kDisplayWords; ++w) EmuMapWrite8(kReelDisplays[r] + 2 * w, shown);
    }
    for (uint32_t r = 0; r < kReels; ++r) {
        if (Stopped(r)) continue;
        const uint32_t position = (Position(r) - kReelStep) & 0xFF;
        EmuMapWrite8(kReelPositions + r, position);
        if (StopRequested(r) && (position & 0x0F) == 0 && StopsHere(r, position))
            EmuMapWrite8(kReelStopped + r, 1);
    }
}

}  // namespace

extern "C" {

void BMenuScoreReels() {
    const uint32_t s1 = kScoreSymbol1.Get();
    const uint32_t s2 = kScoreSymbol2.Get();
    const uint32_t s3 = kScoreSymbol3.Get();
    uint32_t score = 7;
    if (s1 == s2 && s2 == s3)
        score = s1 + 1;
    else if (s1 == 0 && s2 == 0 && s3 == 2)
        score = 0;
    emu::LoadImm<8>(emu::kA, score);
}

void BMenuRunReelSelection() {
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(7);
        return;
    }
    if (Pressed(kPadLow)) {
        Raise(dp::kMenuConfirmSound);
        if (!StopRequested(0))
            RequestReel1();
        else if (!StopRequested(1))
            RequestReel2();
        else if (!StopRequested(2))
            RequestReel3();
        else if (Score())
            return;
    }
    if (Pressed(dp::kMenuPadCancel) && !StopRequested(0) && !StopRequested(1) && !StopRequested(2)) {
        Raise(dp::kMenuConfirmSound);
        BMenuEnterState(7);
        return;
    }
    TurnReels();
}

}  // extern "C"

void BMenuRunReelWindowState(uint32_t state) {
    switch (state) {
    case 7: LeaveReelWindow(); break;
    case 50: SetUpReelWindow(); break;
    case 52: TearDownReelWindow(); break;
    case 57: SlideIn(); break;
    case 58: SlideOut(); break;
    default: break;
    }
}
