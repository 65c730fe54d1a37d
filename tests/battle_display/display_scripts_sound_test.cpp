// The battle sound request server: one source a battle frame, in order, by what it leaves in
// the sound command block, the first sound port byte and the request bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/display_scripts_fixture.h"
#include "game/battle_display/battle_display_services.h"
#include "machine/memory_map.h"

namespace display_scripts_sound_test {

// Drives the sound server one call at a time, each call standing for one battle frame. A test
// raises request bytes, calls Serve, and then sees which single source was taken: its request byte
// goes to 0, the port may change, and the command block's marker is overwritten if the processor
// got a command. The effect request comes first, then the other sources in a fixed order, and the
// hold byte stops them all.
constexpr uint32_t kCommand = 0x02001300, kHold = 0x0200E9C2, kCount = 0x0200E9C1;

class SoundServer : public display_scripts_test::DisplayScriptsTest {
protected:
    // The port is zeroed on both sides of a test, since it is written through the memory map and
    // would otherwise carry a value over.
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        SetPort(0);
    }
    void TearDown() override {
        SetPort(0);
        DisplayScriptsTest::TearDown();
    }
    static uint8_t Port() { return EmuMapRead8(kEmuSoundPortsBase); }
    static void SetPort(uint8_t v) { EmuMapWrite8(kEmuSoundPortsBase, v); }
    // There is one set of request bytes, not a queue: a second request before serving overwrites
    // the effect and parameter, and only the count grows.
    static void RequestEffect(uint8_t effect, uint8_t parameter) {
        SetB(0x0200E9BD, 24);
        SetB(0x0200E9BE, effect);
        SetB(0x0200E9BF, parameter);
        SetB(kCount, B(kCount) + 1);
    }
    // One frame's serving; the command block's first byte marked so a processed command shows.
    static void Serve() {
        // Still 0xEE after the call means no command was processed.
        SetB(kCommand, 0xEE);
        BGfxServeSoundRequests();
    }
};

TEST_F(SoundServer, TheHoldKeepsEveryRequestAndItsCount) {
    RequestEffect(5, 1);
    SetB(0x02000094, 1);
    SetB(kHold, 1);
    Serve();
    EXPECT_EQ(B(kCommand), 0xEE) << "nothing reached the processor";
    EXPECT_EQ(B(kCount), 1);
    EXPECT_EQ(B(0x02000094), 1);
    EXPECT_EQ(Port(), 0);
}

TEST_F(SoundServer, TwoEffectRequestsPlayOnceWithTheSecondsBytesThenTheNextSourceNextFrame) {
    RequestEffect(5, 1);
    RequestEffect(9, 3);
    SetB(0x02000094, 2);  // raised twice
    Serve();
    EXPECT_NE(B(kCommand), 0xEE) << "the processor took the command";
    EXPECT_EQ(B(0x02001301), 9);
    EXPECT_EQ(B(0x02001302), 3);
    // One serving clears the whole count of 2, so the overwritten first effect is never played.
    EXPECT_EQ(B(kCount), 0);
    EXPECT_EQ(Port(), 0) << "the effect goes to the processor only";
    EXPECT_EQ(B(0x02000094), 2);

    Serve();
    EXPECT_EQ(Port(), 0x21);
    EXPECT_NE(B(kCommand), 0xEE);
    EXPECT_EQ(B(0x02001301), 9) << "command 0x21 keeps the parameters the last command left";
    EXPECT_EQ(B(0x02000094), 0);

    // The port keeps 0x21 until something writes it, so it is zeroed to show that the third frame
    // sends nothing.
    SetPort(0);
    Serve();
    EXPECT_EQ(Port(), 0) << "one 0x21 for two raises";
    EXPECT_EQ(B(kCommand), 0xEE);
}

TEST_F(SoundServer, SourcesInOrderWithTheirPortValues) {
    // 0xFE is -2 as a signed byte and selects slot 2. That slot's 0x10 comes out at the port as
    // 0x38, which is 0x28 more.
    SetB(0x0200629D, 0xFE);  // slot 2
    SetB(0x0200616B + 2, 0x10);
    for (uint32_t a : {0x02006254u, 0x02000093u, 0x02000094u, 0x02000095u, 0x02000096u, 0x02000097u}) SetB(a, 1);
    struct Step {
        uint8_t port;
        uint32_t cleared;
        bool processor;
    };
    // All six sources are raised at once, so the order of this table is the serving order. The
    // first two reach only the port; the other four also go to the processor.
    for (const Step& s : {Step{0x2E, 0x02006254, false}, Step{0x38, 0x02000093, false}, Step{0x21, 0x02000094, true},
                          Step{0x22, 0x02000095, true}, Step{0x20, 0x02000096, true}, Step{0x89, 0x02000097, true}}) {
        SCOPED_TRACE(s.port);
        SetPort(0);
        Serve();
        EXPECT_EQ(Port(), s.port);
        EXPECT_EQ(B(s.cleared), 0);
        if (s.processor)
            EXPECT_NE(B(kCommand), 0xEE);
        else
            EXPECT_EQ(B(kCommand), 0xEE);
    }
    SetPort(0);
    Serve();
    EXPECT_EQ(Port(), 0);
}

TEST_F(SoundServer, TheMenuSlotIndexUsesTheWholeAccumulator) {
    SetB(0x02000093, 1);
    SetB(0x0200629D, 1);
    SetB(0x0200616B + 1, 0x05);
    SetB(0x0200616B + 0x201, 0x07);
    // The index becomes 0x0200 + 1 = 0x201, whose byte 0x07 gives 0x28 + 0x07 = 0x2F. The low byte
    // alone would pick 0x05 and give 0x2D.
    emu::Put<16>(emu::kA, 0x0200);  // the caller's high byte joins the index
    Serve();
    EXPECT_EQ(Port(), 0x2F);
}

}  // namespace display_scripts_sound_test
