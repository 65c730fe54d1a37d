// Sound library entry points that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"

extern "C" {
void SndResetBridge() { PendingCall("SndResetBridge", 0); }
void SndProcessSoundCommand() { PendingCall("SndProcessSoundCommand", 0); }
void SndRestoreMusicAfterLoad() { PendingCall("SndRestoreMusicAfterLoad", 0); }
// Storage owned by the sound bridge; it moves there when the bridge is built.
uint8_t SndMusicState[4] = {};
uint16_t SndLoopingEffectList[8] = {};
// A start answers 0 (success) until the sound system exists; a test may answer 255.
uint8_t SndSystemInitialize() { return static_cast<uint8_t>(PendingCall("SndSystemInitialize", 0)); }
void SndStartUpdateThread() { PendingCall("SndStartUpdateThread", 0); }
void SndSystemRelease() { PendingCall("SndSystemRelease", 0); }
// The factor is logged in thousandths.
void SndSetMusicVolume(float factor) { PendingCall("SndSetMusicVolume", 0, {static_cast<int64_t>(factor * 1000.0f + 0.5f)}); }
void SndSetEffectVolume(float factor) { PendingCall("SndSetEffectVolume", 0, {static_cast<int64_t>(factor * 1000.0f + 0.5f)}); }
void SndSuspendSystemCall() { PendingCall("SndSuspendSystemCall", 0); }
void SndResumeSystemCall() { PendingCall("SndResumeSystemCall", 0); }
void SndUpdateWarble() { PendingCall("SndUpdateWarble", 0); }
void SndUpdateMusicFade() { PendingCall("SndUpdateMusicFade", 0); }
}
