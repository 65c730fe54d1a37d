// Combatant state update: the order of the update requests, turn reset and release,
// readiness, cancelling, the wait gauge and the triggered actions.
#include <tuple>

#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace combatant_update_test {

namespace {

using namespace statetest;
// These are bases of per-combatant arrays, indexed by an even offset X: 0 to 6 for the party, 8
// and up for monsters. Because X is even, two byte arrays can interleave, as kFlag and kFlag2 do
// at neighbouring addresses; an odd X would land in the wrong one.
constexpr uint32_t kGauge = 0x02003218, kWait = 0x02003AB4, kLimit = 0x0200322C, kHead = 0x020032CC, kTimer = 0x02003B05, kScript = 0x02003254, kGate = 0x02003359;
// Both rings hold 256 one-byte combatant offsets, and their read and write positions are bytes
// that wrap from 0xFF to 0x00. Equal positions mean an empty ring.
constexpr uint32_t kRingA = 0x02003720, kRingARead = 0x02003A64, kRingAWrite = 0x02003A65, kRingB = 0x02003820, kRingBRead = 0x02003A66, kRingBWrite = 0x02003A67;
// kSpecial holds one combatant's offset, or 0xFF for none. kSlotArgument receives a member number
// (offset / 2), not an offset.
constexpr uint32_t kSpecial = 0x02003404, kSlotArgument = 0x02000010;
constexpr uint32_t kReadyQueue = 0x02004001, kWindowFlags = 0x0200629F, kShowingAction = 0x0200625E;

// The cases plant a known combatant, call one update step with its offset in X, and read the
// outcome from work RAM, the rings, the global queue and the display's ready queue.
class CombatantUpdateTest : public CombatantStateTest {
protected:
    // A present combatant with clean statuses, no requests, an empty chain and a gauge
    // still filling.
    void Present(uint32_t x) {
        // Bit 0 marks the combatant as present; without it the update skips the combatant,
        // whatever else is planted.
        SetB(kFlag + x, 0x01);
        SetB(kFlag2 + x, 0x00);
        SetW(kStatus1 + x, 0);
        SetW(kStatus2 + x, 0);
        SetB(kRequest + x, 0);
        SetB(kRequest2 + x, 0);
        // A non-zero high byte counts as still filling. The cancel test plants 0x0040, with a high
        // byte of zero, to get the filled case.
        SetW(kGauge + x, 0x4000);
        // 0xFF is the empty chain; other values are the index of the first queued entry.
        SetB(kHead + x, 0xFF);
        SetB(kSlotId + x, 0);
        // Bit 15 set means no script of its own is running. The readiness table plants 0x7FFF to
        // get the opposite.
        SetW(kScript + x, 0xFFFF);
        SetB(kGate + x, 0x00);
        // This is the high byte of the word at kStatBits + x. Zero means there are no triggered
        // actions to queue.
        SetB(0x02003C59 + x, 0);
    }
    // The display commands show in the display's ready queue: member m waits at position 2
    // with a command window flag of 0x55, so a command request (display command 2) changes
    // only the flag and a release (3) takes the member out of the queue.
    enum class Sent { kNothing, kRequest, kRelease };
    static void WatchMember(uint32_t m) {
        SetB(kReadyQueue + m, 0x02);
        SetB(kWindowFlags + m, 0x55);
        SetB(kShowingAction, 0);
    }
    static Sent SentFor(uint32_t m) {
        // The release is tested first, so a member that left the queue counts as released even if
        // its window flag changed too.
        if (B(kReadyQueue + m) == 0xFF) return Sent::kRelease;
        return B(kWindowFlags + m) != 0x55 ? Sent::kRequest : Sent::kNothing;
    }
    static std::vector<uint8_t> RingEntries(uint32_t ring, uint32_t read, uint32_t write) {
        std::vector<uint8_t> out;
        // The byte index makes the walk wrap with the ring: from 0xFE to 0x02 it visits 0xFE,
        // 0xFF, 0x00 and 0x01. The entry at the write position is left out, and equal positions
        // give an empty vector.
        for (uint8_t i = B(read); i != B(write); ++i) out.push_back(B(ring + i));
        return out;
    }
};

// All eight request bits are set at once, and the places they touch are planted so that the final
// values reveal which step ran and, for the timer, which ran last.
TEST_F(CombatantUpdateTest, RequestsRunBitZeroFirstThenSevenDownToOne) {
    Present(2);
    SetW(kOwn + 2, 0x0002);
    // The pointer is the low 16 bits of a work-RAM address, so 0x6000 stands for the list at
    // 0x02006000 filled below.
    SetW(kListPointer + 2, 0x6000);
    for (uint32_t k = 0; k < 89; ++k) SetB(0x02006000 + 4 * k, 0x80);
    SetB(0x02006001, 0x00);
    // A start value other than zero makes the final 0x00 evidence of a write, not of an untouched
    // byte.
    SetB(kTimer + 2, 0x33);
    SetB(0x02003A58, 0);
    SetW(kSuspended, 0);
    SetB(kRequest + 2, 0xFF);
    // The update walks the combatants itself, so a meaningless X on entry must not matter. The
    // single-combatant steps in the other tests do take their combatant from X.
    EmuSetX(0x1234);
    BtlUpdateCombatantStates();

    EXPECT_EQ(B(kRequest + 2), 0);
    // Bit 0 started the wait gauge (suspended) and bit 7 the list; bit 5 set the timer byte
    // and bit 4, after it, reset it; bit 3 redrew the menu; bit 2 set the turn rate; bit 1
    // ended the meter; bit 6 asked for the turn to be handed over.
    EXPECT_EQ(W(kSuspended), 0x0002);
    EXPECT_EQ(B(kTimer + 2), 0x00);
    EXPECT_EQ(B(0x02003A58), 0x02);
    EXPECT_EQ(B(0x02003ADD + 2), 0x40);
    // The product is 1920, so the division by 16 gives exactly 120 with no rounding.
    EXPECT_EQ(W(0x02003AC8 + 2), 96 * 20 / 16);
    EXPECT_EQ(B(0x02003EE2), 0xFF);
    EXPECT_EQ(B(kFlag2 + 2) & 0x80, 0x80);
    // The cancel step queued command 0x2C for the member.
    ASSERT_EQ(GlobalQueue().size(), 1u);
    // An action word has the combatant offset in its high byte and the command in its low byte:
    // offset 2 with command 0x2C gives 0x022C.
    EXPECT_EQ(GlobalQueue()[0].first, 0x022C);
}

// 0x88 is bits 7 and 3, the list and menu requests. A monster has neither, but the bits must still
// be cleared or they would stay pending on later updates.
TEST_F(CombatantUpdateTest, AMonstersMenuRequestsAreConsumedWithoutEffect) {
    Present(10);
    SetW(kListPointer + 10, 0x6000);
    SetB(0x02006001, 0x00);
    SetB(0x02003A58, 0);
    SetB(kRequest + 10, 0x88);
    const std::vector<uint8_t> menus = [] {
        std::vector<uint8_t> v;
        // The range is 120 bytes. Menus start at 6 * X and take 12 bytes, so it reaches the end of
        // the place offset 18 would have (108 + 12), and a stray write for offset 10 would fall
        // inside it.
        for (uint32_t a = 0x0200202E; a < 0x020020A6; ++a) v.push_back(EmuMapRead8(a));
        return v;
    }();
    BtlUpdateCombatantStates();
    EXPECT_EQ(B(kRequest + 10), 0);
    EXPECT_EQ(B(0x02006001), 0x00);
    EXPECT_EQ(B(0x02003A58), 0x00);
    for (uint32_t a = 0x0200202E; a < 0x020020A6; ++a) EXPECT_EQ(B(a), menus[a - 0x0200202E]) << std::hex << a;
}

TEST_F(CombatantUpdateTest, AbsentCombatantsAreLeftAlone) {
    Present(6);
    // Every flag except the presence bit is set. The requests and statuses planted next would all
    // have work to do on a present combatant, so unchanged bytes show that bit 0 is checked before
    // any of them.
    SetB(kFlag + 6, 0xFE);
    SetB(kRequest + 6, 0xFF);
    SetB(kRequest2 + 6, 0x02);
    SetB(0x020032E0 + 6, 0x80);
    SetW(kStatus1 + 6, 0x0280);
    BtlUpdateCombatantStates();
    EXPECT_EQ(B(kRequest + 6), 0xFF);
    EXPECT_EQ(B(kRequest2 + 6), 0x02);
    EXPECT_EQ(B(0x020032E0 + 6), 0x80);
    EXPECT_EQ(B(kFlag + 6), 0xFE);
}

// The reset clears its own flag bits, then goes through the release, which is why the display is
// told and the slot argument becomes 2, the member number of offset 4. Bit 7 of the flags is
// clear, so no turn is started.
TEST_F(CombatantUpdateTest, ResetClearsTurnBitsAndRestartsTheGauge) {
    Present(4);
    SetB(kFlag + 4, 0x2D);
    SetB(kFlag2 + 4, 0x41);
    SetW(kGauge + 4, 0x00C0);
    WatchMember(2);
    EmuSetX(4);
    BtlResetCombatantTurn();
    EXPECT_EQ(B(kFlag + 4), 0x01);  // 2, 3, 5 by the reset, 1 and 2 by the release
    EXPECT_EQ(B(kFlag2 + 4), 0x01);
    // The gauge restarts through its high byte, 0x00 to 0x01, while the low byte 0xC0 is kept.
    EXPECT_EQ(W(kGauge + 4), 0x01C0);
    EXPECT_EQ(EmuGetX(), 4);
    EXPECT_EQ(SentFor(2), Sent::kRelease);
    EXPECT_EQ(B(kSlotArgument), 2);
}

// A turn starts when flag bit 7 is set, status 2 bit 13 is clear and, for a party member, the
// removed set lacks its bit. Clearing the wait bits and telling the display do not depend on those
// conditions.
TEST_F(CombatantUpdateTest, ReleaseStartsOnlyADueTurnOfAnUnheldCombatant) {
    struct Case {
        uint32_t x;
        uint8_t flags;
        bool held, removed, appended;
    } const cases[] = {
        {2, 0x87, false, false, true},  {2, 0x07, false, false, false}, {2, 0x87, true, false, false},
        {2, 0x87, false, true, false},  {12, 0x87, false, false, true}, {12, 0x87, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << int{c.flags} << " " << c.held << c.removed);
        PendingReset();
        Present(c.x);
        // The own bit is the member number for the party and 8 plus the monster number for
        // monsters: offset 2 gives 0x0002, offset 12 gives 0x0400.
        SetW(kOwn + c.x, c.x < 8 ? 1u << (c.x / 2) : 1u << (8 + (c.x - 8) / 2));
        SetB(kFlag + c.x, c.flags);
        SetB(kFlag2 + c.x, 0x01);
        SetW(kStatus2 + c.x, c.held ? 0x2000 : 0);
        // With 0xFF00 the monster's own bit 0x0400 is in the removed set, yet its turn is still
        // appended in that row.
        SetW(kRemoved, c.removed ? 0x00FF : 0xFF00);  // the party half only is tested
        SetB(kRingARead, 0x10);
        SetB(kRingAWrite, 0x10);
        SetB(kSlotArgument, 0x77);
        for (uint32_t m = 0; m < 4; ++m) WatchMember(m);
        EmuSetX(c.x);
        BtlReleaseCombatantWait();
        // Mask 0xF9 clears the wait bits 1 and 2; 0x79 also clears the due bit 7. So 0x87 becomes
        // 0x81 when the turn is refused and 0x01 when it starts.
        EXPECT_EQ(B(kFlag + c.x), c.flags & (c.appended ? 0x79 : 0xF9));
        EXPECT_EQ(RingEntries(kRingA, kRingARead, kRingAWrite),
                  c.appended ? std::vector<uint8_t>{static_cast<uint8_t>(c.x)} : std::vector<uint8_t>{});
        EXPECT_EQ(B(kFlag2 + c.x), c.appended ? 0x00 : 0x01);
        for (uint32_t m = 0; m < 4; ++m)
            EXPECT_EQ(SentFor(m), c.x < 8 && m == c.x / 2 ? Sent::kRelease : Sent::kNothing) << "member " << m;
        // 0x77 is a marker: a monster's release must leave the slot argument as it was.
        EXPECT_EQ(B(kSlotArgument), c.x < 8 ? c.x / 2 : 0x77);
        EXPECT_EQ(EmuGetX(), c.x);
    }
}

// The first three rows leave before touching anything. The others set the hold bits, then either
// release the member or, if a turn is due and its chain is empty, ask for input.
TEST_F(CombatantUpdateTest, PartyReadinessHoldsReleasesOrAsksForInput) {
    struct Case {
        const char* what;
        uint8_t slotId, gate, flags, head, special, stop;
        uint16_t script, status1;
        bool holds, releases, asks;
    } const cases[] = {
        {"slot id 0x0D", 0x0D, 0x80, 0x81, 0xFF, 0xFF, 0, 0xFFFF, 0, false, false, false},
        {"own script", 0, 0x80, 0x81, 0xFF, 0xFF, 0, 0x7FFF, 0, false, false, false},
        {"stopped", 0, 0x80, 0x81, 0xFF, 0xFF, 1, 0xFFFF, 0, false, false, false},
        {"ready", 0, 0x80, 0x81, 0xFF, 0xFF, 0, 0xFFFF, 0, true, false, true},
        {"no turn due", 0, 0x80, 0x01, 0xFF, 0xFF, 0, 0xFFFF, 0, true, false, false},
        {"actions queued", 0, 0x80, 0x81, 0x05, 0xFF, 0, 0xFFFF, 0, true, false, false},
        {"status", 0, 0x80, 0x81, 0xFF, 0xFF, 0, 0xFFFF, 0x0040, true, true, false},
        {"gate closed", 0, 0x00, 0x81, 0xFF, 0xFF, 0, 0xFFFF, 0, true, true, false},
        {"special", 0, 0x80, 0x81, 0xFF, 2, 0, 0xFFFF, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        // Present has to come before the row's values, since it resets the slot id, script, gate,
        // flags, head and status that the row then overrides.
        Present(2);
        SetW(kOwn + 2, 0x0002);
        SetW(kRemoved, 0);
        SetB(kSlotId + 2, c.slotId);
        SetW(kScript + 2, c.script);
        SetB(0x02003A97, c.stop);
        SetB(kGate + 2, c.gate);
        SetB(kPairCBack + 2, 0xFF);
        SetB(kFlag + 2, c.flags);
        SetB(kHead + 2, c.head);
        SetB(kSpecial, c.special);
        SetW(kStatus1 + 2, c.status1);
        SetB(kRequest2 + 2, 0x80);  // a command request may be sent
        WatchMember(1);
        // The stack pointer is compared for the rows that leave early too, so no exit may leave a
        // pushed value behind.
        const uint32_t sp = EmuStackPointer;
        EmuSetX(2);
        BtlUpdatePartyReadiness();
        EXPECT_EQ(EmuStackPointer, sp);
        EXPECT_EQ(EmuGetX(), 2);
        // The hold bits (0x02, with 0x88 for the special combatant); a member asked for input
        // gets the ready bit 3, and its request (bit 2, display command 2) goes out.
        const uint8_t held = c.special == 2 ? 0x8A : 0x02;
        if (!c.holds) {
            EXPECT_EQ(B(kFlag + 2), c.flags);
            EXPECT_EQ(SentFor(1), Sent::kNothing);
            continue;
        }
        EXPECT_EQ(B(0x020000EE), held);
        EXPECT_EQ(SentFor(1), c.releases ? Sent::kRelease : c.asks ? Sent::kRequest : Sent::kNothing);
        if (!c.releases) {
            // In the ready row 0x81 gains 0x02 and 0x0C, giving 0x8F. With no turn due, 0x01 gains
            // just the hold bit and becomes 0x03.
            EXPECT_EQ(B(kFlag + 2), c.flags | held | (c.asks ? 0x0C : 0x00));
        }
    }
    // A member in the removed set has its hold bits cleared at once but no turn started.
    PendingReset();
    Present(2);
    SetW(kOwn + 2, 0x0002);
    SetW(kRemoved, 0x0002);
    SetB(kSpecial, 0xFF);
    SetB(kFlag + 2, 0x87);
    SetB(kRingAWrite, B(kRingARead));
    EmuSetX(2);
    BtlUpdatePartyReadiness();
    // Bits 1 and 2 go, while the due bit 7 stays because no turn was started.
    EXPECT_EQ(B(kFlag + 2), 0x81);
    EXPECT_EQ(B(kRingAWrite), B(kRingARead));
    // Monsters are not party members.
    SetB(kFlag + 8, 0x87);
    EmuSetX(8);
    BtlUpdatePartyReadiness();
    EXPECT_EQ(B(kFlag + 8), 0x87);
    EXPECT_EQ(B(kRingAWrite), B(kRingARead));
}

TEST_F(CombatantUpdateTest, ReadyBitsStayForOthersWhileTheSpecialCombatantActs) {
    // The lambda rebuilds the whole state before each call, since a successful call clears the
    // ready bits and moves a ring's write position.
    auto prepare = [&](uint32_t x) {
        Present(x);
        SetB(kFlag + x, 0x51);
        SetB(kFlag2 + x, 0x80);
        SetB(kPairAForward + x, 0xFF);
        SetB(kGate + x, 0x80);
        SetB(kHead + x, 0x05);
        SetB(kRingAWrite, B(kRingARead));
        SetB(kRingBWrite, B(kRingBRead));
    };
    prepare(10);
    SetB(kFlag + 10, 0x01);
    SetB(kSpecial, 4);
    EmuSetX(10);
    BtlUpdateReadyBits();
    // Combatant 4 is the special one, so 10 is held: 0x01 gains bits 4 and 6 and becomes 0x51.
    EXPECT_EQ(B(kFlag + 10), 0x51) << "the hold bits are set";

    // No special combatant, or being that combatant oneself, lifts the hold. Bits 4 and 6 are then
    // cleared and the waiting action goes to ring A.
    for (uint8_t special : {0xFF, 10}) {
        SCOPED_TRACE(int{special});
        prepare(10);
        SetB(kSpecial, special);
        EmuSetX(10);
        BtlUpdateReadyBits();
        EXPECT_EQ(B(kFlag + 10), 0x01);
        EXPECT_EQ(B(kFlag2 + 10), 0x00);
        EXPECT_EQ(RingEntries(kRingA, kRingARead, kRingAWrite), std::vector<uint8_t>{10});
    }
    // The second flag byte's bit 0 sends it to ring B.
    prepare(10);
    SetB(kSpecial, 0xFF);
    SetB(kFlag2 + 10, 0x81);
    EmuSetX(10);
    BtlUpdateReadyBits();
    EXPECT_EQ(RingEntries(kRingB, kRingBRead, kRingBWrite), std::vector<uint8_t>{10});
    // Statuses that keep bit 4, or bit 6.
    for (auto [status1, status2, flags] : {std::tuple<uint16_t, uint16_t, uint8_t>{0x0080, 0, 0x51},
                                           {0, 0x0010, 0x51},
                                           {0x8000, 0, 0x41},
                                           {0, 0x0200, 0x41}}) {
        prepare(10);
        SetB(kSpecial, 0xFF);
        SetW(kStatus1 + 10, status1);
        SetW(kStatus2 + 10, status2);
        EmuSetX(10);
        BtlUpdateReadyBits();
        // The first two rows leave 0x51, so bits 4 and 6 both stay. The last two leave 0x41: bit 4
        // is cleared but bit 6 remains.
        EXPECT_EQ(B(kFlag + 10), flags) << status1 << " " << status2;
    }
}

TEST_F(CombatantUpdateTest, CancelEmptiesTheChainStrikesRingAAndStopsAFilledGauge) {
    Present(2);
    SetB(kHead + 2, 0x05);  // two entries: 5, then 6
    SetB(0x02003184 + 0x05, 0x06);
    // The last entry of a chain links to itself, which is how a walk recognises the tail.
    SetB(0x02003184 + 0x06, 0x06);
    SetB(kFlag + 2, 0xFF);
    SetW(kGauge + 2, 0x0040);
    SetW(kTargetMask, 0x1234);
    SetB(kRingARead, 0xFE);
    SetB(kRingAWrite, 0x02);  // wrapped below the read position
    for (uint32_t i : {0xFDu, 0xFEu, 0xFFu, 0x00u, 0x01u, 0x02u}) SetB(kRingA + i, 2);
    // One pending position belongs to another combatant and must survive, so entries are struck by
    // value and not by clearing the whole span.
    SetB(kRingA + 0x00, 4);
    EmuSetX(2);
    BtlCancelCombatantActions();
    EXPECT_EQ(B(kHead + 2), 0xFF);
    EXPECT_EQ(B(0x02003184 + 0x05), 0xFF);
    EXPECT_EQ(B(0x02003184 + 0x06), 0xFF);
    EXPECT_EQ(B(kRingA + 0xFD), 2);  // before the read position
    EXPECT_EQ(B(kRingA + 0xFE), 0xFF);
    EXPECT_EQ(B(kRingA + 0xFF), 0xFF);
    EXPECT_EQ(B(kRingA + 0x00), 4);
    EXPECT_EQ(B(kRingA + 0x01), 0xFF);
    EXPECT_EQ(B(kRingA + 0x02), 2);  // the write position
    // The high byte was zero, so the gauge counts as filled and is stopped by setting that byte to
    // 0xFF; the low byte 0x40 stays.
    EXPECT_EQ(W(kGauge + 2), 0xFF40);
    // 0xFF loses 0x2C, which is bits 2, 3 and 5, the same bits the turn reset clears.
    EXPECT_EQ(B(kFlag + 2), 0xD3);
    ASSERT_EQ(GlobalQueue().size(), 1u);
    EXPECT_EQ(GlobalQueue()[0], (std::pair<uint16_t, uint16_t>{0x022C, 0x1234}));
    EXPECT_EQ(EmuGetX(), 2);

    // A monster whose gauge still fills: nothing but the ring; an empty ring is not read.
    PendingReset();
    Present(12);
    SetB(kFlag + 12, 0xFF);
    SetB(kRingARead, 0x40);
    SetB(kRingAWrite, 0x40);
    // The offset is planted at the shared read and write position, so a loop that handled one
    // entry before testing for the end would strike it.
    SetB(kRingA + 0x40, 12);
    EmuSetX(12);
    BtlCancelCombatantActions();
    EXPECT_EQ(B(kRingA + 0x40), 12);
    EXPECT_EQ(W(kGauge + 12), 0x4000);
    EXPECT_EQ(B(kFlag + 12), 0xFF);
    EXPECT_EQ(GlobalQueue().size(), 1u);
}

// With no self-linked tail, a walk that stopped just at such a link would hang here. The cancel
// must end and still leave the head empty.
TEST_F(CombatantUpdateTest, CancelEmptiesEvenALinkCycle) {
    Present(8);
    SetB(kHead + 8, 0x05);
    SetB(0x02003184 + 0x05, 0x06);  // 5 -> 6 -> 5: no tail
    SetB(0x02003184 + 0x06, 0x05);
    EmuSetX(8);
    BtlCancelCombatantActions();
    EXPECT_EQ(B(kHead + 8), 0xFF);
    EXPECT_EQ(EmuGetX(), 8);
}

TEST_F(CombatantUpdateTest, WaitGaugeStartSuspendsAndStrikesRingB) {
    Present(14);
    // This bit differs from the one the release test derives for offset 14 (0x0800), so the 0x1001
    // below shows that the start reads the own bit from kOwn and adds it to the set instead of
    // replacing it.
    SetW(kOwn + 14, 0x1000);
    SetW(kSuspended, 0x0001);
    SetB(kFlag + 14, 0xFF);
    SetB(kRequest2 + 14, 0xFF);
    SetW(kWait + 14, 0x7788);
    SetB(kRingBRead, 0x20);
    SetB(kRingBWrite, 0x22);
    SetB(kRingB + 0x20, 14);
    SetB(kRingB + 0x21, 8);
    EmuSetX(14);
    BtlStartWaitGauge();
    EXPECT_EQ(W(kSuspended), 0x1001);
    // 0xFF loses 0x64, which is bits 2, 5 and 6.
    EXPECT_EQ(B(kFlag + 14), 0x9B);
    EXPECT_EQ(B(kRingB + 0x20), 0xFF);
    EXPECT_EQ(B(kRingB + 0x21), 8);
    EXPECT_EQ(B(kRequest2 + 14), 0x7F);
    // The wait gauge restarts through its high byte; the low byte 0x88 carries over.
    EXPECT_EQ(W(kWait + 14), 0x0088);
    EXPECT_EQ(B(kLimit + 14), 0xE0);
    EXPECT_EQ(EmuGetX(), 14);
}

TEST_F(CombatantUpdateTest, TriggeredActionsAreQueuedOnceInBitOrder) {
    Present(6);
    SetW(kStatus1 + 6, 0x0200);
    SetB(kRequest2 + 6, 0x02);
    SetB(0x02003C59 + 6, 0x07);
    SetW(kTargetMask, 0xAB00);
    EmuSetX(6);
    BtlQueueTriggeredActions();
    // Offset 6 and command 0x26 give the word 0x0626. The argument replaces the low byte of the
    // target mask while the high byte 0xAB is kept, and the three trigger bits give one entry
    // each.
    const std::vector<std::pair<uint16_t, uint16_t>> want = {{0x0626, 0xAB25}, {0x0626, 0xAB1C}, {0x0626, 0xAB24}};
    EXPECT_EQ(GlobalQueue(), want);
    EXPECT_EQ(B(kRequest2 + 6), 0x00);
    // The served request bit was cleared, so a second call adds nothing. It relies on X still
    // being 6 after the first call.
    BtlQueueTriggeredActions();
    EXPECT_EQ(GlobalQueue().size(), 3u);
    // Held (flag bit 4) or without status bit 9: nothing, and the request stays.
    for (auto [flags, status] : {std::pair<uint8_t, uint16_t>{0x11, 0x0200}, {0x01, 0x0000}}) {
        Present(6);
        SetB(kFlag + 6, flags);
        SetW(kStatus1 + 6, status);
        SetB(kRequest2 + 6, 0x02);
        BtlQueueTriggeredActions();
        // The request is kept for a later update, when the combatant may no longer be held.
        EXPECT_EQ(B(kRequest2 + 6), 0x02);
    }
    EXPECT_EQ(GlobalQueue().size(), 3u);
}

// The full update is used here, so the result combines several steps: the reset takes 0x2C from
// 0x2D, leaving 0x01, and the hold bits 0x50 bring it to 0x51.
TEST_F(CombatantUpdateTest, UpdateResetsATurnForStatusBit7AndClearsThePreviewRequest) {
    Present(16);
    SetW(kStatus1 + 16, 0x0080);
    SetB(kFlag + 16, 0x2D);
    SetB(kFlag2 + 16, 0x00);
    SetB(0x020032E0 + 16, 0xFF);
    SetW(kGauge + 16, 0x0010);
    BtlUpdateCombatantStates();
    EXPECT_EQ(B(0x020032E0 + 16), 0x7F);
    EXPECT_EQ(W(kGauge + 16), 0x0110);
    EXPECT_EQ(B(kFlag + 16), 0x51) << "status bit 7 keeps the hold bits";
}

}  // namespace

}  // namespace combatant_update_test
