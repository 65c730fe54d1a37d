// Field object routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/objects/leader_steps.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"

extern "C" {
void ObjSwitchActiveParty() { PendingCall("ObjSwitchActiveParty", 0); }
void ObjPanToOtherParty() { PendingCall("ObjPanToOtherParty", 0); }
void ObjLeaderTalk() { PendingCall("ObjLeaderTalk", 0); }
void ObjOpenTreasure() { PendingCall("ObjOpenTreasure", 0); }
}
