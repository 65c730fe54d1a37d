// Test support of the battle menu: a fixture with work RAM cleared around each test, and a
// battle-frame driver that stands in for the battle frame loop as far as the menu takes
// part in it. One driven frame, in the frame loop's order:
//   1. the upload: a requested one-row transfer is recorded (frame and word address) and
//      its request cleared; a window transfer (0x02007B8E) clears after eight frames;
//   2. the line-strip and band-exchange steps: both requests (0x02007BA5, 0x02007BB1) are
//      cleared, unless the window transfer holds them back or a test keeps them;
//   3. BMenuRunState;
//   4. one pending sound request served (0x02000093 to 0x02000097, first raised first);
//   5. BMenuRunWindowMode;
//   6. the start of the first ready member's menu, when nothing else occupies the menu
//      (it raises the window transfer and the display's busy count).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace menutest {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Work RAM all 0 again, as at the start of the test.
    static void ClearWorkRam();

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    // The state byte and the seven queue bytes, head first.
    static std::vector<uint8_t> StateQueue();
    static void SetStateQueue(const std::vector<uint8_t>& states);
    // The window-mode queue, head first, up to its first 0.
    static std::vector<uint8_t> WindowModes();
    static void SetWindowModes(const std::vector<uint8_t>& modes);

private:
    MemorySnapshot savedWram_;
    MemorySnapshot savedIram_;
};


struct RowTransfer {
    int frame;
    uint16_t address;
    bool operator==(const RowTransfer&) const = default;
};
void PrintTo(const RowTransfer& t, std::ostream* os);

class MenuFrameDriver {
public:
    void RunFrame();
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    // Frames until the state byte is `state` at the start of a frame; false after `limit`.
    bool RunUntilState(uint8_t state, int limit = 64);

    // The state that each frame's BMenuRunState began with, repeats of one state folded.
    std::vector<uint8_t> StatesRun() const;
    // The window modes the handler began with (waits 1 and 2 left out), repeats folded.
    std::vector<uint8_t> ModesServed() const;

    bool keepStepRequests = false;  // the strip and exchange steps leave their requests
    int frame = 0;                  // frames run
    std::vector<RowTransfer> rows;  // one-row transfers sent, by the frame that sent them
    std::vector<uint8_t> sounds;    // sound codes served

private:
    int transferFrames_ = 0;
    std::vector<uint8_t> states_;
    std::vector<uint8_t> modes_;
};

}  // namespace menutest
