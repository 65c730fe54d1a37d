// The take-off camera: 33 world-map frames, the mode-7 frames while the horizon is high,
// the flight camera's values at the end and the brightness stepping to its target.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace worldmap_camera_intro_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// Per frame: the screen mode, the display register, and whether the object list was
// walked since the frame before (each walk arms the special sprites' auto-clear).
std::vector<uint8_t> g_modes, g_display, g_walked;
int FrameRaisingTheFlag() {
    g_modes.push_back(B(0x03007105));
    g_display.push_back(B(0x03007100));
    g_walked.push_back(WmSpriteAutoClear != 0);
    WmSpriteAutoClear = 0;
    SetB(0x02000024, 1);
    return 1;
}

class CameraIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        PendingReset();
        g_modes.clear();
        g_display.clear();
        g_walked.clear();
        savedAutoClear_ = WmSpriteAutoClear;
        WmSpriteAutoClear = 0;
        EmuEndFrameHook = &FrameRaisingTheFlag;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        WmSpriteAutoClear = savedAutoClear_;
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        PendingReset();
    }
    std::vector<uint8_t> savedWram_, savedIram_;
    int32_t savedAutoClear_ = 0;
};

TEST_F(CameraIntroTest, ThirtyThreeFramesBringTheFlightCamera) {
    SetB(0x020011F6, 0x5F);
    SetB(0x02000023, 0);   // brightness
    SetB(0x02000022, 15);  // target
    WmRunCameraIntro();
    ASSERT_EQ(g_modes.size(), 33u);
    EXPECT_EQ(W(0x0200008B), 0x3000);
    EXPECT_EQ(W(0x0200008D), 0x17FF);
    EXPECT_EQ(W(0x0200008F), 0xFEFF);
    EXPECT_EQ(W(0x02000062), 0x0092);
    EXPECT_EQ(W(0x0200007D), 0x00D0);
    EXPECT_EQ(W(0x02000085), 0x0092);
    EXPECT_EQ(W(0x020000CA), 7);
    EXPECT_EQ(B(0x020011F6), 0x4F) << "only bit 4 is cleared";
    // Mode 7 while the horizon stands at 0xE0 or above: eleven frames after the first.
    for (size_t f = 1; f < g_modes.size(); ++f) EXPECT_EQ(g_modes[f], f <= 11 ? 7 : 2) << f;
    // The objects are walked in each of the 32 camera frames, not before the first.
    for (size_t f = 0; f < g_walked.size(); ++f) EXPECT_EQ(g_walked[f], f == 0 ? 0 : 1) << f;
    // Brightness: one step a frame to 15, blank only while it is 0.
    EXPECT_EQ(B(0x02000023), 15);
    EXPECT_EQ(B(0x03007100), 15);
    EXPECT_EQ(g_display[2], 1) << "after the first step";
}

}  // namespace

}  // namespace worldmap_camera_intro_test
