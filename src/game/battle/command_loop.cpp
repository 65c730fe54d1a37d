// The command loop: the dispatch of an action's command through the table of 52
// handlers, the re-dispatch by attack number, and the standard attack of a command.
#include "game/battle/attack_data.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_regs.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

// X holds the command number doubled, so 102 and 103 both select entry 51, and 104 (command 52) is
// the first value turned away.
constexpr uint32_t kLastCommandX = 103;  // command 51 x 2
constexpr uint8_t kSplitPowerCommand = 15;
constexpr uint8_t kActorDisplay = 14;

// Commands 18, 31, 40 and 49 to 51 have no handler: they end at once, like a number
// above 51.
void NoHandler() {}

using Handler = void (*)();

// The handlers by command number.
constexpr Handler kCommandTable[52] = {
    BtlActCommand0, BtlActCommand1, BtlActCommand2, BtlActCommand3, BtlActCommand4, BtlActCommand5,
    BtlActCommand6, BtlActCommand7, BtlActCommand8, BtlActCommand9,  // 0-9
    BtlActCommand10, BtlActCommand11, BtlActCommand12, BtlActCommand13, BtlActCommand14, BtlActCommand15,
    BtlActCommand16, BtlActCommand17, NoHandler, BtlActCommand19,  // 10-19
    BtlActCommand20, BtlActCommand21, BtlActCommand22, BtlActCommand2, BtlActCommand24, BtlActCommand25,
    BtlActCommand26, BtlActCommand27, BtlActCommand28, BtlActCommand12,  // 20-29
    BtlActCommand30, NoHandler, BtlActCommand32, BtlActCommand33, BtlActCommand34, BtlActCommand35, BtlActCommand36,
    BtlActCommand37, BtlActCommand38, BtlActCommand39,  // 30-39
    NoHandler, BtlActCommand41, BtlActCommand42, BtlActQueueTargetDisplay, BtlActCommand44, BtlActCommand45,
    BtlActCommand46, BtlActCommand47, BtlActCommand48,  // 40-48
    NoHandler, NoHandler, NoHandler,                                  // 49-51
};

}  // namespace

extern "C" {

uint16_t BtlActSavedPowerFlag;
uint16_t BtlActSavedTargetMask;

// Starts a command afresh. A handler that re-dispatches enters at BtlActDispatchCommand instead,
// so what these two words hold by then carries over into the second command.
void BtlActRunCommand() {
    BtlActSavedPowerFlag = 0;
    BtlActSavedTargetMask = 0;
    BtlActDispatchCommand();
}

void BtlActDispatchCommand() {
    // X is read only after this call, so the command index has to survive it.
    emu::CallNative(BCmdPort().clearActionFlag);
    const uint32_t x = emu::Get<8>(kX);
    if (x > kLastCommandX) return;
    emu::Clc();
    kCommandTable[x / 2]();
}

// Runs another command in place of the current one. The converted attack number leaves the new
// command in A's low byte. It is stored before the dispatch because later steps test
// kActionCommand, and doubled for X: command 12 gives X = 24.
void BtlActRedispatchByArgument() {
    emu::At(dp::kActionArgument.address);
    emu::Load<8>(kA);
    BtlAttackToActionWord();
    const uint8_t command = emu::Get<8>(kA);
    dp::kActionCommand.Set(command);
    btl::LoadIndex8(kX, command * 2);
    BtlActDispatchCommand();
}

// Expects the name kind in A and the attacker's index in Y. A is stored first, because loading the
// argument overwrites it.
void BtlActRunCommandAttack() {
    wram::kAttackNameKind.Set(emu::Get<8>(kA));
    btl::LoadIndex8(kX, emu::Get<8>(kY));
    emu::At(dp::kActionArgument.address);
    emu::Load<8>(kA);
    BtlActPrepareCommandTargeting();
    BtlActLoadAttackerStats();
    // Cleared after the targeting and the stats are set up, so nothing they leave there reaches
    // the resolution of command 15.
    if (dp::kActionCommand.Get() == kSplitPowerCommand) wram::kAttackSplitPower.Set(0);
    BtlActResolveAttack();
}

void BtlActRunCommandAttackPlain() {
    emu::LoadImm<8>(kA, 0);
    BtlActRunCommandAttack();
}

// Builds a word with the argument in the high byte and the command in the low one: argument 5 and
// command 15 give 0x050F. The swap must come before the load, which replaces the low byte alone.
void BtlActPrepareCommandTargeting() {
    emu::Xba();
    emu::At(dp::kActionCommand.address);
    emu::Load<8>(kA);
    BtlRemapActionCommand();
    BtlSetupActionTargeting();
}

void BtlActPrepareActionAttack() {
    emu::At(wram::kPerformedCommand.address);
    emu::Load<8>(kA);
    BtlActPrepareAttack();
}

// The targeting setup runs first so that the values below have the last word. Effect 0 also keeps
// the attacker-HP scaling of effect 4 out.
void BtlActPrepareAttack() {
    BtlSetupActionTargeting();
    wram::kAttackFlags3.Set(wram::kAttackFlags3.Get() | 0x20);
    wram::kAttackEffect.Set(0);
    wram::kAttackMultiplier.Set(0);
    wram::kAttackLevel.Set(0);
}

// Multiplier and level are filled in after the preparation, which zeroes both.
void BtlActPrepareWeaponPowerAttack() {
    BtlActPrepareActionAttack();
    const uint32_t x = emu::Get<8>(kX);
    const uint32_t sum = ActorByte(wram::kSlotPower, x) + ActorByte(wram::kSlotPower, x + 1);
    // The power is one byte, so the sum of the two slots stops at 255: 150 + 120 is stored as 255,
    // not 14.
    wram::kAttackPower.Set(sum > 0xFF ? 0xFF : sum);
    wram::kAttackMultiplier.Set(ActorByte(wram::kMultiplierByte, x));
    wram::kAttackLevel.Set(ActorByte(wram::kLevelByte, x));
}

// Y is a doubled slot number: Y = 6 becomes slot 3, and the queued word is 0x030E.
void BtlActQueueActorDisplay() {
    emu::Put<16>(kA, (emu::Get<8>(kY) >> 1) << 8 | kActorDisplay);
    BtlActQueueDisplayWordKeepFlags();
}

}  // extern "C"
