// Test support of the command window and the list states: a fixture over MenuTest whose
// pending neighbours (the touch interface's busy flag and the item list locator) leave in
// work RAM what the real routines leave, and helpers for the pad and the acting member.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"

namespace cmdlists {

inline constexpr uint32_t kStateByte = 0x02007B95;
inline constexpr uint32_t kQueueFirst = 0x02007B96;
inline constexpr uint32_t kWindowMode = 0x02007BC4;
inline constexpr uint32_t kActingMember = 0x0200629D;
inline constexpr uint32_t kPad = 0x02000004;
inline constexpr uint32_t kCancelPad = 0x02000009;
inline constexpr uint32_t kCursorSound = 0x02000094, kRefusalSound = 0x02000095, kConfirmSound = 0x02000096;
inline constexpr uint32_t kCursorShown = 0x020088B7, kCursorX = 0x020088B8, kCursorY = 0x020088B9;
inline constexpr uint32_t kMarkerCount = 0x020088C3, kMarkerY = 0x020088C5;
inline constexpr uint32_t kCloseRequest = 0x02007B9E;
inline constexpr uint32_t kTargetKind = 0x02007A57, kArgument = 0x02007A58;
inline constexpr uint32_t kReturnState = 0x02007A56;
inline constexpr uint32_t kRecord = 0x02002BAE;
inline constexpr uint32_t kScrollRequest = 0x0200003C;
inline constexpr uint32_t kTargetingState = 56;

class CommandListsTest : public menutest::MenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The newly pressed pad: low byte (confirm 0x80, side buttons 0x30), high byte (0x08
    // up, 0x04 down, 0x02 left, 0x01 right, 0x40 pass); the cancel button apart.
    static void Pad(uint32_t low, uint32_t high, bool cancel = false);
    static void Member(uint32_t slot) { SetW(kActingMember, slot); }
    // One byte of the host work area (the battle item list).
    static void SetHost(uint32_t offset, uint32_t v);
    static uint8_t Host(uint32_t offset);
    // True once the pass has entered target selection (the set-up's stand-in saves the
    // state byte as the return state and enters state 56).
    static bool Targeting() { return B(kStateByte) == kTargetingState; }

private:
    std::vector<uint8_t> savedHost_;
};

}  // namespace cmdlists
