/*
 * Puts the emulated machine into a known state around a test and checks routines against a
 * register contract. SetUp saves both RAM regions before it overwrites them, and TearDown writes
 * them back, so a derived fixture has to run the base SetUp before placing its own values.
 * CallUnderContract builds two sets of entry registers from the inputs and opposite junk, rewinds
 * RAM between the runs and compares what they leave. The small helpers split registers into byte
 * parts and locate the first differing address.
 */
#include "battle_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/vblank.h"
#include "native/battle_native.h"
#include "native/random_table.h"
#include "support/battle_set_ups.h"

namespace battletest {

// A draw steps the index before reading, so the answer is one less than the position of the first
// match. A value at entry 0 wraps to 0xFF; one at entry 0x40 gives 0x3F.
uint8_t IndexBefore(uint8_t value) {
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] == value) return static_cast<uint8_t>(i - 1);
    return 0;  // every value is in the table
}

void BattleTest::SetUp() {
    // Must come before the clearing below, or TearDown would restore zeros.
    savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
    for (uint32_t a = kFilledFirst; a <= kFilledLast; ++a) EmuMapWrite8(a, 0xFF);
    for (uint32_t a = kClearedFirst; a <= kClearedLast; ++a) EmuMapWrite8(a, 0);
    // These words lie inside the range just filled with 0xFF, so they have to be written after it.
    // X runs over ten combatants, 0 to 18 in steps of 2.
    for (uint32_t x = 0; x <= 18; x += 2) EmuMapWrite16(0x02003018 + x, OwnBit(x));
    EmuResetCpuState();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    // The items chosen in the command menus outlive a battle; every test starts without.
    std::memset(ChosenItemIds, 0, sizeof ChosenItemIds);
    ActiveItemId = 0;
    // A display start plays the opening's action script: none of the ROM's scripts run on.
    romScriptEnd_ = EmuMapRead8(battletrace::kActionScriptBank);
    battletrace::EndEveryActionScriptAtOnce();
    PendingReset();
}

void BattleTest::TearDown() {
    EmuEndFrameHook = nullptr;  // a display watch a test left behind
    EmuMapWrite8(battletrace::kActionScriptBank, romScriptEnd_);
    std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
    std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), kEmuInternalRamSize);
    EmuResetCpuState();
    PendingReset();
}

namespace {

// The second row is the bitwise complement of the first (0xC3A5 and 0x3C5A), so an unread register
// bit takes both values over the two runs and a result that copies it differs.
constexpr Regs kJunk[2] = {{0xC3A5, 0x96E1, 0x7B4D, false}, {0x3C5A, 0x691E, 0x84B2, true}};

struct PartInfo {
    RegisterPart part;
    const char* name;
};
constexpr PartInfo kParts[] = {{kALo, "A.lo"}, {kAHi, "A.hi"}, {kXLo, "X.lo"}, {kXHi, "X.hi"},
                               {kYLo, "Y.lo"}, {kYHi, "Y.hi"}, {kCarry, "carry"}};

uint32_t Value(const Regs& r, RegisterPart p) {
    switch (p) {
    case kALo: return r.a & 0xFFu;
    case kAHi: return r.a >> 8;
    case kXLo: return r.x & 0xFFu;
    case kXHi: return r.x >> 8;
    case kYLo: return r.y & 0xFFu;
    case kYHi: return r.y >> 8;
    case kCarry: return r.carry ? 1u : 0u;
    }
    return 0;
}

// Takes a byte from the input if the contract reads it, otherwise from the junk. Input 0x0004 with
// junk 0x96E1 and only the low byte read gives 0x9604.
uint16_t Merge(uint16_t input, uint16_t junk, uint32_t reads, RegisterPart lo, RegisterPart hi) {
    const uint16_t low = (reads & lo) ? input & 0xFF : junk & 0xFF;
    const uint16_t high = (reads & hi) ? input & 0xFF00 : junk & 0xFF00;
    return static_cast<uint16_t>(high | low);
}

Regs Entry(const Regs& in, uint32_t reads, int run) {
    const Regs& j = kJunk[run];
    return {Merge(in.a, j.a, reads, kALo, kAHi), Merge(in.x, j.x, reads, kXLo, kXHi),
            Merge(in.y, j.y, reads, kYLo, kYHi), (reads & kCarry) ? in.carry : j.carry};
}

// The carry is bit 0 of the emulated flags; the negative flag, used further down, is bit 1.
Regs Now() { return {EmuGetA(), EmuGetX(), EmuGetY(), (EmuFlags & 1u) != 0}; }

uint16_t WidthBits() { return EmuHostRead16(EmuRegisterFilePtr + kEmuRegWidthBits); }

// The first address at which two copies of a region differ, or -1.
int64_t FirstDifference(const MemorySnapshot& a, const uint8_t* b, uint32_t base) {
    // The length comes from the snapshot, so b must be at least as long. The answer is an emulated
    // address, base plus index, in 64 bits so that -1 can't collide with one.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return base + static_cast<int64_t>(i);
    return -1;
}

std::string Hex(int64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<long long>(v));
    return text;
}

}  // namespace

After CallUnderContract(void (*routine)(), const Regs& in, const Contract& contract) {
    const MemorySnapshot wram(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    const MemorySnapshot iram(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
    MemorySnapshot firstWram, firstIram;
    After first;
    // Taken before the arguments are pushed: a routine passes the stack check only if it has
    // removed them itself.
    const uint32_t stack = EmuStackPointer;

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run (carry junk clear)" : "second run (carry junk set)");
        if (run == 1) {
            // Rewinds RAM so that the second run differs from the first in its junk alone.
            std::memcpy(EmuMemory::WorkRam(), wram.data(), kEmuWorkRamSize);
            std::memcpy(EmuMemory::InternalRam(), iram.data(), kEmuInternalRamSize);
        }
        const Regs entry = Entry(in, contract.reads, run);
        EmuSetA(entry.a);
        EmuSetX(entry.x);
        EmuSetY(entry.y);
        // The first run enters with the negative flag set, so a routine that preserves the status
        // reports negative as true in the result.
        EmuFlags = (entry.carry ? 1u : 0u) | (run == 0 ? 2u : 0u);  // negative flag junk too
        // A source of 0 means the zero flag is set, so this flag also starts out different in the
        // two runs.
        EmuZeroSource = run == 0 ? 0u : 0x5A5Au;
        EmuStackPointer = stack;  // a routine that breaks the stack in the first run does not move the second
        const uint32_t values = EmuValueStackIndex();
        const uint8_t bank = EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank);
        const uint16_t widths = WidthBits();
        const uint64_t faults = EmuStackFaults();
        for (const StackArg& arg : contract.pushed) {
            if (arg.bits == 8)
                emu::Push<8>(arg.value);
            else
                emu::Push<16>(arg.value);
        }

        routine();

        const Regs out = Now();
        for (const PartInfo& p : kParts)
            if (contract.kept & p.part) {
                // Compared with the entry value, junk included: a part that is kept but not read
                // must still come back as it went in.
                EXPECT_EQ(Value(out, p.part), Value(entry, p.part)) << p.name << " is kept";
            }
        EXPECT_EQ(EmuStackPointer, stack) << "the emulated stack pointer is back where it was before the pushes";
        EXPECT_EQ(EmuStackFaults(), faults) << "no access outside the emulated stack";
        EXPECT_EQ(EmuValueStackIndex(), values);
        EXPECT_EQ(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), bank) << "data bank";
        EXPECT_EQ(WidthBits(), widths) << "register widths";

        if (run == 0) {
            // Keeps the first run's outcome as the reference. The comparisons below need both
            // runs, hence the continue.
            first = {out, EmuZeroSource == 0, (EmuFlags & 2u) != 0};
            firstWram.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
            firstIram.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
            continue;
        }
        // Parts neither kept nor undefined count as results, so a part left out of the contract is
        // held to the strict rule of being equal after both runs.
        const uint32_t results = ~(contract.kept | contract.undefined);
        for (const PartInfo& p : kParts)
            if (results & p.part) {
                EXPECT_EQ(Value(out, p.part), Value(first.regs, p.part)) << p.name << " depends on junk";
            }
        const int64_t w = FirstDifference(firstWram, EmuMemory::WorkRam(), kEmuWorkRamBase);
        EXPECT_EQ(w, -1) << "work RAM depends on junk, first at " << Hex(w);
        const int64_t i = FirstDifference(firstIram, EmuMemory::InternalRam(), kEmuInternalRamBase);
        EXPECT_EQ(i, -1) << "internal RAM depends on junk, first at " << Hex(i);
    }
    // Puts the pointer back even after a failed check, so a routine that leaks a push doesn't
    // shift the stack for the caller's next steps.
    EmuStackPointer = stack;
    return first;
}

}  // namespace battletest
