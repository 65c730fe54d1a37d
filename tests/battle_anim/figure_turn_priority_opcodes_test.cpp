// Figure position, turn and priority opcodes: a party figure on the slot's point and back
// (other targets change nothing), the party stepped, turned and flipped, the slot's figures
// exchanged, monsters shifted, lifted and put back (an undo with no lift of a monster 0-5
// changes nothing), the base from the target with its carries, the random angle and the
// priorities of the effect's monsters and of the subject.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle_anim/figure_opcode_fixture.h"

namespace figure_turn_priority_opcodes_test {

using namespace figure_opcode_fixture;

// Four words each, one per party figure, with the Y table starting right where the X table ends. A
// figure number of 4 would save its X over figure 0's Y.
constexpr uint32_t kSavedX = 0x02006229, kSavedY = 0x02006231;  // + 2 x figure
// The offset is twice the monster's number, the form in which it indexes the word tables: monster
// 2 is stored as 4.
constexpr uint32_t kLiftedY = 0x0200EC89, kLiftedOffset = 0x0200EC8B;
constexpr uint32_t kBattleFlags = 0x02002EBD;  // + 32 x member
// One byte per figure, party first, so + 4 is already the first monster's flag.
constexpr uint32_t kFacing = 0x02007AE3;       // + figure
// Holds a 16-bit offset into work memory: with 0x3000 stored here, the record's byte 5 is at
// 0x02003005.
constexpr uint32_t kRecordPointer = 0x02000078;
constexpr uint32_t kHeadRecord = 0x02002C6E;

class FigureTurnPriority : public FigureOpcodeTest {
protected:
    // `bytes`, a script of commands 0 with their opcodes, run as the player runs it.
    static void RunScript(const std::vector<uint8_t>& bytes) {
        anim_command_driver::PlaceScript(kScriptAt, bytes);
        anim_command_driver::SetPointer(kScriptAt);
        // Steps two bytes at a time, a 0 and its opcode, so scripts given here must use opcodes
        // without operands. An operand byte would throw off the count of commands to run.
        for (size_t i = 0; i < bytes.size(); i += 2) anim_command_driver::RunCommand0(kSlot);
    }
    static std::vector<uint16_t> Words(uint32_t a, uint32_t n, uint32_t stride) {
        std::vector<uint16_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(W(a + stride * i));
        return out;
    }
    static std::vector<uint8_t> MonsterAttrs() {
        std::vector<uint8_t> out;
        for (uint32_t m = 0; m < 6; ++m) out.push_back(B(kMonsterAttr + 2 * m));
        return out;
    }
    static std::vector<uint8_t> PartyPriorities() {
        std::vector<uint8_t> out;
        for (uint32_t f = 0; f < 4; ++f) out.push_back(B(kPriority + 32 * f));
        return out;
    }
};

TEST_F(FigureTurnPriority, Opcode77MovesAPartyTargetOntoThePointAnd78BringsItBack) {
    // Member 2 has its record at 2 x 32 = 64, while its words in the saved tables are at 2 x 2 =
    // 4.
    SetSlotB(kTarget, 2);
    SetSlotW(kFromX, 0x0090);
    SetSlotW(kFromY, 0x0020);
    SetW(kPosX + 64, 0x00C0);
    SetW(kPosY + 64, 0x0058);
    EXPECT_EQ(Run(0x77), 0u);
    EXPECT_EQ(W(kSavedX + 4), 0x00C0);
    EXPECT_EQ(W(kSavedY + 4), 0x0058);
    EXPECT_EQ(W(kPosX + 64), 0x0090);
    EXPECT_EQ(W(kPosY + 64), 0xFFF0) << "0x30 above the point, wrapping";
    // The record offset of the moved figure, not its number, is left here.
    EXPECT_EQ(W(0x02007ACB), 64);
    // These four are made nonzero after the move, so the zeros checked below must come from opcode
    // 0x78 and not from the setup.
    SetW(kDispX + 64, 5);
    SetW(kDispY + 64, 6);
    SetW(kSecondX + 64, 7);
    SetW(kHeight + 64, 8);
    EXPECT_EQ(Run(0x78), 0u);
    EXPECT_EQ(W(kPosX + 64), 0x00C0);
    EXPECT_EQ(W(kPosY + 64), 0x0058);
    for (uint32_t f : {kDispX, kDispY, kSecondX, kHeight}) EXPECT_EQ(W(f + 64), 0) << std::hex << f;
}

TEST_F(FigureTurnPriority, Opcodes77And78ForAMonsterTargetChangeNothing) {
    SetSlotW(kFromX, 0x0090);
    // 0x04 and 0x7F have no bit 7 and still count as no party figure: the whole code must be 0 to
    // 3, and is not cut down to its low two bits.
    for (uint8_t code : {0x84, 0x04, 0x7F}) {
        SetSlotB(kTarget, code);
        // Sixteen bytes cover both saved tables, and the 128 bytes below cover all four party
        // records.
        Fill(kSavedX, 16, 0x5A);
        Fill(kPosX, 128, 0x11);
        Run(0x77);
        Run(0x78);
        EXPECT_EQ(Bytes(kSavedX, 16), std::vector<uint8_t>(16, 0x5A)) << int(code);
        EXPECT_EQ(Bytes(kPosX, 128), std::vector<uint8_t>(128, 0x11)) << int(code);
    }
}

TEST_F(FigureTurnPriority, Opcodes79And7AStepThePartyAndSetTheRowOfUnflaggedMembers) {
    // Either of the top two bits keeps a member's row as it is; 0x3F has all the lower bits and
    // neither of those, so its row is still set.
    const uint8_t flags[4] = {0x00, 0x40, 0x80, 0x3F};
    for (uint32_t f = 0; f < 4; ++f) {
        SetB(kBattleFlags + 32 * f, flags[f]);
        SetW(kStep + 32 * f, 0x0002 + f);
        SetB(kByte19 + 32 * f, 9);
    }
    EXPECT_EQ(Run(0x79), 0u);
    // Flagged members are stepped too, by -4 each: 2 becomes 0xFFFE and 5 becomes 1. Opcode 0x7A
    // adds the 4 back.
    EXPECT_EQ(Words(kStep, 4, 32), (std::vector<uint16_t>{0xFFFE, 0xFFFF, 0x0000, 0x0001}));
    EXPECT_EQ(Bytes(kByte19, 1)[0], 4);
    EXPECT_EQ(B(kByte19 + 32), 9);
    EXPECT_EQ(B(kByte19 + 64), 9);
    EXPECT_EQ(B(kByte19 + 96), 4);
    EXPECT_EQ(Run(0x7A), 0u);
    EXPECT_EQ(Words(kStep, 4, 32), (std::vector<uint16_t>{2, 3, 4, 5}));
    EXPECT_EQ(B(kByte19), 3);
    EXPECT_EQ(B(kByte19 + 96), 3);
}

TEST_F(FigureTurnPriority, Opcode7BTurnsAllFourAround) {
    for (uint32_t f = 0; f < 4; ++f) {
        SetB(kByte19 + 32 * f, 4);
        // Member 2 starts with bit 6 set and the others without it, to show a flip and not a plain
        // set: 0x21 becomes 0x61, and 0x40 becomes 0.
        SetB(kAttr + 32 * f, f == 2 ? 0x40 : 0x21);
        // Member 1 starts the other way round for the same reason.
        SetB(kFacing + f, f == 1 ? 1 : 0);
    }
    SetB(kFacing + 4, 0);
    EXPECT_EQ(Run(0x7B), 0u);
    for (uint32_t f = 0; f < 4; ++f) {
        EXPECT_EQ(B(kByte19 + 32 * f), 0) << f;
        EXPECT_EQ(B(kAttr + 32 * f), f == 2 ? 0x00 : 0x61) << f;
        EXPECT_EQ(B(kFacing + f), f == 1 ? 0 : 1) << f;
    }
    EXPECT_EQ(B(kFacing + 4), 0) << "the monsters' flags are not touched";
}

TEST_F(FigureTurnPriority, Opcode7CExchangesTheFiguresAndTheirPoints) {
    SetSlotB(kFigure, 1);
    // One side is a party code and the other a monster code, so the bytes must change places
    // whole, with bit 7 kept.
    SetSlotB(kTarget, 0x86);
    SetSlotW(kFromX, 0x1111);
    SetSlotW(kFromY, 0x2222);
    SetSlotW(kAnchorX, 0x3333);
    SetSlotW(kAnchorY, 0x4444);
    EXPECT_EQ(Run(0x7C), 0u);
    EXPECT_EQ(SlotB(kFigure), 0x86);
    EXPECT_EQ(SlotB(kTarget), 1);
    EXPECT_EQ(SlotW(kFromX), 0x3333);
    EXPECT_EQ(SlotW(kFromY), 0x4444);
    EXPECT_EQ(SlotW(kAnchorX), 0x1111);
    EXPECT_EQ(SlotW(kAnchorY), 0x2222);
}

TEST_F(FigureTurnPriority, Opcodes7EAnd8AActOnOppositeKindsOfTarget) {
    // Party member 3 and monster 3, code 0x87, share a number on purpose: an opcode that ignored
    // the kind of target would alter the entry watched for the other kind.
    SetSlotB(kTarget, 3);
    SetB(kAttr + 96, 0x21);
    SetB(kMonsterAttr + 6, 0x31);
    Run(0x7E);
    Run(0x8A);
    EXPECT_EQ(B(kAttr + 96), 0xA1);
    EXPECT_EQ(MonsterAttrs(), (std::vector<uint8_t>{0, 0, 0, 0x31, 0, 0}));
    SetSlotB(kTarget, 0x87);
    Run(0x7E);
    Run(0x8A);
    EXPECT_EQ(B(kAttr + 96), 0xA1);
    EXPECT_EQ(MonsterAttrs(), (std::vector<uint8_t>{0, 0, 0, 0x21, 0, 0}));
}

TEST_F(FigureTurnPriority, Opcode8AForCodesOutsideTheSixMonstersChangesNothing) {
    for (uint8_t code : {0x80, 0x83, 0x8A, 0xFF}) {
        // The fill starts 16 bytes early because 0x80 and 0x83, taken as monsters -4 and -1, would
        // write 8 and 2 bytes before the table. 0x8A would hit the word just after it.
        Fill(kMonsterAttr - 16, 40, 0x31);
        SetSlotB(kTarget, code);
        Run(0x8A);
        EXPECT_EQ(Bytes(kMonsterAttr - 16, 40), std::vector<uint8_t>(40, 0x31)) << int(code);
    }
}

TEST_F(FigureTurnPriority, Opcode82ShiftsEveryMonsterSideways) {
    for (uint32_t m = 0; m < 6; ++m) SetW(kMonsterX + 2 * m, 0x0010 * m);
    // A seventh word behind the table, which must come through unshifted.
    SetW(kMonsterX + 12, 0x7777);
    // The operand is a signed byte, extended to 16 bits: 0xF8 is -8, so 0 becomes 0xFFF8 and 0x10
    // becomes 0x08.
    EXPECT_EQ(Run(0x82, {0xF8}), 1u);
    EXPECT_EQ(Words(kMonsterX, 7, 2), (std::vector<uint16_t>{0xFFF8, 0x08, 0x18, 0x28, 0x38, 0x48, 0x7777}));
    Run(0x82, {0x08});
    EXPECT_EQ(Words(kMonsterX, 6, 2), (std::vector<uint16_t>{0, 0x10, 0x20, 0x30, 0x40, 0x50}));
}

TEST_F(FigureTurnPriority, Opcode83LiftsTheTargetMonsterAnd84PutsItBack) {
    Fill(kMonsterAdjust, 12, 0x22);
    SetW(kMonsterY + 4, 0x0050);
    SetSlotB(kTarget, 0x86);
    EXPECT_EQ(Run(0x83), 0u);
    // The lift clears all six adjustments first and then gives the lifted monster -8, so nothing
    // of the 0x22 filling is left.
    EXPECT_EQ(Words(kMonsterAdjust, 6, 2), (std::vector<uint16_t>{0, 0, 0xFFF8, 0, 0, 0}));
    // Lifting adds 0x0100 to Y, and the old value is kept aside for the undo.
    EXPECT_EQ(W(kMonsterY + 4), 0x0150);
    EXPECT_EQ(W(kLiftedY), 0x0050);
    EXPECT_EQ(W(kLiftedOffset), 4);
    EXPECT_EQ(Run(0x84), 0u);
    EXPECT_EQ(W(kMonsterY + 4), 0x0050);
    EXPECT_EQ(W(kMonsterAdjust + 4), 0xFFF8) << "kept until the next lift";
}

// Reloading the monster images between the lift and its undo measures every monster anew,
// which rewrites their bottom adjustments; the lifted monster still comes back.
TEST_F(FigureTurnPriority, Opcode84PutsTheMonsterBackAfterTheImagesWereReloaded) {
    SetW(kMonsterY + 4, 0x0050);
    SetSlotB(kTarget, 0x86);
    Run(0x83);
    ASSERT_EQ(W(kMonsterY + 4), 0x0150);
    // Overwrites the 0xFFF8 that the lift left for monster 2, so the undo cannot depend on finding
    // it there.
    for (uint32_t m = 0; m < 6; ++m) SetW(kMonsterAdjust + 2 * m, 0x0003);  // as a reload measures them
    EXPECT_EQ(Run(0x84), 0u);
    EXPECT_EQ(W(kMonsterY + 4), 0x0050);
}

TEST_F(FigureTurnPriority, Opcode83ClearsTheAdjustmentsEvenWithoutAMonsterToLift) {
    for (uint8_t code : {0x01, 0x83, 0x8A}) {
        // Twelve bytes of table and one word behind it, which has to keep its 0x22.
        Fill(kMonsterAdjust, 14, 0x22);
        Fill(kMonsterY, 14, 0x33);
        // The values of an earlier lift must survive a lift that finds no monster, since a later
        // undo still reads them.
        SetW(kLiftedOffset, 0x1234);
        SetW(kLiftedY, 0x5678);
        SetSlotB(kTarget, code);
        Run(0x83);
        EXPECT_EQ(Bytes(kMonsterAdjust, 14), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x22, 0x22}))
            << int(code);
        EXPECT_EQ(Bytes(kMonsterY, 14), std::vector<uint8_t>(14, 0x33)) << int(code);
        EXPECT_EQ(W(kLiftedOffset), 0x1234) << int(code);
        EXPECT_EQ(W(kLiftedY), 0x5678) << int(code);
    }
}

// A lift aimed at a party figure lifts nothing, and the undo after it finds the last lift's
// values: the monster that lift left up comes down, one already back stays where it is, and
// with no lift before it (the values cleared) nothing moves. None of it is a fault, and
// nothing is said.
TEST_F(FigureTurnPriority, AnUndoAfterALiftAimedAtAPartyFigureSaysNothing) {
    const std::vector<uint16_t> heights{0x0040, 0x0048, 0x0050, 0x0058, 0x0060, 0x0068};
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> earlier = {
        {"no lift yet", {}},
        {"a lift and its undo", {0x00, 0x83, 0x00, 0x84}},
        {"a lift still up", {0x00, 0x83}},
    };
    // Capturing stays on until GetCapturedStderr is called at the end, so the three cases are
    // judged together and output from any of them fails the test.
    testing::internal::CaptureStderr();
    for (const auto& [what, script] : earlier) {
        SCOPED_TRACE(what);
        // Cleared values read as monster 0 with a saved Y of 0. An undo that believed them would
        // pull monster 0 from 0x0040 down to 0.
        SetW(kLiftedOffset, 0);
        SetW(kLiftedY, 0);
        for (uint32_t m = 0; m < 6; ++m) SetW(kMonsterY + 2 * m, heights[m]);
        SetSlotB(kTarget, 0x86);  // monster 2
        RunScript(script);
        SetSlotB(kTarget, 2);
        // Filled after the earlier script has run, so the zeros expected below can come just from
        // the lift aimed at the party figure.
        Fill(kMonsterAdjust, 12, 0x22);
        RunScript({0x00, 0x83, 0x00, 0x84});
        EXPECT_EQ(Words(kMonsterY, 6, 2), heights);
        EXPECT_EQ(Bytes(kMonsterAdjust, 12), std::vector<uint8_t>(12, 0)) << "every adjustment cleared by the lift";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FigureTurnPriority, Opcode84WithoutALiftOfAMonsterChangesNothing) {
    struct Case {
        uint16_t offset, adjust;
    };
    // An odd or too large offset, or an entry the lift did not set.
    for (const Case& c : {Case{3, 0xFFF8}, Case{12, 0xFFF8}, Case{0xFFFE, 0xFFF8}, Case{4, 0x0000}, Case{4, 0x00F8}}) {
        Fill(kMonsterY - 16, 48, 0x44);
        // Cut to a byte so that the test's own write for 0xFFFE stays near the table, at + 0xFE,
        // and not almost 64 KB away.
        SetW(kMonsterAdjust + (c.offset & 0xFF), c.adjust);
        SetW(kLiftedOffset, c.offset);
        SetW(kLiftedY, 0x0011);
        Run(0x84);
        EXPECT_EQ(Bytes(kMonsterY - 16, 48), std::vector<uint8_t>(48, 0x44)) << c.offset;
    }
}

TEST_F(FigureTurnPriority, Opcode88TakesTheTargetsCentreWithTheCarries) {
    struct Case {
        uint8_t target;
        uint32_t record;
        uint16_t x, dx, extra, baseX;
    };
    // The base is the sum of the three words plus 8, plus 1 if an addition overflowed. 0x64 +
    // 0xFFF0 leaves 0x54 and a carry, so 0x5D; 0x64 + 0x10 + 2 has none, so 0x7E; 0x64 + 0xFFFF
    // leaves 0x63 and a carry, so 0x6C.
    for (const Case& c : {Case{1, 32, 0x0064, 0xFFF0, 0x0000, 0x005D}, Case{1, 32, 0x0064, 0x0010, 0x0002, 0x007E},
                          Case{0x88, 0, 0x0064, 0x0000, 0xFFFF, 0x006C}}) {
        SetW(kPosX + c.record, c.x);
        SetW(kDispX + c.record, c.dx);
        SetW(kSecondX + c.record, c.extra);
        SetW(kPosY + c.record, 0x0040);
        SetW(kDispY + c.record, 0xFFFC);
        SetSlotB(kTarget, c.target);
        EXPECT_EQ(Run(0x88), 0u);
        EXPECT_EQ(SlotW(kBaseX), c.baseX) << int(c.target) << " " << c.dx;
        // Y overflows too, 0x40 + 0xFFFC, but its carry is not added: 0x3C and not 0x3D.
        EXPECT_EQ(SlotW(kBaseY), 0x003C);
    }
}

TEST_F(FigureTurnPriority, Opcode8ETakesARandomAngleWithinItsMask) {
    // Picks the index at which the next random byte is 0xB7, so the angle is known: 0xB7 & 0x3C =
    // 0x34. The unmasked byte stays at 0x02000010.
    SetB(0x02000072, IndexGiving(0xB7));
    SetSlotB(kRadius, 0x55);
    // The high byte of the radius is marked because the opcode clears just the low one.
    SetSlotB(kRadius + 1, 0x66);
    EXPECT_EQ(Run(0x8E, {0x3C}), 1u);
    EXPECT_EQ(SlotB(kAngle), 0x34);
    EXPECT_EQ(SlotB(kRadius), 0);
    EXPECT_EQ(SlotB(kRadius + 1), 0x66);
    EXPECT_EQ(B(0x02000010), 0xB7);
}

TEST_F(FigureTurnPriority, Opcode99RaisesTheEffectsMonsters) {
    struct Case {
        uint8_t mask;
        std::vector<uint8_t> attrs;
    };
    // Bit m stands for monster m: 0x25 has bits 0, 2 and 5, so those three go from 0x21 to 0x11.
    // In 0xC2 bits 6 and 7 name no monster and change nothing, though the mask is still copied
    // whole to 0x02006050.
    for (const Case& c : {Case{0x00, {0x21, 0x21, 0x21, 0x21, 0x21, 0x21}}, Case{0x25, {0x11, 0x21, 0x11, 0x21, 0x21, 0x11}},
                          Case{0xC2, {0x21, 0x11, 0x21, 0x21, 0x21, 0x21}}}) {
        for (uint32_t m = 0; m < 7; ++m) SetB(kMonsterAttr + 2 * m, 0x21);
        SetW(kRecordPointer, 0x3000);
        SetB(0x02003005, c.mask);
        EXPECT_EQ(Run(0x99), 0u);
        EXPECT_EQ(MonsterAttrs(), c.attrs) << int(c.mask);
        EXPECT_EQ(B(kMonsterAttr + 12), 0x21);
        EXPECT_EQ(B(0x02006050), c.mask);
    }
}

TEST_F(FigureTurnPriority, OpcodeA2RaisesOnlyTheSubject) {
    struct Case {
        uint8_t flags, subject;
        std::vector<uint8_t> party, monsters;
    };
    const std::vector<uint8_t> lowP(4, 0x20), lowM(6, 0x21);
    // Bit 7 of the flags says whether the subject is a monster, numbered as a figure: 5 is monster
    // 1 and 9 is monster 5. With 2 or 0x0B no monster is named, and everyone ends low.
    for (const Case& c : {Case{0x00, 2, {0x20, 0x20, 0x30, 0x20}, lowM},
                          Case{0x80, 0x05, lowP, {0x21, 0x31, 0x21, 0x21, 0x21, 0x21}},
                          Case{0x80, 0x09, lowP, {0x21, 0x21, 0x21, 0x21, 0x21, 0x31}},
                          Case{0x80, 0x02, lowP, lowM}, Case{0x80, 0x0B, lowP, lowM}}) {
        // All start raised, so the low values expected afterwards show that the opcode lowers both
        // sides before it raises the subject.
        for (uint32_t f = 0; f < 4; ++f) SetB(kPriority + 32 * f, 0x30);
        for (uint32_t m = 0; m < 7; ++m) SetB(kMonsterAttr + 2 * m, 0x31);
        SetB(kHeadRecord, c.flags);
        SetB(kHeadRecord + 1, c.subject);
        EXPECT_EQ(Run(0xA2), 0u);
        EXPECT_EQ(PartyPriorities(), c.party) << int(c.subject);
        EXPECT_EQ(MonsterAttrs(), c.monsters) << int(c.subject);
        EXPECT_EQ(B(kMonsterAttr + 12), 0x31);
    }
}

}  // namespace figure_turn_priority_opcodes_test
