// The battle-state views over planted work RAM: each answer read afresh from the battle's
// own places, with the neutral value outside an index range.
#include <gtest/gtest.h>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/parts/battle_views.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "sound/sound_bridge.h"
#include "battle_ram_fixture.h"

namespace battle_views_test {

using battleram::BattleRamTest;

// Plants bytes in work RAM and checks what the BCmd query functions make of them, so each test
// fixes one decoding or targeting rule with concrete values. Slots run 0 to 3, monsters 0 to 5 and
// combatants 0 to 9, with monster m held as combatant m + 4. Within a test the planted state
// carries over from check to check, so the order of the statements matters: a later expectation
// often depends on a byte set, or put back, several lines earlier.
class BattleViews : public BattleRamTest {};

// The two parameter bytes join with the first one low: 2 and 3 become 0x0302. Entry 4 and up are
// not read from the list but depend on the character, and {255, 0} stands for no command,
// including for an index of 7 or -1.
TEST_F(BattleViews, SlotCommandEntries) {
    struct Case {
        int character, e;
        BCmdEntry want;
    } const cases[] = {
        {5, 0, {4, 0x0302}},   // from the list: command, then the two parameter bytes
        {5, 4, {21, 0}},       // defend
        {5, 5, {20, 0}},       // change row
        {5, 6, {30, 0}},       // equip
        {13, 4, {255, 0}},     // character 13 has no fixed entries
        {13, 0, {4, 0x0302}},
        {14, 5, {20, 0}},      // above 13: no equip entry only
        {14, 6, {255, 0}},
        {5, 7, {255, 0}},
        {5, -1, {255, 0}},
    };
    for (const Case& c : cases) {
        SetCharacter(1, c.character);
        SetCommandList(1, 0, 4, 2, 3);
        EXPECT_EQ(BCmdSlotCommandEntry(1, c.e), c.want) << "character " << c.character << " entry " << c.e;
    }
    // Entry 4 needs no planted list, as the cases above show, so the empty slot itself must
    // suppress it.
    EXPECT_EQ(BCmdSlotCommandEntry(2, 4), (BCmdEntry{255, 0})) << "empty slot";
}

// Distances decide the answers. On the normal side, x 250 is 10 away from 240 and x 200 is 40
// away, so monster 3 wins; measured from 0, monster 1 at 200 is the nearer.
TEST_F(BattleViews, NearestMonsterFollowsTheBattleSide) {
    PlantMonster(1, 7, 200);
    PlantMonster(3, 8, 250);
    EXPECT_EQ(BCmdNearestMonsterTarget(), 3);  // normal side: nearest to x 240
    SetB(battleram::kBattleSide, 1);
    EXPECT_EQ(BCmdNearestMonsterTarget(), 1);  // other sides: nearest to x 0
    PlantMonster(0, 9, 200);
    EXPECT_EQ(BCmdNearestMonsterTarget(), 0) << "equal distance: the lower index";
    // Bit 0x2000 of status word 3 takes a combatant out of targeting. With all three planted
    // monsters out, the search answers 0xFFFF rather than an index.
    for (int m : {0, 1, 3}) SetStatusWord3(m + 4, 0x2000);
    EXPECT_EQ(BCmdNearestMonsterTarget(), 0xFFFF);
}

TEST_F(BattleViews, MonsterTargetableRules) {
    PlantMonster(2, 0x30, 100);
    EXPECT_TRUE(BCmdIsMonsterTargetable(2));
    SetB(0x02002F46, 0);
    EXPECT_FALSE(BCmdIsMonsterTargetable(2)) << "both targeting masks must hold the bit";
    // Planting again restores the mask bit cleared above, so the exclusion byte alone accounts for
    // the next refusal.
    PlantMonster(2, 0x30, 100);
    SetB(0x02003A3A, 1 << 2);
    EXPECT_FALSE(BCmdIsMonsterTargetable(2)) << "excluded";
    SetB(0x02003A3A, 0);
    // Combatant 6 is monster 2.
    SetCombatantFlags(6, 0);
    EXPECT_FALSE(BCmdIsMonsterTargetable(2)) << "combatant not present";
}

// The protected monster cannot be targeted while its guard can be, and this holds for the listed
// pairs of ids in their own formation. The guard stands at monster 1, hence combatant 5 in the
// status calls.
TEST_F(BattleViews, GuardedMonstersOfTwoFormations) {
    struct Case {
        int formation, protectedId, guardId;
    } const cases[] = {{0x1B0, 0x100, 0x134}, {0x273, 0x195, 0x194}};
    for (const Case& c : cases) {
        SetW(battleram::kFormation, c.formation);
        PlantMonster(0, c.protectedId, 50);
        PlantMonster(1, c.guardId, 60);
        SetStatusWord3(5, 0);
        EXPECT_FALSE(BCmdIsMonsterTargetable(0)) << std::hex << c.formation;
        EXPECT_TRUE(BCmdIsMonsterTargetable(1));
        SetStatusWord3(5, 0x2000);  // the guard is out of targeting
        EXPECT_TRUE(BCmdIsMonsterTargetable(0)) << std::hex << c.formation;
        SetW(0x02002001 + 2, 0xFFFF);  // no guard at all
        EXPECT_TRUE(BCmdIsMonsterTargetable(0));
        // The guard is planted anew and its status cleared, so everything matches the first,
        // refused check except the formation number.
        SetW(battleram::kFormation, 0x100);
        PlantMonster(1, c.guardId, 60);
        SetStatusWord3(5, 0);
        EXPECT_TRUE(BCmdIsMonsterTargetable(0)) << "another formation";
    }
}

TEST_F(BattleViews, DecodeTargetBytes) {
    struct Case {
        int t;
        BCmdTargetRule want;
    } const cases[] = {
        {0x00, {5, 5, 0, 0}},
        {0x04, {3, 3, 0, 3}},
        {0x41, {3, 1, 0, 0}},
        {0x6A, {1, 1, 0, 1}},
        {0x21, {3, 0, 1, 0}},
        {0x8E, {4, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        BCmdTargetRule r;
        // Preloading 7 proves that the decoder writes selectAll even when the result is 0.
        r.selectAll = 7;
        BCmdDecodeTargetByte(c.t, r);
        EXPECT_EQ(r.rule, c.want.rule) << std::hex << c.t;
        EXPECT_EQ(r.kind, c.want.kind) << std::hex << c.t;
        EXPECT_EQ(r.selectAll, c.want.selectAll) << std::hex << c.t;
        EXPECT_EQ(r.scope, c.want.scope) << std::hex << c.t;
    }
}

TEST_F(BattleViews, SlotNumbersAndStatus) {
    SetCharacter(2, 0);
    SetHpMp(2, 1234, 9999, 56, 999);
    SetGauge(2, 254);
    SetB(0x02002026 + 2, 77);
    EXPECT_EQ(BCmdSlotHp(2), 1234);
    EXPECT_EQ(BCmdSlotMaxHp(2), 9999);
    EXPECT_EQ(BCmdSlotMp(2), 56);
    EXPECT_EQ(BCmdSlotMaxMp(2), 999);
    EXPECT_TRUE(BCmdIsGaugeFilling(2));
    SetGauge(2, 255);
    EXPECT_FALSE(BCmdIsGaugeFilling(2));
    EXPECT_EQ(BCmdSlotSubGauge(2), 77);
    // The byte 77 is still in RAM, so the 0 comes from the character check and not from an empty
    // gauge.
    SetCharacter(2, 3);
    EXPECT_EQ(BCmdSlotSubGauge(2), 0) << "only character 0 has the extra gauge";

    SetStatusA(2, 0x20, 0x00);
    EXPECT_FALSE(BCmdSlotStatusA5(2)) << "the bit must be set in both bytes";
    SetStatusA(2, 0x20, 0x20);
    EXPECT_TRUE(BCmdSlotStatusA5(2));
    EXPECT_FALSE(BCmdIsSlotStatusOut(2));
    SetStatusA(2, 0x80, 0);
    EXPECT_TRUE(BCmdIsSlotStatusOut(2));
    // 0xFF contains bit 0x80 and still does not count as out, so testing that bit alone would give
    // the wrong answer.
    SetStatusA(2, 0xFF, 0);
    EXPECT_FALSE(BCmdIsSlotStatusOut(2));

    BCmdSetSlotReady(2, 1);
    EXPECT_EQ(B(battleram::kReadyMask), 0x04);
    EXPECT_TRUE(BCmdIsSlotReady(2));
    BCmdSetSlotReady(2, 0);
    EXPECT_EQ(B(battleram::kReadyMask), 0x00);
}

TEST_F(BattleViews, MagicEntryUnderStatus) {
    SetCharacter(0, 4);
    SetSpell(0, 0, 12, 1, 2, 3);
    SetSpell(0, 5, 35, 0, 0, 8);
    EXPECT_EQ(BCmdSlotMagicEntry(0, 12), (BCmdMagicEntry{12, 1, 2, 3}));
    EXPECT_EQ(BCmdSlotMagicEntry(0, 99), (BCmdMagicEntry{0xFF, 0, 0, 0}));
    // 256 does not fit the one-byte spell id; it must be refused, not cut down to 0.
    EXPECT_EQ(BCmdSlotMagicEntry(0, 256), (BCmdMagicEntry{0xFF, 0, 0, 0}));
    SetStatusA(0, 0x20, 0x20);
    EXPECT_EQ(BCmdSlotMagicEntry(0, 35), (BCmdMagicEntry{35, 0, 0, 8})) << "spell 35 still works";
    EXPECT_EQ(BCmdSlotMagicEntry(0, 12), (BCmdMagicEntry{0xFF, 0, 0, 0}));
    // Status A is cleared first so that status B, with 0x08 in both bytes, is the sole reason
    // spell 12 is refused.
    SetStatusA(0, 0, 0);
    SetStatusB(0, 0x08, 0x08);
    EXPECT_EQ(BCmdSlotMagicEntry(0, 12), (BCmdMagicEntry{0xFF, 0, 0, 0}));
}

TEST_F(BattleViews, PartyTargetsAndSearches) {
    SetCharacter(0, 1), SetCharacter(1, 2), SetCharacter(2, 3);
    SetCombatantFlags(0, 1), SetCombatantFlags(1, 1), SetCombatantFlags(2, 1);
    SetReady(0, true);
    EXPECT_TRUE(BCmdIsPartyTargetable(0, true));
    EXPECT_FALSE(BCmdIsPartyTargetable(1, false));
    EXPECT_TRUE(BCmdIsFallenTarget(1));
    // Slot 1 was never made ready; bit 0x40 in both status A bytes is what makes it targetable
    // here.
    SetStatusA(1, 0x40, 0x40);
    EXPECT_TRUE(BCmdIsPartyTargetable(1, false));
    // Status word 3 counts when the second argument is true and is ignored when it is false.
    SetStatusWord3(1, 0x2000);
    EXPECT_FALSE(BCmdIsPartyTargetable(1, true));
    EXPECT_TRUE(BCmdIsPartyTargetable(1, false));
    EXPECT_FALSE(BCmdIsPartyTargetable(3, false)) << "empty slot";

    EXPECT_EQ(BCmdFirstFreePartyTarget(), 1);
    EXPECT_EQ(BCmdDefaultPartyTarget(), 0);
    SetStatusA(0, 0x80, 0);
    EXPECT_EQ(BCmdDefaultPartyTarget(), 1);
    // 0x28 has bits 3 and 5 set, and the lower one is the answer.
    SetB(0x02003A75, 0x28);
    EXPECT_EQ(BCmdFirstMonsterInMask(), 3);
}

// A monster's mark stands left of and above its position by half its size rounded down to
// 8 pixels, plus 8 and 31.
TEST_F(BattleViews, MonsterCursorAnchorTakesHalfTheSizeInEightPixelSteps) {
    // Rounding comes before halving: width 47 becomes 40, then 20, plus 8 gives 100 - 28 = 72.
    // Height 31 becomes 24, then 12, plus 31 gives 100 - 43 = 57. Halving first would turn width
    // 44 into 22, then 16, and give 76.
    const struct {
        int w, h, x, y;
    } cases[] = {{0, 0, 92, 69}, {44, 24, 72, 57}, {47, 31, 72, 57}, {48, 32, 68, 53}};
    for (const auto& c : cases) {
        int x = 100, y = 100;
        BCmdMonsterCursorAnchor(c.w, c.h, x, y);
        EXPECT_EQ(x, c.x) << c.w;
        EXPECT_EQ(y, c.y) << c.h;
    }
}

TEST_F(BattleViews, FormationsAndBattleBytes) {
    for (int f : {0x181, 0x189, 0x1BF, 0x1E5}) {
        SetW(battleram::kFormation, f);
        EXPECT_TRUE(BCmdIsSpecialFormation()) << std::hex << f;
    }
    SetW(battleram::kFormation, 0x180);
    EXPECT_FALSE(BCmdIsSpecialFormation());
    // 0x0B has three bits set but the count is 2: it stops at the first clear bit, here bit 2.
    SetB(0x02001CF7, 0x0B);
    EXPECT_EQ(BCmdLearnedTechniqueCount(), 2);
    SetB(0x02001CF7, 0xFF);
    EXPECT_EQ(BCmdLearnedTechniqueCount(), 8);
    SetB(0x02003404, 4), SetB(0x02003402, 0);
    EXPECT_TRUE(BCmdIsPendingTargetSlot(2));
    // 0xFF here cancels the pending target although the other byte still holds 4.
    SetB(0x02003402, 0xFF);
    EXPECT_FALSE(BCmdIsPendingTargetSlot(2));
}

TEST_F(BattleViews, AutoBattleResetFollowsMusicAndTimers) {
    SndSetCurrentMusic(0x10);
    EXPECT_TRUE(BCmdMustResetAutoBattle());
    for (int music : {0x24, 0x59, 0x5A, 0x60, 0x0D, 0x1A, 0x28, 0x19}) {
        SndSetCurrentMusic(music);
        EXPECT_FALSE(BCmdMustResetAutoBattle()) << std::hex << music;
    }
    // Back to the track that asked for a reset above, so the running timer is what prevents it
    // now.
    SndSetCurrentMusic(0x10);
    EmuMapWrite8(wram::kEventTimers, 0x10);  // timer 0 running
    EXPECT_FALSE(BCmdMustResetAutoBattle());
    EmuMapWrite8(wram::kEventTimers, 0);
    SndSetCurrentMusic(0);
}

TEST_F(BattleViews, CommandInfoAndMessages) {
    // Labels are 6150 plus the command up to 29. Command 30 breaks the pattern with 6182, and 240
    // falls back to 6150 with icon 8.
    struct Case {
        int command, icon, label;
    } const cases[] = {{0, 0, 6150}, {1, 3, 6151}, {2, 2, 6152}, {3, 1, 6153}, {19, 1, 6169}, {20, 6, 6170},
                       {21, 4, 6171}, {23, 2, 6173}, {28, 1, 6178}, {29, 2, 6179}, {30, 5, 6182}, {240, 8, 6150}};
    for (const Case& c : cases) {
        EXPECT_EQ(BCmdCommandIconKind(c.command), c.icon) << c.command;
        EXPECT_EQ(BCmdCommandLabelMessage(c.command), c.label) << c.command;
    }
    EXPECT_EQ(BCmdMessageKind(6844), 2);
    EXPECT_EQ(BCmdMessageKind(6149), 1);
    EXPECT_EQ(BCmdMessageKind(6770), 4);
    EXPECT_EQ(BCmdMessageKind(6771), 0);
    EXPECT_EQ(BCmdCommand29TargetByte(0, 0), 0x03);
    EXPECT_EQ(BCmdCommand29TargetByte(3, 3), 0x43);
}

// Item records are 5 bytes long, so record 7 starts at byte 35. The search matches the record's
// first byte, 0x10, while the full item id is 0x110. The hand items use the same stride: four A
// records from 1440 fill 20 bytes, and B follows at 1460.
TEST_F(BattleViews, ItemsFromTheHostWorkArea) {
    uint8_t* area = EmuHostPtr(EmuGetWorkArea());
    const uint8_t entry[5] = {0x10, 3, 0, 0x80, 9};
    std::memcpy(area + 5 * 7, entry, 5);
    EXPECT_EQ(BCmdFindItem(0x10), area + 5 * 7);
    EXPECT_EQ(BCmdItemId(BCmdFindItem(0x10)), 0x110);
    uint8_t out[5] = {};
    BCmdFindItemEntry(out, 0x55);
    EXPECT_EQ(out[0], 0xFF) << "an id not found gives the default entry";
    EXPECT_EQ(BCmdHandItemA(2), area + 1440 + 10);
    EXPECT_EQ(BCmdHandItemB(3), area + 1460 + 15);
}

// Indexes outside their ranges answer the neutral value and write nothing.
TEST_F(BattleViews, OutOfRangeIndexesAreNeutral) {
    for (int s = 0; s < 4; ++s) SetCharacter(s, 1);
    // Every slot is filled and ready, so a neutral answer must come from the range check, and a
    // stray clear by BCmdSetSlotReady would show in the mask.
    SetB(battleram::kReadyMask, 0x0F);
    PlantMonster(0, 5, 10);
    for (int bad : {-1, 4, 200}) {
        EXPECT_EQ(BCmdSlotCharacter(bad), 255);
        EXPECT_EQ(BCmdSlotHp(bad), 0);
        EXPECT_FALSE(BCmdIsSlotReady(bad));
        EXPECT_EQ(BCmdSlotCommandEntry(bad, 0), (BCmdEntry{255, 0}));
        // The answer is a readable default record, not null, so its first byte can be checked
        // directly.
        EXPECT_EQ(BCmdHandItemA(bad)[0], 0xFF);
        BCmdSetSlotReady(bad, 0);
    }
    EXPECT_EQ(B(battleram::kReadyMask), 0x0F);
    for (int bad : {-1, 6}) {
        EXPECT_EQ(BCmdMonsterId(bad), 0xFFFF);
        EXPECT_FALSE(BCmdIsMonsterTargetable(bad));
    }
    for (int bad : {-1, 10}) {
        EXPECT_EQ(BCmdCombatantFlags(bad), 0);
        EXPECT_EQ(BCmdStatusWord3(bad), 0);
    }
}

}  // namespace battle_views_test
