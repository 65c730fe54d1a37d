// Test support of the battle menu's small command inputs: the work RAM places they read
// and write, and a fixture that runs one state step with the menu's command record chosen.
#pragma once

#include <cstdint>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"

namespace smallinputs {

inline constexpr uint32_t kStateByte = 0x02007B95;
inline constexpr uint32_t kWindowMode = 0x02007BC4;
inline constexpr uint32_t kCloseRequest = 0x02007B9E;
inline constexpr uint32_t kReturnState = 0x02007A56;
inline constexpr uint32_t kCounter = 0x02007B53;
inline constexpr uint32_t kActing = 0x0200629D;
inline constexpr uint32_t kQueue = 0x02002BAE;
inline constexpr uint32_t kCursorShown = 0x020088B7;
inline constexpr uint32_t kCursorX = 0x020088B8;
inline constexpr uint32_t kCursorY = 0x020088B9;
inline constexpr uint32_t kPadLow = 0x02000004;
inline constexpr uint32_t kPadHigh = 0x02000005;
inline constexpr uint32_t kPadHeld = 0x02000006;
inline constexpr uint32_t kPadCancel = 0x02000009;
inline constexpr uint32_t kCursorSound = 0x02000094;
inline constexpr uint32_t kRefusalSound = 0x02000095;
inline constexpr uint32_t kConfirmSound = 0x02000096;
inline constexpr uint32_t kTargetKind = 0x02007A57;
inline constexpr uint32_t kArgument = 0x02007A58;

class SmallInputsTest : public menutest::MenuTest {
protected:
    // The acting member and the command counter, which selects the record; the record is
    // filled with 0xEE to show what is written.
    void Acting(uint32_t slot, uint32_t counter) {
        SetW(kActing, slot);
        SetB(kCounter, counter);
        for (uint32_t i = 0; i < 8; ++i) SetB(Record() + i, 0xEE);
    }
    uint32_t Record() const { return kQueue + 8 * (B(kCounter) & 3); }
    // One step of the state machine with `state` in the state byte.
    static void Step(uint32_t state) {
        SetB(kStateByte, state);
        BMenuRunState();
    }
    // The same state again, as the next frame runs it.
    static void StepAgain() { BMenuRunState(); }
};

}  // namespace smallinputs
