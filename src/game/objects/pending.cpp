// Field object routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"

extern "C" {
void ObjMoveLeader() { PendingCall("ObjMoveLeader", 0); }
void ObjBuildLeaderOverlaySprites() { PendingCall("ObjBuildLeaderOverlaySprites", 0); }
// Storage owned by the objects' movement routine; it moves there when that is built.
int32_t ObjSheetMaskMode = 0;
}
