// Field object routines that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"

extern "C" {
}
