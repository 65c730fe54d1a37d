// Display commands 18-20: the monster masks taken from the display record, the blink
// between two monster sets, the layer rebuild, the sequence tables and the sound request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle_effects/action_sequences_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"

namespace action_sequence_commands_test {

using namespace action_sequences_fixture;

// Each test plants a display record of command code, number and two mask bytes, runs the command
// and reads the masks it leaves. Commands 18 and 19 enter through one function and command 20
// through another. Which sequence ran is told by the magic effect number it stores, and that none
// ran by a sequence position still holding its planted value.
constexpr uint32_t kFormation = 0x02003ED4;
constexpr uint32_t kSubject = 0x02000010;

class SequenceCommands : public ActionSequencesTest {
protected:
    // Called inside each frame to log the set on show. Both members are static because the hook
    // takes a plain function, so the log outlives a test and must be cleared before use.
    static void SeePresence() { shown.push_back(B(kPresenceShown)); }
    static inline std::vector<uint8_t> shown;
};

// The second mask holds the appearing monsters except those already present and staying: 0x06
// without 0x02 is 0x04. If nobody leaves, the reveal mask becomes its complement, 0xFB, and the
// new set is shown at once. If monster 1 leaves and returns, it counts as appearing again, so the
// mask stays 0x06.
TEST_F(SequenceCommands, MasksTakenFromTheRecord) {
    struct Case {
        uint8_t leaving, appearing;
        uint16_t formation;
        uint8_t second, reveal, presence, display;
    };
    // Presence 0x02, display 0x80, reveal 0x33 before.
    const Case cases[] = {
        {0x00, 0x06, 0, 0x04, 0xFB, 0x06, 0x06},    // only monster 2 comes in
        {0x00, 0x06, 460, 0x04, 0xFB, 0x06, 0x86},  // that battle's display mask only gains
        {0x02, 0x06, 0, 0x06, 0x33, 0x02, 0x80},    // someone leaves: nothing shown yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.leaving) << " " << c.formation);
        SetB(kPresenceShown, 0x02);
        SetB(kDisplayMask, 0x80);
        SetB(kRevealMask, 0x33);
        SetW(kFormation, c.formation);
        Record(18, 5, c.leaving, c.appearing);
        BGfxTakeSequenceMasks();
        EXPECT_EQ(B(kPresenceBefore), 0x02);
        EXPECT_EQ(B(kFirstMask), c.leaving);
        EXPECT_EQ(B(kSecondMask), c.second);
        EXPECT_EQ(B(kPresenceAfter), uint8_t((0x02 & ~c.leaving) | c.appearing));
        EXPECT_EQ(B(kRevealMask), c.reveal);
        EXPECT_EQ(B(kPresenceShown), c.presence);
        EXPECT_EQ(B(kDisplayMask), c.display);
    }
}

// Command 18 with number 0x0D takes this path. The frame counts and the first and last set are
// fixed here, the pattern of changes between them is not. Afterwards the real presence, 0x07,
// replaces both blink sets.
TEST_F(SequenceCommands, BlinkShowsOldSet121FramesAndNewSet100) {
    shown.clear();
    insideFrame = &SeePresence;
    SetB(kPresenceShown, 0x01);
    SetB(kPresence, 0x07);
    Record(18, 0x0D, 0x01, 0x02);
    BGfxShowActionSequence();
    ASSERT_EQ(frames, 221);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x01), 121);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x02), 100);
    EXPECT_EQ(shown.front(), 0x01);
    EXPECT_EQ(shown.back(), 0x02);
    EXPECT_EQ(B(kPresenceShown), 0x07);
    EXPECT_EQ(B(kRevealMask), 0xFF);
}

TEST_F(SequenceCommands, RebuildRunsNoSequence) {
    SetB(kPresence, 0x05);
    SetB(kRevealMask, 0x12);
    SetW(kPosition, 0x4321);
    Record(19, 0x11, 0x01, 0x04);
    BGfxShowActionSequence();
    EXPECT_EQ(W(kPosition), 0x4321);
    EXPECT_EQ(B(kRevealMask), 0xFF);
    EXPECT_EQ(B(kPresenceShown), 0x05);
}

TEST_F(SequenceCommands, SequenceTableChosenByCommandAndLeavingMask) {
    // Sequence number 5 in each table points to a sequence naming its own magic effect;
    // 0x0D of command 20 is an ordinary entry.
    RomWord(0x003C + 10, 0x1000);
    RomWord(0x0060 + 10, 0x1010);
    RomWord(0x0124 + 10, 0x1020);
    RomWord(0x0124 + 26, 0x1030);
    Rom(0x1000, {0x03, 0x01, 0x00, 0xFE});
    Rom(0x1010, {0x03, 0x02, 0x00, 0xFE});
    Rom(0x1020, {0x03, 0x03, 0x00, 0xFE});
    Rom(0x1030, {0x03, 0x04, 0x00, 0xFF});
    struct Case {
        uint8_t code, number, leaving;
        uint16_t effect;
    };
    // A table entry is a word at twice the number: 5 reads offset 10 and 0x0D reads offset 26.
    // Each planted sequence starts operation 3 with an effect number of its own, 1 to 4, low byte
    // first.
    const Case cases[] = {{18, 5, 0x01, 1}, {19, 5, 0x00, 2}, {20, 5, 0x01, 3}, {20, 0x0D, 0x00, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " " << int(c.number));
        SetB(kPresence, 0x03);
        SetB(kPresenceShown, 0x01);
        SetW(kMagicEffect, 0);
        Record(c.code, c.number, c.leaving, 0x40);
        c.code == 20 ? BGfxShowSequenceByNumber() : BGfxShowActionSequence();
        EXPECT_EQ(W(kMagicEffect), c.effect);
        EXPECT_EQ(B(kPresenceShown), 0x03);
    }
    // The last case had 0x00 in byte 2 and 0x40 in byte 3, so a mask taken from byte 3 would show
    // here.
    EXPECT_EQ(B(kSecondMask), 0x00);  // command 20 takes record byte 2 as the second mask
}

// Number 9 runs no table sequence. Record byte 2 goes to the subject and the second mask, and the
// shown presence stays 0x01 where the other numbers tested would refresh it to 0x03.
TEST_F(SequenceCommands, NumberNineRequestsASoundAndKeepsPresence) {
    SetB(kPresence, 0x03);
    SetB(kPresenceShown, 0x01);
    SetB(kFirstMask, 0x20);
    SetW(kPosition, 0x4321);
    Record(20, 9, 0x07, 0x2C);
    BGfxShowSequenceByNumber();
    EXPECT_EQ(B(kSubject), 0x07);
    EXPECT_EQ(B(kSecondMask), 0x07);
    EXPECT_EQ(B(kFirstMask), 0x20);
    EXPECT_EQ(B(kPresenceShown), 0x01);
    EXPECT_EQ(W(kPosition), 0x4321);
}

}  // namespace action_sequence_commands_test
