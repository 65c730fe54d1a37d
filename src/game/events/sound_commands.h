// Sound commands and the timed wait on the music: music, sound effects, raw sound commands
// and the waits (0xEF-0xFA).
#pragma once

#include <cstdint>

#include "game/events/command_end.h"

inline constexpr uint16_t kEvtNoSceneWaitCode = 0xFFFF;

extern "C" {
// The scene wait code that command 0xF9 passes on to the real-time scene wait, then
// clears; kEvtNoSceneWaitCode when none is pending.
extern uint16_t PortSceneWaitCode;
}

EvtEnd EvtCmdStartSong();                 // 0xEF
EvtEnd EvtCmdStartSongFull();             // 0xF0
EvtEnd EvtCmdStartSongRising();           // 0xF1
EvtEnd EvtCmdFadeOutMusic();              // 0xF2
EvtEnd EvtCmdResumeRememberedSong();      // 0xF3
EvtEnd EvtCmdPlayEffect();                // 0xF4
EvtEnd EvtCmdPlayEffectWithParameters();  // 0xF5
EvtEnd EvtCmdSoundCommand();              // 0xF6
EvtEnd EvtCmdSoundNoAction();             // 0xF7
EvtEnd EvtCmdNothing();                   // 0xF8
EvtEnd EvtCmdWaitForMusic();              // 0xF9
EvtEnd EvtCmdLongWait();                  // 0xFA

// How the sound commands hand the sound command bytes over (EmuPostSoundCommand; tests may
// record the posts instead). Null restores the default.
using EvtPostFn = void (*)();
void EvtSetSoundPost(EvtPostFn post);
