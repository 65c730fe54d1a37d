// Event flags: the native operations, the two game routines with their register
// contracts, and the sixteen flag commands with their port exceptions.
#include "event_test_support.h"
#include "game/events/event_flags.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "support/hook_screens.h"

namespace flags_test {

namespace {

using Flags = EventTest;

TEST_F(Flags, TestSetClearByNumber) {
    struct Case {
        uint32_t n;
        uint32_t byte;
        uint8_t mask;
    };
    const Case cases[] = {{0, 0x02001E80, 0x01}, {0x1BF, 0x02001EB7, 0x80}, {0x1B5, 0x02001EB6, 0x20},
                          {1791, 0x02001F5F, 0x80}};
    for (const Case& c : cases) {
        EmuMapWriteByte(c.byte, 0x00);
        EXPECT_EQ(EvtTestFlag(c.n), 0);
        EvtSetFlag(c.n);
        EXPECT_EQ(Byte(c.byte), c.mask);
        EXPECT_EQ(EvtTestFlag(c.n), c.mask);  // the mask value, not 1
        EXPECT_EQ(EvtTestFlagMapped(static_cast<int>(c.n | 0x10000)), c.mask);  // low 16 bits
        EmuMapWriteByte(c.byte, 0xFF);
        EvtClearFlag(c.n);
        EXPECT_EQ(Byte(c.byte), 0xFF ^ c.mask);
    }
}

TEST_F(Flags, NumbersOutsideTheStoreNeverReachMemory) {
    // The bytes after each store are set, so a stray test would see them.
    for (uint32_t a = 0x02001F60; a < 0x02001F80; ++a) EmuMapWriteByte(a, 0xFF);
    for (uint32_t a = 0x02039260; a < 0x02039280; ++a) EmuMapWriteByte(a, 0xFF);
    for (uint32_t n : {1792u, 0xFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(EvtTestFlag(n), 0) << n;
        EvtSetFlag(n);
        EvtClearFlag(n);
    }
    EXPECT_EQ(EvtTestFlagMapped(1792), 0);
    EXPECT_EQ(EvtTestPortFlagMapped(128), 0);
    EXPECT_EQ(EvtTestPortFlagMapped(0x7FFF), 0);
    EvtClearFlagB(256);
    EvtClearFlagB(-1);
    EvtChangeFlagInArray(3, 256, 1);
    EvtChangeFlagInArray(4, 0, 1);
    EvtChangeFlagInArray(-1, 0, 1);
    for (uint32_t a = 0x02001E80; a < 0x02001F60; ++a) ASSERT_EQ(Byte(a), 0) << std::hex << a;
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
}

TEST_F(Flags, PortFlagsAndPages) {
    EmuMapWriteByte(0x02039250, 0x04);
    EXPECT_EQ(EvtTestPortFlag(130), 0x04);  // masked to flag 2
    EXPECT_EQ(EvtTestPortFlag(2), 0x04);
    EXPECT_EQ(EvtTestPortFlagMapped(2), 0x04);
    EXPECT_EQ(EvtTestPortFlagMapped(130), 0);  // not masked: outside the port flags
    EvtChangeFlagInArray(3, 175, 1);
    EXPECT_EQ(Byte(0x02001F55), 0x80);
    EvtChangeFlagInArray(3, 175, 0);
    EXPECT_EQ(Byte(0x02001F55), 0x00);
    EvtChangeFlagInArray(0, 9, 1);
    EXPECT_EQ(Byte(0x02001EE1), 0x02);
    EmuMapWriteByte(0x02001EE9, 0xFF);
    EmuMapWriteByte(0x02001EEA, 0xFF);
    EmuClearFlags76To80();  // the runtime's hook clears page-3 flags 76-80 through EvtClearFlagB
    EXPECT_EQ(Byte(0x02001EE9), 0x0F);
    EXPECT_EQ(Byte(0x02001EEA), 0xFE);
}

TEST_F(Flags, MarkPartyMembersReplacesBothBytes) {
    wram::kCurrentParty.Set(2);
    EmuMapWrite16(0x02001EB4, 0xFFFF);
    SetObjectParty(0, 0x41);
    SetObjectParty(1, 0x02);  // the presence bit is not tested
    SetObjectParty(9, 0x42);
    ObjMarkPartyMembers();
    EXPECT_EQ(Byte(0x02001EB4), 0x02);
    EXPECT_EQ(Byte(0x02001EB5), 0x02);
}

TEST_F(Flags, FindMapPosition) {
    const uint8_t empty[] = {0xFF, 0xFF, 0x01, 0x02};
    const uint8_t list[] = {0x01, 0x02, 0xFF, 0x10, 0x07, 0x07, 0xFF, 0xFF};
    EXPECT_EQ(EvtFindMapPosition(empty, 1, 2), 0);
    EXPECT_EQ(EvtFindMapPosition(list, 1, 2), 1);
    EXPECT_EQ(EvtFindMapPosition(list, 0xFF, 0x10), 1);
    EXPECT_EQ(EvtFindMapPosition(list, 7, 7), 1);
    EXPECT_EQ(EvtFindMapPosition(list, 2, 1), 0);
    EXPECT_EQ(EvtFindMapPosition(nullptr, 0, 0), 0);
}

TEST_F(Flags, TestFlagOrPortFlagRegisterContract) {
    struct Case {
        uint16_t a;
        uint32_t byte;
        uint8_t value;
        uint16_t aAfter;  // both halves
        uint16_t x, y;
        bool zero;
    };
    const Case cases[] = {
        {0x0003, 0x02001E80, 0x08, 0x0008, 3, 0, false},
        {0x4003, 0x02039250, 0x08, 0x0008, 3, 0, false},       // port flag 3, bit 14 dropped from A
        {0x4003, 0x02039250, 0xF7, 0x0000, 3, 0, true},
        {0x01A5, 0x02001EB4, 0xFF, 0x0120, 5, 0x34, false},    // party member 5
        {0x06FF, 0x02001F5F, 0x80, 0x0680, 7, 0xDF, false},
        {0x0700, 0x02001F60, 0xFF, 0x0700, 0, 0xE0, true},     // outside the store: clear
        {0x4080, 0x02039260, 0xFF, 0x0000, 0, 0x10, true},
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(c.byte, c.value);
        EmuSetA(c.a);
        EmuSetX(0xAAAA);
        EmuSetY(0xBBBB);
        EvtTestFlagOrPortFlag();
        EXPECT_EQ(EmuGetA(), c.aAfter) << std::hex << c.a;
        EXPECT_EQ(EmuGetX(), c.x);
        EXPECT_EQ(EmuGetY(), c.y);
        EXPECT_EQ(emu::Zero(), c.zero);
        EXPECT_EQ(emu::Negative(), (c.aAfter & 0x80) != 0);
        EmuMapWriteByte(c.byte, 0);
    }
}

TEST_F(Flags, SyncLeaderFlagsRegisterContract) {
    struct Case {
        uint8_t facing, buttons, before, after;
        bool tapped;
    };
    const Case cases[] = {
        {2, 0x80, 0xE5, 0xF4, false},
        {2, 0x00, 0xE5, 0xE4, false},
        {0, 0x00, 0x1F, 0x01, true},  // a registered tap counts as the button
        {3, 0x7F, 0x00, 0x08, false},
        {9, 0x00, 0xAF, 0xA0, false},  // a facing past the table sets no bit
    };
    EmuMapWrite16(wram::kActiveLeader.address, 12 * 41);
    for (const Case& c : cases) {
        PendingReset();
        EmuMapWriteByte(Record(12) + 24, c.facing);
        wram::kHeldButtons.Low().Set(c.buttons);
        if (c.tapped) TapAndHoldUp();  // the tap hook turns it into the button
        wram::kEventFlags432.Set(c.before);
        EmuSetA(0x5500);
        EvtSyncLeaderFlags();
        TapRelease();
        EXPECT_EQ(wram::kEventFlags432.Get(), c.tapped ? 0x11 : c.after) << int(c.facing);
        EXPECT_EQ(EmuGetY(), 12 * 41);
        EXPECT_EQ(EmuGetX(), c.facing);
        EXPECT_EQ(EmuGetA(), 0x5500 | wram::kEventFlags432.Get());  // 8-bit work: the high half kept
        // The facing came in through an 8-bit load of the record byte.
        EXPECT_EQ(EmuEffectiveAddress, Record(12) + 24);
        EXPECT_EQ(EmuAddrMapped, 1u);
        EXPECT_EQ(EmuDestSelector, 0u);
        EXPECT_EQ(EmuValue, c.facing);
        EXPECT_EQ(EmuZeroSource, wram::kEventFlags432.Get());
        EXPECT_EQ((EmuFlags & 2) != 0, (wram::kEventFlags432.Get() & 0x80) != 0);
        EXPECT_EQ(wram::kHeldButtons.Low().Get() & 0x80, c.tapped ? 0x80 : c.buttons & 0x80);
    }
}

// ---- commands 0xD0-0xDD, 0xE5, 0xE6 -----------------------------------------------------------

TEST_F(Flags, FlagCommandsSetAndClearOneBitPerPage) {
    struct Case {
        const char* line;
        uint32_t byte;
        uint8_t before, after;
    };
    const Case cases[] = {
        {"D0 00", 0x02001E80, 0x00, 0x01}, {"D0 FF", 0x02001E9F, 0x00, 0x80},
        {"D1 07", 0x02001E80, 0xFF, 0x7F}, {"D2 A3", 0x02001EB4, 0x00, 0x08},
        {"D3 A0", 0x02001EB4, 0x0F, 0x0E}, {"D4 10", 0x02001EC2, 0x00, 0x01},
        {"D5 DA", 0x02001EDB, 0xFF, 0xFB}, {"D6 00", 0x02001EE0, 0x10, 0x11},
        {"D7 5E", 0x02001EEB, 0xFF, 0xBF}, {"D8 09", 0x02001F01, 0x00, 0x02},
        {"D9 09", 0x02001F01, 0x02, 0x00}, {"DA 38", 0x02001F27, 0x00, 0x01},
        {"DB 38", 0x02001F27, 0x01, 0x00}, {"DC FF", 0x02001F5F, 0x00, 0x80},
        {"DD FF", 0x02001F5F, 0x80, 0x00}, {"E5 83", 0x02039250, 0x00, 0x08},
        {"E6 FF", 0x0203925F, 0xFF, 0x7F}, {"D0 03", 0x02001E80, 0x08, 0x08},  // already set
    };
    for (const Case& c : cases) {
        Load(std::string(c.line) + "\nFF");
        EmuMapWriteByte(c.byte, c.before);
        EvtRunEventScript();
        EXPECT_EQ(Byte(c.byte), c.after) << c.line;
        EXPECT_EQ(Pointer(), kScriptBase + 2) << c.line;
        EmuMapWriteByte(c.byte, 0);
    }
}

TEST_F(Flags, FlagCommandPortExceptions) {
    // 0xD4 0xDA never sets its flag.
    Load("D4 DA\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001EDB), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    // 0xDC 0x99 is kept off only on map 0x16E at (7, 8).
    struct Position {
        uint16_t map;
        uint8_t x, y;
        bool sets;
    };
    for (const Position& p : {Position{0x16E, 7, 8, false}, Position{0x16E, 7, 9, true}, Position{0x16D, 7, 8, true}}) {
        EmuMapWriteByte(0x02001F53, 0);
        wram::kFieldMapNumber.Set(p.map);
        wram::kPartyTileX.Set(p.x);
        wram::kPartyTileY.Set(p.y);
        Load("DC 99\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Byte(0x02001F53), p.sets ? 0x02 : 0x00) << p.map << " " << int(p.y);
    }
    // 0xD3 0xC6 closes the staff-roll face screen, even with the flag clear.
    {
        hookscreens::Screens screens;
        UiStaffrollFaceOpen(0);
        ASSERT_TRUE(screens.Live(hookscreens::kStaffrollFaceRow));
        Load("D3 C5\nFF");
        EvtRunEventScript();
        EXPECT_TRUE(screens.Live(hookscreens::kStaffrollFaceRow));
        Load("D3 C6\nD3 C5\nFF");
        EvtRunEventScript();
        EXPECT_FALSE(screens.Live(hookscreens::kStaffrollFaceRow));
    }
    // 0xD7 0x5E at 0xFADA3B takes object 27 off the map when it is present.
    for (uint32_t at : {0xFADA3Bu, 0xFADA3Cu}) {
        EmuMapWriteByte(0x02000CBA, 0xC3);
        EmuMapWriteByte(0x02001EEB, 0x40);
        Load("D7 5E\nFF", at);
        EvtRunEventScript();
        EXPECT_EQ(Byte(0x02000CBA), at == 0xFADA3B ? 0x03 : 0xC3) << std::hex << at;
        EXPECT_EQ(Byte(0x02001EEB), 0x00);
    }
}

}  // namespace

}  // namespace flags_test
