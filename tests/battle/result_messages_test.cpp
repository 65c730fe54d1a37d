// Battle messages of the results: the display script that graphics command 4 plays, and the
// registers a caller keeps across the request.
#include "battle_results_support.h"
#include "game/battle/battle_setup.h"

namespace result_messages_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using namespace resultstest;

// Sends message numbers through BtlSetShowBattleMessage and checks the script that gets played:
// the number becomes its second byte, and number 255 plays nothing.
class ResultMessages : public ResultsTest {};

TEST_F(ResultMessages, MessageGoesIntoTheDisplayScriptOfCommandFour) {
    for (const uint16_t message : {0, 39, 254}) {
        SCOPED_TRACE(message);
        PlayLog().clear();
        SetB(kDisplayScript + 2, 0x5A);
        SetB(kDisplayScript + 3, 0xA5);
        const Contract contract = Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA);
        // The contract lets the call read A's low byte alone, so the 0x77 above the message number
        // must have no effect.
        CallUnderContract(BtlSetShowBattleMessage, Regs(static_cast<uint16_t>(0x7700 | message)), contract);
        ASSERT_EQ(PlayLog().size(), 2u) << "once in each run";
        EXPECT_EQ(PlayLog()[0].script, (std::array<uint8_t, 5>{2, static_cast<uint8_t>(message), 0x5A, 0xA5, 0xFF}));
    }
}

TEST_F(ResultMessages, MessageNumber255SendsNothingAndLeavesTheScript) {
    for (uint32_t i = 0; i < 5; ++i) SetB(kDisplayScript + i, 0x10 + i);
    // The low byte 0xFF is the number here. The 0x12 above it shows that the test for 255 looks at
    // eight bits, not at the whole of A.
    EmuSetA(0x12FF);
    BtlSetShowBattleMessage();
    EXPECT_TRUE(PlayLog().empty());
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(B(kDisplayScript + i), 0x10 + i) << i;
}

}  // namespace

}  // namespace result_messages_test
