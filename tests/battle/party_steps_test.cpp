// The party's steps of every pass: changed item slots into the character records, command
// menu redraws, and the party cancel request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_harness_support.h"
#include "common/pending_call.h"
#include "game/battle/main_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace party_steps_test {

namespace {

using Strings = std::vector<std::string>;

constexpr uint32_t kRecords = 0x02001600;

// The first-hand (records 288 + slot) and second-hand (292 + slot) items of the battle
// item list: byte 0 the low eight bits, bit 7 of byte 3 bit 8.
void SetHandItem(uint32_t firstRecord, uint32_t slot, uint32_t item) {
    const uint32_t record = EmuGetWorkArea() + (firstRecord + slot) * 5;
    EmuWrite8(record, item & 0xFF, 0);
    EmuWrite8(record + 3, (item & 0x100) ? 0x85 : 0x05, 0);
}

class PartySteps : public battletest::BattleHarnessTest {
protected:
    void SetUp() override {
        BattleHarnessTest::SetUp();
    }
    static Strings CallsOf(const char* name) {
        Strings out;
        for (const std::string& c : Calls())
            if (c.rfind(name, 0) == 0) out.push_back(c);
        return out;
    }
};

// A slot whose item has no equipment code (above 0x117) keeps the record's item.
TEST_F(PartySteps, ChangedItemSlotsGoIntoTheRecordsHighestSlotFirst) {
    const uint32_t r0 = 0x00, r3 = 0x4A;
    SetW(0x02003010 + 0, r0);
    SetW(0x02003010 + 6, r3);
    for (const uint32_t r : {r0, r3}) {
        SetB(kRecords + r + 0x1F, 0x11);
        SetB(kRecords + r + 0x20, 0x22);
    }
    SetHandItem(288, 0, 0x130);  // 0x117 after the conversion: no code
    SetHandItem(292, 0, 0x042);
    SetHandItem(288, 3, 0x030);
    SetHandItem(292, 3, 0x105);  // code 0xEC
    SetW(0x02003EE4 + 0, 0x1281);
    SetW(0x02003EE4 + 6, 0x0004);
    SetB(0x02003ED9 + 0, 0x07);
    SetB(0x02003ED9 + 6, 0x0B);
    SetB(0x02002F30 + 0, 1);
    SetB(0x02002F30 + 3, 0x40);
    SetW(kRecords + 37 * 11 + 11, 0xC100);
    SetW(kRecords + 37 * 7 + 11, 0x4200);
    SetB(kRecords + 37 * 7 + 36, 0x77);
    EmuSetY(0x44);

    BtlApplyPartyItemSlots();

    EXPECT_EQ(B(kRecords + r3 + 0x1F), 0x30);
    EXPECT_EQ(B(kRecords + r3 + 0x20), 0xEC);
    EXPECT_EQ(B(kRecords + r3 + 0x14), 0x04);
    EXPECT_EQ(B(kRecords + r0 + 0x1F), 0x11) << "kept";
    EXPECT_EQ(B(kRecords + r0 + 0x20), 0x42);
    EXPECT_EQ(B(kRecords + r0 + 0x14), 0x81);
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(0x02002F30 + s), 0) << s;
    // Both members' stats were computed again, member 0's character last: its record's
    // boost bits are rewritten, and the stat block holds its worn codes.
    EXPECT_EQ(W(kRecords + 37 * 11 + 11), 0x0100);
    EXPECT_EQ(W(kRecords + 37 * 7 + 11), 0x0200);
    EXPECT_EQ(B(0x020011CB), 0x77);
    EXPECT_EQ(B(0x02003A58), 0x09) << "both members' command menus marked for a redraw";
    EXPECT_EQ(EmuGetX(), 0xFF);
    EXPECT_EQ(EmuGetY(), 0x44);
}

// A member's command menu redraw (display command 11) shows only while that member's menu
// is open: the window tile map is sent again.
constexpr uint32_t kMenuOpen = 0x02007B9D, kMenuMember = 0x0200629D, kWindowSend = 0x02007B8E;

TEST_F(PartySteps, MarkedMembersGetTheirCommandMenusRebuiltHighestFirst) {
    for (const uint32_t open : {0u, 1u, 2u}) {
        SetB(0x02003A58, 0x05);
        SetB(kMenuOpen, 1);
        SetW(kMenuMember, open);
        SetB(kWindowSend, 0);
        BtlSendCommandMenuUpdates();
        EXPECT_EQ(B(kWindowSend), open == 1 ? 0 : 1) << "member " << open << "'s menu open";
        EXPECT_EQ(B(0x02003A58), 0);
        EXPECT_EQ(EmuGetX(), 0xFE);
    }
}

TEST_F(PartySteps, RedrawOrderFollowsTheSlots) {
    SetB(kMenuOpen, 0);
    SetB(0x02003A58, 0x05);
    BtlSendCommandMenuUpdates();
    EXPECT_EQ(B(0x02000010), 0) << "slot 2, then slot 0";
    EXPECT_EQ(B(kWindowSend), 0) << "no menu open, nothing redrawn";
}

TEST_F(PartySteps, TheCancelRequestSparesSuspendedMembers) {
    SetB(0x02003A74, 0x0B);  // members 0, 1 and 3 count
    SetW(0x02003F2C, 0x0102);  // member 1 is suspended
    for (uint32_t x = 0; x < 8; x += 2) {
        battletest::PlantList(0x020032CC + x, {{static_cast<uint8_t>(120 + x), 0x05}});
        SetB(0x02003AA0 + x, 0x01);
    }
    BtlCancelMarkedPartyActions();
    EXPECT_EQ(B(0x020032CC + 0), 0xFF);
    EXPECT_EQ(B(0x020032CC + 2), 122) << "suspended";
    EXPECT_EQ(B(0x020032CC + 4), 124) << "not counted";
    EXPECT_EQ(B(0x020032CC + 6), 0xFF);
    EXPECT_EQ(EmuGetX(), 0xFE);
}

TEST_F(PartySteps, AppliedItemSlotsRedrawTheMembersMenuInTheSamePass) {
    SetB(0x02002F30 + 1, 1);
    // Member 1's menu is open, so that its redraw shows: the window tile map is sent again
    // after the pass's frame (the harness clears the request at every frame).
    OnFrame([](int pass) {
        if (pass != 1) return;
        EmuMapWrite8(kMenuOpen, 1);
        EmuMapWrite16(kMenuMember, 1);
    });
    RunBattle();
    ASSERT_EQ(passes.size(), 1u) << "the outcome check ends the battle in the first pass";
    EXPECT_EQ(B(kWindowSend), 1);
    EXPECT_EQ(B(0x02003A58), 0);
}

}  // namespace

}  // namespace party_steps_test
