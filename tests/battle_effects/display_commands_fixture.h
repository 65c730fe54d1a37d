// Display command fixture: the battle frame harness with the display record pointer on the
// first display script record and the action record pointer on the first queue record, the
// native message selector cleared, no object VRAM window, and the display layer byte
// recorded at the end of every battle frame (the base fixture puts the window back).
#pragma once

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "ui/mes_line_buffer.h"

namespace display_commands_fixture {

inline constexpr uint32_t kScript = 0x02002D6E;
inline constexpr uint32_t kActionQueue = 0x02002C6E;
inline constexpr uint32_t kRecordPointer = 0x02000076, kActionPointer = 0x02000078;
inline constexpr uint32_t kLayerByte = 0x02008961;
inline constexpr uint32_t kBlankShadowB = 0x02008952;
inline constexpr uint16_t kBlankWordB = 494;  // the blank word of shadow byte 6
inline constexpr uint32_t kVram = 0x06000000;
inline constexpr uint32_t Vram(uint32_t word) { return kVram + 2 * word; }

class DisplayCommandsTest : public frame_loop_harness::FrameLoopTest {
protected:
    void SetUp() override {
        frame_loop_harness::FrameLoopTest::SetUp();
        EmuClearObjVramWindow();
        SetW(kRecordPointer, kScript & 0xFFFF);
        SetW(kActionPointer, kActionQueue & 0xFFFF);
        SetB(kBlankShadowB, 6);
        ClearSelector();
        layers.clear();
        insideFrame = &RecordLayer;
    }
    void TearDown() override {
        ClearSelector();
        frame_loop_harness::FrameLoopTest::TearDown();
    }
    static void ClearSelector() {
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        BattleDisplayFlags.messageKind = 0;
    }

    static void Record(uint8_t code, uint8_t op1 = 0, uint8_t op2 = 0, uint8_t op3 = 0) {
        SetB(kScript, code);
        SetB(kScript + 1, op1);
        SetB(kScript + 2, op2);
        SetB(kScript + 3, op3);
    }
    // The runner's call: the code in A, its high byte 0.
    static void Run(uint8_t code, uint8_t op1 = 0, uint8_t op2 = 0, uint8_t op3 = 0) {
        Record(code, op1, op2, op3);
        EmuSetA(code);
        BGfxRunDisplayCommand();
    }

    static void RecordLayer() { layers.push_back(B(kLayerByte)); }
    static inline std::vector<uint8_t> layers;
};

}  // namespace display_commands_fixture
