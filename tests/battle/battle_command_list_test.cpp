// A party member's battle command list: rewrites, substitutions, availability checks, the
// targeting bytes and the MP of members without magic.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "support/rom_image.h"

namespace battle_command_list_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;

using Commands = std::array<uint8_t, 4>;

constexpr uint32_t kX = 4;  // party slot 2
constexpr uint32_t kList = 0x02002046;
// Record 3 is deliberately not the party slot, 2. A routine that computed the record from the slot
// instead of reading the offset at 0x02003010 + X would miss the commands written here.
constexpr uint32_t kRecordOffset = 37 * 3;
constexpr uint32_t kRecord = 0x02001600 + kRecordOffset;
constexpr uint32_t kCommandTable = 0x0862A5D8;
constexpr uint32_t kRestricted = 0x02003EBB;
constexpr uint32_t kEndFlags = 0x02003EBC;
constexpr uint32_t kSubstitutionBits = 0x020011D6;
constexpr uint32_t kSpellCount = 0x020000F6;
constexpr uint32_t kBeast = 0x020000F7;

// Gives a distinct, nonzero byte for commands 0x00 to 0x7F (0x40 to 0xBF), so a wrong table row
// shows up and the 0 of a removed command can't be mistaken for a table value.
uint8_t Targeting(uint8_t c) { return static_cast<uint8_t>(0x40 + c); }

class CommandListTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Table rows are two bytes wide and the targeting byte is the second, hence 2 * c + 1.
        for (uint32_t c = 0; c < 0x80; ++c) RomImageSandbox::At(kCommandTable + 2 * c + 1) = Targeting(c);
        SetW(0x02003010 + kX, kRecordOffset);
        SetW(0x02003C08 + kX, 321);
        SetW(0x02003C30 + kX, 654);
        // The record holds the same two MP values as the battle copy, which lets a test tell
        // zeroing the battle copy apart from zeroing the record.
        SetW(kRecord + 13, 321);
        SetW(kRecord + 15, 654);
        // One usable spell and no beast (0xFF) is the default, so command 0x02 survives its check
        // unless a test changes these.
        SetB(kSpellCount, 1);
        SetB(kBeast, 0xFF);
    }

    // Builds the list of a member with character id `id`, the record's commands and first
    // status byte; answers the four commands as written.
    static Commands Build(uint8_t id, Commands commands, uint8_t status = 0) {
        SetB(0x02003ED8 + kX, id);
        SetB(kRecord + 20, status);
        for (uint32_t i = 0; i < 4; ++i) SetB(kRecord + 22 + i, commands[i]);
        // The routine runs twice with different junk around X.lo, entering with X = 0x9604 and
        // then 0x6904. X.hi is neither kept nor undefined, so it must come out the same from both
        // runs; A may hold anything.
        CallUnderContract(BtlSetBuildCommandList, Regs(0, kX),
                          Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
        Commands out{};
        for (uint32_t i = 0; i < 4; ++i) {
            // An entry is three bytes: the command twice, then its targeting byte. A removed
            // command is 0xFF in both copies with targeting 0.
            const uint8_t c = B(kList + 3 * i);
            out[i] = c;
            EXPECT_EQ(B(kList + 3 * i + 1), c) << i;
            EXPECT_EQ(B(kList + 3 * i + 2), c < 0x80 ? Targeting(c) : 0) << i;
        }
        return out;
    }

private:
    RomImageSandbox rom_;
};

// Status 0x08 turns 0x00 into 0x1D and removes 0x05. A restricted battle turns the first 0x00 into
// 0x02 and removes a later 0x00 or 0x02, so magic appears once. The new layout lifts the
// restriction for character 3 unless the status is set, but not for 0x0C, whose 0x02 already in
// the list makes both 0x00 entries disappear.
TEST_F(CommandListTest, StatusAndRestrictedBattlesRewriteTheCommands) {
    struct Case {
        const char* what;
        uint8_t id, status, restricted;
        int newLayout;
        Commands in, out;
    } const cases[] = {
        {"plain", 3, 0, 0, 0, {0x00, 0x02, 0x01, 0x05}, {0x00, 0x02, 0x01, 0x05}},
        {"status", 3, 0x08, 0, 0, {0x00, 0x02, 0x01, 0x05}, {0x1D, 0x02, 0x01, 0xFF}},
        {"restricted", 3, 0, 1, 0, {0x00, 0x02, 0x01, 0x05}, {0x02, 0xFF, 0x01, 0xFF}},
        {"restricted, new layout", 3, 0, 1, 1, {0x00, 0x02, 0x01, 0x05}, {0x00, 0x02, 0x01, 0x05}},
        {"status, new layout", 3, 0x08, 1, 1, {0x00, 0x02, 0x01, 0x05}, {0x02, 0xFF, 0x01, 0xFF}},
        {"0x0C restricted, magic noted", 0x0C, 0, 1, 1, {0x12, 0x00, 0x02, 0x00}, {0x12, 0xFF, 0x02, 0xFF}},
        {"0x0C restricted, two fights", 0x0C, 0, 1, 0, {0x12, 0x00, 0x00, 0x01}, {0x12, 0x02, 0xFF, 0x01}},
        {"0x0C under status only", 0x0C, 0x08, 0, 0, {0x12, 0x00, 0x02, 0x00}, {0x12, 0x1D, 0x02, 0x1D}},
        {"0x0B fights with 0x10", 0x0B, 0x08, 0, 0, {0x10, 0x01, 0x12, 0x04}, {0x1D, 0x01, 0x12, 0xFF}},
        {"0x10 of another character", 0x0A, 0x08, 0, 0, {0x10, 0x01, 0x12, 0x04}, {0xFF, 0x01, 0x12, 0xFF}},
    };
    // The options belong to a singleton outside emulated RAM, which the fixture doesn't restore,
    // so the layout is saved here and put back after the loop.
    MobileOptionView& options = cMobileAdditionalParam::GetInstance()->Options();
    const uint8_t saved = options.GetCommandLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetB(kRestricted, c.restricted);
        options.SetCommandLayout(static_cast<uint8_t>(c.newLayout));
        EXPECT_EQ(Build(c.id, c.in, c.status), c.out);
    }
    options.SetCommandLayout(saved);
}

TEST_F(CommandListTest, EquipmentSubstitutesCommandsBeforeTheChecks) {
    // With these bits set, 0x00, 0x05, 0x0D and 0x0F become 0x16, 0x06, 0x0E and 0x18, and 0x02
    // becomes 0x17.
    SetB(kSubstitutionBits, 0x08 | 0x04 | 0x40 | 0x10 | 0x20);
    EXPECT_EQ(Build(3, {0x00, 0x05, 0x0D, 0x0F}), (Commands{0x16, 0x06, 0x0E, 0x18}));
    // Magic becomes 0x17, kept with a usable spell, removed without spells and beast.
    SetW(0x02003C08 + kX, 321);
    EXPECT_EQ(Build(3, {0x02, 0x01, 0xFF, 0xFF}), (Commands{0x17, 0x01, 0xFF, 0xFF}));
    // MP still at 321 shows that 0x17 counts as a magic command just as 0x02 does.
    EXPECT_EQ(W(0x02003C08 + kX), 321);
    // The beast is still 0xFF from SetUp, so with no spells 0x17 has nothing to offer and is
    // removed.
    SetB(kSpellCount, 0);
    EXPECT_EQ(Build(3, {0x02, 0x01, 0xFF, 0xFF}), (Commands{0xFF, 0x01, 0xFF, 0xFF}));
    // The record keeps its own commands.
    EXPECT_EQ(B(kRecord + 22), 0x02);
    SetB(kSubstitutionBits, 0);
    EXPECT_EQ(Build(3, {0x00, 0x05, 0x0D, 0x0F}), (Commands{0x00, 0x05, 0x0D, 0x0F}));
}

// What counts is the list after the checks: a 0x02 removed for lack of spell and beast no longer
// protects the MP, while 0x0C does so without either.
TEST_F(CommandListTest, MembersWithoutAMagicCommandFightWithoutMp) {
    struct Case {
        const char* what;
        Commands in;
        uint8_t spells, beast;
        bool keepsMp;
    } const cases[] = {
        {"no magic command", {0x00, 0x01, 0x05, 0xFF}, 1, 0xFF, false},
        {"magic with a spell", {0x00, 0x02, 0x05, 0xFF}, 1, 0xFF, true},
        {"magic with a phantom beast", {0x02, 0x01, 0x05, 0xFF}, 0, 4, true},
        {"magic without either", {0x02, 0x01, 0x05, 0xFF}, 0, 0xFF, false},
        {"command 0x0C", {0x0C, 0x01, 0x05, 0xFF}, 0, 0xFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have zeroed the battle MP, so both values are written again before
        // the next build.
        SetW(0x02003C08 + kX, 321);
        SetW(0x02003C30 + kX, 654);
        SetB(kSpellCount, c.spells);
        SetB(kBeast, c.beast);
        Build(3, c.in);
        EXPECT_EQ(W(0x02003C08 + kX), c.keepsMp ? 321 : 0);
        EXPECT_EQ(W(0x02003C30 + kX), c.keepsMp ? 654 : 0);
        // Bit 0 records that a magic-type command was kept; it agrees with whether the MP
        // survives.
        EXPECT_EQ(B(0x020000F8) & 1, c.keepsMp ? 1 : 0);
        EXPECT_EQ(W(kRecord + 13), 321);
        EXPECT_EQ(W(kRecord + 15), 654);
    }
}

// Command 0x03 needs bit 0x04 in the end flags and the same bit clear in the battle flags. When
// both are set it is removed as used up, which also sets 0x08 in the member's byte and writes 0xFF
// to 0x02001CF6. The trailing 0x00 stays as it is, so battle flag 0x04 does not trigger the
// restricted rewrite.
TEST_F(CommandListTest, BattleFlagsDecideCommands03_11And13) {
    struct Case {
        const char* what;
        uint8_t endFlags, battleFlags, flags11, kinds13;
        Commands out;
        bool used;
    } const cases[] = {
        {"none allowed", 0x00, 0x00, 0x00, 0, {0xFF, 0xFF, 0xFF, 0x00}, false},
        {"all allowed", 0x04, 0x00, 0x02, 1, {0x03, 0x11, 0x13, 0x00}, false},
        {"0x03 used up", 0x04, 0x04, 0x00, 0, {0xFF, 0xFF, 0xFF, 0x00}, true},
        {"second flag alone", 0x00, 0x04, 0x00, 0, {0xFF, 0xFF, 0xFF, 0x00}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetB(kEndFlags, c.endFlags);
        SetB(kRestricted, c.battleFlags);
        SetB(0x020011E4, c.flags11);
        SetB(0x02001D4C, c.kinds13);
        // The preset 0x40 shows that the used-up mark is merged in, giving 0x48, and does not
        // replace the byte.
        SetB(0x02003DE9 + kX, 0x40);
        SetB(0x02001CF6, 0x12);
        EXPECT_EQ(Build(3, {0x03, 0x11, 0x13, 0x00}), c.out);
        EXPECT_EQ(B(0x02003DE9 + kX), c.used ? 0x48 : 0x40);
        EXPECT_EQ(B(0x02001CF6), c.used ? 0xFF : 0x12);
    }
}

// The check takes its command from the top of the emulated stack and the member from two
// bytes below it, as the list step pushes them.
TEST_F(CommandListTest, CheckReadsItsStackOperands) {
    SetB(kEndFlags, 0x04);
    SetB(kRestricted, 0x04);
    const uint32_t s = EmuStackPointer;
    emu::Push<8>(6);     // the member
    emu::Push<8>(0x00);  // its flags
    emu::Push<8>(0x03);  // the command
    // X picks the check by row, two per row: 0 is the check for command 0x03, and 10 further down
    // is row 5.
    emu::Put<16>(emu::kX, 0);
    BtlSetCheckCommand();
    // The result replaces the command in its stack slot. The flags and the member below it must be
    // intact, and the caller removes the three bytes itself.
    EXPECT_EQ(emu::PullRaw<8>(), 0xFF);
    EXPECT_EQ(emu::PullRaw<8>(), 0x00);
    EXPECT_EQ(emu::PullRaw<8>(), 6);
    EXPECT_EQ(EmuStackPointer, s);
    // The mark lands at offset 6, the member taken from the stack, although X was 0 on entry.
    EXPECT_EQ(B(0x02003DE9 + 6), 0x08);

    // Row 5 keeps 0x0C and marks the magic-type command.
    SetB(0x020000F8, 0);
    emu::Push<8>(2);
    emu::Push<8>(0x00);
    emu::Push<8>(0x0C);
    emu::Put<16>(emu::kX, 10);
    BtlSetCheckCommand();
    EXPECT_EQ(emu::PullRaw<8>(), 0x0C);
    emu::PullRaw<16>();
    EXPECT_EQ(B(0x020000F8), 1);
}

}  // namespace

}  // namespace battle_command_list_test
