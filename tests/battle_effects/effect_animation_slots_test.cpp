// Filling one animation slot for an effect: every field of the slot, the staggered start
// delays, the sprite-group slot, the slot from a script address, and offsets refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace effect_animation_slots_test {

using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockC;
using effect_slots_fixture::kBlockP;
using effect_slots_fixture::kBlocksEnd;
using effect_slots_fixture::kQueue;

// Starts animation slots through the three entry points and checks the bytes they leave. A slot is
// 16 bytes at the same offset in four parallel blocks, and the offset arrives in X. Further input
// comes from fixed work RAM: the script index or address, the target code, the queue's subject,
// and a start delay that every start moves on by the delay step. SetUp gives the common input, and
// tests overwrite what they vary. The last two tests cover clearing a slot and offsets that name
// no slot.
class EffectSlots : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        // Script 5 has the head byte 0x30. The slot's script address comes out as 0x9002, two
        // bytes past the start.
        PlantScript(5, 0x9000, 0x30);
        SetW(0x02000022, 0x0304);
        SetW(0x02000024, 5);
        SetB(0x0200001C, 1);
        // Target codes from 4 up are monsters, so 5 is monster 1 and its table entries sit at
        // index 1.
        SetB(0x02006112, 5);
        SetB(0x02006113, 2);
        SetB(kQueue + 1, 2);  // the current subject: party member 2
    }
    static void Fill16(uint32_t x, uint8_t v) {
        for (uint32_t block : {kBlockA, kBlockB, kBlockC, kBlockP}) Fill(block + x, 16, v);
    }
};

TEST_F(EffectSlots, ATargetSlotGetsEveryFieldAndItsStateLast) {
    // Stale bytes in all four blocks, so that the zeros expected below prove that the slot was
    // cleared before being filled.
    Fill16(0x80, 0xEE);
    SetW(0x02000024, 0x8005);  // bit 15 drops out of the table index
    SetB(0x0200607A, 4);
    SetW(0x0200604F, 0x0003);
    SetB(0x02006055, 0x10);
    SetB(0x02008103 + 2, 6);  // monster 1: width and height
    SetB(0x02008104 + 2, 7);
    SetB(0x02007AE3 + 2, 1);  // party member 2 faces the other way
    // Anchors of the script's position mode 0 with map row 3 (24 pixels up): the target
    // monster 1 at (0x185, 0x290 + 8 - 24), the subject party member 2 at (0x302, 0x410 + 8 - 24).
    SetW(0x02007FE3 + 2, 0x185);
    SetW(0x02007FFB + 2, 0x290);
    SetW(0x02008007 + 4, 0x302);
    SetW(0x02008017 + 4, 0x410);
    At(0x80);
    BFxStartTargetSlot();

    EXPECT_EQ(SlotA(0x80, 0), 1);
    EXPECT_EQ(SlotAW(0x80, 1), 0x0304);
    EXPECT_EQ(SlotAW(0x80, 3), 0x9002);
    EXPECT_EQ(SlotA(0x80, 5), 0xE2);
    // The period is the head byte's upper four bits plus one: 3 + 1.
    EXPECT_EQ(SlotA(0x80, 6), 4) << "script byte 0x30: period 4";
    EXPECT_EQ(SlotA(0x80, 7), 1);
    EXPECT_EQ(SlotA(0x80, 8), 0);
    EXPECT_EQ(SlotA(0x80, 9), 0x40);
    EXPECT_EQ(SlotA(0x80, 10), 2);
    // Monster target 5 with bit 7 added.
    EXPECT_EQ(SlotA(0x80, 11), 0x85);
    EXPECT_EQ(SlotAW(0x80, 12), 0x185);
    EXPECT_EQ(SlotAW(0x80, 14), 0x280);
    EXPECT_EQ(SlotBW(0x80, 0), 0x302);
    EXPECT_EQ(SlotBW(0x80, 2), 0x400);
    EXPECT_EQ(SlotBW(0x80, 4), 0x185);
    EXPECT_EQ(SlotBW(0x80, 6), 0x280);
    EXPECT_EQ(SlotB(0x80, 8), 0x30);
    EXPECT_EQ(SlotB(0x80, 9), 0x40) << "mirrored from the subject's facing";
    EXPECT_EQ(SlotB(0x80, 10), 0) << "cleared first";
    EXPECT_EQ(SlotB(0x80, 15), 1);
    EXPECT_EQ(SlotC(0x80, 4), 6);
    EXPECT_EQ(SlotC(0x80, 5), 7);
    EXPECT_EQ(SlotC(0x80, 6), 1);
    EXPECT_EQ(SlotC(0x80, 7), 6);
    EXPECT_EQ(Bytes(kBlockP + 0x80, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(W(0x02007AC9), 0x80);
    EXPECT_EQ(B(0x02006055), 0x18);
    // The slot took the old delay of 1; adding the step of 4 leaves 5 for the next slot.
    EXPECT_EQ(B(0x0200001C), 5);
    EXPECT_EQ(W(0x02000022), 0x0304) << "kept";
    // Bit 15 is dropped only for the lookup; the caller's word is not rewritten.
    EXPECT_EQ(W(0x02000024), 0x8005) << "kept";
    EXPECT_EQ(FlbEffectAnchors.targetX, 0x185);
    EXPECT_EQ(FlbEffectAnchors.targetY, 0x280);
    EXPECT_EQ(FlbEffectAnchors.subjectX, 0x302);
    EXPECT_EQ(FlbEffectAnchors.subjectY, 0x400);
}

TEST_F(EffectSlots, TargetCodesFacingsAndExtents) {
    struct Case {
        const char* what;
        uint8_t target, listed, subject;
        uint8_t code, mirror, width, height;
    };
    // Width and height are byte pairs, so monster 2 is at + 4. Only the first case, target 6,
    // expects these extents.
    SetB(0x02008103 + 4, 9);  // monster 2
    SetB(0x02008104 + 4, 8);
    SetB(0x020080C7 + 2, 1);  // monster 1's two flip bytes, equal: mirrored
    SetB(0x02006151 + 2, 1);
    const Case cases[] = {
        {"a monster number gets bit 7", 6, 0, 0, 0x86, 0, 9, 8},
        {"listed targets keep it", 5, 1, 0, 5, 0, 2, 3},
        {"a party target", 3, 0, 0, 3, 0, 2, 3},
        {"a monster subject's two flips", 3, 0, 0x85, 3, 0x40, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetB(0x02006112, c.target);
        SetB(0x020062A4, c.listed);
        // The queue record keeps the side in its first byte and the number in the second: 0x85 is
        // split into 0x80 and 5, monster 1.
        SetB(kQueue, c.subject & 0x80);
        SetB(kQueue + 1, c.subject & 0x7F);
        At(0);
        BFxStartTargetSlot();
        EXPECT_EQ(SlotA(0, 11), c.code);
        EXPECT_EQ(SlotB(0, 9), c.mirror);
        EXPECT_EQ(SlotC(0, 4), c.width);
        EXPECT_EQ(SlotC(0, 5), c.height);
    }
}

TEST_F(EffectSlots, SlotsStartedOneAfterTheOtherBeginTheDelayStepApart) {
    SetB(0x0200607A, 4);
    At(0x00);
    BFxStartTargetSlot();
    At(0x10);
    BFxStartTargetSlot();
    EXPECT_EQ(SlotA(0x00, 7), 1);
    EXPECT_EQ(SlotA(0x10, 7), 5);
    EXPECT_EQ(B(0x0200001C), 9);
}

TEST_F(EffectSlots, FramePeriodFromTheScriptsFirstByte) {
    // The lower four bits do not count: 0x0F gives period 1, while 0xF0 gives the longest, 16.
    for (const auto& [head, period] : {std::pair<uint8_t, uint8_t>{0x30, 4}, {0x0F, 1}, {0xF0, 16}}) {
        PlantScript(5, 0x9000, head);
        At(0);
        BFxStartTargetSlot();
        EXPECT_EQ(SlotA(0, 6), period) << int{head};
    }
}

TEST_F(EffectSlots, TheSpriteGroupSlotIsTheNextOneOrSixOnForEffect0x18) {
    // From 0x100 the next slot is 0x110, and effect 0x18 goes 0x60 on to 0x160. Effect 0x98 stays
    // at 0x110, so bit 7 is not masked off before the comparison.
    for (const auto& [effect, slot] : {std::pair<uint8_t, uint32_t>{0x11, 0x110}, {0x18, 0x160}, {0x98, 0x110}}) {
        SCOPED_TRACE(int{effect});
        // Block A is emptied over its 85 slots of 16 bytes, so that a slot started by the previous
        // pass does not show up in ActiveSlots.
        Fill(kBlockA, 1360, 0);
        SetB(0x02006250, effect);
        SetB(0x02000010, 0x84);  // the caller's subject
        SetW(0x0200604F, 0);
        At(0x100);
        BFxStartSpriteGroupSlot();
        EXPECT_EQ(ActiveSlots(), std::vector<uint32_t>{slot});
        EXPECT_EQ(SlotA(slot, 0), 3);
        EXPECT_EQ(SlotA(slot, 10), 0x84);
        // Unlike BFxStartTargetSlot, this entry does not add bit 7 for a monster.
        EXPECT_EQ(SlotA(slot, 11), 5) << "the target code as it stands";
        EXPECT_EQ(W(0x0200604F), 0xFFFF);
        EXPECT_EQ(SlotC(slot, 6), 1);
        EXPECT_EQ(B(0x0200607A), 8);
        EXPECT_EQ(W(0x02007AC9), slot);
    }
}

TEST_F(EffectSlots, AnEffectLayoutSlotTakesTheScriptAddressDirectly) {
    // Script address 0xE71234 is mapped by taking off 0x800000 and adding the ROM base, giving
    // 0x08671234. The code under test gets it as the word 0x1234 and the bank byte 0xE7.
    const uint32_t script = 0x08000000 + (0xE71234 - 0x800000);
    EmuMapWrite8(script, 0x20);
    SetW(0x02000024, 0x1234);
    SetB(0x02000026, 0xE7);
    // The delay of 7 and the step of 4 must both be ignored: this entry sets 1 and 0 itself, so
    // the delay is still 1 afterwards.
    SetB(0x0200001C, 7);
    SetB(0x0200607A, 4);
    SetW(0x02006053, 0x0123);
    SetB(0x02000010, 3);
    At(0x180);
    BFxLoadEffectLayout();
    EXPECT_EQ(SlotA(0x180, 0), 1);
    EXPECT_EQ(SlotAW(0x180, 1), 0x0304);
    EXPECT_EQ(SlotAW(0x180, 3), 0x1236);
    EXPECT_EQ(SlotA(0x180, 5), 0xE7);
    EXPECT_EQ(SlotA(0x180, 6), 3);
    EXPECT_EQ(SlotA(0x180, 7), 1) << "start delay 1";
    EXPECT_EQ(B(0x0200001C), 1) << "delay step 0";
    EXPECT_EQ(SlotA(0x180, 10), 3);
    EXPECT_EQ(SlotA(0x180, 11), 5);
    EXPECT_EQ(W(0x0200604F), 0xFFFF);
    EXPECT_EQ(W(0x02006053), 0);
    EXPECT_EQ(W(0x02000022), 0x0304);
    EXPECT_EQ(W(0x02000024), 0x1234);
}

TEST_F(EffectSlots, ClearingASlotTouchesOnlyItsSixteenBytesInEachBlock) {
    Fill(kBlockP, kBlocksEnd - kBlockP, 0x5A);
    // Offset 0x530 is slot 83. The bytes just before and just after it belong to slots 82 and 84
    // and must keep the marker.
    SetW(0x02007AC9, 0x0530);
    BFxClearAnimSlot();
    for (uint32_t block : {kBlockP, kBlockA, kBlockB, kBlockC}) {
        EXPECT_EQ(Bytes(block + 0x530, 16), std::vector<uint8_t>(16, 0));
        EXPECT_EQ(B(block + 0x52F), 0x5A);
        EXPECT_EQ(B(block + 0x540), 0x5A);
    }
}

TEST_F(EffectSlots, OffsetsOutsideTheSlotsMakeOnlyTheHeadWrites) {
    // A caller that found no slot passes 0xFFFF (+ 0x10 wraps to 0x000F); past slot 84 or
    // between two slots no slot byte may be written, and neither the current slot word. The
    // writes that do not use the offset still happen: the stamp, the direct page bytes,
    // the masks and the delay step, and the start delay moves on for the next slot.
    struct Write {
        uint32_t address;
        uint8_t value;
    };
    struct Case {
        const char* what;
        void (*entry)();
        uint16_t x;
        std::vector<Write> writes;
    };
    // Before each case: stamp 0x10, start delay 1, delay step 4, masks 0x0003 and 0x1234,
    // target code 5 (a monster: 0x85 in the target slot's head), subject code 2.
    const Case cases[] = {
        {"sprite group after 0xFFFF", BFxStartSpriteGroupSlot, 0xFFFF,
         {{0x0200604F, 0xFF}, {0x02006050, 0xFF}, {0x02000012, 5}, {0x0200607A, 8}, {0x0200001A, 3},
          {0x02000026, 0xE2}, {0x0200001C, 9}}},
        {"target slot past slot 84", BFxStartTargetSlot, 0x0550,
         {{0x02006055, 0x18}, {0x02000010, 2}, {0x02000012, 0x85}, {0x0200001A, 1}, {0x02000026, 0xE2},
          {0x0200001C, 5}}},
        {"target slot between slots", BFxStartTargetSlot, 0x0108,
         {{0x02006055, 0x18}, {0x02000010, 2}, {0x02000012, 0x85}, {0x0200001A, 1}, {0x02000026, 0xE2},
          {0x0200001C, 5}}},
        {"layout past slot 84", BFxLoadEffectLayout, 0x0560,
         {{0x0200604F, 0xFF}, {0x02006050, 0xFF}, {0x02006053, 0}, {0x02006054, 0}, {0x02000012, 5},
          {0x0200607A, 0}, {0x0200001A, 1}, {0x0200001C, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The direct page bytes get values that differ from the expected ones, so a missing write
        // shows as well as an extra one.
        SetB(0x0200001C, 1);
        SetB(0x0200607A, 4);
        SetB(0x02006055, 0x10);
        SetW(0x0200604F, 0x0003);
        SetW(0x02006053, 0x1234);
        SetB(0x02000010, 0x77);
        SetB(0x02000012, 0x66);
        SetB(0x0200001A, 0x55);
        SetB(0x02000026, 0x44);
        SetW(0x02007AC9, 0x0080);
        // The expected image is the full 64 KB before the call with the listed writes laid over
        // it. Any other changed byte fails, including the current slot word, which is left out of
        // every list.
        std::vector<uint8_t> expected = Bytes(0x02000000, 0x10000);
        for (const Write& w : c.writes) expected[w.address - 0x02000000] = w.value;
        At(c.x);
        c.entry();
        const std::vector<uint8_t> after = Bytes(0x02000000, 0x10000);
        for (uint32_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], expected[i]) << std::hex << "at 0x" << 0x02000000 + i;
    }
    // 0x0548 lies in the middle of slot 84. The clear must refuse it and not round it down or
    // spill past the slot.
    SetW(0x02007AC9, 0x0548);
    Fill(kBlockP, kBlocksEnd - kBlockP, 0x5A);
    BFxClearAnimSlot();
    EXPECT_EQ(Bytes(kBlockP, kBlocksEnd - kBlockP), std::vector<uint8_t>(kBlocksEnd - kBlockP, 0x5A));
}

}  // namespace effect_animation_slots_test
