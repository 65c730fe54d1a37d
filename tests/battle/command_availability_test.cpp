// Command and list availability: the disabled bit rotated into byte 1 of the battle-menu
// and list entries by the statuses, command bits, meter and current amount.
#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace command_availability_test {

namespace {

using namespace statetest;
constexpr uint32_t kCommandBits = 0x02003BA4, kAmount = 0x02003C08;
// Member X's menu starts at kMenus + 6 * X, which is 12 bytes per member as offsets go up by two.
constexpr uint32_t kMenus = 0x0200202E, kMeter = 0x02001CF6, kRedraw = 0x02003A58, kEntry0Off = 0x02003F2E;
constexpr uint32_t kRomCommands = 0x0862A5D8;
// The list is outside the range that Snapshot copies, which ends before 0x02004000, so its bytes
// have to be checked directly.
constexpr uint32_t kList = 0x02006000;

class AvailabilityTest : public CombatantStateTest {
protected:
    void SetUp() override {
        CombatantStateTest::SetUp();
        for (uint32_t c = 0; c < 0x80; ++c) savedRom_[c] = B(kRomCommands + 2 * c);
        // The first byte of each two-byte table entry is cleared so that no command counts as
        // usable under the restriction unless a row plants it. TearDown puts the saved bytes back,
        // since the table is shared with other tests.
        for (uint32_t c = 0; c < 0x80; ++c) SetB(kRomCommands + 2 * c, 0);
    }
    void TearDown() override {
        for (uint32_t c = 0; c < 0x80; ++c) SetB(kRomCommands + 2 * c, savedRom_[c]);
        CombatantStateTest::TearDown();
    }
    // Member x's menu: the command in entry 0, empty positions after it, every byte 1 at 0.
    static void Menu(uint32_t x, uint8_t command) {
        const uint32_t menu = kMenus + 6 * x;
        for (uint32_t e = 0; e < 4; ++e) {
            // An entry is three bytes: the command, the availability bits and an extra byte. The
            // extra byte starts as the marker 0x11 to show whether the update wrote it.
            SetB(menu + 3 * e, e == 0 ? command : 0xFF);
            SetB(menu + 3 * e + 1, 0x00);
            SetB(menu + 3 * e + 2, 0x11);
        }
    }
    static void List(uint32_t x) {
        SetW(kListPointer + x, kList & 0xFFFF);
        // The lists have 89 entries; the 90th is a guard behind them. Byte 1 starts at 0x01, so an
        // entry that was shifted reads 0x00 or 0x80 and one that was missed still reads 0x01.
        for (uint32_t k = 0; k < 90; ++k) {
            SetB(kList + 4 * k, 0x10);
            SetB(kList + 4 * k + 1, 0x01);
            SetB(kList + 4 * k + 3, 0x00);
        }
    }

private:
    uint8_t savedRom_[0x80] = {};
};

// Status bit 5 restricts a member to commands whose table byte has 0x04, and bit 11 disables 0x02,
// 0x0C and 0x17. Being usable under the restriction does not lift a command's own rule: 0x03 still
// needs a meter of 16. Commands 0x00 and 0x06 get the extra byte 0x4E when bit 0 of the stat word
// is set, but the restricted row shows it left alone.
TEST_F(AvailabilityTest, EachCommandFollowsItsRule) {
    struct Case {
        const char* what;
        uint8_t command;
        uint16_t status1, commandBits, statBits;
        uint8_t meter, rom;
        bool disabled;
        uint8_t extra;
    } const cases[] = {
        {"ordinary", 0x01, 0, 0, 0, 0, 0, false, 0x11},
        {"empty position", 0x81, 0, 0xFFFF, 0, 99, 0x04, true, 0x11},
        {"meter 15", 0x03, 0, 0, 0, 15, 0, true, 0x11},
        {"meter 16", 0x03, 0, 0, 0, 16, 0, false, 0x11},
        {"0x0B without bit 7", 0x0B, 0, 0x7F7F, 0, 0, 0, true, 0x11},
        {"0x0B low bit 7", 0x0B, 0, 0x0080, 0, 0, 0, false, 0x11},
        {"0x0B high bit 7", 0x0B, 0, 0x8000, 0, 0, 0, false, 0x11},
        {"0x07 without bit 1", 0x07, 0, 0xFDFD, 0, 0, 0, true, 0x11},
        {"0x07 high bit 1", 0x07, 0, 0x0200, 0, 0, 0, false, 0x11},
        {"0x0C under bit 11", 0x0C, 0x0800, 0, 0, 0, 0, true, 0x11},
        {"0x17 under bit 11", 0x17, 0x0800, 0, 0, 0, 0, true, 0x11},
        {"0x02 under bit 11", 0x02, 0x0800, 0, 0, 0, 0, true, 0x11},
        {"0x02", 0x02, 0xF7FF & ~0x0020, 0, 0, 0, 0, false, 0x11},
        {"0x06", 0x06, 0, 0, 0x0000, 0, 0, false, 0x11},
        {"0x06 extra byte", 0x06, 0, 0, 0x0001, 0, 0, false, 0x4E},
        {"0x00 extra byte", 0x00, 0, 0, 0x0001, 0, 0, false, 0x4E},
        {"restricted", 0x01, 0x0020, 0, 0, 0, 0x00, true, 0x11},
        {"restricted, usable", 0x01, 0x0020, 0, 0, 0, 0x04, false, 0x11},
        {"restricted 0x03 usable, meter 15", 0x03, 0x0020, 0, 0, 15, 0x04, true, 0x11},
        {"restricted 0x06 extra byte", 0x06, 0x0020, 0, 0x0001, 0, 0x00, true, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu(4, c.command);
        SetW(kStatus1 + 4, c.status1);
        SetW(kCommandBits + 4, c.commandBits);
        SetW(kStatBits + 4, c.statBits);
        SetB(kMeter, c.meter);
        // The mask keeps the index inside the 128 saved entries. For the empty position 0x81 it
        // plants a usable entry 1, and the position must be disabled all the same.
        SetB(kRomCommands + 2 * (c.command & 0x7F), c.rom);
        EmuSetX(4);
        BtlUpdateCommandAvailability();
        EXPECT_EQ(B(kMenus + 24 + 1), c.disabled ? 0x80 : 0x00);
        EXPECT_EQ(B(kMenus + 24 + 2), c.extra);
        for (uint32_t e = 1; e < 4; ++e) EXPECT_EQ(B(kMenus + 24 + 3 * e + 1), 0x80);  // empty positions
        SetB(kRomCommands + 2 * (c.command & 0x7F), 0);
    }
}

// The byte shifts right with the new result entering at bit 7 and the oldest bit dropping out:
// 0x01 becomes 0x00 when enabled, 0x80 when disabled, then 0x40 when enabled again. Bit 7 is
// therefore the current state.
TEST_F(AvailabilityTest, EachUpdateRotatesANewBitInAndMarksTheRedraw) {
    Menu(6, 0x03);
    SetB(kMenus + 36 + 1, 0x01);
    SetW(kOwn + 6, 0x0008);
    SetB(kRedraw, 0x01);
    SetB(kMeter, 200);
    EmuSetX(6);
    EmuSetY(0x55);
    EmuFlags = 2;
    const uint32_t sp = EmuStackPointer;
    BtlUpdateCommandAvailability();
    EXPECT_EQ(B(kMenus + 36 + 1), 0x00);
    SetB(kMeter, 3);
    BtlUpdateCommandAvailability();
    EXPECT_EQ(B(kMenus + 36 + 1), 0x80);
    SetB(kMeter, 16);
    BtlUpdateCommandAvailability();
    EXPECT_EQ(B(kMenus + 36 + 1), 0x40);
    // The member's own bit 0x08 is added to the mark 0x01 already there, so another member's
    // pending redraw is not lost.
    EXPECT_EQ(B(kRedraw), 0x09);
    EXPECT_EQ(EmuGetX(), 6);
    // Y comes back as the combatant offset, not as the 0x55 planted before the call. The list
    // update further down keeps Y instead.
    EXPECT_EQ(EmuGetY(), 6);
    EXPECT_EQ(EmuFlags, 2u);
    EXPECT_EQ(EmuStackPointer, sp);
}

TEST_F(AvailabilityTest, ACombatantWithoutAMenuChangesNothing) {
    // Offsets 8 and 18 are monsters, and 3 is an odd offset that belongs to no combatant.
    for (uint32_t x : {8u, 18u, 3u}) {
        const std::vector<uint8_t> before = Snapshot();
        EmuSetX(x);
        BtlUpdateCommandAvailability();
        EXPECT_EQ(Differences(Snapshot(), before), "") << x;
        EXPECT_EQ(EmuGetX(), x);
    }
}

// A cost equal to the amount is affordable. Amounts of 255 and 0x100 act like 254 in these rows:
// cost 254 passes and cost 255 does not. Entry 0x23 is exempt from the restriction but still has
// to be affordable.
TEST_F(AvailabilityTest, ListEntriesWeighCostsAgainstTheCurrentAmount) {
    struct Case {
        const char* what;
        uint16_t amount, status1;
        uint8_t id, cost;
        bool disabled;
    } const cases[] = {
        {"cost = amount", 40, 0, 0x10, 40, false},
        {"cost above amount", 40, 0, 0x10, 41, true},
        {"amount 254, cost 254", 254, 0, 0x10, 254, false},
        {"amount 255, cost 254", 255, 0, 0x10, 254, false},
        {"amount 255, cost 255", 255, 0, 0x10, 255, true},
        {"amount 0x100, cost 255", 0x100, 0, 0x10, 255, true},
        {"amount 0x100, cost 0", 0x100, 0, 0x10, 0, false},
        {"empty", 99, 0, 0x90, 0, true},
        {"restricted", 99, 0x0020, 0x10, 0, true},
        {"restricted 0x23", 99, 0x0020, 0x23, 0, false},
        {"restricted 0x23 unaffordable", 99, 0x0020, 0x23, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is rebuilt for each row because the previous call shifted its availability
        // bytes.
        List(2);
        SetW(kAmount + 2, c.amount);
        SetW(kStatus1 + 2, c.status1);
        // Entry 0 has a switch of its own, cleared here so that it follows the cost rule like the
        // rest.
        SetB(kEntry0Off, 0);
        // The first two entries, one in the middle and the last, 88, would show a loop that starts
        // late or ends early.
        for (uint32_t k : {0u, 1u, 64u, 88u}) {
            SetB(kList + 4 * k, c.id);
            SetB(kList + 4 * k + 3, c.cost);
        }
        EmuSetX(2);
        BtlUpdateListAvailability();
        for (uint32_t k : {0u, 1u, 64u, 88u}) EXPECT_EQ(B(kList + 4 * k + 1), c.disabled ? 0x80 : 0x00) << k;
    }
}

TEST_F(AvailabilityTest, EveryListEntryShiftsAndEntryZeroFollowsItsSet) {
    List(0);
    SetW(kOwn + 0, 0x0001);
    SetW(kAmount + 0, 10);
    SetW(kStatus1 + 0, 0);
    SetB(kEntry0Off, 0x01);
    EmuSetX(0);
    EmuSetY(0x1234);
    EmuFlags = 1;
    BtlUpdateListAvailability();
    // The cost is 0 against an amount of 10, so the bit can come just from member 0's own bit in
    // the entry 0 set.
    EXPECT_EQ(B(kList + 1), 0x80);  // affordable, but switched off by the set
    for (uint32_t k = 1; k < 89; ++k) EXPECT_EQ(B(kList + 4 * k + 1), 0x00) << k;
    EXPECT_EQ(B(kList + 4 * 89 + 1), 0x01);  // the entry after the lists
    EXPECT_EQ(EmuGetX(), 0);
    EXPECT_EQ(EmuGetY(), 0x1234);
    EXPECT_EQ(EmuFlags, 1u);

    List(10);
    const std::vector<uint8_t> before = Snapshot();
    EmuSetX(10);
    BtlUpdateListAvailability();
    EXPECT_EQ(Differences(Snapshot(), before), "");
    // The snapshot does not reach the list, so this checks that the monster's planted list was not
    // shifted.
    EXPECT_EQ(B(kList + 1), 0x01);
}

}  // namespace

}  // namespace command_availability_test
