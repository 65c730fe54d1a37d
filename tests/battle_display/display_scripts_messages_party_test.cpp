// The message and party change codes of the action display scripts, each run on a record
// planted in bank E7.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle_display/display_scripts_fixture.h"
#include "game/battle_display/battle_display_scripts.h"
#include "support/rom_image.h"
#include "ui/mes_line_buffer.h"

namespace display_scripts_messages_party_test {

// Runs the message, party mark and slot list codes one at a time, without the script runner. At
// plants a code byte and its operand and aims the script pointer at the code; the routine then
// reads the operand one byte on, and the test looks at work RAM, the registers and the pointer.
// Where a test expects the pointer at C001, the routine has left it on the operand, not yet on the
// next code. Member numbers come from the character byte at offset 24 of four 32-byte records,
// which SetUp fills.
constexpr uint32_t kRecord = 0x02002EAE, kList = 0x020064A9;

class ScriptCodes : public display_scripts_test::DisplayScriptsTest {
protected:
    // Kind and index are zeroed before and after each test, so a message number set by one test
    // can't satisfy the next.
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        for (uint32_t i = 0; i < 4; ++i) SetB(kRecord + 32 * i + 24, 0x60 + i);  // characters 0x60-0x63
    }
    void TearDown() override {
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        DisplayScriptsTest::TearDown();
    }
    // The record at E7:C000, the pointer on its code byte.
    static void At(std::initializer_list<uint8_t> bytes) {
        uint32_t i = 0;
        for (uint8_t b : bytes) RomImageSandbox::At(0x0867C000 + i++) = b;
        SetW(0x0200008F, 0xC000);
        SetB(0x02000091, 0xE7);
    }
    static uint16_t Pointer() { return W(0x0200008F); }
};

TEST_F(ScriptCodes, TheMessageNumberIsTheOperandAloneWithKind7) {
    At({0, 0x9C});
    // Starts at 3 so that the clearing to 0 shows.
    SetB(0x0200627F, 3);
    emu::Put<16>(emu::kA, 0x3300);  // a high byte left over from the frame redraw
    BGfxShowActionMessage();
    EXPECT_EQ(UiMesWindowKind(), 7);
    EXPECT_EQ(UiMesWindowIndex(), 0x9C);
    EXPECT_EQ(B(0x0200627F), 0);
    EXPECT_EQ(Pointer(), 0xC001);

    // The second entry must widen the operand to a clean word: with A full of ones, index 5 and A
    // = 0 show that no old high byte came through. Y ends at 1, the operand's offset from the code
    // byte.
    At({0, 0x05});
    emu::Put<16>(emu::kA, 0xFFFF);
    emu::Put<16>(emu::kY, 0x7777);
    BGfxSetActionMessageNumber();
    EXPECT_EQ(UiMesWindowIndex(), 5);
    EXPECT_EQ(A(), 0u);
    EXPECT_EQ(Y(), 1u);
}

TEST_F(ScriptCodes, TheMenuMessageCopiesTheClearedLayoutWordsAndEndsTheRequest) {
    At({1, 0x21});
    Fill(0x02004D84, 0xC0, 0x11);
    BGfxShowActionMenuMessage();
    EXPECT_EQ(UiMesWindowKind(), 0);
    EXPECT_EQ(UiMesWindowIndex(), 0x21);
    // 12 passes of four words give 48 words, 4 bytes apart, so they span 0xC0 bytes; the word
    // between each pair keeps its 0x1111 fill.
    for (uint32_t i = 0; i < 48; ++i) ASSERT_EQ(W(0x02004D84 + 4 * i), 0x0060) << i;
    EXPECT_EQ(W(0x02004D86), 0x1111) << "only the words at 4i";
    EXPECT_EQ(B(0x02004D84 + 0xC0), 0) << "12 passes of four words";
    EXPECT_EQ(W(0x020051E8 + 4 * 47), 0x0060) << "the menu's second set of layout words is cleared too";
    EXPECT_EQ(B(0x02007AD0), 4);
    EXPECT_EQ(Pointer(), 0xC001);
}

TEST_F(ScriptCodes, FindPartyMemberContract) {
    // Bit 7 of the operand is no part of the character number: 0x62 and 0xE2 both find member 2,
    // while 0x70 matches no record.
    for (uint8_t operand : {0x62, 0xE2, 0x70}) {
        SCOPED_TRACE(int{operand});
        At({19, operand});
        emu::Put<16>(emu::kY, 9);
        BGfxFindPartyMember();
        const bool found = (operand & 0x7F) == 0x62;
        EXPECT_EQ(emu::Carry(), found);
        // X is the record's offset, 2 * 32 = 64. A failed search has walked past all four records,
        // so X is 4 * 32 = 0x80 and the member number is 4, with carry clear.
        EXPECT_EQ(X(), found ? 64u : 0x80u);
        EXPECT_EQ(B(0x02000012), found ? 2 : 4);
        EXPECT_EQ(Y(), 1u);
    }
}

TEST_F(ScriptCodes, MarkPartyMember) {
    SetB(0x02002F4C, 0x01);
    // Member 2's bit is 1 << 2 = 0x04; it joins the 0x01 already there to make 0x05, so marks add
    // up.
    At({19, 0xE2});  // member 2, bit 7: the first set and its command menu closed
    BGfxMarkPartyMember();
    EXPECT_EQ(B(0x02002F4C), 0x05);
    EXPECT_EQ(B(0x02004003), 0xFF);
    EXPECT_EQ(Pointer(), 0xC001);
    // Without bit 7 the mark goes to the second set, 1 << 3 = 0x08, and the menu byte after member
    // 2's stays 0.
    At({19, 0x63});
    BGfxMarkPartyMember();
    EXPECT_EQ(B(0x02002F4E), 0x08);
    EXPECT_EQ(B(0x02004004), 0);
    At({19, 0xF0});  // no such member
    BGfxMarkPartyMember();
    EXPECT_EQ(B(0x02002F4C), 0x05);
    EXPECT_EQ(B(0x02002F4E), 0x08);
    EXPECT_EQ(Pointer(), 0xC001);
}

TEST_F(ScriptCodes, ChangePartySlotList) {
    struct Case {
        const char* what;
        std::vector<uint8_t> before;
        uint8_t operand;
        std::vector<uint8_t> after;
    };
    // The list is rebuilt in member order and packed to the front: adding 0 to {3, 1} gives {0, 1,
    // 3}, not {3, 1, 0}.
    const Case cases[] = {
        {"add member 0", {3, 1, 0xFF, 0xFF}, 0x60, {0, 1, 3, 0xFF}},
        {"remove member 3", {3, 1, 0xFF, 0xFF}, 0xE3, {1, 0xFF, 0xFF, 0xFF}},
        {"add one listed", {3, 1, 0xFF, 0xFF}, 0x61, {3, 1, 0xFF, 0xFF}},
        {"remove one not listed", {3, 1, 0xFF, 0xFF}, 0xE2, {3, 1, 0xFF, 0xFF}},
        {"an absent member", {3, 1, 0xFF, 0xFF}, 0x70, {3, 1, 0xFF, 0xFF}},
        {"a stray entry counts as empty", {0x10, 1, 0xFF, 0xFF}, 0x62, {1, 2, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t k = 0; k < 4; ++k) SetB(kList + k, c.before[k]);
        Fill(0x02005B96, 112, 0);
        SetB(0x02000024, 0x5A);  // where a stray entry 0x10 would have been written
        At({20, c.operand});
        emu::Put<16>(emu::kA, 0xFFFF);
        BGfxChangePartySlotList();
        EXPECT_EQ(Bytes(kList, 4), c.after);
        EXPECT_EQ(B(0x02000024), 0x5A);
        // The 56 words are refilled with 0x21FF in every case, even when the list itself does not
        // change.
        for (uint32_t w = 0; w < 56; ++w) ASSERT_EQ(W(0x02005B96 + 2 * w), 0x21FF) << w;
        EXPECT_EQ(W(0x02005B96 + 112), 0);
        EXPECT_EQ(A(), 0u);
        EXPECT_EQ(Pointer(), 0xC001);
    }
}

}  // namespace display_scripts_messages_party_test
