// The game's sound bridge and the sound command processor of the translated game code.
//
// Sound ids 0 to 378 name rows of the sound table: a bank file and one of seven
// channels; ids below 100 are music. A new sound on a channel stops the one there.
// Everything runs on the main thread; the library mixes on its own threads.
#pragma once

#include <cstdint>

// One of the seven playback channels.
struct SoundEntry;
struct SoundChannel {
    const SoundEntry* entry;  // the entry last started here, or null
    uint32_t state;           // bit 31 paused; the low 16 bits the active mark
    int32_t soundId;          // of the last request for this channel
    uint32_t handle;          // of the library's sound; 0 none
    uint16_t volume;          // 256 = 1.0
};

extern "C" {
// ---- the bridge ---------------------------------------------------------------------
void SndPlaySoundById(int32_t id);
void SndPlayIfNotCurrent(int32_t id);
void SndPlayOrResumeById(int32_t id);
void SndPauseSoundById(int32_t id);
// Plays `entry` on the channel under the sound id the channel holds (every request stores
// it there first): stops the channel's sound, reads the entry's bank file and starts it
// at full channel volume.
void SndPlayChannel(SoundChannel* channel, const SoundEntry* entry);
void SndPauseAllChannels();
// 1 when the id's channel holds this id and its sound exists (finished ones count).
int32_t SndIsSoundPlaying(int32_t id);
int32_t SndGetCurrentMusic();
void SndSetCurrentMusic(int32_t id);
// Volume factors 0.0-1.0, applied to every playing music / effect channel.
void SndSetMusicVolume(float factor);
void SndSetEffectVolume(float factor);
float SndGetMusicVolume();
float SndGetEffectVolume();
void SndSetChannelVolume(SoundChannel* channel, int32_t volume);
void SndFadeChannel(SoundChannel* channel, int32_t units);  // to full volume over units x 256 ms
void SndStopChannel(SoundChannel* channel, int32_t units);  // fade-out of units x 256 ms
void SndPauseChannel(SoundChannel* channel);
void SndResumeChannel(SoundChannel* channel);
void SndSetChannelPitch(SoundChannel* channel, int32_t value);  // ratio value / 256
void SndStartWarble(SoundChannel* channel);
// One VBlank tick of the pitch warble of the selected channel.
void SndUpdateWarble();
void SndResetChannels();
uint8_t SndSuspendSystemCall();
uint8_t SndResumeSystemCall();
// The channel of the id's row; null for an id without a row or of 379 or more.
SoundChannel* SndChannelOfSound(int32_t id);
// Channel record 0 to 6; null for another index.
SoundChannel* SndGetChannel(int32_t index);
// The sound table's row of an id; null for an id without a row.
const SoundEntry* SndSoundEntryOf(int32_t id);

// ---- the command processor ----------------------------------------------------------
// Interprets the command in the work-RAM sound command block.
void SndProcessSoundCommand();
// One VBlank step of the music fade toward its target.
void SndUpdateMusicFade();
void SndResetBridge();
// Replays the saved music and the looping effects, both as restored from a saved game.
void SndRestoreMusicAfterLoad();
void SndClearLoopingEffects();
void SndStopLoopingEffects();
void SndRegisterLoopingEffect(int32_t effect);
void SndSuspendChannels();
void SndResumeSuspendedChannels();
void SndPauseFromRegisters();
void SndCommandFromRegisters();
// Cleared by the battle display's set-up.
void SndClearBattleLatch();

// State saved with the game: byte 0 the saved music id, byte 1 the number of looping
// effects, byte 2 the last system-sound command, byte 3 the saved volume.
extern uint8_t SndMusicState[4];
// The looping effect numbers (effect n plays as sound id n + 100).
extern uint16_t SndLoopingEffectList[8];
// Read by the event script interpreter: VBlanks since the last music start.
extern uint16_t MusicTickCounter;
// Set by the returns from battle: the next music start resumes the paused music.
extern uint8_t SndResumeFlag;
}

// ---- test access ------------------------------------------------------------------------
// The bank file path of a sound id ("" for none), the caches' buffer count, the warble.
const char* SndSoundPath(int32_t id);
int SndLiveBufferCount();
const SoundChannel* SndWarbleChannel();
