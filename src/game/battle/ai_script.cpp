// The monster AI script interpreter: one run of a turn or reaction script fetches
// instructions, tests conditions and queues the owner's actions until a section end, the
// script end or a pause.
//
// A script is a row of sections, each a run of conditions followed by actions and closed
// by 0xFE; the last one is closed by 0xFF. The first failing condition skips to the next
// section. 0xFD pauses: the next run that comes back to that section continues after it.
#include "game/battle/action_queue.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

constexpr uint32_t kScriptArea = 0x08728326;  // + 16-bit offset

// Instruction length by opcode - 0xF0; every opcode below 0xF0 (an attack) is one byte.
constexpr uint8_t kLengths[16] = {4, 2, 4, 3, 4, 4, 4, 2, 3, 4, 4, 3, 4, 1, 1, 1};
uint32_t LengthOf(uint8_t op) { return kLengths[op >= 0xF0 ? op - 0xF0 : 15]; }

// Attack numbers to commands: the row with the highest lower bound not above the number.
struct AttackRange {
    uint8_t lowest, command;
};
constexpr AttackRange kAttackRanges[11] = {{0x36, 0x19}, {0x51, 0x02}, {0x55, 0x07}, {0x5D, 0x0A},
                                           {0x65, 0x02}, {0x7D, 0x09}, {0x82, 0x1B}, {0x83, 0x1D},
                                           {0x8B, 0x0C}, {0xEE, 0x00}, {0xF0, 0x02}};

// A run fetches at most this many instructions: twice the script area, as a run moves
// forward but for one jump back to its resume point.
constexpr uint32_t kMaxFetches = 0x20000;

BtlScriptFaults g_faults;
struct {
    bool endlessScan, endlessRun;
} g_said;

uint8_t Operand(uint32_t i) { return EmuMapRead8(wram::kScriptBuffer + i); }
void SetOperand(uint32_t i, uint32_t v) { EmuMapWrite8(wram::kScriptBuffer + i, v); }
uint32_t Owner() { return dp::kScriptOwner.Get(); }

// What the run does after an instruction.
enum class Step { kNext, kSkip, kEnd };

// X = owner, the action word in A: the targets are the run's default ones (none while the
// owner has status bit 13), the action is prepared and queued.
void QueuePrepared(uint16_t actionWord) {
    const uint32_t owner = Owner();
    btl::LoadIndex8(kX, owner);
    const bool noTargets = (wram::ForCombatant(wram::kStatusWord1, owner).Get() & 0x2000) != 0;
    dp::kTargetMask.Set(noTargets ? 0 : dp::kDefaultTargets.Get());
    emu::Put<16>(kA, actionWord);
    BtlSubstituteActionWord();
    BtlPrepareAction();
    btl::LoadIndex8(kX, owner);
    BtlQueueScriptAction();
}

// Commands that carry their own targets: the argument b1, the mask b2 + 256 x b3. A
// three-byte instruction's b3 is the opcode of the next one.
Step QueueDirect(uint8_t command) {
    wram::kStagedCommand.Set(command);
    wram::kStagedArgument.Set(Operand(1));
    dp::kTargetMask.Set(Operand(2) | Operand(3) << 8);
    btl::LoadIndex8(kX, Owner());
    BtlQueueScriptAction();
    return Step::kNext;
}

Step Attack(uint8_t n) {
    emu::Put<8>(kA, n);
    BtlAttackToActionWord();
    QueuePrepared(static_cast<uint16_t>(emu::Get<16>(kA)));
    return Step::kNext;
}

// ---- opcodes 0xF0 to 0xFF ----------------------------------------------------------------
Step PickAttack() {
    BtlPickScriptOperand();
    if (emu::Zero()) return Step::kNext;
    return Attack(static_cast<uint8_t>(emu::Get<8>(kA)));
}
Step SetTargets() {
    emu::Clc();
    emu::Put<8>(kA, Operand(1));
    btl::LoadIndex8(kY, Owner());
    BtlResolveTargetCode();
    dp::kDefaultTargets.Set(dp::kTargetMask.Get());
    return Step::kNext;
}
Step Queue20() { return QueueDirect(0x20); }
Step Queue21() { return QueueDirect(0x21); }
Step PickCommand() {
    emu::Put<16>(kA, 0);
    BtlPickScriptOperand();
    if (emu::Zero()) return Step::kNext;
    QueuePrepared(static_cast<uint16_t>(emu::Get<8>(kA)));
    return Step::kNext;
}
Step Queue24() {
    if (Operand(3) == 0) SetOperand(3, EmuMapRead8(wram::kOwnBit.address + Owner() + 1));
    return QueueDirect(0x24);
}
// Command 0x01 or 0x08 with b2 or b3 as its argument: b1 gives way to b2, so that the
// pick sees b2, b2, b3.
Step PickValue() {
    const uint8_t command = Operand(1) == 0 ? 0x01 : 0x08;
    SetOperand(1, Operand(2));
    emu::Put<16>(kA, static_cast<uint32_t>(command) << 8);
    BtlPickScriptOperand();
    if (emu::Zero()) return Step::kNext;
    QueuePrepared(static_cast<uint16_t>(emu::Get<8>(kA) << 8 | command));
    return Step::kNext;
}
// The targets stay whatever the previous action left.
Step Queue23() {
    wram::kStagedCommand.Set(0x23);
    wram::kStagedArgument.Set(Operand(1));
    btl::LoadIndex8(kX, Owner());
    BtlQueueScriptAction();
    return Step::kNext;
}
Step Queue2E() { return QueueDirect(0x2E); }
Step Queue2F() { return QueueDirect(0x2F); }
Step Queue2B() { return QueueDirect(0x2B); }
Step Queue30() { return QueueDirect(0x30); }
Step Condition() {
    const uint8_t condition = Operand(1);
    btl::LoadIndex8(kX, (condition << 1) & 0xFF);
    if (condition & 0x80)
        emu::Sec();
    else
        emu::Clc();
    BtlTestAiCondition();
    return emu::Carry() ? Step::kNext : Step::kSkip;
}
Step Pause() {
    dp::kResumePointer.Set(dp::kScriptPointer.Get());
    return Step::kEnd;
}
Step EndRun() {
    BtlEndScriptRun();
    return Step::kEnd;
}

constexpr Step (*kOpcodes[16])() = {PickAttack, SetTargets, Queue20, Queue21, PickCommand, Queue24,
                                    PickValue,  Queue23,    Queue2E, Queue2F, Queue2B,     Queue30,
                                    Condition,  Pause,      EndRun,  EndRun};

void Fetch() {
    emu::Put<16>(kX, dp::kScriptPointer.Get());
    BtlFetchScriptBytes();
}

// Drops the section's targets and moves to the next section; false when the script ends
// there (or never does).
bool SkipSection() {
    dp::kDefaultTargets.Set(dp::kStartTargets.Get());
    uint16_t offset = dp::kScriptPointer.Get();
    uint32_t budget = 0x10000;
    if (BtlScanSection(offset, budget) != 0xFE) {
        BtlEndScriptRun();
        return false;
    }
    dp::kScriptPointer.Set(offset);
    dp::kScriptSection.Set(dp::kScriptSection.Get() + 1);
    return true;
}

void RunLoop() {
    uint32_t fetches = 0;
    for (;;) {  // a section entered: the mode is copied anew
        dp::kRestrictedMode.Set(wram::kScriptMode.Low().Get());
        Step step = Step::kNext;
        while (step == Step::kNext) {
            if (++fetches > kMaxFetches) {
                ++g_faults.endlessRun;
                btl::LogOnce(g_said.endlessRun, "an AI script run met no end; it was ended as at the script's end");
                BtlEndScriptRun();
                return;
            }
            Fetch();
            uint8_t op = static_cast<uint8_t>(emu::Get<8>(kA));
            if (op >= 0xFC && dp::kScriptSection.Get() == dp::kPauseSection.Get()) {
                dp::kPauseSection.Set(0xFF);
                dp::kScriptPointer.Set(dp::kResumePointer.Get());
                Fetch();
                op = static_cast<uint8_t>(emu::Get<8>(kA));
            }
            dp::kScriptPointer.Set(dp::kScriptPointer.Get() + LengthOf(op));
            if (dp::kRestrictedMode.Get() != 0 && op < 0xFC) {
                step = Step::kSkip;
                break;
            }
            btl::LoadIndex8(kY, Owner());
            step = op < 0xF0 ? Attack(op) : kOpcodes[op - 0xF0]();
        }
        if (step == Step::kEnd || !SkipSection()) return;
    }
}

}  // namespace

uint8_t BtlScanSection(uint16_t& offset, uint32_t& budget) {
    while (budget > 0) {
        const uint8_t c = EmuMapRead8(kScriptArea + offset);
        offset = static_cast<uint16_t>(offset + 1);
        --budget;
        if (c == 0xFE || c == 0xFF) return c;
        if (c >= 0xF0) {
            const uint32_t rest = LengthOf(c) - 1;
            offset = static_cast<uint16_t>(offset + rest);
            budget = budget > rest ? budget - rest : 0;
        }
    }
    ++g_faults.endlessScan;
    btl::LogOnce(g_said.endlessScan, "an AI script area has no section end; the scan stopped after one pass over it");
    return 0;
}

BtlScriptFaults BtlGetScriptFaults() { return g_faults; }
void BtlResetScriptFaults() { g_faults = {}; }

extern "C" {

void BtlRunCombatantScript() {
    emu::PushReg<8>(kX);
    btl::PushStatus();
    const uint16_t start = dp::kTargetMask.Get();
    dp::kDefaultTargets.Set(start);
    dp::kStartTargets.Set(start);
    dp::kScriptSection.Set(0);
    dp::kScriptOwner.Set(emu::Get<8>(kX));
    BtlRunAiScript();
    btl::PullStatus();
    btl::PullIndex8(kX);
}

void BtlRunAiScript() { RunLoop(); }

void BtlSkipScriptSection() {
    if (SkipSection()) RunLoop();
}

void BtlFetchScriptBytes() {
    btl::PushStatus();
    const uint32_t pointer = emu::Get<16>(kX);
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::kScriptBuffer + i, EmuMapRead8(kScriptArea + pointer + i));
    emu::Put<8>(kA, Operand(0));
    btl::PullStatus();
}

void BtlEndScriptRun() { dp::kScriptSection.Set(0xFF); }

// A scan that finds no marker in the whole area answers 0xFF, the script's end.
void BtlScanForSectionEnd() {
    uint16_t offset = static_cast<uint16_t>(emu::Get<16>(kX));
    uint32_t budget = 0x10000;
    const uint8_t marker = BtlScanSection(offset, budget);
    emu::Put<8>(kA, marker == 0 ? 0xFF : marker);
    emu::Put<16>(kX, offset);
}

void BtlAttackToActionWord() {
    const uint8_t n = static_cast<uint8_t>(emu::Get<8>(kA));
    uint8_t command = 0x02;
    for (int row = 10; row >= 0; --row)
        if (kAttackRanges[row].lowest <= n) {
            command = kAttackRanges[row].command;
            break;
        }
    emu::LoadImm<16>(kA, static_cast<uint32_t>(n) << 8 | command);
}

void BtlPickScriptOperand() {
    emu::Put<8>(kA, 3);
    BtlRandomBelow();
    emu::Put<8>(kA, Operand(1 + emu::Get<8>(kA)));
    emu::Cmp<8>(kA, 0xFE);
}

}  // extern "C"
