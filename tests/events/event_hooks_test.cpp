// Event script hooks: each bound script position runs its routine before the command
// there, which changes game state or rewrites the command; other positions do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/events/event_hooks.h"
#include "common/pending_call.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "render/field_picture.h"
#include "screens/field_win.h"
#include "support/memory_snapshot.h"
#include "ui/mes_line_buffer.h"

namespace event_hooks_test {

namespace {

// Records lie 41 bytes apart from here, so record 3 starts at 0x02000867 + 123. Byte 0 packs
// party, order and the placed bit, and the words at bytes 3 and 6 hold x and y in sixteenths of a
// tile.
constexpr uint32_t kRecords = 0x02000867;
constexpr uint32_t kCurrentParty = 0x02001CF5;

// One record as a test wants it. A test gives tiles and plain numbers, and Put packs them into the
// record's own layout.
struct Member {
    uint32_t record;
    uint8_t party;  // 1-4
    uint8_t order;  // 0 leads
    uint32_t x, y;  // tile
    bool placed = true;
};

// Writes the five bytes these tests set and leaves the rest of the record as it was. Member {1, 2,
// 0, 25, 5} goes to 0x02000890 as byte 0xC2, x 407 and y 83.
void Put(const Member& m) {
    const uint32_t r = kRecords + 41 * m.record;
    // Bits 0-2 take the party, bits 3-4 the order, and bit 6 is set only for a placed member.
    // Party 1 with order 2 gives 0xC0 | 0x10 | 1 = 0xD1.
    EmuMapWrite8(r, (m.placed ? 0xC0 : 0x80) | m.order << 3 | m.party);
    EmuMapWrite16(r + 3, m.x * 16 + 7);  // anywhere inside the tile
    EmuMapWrite16(r + 6, m.y * 16 + 3);
}

std::vector<uint8_t> Bytes(uint32_t address, uint32_t count) {
    std::vector<uint8_t> b(count);
    for (uint32_t i = 0; i < count; ++i) b[i] = EmuMapRead8(address + i);
    return b;
}

// Runs each test on zeroed memory and puts the arena back afterwards. The ROM image is zeroed too,
// so a command byte found there was written by the test or by a hook.
class EventHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to come before the memset, since TearDown restores the arena from it.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        PendingReset();
    }
    MemorySnapshot saved_;
};

// The order of the table is checked as well as its contents. An entry added past the fourteenth
// would be compared with a zero-filled offset and fail here.
TEST_F(EventHooksTest, TableBindsFourteenPositions) {
    const uint32_t offsets[kEmuHookCount] = {0x7E6E54, 0x7B78DF, 0x7E2652, 0x7E26E1, 0x7DFCF3, 0x7CCBA5, 0x7CC8F9,
                                             0x7CAACC, 0x7CCB7D, 0x7DE558, 0x7DEF63, 0x7D39FB, 0x7A51C0, 0x7DD045};
    for (uint32_t i = 0; i < kEmuHookCount; ++i) EXPECT_EQ(EmuHookTable[i].romOffset, offsets[i]) << i;
    // Entries 12 and 13 are 0x7A51C0 and 0x7DD045, the two positions from which StateHooks expects
    // the same two bits to be cleared.
    EXPECT_EQ(EmuHookTable[12].routine, EmuHookTable[13].routine);
}

// The quick test is a filter: it may let an unbound pointer through, but refusing a bound one
// would mean that its hook never runs. A ROM offset becomes a script pointer by adding 0x800000,
// so 0x7E6E54 is 0xFE6E54.
TEST_F(EventHooksTest, TheQuickTestPassesEveryBoundPosition) {
    // The interpreter calls EmuDispatchHooks only where EmuMayDispatchHooks lets it.
    for (const EmuHookEntry& e : EmuHookTable) EXPECT_TRUE(EmuMayDispatchHooks(0x800000 + e.romOffset)) << std::hex << e.romOffset;
    // A pointer in bank 0x7D means nothing without EmuHostPageHigh, so the pointer alone cannot
    // rule it out.
    EXPECT_TRUE(EmuMayDispatchHooks(0x7D1234)) << "the host page is left to the dispatcher";
    int passed = 0;
    // None of these 256 positions is bound. A few may still pass, but no more than there are
    // hooks, which keeps the filter worth having.
    for (uint32_t low = 0; low < 256; ++low) passed += EmuMayDispatchHooks(0xFA4000 + low) ? 1 : 0;
    EXPECT_LE(passed, static_cast<int>(kEmuHookCount));
    // All three share their low 16 bits with the bound 0xFE6E54, so the filter must look at the
    // bank too.
    for (uint32_t pointer : {0x7E6E54u, 0x006E54u, 0x7F6E54u}) EXPECT_FALSE(EmuMayDispatchHooks(pointer)) << std::hex << pointer;
}

TEST_F(EventHooksTest, UnboundPositionsDoNothing) {
    // Every hook would show itself by a change of memory.
    EmuMapWrite16(0x02001683, 0xFFFF);
    // Two of the hooks only clear bits, which would not show in zeroed memory. With all ones, a
    // stray run would leave 0x4000 in the first word or 0xFFF9 in this one.
    EmuMapWrite16(0x0200095E, 0xFFFF);
    std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    // This range holds all the bound offsets, from 0x7A51C0 up to 0x7E6E54, so a rewritten command
    // at any of them would show.
    std::vector<uint8_t> rom(EmuMemory::Rom() + 0x7A0000, EmuMemory::Rom() + 0x800000);
    // 0xFE6F54 and 0xFA6E54 share their low bytes with a bound position.
    for (uint32_t pointer : {0xFA0000u, 0xFE6E55u, 0xFE6E53u, 0xFE6F54u, 0xFA6E54u, 0x7E6E54u, 0x7E2652u, 0x7D39FBu,
                             0x00CCBAu, 0x7DCCBAu, 0xFFFFFFu}) {
        EmuDispatchHooks(pointer);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuMemory::WorkRam()));
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), EmuMemory::Rom() + 0x7A0000));
}

TEST_F(EventHooksTest, StateHooks) {
    // Sound command.
    EmuDispatchHooks(0xFE6E54);
    // Command 0x18 with its arguments, carried out at once: the processor clears the command.
    EXPECT_EQ(Bytes(0x02001300, 3), (std::vector<uint8_t>{0x00, 0x6A, 0x80}));

    // Flag word: only bit 14 survives.
    EmuMapWrite16(0x02001683, 0xFFFF);
    EmuDispatchHooks(0xFB78DF);
    EXPECT_EQ(EmuMapRead16(0x02001683), 0x4000);

    // Bits 1 and 2 cleared, from either position.
    for (uint32_t pointer : {0xFA51C0u, 0xFDD045u}) {
        EmuMapWrite16(0x0200095E, 0xFFFF);
        EmuDispatchHooks(pointer);
        EXPECT_EQ(EmuMapRead16(0x0200095E), 0xFFF9) << std::hex << pointer;
    }

    // Palette range effect and the text texture flag.
    PendingReset();
    PaletteCommand queued;
    // Empties the queue first, so that the command taken after the dispatch is the one the hook
    // queued.
    while (GfxTakePaletteCommand(GfxSlotPaletteQueue(), queued)) {
    }
    UiTextTextureBuildFlag = 0;
    EmuDispatchHooks(0xFDFCF3);
    EmuDispatchHooks(0xFDEF63);
    // An assertion, because the fields of queued checked below mean nothing if no command was
    // taken.
    ASSERT_TRUE(GfxTakePaletteCommand(GfxSlotPaletteQueue(), queued));
    EXPECT_EQ(queued.type, 6);
    EXPECT_EQ((std::vector<int>{queued.param.bytes[0], queued.param.bytes[1], queued.param.bytes[2], queued.d,
                                queued.e}),
              (std::vector<int>{4, 7, 3, 96, 112}));
    EXPECT_EQ(UiTextTextureBuildFlag, 1);
}

TEST_F(EventHooksTest, MessageRunPlaysEveryMessageToItsEnd) {
    UiTextTextureBuildFlag = 1;
    EmuDispatchHooks(0xFDE558);
    EXPECT_EQ(UiTextTextureBuildFlag, 0) << "texture building stays off until the next hook";
    // Each of the 34 messages is opened (its field-window pages reset) and run to its end.
    EXPECT_EQ(UiMesWindowUpdate(0), 0);
}

TEST_F(EventHooksTest, PositionIsThePlaceInMemoryWhateverTheBank) {
    // Through the host page a script pointer names the image by its raw address.
    const uint16_t savedPage = EmuHostPageHigh;
    // Splits the raw address of a ROM position in two: the high half goes to EmuHostPageHigh, the
    // low half into a bank 0x7D pointer. A raw address of 0x12347654 would give page 0x1234 and
    // pointer 0x7D7654. Each call replaces the page, so the pointer must be dispatched before the
    // next call.
    auto viaHostPage = [](uint32_t romOffset) {
        const uint32_t raw = kEmuArenaBase + kEmuRomOffset + romOffset;
        EmuHostPageHigh = static_cast<uint16_t>(raw >> 16);
        return 0x7D0000u | (raw & 0xFFFF);
    };
    EmuMapWrite8(0x02001EB6, 0x02);
    EmuDispatchHooks(viaHostPage(0x7E2652));
    EXPECT_EQ(Bytes(0x087E2652, 5), (std::vector<uint8_t>{0xB2, 0x8C, 0x92, 0x04, 0x91}));

    EmuMapWrite8(kCurrentParty, 1);
    // Another party's leader on (25, 5), the first choice of this hook, makes it write 26 and so
    // shows that the placement really ran.
    Put({1, 2, 0, 25, 5});
    EmuDispatchHooks(viaHostPage(0x7CC8F9));
    EXPECT_EQ(Bytes(0x087CC8F9, 3), (std::vector<uint8_t>{0x7E, 26, 5}));

    // A raw address elsewhere in the arena is no script position.
    const std::vector<uint8_t> rom(EmuMemory::Rom(), EmuMemory::Rom() + kEmuRomSize);
    const uint32_t raw = kEmuArenaBase + kEmuWorkRamOffset + 0x6E54;
    EmuHostPageHigh = static_cast<uint16_t>(raw >> 16);
    EmuDispatchHooks(0x7D0000u | (raw & 0xFFFF));
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), EmuMemory::Rom()));
    EmuHostPageHigh = savedPage;
}

TEST_F(EventHooksTest, FlagBranchRewritesBothPlaces) {
    struct Case {
        uint8_t flags;  // event flags 432-439
        const char* atHook;
        const char* subroutine;
    };
    // The highest set flag of 433, 434 and 435 picks the text, and flag 432 has no say. Flags 0x0A
    // hold 433 and 435, so the text of 435 is used. With none of the three set, the hook position
    // gets the plain command instead of the one naming 0x928C, low byte first as 8C 92.
    const Case cases[] = {
        {0x00, "3183C282FF", "FE0000000000000000000000000000000000"},
        {0x01, "3183C282FF", "FE0000000000000000000000000000000000"},  // flag 432 alone
        {0x02, "B28C920491", "3184C28281FF1082CEFF3183C282FFFE0000"},
        {0x04, "B28C920491", "3185C2838A81FF1082CEFFFE000000000000"},
        {0x06, "B28C920491", "3185C2838A81FF1082CEFFFE000000000000"},
        {0x0A, "B28C920491", "3186C280878681FF1082CEFF3183C282FFFE"},  // flags 433 and 435
        {0xFF, "B28C920491", "3186C280878681FF1082CEFF3183C282FFFE"},
    };
    auto hex = [](const std::vector<uint8_t>& b) {
        std::string s;
        char buf[3];
        for (uint8_t v : b) std::snprintf(buf, sizeof buf, "%02X", v), s += buf;
        return s;
    };
    for (uint32_t pointer : {0xFE2652u, 0xFE26E1u}) {
        // Turns the script pointer into its place in the ROM image: 0xFE2652 keeps 0xE2652, plus
        // 0x700000 is 0x7E2652, so the address is 0x087E2652.
        const uint32_t at = 0x08000000 + (pointer & 0xFFFFF) + 0x700000;
        for (const Case& c : cases) {
            // Wipes the previous case's subroutine and marks the two bytes after it, which must
            // still read 0xEEEE once the hook has written its 18.
            EmuFill(0xEEEEEEEE, 0x087E928C, 20);
            EmuMapWrite8(0x02001EB6, c.flags);
            EmuDispatchHooks(pointer);
            EXPECT_EQ(hex(Bytes(at, 5)), c.atHook) << std::hex << pointer << " flags " << int{c.flags};
            EXPECT_EQ(hex(Bytes(0x087E928C, 18)), c.subroutine) << std::hex << pointer << " flags " << int{c.flags};
            EXPECT_EQ(EmuMapRead16(0x087E928C + 18), 0xEEEE);
        }
    }
}

// The argument counts parties from 0 while the record counts from 1, so 0 asks for party 1. The
// result is a record number, or -1 when the party has no placed member.
TEST_F(EventHooksTest, PartyLeaderIsTheLowestOrderOfAPlacedParty) {
    EXPECT_EQ(EmuFindPartyLeader(0), -1);
    Put({4, 1, 2, 0, 0});
    Put({9, 1, 1, 0, 0});
    Put({2, 1, 3, 0, 0});
    // Records 4, 9 and 2 have orders 2, 1 and 3. Record 9 wins by its order, though record 2 comes
    // first and nobody has order 0.
    EXPECT_EQ(EmuFindPartyLeader(0), 9);
    Put({12, 1, 1, 0, 0});  // same order: the lower record wins
    EXPECT_EQ(EmuFindPartyLeader(0), 9);
    Put({3, 2, 0, 0, 0, false});  // not placed
    EXPECT_EQ(EmuFindPartyLeader(1), -1);
    Put({15, 2, 3, 0, 0});
    EXPECT_EQ(EmuFindPartyLeader(1), 15);
    Put({16, 3, 0, 0, 0});  // record 16 is no character
    EXPECT_EQ(EmuFindPartyLeader(2), -1);
}

TEST_F(EventHooksTest, PartyPlacementFindsAFreeTile) {
    struct Case {
        const char* name;
        uint32_t pointer;
        std::vector<Member> members;
        uint32_t x, y;  // 0, 0: the command is left as it stood
    };
    // Each hook tries its tiles in a fixed order, and only a placed leader of another party blocks
    // one. In "two leaders the other way" party 2 stands on 22 and party 3 on 21: checking each
    // party once, in order, would move from 21 to 22 and stop on party 2, so tiles passed earlier
    // must be checked again to reach 23.
    const Case cases[] = {
        {"row 7: nothing in the way", 0xFCCBA5, {}, 21, 7},
        {"row 7: two leaders", 0xFCCBA5, {{1, 2, 0, 21, 7}, {2, 3, 0, 22, 7}}, 23, 7},
        {"row 7: two leaders the other way", 0xFCCBA5, {{1, 3, 0, 21, 7}, {2, 2, 0, 22, 7}}, 23, 7},
        {"row 7: three leaders", 0xFCCBA5, {{1, 4, 0, 23, 7}, {2, 2, 0, 22, 7}, {3, 3, 0, 21, 7}}, 24, 7},
        {"row 7: own leader", 0xFCCBA5, {{1, 1, 0, 21, 7}}, 21, 7},
        {"row 7: a follower", 0xFCCBA5, {{1, 2, 1, 21, 7}, {2, 2, 0, 5, 5}}, 21, 7},
        {"row 7: unplaced", 0xFCCBA5, {{1, 2, 0, 21, 7, false}}, 21, 7},
        {"row 5: free", 0xFCC8F9, {}, 25, 5},
        {"row 5: first taken", 0xFCC8F9, {{1, 2, 0, 25, 5}}, 26, 5},
        {"row 5: two taken", 0xFCC8F9, {{1, 2, 0, 25, 5}, {2, 3, 0, 26, 5}}, 24, 5},
        {"row 5: own leader", 0xFCC8F9, {{1, 1, 0, 25, 5}}, 25, 5},
        {"row 5: all taken", 0xFCC8F9, {{1, 2, 0, 25, 5}, {2, 3, 0, 26, 5}, {3, 4, 0, 24, 5}}, 0, 0},
        {"row 11: free", 0xFCAACC, {}, 14, 11},
        {"row 11: first taken", 0xFCAACC, {{1, 3, 0, 14, 11}}, 15, 11},
        {"row 11: two taken", 0xFCAACC, {{1, 4, 0, 14, 11}, {2, 3, 0, 15, 11}}, 13, 11},
        {"row 11: all taken", 0xFCAACC, {{1, 4, 0, 14, 11}, {2, 3, 0, 15, 11}, {3, 2, 0, 13, 11}}, 0, 0},
        {"column 13: free", 0xFCCB7D, {}, 15, 12},
        {"column 13: first taken", 0xFCCB7D, {{1, 2, 0, 15, 12}}, 16, 12},
        {"column 13: two taken", 0xFCCB7D, {{1, 2, 0, 15, 12}, {2, 3, 0, 16, 12}}, 13, 12},
        {"column 13: three taken", 0xFCCB7D, {{1, 2, 0, 15, 12}, {2, 3, 0, 16, 12}, {3, 4, 0, 13, 12}}, 13, 11},
        {"column 13: up the column", 0xFCCB7D, {{1, 2, 0, 15, 12}, {2, 3, 0, 13, 12}, {3, 4, 0, 13, 11}}, 16, 12},
    };
    for (const Case& c : cases) {
        // Clears the members of the previous case, and the current party with them, which is why
        // that is set again afterwards.
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        EmuMapWrite8(kCurrentParty, 1);
        for (const Member& m : c.members) Put(m);
        const uint32_t at = 0x08700000 + (c.pointer & 0xFFFFF);
        // The marks show how much is written: a placement replaces three bytes and leaves 0x88,
        // and a hook with no free tile leaves all four.
        EmuMapWrite8(at, 0x55), EmuMapWrite8(at + 1, 0x66), EmuMapWrite8(at + 2, 0x77), EmuMapWrite8(at + 3, 0x88);
        EmuDispatchHooks(c.pointer);
        const std::vector<uint8_t> want =
            c.x ? std::vector<uint8_t>{0x7E, static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y), 0x88}
                : std::vector<uint8_t>{0x55, 0x66, 0x77, 0x88};
        EXPECT_EQ(Bytes(at, 4), want) << c.name;
    }
}

// With party 4 current, the other leaders take (15, 12), (16, 12) and (13, 12). The next tile up,
// (13, 11), holds only the current party's own leader and so counts as free.
TEST_F(EventHooksTest, ColumnThirteenClimbsPastTakenTiles) {
    EmuMapWrite8(kCurrentParty, 4);
    Put({1, 1, 0, 15, 12});
    Put({2, 2, 0, 16, 12});
    Put({3, 3, 0, 13, 12});
    Put({4, 4, 0, 13, 11});  // the current party's own leader
    EmuDispatchHooks(0xFCCB7D);
    EXPECT_EQ(Bytes(0x087CCB7D, 3), (std::vector<uint8_t>{0x7E, 13, 11}));
}

TEST_F(EventHooksTest, ActivePartyFromTheFirstSlot) {
    // The slot holds a byte offset from kRecords, not a record number: 41 * 3 = 123 means record
    // 3.
    EmuMapWrite16(0x020007FB, 41 * 3);
    EmuMapWrite8(kRecords + 41 * 3, 0xC2);  // party 2
    EmuMapWrite8(kCurrentParty, 1);
    EmuDispatchHooks(0xFD39FB);
    // The hook leaves one below the party, so the switch steps on to party 2 and reloads
    // the field around its lead.
    EXPECT_EQ(EmuMapRead8(kCurrentParty), 2);
    EXPECT_EQ(EmuMapRead16(0x020007FB), 41 * 3);
    EXPECT_EQ(EmuMapRead8(0x02000084), 1);
    EXPECT_EQ(EmuMapRead16(0x02000803), 41 * 3);

    // Already the current party: nothing changes.
    EmuMapWrite8(kCurrentParty, 2);
    // A marker no reload would leave: the switch above wrote 123 here, so finding 0x1234
    // afterwards shows that the field was not reloaded.
    EmuMapWrite16(0x02000803, 0x1234);
    EmuDispatchHooks(0xFD39FB);
    EXPECT_EQ(EmuMapRead8(kCurrentParty), 2);
    EXPECT_EQ(EmuMapRead16(0x02000803), 0x1234);
}

}  // namespace

}  // namespace event_hooks_test
