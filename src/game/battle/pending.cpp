// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "game/battle/main_loop.h"
#include "game/battle/monsters.h"
#include "game/battle/targeting.h"
#include "machine/cpu_state.h"

extern "C" {
void BtlSetCalcCharacterStats() { PendingCall("BtlSetCalcCharacterStats", 0, {EmuGetA() & 0xFF}); }
void BtlResetActionRecords() { PendingCall("BtlResetActionRecords", 0); }
void BtlMultiplyBy30() { PendingCall("BtlMultiplyBy30", 0, {EmuGetA() & 0xFF}); }
void BtlRemapActionCommand() { PendingCall("BtlRemapActionCommand", 0, {EmuGetA()}); }
void BtlSetupActionTargeting() { PendingCall("BtlSetupActionTargeting", 0, {EmuGetA(), EmuGetX() & 0xFF}); }
void BtlAttackToActionWord() { EmuSetA((EmuGetA() & 0xFF) << 8 | (PendingCall("BtlAttackToActionWord", 2, {EmuGetA() & 0xFF}) & 0xFF)); }
void BtlQueueImmediateTurn() { PendingCall("BtlQueueImmediateTurn", 0, {EmuGetX() & 0xFF}); }
void BtlApplyMonsterStatusFields() { PendingCall("BtlApplyMonsterStatusFields", 0, {EmuGetX(), EmuGetY() & 0xFF}); }
void BtlActResolveAttack() { PendingCall("BtlActResolveAttack", 0, {EmuGetX() & 0xFF}); }
void BtlActResolveAttackOnSelf() { PendingCall("BtlActResolveAttackOnSelf", 0, {EmuGetX() & 0xFF}); }
void BtlActRunUnbuiltCommand() { PendingCall("BtlActRunUnbuiltCommand", 0, {(EmuGetX() & 0xFF) / 2}); }
void BtlRunBattle() { PendingCall("BtlRunBattle", 0); }
void BtlSetPickOptimumEquipment() { PendingCall("BtlSetPickOptimumEquipment", 0); }
void BtlDropActionQueueHead() { PendingCall("BtlDropActionQueueHead", 0, {EmuGetX() & 0xFF}); }
void BtlSetPublishPartyGauges() { PendingCall("BtlSetPublishPartyGauges", 0); }
void BtlActPickRandomArg0F() { EmuSetA((EmuGetA() & 0xFF00) | (PendingCall("BtlActPickRandomArg0F", 0) & 0xFF)); }
void BtlPickArgForCommand13() { EmuSetA((EmuGetA() & 0xFF00) | (PendingCall("BtlPickArgForCommand13", 0, {EmuGetY() & 0xFF}) & 0xFF)); }
void BtlPickArgForCommand10() { EmuSetA((EmuGetA() & 0xFF00) | (PendingCall("BtlPickArgForCommand10", 0, {EmuGetY() & 0xFF}) & 0xFF)); }
void BtlDoubleAndNegate() {
    EmuSetA((EmuGetA() & 0xFF00) | (PendingCall("BtlDoubleAndNegate", 0, {EmuGetA() & 0xFF}) & 0xFF));
}
}

// Storage of the battle actions' event-battle marker; it moves there when they are built.
extern "C" {
uint8_t BtlEventBattleFlag = 0;
}

// Storage of the battle actions' triple-damage marks; it moves there when they are built.
extern "C" {
uint8_t BtlActBoostFlags[12] = {};
}
