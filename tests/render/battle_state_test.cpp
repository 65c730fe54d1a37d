// Battle display state: host-side values of a battle and the fixed reads of the
// per-combatant arrays in work RAM.
#include "render/battle_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/memory_map.h"
#include "render/texture_slots.h"

namespace battle_state_test {

namespace {

void Put16(uint32_t address, uint16_t v) { EmuMapWrite16(address, v); }

// Starts each test from zeroed combatant arrays, empty latches, lowered member flags and no
// suppression. GoogleTest builds a new fixture object per test, but the emulated RAM and the
// display state outlive it, so SetUp has to clear both.
class BattleStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t a = 0x02002E00; a < 0x02004000; ++a) EmuMapWrite8(a, 0);
        // Covers the gate bytes from 0x02006295 that the monster offset test opens; one left at 1
        // would let a later offset through.
        for (uint32_t a = 0x02006290; a < 0x020062A0; ++a) EmuMapWrite8(a, 0);
        GfxClearStatusLatch(-1);
        GfxSetMemberFlag(-1, 0);
        for (int m = 0; m < 4; ++m) GfxSuppressBattlerStatusBits(m, 0);
    }
};

TEST_F(BattleStateTest, SuppressingSavesBitsAndRestoresThemOnTopOfLaterChanges) {
    const uint32_t word = 0x0200331C + 2 * 2;
    // Suppressing takes 0x2002 out of the word and keeps it aside: 0x2003 becomes 0x0001.
    Put16(word, 0x2003);
    GfxSuppressBattlerStatusBits(2, 1);
    EXPECT_EQ(EmuMapRead16(word), 0x0001);
    // A second suppression keeps the first saved bits.
    Put16(word, 0x0011);
    // The word holds none of the suppressed bits now. Saving again here would replace 0x2002 with
    // 0, and the release below would give 0x0011 instead of 0x0011 | 0x2002 = 0x2013.
    GfxSuppressBattlerStatusBits(2, 1);
    EXPECT_EQ(EmuMapRead16(word), 0x0011);
    GfxSuppressBattlerStatusBits(2, 0);
    EXPECT_EQ(EmuMapRead16(word), 0x2013);
    // Off again does nothing; members outside 0..3 do nothing.
    GfxSuppressBattlerStatusBits(2, 0);
    EXPECT_EQ(EmuMapRead16(word), 0x2013);
    // Combatant 4 has a word in the same array with both bits set, so a missing range check would
    // show as a changed value.
    Put16(0x0200331C + 2 * 4, 0x2002);
    GfxSuppressBattlerStatusBits(4, 1);
    GfxSuppressBattlerStatusBits(-1, 1);
    EXPECT_EQ(EmuMapRead16(0x0200331C + 2 * 4), 0x2002);
}

TEST_F(BattleStateTest, LatchesKeepTheirFirstValueUntilCleared) {
    GfxLatchStatus(0, 5);
    GfxLatchStatus(0, 9);
    EXPECT_EQ(GfxGetStatusLatch(0), 5);
    // -1 is the answer of an empty latch.
    EXPECT_EQ(GfxGetStatusLatch(1), -1);
    GfxLatchStatus(1, 0x1234);
    // Latches outside 0 and 1 neither change nor answer anything.
    GfxLatchStatus(2, 7);
    GfxClearStatusLatch(2);
    GfxClearStatusLatch(7);
    EXPECT_EQ(GfxGetStatusLatch(0), 5);
    EXPECT_EQ(GfxGetStatusLatch(1), 0x1234);
    EXPECT_EQ(GfxGetStatusLatch(2), -1);
    EXPECT_EQ(GfxGetStatusLatch(-1), -1);
    GfxClearStatusLatch(0);
    EXPECT_EQ(GfxGetStatusLatch(0), -1);
    EXPECT_EQ(GfxGetStatusLatch(1), 0x1234);
    GfxLatchStatus(0, 9);
    EXPECT_EQ(GfxGetStatusLatch(0), 9);
    // A negative index clears both latches, while 2 and 7 above cleared neither.
    GfxClearStatusLatch(-5);
    EXPECT_EQ(GfxGetStatusLatch(0), -1);
    EXPECT_EQ(GfxGetStatusLatch(1), -1);
}

TEST_F(BattleStateTest, MemberFlagsFollowTheStatusBitAndIgnoreOtherMembers) {
    Put16(0x02003EF8 + 2 * 1, 0x2000);
    // A nonzero value is stored as a plain flag: 5 reads back as 1.
    GfxSetMemberFlag(1, 5);
    GfxSetMemberFlag(2, 1);
    EXPECT_EQ(GfxGetMemberFlag(1), 1);
    // Member 2's status bit is clear: its flag is cleared when asked.
    EXPECT_EQ(GfxGetMemberFlag(2), 0);
    // Reading has a side effect: the read above dropped the flag, so raising the status bit
    // afterwards doesn't bring it back.
    Put16(0x02003EF8 + 2 * 2, 0x2000);
    EXPECT_EQ(GfxGetMemberFlag(2), 0);
    for (int bad : {4, 9, -1, -7}) {
        // The setter gets 4 in place of -1, because there -1 addresses all the members; the getter
        // is still asked for -1.
        GfxSetMemberFlag(bad == -1 ? 4 : bad, 1);
        EXPECT_EQ(GfxGetMemberFlag(bad), 0) << bad;
    }
    EXPECT_EQ(GfxGetMemberFlag(1), 1);
    GfxSetMemberFlag(-1, 1);
    Put16(0x02003EF8 + 2 * 3, 0x2000);
    EXPECT_EQ(GfxGetMemberFlag(3), 1);
    // Member 3's status bit stays set, so the 0 below comes from the flag itself: a negative index
    // other than -1 reaches it too.
    GfxSetMemberFlag(-3, 0);
    EXPECT_EQ(GfxGetMemberFlag(3), 0);
}

// Each row writes one value at a fixed address and reads it back through its accessor. Pairs take
// two bytes per combatant, A in the first and B in the second, and the stored value is halved: 5
// gives 2, 0x0E gives 7, and 255 means none. The "other" rows put a nonzero value in memory first,
// so their 0 comes from the refused selector.
TEST_F(BattleStateTest, FixedReadsOfTheCombatantArrays) {
    struct Case {
        const char* what;
        uint32_t address;
        bool byte;
        uint16_t value;
        // Lambdas without captures convert to this plain function pointer.
        int (*read)();
        int want;
    };
    const Case cases[] = {
        {"status 0", 0x02003EE4 + 2 * 7, false, 0xBEEF, [] { return GfxReadBattlerStatus(0, 7); }, 0xBEEF},
        {"status 1", 0x02003EF8 + 2 * 3, false, 0x1234, [] { return GfxReadBattlerStatus(1, 3); }, 0x1234},
        {"status other", 0x02003EF8, false, 0x1111, [] { return GfxReadBattlerStatus(2, 0); }, 0},
        {"table 0", 0x02003AA0 + 2 * 5, false, 0x0101, [] { return GfxReadCombatantWord(0, 5); }, 0x0101},
        {"table 1", 0x02003204 + 2 * 9, false, 0x8001, [] { return GfxReadCombatantWord(1, 9); }, 0x8001},
        {"table 2", 0x02003E4C + 2 * 1, false, 0x00FF, [] { return GfxReadCombatantWord(2, 1); }, 0x00FF},
        {"table other", 0x02003E4C, false, 0x00FF, [] { return GfxReadCombatantWord(3, 0); }, 0},
        {"pair A", 0x020032B8 + 2 * 4, true, 5, [] { return GfxGetPairedCombatantA(4); }, 2},
        {"pair A none", 0x020032B8 + 2 * 6, true, 255, [] { return GfxGetPairedCombatantA(6); }, -1},
        {"pair B", 0x020032B9 + 2 * 2, true, 0x0E, [] { return GfxGetPairedCombatantB(2); }, 7},
        {"battle flag", 0x02003EBB, true, 0x03, [] { return GfxReadBattleFlag(); }, 1},
        {"battle flag clear", 0x02003EBB, true, 0x02, [] { return GfxReadBattleFlag(); }, 0},
    };
    for (const Case& c : cases) {
        if (c.byte)
            EmuMapWrite8(c.address, static_cast<uint8_t>(c.value));
        else
            Put16(c.address, c.value);
        EXPECT_EQ(c.read(), c.want) << c.what;
    }
}

TEST_F(BattleStateTest, FindsMembersByCharacter) {
    for (int i = 0; i < 4; ++i) EmuMapWrite8(0x02002EC6 + 32 * i, static_cast<uint8_t>(10 + i));
    // The characters are now 10, 11, 12, 11: the duplicate shows that the lowest member wins, and
    // 13 is no longer found.
    EmuMapWrite8(0x02002EC6 + 32 * 3, 11);
    EXPECT_EQ(GfxFindMemberByCharacter(11), 1);
    EXPECT_EQ(GfxFindMemberByCharacter(12), 2);
    EXPECT_EQ(GfxFindMemberByCharacter(13), -1);
}

// The number is the two hex digits after "char", with or without an extension: 0c gives 12. Digits
// that don't parse give 0, while another prefix or a slot without pixels gives -1.
TEST_F(BattleStateTest, CharacterNumberFromTheSheetName) {
    struct Case {
        const char* name;
        bool pixels;
        int want;
    };
    const Case cases[] = {
        {"character/char0c.bmp", true, 12},
        {"character/charff", true, 255},
        {"character/charzz.bmp", true, 0},
        {"character/pc0c.bmp", true, -1},
        {"character/char0c.bmp", false, -1},
    };
    for (const Case& c : cases) {
        // Drops the pixels of the previous case. The name is written after this, so in the last
        // case only the missing pixels can cause the -1.
        GfxReleaseTextureSlot(19);
        if (c.pixels) GfxCreateBlankSlot(19, 4, 4);
        TextureSlot* s = GfxGetTextureSlot(19);
        std::memset(s->fileName, 0, sizeof s->fileName);
        std::strcpy(s->fileName, c.name);
        EXPECT_EQ(GfxGetMemberCharacterNumber(1), c.want) << c.name << (c.pixels ? "" : " (empty slot)");
    }
    EXPECT_EQ(GfxGetMemberCharacterNumber(4), -1);
    EXPECT_EQ(GfxGetMemberCharacterNumber(-1), -1);
    GfxReleaseTextureSlot(19);
}

TEST_F(BattleStateTest, MonsterOffsetsAnswerOnlyThroughTheirGate) {
    GfxSetMonsterOffset(2, 7, -3);
    GfxSetMonsterOffset(6, 1, 1);  // ignored
    // Starting at 99 proves that a closed gate writes zeros rather than leaving the outputs alone.
    int x = 99, y = 99;
    GfxGetMonsterOffset(2, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EmuMapWrite8(0x02006295 + 2, 1);
    GfxGetMonsterOffset(2, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -3);
    y = 42;
    // Either output may be left out, here y.
    GfxGetMonsterOffset(2, &x, nullptr);
    EXPECT_EQ(y, 42);
    // Even with its gate open, index 6 answers 0, 0 and not the 1, 1 passed above.
    EmuMapWrite8(0x02006295 + 6, 1);
    GfxGetMonsterOffset(6, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(BattleStateTest, OnlyActiveMonster) {
    // A combatant counts as active when its word at 0x02003AA0 is nonzero and bit 0x80 of its
    // status is clear.
    auto present = [](int n, bool on, bool gone) {
        Put16(0x02003AA0 + 2 * n, on ? 1 : 0);
        Put16(0x02003EE4 + 2 * n, gone ? 0x80 : 0);
    };
    present(5, true, false);
    EXPECT_EQ(GfxIsOnlyActiveMonster(5), 1);
    present(7, true, true);  // present but out of the fight
    EXPECT_EQ(GfxIsOnlyActiveMonster(5), 1);
    EXPECT_EQ(GfxIsOnlyActiveMonster(7), 0);
    present(8, true, false);
    EXPECT_EQ(GfxIsOnlyActiveMonster(5), 0);
    present(1, true, false);  // a party member does not count
    // Monster 8 leaves again, so party member 1 is the only other active combatant when 5 is
    // asked.
    present(8, false, false);
    EXPECT_EQ(GfxIsOnlyActiveMonster(5), 1);
    EXPECT_EQ(GfxIsOnlyActiveMonster(1), 0);
    EXPECT_EQ(GfxIsOnlyActiveMonster(10), 0);
}

TEST_F(BattleStateTest, SuppressedMemberAndEncounterCueAreStored) {
    GfxSetSuppressedMember(3);
    EXPECT_EQ(GfxGetSuppressedMember(), 3);
    GfxSetEncounterCue(1);
    EXPECT_EQ(GfxGetEncounterCue(), 1);
    // SetUp resets neither value, so the test leaves them at 0 and -1 for those that follow in the
    // process.
    GfxSetEncounterCue(0);
    GfxSetSuppressedMember(-1);
}

}  // namespace

}  // namespace battle_state_test
