// The fight commands: command 0's one chance of a special attack and command 6's ways of
// fighting.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "action_fixture.h"
#include "common/pending_call.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletest::fight_commands_test {
namespace {

constexpr uint32_t kCommand = 0x020000B5, kArgument = 0x020000B6, kMask = 0x020000B8;
constexpr uint32_t kCharacter = 0x02003ED8, kStatus1 = 0x02003EE4, kStepHigh = 0x02003A3F, kUsed = 0x02003F2F;
constexpr uint32_t kWeaponRepeat = 0x02003413, kRecord1 = 0x02003CD0, kRecord2 = 0x02003CD1, kPartyTargets = 0x02003A74;
constexpr uint32_t kPower = 0x020011A6, kSlotPower = 0x02003B68;

class FightCommands : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    static void Prepare() {
        SetOwnBits();
        for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
        SetB(0x02003A72, 0);
        SetB(kWeaponRepeat, 0xFF);
    }
    static void Run(uint8_t command, uint32_t y) {
        SetB(kCommand, command);
        EmuSetX(command * 2);
        EmuSetY(y);
        BtlActRunCommand();
    }
};

// The seen partner of option 0 and the power it resolves with.
uint32_t g_x, g_y;
uint8_t g_power, g_request;
void SeeResolution() {
    g_x = EmuGetX() & 0xFF;
    g_y = EmuGetY() & 0xFF;
    g_power = EmuMapRead8(kPower);
    g_request = EmuMapRead8(0x02003DFD + 4);
}

TEST_F(FightCommands, Command0TestsInOrderAndDrawsOnlyAfterTheTargetTest) {
    struct Case {
        const char* what;
        uint32_t y;
        uint8_t character, step;
        uint16_t status, mask;
        uint8_t drawn, usedBefore;
        bool draws, converts;
        uint8_t usedAfter;
    } const cases[] = {
        {"converts", 2, 5, 3, 0x0200, 0x0100, 0x30, 0x00, true, true, 0x02},
        {"12 gives 11", 2, 12, 3, 0x0200, 0x0100, 0x00, 0x00, true, true, 0x02},
        {"a monster", 8, 5, 3, 0x0200, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"too early", 2, 5, 2, 0x0200, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"status", 2, 5, 3, 0x0210, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"no monster targeted", 2, 5, 3, 0x0200, 0x00FF, 0x00, 0x00, false, false, 0x00},
        {"draw", 2, 5, 3, 0x0200, 0x0100, 0x01, 0x00, true, false, 0x00},
        {"chance used", 2, 5, 3, 0x0200, 0x0100, 0x00, 0x02, true, false, 0x02},
        {"11 uses the chance", 2, 11, 3, 0x0200, 0x0100, 0x00, 0x01, true, false, 0x03},
        {"13 uses the chance", 2, 13, 3, 0x0200, 0x0100, 0x00, 0x00, true, false, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetB(kCharacter + c.y, c.character);
        SetB(kStepHigh, c.step);
        SetW(kStatus1 + c.y, c.status);
        SetW(kMask, c.mask);
        SetB(kUsed, c.usedBefore);
        SetB(kRecord1 + c.y, 0);
        SetB(kRecord2 + c.y, 0);
        PendingSetAction("BtlActRunSpecialEffectB", SeeResolution);
        ForceNextRandom(c.drawn);
        const int drawsBefore = Draws();
        SetB(kArgument, 0);
        g_power = 0;
        Run(0, c.y);
        if (!c.draws) EXPECT_EQ(Draws(), drawsBefore);
        EXPECT_EQ(B(kUsed), c.usedAfter);
        if (c.converts) {
            EXPECT_NE(B(kWeaponRepeat), 0);
            EXPECT_EQ(B(0x02003410), c.character == 12 ? 0xFB : 0xF0 | c.character);
        } else {
            EXPECT_EQ(B(kWeaponRepeat), 0);  // the plain fight of command 0
        }
    }
}

TEST_F(FightCommands, Command6ChoosesByTheWeightsOfItsMask) {
    struct Case {
        uint8_t record1, record2, partyTargets;
        std::array<int, 4> counts;  // options 0 to 3
    } const cases[] = {
        {0, 0, 0x03, {0, 0, 96, 160}},
        {0xC6, 0, 0x03, {96, 0, 64, 96}},
        {0xC6, 0, 0x01, {0, 0, 96, 160}},  // nobody else to join
        {0, 0xC5, 0x03, {0, 96, 64, 96}},
        {0xC5, 0xC6, 0x03, {64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.record1) << " " << int(c.record2) << " " << int(c.partyTargets));
        std::array<int, 4> counts{};
        for (int r = 0; r < 256; ++r) {
            Fresh();
            Prepare();
            SetB(kCharacter + 0, 13);
            SetB(kRecord1, c.record1);
            SetB(kRecord2, c.record2);
            SetB(kPartyTargets, c.partyTargets);
            ForceNextRandom(static_cast<uint8_t>(r));
            Run(6, 0);
            const uint8_t command = B(kCommand);
            if (B(kWeaponRepeat) == 6) ++counts[3];
            else if (command == 0x23) ++counts[2];
            else if (B(0x02003410) == 0x54) ++counts[1];
            else if (command == 0x24) ++counts[0];
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(FightCommands, OthersAlwaysFightPlainly) {
    for (const uint32_t y : {0u, 12u}) {
        Fresh();
        Prepare();
        SetB(kCharacter + y, 12);
        SetB(kRecord1 + y, 0xC5);
        SetW(0x02003C58 + y, y == 12 ? 1 : 0);
        SetB(0x02003A70, 0x55);
        PendingSetAction("BtlActRunSpecialEffectB", SeeResolution);
        Run(6, y);
        EXPECT_EQ(B(kWeaponRepeat), 6) << y;
    }
}

TEST_F(FightCommands, APartnerJoinsWithSaturatedPower) {
    struct Case {
        uint8_t actorPower, partnerPower1, partnerPower2, partnerCharacter, want;
    } const cases[] = {
        {10, 20, 30, 3, 60}, {10, 20, 30, 10, 61}, {200, 30, 30, 3, 0xFF}, {0, 0xFF, 0x01, 3, 0xFF}, {0, 0xFF, 0x00, 10, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.actorPower) << " + " << int(c.partnerPower1) << " + " << int(c.partnerPower2));
        Fresh();
        Prepare();
        SetB(kCharacter + 0, 13);
        SetB(kRecord1, 0xC6);
        SetB(kPartyTargets, 0x05);  // the actor and member 2
        SetB(kSlotPower + 0, c.actorPower);
        SetB(kSlotPower + 1, 0);
        SetB(kSlotPower + 4, c.partnerPower1);
        SetB(kSlotPower + 5, c.partnerPower2);
        SetB(kCharacter + 4, c.partnerCharacter);
        SetW(kStatus1 + 4, 0xA000);
        SetB(0x02003DFD + 4, 0x01);
        g_x = g_y = 0xEE;
        PendingSetAction("BtlActRunSpecialEffectB", SeeResolution);
        ForceNextRandom(0xFF);  // row 4: the last 96 numbers pick option 0
        Run(6, 0);
        EXPECT_EQ(B(kCommand), 0x24);
        EXPECT_EQ(g_power, c.want);
        EXPECT_EQ(g_request, 0xA1);  // the partner's statuses are asked off
        EXPECT_EQ(g_x, 4u);  // the partner attacks
    }
}

}  // namespace
}  // namespace battletest::fight_commands_test
