// The sound command processor: the commands translated game code writes into the sound
// command block, the music fade of every VBlank, looping effects and the saved music.
#include <algorithm>
#include <iterator>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/vblank.h"
#include "machine/screen_mode.h"
#include "sound/sound_bridge.h"
#include "wram/sound.h"

extern "C" {
uint8_t SndMusicState[4] = {};
uint16_t SndLoopingEffectList[8] = {};
uint16_t MusicTickCounter = 0;
uint8_t SndResumeFlag = 0;
}

namespace {

constexpr uint32_t kCommandInterrupts = 0x7;  // IE bits 0-2, off while a command runs

// Parts of the saved music record.
uint8_t& SavedMusic() { return SndMusicState[0]; }
uint8_t& LoopingCount() { return SndMusicState[1]; }
uint8_t& LastHighCommand() { return SndMusicState[2]; }
uint8_t& SavedVolume() { return SndMusicState[3]; }

// Where the per-VBlank fade stands. It can differ from the volume the channel was given, since
// MusicStart raises some volumes for the channel only.
uint16_t g_musicVolume = 256;
uint16_t g_fadeTarget = 0;
uint8_t g_fadeActive = 0;
// A sound id, not an effect number: command 24 stores number + 100 here and command 25 its
// argument + 356.
uint16_t g_lastEffect = 0;
uint8_t g_battleLatch = 0;
uint8_t g_boost = 0;
uint16_t g_suspendedMask = 0;

// The looping count comes back from saved data: never more than the list holds.
uint32_t ListedEffects() { return std::min<uint32_t>(LoopingCount(), 8); }

// Outside field mode this is false whatever the map number holds, so the per-map substitutions do
// not apply there.
bool OnMap(uint16_t map) { return EmuScreenMode == kScreenModeField && wram::kFieldMapNumber.Get() == map; }

template <size_t N>
bool OnAnyMap(const uint16_t (&maps)[N]) {
    for (uint16_t m : maps) {
        if (OnMap(m)) return true;
    }
    return false;
}

// The one place where the game keeps its music still: map 59 with the leader on tile
// (49, 47), for argument 6.
bool HeldStill(uint8_t argument) {
    return wram::kFieldMapNumber.Get() == 59 && wram::kPartyTileX.Get() == 49 &&
           wram::kPartyTileY.Get() == 47 && argument == 6;
}

// Effect number n of command 24 (after the per-map and fixed substitutions of the
// number itself): the number that is listed as looping; `id` gets the sound id.
uint16_t EffectNumber(uint8_t n, int32_t* id) {
    uint16_t number = n;
    if (number == 165 && OnMap(6)) number = 266;
    else if (number == 165 && OnMap(395)) number = 267;
    switch (number) {
        case 45: number = 253; break;
        case 139: number = 40; break;
        case 148:
        case 164: number = 51; break;
        case 166: number = 44; break;
        case 255:
            // Number 255 silences the effects first and then still goes on as sound id 355. The
            // last effect has to be paused here, before the caller overwrites g_lastEffect with
            // the new id.
            SndPauseSoundById(g_lastEffect);
            SndStopLoopingEffects();
            break;
        default: break;
    }
    // From here on only the sound changes, not the number that gets listed. On map 274, number 165
    // plays as 265 + 100 = 365 while 165 is returned, and SndStopLoopingEffects turns a listed 165
    // back into 365.
    uint16_t m = number;
    static const uint16_t kMaps265[] = {11, 55, 70, 266, 274, 356};
    if (m == 165 && OnAnyMap(kMaps265)) m = 265;
    if (m == 199 && OnMap(391)) m = 231;
    *id = m + 100;
    return number;
}

void MusicStart(uint8_t command, uint8_t a1, uint8_t a2) {
    const uint8_t current = wram::kCurrentMusic.Get();
    static const uint16_t kEventMaps[] = {143, 144, 146, 153, 321, 322};
    // The swap comes before the comparison below, so a repeated request for 32 is also ignored
    // while 87 is current.
    if (OnAnyMap(kEventMaps) && EmuTestEventFlag(164) != 0 && a1 == 32) a1 = 87;
    // A request for the current music changes nothing: its volume argument is dropped, and a
    // running fade and the tick counter go on.
    if (a1 == current) return;
    g_fadeTarget = 0;
    g_fadeActive = 0;
    SndPauseSoundById(current);
    // When the music is held still nothing starts and SndResumeFlag stays set, yet the new id is
    // recorded below as current and saved.
    if (!HeldStill(a1)) {
        if (SndResumeFlag) {
            SndResumeFlag = 0;
            SndPlayOrResumeById(a1);
        } else {
            SndPlaySoundById(a1);
        }
        // The raised volume goes to the channel alone; g_musicVolume and the saved volume keep a2.
        // Music 27 with 32 thus sounds at 255 while its fade starts from 32, which g_boost evens
        // out in SndUpdateMusicFade.
        uint32_t volume = a2;
        if ((a1 == 21 || a1 == 28 || a1 == 50 || a1 == 57) && a2 == 32) volume = 255;
        if (a1 == 27 && a2 == 32) {
            volume = 255;
            g_boost = 1;
        }
        if (a1 == 30 && a2 == 128) volume = 255;
        SndSetChannelVolume(SndChannelOfSound(a1), static_cast<int32_t>(volume));
    }
    if (command == 20) wram::kPreviousMusic.Set(current);
    wram::kCurrentMusic.Set(a1);
    g_musicVolume = a2;
    MusicTickCounter = 0;
    SavedMusic() = a1;
    SavedVolume() = a2;
}

// Argument 128 pauses effects, and brings the music up only if a2 is 255. Otherwise a2 chooses:
// 255 fades in, 0 fades out or stops the looping effects, and other values do nothing.
void MusicFadeInOrOut(uint8_t a1, uint8_t a2) {
    const uint8_t current = wram::kCurrentMusic.Get();
    if (a1 == 128) {
        SndPauseSoundById(g_lastEffect);
        // The looping effects by their sound ids (effect n plays as n + 100; 165 also
        // as 365).
        for (int32_t n : {265, 165, 33, 119, 157, 225, 248}) SndPauseSoundById(n == 165 ? 365 : n + 100);
        if (a2 == 255) {
            g_fadeActive = 1;
            g_fadeTarget = 255;
            SavedVolume() = 255;
        }
        return;
    }
    if (a2 == 255) {
        // The per-VBlank fade is switched off because the channel's own fade takes over; both
        // would set the same volume. Its length comes from the high four bits of a1: 0x40 gives 5
        // units, or 1280 ms.
        g_fadeActive = 0;
        g_musicVolume = 255;
        if (!HeldStill(a1)) SndFadeChannel(SndChannelOfSound(current), current == 5 ? 1 : (a1 >> 4) + 1);
        SavedMusic() = current;
        SavedVolume() = 255;
    } else if (a2 == 0) {
        // Below 240 the music fades to 0; from 240 on only the looping effects stop. Either way
        // the saved id becomes 0, so SndRestoreMusicAfterLoad starts no music.
        if (a1 < 240) {
            g_fadeActive = 1;
            g_fadeTarget = 0;
        } else {
            SndStopLoopingEffects();
        }
        SavedMusic() = 0;
        SavedVolume() = 0;
    }
}

}  // namespace

extern "C" {

// Battle display set-up: the next battle's first command may pause sound 365 again.
void SndClearBattleLatch() { g_battleLatch = 0; }

// There is no early return: every path must reach the end, which clears the command so that it
// runs once and turns the interrupts back on.
void SndProcessSoundCommand() {
    EmuEnableInterrupts(kCommandInterrupts, 0);
    if (EmuScreenMode == kScreenModeBattle && wram::kBattleSoundRequestHold.Get() != 0) {
        if (wram::kFormationNumber.Get() == 385) {
            // With formation 385 the first pass after SndClearBattleLatch leaves sound 365 alone
            // and only sets the latch; later passes pause it.
            if (g_battleLatch) SndPauseSoundById(365);
            g_battleLatch = 1;
        } else {
            SndPauseSoundById(365);
        }
    }
    const uint8_t c = wram::kSoundCommand.Get();
    const uint8_t a1 = wram::kSoundArgument1.Get();
    const uint8_t a2 = wram::kSoundArgument2.Get();
    if (c >= 16 && c <= 23) {
        MusicStart(c, a1, a2);
    } else if (c == 24) {
        int32_t id = 0;
        const uint16_t number = EffectNumber(a1, &id);
        SndPlaySoundById(id);
        g_lastEffect = static_cast<uint16_t>(id);
        SndRegisterLoopingEffect(number);
    } else if (c == 25) {
        // Arguments 0 to 22 give the ids 356 to 378, the end of the sound table.
        const int32_t id = a1 + 356;
        SndPlaySoundById(id);
        g_lastEffect = static_cast<uint16_t>(id);
    } else if (c >= 32 && c <= 127) {
        // Command 32 plays id 356, as command 25 does with argument 0, but g_lastEffect keeps its
        // old value.
        LastHighCommand() = c;
        SndPlaySoundById(c + 324);
    } else if (c == 129) {
        // This only sets the goal; SndUpdateMusicFade does the steps. The saved volume takes the
        // goal at once, so a game saved during the fade restores at its end volume.
        g_fadeActive = 1;
        g_fadeTarget = a2;
        SavedVolume() = a2;
    } else if (c == 130) {
        MusicFadeInOrOut(a1, a2);
    } else if (c == 132) {
        SndStartWarble(SndChannelOfSound(wram::kCurrentMusic.Get()));
    } else if (c == 242) {
        SndStopLoopingEffects();
        SndPauseSoundById(g_lastEffect);
    }
    wram::kSoundCommand.Set(0);
    EmuEnableInterrupts(kCommandInterrupts, 1);
}

// Moves the volume by 4 a tick and lands exactly on the target: 10 toward 5 goes 6, then 5. A
// volume already on target ends the fade on the first tick.
void SndUpdateMusicFade() {
    if (g_fadeActive) {
        int32_t v = g_musicVolume;
        const int32_t t = g_fadeTarget;
        bool ended = false;
        if (v > t) {
            if (v < 4) {
                v = t;
                ended = true;
            } else {
                v -= 4;
                if (v <= t) {
                    v = t;
                    ended = true;
                }
            }
        } else {
            v += 4;
            if (v >= t) {
                v = t;
                ended = true;
            }
        }
        if (ended) {
            g_fadeActive = 0;
            g_fadeTarget = 0;
        }
        g_musicVolume = static_cast<uint16_t>(v);
        SoundChannel* channel = SndChannelOfSound(wram::kCurrentMusic.Get());
        // Continues the raised start of music 27: from 32 the first step down is 28, sent as 224.
        // The id check is needed because g_boost stays set after other music starts.
        const bool boosted = g_boost && channel != nullptr && channel->soundId == 27 && v < 32;
        SndSetChannelVolume(channel, boosted ? v * 8 : v);
    }
    // Counts with or without a fade, and wraps to 0 after 65535.
    ++MusicTickCounter;
}

void SndRegisterLoopingEffect(int32_t n) {
    if (EmuScreenMode == kScreenModeBattle) return;
    bool listed = n == 33 || n == 119 || n == 157 || n == 225 || n == 248 || n == 265;
    // 165 is listed on map 274 or outside field mode; on other field maps it plays without being
    // listed.
    if (n == 165) listed = !(EmuScreenMode == kScreenModeField && wram::kFieldMapNumber.Get() != 274);
    if (!listed) return;
    const uint32_t count = ListedEffects();
    for (uint32_t i = 0; i < count; ++i) {
        // An effect started again must not take a second of the eight places.
        if (SndLoopingEffectList[i] == n) return;
    }
    if (count >= 8) return;
    SndLoopingEffectList[count] = static_cast<uint16_t>(n);
    LoopingCount() = static_cast<uint8_t>(count + 1);
}

void SndStopLoopingEffects() {
    const uint32_t count = ListedEffects();
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t n = SndLoopingEffectList[i];
        // Listed numbers become sound ids by adding 100, except 165, which stands for sound 365.
        SndPauseSoundById((n == 165 ? 265 : n) + 100);
        SndLoopingEffectList[i] = 0;
    }
    LoopingCount() = 0;
}

void SndRestoreMusicAfterLoad() {
    SndPauseSoundById(1);
    if (SavedMusic() != 0) {
        SndPlaySoundById(SavedMusic());
        // The volume is set after the start, because starting a sound puts its channel at full
        // volume.
        SndSetChannelVolume(SndChannelOfSound(SavedMusic()), SavedVolume());
    }
    const uint32_t count = ListedEffects();
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t n = SndLoopingEffectList[i];
        SndPlaySoundById((n == 165 ? 265 : n) + 100);
    }
}

// Forgets the saved music and volume as well as the effects, but pauses no sound;
// SndStopLoopingEffects does that.
void SndClearLoopingEffects() {
    std::fill(std::begin(SndMusicState), std::end(SndMusicState), 0);
    std::fill(std::begin(SndLoopingEffectList), std::end(SndLoopingEffectList), 0);
}

// Notes in the mask only the channels it pauses itself, so one that was already paused stays so
// after the resume. The mask starts anew on each call, so a resume has to come before the next
// suspend.
void SndSuspendChannels() {
    g_suspendedMask = 0;
    for (int32_t i = 0; i < 7; ++i) {
        SoundChannel* channel = SndGetChannel(i);
        if ((channel->state & 0x80000000u) == 0) {
            SndPauseChannel(channel);
            g_suspendedMask |= static_cast<uint16_t>(1u << i);
        }
    }
}

void SndResumeSuspendedChannels() {
    for (int32_t i = 0; i < 7; ++i) {
        if (g_suspendedMask & (1u << i)) SndResumeChannel(SndGetChannel(i));
    }
    g_suspendedMask = 0;
}

void SndPauseFromRegisters() { SndPauseSoundById(EmuGetX()); }

// Bit 15 of X chooses stopping over playing. X = 0x816D with 4 in the low byte of A fades out the
// channel of sound 365 over 4 x 256 = 1024 ms.
void SndCommandFromRegisters() {
    const uint16_t x = EmuGetX();
    if (x & 0x8000) {
        SndStopChannel(SndChannelOfSound(x & 0x7FFF), (EmuGetA() & 0xFF));
    } else {
        SndPlaySoundById(x);
    }
}

void SndResetBridge() {
    SndResetChannels();
    SndResumeFlag = 0;
    g_lastEffect = 0;
    g_musicVolume = 256;
    g_fadeTarget = 0;
    g_fadeActive = 0;
    for (uint32_t i = 0; i < 4; ++i) EmuByte{wram::kSoundCommand.address + i}.Set(0);
    // 0xFF rather than 0, so that a first request for music 0 is not taken for the current one.
    wram::kCurrentMusic.Set(0xFF);
    std::fill(std::begin(SndMusicState), std::end(SndMusicState), 0);
    std::fill(std::begin(SndLoopingEffectList), std::end(SndLoopingEffectList), 0);
}

}  // extern "C"
