// Sound and timed wait commands: 0xEF-0xF7 write the sound command bytes and post them to
// the sound bridge, 0xF8 does nothing, 0xF9 waits for a point of the music, 0xFA waits
// 300 frames.
#include "game/events/sound_commands.h"

#include "bridges/port_bridges.h"
#include "game/events/command_operands.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "sound/sound_bridge.h"
#include "wram/events.h"
#include "wram/sound.h"

extern "C" {
uint16_t PortSceneWaitCode = kEvtNoSceneWaitCode;
}

namespace {

constexpr uint8_t kStartMusic = 0x10;
constexpr uint8_t kStartMusicRemembering = 0x14;
constexpr uint8_t kPlayEffect = 0x18;
constexpr uint8_t kMusicVolume = 0x82;
constexpr uint8_t kEffectParameters = 0x83;
constexpr uint8_t kSoundNoAction = 0x89;
constexpr uint16_t kLongWait = 300;

EvtPostFn g_post = EmuPostSoundCommand;

using evtcmd::Argument;

using evtcmd::AdvanceBy;

void Post(uint8_t command, uint8_t parameter1, uint8_t parameter2) {
    wram::kSoundCommand.Set(command);
    wram::kSoundArgument1.Set(parameter1);
    wram::kSoundArgument2.Set(parameter2);
    g_post();
}

// A music start from argument 1: bits 0-6 the song, bit 7 remembers the replaced song.
void StartSong(uint8_t argument, uint8_t volume) {
    const uint8_t song = argument & 0x7F;
    wram::kSavedSong.Set(song);
    Post(argument & 0x80 ? kStartMusicRemembering : kStartMusic, song, volume);
}

// Music tick points of the songs that scenes follow; entry e is selected by e + 1.
struct MusicTiming {
    uint8_t song;
    uint8_t count;
    uint16_t ticks[18];
};
constexpr MusicTiming kMusicTimings[] = {
    {69, 18, {0, 409, 1099, 1616, 2171, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80E0}},
    {39, 18, {1500, 3217, 4872, 9240, 10740, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2040}},
    {83, 16, {2340, 5220, 8280, 11280, 14040, 16800, 19380, 22200, 26700, 30180, 33360, 35940, 0, 0, 0, 0}},
};

}  // namespace

void EvtSetSoundPost(EvtPostFn post) { g_post = post != nullptr ? post : EmuPostSoundCommand; }

EvtEnd EvtCmdStartSong() {
    StartSong(Argument(1), Argument(2));
    return AdvanceBy(3);
}

EvtEnd EvtCmdStartSongFull() {
    StartSong(Argument(1), 0xFF);
    return AdvanceBy(2);
}

EvtEnd EvtCmdStartSongRising() {
    StartSong(Argument(1), 0x20);
    Post(kMusicVolume, Argument(2), 0xFF);
    return AdvanceBy(3);
}

EvtEnd EvtCmdFadeOutMusic() {
    Post(kMusicVolume, Argument(1), 0);
    return AdvanceBy(2);
}

EvtEnd EvtCmdResumeRememberedSong() {
    const uint8_t song = wram::kPreviousMusic.Get();
    wram::kSavedSong.Set(song);
    Post(kStartMusic, song, 0);
    Post(kMusicVolume, Argument(1), 0xFF);
    return AdvanceBy(2);
}

EvtEnd EvtCmdPlayEffect() {
    emu::Put<8>(emu::kA, Argument(1));
    FldPlaySoundEffect();
    return AdvanceBy(2);
}

EvtEnd EvtCmdPlayEffectWithParameters() {
    Post(kPlayEffect, Argument(1), 0x80);
    Post(kEffectParameters, Argument(2), Argument(3));
    return AdvanceBy(4);
}

EvtEnd EvtCmdSoundCommand() {
    Post(Argument(1), Argument(2), Argument(3));
    return AdvanceBy(4);
}

EvtEnd EvtCmdSoundNoAction() {
    wram::kSoundCommand.Set(kSoundNoAction);  // the parameter bytes keep their values
    g_post();
    return AdvanceBy(1);
}

EvtEnd EvtCmdNothing() { return AdvanceBy(1); }

EvtEnd EvtCmdWaitForMusic() {
    const uint32_t entry = ((Argument(1) - 1u) * 2u & 0xFF) / 2;
    const uint8_t song = wram::kCurrentMusic.Get();
    for (const MusicTiming& timing : kMusicTimings) {
        if (timing.song != song) continue;
        // An entry beyond the song's table names no point: no wait.
        if (entry >= timing.count) break;
        const uint16_t t = timing.ticks[entry];
        if (t < MusicTickCounter) break;  // the point has passed
        wram::kEventWaitCounter.Set(t - MusicTickCounter);
        EmuCatchUpWait30Map236(wram::kEventWaitCounter.address);
        const uint16_t code = PortSceneWaitCode;
        EmuWaitSceneCue(code == kEvtNoSceneWaitCode ? -1 : code);
        if (code != kEvtNoSceneWaitCode) wram::kEventWaitCounter.Set(0);  // the real-time wait replaces it
        PortSceneWaitCode = kEvtNoSceneWaitCode;
        break;
    }
    return AdvanceBy(2);
}

EvtEnd EvtCmdLongWait() {
    emu::Put<16>(emu::kX, kLongWait);
    wram::kEventWaitCounter.Set(kLongWait);
    return AdvanceBy(1);
}
