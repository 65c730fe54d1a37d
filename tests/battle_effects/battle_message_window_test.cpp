// The battle message window: the message bar bands with their text colours, the window's
// preparation and take-down around the VRAM window, the counter that never wraps, and the
// menu message's text target.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "battle_ui/parts/battle_views.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_text.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "battle_ui/battle_cmd.h"

namespace battle_message_window_test {

using display_commands_fixture::kBlankWordB;
using display_commands_fixture::kLayerByte;
using display_commands_fixture::Vram;

constexpr uint32_t kBar = 0x0200E714;
constexpr uint32_t kColour17 = 0x02007DF6, kColour18 = 0x02007DF8, kColour19 = 0x02007DFA;
constexpr uint32_t kConfigColour = 0x02001D55;
constexpr uint32_t kCounter = 0x02006271, kSavedTileBase = 0x0200604E, kTileBase = 0x02008951;
constexpr uint32_t kMapVram = 0x0200E994, kTextMode = 0x0200E998, kTextState = 0x0200E996;
constexpr uint32_t kTextFlag = 0x0200627F;
constexpr uint32_t kTileBuffer = 0x0200E314, kTileBufferBytes = 1024, kWindowMapVram = 0x2800;
// Word 0x2800 inside the object window from word 0x2000: row 8 of object VRAM.
constexpr uint32_t kWindowMapInObjectWindow = 0x06010000 + 8 * 1024;

class MessageWindow : public display_commands_fixture::DisplayCommandsTest {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        SetW(kConfigColour, 0x7BDE);
        Fill(Vram(kWindowMapVram), kTileBufferBytes + 2, 0x5A);
        Fill(kWindowMapInObjectWindow, kTileBufferBytes, 0x5A);
        Fill(kTileBuffer, kTileBufferBytes, 0x77);
    }
    // The window's tile buffer, cleared, went to VRAM word 0x2800 and not into the object
    // window, where it would have gone with that window on.
    static bool ClearedMapUploaded() {
        return Bytes(kTileBuffer, kTileBufferBytes) == std::vector<uint8_t>(kTileBufferBytes, 0) &&
               Bytes(Vram(kWindowMapVram), kTileBufferBytes) == std::vector<uint8_t>(kTileBufferBytes, 0) &&
               Bytes(kWindowMapInObjectWindow, kTileBufferBytes) == std::vector<uint8_t>(kTileBufferBytes, 0x5A);
    }
    static bool NothingUploaded() {
        return Bytes(Vram(kWindowMapVram), kTileBufferBytes + 2) == std::vector<uint8_t>(kTileBufferBytes + 2, 0x5A);
    }

    // The band as it must stand: columns first to last numbered column by column.
    static void ExpectBand(uint32_t first, uint32_t last) {
        for (uint32_t row = 0; row < 2; ++row)
            for (uint32_t c = 0; c < 32; ++c) {
                const uint16_t expected =
                    c >= first && c <= last ? static_cast<uint16_t>(0x3000 + 2 * (c - first) + row) : kBlankWordB;
                EXPECT_EQ(W(kBar + 64 * row + 2 * c), expected) << "row " << row << " column " << c;
            }
        EXPECT_EQ(Bytes(Vram(0x6040), 128), Bytes(kBar, 128));
        EXPECT_EQ(W(kColour17), 0x0000);
        EXPECT_EQ(W(kColour18), 0x001F);
        EXPECT_EQ(W(kColour19), 0x7BDE);
    }
};

TEST_F(MessageWindow, TheBarBandHoldsTwentyTwoColumnsFromColumnNine) {
    BGfxBuildMessageBarMap();
    ExpectBand(9, 30);
    EXPECT_EQ(W(kBar + 2 * 30), 0x302A);
    EXPECT_EQ(W(kBar + 64 + 2 * 30), 0x302B);
    EXPECT_EQ(frames, 0);
}

TEST_F(MessageWindow, TheFramedWindowHoldsTwentySixColumnsFromColumnThree) {
    BFxDrawMessageFrame();
    ExpectBand(3, 28);
    EXPECT_EQ(W(kBar + 2 * 28), 0x3032);
    EXPECT_EQ(W(kBar + 64 + 2 * 28), 0x3033);
    EXPECT_EQ(frames, 5 + 2);  // the preparation, then the text buffer upload
}

TEST_F(MessageWindow, ClearingTheBarLeavesAZeroAndX0x80) {
    EmuSetA(0x1234);
    BFxClearMapBuffer();
    for (uint32_t x = 0; x < 128; x += 2) EXPECT_EQ(W(kBar + x), kBlankWordB) << x;
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetX(), 0x80);
}

TEST_F(MessageWindow, PreparingBlanksTheTouchLinesCountsAndSendsTheMapInsideTheWindowSwitch) {
    SetB(kTileBase, 0x44);
    SetB(kCounter, 3);
    SetW(kMapVram, 0x7000);
    EmuSetA(12);
    BCmdRestoreMessageLines();
    BFxPrepareMessageWindow();
    EXPECT_EQ(BCmdIsActionMessage(), 1) << "the touch interface's lines blanked";
    EXPECT_EQ(B(kCounter), 4);
    EXPECT_EQ(frames, 3 + 2);  // three waits and the blanked text layer sent in two pieces
    EXPECT_EQ(B(kSavedTileBase), 0x44);
    EXPECT_EQ(B(kTextMode), 0x01);
    EXPECT_TRUE(ClearedMapUploaded());  // no object window while the map goes
    EXPECT_EQ(B(Vram(kWindowMapVram) + kTileBufferBytes), 0x5A) << "1024 bytes, no more";
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
    EXPECT_EQ(W(kMapVram), 0x2800);
}

// Windows 11 and 12 (30 cells by 3 rows at 0x0200AA56) drawn after the battle start's
// layout, which leaves 10 as the last recorded window index: both get the flat bottom
// edge, and the recorded index stays as the layout left it.
TEST_F(MessageWindow, PreparedWindowsGetTheFlatBottomAndLeaveTheRecordedIndex) {
    constexpr uint32_t kWindow = 0x0200AA56, kBottomRow = kWindow + 2 * 64;
    constexpr uint32_t kRecordedIndex = 0x0200610E, kFrameAttribute = 0x02007B81;
    BMenuLayOutWindows();
    for (uint8_t window : {12, 11}) {
        Fill(kWindow, 3 * 64, 0);
        EmuSetA(window);
        BFxPrepareMessageWindow();
        EXPECT_EQ(B(kRecordedIndex), 10) << int(window);
        EXPECT_EQ(B(kFrameAttribute), 0x28) << int(window);
        EXPECT_EQ(W(kWindow), 0xA0B0) << int(window);
        EXPECT_EQ(W(kWindow + 2 * 29), 0xA0B3) << int(window);
        EXPECT_EQ(W(kBottomRow), 0xA0BC) << int(window);
        for (uint32_t c = 1; c < 29; ++c) EXPECT_EQ(W(kBottomRow + 2 * c), 0xA0BD) << int(window) << " column " << c;
        EXPECT_EQ(W(kBottomRow + 2 * 29), 0xA0BE) << int(window);
    }
}

TEST_F(MessageWindow, TheCounterHoldsAt255SoTheWindowStillComesDown) {
    for (uint8_t before : {254, 255}) {
        SetB(kCounter, before);
        EmuSetA(12);
        BFxPrepareMessageWindow();
        EXPECT_EQ(B(kCounter), 255) << int(before);
    }
    frames = 0;
    BFxCloseMessageWindow();
    EXPECT_EQ(frames, 2 + 1);  // the text layer sent, then one wait
}

TEST_F(MessageWindow, ClosingWithoutACountOnlyGivesTheTouchLinesBack) {
    SetB(kLayerByte, 0x17);
    Fill(Vram(0x6040), 128, 0x5A);
    Fill(kBar, 128, 0x33);
    SetB(kTileBase, 0x44);
    SetB(kSavedTileBase, 0x22);
    BCmdBlankMessageLines();
    BFxCloseMessageWindow();
    EXPECT_EQ(BCmdIsActionMessage(), 0) << "the touch interface's lines back";
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(B(kLayerByte), 0x17);
    EXPECT_EQ(B(kTileBase), 0x44);
    EXPECT_EQ(Bytes(kBar, 128), std::vector<uint8_t>(128, 0x33));
    EXPECT_EQ(Bytes(Vram(0x6040), 128), std::vector<uint8_t>(128, 0x5A));
    EXPECT_TRUE(NothingUploaded());
}

TEST_F(MessageWindow, ClosingErasesTheWindowAndRestoresWhatItFound) {
    SetB(kCounter, 1);
    SetB(kLayerByte, 0x15);
    SetB(kTileBase, 0x44);
    SetB(kSavedTileBase, 0x22);
    BGfxBuildMessageBarMap();
    BFxSetTextTarget();
    static uint8_t layerAtFrame;
    insideFrame = [] { layerAtFrame = B(kLayerByte); };
    BFxCloseMessageWindow();
    EXPECT_EQ(frames, 2 + 1);  // the text layer sent, then one wait
    EXPECT_EQ(layerAtFrame, 0x12);
    EXPECT_EQ(B(kLayerByte), 0x15);
    EXPECT_EQ(B(kTileBase), 0x22);
    EXPECT_EQ(B(kCounter), 1);  // never lowered
    ExpectBand(1, 0);           // all blank
    EXPECT_TRUE(ClearedMapUploaded());
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
    EXPECT_EQ(W(kMapVram), 0x2800);
}

TEST_F(MessageWindow, TheMenuTextTargetSetsItsFiveValues) {
    SetB(kTextState, 7);
    SetB(kTextState + 1, 7);
    SetB(kTextFlag, 1);
    BFxSetTextTarget();
    EXPECT_EQ(B(kTextMode), 0x81);
    EXPECT_EQ(W(kMapVram), 0x7000);
    EXPECT_EQ(B(kTextState), 0);
    EXPECT_EQ(B(kTextState + 1), 0);
    EXPECT_EQ(B(kTextFlag), 0);
    EXPECT_EQ(EmuGetA() & 0xFF, 0x81);
    EXPECT_EQ(EmuGetX(), 0x7000);
}

}  // namespace battle_message_window_test
