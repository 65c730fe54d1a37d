// The object-window strip: the handheld sprite entries it writes per conversion, its row
// order, mirroring and end; and the B wait over scripted frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_sprites.h"
#include "native/battle_window_hooks.h"
#include "support/held_keys.h"

namespace object_window_strip_test {

namespace {

constexpr uint32_t kPattern = 0x0201E420, kReference = 0x020043F8, kForm = 0x02000011;

struct Entry {
    uint16_t a0, a1, a2;
};

class ObjectWindowStrip : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        oam_.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
        savedPos_ = BattleFigureScreenPos;
        savedStrip_ = WindowStrip;
        savedKeys_ = EmuKeyState;
        savedKeyRegister_ = EmuMapRead16(kEmuKeyInput);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        EmuResetCpuState();
        std::memset(EmuMemory::Oam(), 0x55, kEmuOamSize);
        // Pattern row r, entry j names pattern index 16r + j: tile 0x110 + 32r + j.
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t j = 0; j < 16; ++j) EmuMapWrite16(kPattern + 0x200 * r + 2 * j, 0x80 + 16 * r + j);
        BattleFigureScreenPos.x[5] = 100;
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuMemory::Oam(), oam_.data(), kEmuOamSize);
        BattleFigureScreenPos = savedPos_;
        WindowStrip = savedStrip_;
        EmuKeyState = savedKeys_;
        EmuMapWrite16(kEmuKeyInput, savedKeyRegister_);
        EmuEndFrameHook = nullptr;
    }
    static Entry At(uint32_t n) {
        const uint32_t a = kEmuOamBase + 8 * n;
        return {EmuMapRead16(a), EmuMapRead16(a + 2), EmuMapRead16(a + 4)};
    }
    static void Start(uint32_t figure) {
        EmuSetA(figure);
        NBtlStartWindowStrip();
    }
    std::vector<uint8_t> wram_, oam_;
    BattleFigureScreenPosState savedPos_{};
    WindowStripState savedStrip_{};
    EmuKeyStateRecord savedKeys_{};
    uint16_t savedKeyRegister_ = 0;
};

TEST_F(ObjectWindowStrip, AnimatedRowsFollowTheCounterAndEnd) {
    Start(5);
    // The pattern row of each conversion after the start (counter 6 to 39).
    std::vector<int> rows;
    for (int n = 0; n < 34; ++n) {
        ASSERT_EQ(NBtlDrawWindowStrip(16), 1) << n;
        rows.push_back((At(31).a2 - 0x110) / 32);  // entry 15 draws pattern entry 0
        if (n == 0) {
            EXPECT_EQ(At(16).a0, 112 | 0x0800) << "w = 0";
            EXPECT_EQ(At(16).a1, (100 - 24) | 0x4000);
            EXPECT_EQ(At(16).a2, 0x110 + 15) << "not mirrored: entry j draws pattern entry 15 - j";
            EXPECT_EQ(At(31).a1, ((100 - 24 - 240) & 0x1FF) | 0x4000);
        }
    }
    const std::vector<int> expected{0, 0, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
                                    6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 0};
    EXPECT_EQ(rows, expected);
    std::memset(EmuMemory::Oam(), 0x55, kEmuOamSize);
    // Over, and it stays over however long the strip is left enabled.
    for (int n = 0; n < 300; ++n) ASSERT_EQ(NBtlDrawWindowStrip(16), 0) << n;
    EXPECT_EQ(At(16).a0, 0x5555);
    WindowStrip.enabled = 0;
    EXPECT_EQ(NBtlDrawWindowStrip(16), 0);
}

TEST_F(ObjectWindowStrip, EitherFlipMirrorsTheStrip) {
    for (uint8_t attribute : {0x40, 0x80, 0xC0}) {
        SCOPED_TRACE(attribute);
        BattleFigureScreenPos.attribute[5] = attribute;
        Start(0x85);  // low 7 bits name the figure
        ASSERT_EQ(NBtlDrawWindowStrip(16), 1);
        EXPECT_EQ(At(16).a1, (100 + 8) | 0x5000);
        EXPECT_EQ(At(17).a1, (100 + 24) | 0x5000);
        EXPECT_EQ(At(16).a2, 0x110) << "mirrored: entry j draws pattern entry j";
    }
    // The attribute's other bits mirror nothing.
    BattleFigureScreenPos.attribute[5] = 0x3F;
    Start(0x85);
    ASSERT_EQ(NBtlDrawWindowStrip(16), 1);
    EXPECT_EQ(At(16).a2, 0x110 + 15) << "not mirrored";
}

TEST_F(ObjectWindowStrip, FixedFormIsOneSpriteUntilStopped) {
    EmuMapWrite8(kForm, 1);
    Start(5);
    for (int n = 0; n < 50; ++n) ASSERT_EQ(NBtlDrawWindowStrip(16), 1);
    EXPECT_EQ(At(16).a0, 111 | 0x0800) << "w = 0";
    EXPECT_EQ(At(16).a1, (100 - 24) | 0x4000);
    EXPECT_EQ(At(16).a2, 0x1DE);
    EXPECT_EQ(At(17).a0, 0xE0);
    EXPECT_EQ(At(31).a1, 0);
    EXPECT_EQ(At(32).a0, 0x5555);
    EmuMapWrite16(kReference, 40);
    NBtlDrawWindowStrip(16);
    EXPECT_EQ(At(16).a0, ((-40 - 17) & 0x7F) | 0x0800);
}

TEST_F(ObjectWindowStrip, FigureWithoutAPositionDrawsNothing) {
    Start(10);
    EXPECT_EQ(NBtlDrawWindowStrip(16), 0);
    EXPECT_EQ(At(16).a0, 0x5555);
}

// Frames whose VBlank work converts the key register once, as the host frame does, and
// whose keys reach the logical buttons.
struct ScriptedFrame {
    uint16_t keyRegister;  // keys down, active high
    std::vector<SDL_Scancode> keys;
};
std::vector<ScriptedFrame> g_frames;
size_t g_frame = 0;
int RunScriptedFrame() {
    if (g_frame >= g_frames.size()) throw std::runtime_error("the wait did not end");
    const ScriptedFrame& f = g_frames[g_frame++];
    EmuMapWrite16(kEmuKeyInput, static_cast<uint16_t>(~f.keyRegister));
    EmuUpdateKeys();
    HoldKeys(f.keys);
    return 1;
}

// The wait ends on the frame of a new B press and leaves the emulated key masks as the
// frame's own conversion made them: A, newly down in the key register on that frame, is
// still newly pressed for the routines that read the masks next.
TEST_F(ObjectWindowStrip, WaitKeepsTheFramesKeyMasks) {
    constexpr SDL_Scancode kB = SDL_SCANCODE_BACKSPACE;
    const KeyboardSlotsInUse keyboard({{1, kB}});
    EmuKeyState = EmuKeyStateRecord{0, 0, 0x00F0, 0, 0};
    g_frames = {{0x0000, {}}, {0x0001, {kB}}, {0x0000, {}}};
    g_frame = 0;
    EmuEndFrameHook = &RunScriptedFrame;
    NBtlWaitForButtonB();
    EXPECT_EQ(g_frame, 2u);
    EXPECT_EQ(EmuKeyState.held, 0x0001);
    EXPECT_EQ(EmuKeyState.newOrRepeated, 0x0001);
}

}  // namespace

}  // namespace object_window_strip_test
