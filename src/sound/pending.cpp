// Sound library entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "sound/sound_bridge.h"

extern "C" {
void SndResetBridge() { PendingCall("SndResetBridge", 0); }
void SndProcessSoundCommand() { PendingCall("SndProcessSoundCommand", 0); }
}
