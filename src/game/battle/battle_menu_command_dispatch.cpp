// A confirmed slot of the command window: the command record is started with the slot's
// command byte, and the command number decides what the menu does next: target selection,
// one of the list windows, or the button-sequence input. It never returns to the command
// window; the routine it continues in returns to the state machine.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kCommandBytes = wram::kBattleMenus;
constexpr uint32_t kTargetingBytes = wram::kBattleMenus + 2;
constexpr uint32_t kRecordCommand = 1;
constexpr uint8_t kCommandNumberMask = 0x7F;

// The button-sequence input: the party slot itself is the target, and target selection
// hands over to the sequence input state instead of its own.
constexpr uint8_t kSelfTarget = 2;
constexpr uint8_t kSequenceInputState = 61;
constexpr uint8_t kFreshIdleCountdown = 0xFF;
constexpr uint32_t kRecordedInputBytes = 32;

void TargetSelection() { BMenuBeginTargeting(); }

void ClearBusyThenTargetSelection() {
    wram::kInputBusy.Set(0);
    BMenuBeginTargeting();
}

// The command that asks for its second part opens the same list as command 2.
void TwoPartListWindow() {
    wram::kTwoPartCommand.Set(1);
    BMenuEnterState(13);
}

void ButtonSequenceInput() {
    wram::kPadSequenceLast.Set(wram::btl::kBattlePadB.Word().Get());
    wram::kPadSequenceWipe.Set(kFreshIdleCountdown);
    for (uint32_t i = 0; i < kRecordedInputBytes; ++i) EmuMapWrite8(wram::kBMenuPadSequenceRing + i, 0);
    wram::kPadSequenceCount.Set(0);
    wram::kBMenuTargetKind.Set(kSelfTarget);
    emu::LoadImm<8>(kA, kSequenceInputState);
    BMenuBeginTargetingInto();
}

template <uint32_t State>
void StateRoutine() { BMenuEnterState(State); }

using Continuation = void (*)();

// By command number; numbers from 30 up take the path of command 10.
constexpr Continuation kChosenCommandPaths[30] = {
    ClearBusyThenTargetSelection,  // 0
    StateRoutine<9>,               // 1 item list
    StateRoutine<13>,              // 2 three-column list
    TargetSelection,               // 3
    TargetSelection,               // 4
    TargetSelection,               // 5
    TargetSelection,               // 6
    StateRoutine<53>,              // 7 level gauge
    StateRoutine<43>,              // 8 long list
    StateRoutine<46>,              // 9 short list
    ButtonSequenceInput,           // 10
    TargetSelection,               // 11
    StateRoutine<25>,              // 12 member list
    TargetSelection,               // 13
    TargetSelection,               // 14
    StateRoutine<6>,               // 15 reels
    StateRoutine<28>,              // 16 byte list
    TargetSelection,               // 17
    TargetSelection,               // 18
    StateRoutine<31>,              // 19 option grid
    StateRoutine<34>,              // 20 left command window
    StateRoutine<37>,              // 21 right command window
    TargetSelection,               // 22
    TwoPartListWindow,             // 23
    TargetSelection,               // 24
    TargetSelection,               // 25
    TargetSelection,               // 26
    TargetSelection,               // 27
    TargetSelection,               // 28
    StateRoutine<40>,              // 29 eight-slot list
};

}  // namespace

extern "C" {

void BMenuRunChosenCommand() {
    BMenuCommandSlotOffset();
    const uint32_t slot = emu::Get<16>(kX);
    BMenuResetMemberCommand();
    emu::Put<16>(kX, slot);
    const uint32_t record = wram::kCommandInputQueue + emu::Get<16>(kY);
    wram::kBMenuTargetKind.Set(EmuMapRead8(kTargetingBytes + slot));
    const uint8_t command = EmuMapRead8(kCommandBytes + slot);
    EmuMapWrite8(record + kRecordCommand, command);

    const uint32_t number = command & kCommandNumberMask;
    const uint32_t paths = sizeof kChosenCommandPaths / sizeof kChosenCommandPaths[0];
    kChosenCommandPaths[number < paths ? number : 10]();
}

}  // extern "C"
