// The battle display answers the battle logic's display commands for real under the battle
// tests; what a test sees of them is what they do to the machine.
//
// A display script's play (display command 4, and the end of the results sequence, command
// 8) is followed from its frames: the runner marks its start by resetting the main layer
// shadow to 0x17 (nothing else in the battle writes it), its commands may wait frames of
// their own (an action script's opening frames, message holds), and once the script pointer
// stands on the end byte the runner's closing frames follow. The screen set-up's frames
// (0x0200625F set) belong to no play: a play inside the set-up has no closing frames.
//
// The watch sees each play at its first closing frame, where the script still stands at
// 0x02002D6E, and runs the test's observer there. While it watches, every emulated frame
// is counted, the battle logic step is held out of the display's frames (the battle hold
// byte at 1) and no party member waits in the display's ready queue, so a frame opens no
// command menu.
//
// Battle frames (display command 1) are the frames at hold 1 that are neither a play's nor
// the set-up's; the end sequence (display command 12) raises the hold byte for good, so its
// frames and all after it are not counted as battle frames.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace battletest {

inline constexpr uint32_t kDisplayReadyQueue = 0x02004001;  // member m's queue position at + m
inline constexpr uint32_t kDisplayScript = 0x02002D6E;
inline constexpr uint32_t kBattleHoldByte = 0x0200E9C4;
inline constexpr uint32_t kScreenSetUpActive = 0x0200625F;

// One display script's play, seen frame by frame at the frames' ends.
class PlayFrames {
public:
    static constexpr uint32_t kPlayMark = 0x02008961;
    static constexpr uint8_t kPlayed = 0x17;
    static constexpr uint32_t kScriptPointer = 0x02000076;  // a word in bank 0x7E
    static constexpr int kClosingFrames = 4;

    enum Kind { kNotPlaying, kCommandFrame, kFirstClosingFrame, kClosingFrame };
    struct Frame {
        Kind kind = kNotPlaying;
        bool started = false;  // the play's first frame
    };

    Frame See() {
        Frame f;
        // A play's commands can run frames before the runner's mark shows (a message
        // window resets the shadow itself), but the runner points the script pointer, which
        // the watch parks between plays, at the script before any of them.
        const bool marked = EmuMapRead8(kPlayMark) == kPlayed;
        EmuMapWrite8(kPlayMark, 0);
        if (!playing_ && (marked || EmuMapRead16(kScriptPointer) != kParked)) {
            playing_ = true;
            closing_ = 0;
            f.started = true;
        }
        if (!playing_) return f;
        if (EmuMapRead8(kEmuWorkRamBase + EmuMapRead16(kScriptPointer)) != 0xFF) {
            f.kind = kCommandFrame;
            return f;
        }
        ++closing_;
        if (closing_ == kClosingFrames) Park();
        f.kind = closing_ == 1 ? kFirstClosingFrame : kClosingFrame;
        return f;
    }
    // A play begun in the screen set-up has no closing frames.
    void Forget() {
        EmuMapWrite8(kPlayMark, 0);
        Park();
    }
    void Reset() {
        EmuMapWrite8(kPlayMark, 0);
        Park();
        closing_ = 0;
    }

private:
    static constexpr uint16_t kParked = 0xFFFF;  // no script: only the runner sets the pointer
    void Park() {
        EmuMapWrite16(kScriptPointer, kParked);
        playing_ = false;
    }
    bool playing_ = false;
    int closing_ = 0;
};

class DisplayScriptWatch {
public:
    // `seen` runs at each play; nullptr: only counts.
    static void Start(void (*seen)() = nullptr) {
        Observer() = seen;
        FrameObserver() = nullptr;
        Plays() = 0;
        Frames() = 0;
        HeldFrames() = 0;
        Play().Reset();
        EmuMapWrite8(kBattleHoldByte, 1);
        for (uint32_t m = 0; m < 4; ++m) EmuMapWrite8(kDisplayReadyQueue + m, 0xFF);
        EmuEndFrameHook = &EndFrame;
    }
    // `f` runs at every frame, before a play's observer.
    static void OnEachFrame(void (*f)()) { FrameObserver() = f; }
    static void Stop() {
        EmuEndFrameHook = nullptr;
        Observer() = nullptr;
        FrameObserver() = nullptr;
    }
    static int& Plays() {
        static int n = 0;
        return n;
    }
    static int& Frames() {
        static int n = 0;
        return n;
    }
    static int BattleFrames() { return HeldFrames(); }
    // End sequences run since Start.
    static int EndSequences() { return EmuMapRead8(kBattleHoldByte) - 1; }

private:
    static int& HeldFrames() {
        static int n = 0;
        return n;
    }
    static PlayFrames& Play() {
        static PlayFrames p;
        return p;
    }

    static void (*&Observer())() {
        static void (*f)() = nullptr;
        return f;
    }
    static void (*&FrameObserver())() {
        static void (*f)() = nullptr;
        return f;
    }
    static int EndFrame() {
        ++Frames();
        if (FrameObserver() != nullptr) FrameObserver()();
        // The set-up's opening lets the step go (hold 0) as it ends; the watch holds it again.
        if (EmuMapRead8(kBattleHoldByte) == 0) EmuMapWrite8(kBattleHoldByte, 1);
        if (EmuMapRead8(kScreenSetUpActive) != 0) {
            Play().Forget();
            return 1;
        }
        const PlayFrames::Kind kind = Play().See().kind;
        if (kind == PlayFrames::kNotPlaying) {
            HeldFrames() += EmuMapRead8(kBattleHoldByte) == 1 ? 1 : 0;
        } else if (kind == PlayFrames::kFirstClosingFrame) {
            ++Plays();
            if (Observer() != nullptr) Observer()();
        }
        return 1;
    }
};

}  // namespace battletest
