// Battle routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"

extern "C" {
void BtlSetSetUpBattle() { PendingCall("BtlSetSetUpBattle", 0); }
void BtlSetPublishPartyGauges() { PendingCall("BtlSetPublishPartyGauges", 0); }
void BtlSetBoostMaxValue() { PendingCall("BtlSetBoostMaxValue", 0, {EmuGetA()}); }
void BtlSetShowResults() { PendingCall("BtlSetShowResults", 0); }
void BtlSetShowBattleMessage() { PendingCall("BtlSetShowBattleMessage", 0, {EmuGetA() & 0xFF}); }
}
