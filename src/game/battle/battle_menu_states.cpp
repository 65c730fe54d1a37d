// The battle menu's state machine: one step of the current state per battle frame, the
// state queue behind it and the four-state scripts that most steps load their successors
// from.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_targets.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/native.h"

uint8_t BMenuListCaptionFlag = 0;

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kLastState = 65;

// Every script starts with the wait state 1, so its second state runs only once the
// window-mode handler has emptied its queue. Scripts 2 and 8 are equal.
constexpr uint8_t kBMenuStateScripts[19][4] = {
    {1, 5, 0, 0},  {1, 50, 57, 8}, {1, 10, 0, 0}, {1, 12, 0, 0}, {1, 14, 0, 0},
    {1, 16, 0, 0}, {1, 22, 0, 0},  {1, 27, 0, 0}, {1, 10, 0, 0}, {1, 30, 0, 0},
    {1, 33, 0, 0}, {1, 36, 0, 0},  {1, 39, 0, 0}, {1, 42, 0, 0}, {1, 45, 0, 0},
    {1, 48, 0, 0}, {1, 55, 0, 0},  {1, 0, 0, 0},  {1, 65, 0, 0},
};

// The flag of the innermost BMenuRunState that a finished scroll asks to dispatch again.
bool* rerunRequest = nullptr;

void LoadScript(uint32_t script) {
    emu::LoadImm<8>(kA, script);
    BMenuLoadStateScript();
}

// The closing and opening steps around the handlers: one window mode, one script.
template <uint8_t Mode, uint8_t Script>
void ModeAndScript() {
    wram::kBMenuWindowMode.Set(Mode);
    LoadScript(Script);
}

void Nothing() {}

// State 1: holds until the window-mode handler is idle, then pops.
void WaitForWindowModes() {
    if (wram::kBMenuWindowMode.Get() != 0) return;
    BMenuPopState();
}

// State 4: sets up a member's command menu.
void SetUpCommandMenu() {
    if ((wram::kConfigByte1.Get() & 0x40) == 0)
        for (uint32_t i = 0; i < wram::kRememberedCursorBytes; ++i) EmuMapWrite8(wram::kBMenuRememberedCursors + i, 0);
    wram::btl::kTurnMarkerOn.Set(1);
    const uint32_t modes = wram::kBMenuWindowMode.address;
    EmuMapWrite8(modes, 41);      // choose the command tile set
    EmuMapWrite8(modes + 1, 3);   // open the command window
    EmuMapWrite8(modes + 2, 31);  // copy its image
    LoadScript(0);
}

// State 15: closes the member's menu.
void CloseMemberMenu() {
    wram::btl::kTurnMarkerOn.Set(0);
    const uint32_t modes = wram::kBMenuWindowMode.address;
    EmuMapWrite8(modes, 5);       // close the command window
    EmuMapWrite8(modes + 1, 42);  // command tile set 2
    LoadScript(5);
}

// State 16: the member's menu has closed.
void EndMemberMenu() {
    wram::kBMenuCloseRequest.Set(0);
    wram::kBMenuWindowMode.Set(34);
    wram::kBMenuStateByte.Set(1);
}

// States 43 and 46: one step of the entry-buffer build that ends in its list window.
template <uint8_t State, uint32_t Entry>
void BuildEntryBufferList() {
    wram::kBMenuStateByte.Set(State);
    emu::Put<16>(kX, 2u * wram::kEntryBufferStep.Get());
    BMenuStepEntryBufferList(Entry);
}

// State 53: opens the level gauge.
void OpenGauge() {
    wram::kGaugeCounter.Set(0);
    ModeAndScript<37, 16>();
}

// State 64: reopens the list confirmed last, after target selection ended.
void ReopenLastList() {
    wram::kBMenuWindowMode.Set(44);
    emu::At(wram::kLastListKind.address);
    emu::Load<8>(kA);
    emu::Asl<8>(kA);
    emu::Clc();
    emu::Adc<8>(2);
    BMenuLoadStateScript();
}

template <uint32_t State>
void ListOpen() { BMenuRunListOpenState(State); }
template <uint32_t State>
void Scroll() { BMenuRunScrollState(State); }
template <uint32_t State>
void ReelWindow() { BMenuRunReelWindowState(State); }

using Step = void (*)();

// The 66 states, by number.
constexpr Step kStates[kLastState + 1] = {
    Nothing,                      // 0 idle
    WaitForWindowModes,           // 1
    BMenuPopState,                // 2
    Nothing,                      // 3
    SetUpCommandMenu,             // 4
    BMenuRunCommandWindow,        // 5
    ListOpen<6>,                  // 6 reel window opening
    ReelWindow<7>,                // 7
    BMenuRunReelSelection,        // 8
    ListOpen<9>,                  // 9 item list
    BMenuRunItemList,             // 10
    BMenuOpenPairLine,            // 11
    BMenuRunPairSwap,             // 12
    ListOpen<13>,                 // 13 three-column list
    BMenuRunThreeColumnList,      // 14
    CloseMemberMenu,              // 15
    EndMemberMenu,                // 16
    Nothing,                      // 17
    ModeAndScript<8, 0>,          // 18
    ModeAndScript<10, 8>,         // 19
    ModeAndScript<12, 0>,         // 20
    ModeAndScript<14, 4>,         // 21
    BMenuRunHeaderEntry,          // 22
    Scroll<23>,                   // 23
    Scroll<24>,                   // 24
    ListOpen<25>,                 // 25 member list
    ModeAndScript<18, 0>,         // 26
    BMenuRunMemberList,           // 27
    ListOpen<28>,                 // 28 byte list
    ModeAndScript<20, 0>,         // 29
    BMenuRunByteList,             // 30
    ListOpen<31>,                 // 31 option grid
    ModeAndScript<22, 0>,         // 32
    BMenuRunOptionGrid,           // 33
    ModeAndScript<23, 11>,        // 34
    ModeAndScript<24, 0>,         // 35
    BMenuRunLeftCommandState,     // 36
    ModeAndScript<25, 12>,        // 37
    ModeAndScript<26, 0>,         // 38
    BMenuRunRightCommandState,    // 39
    ListOpen<40>,                 // 40 eight-slot list
    ModeAndScript<28, 0>,         // 41
    BMenuRunEightSlotList,        // 42
    BuildEntryBufferList<43, 0>,  // 43
    ModeAndScript<30, 0>,         // 44
    BMenuRunLongBufferList,       // 45
    BuildEntryBufferList<46, 1>,  // 46
    ModeAndScript<33, 0>,         // 47
    BMenuRunShortBufferList,      // 48
    BMenuRedrawItemListRows,      // 49
    ReelWindow<50>,               // 50
    ModeAndScript<6, 0>,          // 51
    ReelWindow<52>,               // 52
    OpenGauge,                    // 53
    ModeAndScript<38, 0>,         // 54
    BMenuRunGaugeSelect,          // 55
    BMenuRunTargetSelection,      // 56
    ReelWindow<57>,               // 57
    ReelWindow<58>,               // 58
    ModeAndScript<39, 17>,        // 59
    ModeAndScript<40, 17>,        // 60
    BMenuRunPadSequence,          // 61
    Scroll<62>,                   // 62
    ModeAndScript<43, 18>,        // 63
    ReopenLastList,               // 64
    BMenuBeginTargetingFromList,  // 65
};

// One dispatch of the state byte. The game doubles the byte in 8 bits before the range
// test, so states 128-193 ran states 0-65; the byte itself is compared instead.
void Dispatch() {
    emu::At(wram::kBMenuStateByte.address);
    emu::Load<8>(kA);
    const uint32_t state = emu::Get<8>(kA);
    emu::Asl<8>(kA);
    emu::Transfer<16>(kA, kX);
    if (state > kLastState) return;
    kStates[state]();
}

}  // namespace

extern "C" {

void BMenuRunState() {
    bool rerun = false;
    bool* const outer = rerunRequest;
    rerunRequest = &rerun;
    do {
        rerun = false;
        Dispatch();
    } while (rerun);
    rerunRequest = outer;
}

void BMenuPopState() {
    const uint32_t head = wram::kBMenuStateByte.address;
    EmuMapWrite8(wram::kBMenuStateQueue + wram::kBMenuStateQueueLength - 1, 0);
    for (uint32_t i = 0; i < wram::kBMenuStateQueueLength; ++i) EmuMapWrite8(head + i, EmuMapRead8(head + 1 + i));
    const uint32_t state = wram::kBMenuStateByte.Get();
    BMenuListCaptionFlag = (state == 14 || state == 27) ? 1 : 0;
    emu::LoadImm<8>(kA, 0);
}

void BMenuLoadStateScript() {
    const uint32_t script = emu::Get<8>(kA);
    if (script >= sizeof kBMenuStateScripts / sizeof kBMenuStateScripts[0]) {
        // Only a damaged list kind byte gets here (state 64); the table ends after 19.
        static bool said = false;
        btl::LogOnce(said, "battle menu: a script number above 18 loads nothing");
        return;
    }
    emu::Put<16>(kX, 4 * script);
    // The copy starts at the battle's zero word. Anything else there would put the script's
    // states in the wrong places of the queue, and from 4 up would run Y round through 64 K
    // bytes of work RAM behind the queue with bytes read far past the table: the copy always
    // starts at the head instead.
    uint32_t start = wram::kZeroWord.Get();
    if (start != 0) {
        static bool said = false;
        btl::LogOnce(said, "battle menu: the zero word 0x2000000 is not 0; scripts load at the queue's head");
        start = 0;
    }
    emu::Put<16>(kY, start);
    do {
        const uint32_t y = emu::Get<16>(kY);
        const uint32_t x = emu::Get<16>(kX);
        emu::LoadImm<8>(kA, kBMenuStateScripts[x / 4][x % 4]);
        EmuMapWrite8(wram::kBMenuStateByte.address + y, emu::Get<8>(kA));
        emu::Put<16>(kX, x + 1);
        emu::Put<16>(kY, y + 1);
    } while (emu::Get<16>(kY) != 4);
}

void BMenuPopAndRerun() {
    wram::kListScrollCounter.Set(0);
    BMenuPopState();
    if (rerunRequest != nullptr)
        *rerunRequest = true;  // the innermost BMenuRunState dispatches again
    else
        BMenuRunState();
}

}  // extern "C"

void BMenuEnterState(uint32_t state) {
    if (state <= kLastState) kStates[state]();
}
