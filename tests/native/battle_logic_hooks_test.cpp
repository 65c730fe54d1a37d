// The native hooks of the battle logic, on emulated memory and the work area's battle item
// list: each takes its values in A, X and Y, leaves its result there, and keeps the flags.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"
#include "support/memory_snapshot.h"

namespace battle_logic_hooks_test {

namespace {

// Each test sets up registers, work RAM and the item list, calls a hook and checks the register or
// memory it leaves. The item tests share one path: a menu choice is stored per party slot, becomes
// the active item when its command is taken, and then supplies the action's name value and record
// offset. The hooks keep part of that state in host variables as well as in emulated memory, so
// the fixture saves both. Registers often carry junk in their high byte to show which hooks read
// the low byte alone.
constexpr uint32_t kMeterOwner = 0x02003EE2, kMeterCountdown = 0x02003F30;
constexpr uint32_t kDisplayStatus = 0x02002EC2;  // + 16 x offset: status bytes 20-22
constexpr uint32_t kCommand = 0x020000B5, kSlotEntering = 0x0200629D, kStaged = 0x02003A2A;
constexpr uint32_t kMagicList = 0x020011A0, kSpellBytes = 0x02002726, kMagicOrder = 0x02001D54;

using Record = std::array<uint8_t, 5>;

class BattleLogicHooks : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        area_.assign(EmuHostPtr(EmuGetWorkArea()), EmuHostPtr(EmuGetWorkArea()) + kEmuWorkAreaSize);
        // Both areas start as zeros, so a test needs to write just the bytes that matter to it.
        // The old contents were copied above and come back in TearDown.
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuHostPtr(EmuGetWorkArea()), 0, kEmuWorkAreaSize);
        EmuResetCpuState();
        // The chosen items, the active item and the loading attacker are host variables outside
        // both snapshots, so they need copies of their own.
        std::memcpy(savedChosen_, ChosenItemIds, sizeof savedChosen_);
        savedActive_ = ActiveItemId;
        savedAttacker_ = BtlActLoadingAttacker;
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuHostPtr(EmuGetWorkArea()), area_.data(), kEmuWorkAreaSize);
        std::memcpy(ChosenItemIds, savedChosen_, sizeof savedChosen_);
        ActiveItemId = savedActive_;
        BtlActLoadingAttacker = savedAttacker_;
    }
    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

    // Writes the five-byte record k at offset 5 * k. Byte 0 is the low part of the item number,
    // byte 1 holds flags, and byte 3 has the count in bits 0-6 with bit 8 of the item number in
    // bit 7. Thus 0x05 with 0x85 means five of item 0x105.
    static void PutRecord(uint32_t k, const Record& r) {
        for (uint32_t b = 0; b < 5; ++b) EmuWrite8(EmuGetWorkArea() + 5 * k + b, r[b], 0);
    }
    static Record GetRecord(uint32_t k) {
        Record r;
        for (uint32_t b = 0; b < 5; ++b) r[b] = EmuRead8(EmuGetWorkArea() + 5 * k + b, 0);
        return r;
    }

private:
    MemorySnapshot wram_, area_;
    uint16_t savedChosen_[4]{};
    uint16_t savedActive_ = 0;
    uint8_t savedAttacker_ = 0;
};

TEST_F(BattleLogicHooks, NoHookTouchesTheFlags) {
    using Hook = void (*)();
    // The hooks run one after another on the same memory, so a later one sees what an earlier one
    // stored.
    for (Hook hook : {NBtlCheckActorStatus, NBtlClampCurrentValues, NBtlClearEmptyItemRecord, NBtlOrderMagicList,
                      NBtlStoreChosenItem, NBtlTakeChosenItem, NBtlWriteActiveItem, NBtlActiveItemOffset,
                      NBtlUseUpChosenItem, NBtlHandItemCode, NBtlMenuWeightedSum}) {
        for (const uint32_t flags : {0u, 3u}) {
            EmuFlags = flags;
            EmuZeroSource = 0x5A5A;
            // The registers are loaded again for every call because some hooks return their result
            // in A or X.
            EmuSetA(8);
            EmuSetX(2);
            EmuSetY(4);
            hook();
            EXPECT_EQ(EmuFlags, flags);
            EXPECT_EQ(EmuZeroSource, 0x5A5Au);
        }
    }
}

TEST_F(BattleLogicHooks, ActorStatusAnswersZeroForAnyStoppingStatus) {
    struct Case {
        uint32_t address;
        uint8_t bit;
    };
    const uint32_t a = 6;
    // Each entry pairs a status byte with the one bit in it that stops the actor. Display status
    // is 16 bytes per step of the offset, so offset 6 reads from 0x02002F22, while the other bytes
    // are indexed by the offset directly.
    const Case stopping[] = {{kDisplayStatus + 16 * a, 0x80},     {kDisplayStatus + 16 * a + 1, 0x10},
                             {kDisplayStatus + 16 * a + 2, 0x02}, {0x02003EE5 + a, 0x80},
                             {0x02003EF8 + a, 0x10},              {0x02003EF9 + a, 0x02}};
    SetB(kMeterOwner, a);
    for (const Case& c : stopping) {
        SCOPED_TRACE(c.address);
        for (const bool set : {false, true}) {
            // Every other bit of the six bytes is set: only the three stopping bits count.
            for (const Case& o : stopping) SetB(o.address, static_cast<uint8_t>(~o.bit));
            if (set) SetB(c.address, 0xFF);
            SetW(kMeterCountdown, 0x1234);
            EmuSetA(0xAB77);
            NBtlCheckActorStatus();
            // The answer goes into the low byte of A, 0 for stopped and 0xFF for free to act, and
            // the high byte 0xAB survives. The countdown loses its low byte in both cases.
            EXPECT_EQ(EmuGetA(), set ? 0xAB00 : 0xABFF);
            EXPECT_EQ(W(kMeterCountdown), 0x1200);
        }
    }
}

TEST_F(BattleLogicHooks, ClampLowersCurrentValuesToMaximaComparedWhole) {
    // An odd multiple of 37 puts the values at an address that starts from no round number: record
    // + 9 is 0x02001678.
    const uint32_t record = 0x02001600 + 37 * 3;
    struct Case {
        uint16_t current, maximum, after;
    };
    // 0x8100 must count as larger than 0x0123, which a signed comparison or one that drops the top
    // bit would get wrong. 0x00FF against 0x0100 catches a comparison of low bytes alone.
    for (const Case c : {Case{0x0123, 0x0100, 0x0100}, Case{0x0123, 0x8100, 0x0123}, Case{0x00FF, 0x0100, 0x00FF}}) {
        SetW(record + 9, c.current);
        SetW(record + 11, c.maximum);
        SetW(record + 13, c.current);
        SetW(record + 15, c.maximum);
        // The hook finds the first current value at 0x020015E6 + X, here with X = 0x92. Its
        // maximum follows two bytes later, and the second pair starts four bytes after the first.
        EmuSetX(record + 9 - 0x020015E6);
        NBtlClampCurrentValues();
        EXPECT_EQ(W(record + 9), c.after) << c.maximum;
        EXPECT_EQ(W(record + 13), c.after) << c.maximum;
        EXPECT_EQ(W(record + 11), c.maximum);
    }
}

TEST_F(BattleLogicHooks, EmptyItemRecordsAreClearedInsideTheList) {
    const Record empty{0xFF, 0, 0, 0, 0};
    PutRecord(3, {0x21, 0x40, 0x10, 0x80, 0x07});
    PutRecord(4, {0x22, 0x40, 0x10, 0x01, 0x07});
    PutRecord(5, {0xFF, 0x40, 0x10, 0x00, 0x07});
    for (const uint32_t k : {3u, 4u, 5u}) {
        // The hook looks at the record starting at Y + 1, so Y must point one byte before it.
        EmuSetY(5 * k - 1);
        NBtlClearEmptyItemRecord();
    }
    EXPECT_EQ(GetRecord(3), empty) << "count 0, bit 8 alone";
    EXPECT_EQ(GetRecord(4), (Record{0x22, 0x40, 0x10, 0x01, 0x07}));
    // A record already marked 0xFF is not rewritten, so its other bytes keep their old values.
    EXPECT_EQ(GetRecord(5), (Record{0xFF, 0x40, 0x10, 0x00, 0x07}));

    // Y + 1 wraps at 16 bits to the first record; a record reaching past the list is left.
    PutRecord(0, {0x05, 1, 2, 0, 3});
    EmuSetY(0xFFFF);
    NBtlClearEmptyItemRecord();
    EXPECT_EQ(GetRecord(0), empty);
    PutRecord(295, {0x05, 1, 2, 0, 3});
    // The list has 296 records, 1480 bytes. Starting at 1476, a record would end at byte 1480, one
    // past the last, so the hook must not touch it.
    EmuSetY(5 * 295);  // one byte into the last record
    NBtlClearEmptyItemRecord();
    EXPECT_EQ(GetRecord(295), (Record{0x05, 1, 2, 0, 3}));
    EmuSetY(5 * 295 - 1);
    NBtlClearEmptyItemRecord();
    EXPECT_EQ(GetRecord(295), empty);
}

TEST_F(BattleLogicHooks, MagicOrdersGiveSixtyBytesInGroups) {
    // The 57 spell bytes run from 0x80 to 0xB8, so none can be mistaken for the 0xFF padding or
    // the 0x11 marker.
    for (uint32_t n = 0; n < 57; ++n) SetB(kSpellBytes + n, 0x80 + n);
    // Group A: spells 45-53; B: 0-23, 54, 55; C: 24-44, 56 (each padded to a multiple of 3).
    std::vector<uint8_t> a, b, c;
    for (uint32_t n = 45; n <= 53; ++n) a.push_back(0x80 + n);
    for (uint32_t n = 0; n <= 23; ++n) b.push_back(0x80 + n);
    b.insert(b.end(), {0x80 + 54, 0x80 + 55, 0xFF});
    for (uint32_t n = 24; n <= 44; ++n) c.push_back(0x80 + n);
    c.insert(c.end(), {0x80 + 56, 0xFF, 0xFF});
    // Indexed by the low bits of the order byte. The groups hold 9, 27 and 24 bytes, so each
    // arrangement adds up to 60.
    const std::vector<uint8_t>* orders[6][3] = {{&a, &b, &c}, {&a, &c, &b}, {&b, &c, &a},
                                                {&b, &a, &c}, {&c, &a, &b}, {&c, &b, &a}};
    for (uint32_t order = 0; order < 8; ++order) {
        SCOPED_TRACE(order);
        // The two top bits are set to show that they do not affect the choice. Orders 6 and 7 have
        // no arrangement of their own and give the same list as order 0.
        SetB(kMagicOrder, 0xC0 | order);
        for (uint32_t i = 0; i < 64; ++i) SetB(kMagicList + i, 0x11);
        NBtlOrderMagicList();
        std::vector<uint8_t> want;
        for (const std::vector<uint8_t>* g : orders[order < 6 ? order : 0]) want.insert(want.end(), g->begin(), g->end());
        ASSERT_EQ(want.size(), 60u);
        std::vector<uint8_t> got;
        for (uint32_t i = 0; i < 60; ++i) got.push_back(B(kMagicList + i));
        EXPECT_EQ(got, want);
        EXPECT_EQ(B(kMagicList + 60), 0x11) << "60 bytes, no more";
    }
}

TEST_F(BattleLogicHooks, AChosenItemFlowsFromTheMenuToTheItemAction) {
    // The menu stores the item of its source entry for the slot entering a command.
    SetB(kSlotEntering, 2);
    SetB(0x02004006 + 0x10, 0x05);
    // Bit 7 of this byte becomes bit 8 of the item number, so 0x05 and 0x80 give 0x105.
    SetB(0x02004007 + 0x10, 0x80);
    EmuSetX(0x10);
    NBtlStoreChosenItem();
    EXPECT_EQ(ChosenItemIds[2], 0x105);
    // There are four chosen items, for slots 0-3, so slot 4 has no place to store to.
    SetB(kSlotEntering, 4);  // no party slot: nothing is stored
    SetB(0x02004006 + 0x10, 0x07);
    NBtlStoreChosenItem();
    EXPECT_EQ(ChosenItemIds[2], 0x105);

    // Queued for combatant 4 (slot 2) with command 8 it becomes the active item; another
    // command or a monster leaves the active item.
    ActiveItemId = 0x33;
    // The first pair has a party member's X but command 7; the second has command 8 but an X
    // beyond the party's offsets 0, 2, 4 and 6.
    for (const auto& [a, x] : {std::pair{0x0107u, 4u}, {0x0008u, 12u}}) {
        EmuSetA(a);
        EmuSetX(x);
        NBtlTakeChosenItem();
        EXPECT_EQ(ActiveItemId, 0x33) << a << " " << x;
    }
    // Both high bytes are junk: command 8 and offset 4 are read from the low bytes, and offset 4 /
    // 2 selects slot 2.
    EmuSetA(0xFF08);
    EmuSetX(0x0104);
    NBtlTakeChosenItem();
    EXPECT_EQ(ActiveItemId, 0x105);

    // The action's name value and record offset follow it for a party member's command 8.
    SetB(kCommand, 8);
    SetW(kStaged, 0xAAAA);
    // X = 8 is the first offset after the party, so the staged word keeps its marker.
    EmuSetX(8);
    NBtlWriteActiveItem();
    EXPECT_EQ(W(kStaged), 0xAAAA);
    EmuSetX(4);
    NBtlWriteActiveItem();
    EXPECT_EQ(W(kStaged), 0x105);

    BtlActLoadingAttacker = 4;
    EmuSetX(0x1234);
    NBtlActiveItemOffset();
    // Item records are 30 bytes long, so item 0x105, or 261, starts at offset 7830.
    EXPECT_EQ(EmuGetX(), 30 * 0x105);
    // The offset hook goes by the loading attacker, the name hook by X. With attacker 8 the first
    // leaves X alone while the second still writes 0x105; with command 1 neither acts.
    for (const auto& [attacker, command] : {std::pair{8, 8}, {4, 1}}) {
        BtlActLoadingAttacker = static_cast<uint8_t>(attacker);
        SetB(kCommand, command);
        EmuSetX(0x1234);
        NBtlActiveItemOffset();
        EXPECT_EQ(EmuGetX(), 0x1234);
        SetW(kStaged, 0xAAAA);
        EmuSetX(4);
        NBtlWriteActiveItem();
        EXPECT_EQ(W(kStaged), command == 8 ? 0x105 : 0xAAAA);
    }
}

TEST_F(BattleLogicHooks, UseUpTakesOneFromTheFirstInventoryRecordOfTheItem) {
    const Record empty{0xFF, 0, 0, 0, 0};
    PutRecord(7, {0x05, 0x20, 0x10, 0x85, 0x02});  // item 0x105, five
    PutRecord(9, {0x05, 0x20, 0x10, 0x83, 0x02});
    PutRecord(20, {0x30, 0x20, 0x10, 0x01, 0x02});
    PutRecord(288, {0x44, 0x20, 0x10, 0x01, 0x02});  // a hand record is never searched
    ChosenItemIds[1] = 0x105;
    SetB(kSlotEntering, 1);
    // Y selects a command entry. Command 8 makes the hook use the chosen item of the slot
    // entering, not the item byte in the entry.
    SetB(0x02002BAF + 6, 8);
    EmuSetY(6);
    NBtlUseUpChosenItem();
    // The count drops from five to four while bit 7, part of the item number, stays set. Record 9
    // holds the same item but comes later, so it is left alone.
    EXPECT_EQ(GetRecord(7), (Record{0x05, 0x20, 0x10, 0x84, 0x02}));
    EXPECT_EQ(GetRecord(9)[3], 0x83);

    // Another command names its item in the entry's next byte.
    SetB(0x02002BAF + 3, 1);
    SetB(0x02002BB0 + 3, 0x30);
    EmuSetY(3);
    NBtlUseUpChosenItem();
    // Taking the last one leaves a count of zero, and the record is then reset to the empty form.
    EXPECT_EQ(GetRecord(20), empty);

    SetB(0x02002BB0 + 3, 0x44);
    // Y is still 3 from the call before, which relies on the hook not changing it.
    NBtlUseUpChosenItem();
    EXPECT_EQ(GetRecord(288), (Record{0x44, 0x20, 0x10, 0x01, 0x02}));

    // No party slot entering: nothing for command 8.
    SetB(kSlotEntering, 7);
    EmuSetY(6);
    NBtlUseUpChosenItem();
    EXPECT_EQ(GetRecord(7)[3], 0x84);
}

TEST_F(BattleLogicHooks, HandItemCodeTakesTheFirstUsableHand) {
    struct Case {
        uint8_t firstFlags, secondFlags, slot;
        uint16_t x;
    };
    // Bit 0x10 of the flags makes a hand usable, and the result is the item number plus one: 0x40
    // with bit 8 set gives 0x141, and 0x22 gives 0x23. 0xEF sets every bit except that one, so no
    // hand qualifies and the result is 0xFF.
    for (const Case c : {Case{0x10, 0x10, 1, 0x141}, Case{0x00, 0x10, 1, 0x23}, Case{0xEF, 0xEF, 1, 0xFF},
                         Case{0x10, 0x10, 4, 0xFF}}) {
        PutRecord(288 + 1, {0x40, c.firstFlags, 0, 0x81, 0});
        PutRecord(292 + 1, {0x22, c.secondFlags, 0, 0x01, 0});
        // Indexing the hands with slot 4 unchecked would land on this usable record and answer
        // 0x51 instead of 0xFF.
        PutRecord(288 + 4, {0x50, 0x10, 0, 0x01, 0});  // a left-hand record, not slot 4's
        EmuSetA(0x7700 | c.slot);
        EmuSetX(0x1234);
        NBtlHandItemCode();
        EXPECT_EQ(EmuGetX(), c.x) << int(c.firstFlags) << " " << int(c.slot);
    }
}

TEST_F(BattleLogicHooks, MenuWeightedSum) {
    // The three tables are four bytes apart and share the index in Y. 200 and 255 must be read as
    // unsigned bytes, and the total of 5050 needs more than eight bits of X.
    SetB(0x0200891B + 2, 200);
    SetB(0x0200891F + 2, 100);
    SetB(0x02008923 + 2, 255);
    EmuSetY(2);
    NBtlMenuWeightedSum();
    EXPECT_EQ(EmuGetX(), 10 * 200 + 5 * 100 + 10 * 255);
}

}  // namespace

}  // namespace battle_logic_hooks_test
