// The per-target special-effect table: its entry and dispatch, and the members that take
// a few steps each, one table row per effect value stating every byte it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace special_effects_a_test {
namespace {

using namespace battletest;

// Runs effects through the table's entry and compares emulated memory before and after, so a
// member that writes one byte too many fails as surely as one that writes too few. Run returns the
// changed bytes, Expand builds the expected list in the same form, and Miss gives the list for a
// target left out. Members whose result depends on a draw, or that queue actions, mostly have
// tests of their own that read single addresses. Fresh and Prepare must come before a case's own
// setup.
constexpr uint32_t kEffect = 0x020011A9, kHitRate = 0x020011A8, kStatusA = 0x020011AA, kStatusB = 0x020011AC;
constexpr uint32_t kAmount = 0x020011B0;
constexpr uint32_t kHitSet = 0x020000A4, kB5 = 0x020000B5, kB6 = 0x020000B6, kB7 = 0x020000B7;
constexpr uint32_t kMask = 0x020000B8, kBoost = 0x020000BC, kRandomIndex = 0x020000BE;
constexpr uint32_t kSkip = 0x02003A48, kMissed = 0x02003A5A, kMessage = 0x02003401;
constexpr uint32_t kRemoved = 0x02002F4C, kEffectMonsters = 0x02002F4D, kEscaped = 0x02003A39;
constexpr uint32_t kTakenOut = 0x02003A88, kAllowedParty = 0x02003403, kPassEnabled = 0x0200341A;
constexpr uint32_t kFormationFlags = 0x02002F49, kPartyCount = 0x02003A76, kEndRequest = 0x02003A6E;
constexpr uint32_t kCancelled = 0x02003EC8, kSkipped = 0x020033F8, kWatched = 0x020033F9;
// Per combatant (+ index).
constexpr uint32_t kHp = 0x02003BF4, kMaxHp = 0x02003C1C, kMp = 0x02003C08, kMaxMp = 0x02003C30;
// kUpdate2 is the high byte of the combatant's kUpdate word. kAbsorb with kNullify, and kDouble
// with kHalve, are neighbours in the same way.
constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8, kUpdate = 0x02003204, kUpdate2 = 0x02003205;
constexpr uint32_t kStat = 0x02003B18, kAbsorb = 0x02003BCC, kNullify = 0x02003BCD, kDouble = 0x02003BE0;
constexpr uint32_t kHalve = 0x02003BE1, kFlags = 0x02003AA0, kFlags2 = 0x02003AA1, kKeep = 0x02003C95;
constexpr uint32_t kRecordFlags = 0x02003C80, kVariable = 0x02003DAC, kTurnFlags2 = 0x02003E4D;
constexpr uint32_t kAdd1 = 0x02003DD4, kAdd2 = 0x02003DE8, kRemove1 = 0x02003DFC, kRemove2 = 0x02003E10;
constexpr uint32_t kLinkA = 0x02003358, kLinkABack = 0x02003359, kLinkB = 0x0200336C, kLinkBBack = 0x0200336D;
constexpr uint32_t kLinkC = 0x02003394, kLinkCBack = 0x02003395, kOneShot = 0x020032F5, kNote = 0x020032E0;
// Queued actions are entries in a pool of 128. A head byte of 0xFF means an empty chain, and an
// entry whose link byte holds its own number is the last of its chain.
constexpr uint32_t kHead = 0x020032CC, kLinks = 0x02003184, kWords = 0x02003420, kTargets = 0x02003520;
constexpr uint32_t kWaits = 0x02003620, kGlobalHead = 0x0200340A;

// One place that changes: a byte, or a word as its two bytes.
struct Change {
    uint32_t address;
    uint16_t before, after;
    int width = 1;
};

// Words are split low byte first and bytes that stay the same are dropped, because a memory
// comparison cannot report them: 0x0107 to 0x0103 leaves one change, 07 to 03. Sorting by address
// lets the rows list their changes in whatever order reads best and still compare equal, element
// by element.
std::vector<ByteChange> Expand(std::initializer_list<Change> changes) {
    std::vector<ByteChange> out;
    for (const Change& c : changes)
        for (int i = 0; i < c.width; ++i) {
            const uint8_t b = static_cast<uint8_t>(c.before >> (8 * i)), a = static_cast<uint8_t>(c.after >> (8 * i));
            if (a != b) out.push_back({c.address + i, b, a});
        }
    std::sort(out.begin(), out.end(), [](const ByteChange& l, const ByteChange& r) { return l.address < r.address; });
    return out;
}
Change Word(uint32_t address, uint16_t before, uint16_t after) { return {address, before, after, 2}; }

class SpecialEffectA : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    // The sets and requests these members OR into start empty; the message is none.
    static void Prepare() {
        // This word write also clears kEffectMonsters, the byte after kRemoved. The update words
        // cleared below belong to combatants 2, 4, 10 and 12; a row that expects an update request
        // elsewhere must clear that word itself.
        SetW(kRemoved, 0);
        SetW(kUpdate + 2, 0);
        SetW(kUpdate + 4, 0);
        SetW(kUpdate + 10, 0);
        SetW(kUpdate + 12, 0);
        SetB(kAllowedParty, 0);
    }
    // The table's entry with X = attacker and Y = target; what changed, less the draws.
    static std::vector<ByteChange> Run(uint8_t effect, uint32_t attacker, uint32_t target) {
        SetB(kEffect, effect);
        // Taken after the effect byte is written and before the call, so the comparison covers the
        // member's work. The random index is filtered out below because draws are counted
        // separately through Draws.
        const MemoryDiff diff;
        EmuSetX(attacker);
        EmuSetY(target);
        BtlActRunSpecialEffectA();
        std::vector<ByteChange> out;
        for (const ByteChange& c : diff.Changes())
            if (c.address != kRandomIndex && c.address != kEffect) out.push_back(c);
        return out;
    }
    // Target y left out: skip word, missed set and hit set.
    static std::vector<ByteChange> Miss(uint32_t y, uint16_t hitBefore = 0) {
        // The target's bit enters the skip and missed words and leaves the hit set. With target 10
        // and a hit set of 0x0201, 0x0001 remains; with an empty hit set that change drops out of
        // the list.
        const uint16_t own = OwnBit(y);
        return Expand({Word(kSkip, 0, own), Word(kMissed, 0, own), Word(kHitSet, hitBefore, hitBefore & ~own)});
    }
};

// ---- entry and dispatch --------------------------------------------------------------------

TEST_F(SpecialEffectA, TheEntryKeepsXYAndTheFlagsAndMembersSeeTheSavedAttacker) {
    // Member 0x5E notes the target in the attacker's one-shot byte: the attacker comes from
    // the saved X although X holds the effect byte when the member runs.
    SetB(kEffect, 0x5E);
    // X and Y go in as attacker 12 and target 4 and must come back in their low bytes, with the
    // carry unchanged. A is undefined afterwards.
    const After after = CallUnderContract(BtlActRunSpecialEffectA, Regs(0x1234, 12, 4),
                                          Contract().Reads(kXLo | kYLo).Keeps(kXLo | kYLo | kCarry).Undefined(kA));
    (void)after;
    EXPECT_EQ(B(kOneShot + 12), 4);
    EXPECT_EQ(B(kOneShot + 0x5E), 0xFF);
}

TEST_F(SpecialEffectA, EmptyEntriesAndValuesPastTheTableChangeNothing) {
    const uint8_t empty[] = {0x00, 0x02, 0x04, 0x0A, 0x0C, 0x0E, 0x12, 0x14, 0x16, 0x18, 0x1C, 0x1E,
                             0x22, 0x28, 0x2A, 0x2C, 0x30, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x48, 0x52,
                             0x54, 0x58, 0x62, 0x64, 0x6C, 0x78, 0x7A, 0x82, 0x84, 0x86, 0x8A, 0x8C,
                             0x8E, 0x90, 0x92, 0x9A, 0x9C, 0x9E, 0xA2, 0xB0, 0xB2, 0xB4};
    std::vector<uint8_t> values;
    for (const uint8_t v : empty) values.insert(values.end(), {v, uint8_t(v + 1)});
    // The last table value is 0xB6 and its odd partner 0xB7, so 0xB8 is the first past the end.
    // The counter is wider than a byte because a uint8_t would wrap from 0xFF to 0 and keep the
    // loop going.
    for (uint32_t v = 0xB8; v <= 0xFF; ++v) values.push_back(static_cast<uint8_t>(v));
    for (const uint8_t v : values) {
        EXPECT_EQ(Run(v, 2, 10), std::vector<ByteChange>{}) << int(v);
        EXPECT_EQ(Draws(), 0) << int(v);
    }
}

// Every value with a member, and the odd value above it, change the same bytes from the
// same memory and the same draws.
TEST_F(SpecialEffectA, AnOddValueRunsTheMemberOfTheEvenValueBelow) {
    for (uint32_t v = 0; v <= 0xB6; v += 2) {
        std::vector<ByteChange> changes[2];
        for (uint32_t odd = 0; odd < 2; ++odd) {
            Fresh();
            Prepare();
            // The boost flags are a C++ array that the test clears by hand, so the two runs start
            // alike; the fill after the loop keeps marks from reaching later tests.
            std::fill(std::begin(BtlActBoostFlags), std::end(BtlActBoostFlags), 0);
            ForceNextRandom(0x80);
            changes[odd] = Run(static_cast<uint8_t>(v + odd), 2, 10);
        }
        EXPECT_EQ(changes[1], changes[0]) << int(v);
    }
    std::fill(std::begin(BtlActBoostFlags), std::end(BtlActBoostFlags), 0);
}

TEST_F(SpecialEffectA, RequestCombatantUpdateByteOrsIntoTheLowByte) {
    SetW(kUpdate + 6, 0x0201);
    // Only the low byte of A counts: 0x40 joins 0x01 to make 0x41, while the 0x7F above it must
    // not reach the word's high byte, which stays 0x02.
    EmuSetA(0x7F40);
    EmuSetY(6);
    BtlActRequestCombatantUpdateByte();
    EXPECT_EQ(W(kUpdate + 6), 0x0241);
}

// ---- members, one row each -----------------------------------------------------------------

struct Row {
    const char* what;
    uint8_t effect;
    uint32_t attacker, target;
    // May be null for rows that need nothing beyond Fresh and Prepare. It runs after both, so its
    // values are the ones the member sees.
    void (*setup)();
    std::vector<ByteChange> changes;
    int draws = 0;
};

TEST_F(SpecialEffectA, EachMemberChangesExactlyItsBytes) {
    // Rows come in pairs where a condition decides, and the negative one often sets all the other
    // bits, as 0xEF does for bit 4, to show that no other bit triggers the member. The four 0x3E
    // rows fit adding 1 within eight bits and then halving: 200 gives 100, 1 stays 1, 0 stays 0,
    // and 255 wraps to 0.
    const Row rows[] = {
        {"0x08 with bit 4: two boosts", 0x08, 2, 10, [] { SetB(kKeep + 10, 0x10); }, Expand({{kBoost, 0, 2}})},
        {"0x08 without it", 0x08, 2, 10, [] { SetB(kKeep + 10, 0xEF); }, {}},
        {"0x20 with bit 4: message 0x2C", 0x20, 2, 10, [] { SetB(kRecordFlags + 10, 0x10); },
         Expand({{kMessage, 0xFF, 0x2C}})},
        {"0x2E without status bit 15: miss", 0x2E, 2, 10, [] { SetW(kHitSet, 0x0201); }, Miss(10, 0x0201)},
        {"0x2E with it: HP and MP filled", 0x2E, 2, 10,
         [] {
             // Status bit 15 is the condition and stays set, as its absence from the expected list
             // shows. HP and MP are copied whole from their maxima.
             SetW(kStatus1 + 10, 0x8000);
             SetW(kHp + 10, 5);
             SetW(kMaxHp + 10, 0x1234);
             SetW(kMp + 10, 7);
             SetW(kMaxMp + 10, 0x0300);
         },
         Expand({Word(kHp + 10, 5, 0x1234), Word(kMp + 10, 7, 0x0300)})},
        {"0x32 on the attacker itself", 0x32, 4, 4, [] { SetW(kHitSet, 0x0107); }, Expand({Word(kHitSet, 0x0107, 0x0103)})},
        {"0x32 on another target", 0x32, 4, 2, [] { SetW(kHitSet, 0x0107); }, {}},
        {"0x3E on 255", 0x3E, 2, 10, [] { SetB(kStat + 10, 255); }, Expand({{kStat + 10, 255, 0}})},
        {"0x3E on 0", 0x3E, 2, 10, [] { SetB(kStat + 10, 0); }, {}},
        {"0x3E on 1", 0x3E, 2, 10, [] { SetB(kStat + 10, 1); }, {}},
        {"0x3E on 200", 0x3E, 2, 10, [] { SetB(kStat + 10, 200); }, Expand({{kStat + 10, 200, 100}})},
        {"0x44 on equal stats: 14 boosts", 0x44, 2, 10,
         [] {
             // Starting from 1 shows that the 14 boosts are added, not stored: 1 + 14 = 15.
             SetB(kStat + 2, 33);
             SetB(kStat + 10, 33);
             SetB(kBoost, 1);
         },
         Expand({{kBoost, 1, 15}})},
        {"0x44 on other stats", 0x44, 2, 10, [] { SetB(kStat + 10, 1); }, {}},
        {"0x46 on a monster", 0x46, 2, 10, [] { SetW(kStatus2 + 10, 0x0C00); },
         Expand({Word(kRemoved, 0, 0x0200), Word(kStatus2 + 10, 0x0C00, 0x0800), {kPassEnabled, 0xFF, 0}})},
        {"0x46 on a party member", 0x46, 2, 4, [] { SetW(kStatus2 + 4, 0x0C00); }, Expand({{kPassEnabled, 0xFF, 0}})},
        {"0x4A with status 2 bit 15: miss", 0x4A, 2, 10, [] { SetW(kStatus2 + 10, 0x8000); }, Miss(10)},
        {"0x4A without it", 0x4A, 2, 10, [] { SetW(kStatus2 + 10, 0x7FFF); }, {}},
        {"0x4E: taken out", 0x4E, 2, 10, nullptr, Expand({Word(kRemoved, 0, 0x0200), Word(kEscaped, 0, 0x0200)})},
        {"0x70 as 0x4E", 0x70, 2, 4, nullptr, Expand({Word(kRemoved, 0, 0x0004), Word(kEscaped, 0, 0x0004)})},
        {"0x96 as 0x4E", 0x96, 2, 4, nullptr, Expand({Word(kRemoved, 0, 0x0004), Word(kEscaped, 0, 0x0004)})},
        {"0x66: also taken out by the effect", 0x66, 2, 4, nullptr,
         Expand({Word(kRemoved, 0, 0x0004), Word(kEscaped, 0, 0x0004), {kTakenOut, 0, 0x04}})},
        {"0x72 as 0x66, a monster has no party bit", 0x72, 2, 10, nullptr,
         Expand({Word(kRemoved, 0, 0x0200), Word(kEscaped, 0, 0x0200)})},
        {"0x56 toggles bit 5", 0x56, 2, 10, [] { SetB(kFlags2 + 10, 0x21); }, Expand({{kFlags2 + 10, 0x21, 0x01}})},
        {"0x5A links pair B", 0x5A, 12, 2, nullptr, Expand({{kLinkB + 12, 0xFF, 2}, {kLinkBBack + 2, 0xFF, 12}})},
        {"0x5C with the attacker already linked: miss", 0x5C, 12, 4, [] { SetB(kLinkA + 12, 0x06); }, Miss(4)},
        {"0x5C on a monster: miss", 0x5C, 12, 10, nullptr, Miss(10)},
        {"0x5C links a party member", 0x5C, 12, 4,
         [] {
             // Extra bits show that single bits are changed: member 4's bit 0x04 leaves 0x0F,
             // giving 0x0B, and bit 7 leaves the flags while bit 0 stays. The link is written on
             // both sides, attacker to target and back.
             SetB(kAllowedParty, 0x0F);
             SetB(kFlags + 4, 0x81);
         },
         Expand({{kLinkA + 12, 0xFF, 4},
                 {kLinkABack + 4, 0xFF, 12},
                 {kVariable + 12, 0, 0x80},
                 {kAllowedParty, 0x0F, 0x0B},
                 {kFlags + 4, 0x81, 0x01},
                 {kUpdate + 4, 0, 0x40}})},
        {"0x5E notes the target", 0x5E, 12, 4, nullptr, Expand({{kOneShot + 12, 0xFF, 4}})},
        {"0x60 with bit 2: miss", 0x60, 2, 10, [] { SetB(kRecordFlags + 10, 0x04); }, Miss(10)},
        {"0x60 without it", 0x60, 2, 10, [] { SetB(kRecordFlags + 10, 0xFB); }, {}},
        {"0x68 with the attacker already linked: miss", 0x68, 2, 10, [] { SetB(kLinkC + 2, 0x7F); }, Miss(10)},
        {"0x68 links pair C", 0x68, 2, 10, nullptr, Expand({{kLinkC + 2, 0xFF, 10}, {kLinkCBack + 10, 0xFF, 2}})},
        {"0x6E", 0x6E, 2, 10, [] { SetB(kTurnFlags2 + 10, 0x41); }, Expand({{kTurnFlags2 + 10, 0x41, 0x43}})},
        {"0x7C", 0x7C, 2, 10, [] { SetB(kTurnFlags2 + 10, 0x03); }, Expand({{kTurnFlags2 + 10, 0x03, 0x43}})},
        {"0x74 watches the target", 0x74, 14, 4, [] { SetB(kEffectMonsters, 0x01); },
         Expand({{kSkipped, 0xFF, 14}, {kWatched, 0xFF, 4}, {kEffectMonsters, 0x01, 0x09}})},
        {"0x80 leaves 1 HP", 0x80, 2, 10, [] { SetW(kHp + 10, 0x0300); }, Expand({Word(kHp + 10, 0x0300, 1)})},
        {"0x88 unlinks", 0x88, 12, 4,
         [] {
             // The reverse of the 0x5C link: both link bytes return to 0xFF, bit 7 of the
             // attacker's variable is cleared with bit 0 kept, and member 4's bit returns to the
             // allowed set.
             SetB(kVariable + 12, 0x81);
             SetB(kLinkA + 12, 4);
             SetB(kLinkABack + 4, 12);
         },
         Expand({{kVariable + 12, 0x81, 0x01}, {kLinkA + 12, 4, 0xFF}, {kLinkABack + 4, 12, 0xFF}, {kAllowedParty, 0, 0x04}})},
        {"0x98 fills MP", 0x98, 2, 10, [] { SetW(kMaxMp + 10, 0x0123); },
         Expand({{kUpdate + 10, 0, 0x80}, Word(kMp + 10, 0, 0x0123)})},
        {"0xA8 refused by the formation: miss with message 4", 0xA8, 2, 10,
         [] {
             // Three members would be enough, so the refusal here comes from formation bit 3
             // alone.
             SetB(kFormationFlags, 0x08);
             SetB(kPartyCount, 3);
         },
         Expand({{kMessage, 0xFF, 4}, Word(kSkip, 0, 0x0200), Word(kMissed, 0, 0x0200)})},
        {"0xA8 with one party member: miss with message 4", 0xA8, 2, 10, [] { SetB(kPartyCount, 1); },
         Expand({{kMessage, 0xFF, 4}, Word(kSkip, 0, 0x0200), Word(kMissed, 0, 0x0200)})},
        {"0xA8 requests the early end", 0xA8, 2, 10,
         [] {
             // 0xF7 sets all the formation bits except bit 3, and a party of 2 is one more than
             // the refused count, so both conditions pass narrowly. The 0x20 at kAdd2 + 3 is
             // 0x2000 in the attacker's word.
             SetB(kFormationFlags, 0xF7);
             SetB(kPartyCount, 2);
         },
         Expand({{kAdd2 + 3, 0, 0x20}, {kEndRequest, 0, 4}})},
        {"0xAC with every class doubled or cancelled: miss, no message", 0xAC, 2, 10,
         [] {
             SetB(kDouble + 10, 0x0F);
             SetB(kCancelled, 0xF0);
         },
         Miss(10)},
        {"0xAC doubles the one class left", 0xAC, 2, 10,
         [] {
             // 0x0F is already doubled and 0xB0 cancelled, which leaves 0x40, bit 6, so the
             // message is 0x0B + 6 = 0x11. The chosen bit is added to the doubled classes and
             // removed from the halved, absorbed and nullified ones, whose other bits stay. A draw
             // is spent even with a single candidate.
             SetB(kDouble + 10, 0x0F);
             SetB(kCancelled, 0xB0);
             SetB(kHalve + 10, 0xFF);
             SetB(kAbsorb + 10, 0x40);
             SetB(kNullify + 10, 0x41);
         },
         Expand({{kMessage, 0xFF, 0x0B + 6},
                 {kDouble + 10, 0x0F, 0x4F},
                 {kHalve + 10, 0xFF, 0xBF},
                 {kAbsorb + 10, 0x40, 0},
                 {kNullify + 10, 0x41, 0x01},
                 Word(0x020000EE, 0, 0x40)}),
         1},
        {"0xB6 marks the target's next hit", 0xB6, 2, 10, [] { BtlActBoostFlags[5] = 7; },
         Expand({{kBoostFlagChange + 5, 7, 1}})},
        {"0xAE with bit 2: miss", 0xAE, 2, 10, [] { SetB(kFlags2 + 10, 0x04); }, Miss(10)},
        {"0xAE lifts the update bit", 0xAE, 2, 10, [] { SetB(kUpdate2 + 10, 0x05); },
         Expand({{kMessage, 0xFF, 0x13}, {kUpdate2 + 10, 0x05, 0x01}, {kPassEnabled, 0xFF, 0}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fresh();
        Prepare();
        // Row 0xB6 leaves a mark in this array, so it is cleared for each row and once more after
        // the loop.
        std::fill(std::begin(BtlActBoostFlags), std::end(BtlActBoostFlags), 0);
        if (row.setup) row.setup();
        EXPECT_EQ(Run(row.effect, row.attacker, row.target), row.changes);
        EXPECT_EQ(Draws(), row.draws);
    }
    std::fill(std::begin(BtlActBoostFlags), std::end(BtlActBoostFlags), 0);
}

TEST_F(SpecialEffectA, ACoinAddsABoostAndWithStatusBit15ThreeMoreAndADisplay) {
    struct Case {
        const char* what;
        uint8_t draw;
        uint16_t status2;
        uint8_t b5;
        uint8_t boost, b5After, b6After;
    };
    // The draws 0x80 and 0x81 differ in bit 0 alone. Heads adds one boost; status bit 15 adds
    // three more, 1 + 3 = 4, and sets kB5 to 8 and kB6 to 0, but only while kB5 is still 0. With 3
    // already there, the single boost is all that happens.
    const Case cases[] = {
        {"tails", 0x80, 0x8000, 0, 0, 0, 0x33},
        {"heads", 0x81, 0x0000, 0, 1, 0, 0x33},
        {"heads with bit 15", 0x81, 0x8000, 0, 4, 8, 0x00},
        {"heads with bit 15 and a command", 0x81, 0x8000, 3, 1, 3, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetW(kStatus2 + 10, c.status2);
        SetB(kB5, c.b5);
        SetB(kB6, 0x33);
        SetB(kB7, 0x01);
        ForceNextRandom(c.draw);
        Run(0x10, 2, 10);
        EXPECT_EQ(B(kBoost), c.boost);
        EXPECT_EQ(B(kB5), c.b5After);
        EXPECT_EQ(B(kB6), c.b6After);
        EXPECT_EQ(Draws(), 1);
    }
}

TEST_F(SpecialEffectA, QueuedActionForTheTargetUnlessItsRecordForbidsIt) {
    // The mask holds two bits, 0x0300, while target 10 owns just 0x0200. The queued entry must
    // carry the whole mask, which shows that its targets come from kMask and not from Y.
    SetW(kMask, 0x0300);
    Run(0x20, 2, 10);
    EXPECT_EQ(B(kGlobalHead), 127);
    EXPECT_EQ(W(kWords + 2 * 127), 0x0A27);
    EXPECT_EQ(W(kTargets + 2 * 127), 0x0300);
    EXPECT_EQ(B(kMessage), 0xFF);
}

TEST_F(SpecialEffectA, APendingActionGoesInFrontOfTheTargetsOwnChain) {
    struct Case {
        const char* what;
        uint8_t oldHead;
        uint8_t link;
    };
    for (const Case& c : {Case{"empty chain", 0xFF, 127}, Case{"chain of entry 5", 5, 5}}) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        // The new entry 127 becomes the head and links to the old one, here 5. With an empty chain
        // it links to itself, which marks the end. The 0x55 values planted below show that the
        // entry's old targets and wait are cleared.
        SetB(kHead + 4, c.oldHead);
        if (c.oldHead != 0xFF) SetB(kLinks + c.oldHead, c.oldHead);
        SetW(kTargets + 2 * 127, 0x5555);
        SetB(kWaits + 2 * 127, 0x55);
        Run(0x26, 2, 4);
        EXPECT_EQ(B(kHead + 4), 127);
        EXPECT_EQ(B(kLinks + 127), c.link);
        EXPECT_EQ(W(kWords + 2 * 127), 0x0016);
        EXPECT_EQ(W(kTargets + 2 * 127), 0);
        EXPECT_EQ(B(kWaits + 2 * 127), 0);
        EXPECT_EQ(B(kUpdate + 4), 0x01);
    }
    // A full pool: the update is asked for, nothing is chained.
    Fresh();
    Prepare();
    // Linking each entry to itself leaves none of the 128 free. The exact comparison then proves
    // that the head and the links stay as they were.
    for (uint32_t e = 0; e < 128; ++e) SetB(kLinks + e, e);
    const std::vector<ByteChange> changes = Run(0x26, 2, 4);
    EXPECT_EQ(changes, Expand({{kUpdate + 4, 0, 0x01}}));
}

TEST_F(SpecialEffectA, NewClassesAreTwoDifferentBits) {
    // Steps of 17 run from 0 to 255 exactly, sixteen draws in all. Nullify must be the complement
    // of the doubled bit, so a doubled 0x01 gives 0xFE, and the absorbed bit lies inside it. Halve
    // must not change.
    for (uint32_t draw = 0; draw < 256; draw += 17) {
        Fresh();
        Prepare();
        SetB(kHalve + 10, 0x5A);
        ForceNextRandom(static_cast<uint8_t>(draw));
        Run(0x4C, 2, 10);
        const uint8_t doubled = B(kDouble + 10), absorbed = B(kAbsorb + 10);
        EXPECT_EQ(__builtin_popcount(doubled), 1) << draw;
        EXPECT_EQ(__builtin_popcount(absorbed), 1) << draw;
        EXPECT_EQ(doubled & absorbed, 0) << draw;
        EXPECT_EQ(B(kNullify + 10), doubled ^ 0xFF) << draw;
        EXPECT_EQ(B(kHalve + 10), 0x5A);
    }
}

TEST_F(SpecialEffectA, HitRateRollKeepsOrWithdrawsTheAttacksStatuses) {
    struct Case {
        uint8_t draw, rate;
        uint16_t add1, add2;
    };
    // The statuses stay when the draw is below the rate: 0x4F against 0x50 keeps them, an equal
    // draw does not. So a rate of 0xFF can still fail and a rate of 0 cannot succeed. Withdrawing
    // clears just the attack's own bits: 0x0F0F without 0x000C is 0x0F03.
    for (const Case& c : {Case{0x4F, 0x50, 0x0F0F, 0xF0F0}, Case{0x50, 0x50, 0x0F03, 0xF0F0}, Case{0xFF, 0xFF, 0x0F03, 0xF0F0},
                          Case{0x00, 0x00, 0x0F03, 0xF0F0}}) {
        Fresh();
        Prepare();
        SetB(kHitRate, c.rate);
        SetW(kStatusA, 0x000C);
        SetW(kStatusB, 0x0000);
        SetW(kAdd1 + 10, 0x0F0F);
        SetW(kAdd2 + 10, 0xF0F0);
        ForceNextRandom(c.draw);
        Run(0x7E, 2, 10);
        EXPECT_EQ(W(kAdd1 + 10), c.add1) << int(c.draw);
        EXPECT_EQ(W(kAdd2 + 10), c.add2) << int(c.draw);
    }
}

TEST_F(SpecialEffectA, RandomAmountIsOneToEightTimes256) {
    SetB(kEffect, 0x94);
    // The low three bits of the draw decide: 0 gives 0x0100, 7 gives 0x0800, and 0xFF gives 0x0800
    // again. The amount is reset in each pass so that an earlier result cannot stand in for a new
    // one.
    for (uint32_t draw = 0; draw < 256; ++draw) {
        ForceNextRandom(static_cast<uint8_t>(draw));
        SetW(kAmount, 0x1234);
        EmuSetX(2);
        EmuSetY(10);
        BtlActRunSpecialEffectA();
        EXPECT_EQ(W(kAmount), ((draw & 7) + 1) * 0x100) << draw;
    }
}

TEST_F(SpecialEffectA, GivingLifeForMpEmptiesTheAttackerAndFillsTheTarget) {
    SetW(kHp + 12, 500);
    SetW(kMp + 12, 40);
    SetW(kMaxMp + 4, 99);
    // Attacker 12 pays with both HP and MP, and its own bit, 0x0400, enters the removed set. The
    // target gets its maximum MP, 99, not the 40 the attacker had.
    Run(0x40, 12, 4);
    EXPECT_EQ(W(kHp + 12), 0);
    EXPECT_EQ(W(kMp + 12), 0);
    EXPECT_EQ(W(kRemoved), 0x0400);
    EXPECT_EQ(W(kMp + 4), 99);
}

TEST_F(SpecialEffectA, LeavingTogetherTakesTheAttackerOutAndNotesItOnTheTarget) {
    // Zeroed so that the whole note shows as a change: target 10 is number 5, and with 0x80 added
    // it reads 0x85. The target shares the status requests, but only the attacker's bit enters the
    // removed and taken-out sets.
    SetB(kNote + 2, 0);
    // Both the attacker and the target are asked to take the knock-out statuses 0x0080 and
    // 0x2000 of the two add words; the attacker's note names the target, its number with
    // this action's marker.
    EXPECT_EQ(Run(0xA0, 2, 10), Expand({Word(kRemoved, 0, 0x0002),
                                        {kNote + 2, 0, 0x85},
                                        {kTakenOut, 0, 0x02},
                                        {kAdd1 + 2, 0, 0x80},
                                        {kAdd1 + 10, 0, 0x80},
                                        {kAdd2 + 1 + 2, 0, 0x20},
                                        {kAdd2 + 1 + 10, 0, 0x20}}));
}

}  // namespace
}  // namespace special_effects_a_test
