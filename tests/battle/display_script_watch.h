// The battle display answers the battle logic's display commands for real under the battle
// tests; what a test sees of them is what they do to the machine.
//
// A display script's play (display command 4, and the end of the results sequence, command
// 8) ends with the display's closing frames. The watch sees each play at its first closing
// frame, where the script still stands at 0x02002D6E, and runs the test's observer there.
// While it watches, every emulated frame is counted, the battle logic step is held out of
// the display's frames (the battle hold byte at 1) and no party member waits in the
// display's ready queue, so a frame opens no command menu.
//
// Battle frames (display command 1) are the frames at hold 1 other than a play's four
// closing frames; the end sequence (display command 12) raises the hold byte for good, so
// its frames and all after it are not counted as battle frames.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace battletest {

inline constexpr uint32_t kDisplayReadyQueue = 0x02004001;  // member m's queue position at + m
inline constexpr uint32_t kDisplayScript = 0x02002D6E;
inline constexpr uint32_t kBattleHoldByte = 0x0200E9C4;

class DisplayScriptWatch {
public:
    // The script runner resets the main layer shadow to 0x17 before each play; nothing else
    // in the battle writes it. Its closing frames follow the play.
    static constexpr uint32_t kPlayMark = 0x02008961;
    static constexpr uint8_t kPlayed = 0x17;
    static constexpr int kClosingFrames = 4;

    // `seen` runs at each play; nullptr: only counts.
    static void Start(void (*seen)() = nullptr) {
        Observer() = seen;
        FrameObserver() = nullptr;
        Plays() = 0;
        Frames() = 0;
        HeldFrames() = 0;
        HeldPlays() = 0;
        EmuMapWrite8(kPlayMark, 0);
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
    static int BattleFrames() { return HeldFrames() - kClosingFrames * HeldPlays(); }
    // End sequences run since Start.
    static int EndSequences() { return EmuMapRead8(kBattleHoldByte) - 1; }

private:
    static int& HeldFrames() {
        static int n = 0;
        return n;
    }
    static int& HeldPlays() {
        static int n = 0;
        return n;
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
        const bool held = EmuMapRead8(kBattleHoldByte) == 1;
        HeldFrames() += held ? 1 : 0;
        if (EmuMapRead8(kPlayMark) == kPlayed) {
            EmuMapWrite8(kPlayMark, 0);
            ++Plays();
            HeldPlays() += held ? 1 : 0;
            if (Observer() != nullptr) Observer()();
        }
        return 1;
    }
};

}  // namespace battletest
