// The command fetch: the entry state every command routine gets, the command log, the native
// screen-effect family behind 0xD1, and commands 0x80-0x85.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_player/command_script_assembler.h"
#include "common/pending_call.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "native/battle_line_effects.h"
#include "render/programmed_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace command_dispatch_test {

using anim_command_driver::PlaceScript;
using anim_command_driver::PointerBank;
using anim_command_driver::PointerOffset;
using anim_command_driver::SetPointer;
using command_script_assembler::AssembleCommandScript;

// Feeds single commands to BAnimRunCommand and checks what the fetch leaves behind: the script
// pointer, X, the command log and the memory or effect state the command writes. Run assembles
// text lines into bytes, plants them, sets the pointer and registers and makes one call, so a test
// sees one command at a time. The pointer is expected on the last byte consumed, because the
// player's own step adds 1 afterwards. The last test checks the assembler alone.
constexpr uint32_t kSlot = 0x0230;  // slot 35
constexpr uint32_t kScript = 0x1000;

class CommandDispatchTest : public anim_command_driver::AnimOpcodeTest {
protected:
    void SetUp() override {
        AnimOpcodeTest::SetUp();
        // The screen-effect state is a host-side global, so it is saved, then zeroed; the tests
        // that expect fadeByte or waveFlags to be 0 rely on this.
        savedEffects_ = BattleLineEffectState;
        BattleLineEffectState = {};
        // The log outlives a single command, so it is emptied here and again in TearDown to keep
        // one test's entries from answering another's query.
        GfxClearEffectCues();
    }
    void TearDown() override {
        BattleLineEffectState = savedEffects_;
        GfxClearEffectCues();
        AnimOpcodeTest::TearDown();
    }

    // The script assembled at kScript and its first byte fetched for `slot` as the player
    // fetches it: A = the byte (the high byte `aHigh`), X = the slot.
    void Run(std::initializer_list<std::string_view> lines, uint32_t slot = kSlot, uint32_t aHigh = 0) {
        const auto script = AssembleCommandScript(lines);
        // A failed assertion leaves only Run, not the calling test, whose later checks then see
        // the state from before the call. The lines must give at least one byte, since bytes[0] is
        // read below.
        ASSERT_TRUE(script.ok()) << script.error;
        PlaceScript(kScript, script.bytes);
        SetPointer(kScript);
        // Both width entries are reset on each call, so a width changed by one command cannot
        // carry into the next Run.
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        // aHigh lets a test leave a non-zero upper half in A; the fetch decides on the full 16-bit
        // value, so 0x0184 is not command 0x84.
        emu::Put<16>(emu::kA, aHigh << 8 | script.bytes[0]);
        emu::Put<16>(emu::kX, slot);
        BAnimRunCommand();
    }
    static uint32_t X() { return emu::Get<16>(emu::kX); }

private:
    BattleLineEffectStateRecord savedEffects_{};
};

TEST_F(CommandDispatchTest, EveryCommandByteDispatchesAndIsLogged) {
    for (uint32_t byte = 0x80; byte <= 0xFE; ++byte) {
        if (byte == 0x83) continue;  // steps the native overlays; covered on its own
        SCOPED_TRACE(byte);
        // Without this, an entry logged by an earlier byte could satisfy the check for this one.
        GfxClearEffectCues();
        const char hex[] = "0123456789ABCDEF";
        // Plain db is used because cmd checks operand counts. The zero after 0xD1 keeps bit 7
        // clear, so that byte takes the ordinary, logged path rather than the native family.
        Run({"db " + std::string{hex[byte >> 4], hex[byte & 15]} + " 00 00 00 00"});
        EXPECT_EQ(X(), kSlot);
        EXPECT_TRUE(GfxHasEffectCue(static_cast<int>(byte)));
    }
}

// 0x7F, 0xC7 and a stale high byte in A go to the sub-commands, the log showing the low byte.
TEST_F(CommandDispatchTest, ByteSevenFAndAStaleHighByteRunTheSubCommands) {
    Run({"db 7F 11"});
    EXPECT_EQ(wram::kBattleFlagsF4B.Get(), 0x01u) << "sub-command 0x11 ran";
    EXPECT_EQ(PointerOffset(), kScript + 1) << "left on the sub-command byte";
    EXPECT_EQ(X(), kSlot);
    EXPECT_TRUE(GfxHasEffectCue(0xFF));

    wram::kBattleFlagsF4B.Set(0);
    Run({"db 84 11"}, kSlot, 0x01);
    EXPECT_EQ(wram::kBattleFlagsF4B.Get(), 0x01u) << "the operand is read as the sub-command";
    // Command 0x84 would have stored its operand, 0x11, as the frame time.
    EXPECT_EQ(B(wram::kAnimSlotFrameTime + kSlot), 0u) << "command 0x84 must not have run";

    // Starting from all ones shows that sub-command 0x0F clears bit 0 and keeps the other seven.
    wram::kBattleFlagsF52.Set(0xFF);
    Run({"db C7 0F"});
    EXPECT_EQ(wram::kBattleFlagsF52.Get(), 0xFEu) << "0xC7 runs sub-command 0x0F";
    EXPECT_EQ(X(), kSlot);
}

TEST_F(CommandDispatchTest, TheLogWrapsAfter256Entries) {
    Run({"cmd 85"});
    // One entry for 0x85 and 255 for 0x84 fill the log exactly; the 257th command then replaces
    // the oldest.
    for (int i = 0; i < 255; ++i) Run({"cmd 84 01"});
    Run({"cmd 80 00"});
    EXPECT_FALSE(GfxHasEffectCue(0x85)) << "the first entry is overwritten";
    EXPECT_TRUE(GfxHasEffectCue(0x80));
}

TEST_F(CommandDispatchTest, NativeFamilyDarkensWithTheHandlerOf80) {
    Run({"fx 8C 05"});
    // The fade byte is the operand with bit 7 set: 5 gives 0x85.
    EXPECT_EQ(BattleLineEffectState.fadeByte, 0x85u);
    EXPECT_EQ(PointerOffset(), kScript + 2) << "three bytes with the player's step";
    EXPECT_EQ(B(0x02000010), 5u);
    EXPECT_EQ(X(), kSlot);
    EXPECT_FALSE(GfxHasEffectCue(0xD1)) << "the family is not logged";
}

TEST_F(CommandDispatchTest, NativeFamilySetsUpTheWipeWindow) {
    // A marker value, since the darkening sub-command writes its operand to this byte; it must
    // survive here.
    SetB(0x02000010, 0x77);
    Run({"fx 84 40 60 01"});
    EXPECT_EQ(BattleLineEffectState.waveBaseX, 0x40);
    EXPECT_EQ(BattleLineEffectState.waveCentreLine, 0x60);
    EXPECT_EQ(BattleLineEffectState.waveFlags, 0x81u);
    EXPECT_EQ(BattleLineEffectState.waveAngle, 1);
    EXPECT_EQ(BattleLineEffectState.wavePhase, 0);
    EXPECT_EQ(PointerOffset(), kScript + 4);
    EXPECT_EQ(B(0x02000010), 0x77u) << "0x84 stores nothing in the direct page";
    EXPECT_EQ(X(), kSlot);
}

// A stale high byte in A makes every sub-command the darkening one, with one operand.
TEST_F(CommandDispatchTest, NativeFamilyWithAStaleHighByteDarkens) {
    Run({"fx 84 40 60 01"}, kSlot, 0x01);
    // 0x40 with bit 7 set gives 0xC0: the first operand is taken as the darkness, and 60 01 stay
    // unread for the fetch that follows.
    EXPECT_EQ(BattleLineEffectState.fadeByte, 0xC0u);
    EXPECT_EQ(BattleLineEffectState.waveFlags, 0u);
    EXPECT_EQ(PointerOffset(), kScript + 2);
}

TEST_F(CommandDispatchTest, D1WithoutBitSevenIsTheOrdinaryCommand) {
    Run({"db D1 20"});
    EXPECT_EQ(BattleLineEffectState.fadeByte, 0u);
    EXPECT_TRUE(GfxHasEffectCue(0xD1));
}

TEST_F(CommandDispatchTest, ExtendedOpcodeLeavesThePointerOnItsLastOperand) {
    Run({"cmd 80 1A 05"});
    EXPECT_EQ(PointerOffset(), kScript + 2);
    EXPECT_EQ(X(), kSlot);
}

// A byte above the last opcode runs the last opcode's handler: the effect's first target
// monster (monster 2, the lowest of the monster target bits) is marked for drawing, and
// nothing past the byte is consumed.
TEST_F(CommandDispatchTest, ExtendedOpcodeAboveTheLastRunsTheLastOnesHandler) {
    constexpr uint32_t kMonsterTargets = 0x02006111;
    constexpr uint32_t kMonsterEffectMask = 0x02006282;
    for (const char* line : {"db 80 AD 12 34", "db 80 FF 12 34"}) {
        // Bits 2 and 3 are set, so monster 2 is the first target: 0x01 gains 0x04 and becomes
        // 0x05, while monster 3's bit 0x08 stays clear. Both bytes are set again for each line
        // because the command changes the mask.
        SetB(kMonsterTargets, 0x0C);
        SetB(kMonsterEffectMask, 0x01);
        Run({line});
        EXPECT_EQ(B(kMonsterEffectMask), 0x05) << line;
        EXPECT_EQ(PointerOffset(), kScript + 1) << line;
        EXPECT_EQ(X(), kSlot) << line;
    }
}

struct PoseCase {
    uint32_t command, facing, facingXor;
    uint8_t pose;
};
TEST_F(CommandDispatchTest, FigurePoseFollowsTheFacing) {
    // Facing XOR facingXor picks the operand: 1 and 1 give 0, so the first pose 0x21; 1 and 0 give
    // 1, so the second, 0x42.
    for (const PoseCase& c : {PoseCase{0x81, 1, 1, 0x21}, {0x81, 1, 0, 0x42}, {0x82, 0, 0, 0x21}, {0x82, 0, 1, 0x42}}) {
        SCOPED_TRACE(c.command * 100 + c.facing * 10 + c.facingXor);
        // Command 0x81 poses the slot's actor and 0x82 its target, so only the field the command
        // reads is filled.
        SetB(c.command == 0x81 ? wram::kAnimSlotActor + kSlot : wram::kAnimSlotTarget + kSlot, 6);  // party figure 2
        SetB(wram::btl::kPartyNumberFlip + 6, c.facing);
        SetB(wram::kAnimSlotFacingXor + kSlot, c.facingXor);
        Run({c.command == 0x81 ? "cmd 81 21 42" : "cmd 82 21 42"});
        // Figure records lie 32 bytes apart, so figure 2 is at 2 x 32 = 64.
        EXPECT_EQ(B(wram::kPartyFigureFixedPose + 64), c.pose);
        EXPECT_EQ(wram::kSpriteUploadMark.Get(), 2u);
        EXPECT_EQ(B(0x02000010), 6u);
        EXPECT_EQ(PointerOffset(), kScript + 2);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(CommandDispatchTest, FigurePoseOfAMonsterOnlyConsumesItsOperands) {
    SetB(wram::kAnimSlotActor + kSlot, 0x80);
    const auto before = Bytes(0x02006180, 0x100);
    Run({"cmd 81 21 42"});
    EXPECT_EQ(Bytes(0x02006180, 0x100), before);
    EXPECT_EQ(wram::kSpriteUploadMark.Get(), 0u);
    // The operands must be skipped even when nothing is posed, or the player would fetch 0x21 as
    // the next script byte.
    EXPECT_EQ(PointerOffset(), kScript + 2);
}

// Distance (n AND 0x1F) + 1 and the direction in bits 5-7 move the slot (0xE5: 6 pixels up
// and to the right).
TEST_F(CommandDispatchTest, SlotStepHandsDistanceAndDirectionToTheMover) {
    EmuMapWrite16(wram::kAnimSlotX + kSlot, 100);
    EmuMapWrite16(wram::kAnimSlotY + kSlot, 100);
    Run({"cmd 83 E5"});
    // Both axes move the full 6 pixels; the distance is not shortened for a diagonal.
    EXPECT_EQ(EmuMapRead16(wram::kAnimSlotX + kSlot), 106);
    EXPECT_EQ(EmuMapRead16(wram::kAnimSlotY + kSlot), 94);
    EXPECT_EQ(B(0x02000010), 6u);
    EXPECT_EQ(B(0x02000012), 0xE5u);
    EXPECT_EQ(B(0x02000011), 0u);
    EXPECT_EQ(PointerOffset(), kScript + 1);
}

TEST_F(CommandDispatchTest, FrameTimeLeavesTheWait) {
    SetB(wram::kAnimSlotWait + kSlot, 9);
    Run({"cmd 84 03"});
    EXPECT_EQ(B(wram::kAnimSlotFrameTime + kSlot), 3u);
    EXPECT_EQ(B(wram::kAnimSlotWait + kSlot), 9u);
    EXPECT_EQ(PointerOffset(), kScript + 1);
    EXPECT_EQ(X(), kSlot);
}

// 0x85 has no operand: with the player's step the frame byte after it is next.
TEST_F(CommandDispatchTest, JumpToTheFromPointConsumesNoOperand) {
    SetW(wram::kAnimSlotFromX + kSlot, 0x1234);
    // A word with its top bit set shows that all 16 bits are copied, as a position left of or
    // above the screen needs.
    SetW(wram::kAnimSlotFromY + kSlot, 0xFF80);
    Run({"cmd 85", "db 10"});
    EXPECT_EQ(W(wram::kAnimSlotX + kSlot), 0x1234u);
    EXPECT_EQ(W(wram::kAnimSlotY + kSlot), 0xFF80u);
    EXPECT_EQ(PointerOffset(), kScript);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

// Pointer moves stay inside the script's bank.
TEST_F(CommandDispatchTest, PointerMovesNeverCarryIntoTheBank) {
    // This test does its own setup because Run plants scripts only at kScript. The command sits on
    // the bank's last byte, so its operand wraps round to offset 0.
    PlaceScript(0xFFFF, {0x84, 0x07});
    SetPointer(0xFFFF);
    emu::Put<16>(emu::kA, 0x84);
    emu::Put<16>(emu::kX, kSlot);
    BAnimRunCommand();
    EXPECT_EQ(B(wram::kAnimSlotFrameTime + kSlot), 7u) << "the operand is read from the bank's start";
    EXPECT_EQ(PointerOffset(), 0u);
    EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
}

TEST(CommandScriptAssembler, RefusesWrongLengthsAndUnknownCommands) {
    EXPECT_EQ(AssembleCommandScript({"cmd 81 01 02", "fx 84 40 60 01", "cmd 80 1A 05", "db 05 FF"}).bytes,
              (std::vector<uint8_t>{0x81, 1, 2, 0xD1, 0x84, 0x40, 0x60, 1, 0x80, 0x1A, 5, 5, 0xFF}));
    // The refusals include a missing operand (81 01), one too many (85 00), an fx byte without bit
    // 7 (20), an unknown word (zz) and a byte of three digits (123).
    for (std::string_view bad : {"cmd 81 01", "cmd 85 00", "fx 84 40", "fx 80", "fx 20 01", "cmd 80 1A",
                                 "cmd E4 07", "cmd 7F", "zz 01", "db 123"}) {
        SCOPED_TRACE(bad);
        const auto r = AssembleCommandScript({bad});
        EXPECT_FALSE(r.ok());
        // A refused script gives no bytes at all, so a partly assembled one cannot be planted by
        // mistake.
        EXPECT_TRUE(r.bytes.empty());
    }
}

}  // namespace command_dispatch_test
