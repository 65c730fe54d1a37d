// On which combatant an effect shows: the listed target, the target slots of one block (one
// or three), the two background layer slots, and the set-up finish that trims the slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace effect_targets_test {

using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockP;
using effect_slots_fixture::kBlocksEnd;
using effect_slots_fixture::kQueue;

class EffectTargets : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        PlantScript(5, 0x9000, 0x00);
        PlantScript(0x7FFF, 0x9100, 0x00);
        PlantScript(7, 0x9200, 0x00);
        SetW(0x02000024, 5);
        SetB(0x0200001C, 1);
        SetB(0x02006112, 2);
    }
    static void Record(std::vector<uint8_t> bytes) {
        for (uint32_t i = 0; i < bytes.size(); ++i) SetB(kQueue + i, bytes[i]);
    }
};

TEST_F(EffectTargets, ListedTargetsTakeTheFirstByteWithBit7Clear) {
    struct Case {
        std::vector<uint8_t> record;
        uint8_t code, position;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0x05, 0x01}, 0x85, 2},
        {{0xFF, 0x02, 0x05}, 2, 1},
        {std::vector<uint8_t>(10, 0xFF), 0, 0},
    };
    SetB(0x020062A4, 1);
    for (const Case& c : cases) {
        Fill(kQueue, 16, 0xFF);
        Record(c.record);
        SetB(0x02000012, 0x77);
        BFxPickEffectTarget();
        EXPECT_EQ(B(0x02000012), c.code);
        EXPECT_EQ(B(0x02006113), c.position);
    }
    // With the alternate subject the list position takes the subject; the code stays.
    SetB(0x020062A3, 1);
    SetB(kQueue + 14, 0);
    SetB(kQueue + 15, 0x04);
    SetB(0x02000012, 0x77);
    BFxPickEffectTarget();
    EXPECT_EQ(B(0x02006113), 0x86);
    EXPECT_EQ(B(0x02000012), 0x77);
}

TEST_F(EffectTargets, OutsideListModeTheEffectParametersChoose) {
    SetB(0x02006110, 0x06);
    BFxPickEffectTarget();
    EXPECT_EQ(B(0x02000012), 1);
    SetB(0x02006111, 0x04);
    BFxPickEffectTarget();
    EXPECT_EQ(B(0x02000012), 0x86);
}

TEST_F(EffectTargets, MagicEffects2And5StartBlockSlots0And4And5SummonsOne) {
    SetB(0x02006253, 3);
    struct Case {
        const char* what;
        uint8_t effect, summon;
        std::vector<uint32_t> slots;
    };
    const Case cases[] = {
        {"magic 0x85", 0x85, 0, {0x100, 0x140, 0x150}},
        {"magic 0x02", 0x02, 0, {0x100, 0x140, 0x150}},
        {"summon 0x85", 0x85, 1, {0x100}},
        {"magic 0x06", 0x06, 0, {0x100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(kBlockA, 1360, 0);
        SetB(0x02006250, c.effect);
        BattleEffectIsSummon = c.summon;
        SetB(0x0200001C, 1);
        At(0x100);
        BFxStartTargetSlots();
        EXPECT_EQ(ActiveSlots(), c.slots);
        for (size_t i = 0; i < c.slots.size(); ++i) EXPECT_EQ(SlotA(c.slots[i], 7), 1 + 3 * i) << "row byte 13 apart";
        EXPECT_EQ(W(0x02007AC9), 0x100);
        EXPECT_EQ(B(0x0200607A), 3);
    }
}

TEST_F(EffectTargets, TheThreeSlotFormOnAnExtraSlotStaysInsideTheSlots) {
    SetB(0x02006250, 0x05);
    SetB(0x02006253, 3);
    SetB(0x02006055, 0x10);
    // The draw order and the figure tables follow the blocks, up to the current slot word.
    const std::vector<uint8_t> after = Bytes(kBlocksEnd, 0xD8);
    At(0x0520);
    BFxStartTargetSlots();
    EXPECT_EQ(ActiveSlots(), std::vector<uint32_t>{0x520});
    EXPECT_EQ(Bytes(kBlocksEnd, 0xD8), after);
    // The two refused slots still count: the stamp grows by 8 and the start delay by the
    // step for each of the three, so the next target slot starts as the fourth.
    EXPECT_EQ(B(0x02006055), 0x28);
    EXPECT_EQ(B(0x0200001C), 10);
    SetB(0x02006250, 0x06);
    At(0x0100);
    BFxStartTargetSlots();
    EXPECT_EQ(B(0x02006055), 0x30);
    EXPECT_EQ(SlotA(0x100, 7), 10);
}

TEST_F(EffectTargets, LayerSlotsForTheLayersTheRowHas) {
    struct Case {
        const char* what;
        uint16_t layer1, layer2;
        int32_t layout;
        std::vector<uint32_t> slots;
        uint8_t target1;
    };
    const Case cases[] = {
        {"no layers", 0x8000, 0xFFFF, 0, {}, 0},
        {"layer 1 animation 0x7FFF", 0x7FFF, 0x8007, 0, {0x500}, 0x86},
        {"both", 0x0005, 0x0007, 0, {0x500, 0x510}, 0x86},
        {"layout 0x61 shows layer 1 on the subject", 0x0005, 0x0007, 0x61, {0x500, 0x510}, 0x03},
    };
    SetB(0x02006111, 0x04);
    SetW(0x02007B04, 0x1122);
    SetW(0x02007B06, 0x3344);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(kBlockA, 1360, 0);
        Fill(kBlockB, 1360, 0);
        SetW(0x02006248, c.layer1);
        SetW(0x0200624A, c.layer2);
        MagicLayoutNumber = c.layout;
        EffectSubjectCode = 0x03;
        BFxStartLayerSlots();
        EXPECT_EQ(ActiveSlots(), c.slots);
        if (c.slots.empty()) continue;
        EXPECT_EQ(SlotAW(0x500, 1), 0x1122);
        EXPECT_EQ(SlotAW(0x500, 3), c.layer1 == 0x7FFF ? 0x9102 : 0x9002);
        EXPECT_EQ(SlotA(0x500, 11), c.target1);
        EXPECT_EQ(SlotA(0x500, 7), 1);
        EXPECT_EQ(SlotB(0x500, 8), 0x31) << "bit 0: the layer 1 slot";
        if (c.slots.size() < 2) continue;
        EXPECT_EQ(SlotAW(0x510, 1), 0x3344);
        EXPECT_EQ(SlotAW(0x510, 3), 0x9202);
        EXPECT_EQ(SlotA(0x510, 11), 0x86) << "layer 2 always on the picked target";
        EXPECT_EQ(SlotB(0x510, 8), 0x32);
    }
}

// ---- set-up finish ------------------------------------------------------------------------

class EffectSetUpFinish : public EffectTargets {
protected:
    // Every slot of the ten combatants and the extra slots active with state 1, slot 1 of
    // each block with state 3; no leave-loop bits.
    static void AllSlotsActive() {
        for (uint32_t x = 0; x <= 0x540; x += 16) SetB(kBlockA + x, (x % 0x80) == 0x10 ? 3 : 1);
        for (uint32_t x = 0; x <= 0x540; x += 16) SetB(kBlockB + x + 10, 0x05);
    }
    static void Masks(uint16_t second, uint16_t third, uint16_t target) {
        SetW(0x0200604F, second);
        SetW(0x02006051, third);
        SetW(0x02006053, target);
    }
    static bool Leaves(uint32_t x) { return B(kBlockB + x + 10) == 0x85; }
};

TEST_F(EffectSetUpFinish, TheEffectRoutineCanSkipTheTrim) {
    AllSlotsActive();
    Masks(0, 0, 0);
    Record({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
    SetB(0x0200E9C3, 1);
    const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
    BFxFinishEffectSetUp();
    EXPECT_EQ(Bytes(0x02000000, 0x10000), before);
}

TEST_F(EffectSetUpFinish, NamedCombatantsKeepSlot0AndTheirGroupSlotsOthersLeaveTheirLoops) {
    AllSlotsActive();
    Masks(0x0003, 0x0001, 0);
    Record({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
    SetB(0x0200607D, 1);
    BFxFinishEffectSetUp();
    EXPECT_EQ(W(0x02006278), 0x0201);
    EXPECT_EQ(W(0x0200627A), 0x0403);
    // Combatant 0 (third mask): slot 0 kept, the group slot now 2, the others free.
    EXPECT_EQ(SlotA(0x00, 0), 1);
    EXPECT_EQ(SlotA(0x10, 0), 2);
    for (uint32_t k = 2; k < 8; ++k) EXPECT_EQ(SlotA(16 * k, 0), 0) << k;
    for (uint32_t k = 0; k < 8; ++k) EXPECT_FALSE(Leaves(16 * k)) << k;
    // Combatant 1 (second mask only): untouched.
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(SlotA(0x80 + 16 * k, 0), k == 1 ? 3 : 1) << k;
        EXPECT_FALSE(Leaves(0x80 + 16 * k)) << k;
    }
    // Combatants 2-9: every slot leaves its loop and stays active.
    for (uint32_t x = 0x100; x < 0x500; x += 16) {
        EXPECT_TRUE(Leaves(x)) << x;
        EXPECT_NE(SlotA(x, 0), 0) << x;
    }
    // The only-second mask is 0x0002: the extra slots stay as they are.
    for (uint32_t x = 0x500; x <= 0x540; x += 16) {
        EXPECT_EQ(SlotA(x, 0), x == 0x510 ? 3 : 1);
        EXPECT_FALSE(Leaves(x));
    }
    EXPECT_EQ(B(0x0200607D), 1);
    EXPECT_EQ(W(0x02006053), 0) << "the target mask kept";
    // Shifted ten times through one rotate chain: the second mask's low bits passed into
    // the third mask's top on the way.
    EXPECT_EQ(W(0x0200604F), 0x0000);
    EXPECT_EQ(W(0x02006051), 0x00C0);
}

TEST_F(EffectSetUpFinish, AllMasksZeroSendsEverySlotOutOfItsLoop) {
    AllSlotsActive();
    Masks(0, 0, 0);
    SetB(0x0200607D, 1);
    SetB(0x0200607E, 1);
    SetB(0x02000099, 1);
    BFxFinishEffectSetUp();
    for (uint32_t x = 0; x <= 0x540; x += 16) {
        EXPECT_TRUE(Leaves(x)) << x;
        EXPECT_NE(SlotA(x, 0), 0) << x;
    }
    EXPECT_EQ(B(0x0200607D), 1);
    EXPECT_EQ(B(0x0200607E), 1);
    EXPECT_EQ(B(0x02000099), 1);
}

TEST_F(EffectSetUpFinish, MasksNamingEveryoneFreeTheExtraSlotsAndTheirHolds) {
    AllSlotsActive();
    Masks(0x0000, 0x0000, 0x03FF);
    SetB(0x0200607D, 1);
    SetB(0x0200607E, 1);
    SetB(0x02000099, 1);
    BFxFinishEffectSetUp();
    for (uint32_t x = 0x500; x <= 0x540; x += 16) {
        EXPECT_EQ(SlotA(x, 0), 0) << x;
        EXPECT_TRUE(Leaves(x)) << x;
    }
    EXPECT_EQ(B(0x0200607D), 0);
    EXPECT_EQ(B(0x0200607E), 0);
    EXPECT_EQ(B(0x02000099), 0);
    for (uint32_t c = 0; c < 10; ++c) {
        EXPECT_EQ(SlotA(0x80 * c, 0), 1) << "slot 0 of every block kept";
        EXPECT_EQ(SlotA(0x80 * c + 0x10, 0), 2) << "a group slot runs on with state 2";
        EXPECT_EQ(SlotA(0x80 * c + 0x20, 0), 0);
    }
    EXPECT_EQ(W(0x02006053), 0x03FF);
}

TEST_F(EffectSetUpFinish, TheMasksShiftThroughOneAnotherByTenBits) {
    Masks(0x0400, 0x0C00, 0x8001);
    BFxFinishEffectSetUp();
    // Each word moves right by ten, the bits leaving the target mask entering the second
    // mask's top and the second mask's entering the third's.
    EXPECT_EQ(W(0x0200604F), (0x0400 >> 10) | ((0x8001 & 0x3FF) << 6));
    EXPECT_EQ(W(0x02006051), (0x0C00 >> 10) | ((0x0400 & 0x3FF) << 6));
    EXPECT_EQ(W(0x02006053), 0x8001);
}

}  // namespace effect_targets_test
