// The screen effect commands 0x58-0x5F, 0x62 and 0x63 run from assembled scripts: the fade
// bytes and the fade manager's direction, the wait for a fade, the layer scroll speed
// words, the transition picture and the circle mask.
#include "event_test_support.h"
#include "render/blend.h"
#include "render/event_effects.h"
#include "render/mosaic.h"

namespace screen_effect_commands_test {

namespace {

class ScreenEffects : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        EmuMapWrite16(0x02000002, 0xFFFF);
    }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
};

TEST_F(ScreenEffects, FadeCommandsSetControlLevelAndDirection) {
    GfxCreateFadeObjects();
    cFadeMgr* fade = GfxGetFadeManager();
    struct Case {
        const char* script;
        int directionBefore;
        uint8_t levelBefore;
        uint8_t control, level;
        int direction;
    } const cases[] = {
        {"59 04", 1, 0x80, 0x04, 0x10, 1},  // an outgoing fade keeps its direction
        {"59 04", 0, 0x80, 0x04, 0x10, 0},
        {"59 84", 0, 0x00, 0x84, 0x10, 0},  // bit 7: a fade out from level 0x10
        {"5A 04", 0, 0x20, 0x84, 0xF0, 1},  // always from full brightness
        {"5A 84", 1, 0xF0, 0x84, 0xF0, 1},
        {"5B", 0, 0x55, 0x00, 0x55, 0},
    };
    for (const Case& c : cases) {
        fade->direction = c.directionBefore;
        EmuMapWriteByte(0x0200004A, 0x07);
        EmuMapWriteByte(0x0200004C, c.levelBefore);
        Load(std::string(c.script) + "\n58 9A\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Byte(0x0200004A), c.control) << c.script;
        EXPECT_EQ(Byte(0x0200004C), c.level) << c.script;
        EXPECT_EQ(fade->direction, c.direction) << c.script;
        EXPECT_EQ(Byte(0x0200074A), 0x9A) << c.script;  // the run went on through 0x58
    }
    GfxDestroyFadeManager();
    // Without the fade manager the commands only write their bytes.
    Load("59 02\n5A 03\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x0200004A), 0x83);
}

TEST_F(ScreenEffects, WaitForFadeHoldsTheNextCommandUntilTheFadeEnds) {
    Load("5C\n58 01\nFF");
    EmuMapWriteByte(0x0200004A, 0x84);
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Byte(0x020000E1), 0x40);
    EXPECT_EQ(EvtRunEventScript(), 0);  // still fading
    EXPECT_EQ(Byte(0x0200074A), 0);
    EmuMapWriteByte(0x0200004A, 0);
    EXPECT_EQ(EvtRunEventScript(), 0);  // the bit is cleared; one more empty call
    EXPECT_EQ(Byte(0x020000E1), 0x00);
    EXPECT_EQ(Byte(0x0200074A), 0);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x0200074A), 1);

    // No fade running: the same call clears the bit, and the next command runs next call.
    Load("5C\n58 02\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Byte(0x020000E1), 0x00);
    EXPECT_EQ(Byte(0x0200074A), 1);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x0200074A), 2);
}

TEST_F(ScreenEffects, ScrollSpeedsAreSixteenthsWithOnesShiftedInForNegativeSpeeds) {
    struct Case {
        uint8_t a;
        uint16_t word;
    } const cases[] = {{0x00, 0x0000}, {0x01, 0x0010}, {0x7F, 0x07F0}, {0x80, 0xF80F},
                       {0xFE, 0xFFEF}, {0xFF, 0xFFFF}};
    const uint32_t layerWords[3] = {0x02000547, 0x0200054B, 0x0200054F};
    for (int layer = 0; layer < 3; ++layer)
        for (const Case& c : cases) {
            char script[32];
            std::snprintf(script, sizeof script, "%02X %02X %02X\nFF", 0x5D + layer, c.a, c.a ^ 0x01);
            Load(script);
            EvtRunEventScript();
            EXPECT_EQ(W(layerWords[layer]), c.word) << script;
            const uint8_t b = c.a ^ 0x01;
            const uint16_t second = b & 0x80 ? static_cast<uint16_t>(((b - 256) * 16) + 15) : b * 16;
            EXPECT_EQ(W(layerWords[layer] + 2), second) << script;
            EXPECT_EQ(Pointer(), kScriptBase + 3);
        }
}

TEST_F(ScreenEffects, TransitionEffectStoresItsStepAndLoadsThePicture) {
    GfxResetMosaicEffect();
    EmuMapWrite16(0x02000082, 0x123);
    Load("62 00\n62 05\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x020011F0), 0x05);
    EXPECT_EQ(W(0x02000796), 0x1E00);
    EXPECT_EQ(GfxGetMosaicView().loadCount, 2);
    EXPECT_EQ(Pointer(), kScriptBase + 4);
    GfxResetMosaicEffect();
}

TEST_F(ScreenEffects, CircleMaskRequestAlwaysStartsTheEffect) {
    for (uint8_t a : {0x25, 0x00, 0xFF}) {
        GfxStopEventEffect();
        char script[16];
        std::snprintf(script, sizeof script, "63 %02X\nFF", a);
        Load(script);
        EvtRunEventScript();
        EXPECT_EQ(Byte(0x0200077B), (a & 0x1F) | 0x80) << int(a);
        EXPECT_TRUE(GfxIsCircleMaskEffect()) << int(a);
        EXPECT_EQ(Pointer(), kScriptBase + 2);
    }
    GfxStopEventEffect();
}

}  // namespace

}  // namespace screen_effect_commands_test
