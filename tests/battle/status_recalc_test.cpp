// Status recalculation: the per-bit handlers, the passes and their order, the store rules,
// the preview and the restoration of a kept character's status sets.
#include <functional>

#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace status_recalc_test {

namespace {

using namespace statetest;
constexpr uint32_t kSet1 = 0x02003DD4, kSet2 = 0x02003DE8, kClear1 = 0x02003DFC, kClear2 = 0x02003E10;
constexpr uint32_t kPoolMax = 0x02003C1C, kTurnFlags = 0x02003E4C;
constexpr uint32_t kF4 = 0x020000F4, kF6 = 0x020000F6, kF8 = 0x020000F8, kFA = 0x020000FA, kFC = 0x020000FC, kFE = 0x020000FE;
constexpr uint32_t kPartyBits = 0x02003A4A, kMonsterBitsB = 0x02002F44, kCombatantBits = 0x02002F53, kMonsterBits = 0x02002F2F, kTurnMarks = 0x02003A56, kItemSlots = 0x02002F30;

class StatusRecalcTest : public CombatantStateTest {
protected:
    // A present combatant whose requests may change any bit, with a pool well above an
    // eighth of its maximum and nothing else pending.
    void Present(uint32_t y) {
        SetW(kFlag + y, 0x0001);
        SetW(kStatus1 + y, 0);
        SetW(kStatus2 + y, 0);
        SetW(kStatusSet1 + y, 0xFFFF);
        SetW(kStatusSet2 + y, 0xFFFF);
        SetW(kPoolMax + y, 800);
        SetW(kPool + y, 800);
        SetW(kRequest + y, 0);
        SetW(kTurnFlags + y, 0);
        for (uint32_t a : {kSet1, kSet2, kClear1, kClear2}) SetW(a + y, 0);
        SetB(0x020032E0 + y, 0);
    }
    void Recalc() {
        EmuSetX(0x0034);
        BtlRecalcCombatantRecords();
    }
};

// ---- the handlers, one case per entry and bit ------------------------------------------------

struct HandlerCase {
    int entry, bit;
    uint32_t y;
    std::function<void(std::vector<uint8_t>&)> expect;  // applies the handler's writes to the copy
    std::function<void()> prepare = nullptr;
};

TEST_F(StatusRecalcTest, EachHandlerWritesExactlyItsEffects) {
    constexpr uint32_t kParty = 2, kMonster = 12;  // own bits 0x0002 and 0x0400
    auto base = [&](uint32_t y) {
        SetW(kOwn + kParty, 0x0002);
        SetW(kOwn + kMonster, 0x0400);
        SetW(kTurnFlags + y, 0x4001);
        SetW(kFlag + y, 0x0081);
        SetW(kRequest + y, 0x0100);
        SetW(kF4, 0);
        SetW(kF6, 0);
        SetW(kF8, 0x02C0);
        SetW(kFA, 0x0400);
        SetW(kFC, 0x0100);
        SetW(kFE, 0x0001);
        SetW(kPartyBits, 0x5500);
        SetW(kMonsterBitsB, 0x6600);
        SetW(kCombatantBits, 0);
        SetW(kMonsterBits, 0x7701);
        SetW(kFallen, 0x5507);
        SetW(kTurnMarks, 0x0100);
        SetW(kItemSlots, 0x00FF);
        SetW(kItemSlots + 2, 0x0000);
        BtlActBoostFlags[1] = 1;
    };
    auto update = [](uint32_t y, uint16_t bits) {
        return [=](std::vector<uint8_t>& v) { Put16(v, kRequest + y, Get16(v, kRequest + y) | bits); };
    };
    auto orWord = [](uint32_t a, uint16_t bits) {
        return [=](std::vector<uint8_t>& v) { Put16(v, a, Get16(v, a) | bits); };
    };
    auto all = [](std::initializer_list<std::function<void(std::vector<uint8_t>&)>> fs) {
        std::vector<std::function<void(std::vector<uint8_t>&)>> list(fs);
        return [list](std::vector<uint8_t>& v) {
            for (const auto& f : list) f(v);
        };
    };
    // The turn marks of a party member: bit 0 of its turn flags, its boost mark, the mark set.
    auto partyMarks = all({[](std::vector<uint8_t>& v) { Put16(v, kTurnFlags + 2, Get16(v, kTurnFlags + 2) & 0xFFFE); },
                           orWord(kTurnMarks, 0x0002)});
    // Bits 6 and 7 being set: marks, clear bits, pending turn, cancel request.
    auto fallen = [&](uint32_t y, uint16_t clearBits) {
        return all({[=](std::vector<uint8_t>& v) {
                        Put16(v, kTurnFlags + y, Get16(v, kTurnFlags + y) & 0xBFFF & (y < 8 ? 0xFFFE : 0xFFFF));
                        Put16(v, kF4, clearBits);
                        Put16(v, kF6, 0x0001);  // (0x0400 | 0x0001) AND 0x9BFF
                        Put16(v, kFlag + y, 0x0001);
                    },
                    orWord(kTurnMarks, y < 8 ? 0x0002 : 0x0400), update(y, 0x0040)});
    };
    const HandlerCase cases[] = {
        // entry 0: bits being set in the first status word
        {0, 15, kMonster, all({[](std::vector<uint8_t>& v) {
                                   Put8(v, 0x02003CF9 + kMonster, 0x12);
                                   Put16(v, kFlag + kMonster, 0x0001);
                               },
                               update(kMonster, 0x0040)})},
        {0, 14, kParty, orWord(kF6, 0x0002)},
        {0, 13, kParty, all({orWord(kCombatantBits, 0x0002), orWord(kPartyBits, 0x0002)})},
        {0, 13, kMonster, orWord(kCombatantBits, 0x0400)},
        {0, 11, kParty, update(kParty, 0x0008)},
        {0, 8, kMonster, update(kMonster, 0x0020)},
        {0, 7, kParty, fallen(kParty, 0x0340), [] { SetW(kF4, 0x0080); }},  // 0x0080 taken back out
        {0, 6, kParty, fallen(kParty, 0x0200)},
        {0, 6, kMonster, fallen(kMonster, 0x0200)},
        // party slot 1: a 16-bit increment, so 0xFF carries into slot 2's byte
        {0, 5, kParty, all({update(kParty, 0x0088), [](std::vector<uint8_t>& v) { Put16(v, kItemSlots + 1, 0x0100); }}),
         [] { SetW(kItemSlots, 0xFF00); }},
        {0, 5, kMonster, update(kMonster, 0x0088)},
        {0, 4, kMonster, orWord(kMonsterBitsB, 0x0004)},
        {0, 1, kParty, all({orWord(kF4, 0x0080), partyMarks, orWord(kPartyBits, 0x0002)})},
        // entry 1: bits being set in the second status word
        {1, 11, kParty, update(kParty, 0x0002)},
        {1, 9, kMonster, [](std::vector<uint8_t>& v) { Put8(v, 0x02003F0D + kMonster, 0x22); }},
        {1, 7, kMonster, [](std::vector<uint8_t>& v) { Put8(v, 0x02003F0C + kMonster, 0x1A); }},
        {1, 4, kParty, [](std::vector<uint8_t>& v) { Put8(v, 0x02003AF1 + kParty, 0x12); }},
        {1, 3, kParty, all({orWord(kF6, 0x0004), update(kParty, 0x0004)})},
        {1, 2, kParty, all({orWord(kF6, 0x0008), update(kParty, 0x0004)})},
        {1, 1, kParty, orWord(kF4, 0x4000)},
        // entry 2: bits being cleared from the first status word
        {2, 15, kParty, orWord(kFlag + kParty, 0x4000)},
        {2, 13, kMonster, [](std::vector<uint8_t>& v) { Put16(v, kCombatantBits, 0x0001); },
         [] { SetW(kCombatantBits, 0x0401); }},
        {2, 13, kParty, all({[](std::vector<uint8_t>& v) { Put16(v, kCombatantBits, 0x0401); },
                             orWord(kPartyBits, 0x0002)}),
         [] { SetW(kCombatantBits, 0x0403); }},
        {2, 11, kMonster, update(kMonster, 0x0008)},
        {2, 8, kParty, update(kParty, 0x0010)},
        {2, 7, kMonster, all({orWord(kMonsterBits, 0x0004), [](std::vector<uint8_t>& v) { Put16(v, kFallen, 0x5503); },
                              orWord(kFlag + kMonster, 0x4000), update(kMonster, 0x0040)})},
        {2, 6, kMonster, all({orWord(kMonsterBits, 0x0004), [](std::vector<uint8_t>& v) { Put16(v, kFallen, 0x5503); },
                              orWord(kFlag + kMonster, 0x4000), update(kMonster, 0x0040)})},
        {2, 5, kParty, all({update(kParty, 0x0088), [](std::vector<uint8_t>& v) { Put16(v, kItemSlots + 1, 0x0001); }})},
        {2, 4, kMonster, [](std::vector<uint8_t>& v) { Put16(v, kMonsterBitsB, 0x66FB); },
         [] { SetW(kMonsterBitsB, 0x66FF); }},
        {2, 1, kMonster, all({orWord(kMonsterBits, 0x0004), [](std::vector<uint8_t>& v) { Put16(v, kFallen, 0x5503); }})},
        {2, 1, kParty, orWord(kPartyBits, 0x0002)},  // a party member has no monster bit
        // entry 3: bits being cleared from the second status word
        {3, 11, kMonster, update(kMonster, 0x0002)},
        {3, 8, kParty, [](std::vector<uint8_t>& v) { Put16(v, kItemSlots + 1, 0x0001); }},  // slot 1
        {3, 8, kMonster, [](std::vector<uint8_t>&) {}},
        {3, 3, kParty, update(kParty, 0x0004)},
        {3, 2, kParty, update(kParty, 0x0004)},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " bit " << c.bit << " combatant " << c.y);
        base(c.y);
        if (c.prepare) c.prepare();
        std::vector<uint8_t> want = Snapshot();
        c.expect(want);
        EmuSetX(2u * c.bit);
        EmuSetY(c.y);
        BtlRunStatusChangeHandler(c.entry);
        EXPECT_EQ(Differences(Snapshot(), want), "");
        EXPECT_EQ(EmuGetX(), 2u * c.bit);
        const bool marksCleared = c.y == kParty && c.entry == 0 && (c.bit == 1 || c.bit == 6 || c.bit == 7);
        EXPECT_EQ(BtlActBoostFlags[1], marksCleared ? 0 : 1);
    }
    // Bits without a handler change nothing.
    for (int entry = 0; entry < 4; ++entry)
        for (int bit : {0, 10, 12}) {
            base(kParty);
            const std::vector<uint8_t> before = Snapshot();
            EmuSetX(2u * bit);
            EmuSetY(kParty);
            BtlRunStatusChangeHandler(entry);
            EXPECT_EQ(Differences(Snapshot(), before), "") << entry << " " << bit;
        }
}

// ---- the recalculation as a whole ---------------------------------------------------------------

TEST_F(StatusRecalcTest, RequestsPassOnlyThroughTheStatusSetsAndAreClearedAlways) {
    Present(4);
    SetW(kStatus1 + 4, 0x0008);
    SetW(kStatus2 + 4, 0x0030);
    SetW(kStatusSet1 + 4, 0x0101);  // 0x0100 may change, 0x0001 may change
    SetW(kStatusSet2 + 4, 0x0010);
    SetW(kSet1 + 4, 0x0901);   // 0x0800 refused: no handler runs for it
    SetW(kSet2 + 4, 0x0003);   // refused
    SetW(kClear1 + 4, 0x0108);  // 0x0008 refused
    SetW(kClear2 + 4, 0x0030);  // only 0x0010 goes
    Recalc();
    EXPECT_EQ(W(kStatus1 + 4), 0x0009);
    EXPECT_EQ(W(kStatus2 + 4), 0x0020);
    // 0x0100 set and cleared in one call: both handlers ran (0x20 and 0x10), the bit is clear.
    EXPECT_EQ(W(kRequest + 4), 0x0030);
    for (uint32_t a : {kSet1, kSet2, kClear1, kClear2}) EXPECT_EQ(W(a + 4), 0) << std::hex << a;
}

TEST_F(StatusRecalcTest, AbsentCombatantsKeepTheirRequestsUntilPresent) {
    Present(10);
    SetW(kFlag + 10, 0x0000);
    SetW(kSet1 + 10, 0x0100);
    SetW(kClear2 + 10, 0x0800);
    Recalc();
    EXPECT_EQ(W(kSet1 + 10), 0x0100);
    EXPECT_EQ(W(kClear2 + 10), 0x0800);
    EXPECT_EQ(W(kStatus1 + 10), 0);
    SetW(kFlag + 10, 0x0001);
    Recalc();
    EXPECT_EQ(W(kStatus1 + 10), 0x0100);
    EXPECT_EQ(W(kSet1 + 10), 0);
}

TEST_F(StatusRecalcTest, Bit0040IsSetAgainEveryTimePastItsStatusSet) {
    Present(8);
    SetW(kStatus1 + 8, 0x0040);
    SetW(kStatusSet1 + 8, 0x0000);
    for (int i = 0; i < 2; ++i) {
        SetW(kRequest + 8, 0);
        Recalc();
        EXPECT_EQ(W(kRequest + 8), 0x0040) << i;  // its set handler ran again
        EXPECT_EQ(W(kStatus1 + 8), 0x0040);
    }
}

TEST_F(StatusRecalcTest, ClearBitsThatSetHandlersAddAreClearedInTheSameCall) {
    Present(2);
    SetW(kStatus2 + 2, 0x000A);    // bits 1 and 3
    SetW(kSet1 + 2, 0x4000);       // adds clear bit 0x0002 of the second word
    SetW(kSet2 + 2, 0x0004);       // adds clear bit 0x0008 of the second word
    SetW(kStatusSet2 + 2, 0xFFF7);  // but 0x0008 may not change
    Recalc();
    EXPECT_EQ(W(kStatus2 + 2), 0x000C);
    EXPECT_EQ(W(kStatus1 + 2), 0x4000);
    // Only the set handler of 0x0004 raised 0x04; no clear handler ran for 0x0008.
    EXPECT_EQ(W(kRequest + 2), 0x0004);
}

TEST_F(StatusRecalcTest, MergedBit0002DropsItsExclusiveBitsWithoutTheirClearHandlers) {
    for (bool already : {false, true}) {
        SCOPED_TRACE(already);
        Present(2);
        SetW(kStatus1 + 2, 0xB205 | (already ? 0x0002 : 0));
        SetW(kSet1 + 2, already ? 0x0000 : 0x0002);
        SetW(kCombatantBits, 0x0002);
        SetW(kFlag + 2, 0x0001);
        SetW(kTurnFlags + 2, 0x0001);
        Recalc();
        // 0x0200 stays out even though the pool is not low: the store drops it.
        EXPECT_EQ(W(kStatus1 + 2), 0x0002);
        EXPECT_EQ(W(kCombatantBits), 0x0002);  // no clear handler of 0x2000
        EXPECT_EQ(W(kFlag + 2), 0x0001);       // no clear handler of 0x8000
    }
}

TEST_F(StatusRecalcTest, Bit0200FollowsTheFirstPoolAtAnEighthOfItsMaximum) {
    struct Case {
        uint16_t max, current, status, statusSet, want;
    } const cases[] = {
        {800, 100, 0x0000, 0x0200, 0x0200},  // current = maximum >> 3
        {800, 101, 0x0200, 0x0200, 0x0000},  // one above
        {800, 101, 0x0000, 0x0200, 0x0000},
        {807, 100, 0x0200, 0x0200, 0x0200},  // 807 >> 3 = 100
        {0, 0, 0x0000, 0x0200, 0x0200},
        // The set is not filtered by the status set, the clear is.
        {800, 100, 0x0000, 0x0000, 0x0200},
        {800, 101, 0x0200, 0x0000, 0x0200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.current << " " << c.statusSet);
        Present(6);
        SetW(kPoolMax + 6, c.max);
        SetW(kPool + 6, c.current);
        SetW(kStatus1 + 6, c.status);
        SetW(kStatusSet1 + 6, c.statusSet);
        Recalc();
        EXPECT_EQ(W(kStatus1 + 6), c.want);
    }
}

TEST_F(StatusRecalcTest, Bit0080BecomesBit0002WhenTheTurnFlagSaysSo) {
    Present(2);
    SetW(kStatus1 + 2, 0x0100);
    SetW(kSet1 + 2, 0x0080);
    SetW(kTurnFlags + 2, 0x0200);
    Recalc();
    // 0x0002 set in place of 0x0080; 0x0100 cleared (its clear handler raised 0x10).
    EXPECT_EQ(W(kStatus1 + 2), 0x0002);
    EXPECT_EQ(W(kRequest + 2) & 0x0010, 0x0010);

    Present(2);
    SetW(kSet1 + 2, 0x0080);
    Recalc();
    EXPECT_EQ(W(kStatus1 + 2), 0x0080);
}

TEST_F(StatusRecalcTest, PreviewOnlyWithItsRequestBitAndTheSetsUnchanged) {
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        Present(14);
        SetW(kStatus1 + 14, 0x0010);
        SetW(kStatus2 + 14, 0x0100);
        SetW(kSet1 + 14, 0x0001);
        SetW(kClear1 + 14, 0x0010);
        SetW(kSet2 + 14, 0x0800);
        SetW(0x02003E60 + 14, 0xAAAA);
        SetW(0x02003E74 + 14, 0xBBBB);
        SetB(0x020032E0 + 14, preview ? 0x80 : 0x7F);
        EmuSetY(14);
        BtlLoadStatusChangeSets();
        EXPECT_EQ(W(0x02003E60 + 14), preview ? 0x0001 : 0xAAAA);
        EXPECT_EQ(W(0x02003E74 + 14), preview ? 0x0900 : 0xBBBB);
        EXPECT_EQ(W(kFC), 0x0001);
        EXPECT_EQ(W(kFE), 0x0800);
        EXPECT_EQ(W(kF4), 0x0010);
        EXPECT_EQ(W(kF8), 0x0010);
        EXPECT_EQ(W(kFA), 0x0100);
    }
}

TEST_F(StatusRecalcTest, KeepsXAndTheFlags) {
    Present(0);
    SetW(kSet1 + 0, 0x0002);
    EmuSetX(0x0034);
    EmuFlags = 3;
    BtlRecalcCombatantRecords();
    EXPECT_EQ(EmuGetX(), 0x0034);
    EXPECT_EQ(EmuFlags, 3u);
}

// ---- the kept character's status sets -------------------------------------------------------------

class StatusSetRestoreTest : public StatusRecalcTest {
protected:
    void Prepare(uint32_t y) {
        Present(y);
        SetW(kStatus2 + y, 0x0100);
        SetW(kStatus1 + y, 0x0030);
        SetW(kStatusSet1 + y, 0x0010);  // narrowed by a monster record
        SetW(kStatusSet2 + y, 0x0000);
        SetW(kClear1 + y, 0x0030);
        SetW(kClear2 + y, 0x0100);
        if (y < 8) SetSheetName(static_cast<int>(y / 2), "character/char0b.bmp.gz");
        GfxLatchStatus(0, 0x00F0);
        GfxLatchStatus(1, 0xFF00);
    }
};

TEST_F(StatusSetRestoreTest, PutsTheKeptSetsBackOnceBit0100IsCleared) {
    Prepare(4);
    Recalc();
    EXPECT_EQ(W(kStatusSet1 + 4), 0x00F0);
    EXPECT_EQ(W(kStatusSet2 + 4), 0xFF00);
    EXPECT_EQ(W(kStatus1 + 4), 0x0000);  // both bits go by the kept set
    EXPECT_EQ(W(kStatus2 + 4), 0x0000);
    EXPECT_EQ(GfxGetStatusLatch(0), -1);
    EXPECT_EQ(GfxGetStatusLatch(1), -1);
    EXPECT_EQ(W(kRequest + 4), 0x0088);  // clear handler of 0x0020 ran, not filtered out
}

TEST_F(StatusSetRestoreTest, OtherwiseTheOrdinaryMaskApplies) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool restoresFirst, restoresSecond;
    } const cases[] = {
        {"another sheet", [] { SetSheetName(2, "character/char0a.bmp.gz"); }, false, false},
        {"no second-word bit", [] { SetW(kStatus2 + 4, 0x0000); }, false, false},
        {"no kept first set", [] { GfxClearStatusLatch(0); }, false, true},
        {"no clear bit 0x0100", [] { SetW(kClear2 + 4, 0x0000); }, false, false},
        {"no first clear bits", [] { SetW(kClear1 + 4, 0x0000); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(4);
        c.change();
        Recalc();
        EXPECT_EQ(W(kStatusSet1 + 4), c.restoresFirst ? 0x00F0 : 0x0010);
        EXPECT_EQ(W(kStatusSet2 + 4), c.restoresSecond ? 0xFF00 : 0x0000);
        if (!c.restoresFirst) { EXPECT_EQ(W(kStatus1 + 4) & 0x0020, 0x0020); }  // the narrowed set kept it
    }
    // Monsters never take the kept sets, whatever their sheet.
    Prepare(8);
    SetSheetName(0, "character/char0b.bmp.gz");
    Recalc();
    EXPECT_EQ(W(kStatusSet1 + 8), 0x0010);
    EXPECT_NE(GfxGetStatusLatch(0), -1);
}

}  // namespace

}  // namespace status_recalc_test
