// The effect routines behind the effect command: the properties every routine keeps
// (frames, stack, the effect byte's bit 7), worked rows, the four longer sequences, and the
// routines that guard their inputs (a picture choice outside its five pictures, a subject
// outside the figure slots, a party code given to the monster-mask sequence).
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle_effects/effect_routine_harness.h"
#include "machine/dma.h"
#include "render/battle_drawers.h"
#include "render/battle_effect_state.h"
#include "render/monster_image.h"

namespace effect_routine_table_test {

using effect_routine_harness::EffectRun;
using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockC;

constexpr uint32_t kCounter = 0x0200607D;  // the figure effect counter

class EffectRoutines : public effect_routine_harness::EffectRoutineTest {
protected:
    void SetUp() override {
        EffectRoutineTest::SetUp();
        Prepare();
    }
    // Party member 1 the target, party member 0 the subject, every monster shown.
    void Prepare() {
        Fresh();
        SetB(0x02006110, 0x02);
        SetW(0x0200604F, 0x0002);
        for (uint32_t a : {0x0200201E, 0x0200617E, 0x0200E9BB}) SetB(a, 0x3F);
        SetB(0x02007AE1, 5);
        SetB(0x02007AE2, 5);
    }
    static std::vector<uint8_t> Slots() {
        std::vector<uint8_t> out = Bytes(kBlockA, 1360);
        for (uint32_t block : {kBlockB, kBlockC}) {
            const std::vector<uint8_t> b = Bytes(block, 1360);
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
};

// ---- every routine --------------------------------------------------------------------

TEST_F(EffectRoutines, EveryRoutineWaitsOnlyItsOwnFramesKeepsTheStackAndBit7) {
    // Own waits besides the queued transfers: two in 6 and 98, one in 119 and in 75 with a
    // party subject, one for a take-over of a party target, two for the unspared form.
    const std::set<uint32_t> takeOvers = {8, 29, 85, 88, 102, 112, 123, 124};
    const std::set<uint32_t> unspared = {39, 115};
    const std::set<uint32_t> clearsBit7 = {6, 98, 119, 8, 29, 85, 88, 102, 112, 123, 124, 39, 115};
    for (uint32_t n = 0; n < 134; ++n) {
        SCOPED_TRACE(n);
        Prepare();
        const bool summon = n >= 128;
        // Below 128 the byte carries bit 7 (the cleared screen first, two frames of its own).
        const EffectRun r = Run(static_cast<uint8_t>(summon ? n : n | 0x80), summon ? 1 : 0);
        int waits = n == 6 || n == 98 ? 2 : n == 119 || n == 75 ? 1 : 0;
        if (takeOvers.count(n)) waits = 1;
        if (unspared.count(n)) waits = 2;
        EXPECT_EQ(r.Waits(), waits + (summon ? 0 : effect_routine_harness::kClearedPreparationWaits));
        EXPECT_TRUE(r.StackBalanced());
        if (!summon) {
            EXPECT_EQ((r.effectByte & 0x80) == 0, clearsBit7.count(n) == 1);
        }
    }
}

TEST_F(EffectRoutines, TakeOversWaitByTheTargetsSide) {
    struct Case {
        const char* what;
        uint8_t effect;
        uint8_t partyTargets, monsterTargets;
        uint16_t spared;
        int waits;
    };
    const Case cases[] = {
        {"monster target", 29, 0, 0x04, 0, 3},
        {"unspared monster", 39, 0, 0x04, 0, 3},
        {"fully spared", 115, 0x02, 0, 0x0002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetB(0x02006110, c.partyTargets);
        SetB(0x02006111, c.monsterTargets);
        SetW(0x0200604F, c.partyTargets | c.monsterTargets << 4);
        SetW(0x02006051, c.spared);
        EXPECT_EQ(Run(c.effect).Waits(), c.waits);
    }
}

// ---- worked rows ------------------------------------------------------------------------

TEST_F(EffectRoutines, LayerCountRowsSetOnlyTheirOwnCounts) {
    for (uint8_t effect : {1, 11}) {
        SCOPED_TRACE(int{effect});
        Prepare();
        const EffectRun r = Run(effect);
        EXPECT_EQ(r.partyLayers, 2);
        EXPECT_EQ(r.monsterLayers, 5) << "the monster count untouched";
        EXPECT_EQ(B(kCounter), 1);
        EXPECT_EQ(r.colourWord, 0x0102);
        EXPECT_EQ(r.subLayers, 0x12);
    }
    Prepare();
    const EffectRun five = Run(5);
    EXPECT_EQ(five.monsterLayers, 6);
    EXPECT_EQ(five.partyLayers, 2);
    EXPECT_EQ(B(0x0200607B), 1);
}

// The routines alone, after the preparation has cleared the layer offsets: what the rows
// around a take-over write themselves (BG mode bits set, no colour math of their own in
// 123 and 124).
TEST_F(EffectRoutines, TakeOverRowsFinishTheScreenAfterTheTakeOver) {
    struct Case {
        uint8_t effect;
        uint8_t bgModeBits, mainLayers, windowMode, mask34, layer2Held;
        uint16_t colourWord, layer2Offsets;
    };
    const Case cases[] = {
        {8, 0x48, 0x17, 0, 0xCC, 1, 0x8402, 0},
        {85, 0x08, 0x17, 3, 0xCC, 0, 0x0402, 0x1234},
        {88, 0x08, 0x17, 0x55, 0x00, 0, 0x0402, 0x1234},
        {123, 0x08, 0x16, 0x55, 0x00, 0, 0, 0x1234},
        {124, 0x08, 0x17, 0x55, 0x00, 0, 0, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.effect});
        Prepare();
        SetB(0x02008943, 0x01);
        SetB(0x02008961, 0x17);
        SetB(0x020095F0, 0x55);
        SetW(0x02004AF6, 0x1234);
        SetW(0x02004AF8, 0x1234);
        SetB(0x03007124, 0);
        BGfxRunEffectRoutine(c.effect);
        EXPECT_EQ(B(0x02008943) & c.bgModeBits, c.bgModeBits);
        EXPECT_EQ(B(0x02008961), c.mainLayers);
        EXPECT_EQ(B(0x020095F0), c.windowMode);
        EXPECT_EQ(B(0x03007124), c.mask34);
        EXPECT_EQ(B(0x0200607E), c.layer2Held);
        if (c.colourWord != 0) {
            EXPECT_EQ(W(0x02008BC1), c.colourWord);
        }
        EXPECT_EQ(W(0x02004AF6), c.layer2Offsets);
        EXPECT_EQ(W(0x02004AF8), c.layer2Offsets);
    }
}

TEST_F(EffectRoutines, WindowRowsSetTheMaskRegistersModeAndFlag) {
    struct Case {
        uint8_t effect;
        uint8_t mask12, mask34, mode, flag;
        uint16_t colourWord;
        uint8_t sub;
    };
    // Work RAM and the host flag start at 0: a row that sets none leaves them.
    const Case cases[] = {
        {3, 0, 0xCC, 1, 1, 0x0402, 0x13},
        {32, 0x3C, 0xCC, 0, 1, 0x0402, 0x11},
        {50, 0x3C, 0xCC, 7, 1, 0x4102, 0x14},
        {57, 0x38, 0, 0, 1, 0, 0},
        {101, 0, 0xCC, 6, 1, 0, 0},
        {90, 0x3C, 0, 8, 1, 0x0102, 0x12},  // the subject's spotlight, then the row's own mode
        {127, 0, 0, 0, 0, 0x0202, 0x05},
        {113, 0, 0, 0, 0, 0x0202, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.effect});
        Prepare();
        BattleDisplayFlags.window0Request = 0;
        SetB(0x03007123, 0);
        SetB(0x03007124, 0);
        const EffectRun r = Run(c.effect);
        EXPECT_EQ(r.windowMask12, c.mask12);
        EXPECT_EQ(r.windowMask34, c.mask34);
        EXPECT_EQ(r.windowMode, c.mode);
        EXPECT_EQ(r.windowFlag, c.flag);
        EXPECT_EQ(r.colourWord, c.colourWord);
        EXPECT_EQ(r.subLayers, c.sub);
    }
}

TEST_F(EffectRoutines, PictureRowsQueueTheirPictureAndSetThePictureState) {
    // Effect 51: the picture's 5120 bytes go to VRAM word 0x2400 as five pieces.
    const EffectRun r = Run(51);
    EXPECT_EQ(r.transferFrames, 4 + 5) << "the prepared text buffer's two uploads, then the picture";
    EXPECT_EQ(r.Waits(), 0);
    // Effect 59: the picture drawn at BG3's priority alone, BG3 priority bit cleared.
    Prepare();
    SetB(0x02008943, 0x08);
    const EffectRun r59 = Run(59);
    EXPECT_EQ(GfxGetMonsterImageState(), 0x40);
    EXPECT_EQ(r59.bgMode & 0x08, 0);
}

TEST_F(EffectRoutines, SummonRowsLoadTheirOwnPaletteRows) {
    for (uint32_t i = 0; i < 32; ++i) {
        SetB(0x0879E896 + i, 0x10 + i);  // F9:E896, effect 110's palette
        SetB(0x086FB886 + i, 0x60 + i);  // EF:B886, effect 133's palette
    }
    const EffectRun r110 = Run(110);
    EXPECT_EQ(Bytes(0x02007F34, 32), Bytes(0x0879E896, 32)) << "row 11 of the work palette";
    EXPECT_EQ(Bytes(0x02007D34, 32), Bytes(0x0879E896, 32)) << "row 11 of the copy";
    EXPECT_EQ(r110.colourWord, 0x0102);
    EXPECT_EQ(r110.subLayers, 0x02);

    // Effect 133 sends its 4096 tile bytes from EF:A886 straight to VRAM word 0x2800 while
    // no transfer is re-laid into object memory, then switches the window on again.
    Prepare();
    for (uint32_t i = 0; i < 4096; ++i) SetB(0x086FA886 + i, (i * 7 + 3) & 0xFF);
    for (uint32_t i = 0; i < 32; ++i) SetB(0x086FB886 + i, 0x60 + i);
    EmuSetObjVramWindow(0x2000, 0x4000, 1);
    Run(133, 1);
    EXPECT_EQ(Bytes(0x06005000, 4096), Bytes(0x086FA886, 4096));
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
    EXPECT_EQ(Bytes(0x02007DF4, 32), Bytes(0x086FB886, 32)) << "row 1 of the work palette";
    EXPECT_EQ(Bytes(0x02007BF4, 32), Bytes(0x086FB886, 32)) << "row 1 of the copy";
}

TEST_F(EffectRoutines, ThePictureChoiceNamesOneOfFivePicturesAndOutsideThemNone) {
    // Effect 121 picks its picture by the row's byte 9; only 0 to 4 name a picture.
    for (const auto& [entry, pieces] : {std::pair<uint8_t, int>{0, 5}, {4, 5}, {5, 0}, {0x17, 0}}) {
        SCOPED_TRACE(int{entry});
        Prepare();
        SetB(0x0200E9BC, entry);
        const EffectRun r = Run(121);
        EXPECT_EQ(r.transferFrames, 4 + pieces);
        EXPECT_TRUE(r.StackBalanced());
    }
    const int pictures[5] = {0x182, 0x191, 0x187, 0x193, 0x184};
    for (uint8_t entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(int{entry});
        Prepare();
        SetB(0x0200E9BC, entry);
        Run(121);
        EXPECT_EQ(GfxMonsterImageState().number, pictures[entry]);
    }
}

TEST_F(EffectRoutines, SubjectCopyRowsWriteTheSubjectsSlotsOnly) {
    // Effect 17 for party member 2: its second slot at offset 0x110.
    SetB(effect_slots_fixture::kQueue + 1, 2);
    const EffectRun r = Run(17);
    const std::pair<uint32_t, uint8_t> stores[] = {
        {0x02006A08, 1},    {0x02006A18, 1},    {0x02006A28, 9},    {0x02006A38, 9},    {0x02006A48, 0x11},
        {0x02006A58, 0x11}, {0x02006F7F, 1},    {0x02006F8F, 1},    {0x02006F9F, 2},    {0x02006FAF, 2},
        {0x020074BB, 0x80}, {0x020074DB, 0x80}, {0x020074FB, 0x80}, {0x020074AC, 0},    {0x020074CC, 0},
        {0x020074EC, 0},    {0x020074BC, 0xFF}, {0x020074DC, 0xFF}, {0x020074FC, 0xFF}};
    for (const auto& [address, value] : stores) EXPECT_EQ(B(address + 0x110), value) << std::hex << address;
    EXPECT_EQ(r.partyLayers, 7);

    // A monster subject has no entry in the figure slot table: no slot byte changes, the
    // rest of the row still runs.
    for (uint8_t effect : {17, 18}) {
        SCOPED_TRACE(int{effect});
        Prepare();
        SetB(effect_slots_fixture::kQueue, 0x80);
        SetB(effect_slots_fixture::kQueue + 1, 0x85);
        const std::vector<uint8_t> before = Slots();
        const EffectRun m = Run(effect);
        EXPECT_EQ(Slots(), before);
        EXPECT_EQ(m.partyLayers, effect == 17 ? 7 : 4);
    }
}

TEST_F(EffectRoutines, TheMonsterMaskSequenceDrawsNoMonsterForAPartyCode) {
    struct Case {
        const char* what;
        uint8_t partyTargets, monsterTargets;
        int8_t targetSlot;  // the first monster of the drawn mask picks the effect's target
    };
    const Case cases[] = {{"monster 1", 0, 0x02, 5}, {"party member 1", 0x02, 0, kNoTargetSlot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetB(0x02006110, c.partyTargets);
        SetB(0x02006111, c.monsterTargets);
        BattleEffectState.targetSlot = 0;
        const EffectRun r = Run(0x86);
        EXPECT_EQ(BattleEffectState.targetSlot, c.targetSlot) << "the masked monsters";
        EXPECT_EQ(r.tileBases, 0x10);
        EXPECT_EQ(r.monsterLayers, 2);
        EXPECT_EQ(r.partyLayers, 2);
        EXPECT_EQ(r.effectByte, 0x06);
    }
}

TEST_F(EffectRoutines, Effect98MarksBg1SizeOnlyWhenEveryTargetIsSpared) {
    for (const auto& [spared, flag] : {std::pair<uint16_t, uint8_t>{0x0002, 1}, {0x0000, 0}}) {
        Prepare();
        SetW(0x02006051, spared);
        Run(98);
        EXPECT_EQ(BattleEffectBg1SizeFlag, flag);
    }
}

// Effect 112 ends the layer slots 80 and 81 for a party target marked in bit 7 of its
// status row; other bits and monster targets leave them running.
TEST_F(EffectRoutines, Effect112EndsTheLayerSlotsOnlyForAMarkedPartyTarget) {
    constexpr uint32_t kSlot80 = 0x02006F01, kSlot81 = 0x02006F11, kStatusRows = 0x02002EC1;
    struct Case {
        const char* what;
        uint8_t partyTargets, monsterTargets, status;
        bool ended;
    };
    const Case cases[] = {
        {"marked party target", 0x02, 0, 0x80, true},
        {"other status bits", 0x02, 0, 0x7F, false},
        {"monster target", 0, 0x04, 0x80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetB(0x02006110, c.partyTargets);
        SetB(0x02006111, c.monsterTargets);
        SetW(0x0200604F, c.partyTargets | c.monsterTargets << 4);
        for (uint32_t p = 0; p < 4; ++p) SetB(kStatusRows + 32 * p, c.status);
        SetB(kSlot80, 0x55);
        SetB(kSlot81, 0x55);
        BGfxRunEffectRoutine(112);
        EXPECT_EQ(B(kSlot80), c.ended ? 0 : 0x55);
        EXPECT_EQ(B(kSlot81), c.ended ? 0 : 0x55);
    }
}

TEST_F(EffectRoutines, SubjectsPaletteAndTilesOntoTheBackground) {
    // Effect 75: a party subject, or a monster subject whose effect target is a party
    // member, brings that member's palette into work row 3 and waits one frame for it.
    struct Case {
        const char* what;
        uint8_t subjectSide, subject, partyTargets, monsterTargets;
        int member;  // whose palette row 3 takes, -1 none
    };
    const Case cases[] = {
        {"party subject 2", 0x00, 2, 0x01, 0, 2},
        {"monster subject, party target 3", 0x80, 0x85, 0x08, 0, 3},
        {"monster subject, monster target", 0x80, 0x85, 0, 0x01, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetB(effect_slots_fixture::kQueue, c.subjectSide);
        SetB(effect_slots_fixture::kQueue + 1, c.subject);
        SetB(0x02006110, c.partyTargets);
        SetB(0x02006111, c.monsterTargets);
        for (uint32_t i = 0; i < 128; ++i) SetB(0x02007F54 + i, 0x80 + i);
        frames = 0;
        BGfxRunEffectRoutine(75);
        EXPECT_EQ(frames, c.member < 0 ? 0 : 1);
        EXPECT_EQ(Bytes(0x02007E34, 32),
                  c.member < 0 ? std::vector<uint8_t>(32, 0) : Bytes(0x02007F54 + 32 * c.member, 32));
        EXPECT_EQ(W(0x02008BC1), 0x4102);
        EXPECT_EQ(B(0x02008962), 0x12);
    }

    // Effect 119: the party subject's tiles onto BG1 with the BG1 blank tile of tile base
    // 0x12, its palette into work row 3 only, the main-screen layers as they were.
    Prepare();
    SetB(effect_slots_fixture::kQueue + 1, 1);
    for (uint32_t i = 0; i < 128; ++i) SetB(0x02007F54 + i, 0x80 + i);
    SetB(0x02008943, 0x0F);
    SetB(0x02008961, 0x17);
    SetB(0x02006250, 0xF7);
    frames = 0;
    BGfxRunEffectRoutine(119);
    EXPECT_EQ(frames, 1 + 4) << "its wait, then the text buffer's two uploads";
    EXPECT_EQ(Bytes(0x02007E34, 32), Bytes(0x02007F54 + 32, 32));
    EXPECT_EQ(Bytes(0x02007C34, 32), std::vector<uint8_t>(32, 0)) << "the palette copy untouched";
    EXPECT_EQ(B(0x02008951), 0x12);
    EXPECT_EQ(B(0x02008943), 0x57);
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x02006250), 0x77);
    EXPECT_EQ(W(0x02008BC1), 0x0102);
    EXPECT_EQ(B(0x02008962), 0x12);
}

// ---- the longer sequences ------------------------------------------------------------

TEST_F(EffectRoutines, MonsterPictureSequenceEndsEarlyWithoutAMonsterTarget) {
    struct Case {
        const char* what;
        uint16_t targets;
        uint8_t monsterTargets, recordByte;
        uint8_t flip, mainLayers;
    };
    const Case cases[] = {
        {"no target", 0, 0, 0, 0, 0x17},
        {"party side", 0x0002, 0, 0, 1, 0x17},
        {"no monster in the record", 0x0020, 0x02, 0xFF, 1, 0x16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetW(0x0200604F, c.targets);
        SetB(0x02006111, c.monsterTargets);
        SetB(0x02008961, 0x17);
        SetW(0x02000076, 0x2D6E);
        SetB(0x02002D6E + 3, c.recordByte);
        EmuSetObjVramWindow(0x2000, 0x4000, 1);
        const EffectRun r = Run(47);
        EXPECT_EQ(r.Waits(), 0);
        EXPECT_EQ(r.transferFrames, 4) << "no picture";
        EXPECT_EQ(r.monsterLayers, 2);
        EXPECT_EQ(r.partyLayers, 2);
        EXPECT_EQ(BattleMonsterFlipFlag, c.flip);
        EXPECT_EQ(r.mainLayers, c.mainLayers);
        EXPECT_EQ(EmuObjVramWindow.start, 0x2000) << "the window on again";
    }
}

TEST_F(EffectRoutines, MonsterPictureSequenceShowsTheMappedPictureOfAMonsterTarget) {
    SetW(0x0200604F, 0x0040);
    SetB(0x02006111, 0x04);  // monster 2
    SetB(0x02008961, 0x17);
    SetW(0x02000076, 0x2D6E);
    SetB(0x02002D6E + 3, 1);
    SetW(0x02002001 + 2, 0x0010);
    const EffectRun r = Run(47);
    EXPECT_EQ(r.Waits(), 1);
    EXPECT_EQ(r.transferFrames, 4 + 5 + 2) << "text buffer twice, the picture's 5104 bytes, the text buffer low";
    EXPECT_EQ(r.tileBases, 0x10);
    EXPECT_EQ(r.mainLayers, 0x16);
    EXPECT_EQ(BattleEffectState.targetSlot, 6) << "monster 2 drawn alone";
    EXPECT_EQ(BattleMonsterFlipFlag, 0);
    EXPECT_EQ(r.partyLayers, 2);
    int sketch = -1;
    for (int i = 0; i < kBattleDrawerCount; ++i) {
        const BattleDrawerEntry* e = GfxGetBattleDrawerEntry(i);
        if (e && std::string(e->name) == "BattleOtherSketch") sketch = i;
    }
    ASSERT_NE(sketch, -1) << "the sketch drawer registered";
    GfxUnregisterBattleDrawer(sketch);
}

TEST_F(EffectRoutines, FormationSideSequence) {
    struct Case {
        const char* what;
        uint8_t side, group1;
        uint8_t slotByte, attribute, flip;
    };
    const Case cases[] = {
        {"side 2, no shown monster in the first group", 2, 0x00, 1, 0x40, 1},
        {"side 2, a shown monster in the first group", 2, 0x01, 0, 0x00, 0},
        {"side 0", 0, 0x00, 0x33, 0x11, 0x22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        SetB(0x0200201F, c.side);
        SetB(0x02002EAC, c.group1);
        for (uint32_t p = 0; p < 4; ++p) {
            SetB(kBlockB + 9 + 0x80 * p, 0x33);
            SetB(0x02006191 + 32 * p, 0x11);
            SetB(0x02007AE3 + p, 0x22);
        }
        Run(89);
        for (uint32_t p = 0; p < 4; ++p) {
            EXPECT_EQ(B(kBlockB + 9 + 0x80 * p), c.slotByte);
            EXPECT_EQ(B(0x02006191 + 32 * p), c.attribute);
            EXPECT_EQ(B(0x02007AE3 + p), c.flip);
        }
    }
    Prepare();
    SetB(0x0200201F, 3);
    for (uint32_t p = 0; p < 4; ++p) SetB(kBlockB + 9 + 0x80 * p, 0x33);
    Run(89);
    EXPECT_EQ(Bytes(kBlockB + 9, 1)[0], 0x33);
    EXPECT_EQ(B(kBlockB + 9 + 0x80), 0x33);
    EXPECT_EQ(B(kBlockB + 9 + 0x100), 0x34);
    EXPECT_EQ(B(kBlockB + 9 + 0x180), 0x34);
}

TEST_F(EffectRoutines, SlotFanOutStartsSlot82InTheFirstTwoSlotsOfSixFigures) {
    for (uint32_t block : {kBlockA, kBlockB, kBlockC})
        for (uint32_t i = 0; i < 16; ++i) SetB(block + 0x520 + i, block / 16 + i);
    Run(99);
    for (uint32_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        for (uint32_t block : {kBlockA, kBlockB, kBlockC})
            for (uint32_t s = 0; s < 2; ++s)
                for (uint32_t i = 0; i < 16; ++i) {
                    uint8_t want = B(block + 0x520 + i);
                    if (block == kBlockA && i == 7) want = 6 * (2 * c + s + 1);
                    if (block == kBlockA && i == 8 && s == 0) ++want;
                    EXPECT_EQ(B(block + 0x80 * c + 16 * s + i), want);
                }
        EXPECT_EQ(B(kBlockA + 0x80 * c + 0x20), 0) << "the third slot untouched";
    }
    EXPECT_EQ(W(0x02000010), 72);
    EXPECT_EQ(B(kBlockA + 0x300), 0) << "figure 6 untouched";
}

// The routine alone: the preparation's frames would move the party anchors.
TEST_F(EffectRoutines, FigureMoveToTheMarkedPartyMember) {
    BGfxRunEffectRoutine(126);
    EXPECT_EQ(B(kCounter), 1);
    EXPECT_EQ(B(0x0200E9C3), 0) << "no member marked: nothing more";

    Prepare();
    SetB(0x02002EC6 + 32 * 2, 0x0D);
    SetB(0x02002EC6 + 32 * 3, 0x0D);
    SetW(0x02008007 + 4, 0x0050);
    SetW(0x0200800F + 4, 0x0060);
    for (uint32_t c = 0; c < 10; ++c) {
        SetB(kBlockA + 0x80 * c + 10, 0x40 + c);
        SetW(kBlockB + 0x80 * c, 0x100 + c);
        SetW(kBlockB + 0x80 * c + 2, 0x200 + c);
    }
    BGfxRunEffectRoutine(126);
    for (uint32_t c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(B(kBlockA + 0x80 * c + 11), 0x40 + c);
        EXPECT_EQ(B(kBlockA + 0x80 * c + 10), 2);
        EXPECT_EQ(W(kBlockB + 0x80 * c + 4), 0x100 + c);
        EXPECT_EQ(W(kBlockB + 0x80 * c + 6), 0x200 + c);
        EXPECT_EQ(W(kBlockB + 0x80 * c), 0x48);
        EXPECT_EQ(W(kBlockB + 0x80 * c + 2), 0x58);
    }
    EXPECT_EQ(B(kBlockA + 0x500 + 10), 0) << "the extra slots stay";
    EXPECT_EQ(B(0x0200E9C3), 1);
    EXPECT_EQ(W(0x02000010), 2) << "the member number";
}

}  // namespace effect_routine_table_test
