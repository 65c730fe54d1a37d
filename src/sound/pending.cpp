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
// The factor is logged in thousandths.
void SndSetMusicVolume(float factor) { PendingCall("SndSetMusicVolume", 0, {static_cast<int64_t>(factor * 1000.0f + 0.5f)}); }
void SndSetEffectVolume(float factor) { PendingCall("SndSetEffectVolume", 0, {static_cast<int64_t>(factor * 1000.0f + 0.5f)}); }
uint8_t SndSuspendSystemCall() { return static_cast<uint8_t>(PendingCall("SndSuspendSystemCall", 0)); }
uint8_t SndResumeSystemCall() { return static_cast<uint8_t>(PendingCall("SndResumeSystemCall", 0)); }
void SndUpdateWarble() { PendingCall("SndUpdateWarble", 0); }
void SndUpdateMusicFade() { PendingCall("SndUpdateMusicFade", 0); }
}
