// The tests' animation script assembler: the lengths of the commands whose length depends on
// their operands, 16-bit labels inside the script's bank, refusals that name the line, and a
// labelled script planted in the ROM image and played by the animation player.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../../tools/anim_script_asm.h"
#include "battle_player/anim_frame_log.h"
#include "battle_player/command_script_assembler.h"
#include "game/battle_display/battle_animation_player.h"
#include "support/rom_image.h"
#include "wram/battle.h"

namespace command_script_assembler_test {

using command_script_assembler::AssembleCommandScript;

TEST(CommandScriptAssembler, MeasuresTheFormsThatDependOnTheirOperands) {
    struct Case {
        std::string_view line;
        bool ok;
    };
    const Case cases[] = {
        {"cmd D1 20", true},                        // the ordinary 0xD1
        {"cmd D1 20 01", false},
        {"cmd D1 84 40 60 01", true},               // the wipe window of the native family
        {"cmd D1 84 40", false},
        {"cmd D1 8C 05", true},
        {"cmd C7 06 10 20", true},                  // sub-command 6: two operands
        {"cmd C7 06 10", false},
        {"cmd C7 01", true},
        {"cmd C7 86 10 20", true},                  // only bits 0-6 of the sub-command count
        {"cmd C7 7F", true},                        // above 0x11 acts as 0x11
        {"cmd C7 0B 01 02 03", true},
        {"cmd C5 02 1111 2222 3333", true},         // count n, then n + 1 addresses
        {"cmd C5 02 1111 2222", false},
        {"cmd EB 1234 5678", true},
        {"cmd EB 12", false},
        {"cmd F0 0010 0020 0030 0040 0050", true},
        {"cmd F3 0010 0020 0030 0040", false},
        {"cmd FE 21", true},
        {"cmd FF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AssembleCommandScript({c.line}).ok(), c.ok) << c.line;
}

TEST(CommandScriptAssembler, LabelsAreSixteenBitAddressesInTheBank) {
    const animasm::Program p = animasm::Assemble(0xC2, 0xFFFE, {
        "top: cmd 89 01   ; loop start",
        "     db 05",
        "next:",
        "     cmd FA @top",
        "     cmd F8 @next @far",
        "far: db FF",
    });
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p["top"], 0xFFFE);
    EXPECT_EQ(p["next"], 0x0001) << "wraps inside the bank";
    EXPECT_EQ(p["far"], 0x0009);
    EXPECT_EQ(p.bytes, (std::vector<uint8_t>{0x89, 0x01, 0x05, 0xFA, 0xFE, 0xFF, 0xF8, 0x01, 0x00, 0x09, 0x00, 0xFF}));
}

TEST(CommandScriptAssembler, RefusalsNameTheLineAndARefusedScriptIsNotPlanted) {
    for (auto lines : {std::vector<std::string_view>{"db 01", "cmd FA @nowhere"},
                       std::vector<std::string_view>{"a: db 01", "a: db 02"},
                       std::vector<std::string_view>{"db 01", "cmd 84"},
                       std::vector<std::string_view>{"db 01", "cmd @a 00"}}) {
        const animasm::Program p = animasm::Assemble(0x7F, 0x2000, lines);
        EXPECT_FALSE(p.ok()) << lines[1];
        EXPECT_TRUE(p.bytes.empty());
        EXPECT_NE(p.error.find("line 2 \"" + std::string(lines[1]) + "\""), std::string::npos) << p.error;
        EXPECT_THROW(animasm::Plant(p), std::invalid_argument);
    }
}

// A loop, a sub-script call and a jump, assembled with labels in ROM bank 0xC2 and played.
class AssembledScriptPlayback : public anim_frame_log::AnimPlayerTest {
protected:
    RomImageSandbox rom_;
};

TEST_F(AssembledScriptPlayback, LoopCallAndJumpRunAsWritten) {
    const animasm::Program p = animasm::AssembleAndPlant(0xC2, 0x8010, {
        "      cmd 89 02",
        "      db 01",
        "      cmd 8A",
        "      cmd BF @sub",
        "      cmd FA @tail",
        "sub:  db 02",
        "      cmd C0",
        "tail: db 03 FF",
    });
    ASSERT_TRUE(p.ok()) << p.error;
    StartSlot(9, 0x8010);
    SetSlotB(wram::kAnimSlotScriptBank, 9, 0xC2);
    BAnimPlay();
    ASSERT_EQ(frames, 7);
    const std::vector<uint8_t> shown = {1, 1, 1, 2, 3};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Spr(log[i], wram::kAnimSprFrame, 9), shown[i]) << i;
    EXPECT_EQ(SlotB(wram::kAnimSlotScriptBank, 9), 0xC2);
    EXPECT_EQ(SlotB(wram::kAnimSlotKind, 9), 0);
}

}  // namespace command_script_assembler_test
