// The AI script interpreter over several runs of one slot: sections, conditions, pauses,
// restricted runs, the instructions that queue with and without preparation, and scripts
// that never end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"
#include "monster_data_support.h"

namespace ai_script_test {

namespace {

using battletest::IndexBefore;
using battletest::OwnBit;

constexpr uint32_t kOwner = 10;
constexpr uint16_t kStart = 0x0003;  // the caller's starting targets

// The owner's command value sum, which the action preparation adds each prepared command to.
constexpr uint32_t kOwnerSum = 0x0200322C + kOwner;

class AiScriptTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (uint32_t y = 8; y <= 18; y += 2) SetW(0x02001FF9 + y, 0x0001);  // every monster slot filled
        BtlResetScriptFaults();
    }

    struct Slot {
        uint16_t pointer = 0x0100, resume = 0;
        uint8_t pause = 0xFF;
    };

    // One run as a caller makes it: the slot in, the resume pointer and section back.
    void Run(Slot& slot, uint16_t mode = 0) {
        SetW(0x020000F0, slot.pointer);
        SetW(0x020000F2, slot.resume);
        SetB(0x020000F4, slot.pause);
        SetW(0x020000B8, kStart);
        SetW(0x02003A98, mode);
        EmuSetX(kOwner);
        BtlRunCombatantScript();
        EXPECT_EQ(EmuGetX(), kOwner);
        slot.resume = W(0x020000F2);
        slot.pause = B(0x020000F5);
    }

    // The owner's action queue, (action word, target mask) per entry, emptied.
    std::vector<std::pair<uint16_t, uint16_t>> TakeQueue() {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        uint8_t e = B(0x020032CC + kOwner);
        for (int i = 0; i < 128 && (e & 0x80) == 0; ++i) {
            out.emplace_back(W(0x02003420 + 2u * e), W(0x02003520 + 2u * e));
            const uint8_t next = B(0x02003184 + e);
            SetB(0x02003184 + e, 0xFF);
            if (next == e) break;
            e = next;
        }
        SetB(0x020032CC + kOwner, 0xFF);
        return out;
    }
    std::vector<uint16_t> TakeWords() {
        std::vector<uint16_t> out;
        for (const auto& [word, mask] : TakeQueue()) out.push_back(word);
        return out;
    }

    battletest::MonsterData data_;
};

using Words = std::vector<uint16_t>;

TEST_F(AiScriptTest, ASectionWithoutConditionsQueuesItsActionsWithTheStartingTargets) {
    data_.Script(0x0100, "atk 10\natk 36\nend\natk 20\nstop");
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeQueue(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x1002, kStart}, {0x3619, kStart}}));
    EXPECT_EQ(slot.pause, 0xFF);
}

TEST_F(AiScriptTest, AFailingConditionSkipsToTheNextSectionWithTheStartingTargetsBack) {
    data_.Script(0x0100,
                 "target 31\n"  // monster slot 1 as the default
                 "if 00 00 00\n"
                 "atk 01\nend\n"
                 "atk 02\nend\nstop");
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeQueue(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x0202, kStart}}));
    // A section that holds keeps the targets it chose.
    data_.Script(0x0200, "target 31\nif 80 00 00\natk 01\nend\nstop");
    slot = Slot{0x0200};
    Run(slot);
    EXPECT_EQ(TakeQueue(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x0102, OwnBit(10)}}));
}

TEST_F(AiScriptTest, PausesQueueOneStepARunAndTheEndForgetsThePause) {
    data_.Script(0x0100, "if 80 00 00\natk 01\npause\natk 02\npause\natk 03\nend\nstop");
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0102}));
    EXPECT_EQ(slot.pause, 0);
    EXPECT_EQ(slot.resume, 0x0106);
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0202}));
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0302}));
    EXPECT_EQ(slot.pause, 0xFF);
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0102}));
}

TEST_F(AiScriptTest, APausedSectionWithoutConditionsQueuesItsFirstActionsAgainBeforeResuming) {
    data_.Script(0x0100, "atk 01\npause\natk 02\npause\natk 03\nend\nstop");
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0102}));
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0102, 0x0202}));
}

TEST_F(AiScriptTest, AResumedSectionIsNotTestedAgainAfterEarlierSectionsFail) {
    data_.Script(0x0100,
                 "if 00 00 00\natk 05\nend\n"
                 "if 0D 00 01\natk 01\npause\natk 02\nend\nstop");  // battle variable 0 at least 1
    SetB(0x02003EB0, 1);
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0102}));
    EXPECT_EQ(slot.pause, 1);
    SetB(0x02003EB0, 0);
    Run(slot);
    EXPECT_EQ(TakeWords(), (Words{0x0202}));
}

TEST_F(AiScriptTest, RestrictedRunsSkipAtTheFirstActionUnlessConditions18Or28LiftTheMode) {
    data_.Script(0x0100,
                 "if 80 00 00\natk 01\nend\n"  // holds, skipped at its action
                 "if 12 01 00\natk 02\nend\n"  // 18 lifts the mode, then fails
                 "atk 03\nend\n"               // restricted again
                 "if 1C 00 00\natk 04\nend\nstop");
    Slot slot;
    Run(slot, 0xFFFF);
    EXPECT_EQ(TakeWords(), (Words{0x0402}));

    SetB(0x02003A73, 0x01);  // monster slot 0 loaded and gone: condition 18 with p1 1 holds
    data_.Script(0x0200, "atk 01\nend\nif 12 01 00\natk 02\nend\nstop");
    slot = Slot{0x0200};
    Run(slot, 0x00FF);
    EXPECT_EQ(TakeWords(), (Words{0x0202}));
}

TEST_F(AiScriptTest, DirectQueueInstructionsCarryTheirOwnCommandArgumentAndMask) {
    struct Case {
        const char* line;
        uint16_t word, mask;
    };
    const Case cases[] = {
        {"cmd20 07 03 81", 0x0720, 0x8103}, {"cmd21 07 03", 0x0721, 0x2203}, {"cmd24 07 03 41", 0x0724, 0x4103},
        {"cmd24 07 03 00", 0x0724, OwnBit(kOwner) | 0x03}, {"cmd2e 07 03", 0x072E, 0x2203},
        {"cmd2f 07 03 81", 0x072F, 0x8103}, {"cmd2b 07 03 81", 0x072B, 0x8103},
        {"cmd30 07 03", 0x0730, 0x2203},  // the three-byte ones take the next opcode, 0x22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        data_.Script(0x0100, std::string(c.line) + "\natk 22\nend\nstop");
        SetB(kOwnerSum, 0);
        Slot slot;
        Run(slot);
        const auto queue = TakeQueue();
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue[0], std::make_pair(c.word, c.mask));
        EXPECT_EQ(queue[1].first, 0x2202);
        EXPECT_EQ(B(kOwnerSum), 0x20) << "only the attack is prepared: command 2's value, once";
    }
}

TEST_F(AiScriptTest, Command23KeepsTheMaskThePreviousActionLeft) {
    data_.Script(0x0100, "cmd2f 01 05 00\ncmd23 09\nend\nstop");
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeQueue(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x012F, 0x0005}, {0x0923, 0x0005}}));
}

TEST_F(AiScriptTest, RandomPicksOfFEQueueNothingAndOtherPicksQueueWithPreparation) {
    struct Case {
        const char* line;
        uint8_t drawn;  // 0x00 picks b1, 0x60 b2, 0xFF b3
        Words words;
    };
    const Case cases[] = {
        {"pick3 FE FE FE", 0x60, {}},          {"pick3 10 FE 37", 0xFF, {0x3719}},
        {"cmds3 FE 05 06", 0x00, {}},          {"cmds3 FE 05 06", 0x60, {0x0005}},
        {"pickv 00 FE FE", 0xFF, {}},          {"pickv 00 21 FE", 0x00, {0x2101}},
        {"pickv 00 21 22", 0x60, {0x2101}},    {"pickv 04 21 22", 0xFF, {0x2208}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        data_.Script(0x0100, std::string(c.line) + "\natk 01\nend\nstop");
        SetB(0x020000BE, IndexBefore(c.drawn));
        Slot slot;
        Run(slot);
        Words expected = c.words;
        expected.push_back(0x0102);
        EXPECT_EQ(TakeWords(), expected);
    }
}

TEST_F(AiScriptTest, AnOwnerWithStatusBit13QueuesItsAttacksWithoutTargets) {
    SetW(0x02003EE4 + kOwner, 0x2000);
    data_.Script(0x0100, "atk 01\nend\nstop");
    SetB(kOwnerSum, 0);
    SetW(0x02003A7A, 0xEEEE);
    Slot slot;
    Run(slot);
    EXPECT_EQ(TakeQueue(), (std::vector<std::pair<uint16_t, uint16_t>>{{0x0102, 0}}));
    EXPECT_EQ(W(0x02003A7A), 0x0102) << "the word prepared as the substitution left it";
    EXPECT_EQ(B(kOwnerSum), 0x20) << "prepared for the owner (X)";
}

TEST_F(AiScriptTest, AttackNumbersMapToTheirRangesCommand) {
    // Each row's lower bound and the number below it.
    const std::pair<uint8_t, uint16_t> cases[] = {
        {0x00, 0x0002}, {0x35, 0x3502}, {0x36, 0x3619}, {0x50, 0x5019}, {0x51, 0x5102}, {0x54, 0x5402},
        {0x55, 0x5507}, {0x5C, 0x5C07}, {0x5D, 0x5D0A}, {0x64, 0x640A}, {0x65, 0x6502}, {0x7C, 0x7C02},
        {0x7D, 0x7D09}, {0x81, 0x8109}, {0x82, 0x821B}, {0x83, 0x831D}, {0x8A, 0x8A1D}, {0x8B, 0x8B0C},
        {0xED, 0xED0C}, {0xEE, 0xEE00}, {0xEF, 0xEF00}, {0xF0, 0xF002}, {0xFF, 0xFF02}};
    for (const auto& [n, word] : cases) {
        const battletest::After after = battletest::CallUnderContract(
            BtlAttackToActionWord, battletest::Regs(n), battletest::Contract().Reads(battletest::kALo).Keeps(battletest::kX).Undefined(battletest::kY | battletest::kCarry));
        EXPECT_EQ(after.regs.a, word) << int(n);
    }
}

TEST_F(AiScriptTest, TheSectionScanStepsOverInstructionsAndAPauseIsOneByte) {
    struct Case {
        const char* bytes;
        uint8_t marker;
        uint16_t after;
    };
    const Case cases[] = {{"db FD FE", 0xFE, 0x0102}, {"db F2 FE FE FE FF", 0xFF, 0x0105},
                          {"db 10 F3 FF FF FE", 0xFE, 0x0105}, {"db FC 00 00 00 F1 FE FF", 0xFF, 0x0107}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        data_.Script(0x0100, c.bytes);
        EmuSetX(0x0100);
        BtlScanForSectionEnd();
        EXPECT_EQ(EmuGetA() & 0xFF, c.marker);
        EXPECT_EQ(EmuGetX(), c.after);
    }
    // Every instruction from 0xF0 to 0xFC is stepped over by its own length: operands of
    // 0xFE are not taken for a section end, and the 0xFF right behind is.
    const uint8_t lengths[] = {4, 2, 4, 3, 4, 4, 4, 2, 3, 4, 4, 3, 4};
    for (uint32_t op = 0xF0; op <= 0xFC; ++op) {
        SCOPED_TRACE(op);
        const uint32_t length = lengths[op - 0xF0];
        std::string bytes = std::string("db ") + "0123456789ABCDEF"[op >> 4] + "0123456789ABCDEF"[op & 15];
        for (uint32_t i = 1; i < length; ++i) bytes += " FE";
        data_.Script(0x0100, bytes + " FF FE");
        EmuSetX(0x0100);
        BtlScanForSectionEnd();
        EXPECT_EQ(EmuGetA() & 0xFF, 0xFF);
        EXPECT_EQ(EmuGetX(), 0x0100 + length + 1);
    }
}

TEST_F(AiScriptTest, FetchingReadsFourBytesWhateverTheInstructionsLength) {
    data_.Script(0x0100, "end\natk 01\natk 02\natk 03");
    EmuSetX(0x0100);
    EmuFlags = 1;
    BtlFetchScriptBytes();
    EXPECT_EQ(EmuGetA() & 0xFF, 0xFE);
    EXPECT_EQ(EmuGetX(), 0x0100);
    EXPECT_EQ(EmuFlags & 1, 1u);
    EXPECT_EQ(W(0x02003A2C), 0x01FE);
    EXPECT_EQ(W(0x02003A2E), 0x0302);
}

// A script area without section ends: the skip's scan stops after one pass over the area,
// a run of conditions that always hold stops after its fetch budget; both end as at 0xFF.
TEST_F(AiScriptTest, ScriptsThatNeverEndAreCutShortAndReported) {
    // The scan's offset wraps round the area: a marker right before its start is the
    // last byte of the one pass, and is still found.
    data_.Script(0x00FF, "db FF");
    EmuSetX(0x0100);
    BtlScanForSectionEnd();
    EXPECT_EQ(EmuGetA() & 0xFF, 0xFF);
    EXPECT_EQ(EmuGetX(), 0x0100);
    EXPECT_EQ(BtlGetScriptFaults().endlessScan, 0u);
    data_.Script(0x00FF, "db 00");

    Slot slot;  // the zero-filled area: attacks 0x00 everywhere
    Run(slot, 0xFFFF);
    EXPECT_EQ(slot.pause, 0xFF);
    EXPECT_EQ(BtlGetScriptFaults().endlessScan, 1u);
    EXPECT_TRUE(TakeQueue().empty());

    std::string conditions;
    for (int i = 0; i < 0x4000; ++i) conditions += "if 80 00 00\n";
    data_.Script(0x0000, conditions);
    slot = Slot{0x0000};
    Run(slot);
    EXPECT_EQ(slot.pause, 0xFF);
    EXPECT_EQ(BtlGetScriptFaults().endlessRun, 1u);
}

TEST(AiScriptAssembler, RefusesALineWhoseBytesDisagreeWithTheLengthTable) {
    EXPECT_TRUE(battletest::AssembleScript("if 80 00 00\ncmd21 01 02\npause").ok());
    for (const char* bad : {"if 80 00", "cmd21 01 02 03", "atk F0", "pause 01", "target", "jump 01"})
        EXPECT_FALSE(battletest::AssembleScript(bad).ok()) << bad;
    EXPECT_EQ(battletest::AssembleScript("atk 10\ncmd21 07 03").bytes, (std::vector<uint8_t>{0x10, 0xF3, 0x07, 0x03}));
}

}  // namespace

}  // namespace ai_script_test
