// Figures gathered next to the subject of an attack, on either side, and the weapon
// record's mode byte: the line table, the mirrored current slot and its trailing copies.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_effects/figure_placement_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "machine/memory_map.h"

namespace figure_gathering_test {

using namespace figure_placement_fixture;
using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockC;
using effect_slots_fixture::kBlockP;
using effect_slots_fixture::kBlocksEnd;
using effect_slots_fixture::kQueue;

// The five words a gathered figure moves by: its display position and its coordinates A,
// B and C.
std::array<uint32_t, 5> PartyWords(uint32_t i) {
    return {kPartyPosX + 32 * i, kPartyPosY + 32 * i, kPartyA + 2 * i, kPartyB + 2 * i, kPartyC + 2 * i};
}
std::array<uint32_t, 5> MonsterWords(uint32_t k) {
    return {kMonsterPosX + 2 * k, kMonsterPosY + 2 * k, kMonsterA + 2 * k, kMonsterB + 2 * k, kMonsterC + 2 * k};
}

class FigureGathering : public FigurePlacementTest {
protected:
    void SetUp() override {
        FigurePlacementTest::SetUp();
        Place();
    }
    // Work RAM cleared, then every figure somewhere recognisable: party member i at 0x1000 +
    // 0x100 i + j on its word j, monster k at 0x2000 + 0x100 k + j.
    void Place() {
        Restart();
        for (uint32_t n = 0; n < 6; ++n)
            for (uint32_t j = 0; j < 5; ++j) {
                if (n < 4) SetW(PartyWords(n)[j], 0x1000 + 0x100 * n + j);
                SetW(MonsterWords(n)[j], 0x2000 + 0x100 * n + j);
            }
    }
    static void Gather(uint8_t partyMask, uint8_t monsterMask, uint8_t subject) {
        SetB(kQueue + 6, partyMask);
        SetB(kQueue + 7, monsterMask);
        SetB(kQueue + 8, subject);
        BFxGatherFigures();
    }
    // Display position and the three coordinates of a party member or a monster.
    static std::vector<uint16_t> Read(const std::array<uint32_t, 5>& words) {
        std::vector<uint16_t> out;
        for (uint32_t a : words) out.push_back(W(a));
        return out;
    }
    static std::vector<uint16_t> Party(uint32_t i) { return Read(PartyWords(i)); }
    static std::vector<uint16_t> Monster(uint32_t k) { return Read(MonsterWords(k)); }
    // Where a gathered figure stands for subject values (h, v, a, b, c) and offset (dx, dy).
    static std::vector<uint16_t> Moved(const std::vector<uint16_t>& s, int dx, int dy) {
        return {static_cast<uint16_t>(s[0] + dx), static_cast<uint16_t>(s[1] + dy), static_cast<uint16_t>(s[2] + dx),
                static_cast<uint16_t>(s[3] + dy), static_cast<uint16_t>(s[4] + dy)};
    }
};

TEST_F(FigureGathering, APartySubjectOnTheFirstSideAndThePassesStartingAlike) {
    const std::vector<uint16_t> subject = Party(1);
    const std::vector<uint16_t> stays = Party(3);
    Gather(0x05, 0x12, 1);
    EXPECT_EQ(Party(0), Moved(subject, -16, 0));
    EXPECT_EQ(Party(2), Moved(subject, -8, 8));
    EXPECT_EQ(Party(3), stays);
    EXPECT_EQ(Monster(1), Moved(subject, -16, 0)) << "the monster pass starts at the side's first offset";
    EXPECT_EQ(Monster(4), Moved(subject, -8, 8));
    EXPECT_EQ(Monster(0)[0], 0x2000);
}

TEST_F(FigureGathering, TheSecondSideStartsAtTheFourthOffset) {
    SetB(kFigureSide + 2, 1);
    const std::vector<uint16_t> subject = Party(2);
    Gather(0x04, 0x01, 2);  // the subject itself is moved too
    EXPECT_EQ(Party(2), Moved(subject, 16, 0));
    EXPECT_EQ(Monster(0), Moved(subject, 16, 0));
}

TEST_F(FigureGathering, AMonsterSubjectGathersAroundItsCoordinatesOnTheSideOfItsMirror) {
    // Monster 1: h = coordinate A, v = coordinate C.
    const std::vector<uint16_t> m = Monster(1);
    const std::vector<uint16_t> subject = {m[2], m[4], m[2], m[3], m[4]};
    for (uint8_t mirror : {0, 1}) {
        SCOPED_TRACE(int{mirror});
        Place();
        SetB(kMirrorA + 2, mirror ^ 0x10);
        SetB(kMirrorB + 2, 0x10);
        Gather(0x08, 0x20, 0x85);
        const int dx = mirror ? 16 : -16;
        EXPECT_EQ(Party(3), Moved(subject, dx, 0));
        EXPECT_EQ(Monster(5), Moved(subject, dx, 0));
    }
}

TEST_F(FigureGathering, OffsetsStopAtTheLastEntryAndLaterFiguresStay) {
    SetB(kFigureSide + 0, 1);
    const std::vector<uint16_t> subject = Party(0);
    const std::vector<uint16_t> party3 = Party(3), monster3 = Monster(3), monster4 = Monster(4);
    const std::vector<uint16_t> monster5 = Monster(5);
    Gather(0x0F, 0x3F, 0);
    EXPECT_EQ(Party(0), Moved(subject, 16, 0));
    EXPECT_EQ(Party(1), Moved(subject, 8, 8));
    EXPECT_EQ(Party(2), Moved(subject, 8, -8));
    EXPECT_EQ(Party(3), party3) << "a fourth figure on the second side has no offset";
    EXPECT_EQ(Monster(0), Moved(subject, 16, 0));
    EXPECT_EQ(Monster(2), Moved(subject, 8, -8));
    EXPECT_EQ(Monster(3), monster3);
    EXPECT_EQ(Monster(4), monster4);
    EXPECT_EQ(Monster(5), monster5);

    // On the first side a fourth figure takes the second side's first offset; six fit.
    Place();
    const std::vector<uint16_t> first = Party(0);
    Gather(0x00, 0x3F, 0);
    const int dxs[] = {-16, -8, -8, 16, 8, 8}, dys[] = {0, 8, -8, 0, 8, -8};
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(Monster(k), Moved(first, dxs[k], dys[k])) << k;
}

class WeaponMode : public FigurePlacementTest {
protected:
    static constexpr uint32_t kMode = 0x0200623E + 5;
    static constexpr uint32_t kLayersA = 0x02007AE1, kLayersB = 0x02007AE2;
    static constexpr uint32_t kLineWord = 0x02008BC1, kLineMode = 0x02008962;

    // Slot s's 16 bytes in every plane numbered from `seed`.
    static void Number(uint32_t s, uint8_t seed) {
        uint8_t v = seed;
        for (uint32_t plane : {kBlockP, kBlockA, kBlockB, kBlockC})
            for (uint32_t j = 0; j < 16; ++j) SetB(plane + s + j, v++);
    }
    static std::vector<uint8_t> Slot(uint32_t s) {
        std::vector<uint8_t> out;
        for (uint32_t plane : {kBlockP, kBlockA, kBlockB, kBlockC})
            for (uint8_t b : Bytes(plane + s, 16)) out.push_back(b);
        return out;
    }
    static void Apply(uint8_t mode) {
        SetB(kMode, mode);
        SetW(kLineWord, 0xAAAA);
        SetB(kLineMode, 0xAA);
        BFxApplyWeaponMode();
    }
};

TEST_F(WeaponMode, TheLineTableAndTheLayerCountsOfEachMode) {
    struct Case {
        uint8_t mode;
        uint16_t lineWord;
        uint8_t lineMode, layers;
    };
    const Case cases[] = {
        {0x00, 0x0102, 0x12, 2}, {0x80, 0x0102, 0x12, 2}, {0x02, 0xAAAA, 0xAA, 2}, {0x04, 0x0202, 0x12, 2},
        {0x84, 0x0202, 0x12, 2}, {0x05, 0xAAAA, 0xAA, 2}, {0x7F, 0xAAAA, 0xAA, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.mode});
        Apply(c.mode);
        EXPECT_EQ(W(kLineWord), c.lineWord);
        EXPECT_EQ(B(kLineMode), c.lineMode);
        EXPECT_EQ(B(kLayersA), c.layers);
        EXPECT_EQ(B(kLayersB), c.layers);
    }
}

TEST_F(WeaponMode, ModeOneMirrorsTheCurrentSlotAndCopiesItTwoAndFourFramesBehind) {
    constexpr uint32_t s = 0x0110;
    Number(s, 0x40);
    SetB(kBlockA + s + 7, 0xFE);  // frame counter
    SetB(kBlockA + s + 10, 1);    // figure
    SetB(kBlockA + s + 11, 2);    // target
    SetB(kBlockB + s + 9, 0x81);
    SetW(0x02007AC9, s);
    const std::vector<uint8_t> after = Slot(s + 48);
    Apply(0x81);
    EXPECT_EQ(B(kBlockB + s + 9), 0xC1) << "mirrored";
    std::vector<uint8_t> source = Slot(s);
    for (uint32_t copy : {1u, 2u}) {
        std::vector<uint8_t> want = source;
        want[16 + 7] = copy == 1 ? 0x00 : 0x02;
        EXPECT_EQ(Slot(s + 16 * copy), want) << copy;
    }
    EXPECT_EQ(Slot(s + 48), after);
    EXPECT_EQ(B(kLayersA), 5);
    EXPECT_EQ(B(kLayersB), 5);
    EXPECT_EQ(W(kLineWord), 0xAAAA) << "no line table";
}

TEST_F(WeaponMode, ModeOneLeavesMonstersAndSplitHalvesUnmirrored) {
    struct Case {
        uint8_t figure, target, arrangement;
        bool mirrored;
    };
    const Case cases[] = {
        {0x85, 1, 0, false}, {1, 0x84, 0, false}, {1, 2, 3, false},
        {1, 0, 3, true},     {3, 2, 3, true},     {1, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.figure} << " " << int{c.target} << " " << int{c.arrangement});
        SetB(kBlockA + 0x0500 + 10, c.figure);
        SetB(kBlockA + 0x0500 + 11, c.target);
        SetB(kBlockB + 0x0500 + 9, 0x40);
        SetB(0x0200201F, c.arrangement);
        SetW(0x02007AC9, 0x0500);
        Apply(0x01);
        EXPECT_EQ(B(kBlockB + 0x0500 + 9), c.mirrored ? 0x00 : 0x40);
        EXPECT_EQ(B(kBlockB + 0x0510 + 9), B(kBlockB + 0x0500 + 9)) << "copied after the mirror";
    }
}

TEST_F(WeaponMode, ModeThreeCopiesTheSubjectsFirstSlot) {
    struct Case {
        uint8_t byte0, byte1;
        uint32_t source;
    };
    for (const Case& c : {Case{0x00, 2, 0x0100}, Case{0x80, 0x84, 0x0200}}) {
        SCOPED_TRACE(c.source);
        Restart();
        SetB(kQueue, c.byte0);
        SetB(kQueue + 1, c.byte1);
        Number(c.source, 0x10);
        SetW(0x02007AC9, 0x0440);  // not the current slot
        Apply(0x03);
        std::vector<uint8_t> want = Slot(c.source);
        want[16 + 7] += 2;
        EXPECT_EQ(Slot(c.source + 16), want);
        EXPECT_EQ(W(kLineWord), 0x0202);
        EXPECT_EQ(B(kLineMode), 0x10);
        EXPECT_EQ(B(kLayersA), 5);
        EXPECT_EQ(Slot(0x0450), std::vector<uint8_t>(64, 0));
    }
}

TEST_F(WeaponMode, CopiesThatWouldLeaveTheSlotsAreNotMade) {
    // Mode 1 from slot 84 and mode 3 for a subject with no slots: nothing past the slots or
    // anywhere else is written; the counts and the line table still follow the mode.
    Fill(kBlocksEnd, 64, 0x5A);
    Number(0x0540, 0x20);
    SetW(0x02007AC9, 0x0540);
    Apply(0x01);
    EXPECT_EQ(Bytes(kBlocksEnd, 64), std::vector<uint8_t>(64, 0x5A));
    EXPECT_EQ(B(kLayersA), 5);

    SetB(kQueue + 1, 0x0C);
    const std::vector<uint8_t> before = Bytes(kBlockA, 1360);
    Apply(0x03);
    EXPECT_EQ(Bytes(kBlockA, 1360), before);
    EXPECT_EQ(W(kLineWord), 0x0202);
}

}  // namespace figure_gathering_test
