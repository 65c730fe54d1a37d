// The 16 x 8 multiplication, the model bytes and the remembered target mask.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "action_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"


namespace battletest::shared_action_routines_test {
namespace {

// Calls three low-level action routines directly and checks their results in registers and work
// RAM: a multiplication, the loading of model bytes for a combatant, and the target mask's memory.
// Inputs are planted at fixed addresses first, and the contracts state which registers a caller
// may rely on afterwards.
class SharedActionRoutines : public ActionTest {};

TEST_F(SharedActionRoutines, Multiply16By8GivesTheProductsUpperSixteenBitsAndItsBytes) {
    struct Case {
        uint16_t a;
        uint8_t m;
        uint32_t product;
    };
    for (const Case& c : {Case{0xFFFF, 0xFF, 0xFEFF01}, Case{0x1234, 0, 0}, Case{0x0100, 0x02, 0x000200},
                          Case{0x00FF, 0xFF, 0x00FE01}, Case{0x8001, 0x80, 0x400080}}) {
        SetB(0x020000E8, c.m);
        // Junk in the two bytes above the multiplier shows that they are overwritten even when the
        // product is 0.
        SetB(0x020000E9, 0x5A);
        SetB(0x020000EA, 0xA5);
        const After after = CallUnderContract(BtlActMultiply16By8, Regs(c.a), Contract().Reads(kA).Keeps(kX | kY | kCarry));
        // A receives the product without its low byte. 0x8001 x 0x80 is 0x400080, so A is 0x4000
        // and 0x80 stays at 0x020000E8.
        EXPECT_EQ(after.regs.a, c.product >> 8) << c.a << " x " << int(c.m);
        EXPECT_EQ(B(0x020000E8), c.product & 0xFF);
        EXPECT_EQ(W(0x020000E9), c.product >> 8);
    }
}

TEST_F(SharedActionRoutines, ModelBytesComeFromTheModelTables) {
    for (uint8_t n : {3, 255}) {
        Fresh();
        PlantRom(0x0871C238 + n, {{0, 0x44}});
        // Records are 32 bytes long. Record 255 starts at offset 8160, so an index worked out in
        // eight bits would read the wrong record.
        PlantRom(0x087379C0 + 32 * n, {{0, 0x55}});
        // The record's status fields: its word 0x11 shows that record n went to combatant 10.
        PlantRom(0x087379A6 + 32 * n, {{0x11, 0x34}, {0x12, static_cast<uint8_t>(n)}});
        SetW(0x02003C94 + 10, 0);
        SetStat(0x020033A8, 10, n);
        CallUnderContract(BtlActLoadCombatantModelBytes, Regs(0, 0, 10), Contract().Reads(kYLo).Keeps(kY | kCarry).Undefined(kA | kX));
        EXPECT_EQ(B(0x02003C81 + 10), 0x44) << int(n);
        EXPECT_EQ(B(0x02003CA8 + 10), 0x55);
        EXPECT_EQ(B(0x02003CA9 + 10), 0x55);
        EXPECT_EQ(W(0x02003C94 + 10), 0x0034 | n << 8) << "the status fields of record n applied to Y";
    }
}

TEST_F(SharedActionRoutines, NoModelForAnActorThatIsNoCombatant) {
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    // An index with bit 7 set stands for no combatant, and the whole of work RAM must stay as it
    // was.
    EmuSetY(0xFE);
    BtlActLoadCombatantModelBytes();
    EXPECT_EQ(0, std::memcmp(before.data(), EmuMemory::WorkRam(), before.size())) << "no model, no record step";
}

TEST_F(SharedActionRoutines, TheTargetMemoryKeepsOrRecalls) {
    // Bit 15 chooses keeping: the mask is stored and also joined to 0x02003A4E, where 0x0010 |
    // 0x0104 gives 0x0114.
    SetW(0x02003414, 0x8000);
    SetW(0x020000B8, 0x0104);
    SetW(0x02003A4E, 0x0010);
    After after = CallUnderContract(BtlActSwapTargetMemory, {}, Contract().Keeps(kX | kY | kCarry));
    EXPECT_EQ(W(0x02003A30), 0x0104);
    EXPECT_EQ(W(0x02003A4E), 0x0114);
    EXPECT_EQ(after.regs.a, 0x0104);

    // Recalling overwrites the mask even with nothing remembered.
    SetW(0x02003414, 0x7FFF);
    SetW(0x02003A30, 0);
    after = CallUnderContract(BtlActSwapTargetMemory, {}, Contract().Keeps(kX | kY | kCarry));
    EXPECT_EQ(W(0x020000B8), 0);
    EXPECT_EQ(after.regs.a, 0);
}

}  // namespace
}  // namespace battletest::shared_action_routines_test
