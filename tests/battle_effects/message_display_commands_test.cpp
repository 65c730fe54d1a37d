// The message display commands: which message each one names, what the window and the
// display layer byte do frame by frame, the holds, and the window position they leave.
// The native message start is not built here: the test sees the selector as it stands when
// the message is started.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "support/rom_image.h"
#include "ui/mes_line_buffer.h"

namespace message_display_commands_test {

using display_commands_fixture::kLayerByte;

constexpr uint32_t kTextFlag = 0x0200627F, kWindowPosition = 0x02004AF6;
constexpr uint32_t kWindowText = 0x020088AB, kWindowTextBank = 0x020088AD;
constexpr uint32_t kActionText = 0x020057D6;
constexpr uint32_t kTextWidth = 0x0200007A, kShiftWord = 0x02000010;
constexpr uint32_t kTextMode = 0x0200E998;
constexpr uint32_t kWindowsAway = 0x020064A8;
constexpr uint32_t kHoldSkip = 0x0200E9CA;
constexpr uint8_t kHoldSkipMark = 0x5A;

struct Shown {
    int type, number, kind;
    uint8_t layer, textFlag, textMode;
    uint16_t windowText;
    uint8_t windowTextBank;
};

class MessageCommands : public display_commands_fixture::DisplayCommandsTest {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        shown.clear();
        SetB(kLayerByte, 0x17);
        Rearm();
        insideFrame = SeeMessage;
    }
    static inline std::vector<Shown> shown;
    // The message as it stands when it is shown: the message routine first clears the hold
    // skip (marked here), then waits its frames before the native start takes the message.
    static void SeeMessage() {
        RecordLayer();
        if (B(kHoldSkip) != 0 || seen) return;
        seen = true;
        shown.push_back({UiMesWindowKind(), UiMesWindowIndex(), BattleDisplayFlags.messageKind, B(kLayerByte),
                         B(kTextFlag), B(kTextMode), W(kWindowText), B(kWindowTextBank)});
    }
    static void Rearm() {
        SetB(kHoldSkip, kHoldSkipMark);
        seen = false;
    }
    static inline bool seen = false;
    static std::vector<uint8_t> Layers(std::initializer_list<std::pair<uint8_t, int>> runs) {
        std::vector<uint8_t> out;
        for (const auto& [layer, n] : runs) out.insert(out.end(), n, layer);
        return out;
    }
};

TEST_F(MessageCommands, ActionMessagesTakeTheirTypeFromTheKind) {
    struct Case {
        uint8_t kind;
        int type, number;
    };
    const Case cases[] = {
        {0, 14, 0x45},          // operand 3 ignored
        {1, 10, 0x45 + 0x300},  // operand 3 the high byte
        {2, 14, 0x45},          // the native start adds 256 for kind 2
        {3, 0, 0x45},         {4, 21, 0x45}, {5, 19, 0x45}, {6, 0, 0x45}, {7, 0, 0x45},
        {8, 0, 0x45},  // past the table: no message
        {0xFF, 0, 0x45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        shown.clear();
        layers.clear();
        Rearm();
        SetW(kWindowPosition, 0x0100);
        Run(1, c.kind, 0x45, 0x03);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, c.type);
        EXPECT_EQ(shown[0].number, c.number);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].layer, 0x12);
        EXPECT_EQ(shown[0].textFlag, 1);
        EXPECT_EQ(shown[0].windowText, 0x57D6);
        EXPECT_EQ(shown[0].windowTextBank, 0x7E);
        EXPECT_EQ(Bytes(kActionText, 3), (std::vector<uint8_t>{static_cast<uint8_t>(c.type), 0x45, 0}));
        // Preparation (with the text layer blanked and sent), text upload and the message's
        // own two frames under the message layers, the hold (setting 0) with everything shown,
        // the take-down (the text layer blanked and sent again) and one more frame under the
        // message layers.
        EXPECT_EQ(layers, Layers({{0x12, 7 + 2}, {0x17, 17}, {0x12, 4}}));
        EXPECT_EQ(B(kLayerByte), 0x17);
        EXPECT_EQ(W(kWindowPosition), 0);
    }
}

TEST_F(MessageCommands, TheBannerMessageHoldsThirtyTwoFramesAndEndsWithNoType) {
    SetW(kWindowPosition, 0x0100);
    Run(17, 0x34, 0x12);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, 1);
    EXPECT_EQ(shown[0].number, 0x1234);
    EXPECT_EQ(shown[0].layer, 0x12);
    EXPECT_EQ(shown[0].textFlag, 1);
    EXPECT_EQ(shown[0].windowText, 0x57D6);
    EXPECT_EQ(layers, Layers({{0x17, 5}, {0x12, 2 + 2}, {0x17, 32}, {0x12, 4}}));
    EXPECT_EQ(UiMesWindowKind(), 0);
    EXPECT_EQ(B(kLayerByte), 0x17);
    EXPECT_EQ(W(kWindowPosition), 0);
}

TEST_F(MessageCommands, WindowMessagesShowTypeEightWithTheirTableText) {
    RomImageSandbox rom;
    const uint32_t table = EmuBankToRegionBase(0xDC) + 0xF9A4;
    RomImageSandbox::At(table + 2 * 0xC8) = 0x34;
    RomImageSandbox::At(table + 2 * 0xC8 + 1) = 0x12;
    SetB(0x02001D4D, 0x10);  // hold 25 frames
    Run(2, 0xC8);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, 8);
    EXPECT_EQ(shown[0].number, 0xC8);
    EXPECT_EQ(shown[0].textFlag, 1);
    EXPECT_EQ(shown[0].layer, 0x17);  // the layer byte as the command found it
    EXPECT_EQ(shown[0].windowText, 0x1234);
    EXPECT_EQ(shown[0].windowTextBank, 0xDC);
    EXPECT_EQ(layers, Layers({{0x12, 7}, {0x17, 2 + 25}, {0x12, 3}}));

    // The number is operand 1 alone, whatever A's high byte held.
    shown.clear();
    EmuSetA(0x5500);
    BGfxSetWindowMessage();
    EXPECT_EQ(UiMesWindowIndex(), 0xC8);
    EXPECT_EQ(W(kWindowText), 0x1234);
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(MessageCommands, TypedMessagesTakeTheWordOfOperandsOneAndTwo) {
    SetB(kTextFlag, 1);
    Run(16, 0x01, 0x02);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, 2);
    EXPECT_EQ(shown[0].number, 0x0201);
    EXPECT_EQ(shown[0].textFlag, 0);
    EXPECT_EQ(frames, 7 + 2 + 17 + 3);  // the message itself waits two frames
}

TEST_F(MessageCommands, MenuWindowMessagesUseTheMenuTextTargetAndEndWithNoType) {
    SetB(kWindowsAway, 1);  // the menu's windows are already away
    Run(10, 0x07);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, 8);
    EXPECT_EQ(shown[0].number, 7);
    EXPECT_EQ(shown[0].textMode, 0x81);
    EXPECT_EQ(UiMesWindowKind(), 0);
    EXPECT_EQ(B(kWindowsAway), 0);  // and brought back
}

TEST_F(MessageCommands, TheWindowMovesDownByHalfTheRoomTheTextLeaves) {
    struct Case {
        uint16_t a;
        uint8_t width;
        uint16_t shift;
    };
    const Case cases[] = {{0x0000, 0, 54}, {0x0000, 104, 2}, {0x00FF, 40, 34}, {0x0000, 102, 3}};
    for (const Case& c : cases) {
        SetW(kWindowPosition, 0x0200);
        SetB(kTextWidth, c.width);
        EmuSetA(c.a);
        BGfxShiftWindowForText();
        EXPECT_EQ(W(kWindowPosition), 0x0200 - c.shift) << int(c.width);
        EXPECT_EQ(W(kShiftWord), c.shift);
        EXPECT_EQ(EmuGetA(), 0);
    }
}

}  // namespace message_display_commands_test
