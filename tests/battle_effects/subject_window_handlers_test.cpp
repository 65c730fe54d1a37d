// The subject and window handlers: the subject's sprite and first copy slot, and the fixed
// combinations of blend preset, window tables, window masks, window mode and layer counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"

namespace subject_window_handlers_test {

using effect_slots_fixture::kQueue;

// Party bytes lie 32 apart and monster bytes 2 apart, so monster 2 is at kMonsters + 4.
constexpr uint32_t kParty = 0x02006190, kMonsters = 0x020080B0;
constexpr uint32_t kDrawOrder = 0x020079F4;  // + 4k: the figure of entry k
constexpr uint32_t kW12 = 0x03007123, kW34 = 0x03007124;
constexpr uint32_t kWindowMode = 0x020095F0, kLines = 0x020099F6;
constexpr uint32_t kBgMode = 0x02008943, kCounter = 0x0200607D;

class SubjectWindowHandlers : public effect_slots_fixture::EffectSlotsTest {
protected:
    // Bit 4 starts clear in each priority byte, so a raised figure reads 0x30 or 0x31, and the low
    // bit tells a monster from a party member. The draw order starts as the identity; a test that
    // needs another order has to write it after this call.
    void Fresh() {
        Restart();
        for (uint32_t n = 0; n < 4; ++n) SetB(kParty + 32 * n, 0x20);
        for (uint32_t m = 0; m < 6; ++m) SetB(kMonsters + 2 * m, 0x21);
        for (uint32_t k = 0; k < 10; ++k) SetB(kDrawOrder + 4 * k, k);
    }
    // The first queue byte gets only bit 7 and the second the whole code: 0x86 is stored as 0x80,
    // 0x86 and 2 as 0x00, 0x02.
    static void Subject(uint8_t code) {
        SetB(kQueue, code & 0x80);
        SetB(kQueue + 1, code);
    }
    // Index n is party member n and index 4 + m is monster m, the same numbering the draw order
    // uses for its figures.
    static std::vector<uint8_t> Priorities() {
        std::vector<uint8_t> out;
        for (uint32_t n = 0; n < 4; ++n) out.push_back(B(kParty + 32 * n));
        for (uint32_t m = 0; m < 6; ++m) out.push_back(B(kMonsters + 2 * m));
        return out;
    }
};

TEST_F(SubjectWindowHandlers, OnlyAPartySubjectIsRaised) {
    Fresh();
    Subject(2);
    BGfxRaiseSubjectPriority();
    EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x20, 0x20, 0x30, 0x20, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21}));
    Fresh();
    Subject(0x86);
    // The whole work RAM is compared, so a stray write at any address in it fails the test, not
    // just one to a priority byte.
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    BGfxRaiseSubjectPriority();
    std::vector<uint8_t> after(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    after[0x10] = before[0x10], after[0x11] = before[0x11];  // the subject byte itself
    EXPECT_TRUE(after == before) << "a monster subject changes nothing";
}

TEST_F(SubjectWindowHandlers, FirstCopyOffsetOfEachFigureAndOutsideTheTable) {
    for (uint32_t s = 0; s < 12; ++s) {
        Fresh();
        Subject(s);
        // A starts at 0xFFFF so that the zero checked below has to come from the handler.
        emu::Put<16>(emu::kA, 0xFFFF);
        BGfxSubjectFirstCopyOffset();
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x80 * s + 0x10) << s;
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    }
    Fresh();
    // Scaled like the codes above, 0x86 would give 0x4310; the expected 0x10 is the fixed part
    // alone, the same as for subject 0.
    Subject(0x86);
    BGfxSubjectFirstCopyOffset();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x10u) << "no offset read from past the table";
}

TEST_F(SubjectWindowHandlers, WindowCombinations) {
    struct Case {
        const char* what;
        void (*run)();
        uint16_t colourMath;
        uint8_t sub, w12, w34, windowMode, layers;
        bool reset;
        uint8_t bgMode, counter;
    };
    // Read these against the start values set in the loop: highlight ends with the mode still 9
    // and both masks still 0x55, but takes the layer counts from 6 to 2 and clears bit 3 of 0x0F.
    const Case cases[] = {
        {"spotlight", BGfxSpotlightSubject, 0x0102, 0x10, 0x3C, 0x55, 2, 2, true, 0x0F, 0},
        {"highlight", BGfxHighlightSubject, 0x0102, 0x12, 0x55, 0x55, 9, 2, false, 0x07, 0},
        {"window mode 3", BGfxOpenWindowMode3, 0x0102, 0x12, 0x3C, 0x55, 3, 2, true, 0x0F, 0},
        {"target window", BGfxOpenTargetWindow, 0x0202, 0x10, 0x3C, 0x55, 0, 6, true, 0x0F, 1},
        {"window mode 2 masked", BGfxOpenWindowMode2Masked, 0x0402, 0x10, 0x8C, 0xCC, 2, 6, true, 0x0F, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Subject(1);
        SetB(0x02006110, 0x01);
        SetB(kW12, 0x55), SetB(kW34, 0x55);
        SetB(kWindowMode, 9);
        SetB(0x02007AE1, 6), SetB(0x02007AE2, 6);
        SetB(kBgMode, 0x0F);
        // The spotlight case ends with this flag at 1 and the highlight case after it expects 0,
        // so it is cleared before each run.
        BattleDisplayFlags.window0Request = 0;
        c.run();
        EXPECT_EQ(W(0x02008BC1), c.colourMath);
        EXPECT_EQ(B(0x02008962), c.sub);
        EXPECT_EQ(B(kW12), c.w12);
        EXPECT_EQ(B(kW34), c.w34);
        EXPECT_EQ(B(kWindowMode), c.windowMode);
        EXPECT_EQ(B(0x02007AE1), c.layers);
        EXPECT_EQ(B(0x02007AE2), c.layers);
        EXPECT_EQ(W(kLines), c.reset ? 0x00FF : 0x0000);
        EXPECT_EQ(BattleDisplayFlags.window0Request, c.reset ? 1 : 0) << "the window stays on through its flag";
        EXPECT_EQ(B(kBgMode), c.bgMode);
        EXPECT_EQ(B(kCounter), c.counter);
    }
}

TEST_F(SubjectWindowHandlers, OnlyTheFiguresDrawnBeforeTheSubjectStayRaised) {
    for (auto run : {BGfxSpotlightSubject, BGfxHighlightSubject}) {
        Fresh();
        // Entry 2 holds the subject, figure 1. Only entries 0 and 1 precede it, so figures 2 and 5
        // keep bit 4, while the subject and the figures after it end without it.
        const uint8_t order[10] = {2, 5, 1, 0, 6, 3, 4, 7, 8, 9};
        for (uint32_t k = 0; k < 10; ++k) SetB(kDrawOrder + 4 * k, order[k]);
        Subject(1);
        run();
        // Figures 2 and 5 (monster 1) come before party member 1 in the draw order.
        EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x20, 0x20, 0x30, 0x20, 0x21, 0x31, 0x21, 0x21, 0x21, 0x21}));
    }
}

TEST_F(SubjectWindowHandlers, TheTargetWindowRaisesTheTarget) {
    Fresh();
    // Bit 2 of the monster mask is monster 2, which is index 6 in the list below.
    SetB(0x02006111, 0x04);
    BGfxOpenTargetWindow();
    EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x20, 0x20, 0x20, 0x20, 0x21, 0x21, 0x31, 0x21, 0x21, 0x21}));
}

}  // namespace subject_window_handlers_test
