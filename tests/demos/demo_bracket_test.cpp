// The cinematics' bracket: registers given back, the order of set-up and push, the
// closing sound command and blank; the work bank; the long copy's counts.
#include "game/demos/demo_bracket.h"

#include <cstring>

#include "demo_test_support.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"

namespace demo_bracket_test {

namespace {

using namespace demotest;

// Body and ScreenSetUp reach the bracket as plain function pointers, so what they see is left in
// these globals for the test to check after DemoRunInBracket returns.
uint32_t g_stackAtSetUp, g_bankInBody, g_xInBody, g_zeroInBody;
void ScreenSetUp() { g_stackAtSetUp = EmuStackPointer; }
// Samples the bank, X and the word at 0x02000000 on entry, before it spoils them. Every register
// is then given a value unlike the caller's, so a register the bracket failed to restore would
// show up in the test.
void Body() {
    g_bankInBody = DataBank();
    g_xInBody = EmuGetX();
    g_zeroInBody = R16(0x02000000);
    EmuSetA(0xAAAA), EmuSetX(0xBBBB), EmuSetY(0xCCCC), SetDataBank(0x12), SetCarry(false);
    EmuZeroSource = 0;
    W8(0x02001300, 0x77);  // a command byte nothing has taken
    // The low bits must survive the closing blank: 0x0F here is expected to read 0x8F afterwards.
    // The next three registers start non-zero so that their zeros afterwards can only come from
    // the bracket.
    W8(0x03007100, 0x0F);
    W8(0x03007200, 0x81);
    W8(0x0300720B, 0x01);
    W8(0x0300720C, 0x06);
}

using DemoBracketTest = DemoTest;

TEST_F(DemoBracketTest, TheBracketGivesEveryRegisterBackInBothOrders) {
    for (DemoBracketKind kind : {DemoBracketKind::SetUpFirst, DemoBracketKind::RegistersFirst}) {
        const bool setUpFirst = kind == DemoBracketKind::SetUpFirst;
        SCOPED_TRACE(setUpFirst);
        // Non-zero before the run, so the 0 that Body reads proves the word was cleared on the way
        // in.
        W16(0x02000000, 0x5555);
        EmuSetA(0x1234), EmuSetX(0x5678), EmuSetY(0x9ABC), SetDataBank(0x80), SetCarry(true);
        EmuFlags |= 2;
        EmuZeroSource = 0x8000;
        const uint32_t stack = EmuStackPointer;
        DemoRunInBracket(kind, &ScreenSetUp, &Body);
        // The stack grows downwards. With registers first, ten bytes are already pushed when the
        // set-up runs; with set-up first, nothing is.
        EXPECT_EQ(g_stackAtSetUp, setUpFirst ? stack : stack - 10) << "the set-up before or after the push";
        EXPECT_EQ(g_bankInBody, 0x7Eu);
        EXPECT_EQ(g_xInBody, 0u);
        EXPECT_EQ(g_zeroInBody, 0u);
        EXPECT_EQ(EmuGetA(), 0x1234);
        EXPECT_EQ(EmuGetX(), 0x5678);
        EXPECT_EQ(EmuGetY(), 0x9ABC);
        EXPECT_EQ(DataBank(), 0x80);
        EXPECT_EQ(EmuFlags & 3, 3u);
        EXPECT_EQ(EmuZeroSource, 0x8000u);
        EXPECT_EQ(EmuStackPointer, stack);
        EXPECT_EQ(R8(0x02001300), setUpFirst ? 0 : 0x77) << "command 0xF0 is posted (and taken) only after set-up first";
        EXPECT_EQ(R8(0x03007100), 0x8F);
        EXPECT_EQ(R8(0x03007200), 0);
        EXPECT_EQ(R8(0x0300720B), 0);
        EXPECT_EQ(R8(0x0300720C), 0);
    }
}

TEST_F(DemoBracketTest, WorkBankLeavesBank7EAndXZero) {
    W16(0x02000000, 0x1111);
    EmuSetA(0x4300), EmuSetX(0x2222);
    DemoSetWorkBank();
    EXPECT_EQ(DataBank(), 0x7E);
    EXPECT_EQ(EmuGetA(), 0x437E) << "only the low byte";
    EXPECT_EQ(EmuGetX(), 0);
    EXPECT_EQ(R16(0x02000000), 0);
    W16(0x02000002, 0x3333);
    EXPECT_EQ(R16(0x02000002), 0x3333);
}

TEST_F(DemoBracketTest, LongCopyMovesWholeWordsBelowTheCount) {
    for (uint32_t i = 0; i < 0x900; ++i) RomImageSandbox::At(scenerom::RomAt(0xE5, 0x2000 + i)) = static_cast<uint8_t>(i * 3 + 1);
    // Clears the target before each copy, so a byte left at 0 was not written. Source and target
    // are 24-bit pointers with the bank in the third byte: 0x7F:0x4000 is the work RAM at
    // 0x02014000.
    auto copy = [](uint32_t count) {
        std::memset(EmuMemory::WorkRam() + 0x14000, 0, 0x1000);
        W16(0x020000E7, 0x2000), W8(0x020000E9, 0xE5);
        W16(0x020000EB, 0x4000), W8(0x020000ED, 0x7F);
        W16(0x020000EF, count);
        DemoCopyLong();
    };
    copy(0x0800);
    for (uint32_t i = 0; i < 0x800; ++i) ASSERT_EQ(R8(0x02014000 + i), static_cast<uint8_t>(i * 3 + 1)) << i;
    EXPECT_EQ(R8(0x02014800), 0) << "2048 bytes, not one more";
    EXPECT_EQ(EmuGetY(), 0x0800);
    copy(3);
    // With a count of 3, the words at offsets 0 and 2 start below the count and are moved whole,
    // and the one at 4 is not. Bytes 2 and 3 of the pattern are 7 and 10, read as 0x0A07.
    EXPECT_EQ(R16(0x02014002), static_cast<uint8_t>(7) | static_cast<uint8_t>(10) << 8);
    EXPECT_EQ(R8(0x02014004), 0) << "an odd count ends after its last word";
    copy(0);
    EXPECT_EQ(R8(0x02014000), 0) << "a count of 0 copies nothing";
    EXPECT_EQ(EmuGetY(), 0);
}

}  // namespace

}  // namespace demo_bracket_test
