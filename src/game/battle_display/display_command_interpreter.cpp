// The display command interpreter: one 4-byte display record of the battle logic's display
// script, dispatched on its command byte; the commands that are a single step live here.
#include <cstdint>

#include "game/battle_display/battle_display_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;

namespace {

constexpr uint32_t kActionRecordBytes = 16;
constexpr uint32_t kPartyMembers = 4;
constexpr uint32_t kMemberRecordBytes = 32;
constexpr uint32_t kNumberStates = 10;  // one per combatant
constexpr uint32_t kNumberSlots = 4;

void NoCommand() {}

// Command 3: the numbers of one hit, then frames until every number has run its course.
void WaitForDamageNumbers() {
    BGfxShowDamageNumbers();
    for (;;) {
        BGfxWaitFrame();
        uint8_t busy = 0;
        for (uint32_t i = 0; i < kNumberStates; ++i) busy |= EmuMapRead8(wram::btl::kOwnNumberActive + i);
        for (uint32_t i = 0; i < kNumberSlots; ++i) busy |= EmuMapRead8(wram::btl::kExtraNumberActive + i);
        if (busy == 0) return;
    }
}

// Commands 14 and 22 to 26: operand 1 names the party member whose effect flag is cleared.
void ClearMemberEffectFlag() {
    const uint8_t member = display_record::Operand(1);
    if (member >= kPartyMembers) return;
    EmuMapWrite8(wram::kMemberEffectFlags + kMemberRecordBytes * (member & 3), 0);
}

// The game's command table, codes 0 to 26.
void (*const kCommands[])() = {
    NoCommand,                    // 0
    BGfxShowBattleActionMessage,  // 1
    BGfxShowFramedWindowMessage,  // 2
    WaitForDamageNumbers,         // 3
    NoCommand,                    // 4
    NoCommand,                    // 5
    BFxRunAttackStep,             // 6: A = 12 on entry
    BGfxNextActionRecord,         // 7
    NoCommand,                    // 8
    BGfxShowTargetEffect,         // 9
    BGfxShowMenuWindowMessage,    // 10
    BGfxShowDamageNumber,         // 11
    BGfxShowRecordEffect,         // 12
    BGfxStepPartyFigures,         // 13
    ClearMemberEffectFlag,        // 14
    BGfxPlayActionScript,         // 15
    BGfxShowTypedMessage,         // 16
    BGfxShowBannerMessage,        // 17
    BGfxChangeMonsterSet,         // 18
    BGfxShowMonsterSequence,      // 19
    BGfxShowSequenceByNumber,     // 20
    BGfxShowSubjectEffect,        // 21
    ClearMemberEffectFlag,        // 22
    ClearMemberEffectFlag,        // 23
    ClearMemberEffectFlag,        // 24
    ClearMemberEffectFlag,        // 25
    ClearMemberEffectFlag,        // 26
};
constexpr uint32_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

}  // namespace

extern "C" {

void BGfxRunDisplayCommand() {
    // The code is doubled in 8 bits, so bit 7 drops out: 0x86 runs command 6.
    emu::Asl<8>(kA);
    emu::Transfer<16>(kA, kX);
    const uint32_t code = emu::Get<16>(kX) >> 1;
    if (code >= kCommandCount) return;
    kCommands[code]();
}

void BGfxNextActionRecord() {
    namespace dp = wram::btl;
    dp::kActionRecordPointer.Set((dp::kActionRecordPointer.Get() + kActionRecordBytes) & 0xFFFF);
    emu::LoadImm<16>(kA, 0);
}

}  // extern "C"
