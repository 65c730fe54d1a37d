// The outcome check after every pass of the battle: whether the battle goes on, starts a
// new pass at once, chains to its next formation, is set up again or ends, and the ending
// it then runs.
#include <cstdint>
#include <iterator>

#include "game/battle/action_queue.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/bestiary_counters.h"
#include "game/battle/combatant_state.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "store/event_flags.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/host.h"
#include "wram/sound.h"

namespace {

using namespace wram;

// Answers to the main loop.
enum : int { kGoOn = 0, kNextPass = 1, kSetUpAgain = 2, kLeave = 3, kCheckAgain = 4 };
constexpr int kNoEnding = -1;

constexpr uint8_t kOutOfAction = 0xC2;  // status byte 1
constexpr uint8_t kNotInBattle = 0x80;  // a character's slot byte
constexpr uint8_t kNoWager = 0xFF;

// Battle-end flags.
constexpr uint8_t kEndMemberTakenOut = 0x10;
constexpr uint8_t kEndTimerRanOut = 0x20;
constexpr uint8_t kEndEveryoneLeft = 0x80;
constexpr uint8_t kTimerExpired = 0x20;  // the field's event timer byte

constexpr uint8_t kLossMessage = 0x29;
constexpr uint8_t kCharacter14LossMessage = 0x36;

// The two characters a victory may take away before the results, with their conditions.
constexpr uint32_t kCharacter11 = 11, kCharacter3 = 3;
constexpr uint8_t kCharacter11Armed = 0x01;      // kBattleByte4, consumed by the first look
constexpr uint8_t kCharacter11Always = 0x02;     // kVictoryCheckFlags: one member is enough
constexpr uint8_t kCharacter3Stays = 0x08;       // kVictoryCheckFlags
constexpr uint32_t kCharacter3MayLeaveFlag = 755;  // event flag, consumed when it fires
constexpr uint8_t kCharacter11Chance = 160, kCharacter3Chance = 16;  // out of 256
constexpr uint8_t kCharacter11Marks = 0x04;      // kTurnControl
constexpr uint8_t kCharacter3Marks = 0x02;       // kFormationFlagsByte1
constexpr uint8_t kLeaveActionCommand = 0x23;
constexpr uint8_t kCharacter11Leaves = 0x1B, kCharacter3Leaves = 0x0B;
constexpr uint32_t kRecordBeast = 30;            // the equipped phantom beast; 0xFF none
constexpr uint8_t kPresentOnly = 0xFE;           // clears the present bit

constexpr uint32_t kSpecialEnd4Flag = 763;       // event flag cleared by special end 4

// The chained battle: each victory moves on one formation, showing the transition given.
struct ChainStep {
    uint16_t reached, next;
    uint8_t display;
};
constexpr ChainStep kFormationChain[] = {{0x01D7, 0x0200, 0x90}, {0x0200, 0x0201, 0x90}, {0x0201, 0x0202, 0x8F}};

// A member stays through a re-set-up with its present bit and bit 2 of its second request
// byte, not out of action; the statuses a new formation does not keep.
constexpr uint8_t kStaysForNextFormation = 0x04;
constexpr uint16_t kStatusesKept = 0xEEFE;  // status bytes 3 and 4
constexpr uint8_t kGfxFormationDone = 12;

bool saidNoCharacter11 = false;

uint32_t X() { return emu::Get<8>(emu::kX); }
void SetX(uint32_t x) { ::btl::LoadIndex8(emu::kX, x); }
EmuByte CharacterSlot(uint32_t character) { return EmuByte{kCharacterSlots + character}; }
uint8_t OwnByte(uint32_t x) { return ForCombatant(kOwnBit, x).Low().Get(); }
uint8_t StatusByte1(uint32_t x) { return ForCombatant(kStatusWord1, x).Low().Get(); }

void QueueAction(uint8_t command, uint8_t argument) {
    emu::LoadImm<8>(emu::kA, command);
    SetX(argument);
    BtlQueueAction();
}

int WriteBackAndLeave() {
    BtlSetWriteBackResults();
    return kLeave;
}

int CloseOutEnding() {
    BtlSetCloseOutBattle();
    emu::CallNative([] { MenuBestiaryRecordSpecialEnd(); });
    return WriteBackAndLeave();
}

int LostEnding(uint8_t message) {
    emu::LoadImm<8>(emu::kA, message);
    BtlSetEndBattleLost();
    return WriteBackAndLeave();
}

// X = the chain entry's offset, or the end request that asked: the combatants readied for
// the set-up of the next formation.
int SetUpAgain() {
    BtlEndCombatantTurn();
    BtlSetCloseOutBattle();
    BtlSetWriteBackResults();
    BCmdPort().setMode(0);
    for (uint32_t x = 18;; x -= 2) {
        SetX(x);
        if (x >= 8) {
            BtlSetClearStatus();
        } else if ((ForCombatant(kCombatantFlags, x).Get() & 0x01) != 0 && (StatusByte1(x) & kOutOfAction) == 0 &&
                   (ForCombatant(kSecondRequest, x).Get() & kStaysForNextFormation) != 0) {
            const EmuWord statuses = ForCombatant(kStatusWord2, x);
            statuses.Set(statuses.Get() & kStatusesKept);
        } else {
            ForCombatant(kPartySlotId, x).Set(0xFF);
            const uint8_t own = OwnByte(x);
            ClearBits(kSuspendedSet.Low(), own);
            ClearBits(kListEntry0Disabled, own);
            ClearBits(kSpecialFightUsed, own);
            BtlSetClearStatus();
        }
        if (x == 0) break;
    }
    emu::LoadImm<8>(emu::kA, kGfxFormationDone);
    BtlRunGraphicsCommand();
    return kSetUpAgain;
}

// Character 11 has left the battle by a script: it leaves the party too.
int Character11Ending() {
    const uint8_t slot = CharacterSlot(kCharacter11).Get();
    SetX(slot);
    // Without character 11 in the battle the slot byte names nobody, and a removal would
    // clear another character's party byte.
    if ((slot & kNotInBattle) == 0)
        BtlSetRemoveFromParty();
    else
        ::btl::LogOnce(saidNoCharacter11, "end request 4 without character 11 in the battle: nobody leaves the party");
    EvtClearFlag(kSpecialEnd4Flag);
    BtlSetRecordFormationMonsters();
    return WriteBackAndLeave();
}

// A request of the battle actions (0x02003A6E): the ending it selects, or kNoEnding. An odd
// code acts as the even one below it.
int SpecialEnd(uint8_t code) {
    SetX(code);
    switch (code / 2) {
    case 1:
        kMenuExitCode.Set(kNoWager);
        SetBits(kBattleEndFlags, kEndMemberTakenOut);
        return CloseOutEnding();
    case 2: return Character11Ending();
    case 3: return LostEnding(kCharacter14LossMessage);
    case 4: return CloseOutEnding();
    case 5:
        BtlSetRecordFormationMonsters();
        return WriteBackAndLeave();
    case 6: return SetUpAgain();
    default: return kNoEnding;
    }
}

// The random byte is drawn only once the character is in the battle and armed; the arming
// bit is spent by the first look.
bool Character11Leaves() {
    const uint8_t slot = CharacterSlot(kCharacter11).Get();
    SetX(slot);
    if ((slot & kNotInBattle) != 0) return false;
    const uint8_t flags = kBattleByte4.Get();
    kBattleByte4.Set(flags & ~kCharacter11Armed);
    if ((flags & kCharacter11Armed) == 0) return false;
    BtlRandom();
    if (emu::Get<8>(emu::kA) >= kCharacter11Chance) return false;
    if ((kVictoryCheckFlags.Get() & kCharacter11Always) == 0 && kPartySideCount.Get() < 2) return false;

    const uint8_t own = OwnByte(slot);
    SetBits(kSetAsideSet.Low(), own);
    SetBits(kOpposingParty, own);
    SetBits(kTurnControl, kCharacter11Marks);
    QueueAction(kLeaveActionCommand, kCharacter11Leaves);
    return true;
}

// The random byte is drawn as soon as the character is found in the battle.
bool Character3Leaves() {
    const uint8_t slot = CharacterSlot(kCharacter3).Get();
    SetX(slot);
    if ((slot & kNotInBattle) != 0) return false;
    BtlRandom();
    if (emu::Get<8>(emu::kA) >= kCharacter3Chance) return false;
    if (kArrangementCode.Get() != 0 || kPartySideCount.Get() < 2) return false;
    if ((StatusByte1(slot) & kOutOfAction) != 0 || (kVictoryCheckFlags.Get() & kCharacter3Stays) != 0) return false;
    if (!EvtTestFlag(kCharacter3MayLeaveFlag)) return false;

    EvtClearFlag(kCharacter3MayLeaveFlag);
    SetX(slot);
    BtlSetRemoveFromParty();
    EmuMapWrite8(kGameBlock + ForCombatant(kCharacterRecordOffset, slot).Get() + kRecordBeast, 0xFF);
    emu::LoadImm<8>(emu::kA, kPresentOnly);
    SetX(slot);
    BtlAndCombatantFlags();
    SetBits(kFormationFlagsByte1, kCharacter3Marks);
    QueueAction(kLeaveActionCommand, kCharacter3Leaves);
    return true;
}

int Victory() {
    if (kChainedBattleMode.Get() == 0) {
        const uint16_t formation = kFormationNumber.Get();
        for (uint32_t e = std::size(kFormationChain); e-- > 0;) {
            if (formation != kFormationChain[e].reached) continue;
            kFormationNumber.Set(kFormationChain[e].next);
            kStageDisplayValue.Set(kFormationChain[e].display);
            SetX(2 * e);  // where the check asked with argument 1 starts
            return kCheckAgain;
        }
    }
    if (Character11Leaves() || Character3Leaves()) return kNextPass;
    BCmdPort().allowCornerButtons();
    BtlSetShowResults();
    BCmdPort().disallowCornerButtons();
    return WriteBackAndLeave();
}

int PartyGone() {
    const uint8_t keptInParty = kLeftButKeptSet.Get();
    if (keptInParty != 0 && keptInParty == kPartyPresence.Get()) {
        SetBits(kBattleEndFlags, kEndEveryoneLeft);
        return CloseOutEnding();
    }
    if (kEscapedParty.Get() != 0) {
        kMenuExitCode.Set(kNoWager);
        SetBits(kBattleEndFlags, kEndMemberTakenOut);
        return CloseOutEnding();
    }
    // The special battle modes pass their own byte, 0xFF for no message.
    const uint8_t mode = kSpecialBattleMode.Get();
    return LostEnding(mode != 0 ? mode : kLossMessage);
}

}  // namespace

extern "C" {

int BtlSetCheckOutcome(int repeat) {
    if (repeat == 1) return SetUpAgain();  // X as the answer 4 left it

    if (kChainedBattleMode.Get() != 0) {
        const uint8_t request = kSlotIdMark.Get();
        if (request != 0) {
            const int ending = SpecialEnd(request);
            if (ending != kNoEnding) return ending;
        }
    }
    if ((kBattleTimerStatus.Get() & kTimerExpired) != 0) {
        SetBits(kBattleEndFlags, kEndTimerRanOut);
        return CloseOutEnding();
    }
    if (kIdleMarker.Get() != 0) return kGoOn;  // the battle actions hold the battle open
    if (kPartyCounted.Get() == 0) return PartyGone();
    if (kMonsterSideCount.Get() != 0) return kGoOn;
    return Victory();
}

void BtlSetRecordFormationMonsters() {
    for (uint32_t x = 18; x >= 8; x -= 2) {
        const EmuWord id = ForCombatant(kMonsterId, x);
        if (EmuByte{id.address + 1}.Get() != 0) continue;  // an empty slot or an id of 256 and more
        emu::LoadImm<8>(emu::kA, id.Low().Get());
        emu::Clc();
        BtlBitNumberToMask();
        SetBits(EmuByte{kAbilitySetC + X()}, emu::Get<8>(emu::kA));
    }
}

void BtlSetClearStatus() {
    const uint32_t x = X();
    ForCombatant(kStatusWord1, x).Set(0);
    ForCombatant(kStatusWord2, x).Set(0);
}

}  // extern "C"
