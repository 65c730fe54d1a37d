// The animation script interpreter: one handler per opcode byte with bytes above the last
// opcode running its handler, every opcode's operand count as the script pointer shows it,
// and operands and pointer moves that stay inside the script's 64 KB bank.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "common/pending_call.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace animation_interpreter_test {

using namespace anim_command_driver;
using anim_script::PointerMove;
using anim_script_assembler::AssembleAnimScript;

constexpr uint32_t kSlot = 0x30;  // slot 3

class AnimInterpreter : public AnimOpcodeTest {};

// Every opcode that only steps over its operands leaves the player's next fetch just past
// them; the operand bytes are 0xFF so that no count is met by accident. 0x9C waits for a
// button and is left out.
TEST_F(AnimInterpreter, EveryPlainOpcodeIsFollowedByTheByteAfterItsOperands) {
    for (uint32_t opcode = 0; opcode <= anim_script::kLastOpcode; ++opcode) {
        const anim_script::OpcodeOperands operands = anim_script::OperandsOf(opcode);
        if (operands.move != PointerMove::kOperands || opcode == 0x9C) continue;
        PlaceScript(0x1000, {0x00, static_cast<uint8_t>(opcode), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        SetPointer(0x1000);
        RunCommand0(kSlot);
        EXPECT_EQ(PointerOffset(), 0x1002u + operands.bytes) << "opcode 0x" << std::hex << opcode;
        EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank) << "opcode 0x" << std::hex << opcode;
    }
}

// Bytes 0xAD-0xFF do what 0xAC does, from the same state: the same work RAM, the same
// pointer. The effect has a monster target for 0xAC to mark.
TEST_F(AnimInterpreter, BytesAboveTheLastOpcodeRunItsHandler) {
    wram::kEffectMonsterTargets.Set(0x04);
    std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    auto run = [&](uint32_t byte) {
        std::memcpy(EmuMemory::WorkRam(), before.data(), before.size());
        PlaceScript(0x2000, {0x00, static_cast<uint8_t>(byte), 0x01, 0x02});
        SetPointer(0x2000);
        RunCommand0(kSlot);
        return std::vector<uint8_t>(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    };
    const auto reference = run(0xAC);
    for (uint32_t byte = 0xAD; byte <= 0xFF; ++byte) {
        const auto got = run(byte);
        // The opcode byte itself differs in the script; everything else is the same.
        std::vector<uint8_t> ram = got;
        ram[ScriptAddress(0x2001) - kEmuWorkRamBase] = 0xAC;
        EXPECT_TRUE(ram == reference) << "byte 0x" << std::hex << byte;
    }
}

// An opcode at the bank's last byte finds its operand at the bank's first byte, not in the
// next 64 KB; the pointer wraps with it and keeps its bank.
TEST_F(AnimInterpreter, OperandsPastTheBankEndAreReadFromItsStart) {
    PlaceScript(0xFFFE, {0x00, 0x57, 0x5A});  // the operand lands at offset 0x0000
    EmuMapWrite8(ScriptAddress(0xFFFF) + 1, 0xA5);  // the byte after the bank
    SetPointer(0xFFFE);
    RunCommand0(kSlot);
    EXPECT_EQ(ppu::kW34Sel.Get(), 0x5A);
    EXPECT_EQ(PointerOffset(), 0x0001u);
    EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);

    // A jump whose address word straddles the bank end.
    PlaceScript(0xFFFB, {0x00, 0x32, 0x34, 0x12, 0x78, 0x56});  // t1's high byte at 0x0000
    EmuMapWrite8(ScriptAddress(0xFFFF) + 1, 0xEE);
    EmuMapWrite8(wram::kAnimSlotFlip + kSlot, 1);  // takes t1
    SetPointer(0xFFFB);
    RunCommand0(kSlot);
    EXPECT_EQ(PointerOffset(), 0x5678u);
    EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
}

// The tests' assembler keeps scripts honest: an opcode line with the wrong number of
// operand bytes is refused.
TEST(AnimScriptAssembler, RefusesLinesThatDisagreeWithTheOperandCounts) {
    const auto good = AssembleAnimScript({"op 72 05", "db 01 02", "op 32 1234 5678", "op 6D", "op F0"});
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.bytes, (std::vector<uint8_t>{0x00, 0x72, 0x05, 0x01, 0x02, 0x00, 0x32, 0x34, 0x12, 0x78, 0x56,
                                                0x00, 0x6D, 0x00, 0xF0}));
    for (const char* bad : {"op 72", "op 6D 01", "op 32 1234", "op 9B 0001 0002 0003", "op", "op 72 5", "xx 01",
                            "db"}) {
        const auto refused = AssembleAnimScript({"op 6D", bad});
        EXPECT_FALSE(refused.ok()) << bad;
        EXPECT_TRUE(refused.bytes.empty()) << bad;
    }
}

}  // namespace animation_interpreter_test
