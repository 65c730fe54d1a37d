/*
 * Drives the pad sequence command, state 61, one frame at a time and checks which pad words it
 * stores and what it leaves behind on exit. Start prepares work RAM, Frame writes the pad bytes
 * and runs the state machine once, and Ring reads the stored words back. All progress sits in work
 * RAM between frames: the last word, the count, the wipe timer and the ring. Start therefore has
 * to come before the first Frame, and a test that reads the command record takes its address
 * before a confirm can move the counter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/small_inputs_support.h"
#include "support/rom_image.h"

namespace small_inputs_pad_sequence_test {

using namespace smallinputs;
using Words = std::vector<uint16_t>;

constexpr uint32_t kPadWord = 0x0200000A;
constexpr uint32_t kConfirm = 0x0200623B;
constexpr uint32_t kCancel = 0x0200623C;
constexpr uint32_t kCount = 0x0200E9B6;
constexpr uint32_t kLast = 0x0200E9B7;
constexpr uint32_t kWipe = 0x0200E9B9;
constexpr uint32_t kRing = 0x0200E9D3;
constexpr uint32_t kPartyMask = 0x02007B50;
constexpr uint32_t kMonsterMask = 0x02007B51;
constexpr uint32_t kGroupFlag = 0x02007B52;
constexpr uint32_t kSecondPart = 0x02007ABC;
constexpr uint32_t kSequencePatterns = 0x0862AB3C;

class PadSequence : public SmallInputsTest {
protected:
    // The state as the command dispatch leaves it: recorder prepared with the word that
    // chose the command, target masks of the acting member, return state 5.
    void Start(uint32_t slot, uint32_t counter, uint16_t choosingWord) {
        Acting(slot, counter);
        SetW(kLast, choosingWord);
        SetB(kWipe, 0xFF);
        // One bit per member: slot 2 gives 0x04, the value the confirm later copies into byte 3 of
        // the record.
        SetB(kPartyMask, 1u << slot);
        SetB(kGroupFlag, 1);
        SetB(kSecondPart, 1);
        SetB(kReturnState, 5);
        SetB(kStateByte, 61);
    }
    // One frame with `pad` as the pad word.
    static void Frame(uint16_t pad, bool confirm = false, bool cancel = false) {
        // The pad word feeds the recorder, while confirm and cancel are read from bytes of their
        // own, so a full press of either needs both set.
        SetW(kPadWord, pad);
        SetB(kConfirm, confirm ? 0x80 : 0);
        SetB(kCancel, cancel ? 0x80 : 0);
        BMenuRunState();
    }
    static Words Ring(uint32_t n) {
        Words words;
        for (uint32_t i = 0; i < n; ++i) words.push_back(W(kRing + 2 * i));
        return words;
    }
};

TEST_F(PadSequence, AHeldButtonIsRecordedOnceAndAgainAfterARelease) {
    Start(0, 0, 0x0080);
    Frame(0x0080);  // the press that chose the command is still held
    Frame(0x0800);
    Frame(0x0800);
    Frame(0x0800);
    Frame(0);
    EXPECT_EQ(W(kLast), 0);
    Frame(0x0800);
    Frame(0x0800);
    Frame(0x0C00);  // a second button joins: a new word
    EXPECT_EQ(B(kCount), 3);
    EXPECT_EQ(Ring(4), (Words{0x0800, 0x0800, 0x0C00, 0}));
    EXPECT_EQ(W(kLast), 0x0C00);
    EXPECT_EQ(B(kStateByte), 61);
    EXPECT_EQ(B(kCloseRequest), 0);
}

TEST_F(PadSequence, ConfirmRecordsItsPressThenEntersTheMatch) {
    for (int answer : {3, -1}) {
        ClearWorkRam();
        // Sequence pattern 3 is down, left, then confirm; without it no pattern matches.
        RomImageSandbox rom;
        if (answer >= 0) {
            // Patterns are 12 bytes apart, so pattern 3 starts 36 bytes after the base; its last
            // byte stands for the confirm press.
            const uint32_t pattern = kSequencePatterns + 12 * answer;
            RomImageSandbox::At(pattern) = 8;
            RomImageSandbox::At(pattern + 1) = 14;
            RomImageSandbox::At(pattern + 11) = 6;
        }
        Start(2, 1, 0);
        SetB(kMonsterMask, 0x20);
        // The address is kept because the confirm raises the counter from 1 to 2, and Record()
        // would then point at the next record.
        const uint32_t record = Record();
        Frame(0x0400);
        Frame(0x0200);
        Frame(0x0080, true, true);  // confirm beats cancel
        EXPECT_EQ(Ring(3), (Words{0x0400, 0x0200, 0x0080}));
        EXPECT_EQ(B(record + 2), answer >= 0 ? answer : 0xFF);
        EXPECT_EQ(B(record + 3), 0x04);
        EXPECT_EQ(B(record + 4), 0x20);
        EXPECT_EQ(B(record + 0), 2);
        EXPECT_EQ(B(record + 1), 0xEE);
        for (uint32_t i = 5; i < 8; ++i) EXPECT_EQ(B(record + i), 0xEE);
        EXPECT_EQ(B(kCounter), 2);
        EXPECT_EQ(B(kCloseRequest), 1);
        EXPECT_EQ(B(kConfirmSound), 1);
        EXPECT_EQ(B(kPartyMask), 0);
        EXPECT_EQ(B(kMonsterMask), 0);
        EXPECT_EQ(B(kGroupFlag), 0);
        EXPECT_EQ(B(kStateByte), 5);
    }
}

TEST_F(PadSequence, SixtyFourIdleFramesClearTheFirstWord) {
    Start(0, 0, 0);
    Frame(0x0100);
    Frame(0x0200);
    // Two presses and 62 idle frames make 64 frames with word 0 intact; the next frame clears it
    // and leaves word 1 alone.
    for (int i = 0; i < 62; ++i) Frame(0);
    EXPECT_EQ(Ring(2), (Words{0x0100, 0x0200}));
    Frame(0);
    EXPECT_EQ(Ring(2), (Words{0, 0x0200}));
    EXPECT_EQ(B(kWipe), 0);
    // The timer runs on, wrapping, and clears word 0 again 256 frames later.
    for (int i = 0; i < 255; ++i) Frame(0);
    // Word 0 is already zero here, so a marker is needed to show that the 256th frame clears it
    // anew.
    SetW(kRing, 0x1234);
    Frame(0);
    EXPECT_EQ(W(kRing), 0);
}

TEST_F(PadSequence, TheSeventeenthPressIsOredIntoTheFirstWord) {
    Start(0, 0, 0);
    for (uint32_t press = 0; press < 17; ++press) {
        // The first sixteen presses cycle through 0x0100 to 0x0800; the last uses a bit of its
        // own, so that 0x0100 | 0x4000 = 0x4100 tells an OR from an overwrite. The 34 frames end
        // before the timer would clear word 0.
        Frame(press == 16 ? 0x4000 : 0x0100 << (press % 4));
        Frame(0);
    }
    EXPECT_EQ(B(kCount), 17);
    EXPECT_EQ(W(kRing), 0x4100);
    EXPECT_EQ(W(kRing + 2), 0x0200);
}

TEST_F(PadSequence, CancelLeavesWithoutACommand) {
    Start(1, 0, 0);
    const uint32_t record = Record();
    Frame(0x8000, false, true);
    EXPECT_EQ(B(kStateByte), 5);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kSecondPart), 0);
    EXPECT_EQ(B(kPartyMask), 0);
    EXPECT_EQ(B(kGroupFlag), 0);
    EXPECT_EQ(B(kCloseRequest), 0);
    EXPECT_EQ(B(kCounter), 0);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(B(record + i), 0xEE);
}

TEST_F(PadSequence, ACloseRequestInTheFirstFrameLeavesAtOnce) {
    Start(3, 0, 0);
    SetB(kMonsterMask, 0x01);
    SetB(kCloseRequest, 1);
    const uint32_t record = Record();
    // 0x0080 differs from the last word, 0, and would be recorded; the empty ring shows that the
    // close request is handled first.
    Frame(0x0080, true);
    EXPECT_EQ(B(kStateByte), 5);
    EXPECT_EQ(B(kPartyMask), 0);
    EXPECT_EQ(B(kMonsterMask), 0);
    EXPECT_EQ(B(kGroupFlag), 0);
    EXPECT_EQ(B(kSecondPart), 0);
    EXPECT_EQ(B(kCount), 0);
    EXPECT_EQ(W(kRing), 0);
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_EQ(B(kCounter), 0);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(B(record + i), 0xEE);
}

}  // namespace small_inputs_pad_sequence_test
