// The action display sequence player: end bytes, operation numbers with bit 7 dropped,
// operands consumed, the action display record filled for monster and party effects, and
// a sequence without an end byte stopped.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/action_sequences_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"

namespace action_display_sequences_test {

using namespace action_sequences_fixture;

constexpr uint32_t kRecord = 0x02002C6E;  // kind, subject, party, monsters, party, monsters
constexpr uint32_t kPartyTargets = 0x02006110, kMonsterTargets = 0x02006111;
constexpr uint32_t kEffectSubject = 0x02006112, kCurrentEffect = 0x02006250;

class Sequences : public ActionSequencesTest {};

TEST_F(Sequences, EndBytesRestorePresenceAndOnlyFFReveals) {
    for (const uint8_t end : {uint8_t{0xFE}, uint8_t{0xFF}}) {
        SCOPED_TRACE(int(end));
        Rom(0x0200, {end});
        SetB(kPresence, 0x2A);
        SetB(kPresenceShown, 0x01);
        SetB(kRevealMask, 0x12);
        RunSequence(0x0200);
        EXPECT_EQ(B(kPresenceShown), 0x2A);
        EXPECT_EQ(B(kRevealMask), end == 0xFF ? 0xFF : 0x12);
        EXPECT_EQ(W(kPosition), 0x0200);
        EXPECT_EQ(B(0x02000091), 0xE2);
    }
}

TEST_F(Sequences, HighBitDropsAndEffectOperationsTakeTwoOperandBytes) {
    // 0x81 plays (the current effect cleared).
    Rom(0x0300, {0x81, 0xFE});
    SetB(kCurrentEffect, 5);
    RunSequence(0x0300);
    EXPECT_EQ(B(kCurrentEffect), 0);
    // 0x86 is the first mask's magic effect with its two operand bytes, so the next byte
    // read is the end (the magic effect start then sets the current effect up again).
    Rom(0x0300, {0x81, 0x86, 0x34, 0x12, 0xFE});
    SetB(kFirstMask, 0x01);
    RunSequence(0x0300);
    EXPECT_EQ(W(kMagicEffect), 0x1234);
    EXPECT_EQ(W(kPosition), 0x0304);
    EXPECT_EQ(B(kRecord), 0xC0);
}

TEST_F(Sequences, MagicEffectsNameSubjectAndTargets) {
    struct Case {
        uint8_t op;
        uint8_t kind, subject, party, monsters;
    };
    // First mask 0x24 (monsters 2 and 5), second mask 0x40 (monster 6).
    const Case cases[] = {{0x03, 0xC0, 6, 0x00, 0x24}, {0x7F, 0xC0, 6, 0x00, 0x24},
                          {0x04, 0xC0, 10, 0x00, 0x40}, {0x05, 0x00, 0, 0x0F, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.op));
        PendingReset();
        Fill(kRecord, 16, 0x55);
        SetB(kPartyTargets, 0x55);
        SetB(kMonsterTargets, 0x55);
        SetB(kFirstMask, 0x24);
        SetB(kSecondMask, 0x40);
        Rom(0x0400, {c.op, 0x21, 0x00, 0xFE});
        RunSequence(0x0400);
        EXPECT_EQ(W(kMagicEffect), 0x21);
        EXPECT_EQ(B(kRecord + 0), c.kind);
        EXPECT_EQ(B(kRecord + 1), c.subject);
        EXPECT_EQ(B(kRecord + 2), c.party);
        EXPECT_EQ(B(kRecord + 4), c.party);
        EXPECT_EQ(B(kPartyTargets), c.party);
        EXPECT_EQ(B(kRecord + 3), c.monsters);
        EXPECT_EQ(B(kRecord + 5), c.monsters);
        EXPECT_EQ(B(kMonsterTargets), c.monsters);
        EXPECT_EQ(W(kPosition), 0x0403);
    }
}

TEST_F(Sequences, MonsterAnimationSetsUpTheFirstMonstersSlot) {
    SetB(kFirstMask, 0x24);
    SetB(kPartyTargets, 0x0F);
    Rom(0x0500, {0x02, 0x00, 0x06, 0xFE});
    RunSequence(0x0500);
    EXPECT_EQ(W(kPosition), 0x0503);
    EXPECT_EQ(B(kRecord + 0), 0xC0);
    EXPECT_EQ(B(kRecord + 1), 0x86);
    EXPECT_EQ(B(kEffectSubject), 0x86);
    EXPECT_EQ(B(kRecord + 3), 0x24);
    EXPECT_EQ(B(kRecord + 5), 0x24);
    EXPECT_EQ(B(kMonsterTargets), 0x24);
    EXPECT_EQ(B(kRecord + 2), 0);
    EXPECT_EQ(B(kPartyTargets), 0);
    // Monster 2's slot, read back from its block A: parameter word, data + 2, bank.
    const uint32_t slot = 0x02006A01 + 2 * 128;
    EXPECT_EQ(W(slot + 1), 0x0101);
    EXPECT_EQ(W(slot + 3), 0x0600 + 2);
    EXPECT_EQ(B(slot + 5), 0xE2);
}

TEST_F(Sequences, SequenceWithoutEndStopsAfter4096Operations) {
    for (uint16_t i = 0; i < 4100; ++i) Rom(static_cast<uint16_t>(0x1000 + i), {0x81});
    SetB(kPresence, 0x07);
    SetB(kRevealMask, 0x12);
    RunSequence(0x1000);
    EXPECT_EQ(W(kPosition), 0x1000 + 4096);
    EXPECT_EQ(B(kPresenceShown), 0x07);
    EXPECT_EQ(B(kRevealMask), 0x12);
}

}  // namespace action_display_sequences_test
