// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/frame_step.h"
#include "game/battle/monsters.h"
#include "game/battle/targeting.h"
#include "machine/cpu_state.h"

extern "C" {
void BtlSetCalcCharacterStats() { PendingCall("BtlSetCalcCharacterStats", 0, {EmuGetA() & 0xFF}); }
void BtlSetPickOptimumEquipment() { PendingCall("BtlSetPickOptimumEquipment", 0); }
void BtlOrCombatantFlags() { PendingCall("BtlOrCombatantFlags", 0, {EmuGetA() & 0xFF, EmuGetX() & 0xFF}); }
void BtlOrCombatantFlags2() { PendingCall("BtlOrCombatantFlags2", 0, {EmuGetA() & 0xFF, EmuGetX() & 0xFF}); }
void BtlRequestCommandInput() { PendingCall("BtlRequestCommandInput", 0, {EmuGetX() & 0xFF}); }
void BtlSetCombatantTimer() { PendingCall("BtlSetCombatantTimer", 0, {EmuGetX() & 0xFF}); }
void BtlCalcTurnRate() { PendingCall("BtlCalcTurnRate", 0, {EmuGetX() & 0xFF}); }
void BtlUpdateMeterStatus() { PendingCall("BtlUpdateMeterStatus", 0, {EmuGetX() & 0xFF}); }
void BtlDoubleAndNegate() {
    EmuSetA((EmuGetA() & 0xFF00) | (PendingCall("BtlDoubleAndNegate", 0, {EmuGetA() & 0xFF}) & 0xFF));
}
void BtlSetSetUpBattle() { PendingCall("BtlSetSetUpBattle", 0); }
int BtlSetCheckOutcome(int repeat) { return static_cast<int>(PendingCall("BtlSetCheckOutcome", 3, {repeat})); }
void BtlSetEncodeEquipCode() { PendingCall("BtlSetEncodeEquipCode", 0); }
void BtlActPerformAction() { PendingCall("BtlActPerformAction", 0, {EmuGetX() & 0xFF}); }
void BtlRunFrameStep() { PendingCall("BtlRunFrameStep", 0); }
void BtlStartTurn() { PendingCall("BtlStartTurn", 0, {EmuGetX() & 0xFF}); }
void BtlQueueRandomMonsterAttack() { PendingCall("BtlQueueRandomMonsterAttack", 0, {EmuGetX() & 0xFF}); }
void BtlRefreshMonsterRoster() { PendingCall("BtlRefreshMonsterRoster", 0); }
void BtlRunCombatantScript() { PendingCall("BtlRunCombatantScript", 0, {EmuGetX() & 0xFF}); }
void BtlGetActionEntryByte() { EmuSetA(PendingCall("BtlGetActionEntryByte", 0, {EmuGetX() & 0xFF}) & 0xFF); }
}

// Storage of the battle actions' event-battle marker; it moves there when they are built.
extern "C" {
uint8_t BtlEventBattleFlag = 0;
}

// Storage of the battle actions' triple-damage marks; it moves there when they are built.
extern "C" {
uint8_t BtlActBoostFlags[12] = {};
}
