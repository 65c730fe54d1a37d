// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/combatant_state_update.h"
#include "game/battle/command_input_intake.h"
#include "machine/cpu_state.h"

extern "C" {
void BtlSetCalcCharacterStats() { PendingCall("BtlSetCalcCharacterStats", 0, {EmuGetA() & 0xFF}); }
void BtlRunBattle() { PendingCall("BtlRunBattle", 0); }
void BtlSetPickOptimumEquipment() { PendingCall("BtlSetPickOptimumEquipment", 0); }
void BtlGetActionEntryByte() { EmuSetA(PendingCall("BtlGetActionEntryByte", 0, {EmuGetX() & 0xFF}) & 0xFF); }
void BtlAndCombatantFlags2() { PendingCall("BtlAndCombatantFlags2", 0, {EmuGetA() & 0xFF, EmuGetX() & 0xFF}); }
}

// Storage of the battle actions' event-battle marker; it moves there when they are built.
extern "C" {
uint8_t BtlEventBattleFlag = 0;
}
