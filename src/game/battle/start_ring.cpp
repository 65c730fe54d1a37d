// A combatant taken from the start ring begins its turn here: its actions are chosen, and
// a party member's first ordinary command is shown at once with its targets.
#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/frame_step.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

// Either bit, 0x10 or 0x40, in the combatant's flags stops the turn from starting.
constexpr uint8_t kHoldBits = 0x50;
// Commands from this number up start their turn, but leave kDisplayCommand as it was and queue no
// display.
constexpr uint8_t kFirstUnshown = 0x1E;
constexpr uint8_t kSuspendingCommand = 0x16;
constexpr uint8_t kShowCommandScript = 0x0C;
constexpr uint32_t kGfxPlayScript = 4;

}  // namespace

extern "C" {

// Takes the combatant's even index in the low byte of X; 0 to 6 are party members, 8 and up
// monsters.
void BtlStartReadyTurn() {
    const uint32_t x = emu::Get<8>(emu::kX);
    emu::LoadImm<8>(emu::kA, 0x80);
    BtlOrCombatantFlags2();
    if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & kHoldBits) != 0) return;
    const EmuByte flags2 = wram::ForCombatant(wram::kCombatantFlags2, x);
    // Reached only when no hold bit is set: a held combatant has returned above, before bit 0x80
    // is cleared and 0x01 set.
    flags2.Set((flags2.Get() & 0x7F) | 0x01);

    BtlStartTurn();
    const uint8_t e = wram::ForCombatant(wram::kActionQueueHead, x).Get();
    // The head is read after BtlStartTurn; its top bit means there is no entry to show.
    if ((e & 0x80) != 0) return;
    // Entries are two bytes apart, so entry 3 has its command at offset 6 and its targets at
    // offset 6 of the other table.
    const uint8_t command = EmuMapRead8(wram::kActionEntryWords + 2u * e);
    if (command >= kFirstUnshown) return;
    wram::kDisplayCommand.Set(command);

    // Unlike the ordinary commands, this one is also displayed for monsters, but only if bit
    // 0x8000 of the update request is set.
    if (command == kSuspendingCommand) {
        if ((wram::ForCombatant(wram::kUpdateRequest, x).Get() & 0x8000) == 0) return;
        if (x < 8) {
            wram::kRecord3Action.Set(kSuspendingCommand);
            wram::kRecord3Targets.Set(EmuMapRead16(wram::kActionEntryTargets + 2u * e));
        }
        wram::SetBits(wram::kSuspendedSet, wram::ForCombatant(wram::kOwnBit, x).Get());
        const EmuWord status2 = wram::ForCombatant(wram::kStatusWord2, x);
        wram::SetBits(status2, 0x2000);
        BtlCopyPartyDisplayValues();
    } else if (x >= 8) {
        return;
    }

    BtlResetActionRecords();
    BtlClearActionRecord();
    // The mask must be in place before BtlSetActionRecordFlags, and the script bytes before the
    // record is queued.
    dp::kTargetMask.Set(EmuMapRead16(wram::kActionEntryTargets + 2u * e));
    wram::kDisplayScript.Set(kShowCommandScript);
    wram::kDisplayScriptEnd.Set(0xFF);
    BtlSetActionRecordFlags();
    BtlQueueActionRecord();
    emu::LoadImm<8>(emu::kA, kGfxPlayScript);
    BtlRunGraphicsCommand();
}

void BtlResetActionRecords() {
    wram::kDisplayScriptOffset.Set(0);
    wram::kRepeatCounter.Set(0);
    wram::kActionRecordOffset.Word().Set(0);
    wram::kDisplayWord34.Set(0);
    wram::kPerformedTargets.Set(0);
    wram::kAccumulatedTargets.Set(0);
}

}  // extern "C"
