// A combatant's turn start: its queued actions prepared again, or a first action queued:
// the monsters' 0x1F placeholder, a scripted member's turn script, or a command chosen
// for an idle member from status bits or at random from its own battle menu.
#include <cstdint>

#include "game/battle/action_queue.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "wram/battle.h"

namespace {

constexpr uint8_t kMonsterPlaceholder = 0x1F;
constexpr uint32_t kFirstMonster = 8;
// The choice is drawn again while the acceptance test refuses it; after this many
// refusals the member takes command 0.
constexpr int kChoiceRounds = 256;

// One bit per command 0x00-0x1F, bit n of byte n / 8.
constexpr uint8_t kFullCommandSet[4] = {0xED, 0x3E, 0xDD, 0x2D};
constexpr uint8_t kRestrictedCommandSet[4] = {0x41, 0x00, 0x41, 0x20};
constexpr uint8_t kSetCommands = 0x20;

struct PickerRow {
    uint8_t command;
    EmuRoutine picker;
};
// The two interleaved columns of the argument pickers, positions 0, 2, 4, 6, 8.
constexpr PickerRow kPickersFirst[5] = {
    {0x02, BtlPickArgForCommand02}, {0x07, BtlPickArgForCommand07}, {0x10, BtlPickArgForCommand10},
    {0x0C, BtlPickArgForCommand0C}, {0x1D, BtlPickArgForCommand1D},
};
constexpr PickerRow kPickersSecond[5] = {
    {0x17, BtlPickArgForCommand02}, {0x0A, BtlPickArgForCommand0A}, {0x13, BtlPickArgForCommand13},
    {0x03, BtlPickArgForCommand03}, {0x09, BtlPickArgForCommand09},
};

constexpr uint8_t kItemCommand = 0x09;
constexpr uint32_t kItemKeys = 288;
constexpr uint8_t kUsableItem = 0x40;  // second byte of a battle item list entry
constexpr uint8_t kUnusable = 0xFF;
constexpr uint32_t kFixedCandidate = 4;  // after the four menu positions

uint8_t X8() { return emu::Get<8>(emu::kX); }
void SetX(uint8_t x) { emu::Put<16>(emu::kX, x); }
void SetY(uint8_t y) { emu::Put<16>(emu::kY, y); }
template <typename Handle>
Handle Of(Handle base, uint32_t x) {
    return wram::ForCombatant(base, x);
}

uint32_t CandidateCommand(uint32_t i) { return wram::btl::kCandidates + 2 * i; }

EmuRoutine PickerFor(uint8_t command) {
    for (int i = 4; i >= 0; --i) {
        if (kPickersFirst[i].command == command) return kPickersFirst[i].picker;
        if (kPickersSecond[i].command == command) return kPickersSecond[i].picker;
    }
    return nullptr;
}

bool InSet(const uint8_t (&set)[4], uint8_t command) {
    emu::Clc();
    emu::Put<8>(emu::kA, command);
    BtlBitNumberToMask();
    return (set[emu::Get<8>(emu::kX) & 3] & emu::Get<8>(emu::kA)) != 0;
}

// Whether the battle item list holds an entry that can be used in battle.
bool HasUsableItem() {
    for (uint32_t key = 0; key < kItemKeys; ++key) {
        uint8_t record[5] = {0xFF, 0, 0, 0, 0};
        const uint8_t* entry = BCmdPort().findItemEntry(record, static_cast<int>(key));
        if (!entry) entry = record;
        if (entry[0] != 0xFF && (entry[1] & kUsableItem)) return true;
    }
    return false;
}

// The port's refusals of a drawn command: some arguments of 0x02 and 0x0C, and for a
// slot with bit 5 of its choice flags one more argument of 0x0C and every 0x09.
bool RefusedChoice(uint8_t slot, uint8_t command, uint8_t argument) {
    if (command == 0x02 && (argument == 0x2A || (argument >= 0x30 && argument <= 0x33))) return true;
    if (command == 0x0C && (argument == 0x9D || argument == 0xA2)) return true;
    if (Of(wram::kSlotChoiceFlags, 32u * slot).Get() & 0x20)
        return (command == 0x0C && argument == 0x9E) || command == kItemCommand;
    return false;
}

void PrepareAndQueue(uint16_t word) {
    emu::Put<16>(emu::kA, word);
    BtlPrepareAction();
    BtlQueueCombatantAction();
}

// An argument from a picker for combatant X, with the command under it on the stack.
uint8_t PickArgument(EmuRoutine picker, uint8_t x) {
    SetY(x);
    picker();
    const uint8_t argument = emu::Get<8>(emu::kA);
    SetX(x);
    return argument;
}

// The automatic choice for an idle party member X: one action queued (two for 0x17).
// Three status bits fix the command; otherwise the menu choice is drawn until one stands
// (no routine of the choice changes those status bits, so they need no second look).
void ChooseAutomatically(uint8_t x) {
    const uint16_t status2 = Of(wram::kStatusWord2, x).Get();
    if (status2 & 0x0001) return PrepareAndQueue(PickArgument(BtlPickArgForCommand13, x) << 8 | 0x13);
    if (status2 & 0x0100) return PrepareAndQueue(PickArgument(BtlPickArgForCommand10, x) << 8 | 0x10);
    if (Of(wram::kStatusWord1, x).Get() & 0x0008)
        return PrepareAndQueue(PickArgument(BtlPickArgForCommand1D, x) << 8 | 0x1D);

    uint16_t word = 0;
    for (int round = 0;; ++round) {
        if (round == kChoiceRounds) {
            static bool said = false;
            btl::LogOnce(said, "no automatic command was accepted in 256 rounds; the member takes command 0");
            word = 0;
            break;
        }
        const int refused = BtlPickRandomMenuCommand();
        word = emu::Get<16>(emu::kA);
        if (!refused) break;
    }
    if ((word & 0xFF) == 0x17) {
        emu::Push<16>(word);
        const uint8_t argument = PickArgument(BtlPickArgForCommand02, x);
        PrepareAndQueue(argument << 8 | 0x02);
        wram::btl::kTargetMask.Set(0);
        word = emu::PullRaw<16>();
    }
    emu::Put<16>(emu::kA, word);
    BtlSubstituteActionWord();
    PrepareAndQueue(emu::Get<16>(emu::kA));
}

// Every queued action of combatant X prepared again, its targets written back. A link
// that marks a free entry, or a list longer than the pool, ends the walk.
void PrepareQueuedActions(uint8_t x) {
    uint8_t e = Of(wram::kActionQueueHead, x).Get();
    for (uint32_t walked = 0;; ++walked) {
        const uint8_t next = EmuByte{wram::kActionEntryLinks + e}.Get();
        if (walked == wram::kActionPoolEntries || (next & 0x80)) {
            static bool said = false;
            btl::LogOnce(said, "a combatant's action queue does not end at a tail; its walk stopped");
            return;
        }
        const EmuWord targets{wram::kActionEntryTargets + 2u * e};
        wram::btl::kTargetMask.Set(targets.Get());
        emu::Put<16>(emu::kA, EmuMapRead16(wram::kActionEntryWords + 2u * e));
        BtlPrepareAction();
        targets.Set(wram::btl::kTargetMask.Get());
        if (next == e) return;
        e = next;
    }
}

}  // namespace

extern "C" {

void BtlStartTurn() {
    const uint8_t x = X8();
    wram::btl::kTargetMask.Set(0);
    const EmuByte sum = Of(wram::kCommandValueSum, x);
    if (sum.Get() == 0xFF) sum.Set(0);
    BtlClearFlags2Bit1();
    const EmuByte turnFlags = Of(wram::kTurnFlags, x);
    turnFlags.Set(turnFlags.Get() & ~0x05);
    const bool queueEmpty = (Of(wram::kActionQueueHead, x).Get() & 0x80) != 0;

    if (x >= kFirstMonster) {
        if (!queueEmpty) return PrepareQueuedActions(x);
        wram::kStagedCommand.Set(kMonsterPlaceholder);
        BtlQueueCombatantAction();
        return;
    }
    wram::kPartyBitSet.Low().Set(wram::kPartyBitSet.Low().Get() & ~Of(wram::kOwnBit, x).Get());
    if ((Of(wram::kOwnScriptHigh, x).Get() & 0x80) == 0) return BtlRunTurnScript();
    if (!queueEmpty) return PrepareQueuedActions(x);
    ChooseAutomatically(x);
}

int BtlPickRandomMenuCommand() {
    const uint8_t x = X8();
    const uint8_t slot = x / 2;
    const uint32_t menu = wram::kBattleMenus + 12u * slot;
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(CandidateCommand(i), EmuMapRead8(menu + 3 * i));
    EmuMapWrite16(CandidateCommand(kFixedCandidate), 0);
    wram::btl::kCandidateCount.Set(5);

    // Items only when one can be used; two commands never come up at random.
    int usableItem = -1;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t c = EmuMapRead8(CandidateCommand(i));
        if (c == kItemCommand) {
            if (usableItem < 0) usableItem = HasUsableItem();
            if (!usableItem) EmuMapWrite8(CandidateCommand(i), 0);
        } else if (c == 0x0B || c == 0x12) {
            EmuMapWrite8(CandidateCommand(i), 0);
        }
    }

    const uint8_t status1High = Of(wram::kStatusWord1, x).Get() >> 8;
    uint8_t fullSet = static_cast<uint8_t>(status1High << 2);
    if (status1High & 0x10)
        fullSet = 0;
    else
        fullSet |= (Of(wram::kPairCBack, x).Get() ^ 0x80) | wram::kSpecialBattleMode.Get();
    wram::btl::kFullSetAllowed.Set(fullSet);

    for (int i = 3; i >= 0; --i) {
        uint8_t c = EmuMapRead8(CandidateCommand(i));
        const bool usable = (c & 0x80) == 0 && c < kSetCommands && InSet(kFullCommandSet, c) &&
                            ((wram::btl::kFullSetAllowed.Get() & 0x80) || InSet(kRestrictedCommandSet, c));
        if (!usable) {
            c = kUnusable;
            wram::btl::kCandidateCount.Set(wram::btl::kCandidateCount.Get() - 1);
        }
        uint8_t argument = 0;
        if (const EmuRoutine picker = PickerFor(c)) {
            emu::Push<8>(c);  // a picker that refuses overwrites it with 0xFF
            argument = PickArgument(picker, x);
            c = static_cast<uint8_t>(emu::PullRaw<8>());
        }
        EmuMapWrite8(CandidateCommand(i), c);
        EmuMapWrite8(CandidateCommand(i) + 1, argument);
    }
    SetX(x);

    emu::Put<8>(emu::kA, wram::btl::kCandidateCount.Get());
    BtlRandomBelow();
    uint32_t r = emu::Get<8>(emu::kA);
    uint16_t word = 0;
    constexpr uint32_t kDrawOrder[5] = {kFixedCandidate, 3, 2, 1, 0};
    for (uint32_t i : kDrawOrder) {
        const uint32_t at = CandidateCommand(i);
        if (EmuMapRead8(at) & 0x80) continue;
        if (r-- == 0) {
            word = EmuMapRead16(at);
            break;
        }
    }
    SetX(x);
    emu::Put<16>(emu::kA, word);
    return RefusedChoice(slot, word & 0xFF, word >> 8) ? 1 : 0;
}

void BtlSubstituteActionWord() {
    if (emu::Get<16>(emu::kA) == 0x8C0C) emu::Put<16>(emu::kA, 0x8C1E);
}

}  // extern "C"
