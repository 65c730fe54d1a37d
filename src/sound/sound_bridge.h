// The game-facing sound bridge: emulated sound ports and commands.
#pragma once

#include <cstdint>

extern "C" {
void SndResetBridge();
void SndProcessSoundCommand();
// Replays the music named by SndMusicState and the looping effects of
// SndLoopingEffectList, both as restored from a quick save.
void SndRestoreMusicAfterLoad();
// Bridge state saved whole with a quick save: byte 0 the current music id (0 none),
// byte 1 the number of looping effects, byte 3 the music's volume argument.
extern uint8_t SndMusicState[4];
// The 8 looping effect ids of 16 bits.
extern uint16_t SndLoopingEffectList[8];
// Volume factors 0.0-1.0, applied to every playing music / effect channel.
void SndSetMusicVolume(float factor);
void SndSetEffectVolume(float factor);
// One VBlank tick of the pitch warble of the selected channel.
void SndUpdateWarble();
// One VBlank step of the music fade toward its target.
void SndUpdateMusicFade();
}
