// Bank addressing: the bank table, the second rule, the reverse conversion, the host
// page of bank 0x7D and the indirect operand services.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace bank_test {

namespace {

// Host storage that translated code reaches raw, as a port work area would be.
uint32_t HostStorage() {
    // Allocated on the first call and kept for the whole run, so the tests share one block and get
    // the same raw address. SetUp clears its contents for that reason. A result of 0 means the
    // arena had no room.
    static const uint32_t raw = EmuArenaAlloc(0x400);
    return raw;
}

// Gives each test zeroed emulated memory, reset registers, zero stray counts and no host page,
// then puts the saved arena bytes back. The emulator state is global, so without this a bank
// conversion in one test would leave its host page to the next.
class BankTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before the memset below, or TearDown would restore zeros.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        EmuResetCpuState();
        EmuResetStrayCounts();
        EmuHostPageHigh = 0;
        // A fatal failure here keeps the test body from running, so the tests can use the host
        // block without checking it again.
        ASSERT_NE(HostStorage(), 0u);
        std::memset(EmuHostPtr(HostStorage()), 0, 0x400);
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuHostPageHigh = 0;
        EmuResetStrayCounts();
    }

    // Reads one byte of the register file. The selectors used below double as byte offsets into
    // it: 0 is the low byte of A, 4 of X and 6 of Y, each followed by its high byte.
    static uint8_t Reg8(uint32_t offset) { return EmuRegisterFileHost()[offset]; }

private:
    MemorySnapshot saved_;
};

// ---- bank table and second rule ----------------------------------------------------

TEST_F(BankTest, LongAddressesFollowTheBankTable) {
    // Banks from 0x80 map linearly into the ROM image: 0x92 is 0x12 banks past 0x80, so offset
    // 0x8000 gives 0x08000000 + 0x120000 + 0x8000 = 0x08128000. Below that, only 0x7F reaches the
    // second 64 KB here; 0x00, 0x3F, 0x41 and 0x7E share the first.
    struct Case {
        uint32_t offset, bank, expected;
    } const cases[] = {
        {0x1234, 0x7F, 0x02011234},      {0x1234, 0xC0, 0x08401234}, {0x1234, 0x00, 0x02001234},
        {0xFFFF, 0x7E, 0x0200FFFF},      {0x0000, 0x80, 0x08000000}, {0xFFFF, 0xFF, 0x087FFFFF},
        {0x1234, 0x41, 0x02001234},      {0x1234, 0x3F, 0x02001234}, {0x8000, 0x92, 0x08128000},
        {0x12345678, 0x7E, 0x02005678},  // offset: low 16 bits only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "bank 0x" << c.bank << " offset 0x" << c.offset);
        EXPECT_EQ(EmuLongToAddress(c.offset, c.bank), c.expected);
        // The packed form has no room for a wide offset, so it is cut here. Otherwise the 0x1234
        // in the upper half of 0x12345678 would be ORed over the bank.
        EXPECT_EQ(EmuLong24ToAddress(c.bank << 16 | (c.offset & 0xFFFF)), c.expected);
    }
}

TEST_F(BankTest, SecondRuleSendsOddMiddleBanksToTheSecond64K) {
    // The rule turns on the lowest bit only in the middle range: 0x40 goes to the first 64 KB and
    // 0x41 to the second, while 0x01 and 0x3F, though odd, stay in the first.
    struct Case {
        uint32_t bank, expected;
    } const cases[] = {
        {0x00, 0x02000000}, {0x01, 0x02000000}, {0x3F, 0x02000000}, {0x40, 0x02000000}, {0x41, 0x02010000},
        {0x7B, 0x02010000}, {0x7C, 0x02000000}, {0x7E, 0x02000000}, {0x7F, 0x02010000}, {0x80, 0x08000000},
        {0xC0, 0x08400000}, {0xFF, 0x087F0000},
        {0x7D, 0x02010000},  // no host page: an odd bank like the others
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "bank 0x" << c.bank);
        EXPECT_EQ(EmuBankToRegionBase(c.bank), c.expected);
    }
    // The two rules agree on the banks the game uses and differ on odd banks 0x41-0x7B.
    EXPECT_EQ(EmuLongToAddress(0, 0x41), 0x02000000u);
    EXPECT_EQ(EmuBankToRegionBase(0x41), 0x02010000u);
    // In this list a caller may use either rule. Bank 0xA5, for example, gives 0x08250000 both
    // ways.
    for (uint32_t bank : {0x00u, 0x7Eu, 0x7Fu, 0x80u, 0xA5u, 0xFFu})
        EXPECT_EQ(EmuBankToRegionBase(bank), EmuLongToAddress(0, bank)) << std::hex << bank;
}

TEST_F(BankTest, HostPageAppliesToBank7DOnly) {
    EXPECT_EQ(EmuHostPageForBank(0x7D), 0);
    // The page is the upper half of a host address: 0x1089 with offset 0x4321 makes 0x10894321.
    // Bank 0x7D no longer leads to work RAM under either rule while it is set.
    EmuHostPageHigh = 0x1089;
    EXPECT_EQ(EmuHostPageForBank(0x7D), 0x1089);
    EXPECT_EQ(EmuHostPageForBank(0x7E), 0);
    EXPECT_EQ(EmuHostPageForBank(0x00), 0);
    EXPECT_EQ(EmuLongToAddress(0x4321, 0x7D), 0x10894321u);
    EXPECT_EQ(EmuLong24ToAddress(0x7D4321), 0x10894321u);
    EXPECT_EQ(EmuBankToRegionBase(0x7D), 0x10890000u);
    EXPECT_EQ(EmuBankToRegionBase(0x7F), 0x02010000u);
}

TEST_F(BankTest, AddressToBankAddsTheReverseEntry) {
    // The bank is a base for the region plus address bits 16-23: 0x08120000 gives 0x80 + 0x12 =
    // 0x92, and 0x0201ABCD gives 0x7E + 1 = 0x7F. The low 16 bits play no part.
    struct Case {
        uint32_t address, bank;
    } const cases[] = {
        {0x02001234, 0x7E}, {0x0201ABCD, 0x7F}, {0x08120000, 0x92}, {0x08000000, 0x80}, {0x087FFFFF, 0xFF},
        {0x03000010, 0x00}, {0x03007100, 0x00}, {0x04000000, 0x01}, {0x06010000, 0x02},  // others: 0x01 + bits 16-23
    };
    for (const Case& c : cases) EXPECT_EQ(EmuAddressToBank(c.address) & 0xFF, c.bank) << std::hex << c.address;
}

TEST_F(BankTest, ReadLongPointerUsesTheSecondRule) {
    // Record in work RAM, given by its emulated address: bank 0x41 is odd.
    EmuMapWrite8(0x02000100, 0x34);
    // The record is little-endian, offset first and bank last: 34 12 41 is offset 0x1234 in bank
    // 0x41. The bank table would give 0x02001234, so the expected 0x02011234 can come only from
    // the second rule.
    EmuMapWrite8(0x02000101, 0x12);
    EmuMapWrite8(0x02000102, 0x41);
    EXPECT_EQ(EmuReadLongPointer(0x02000100), 0x02011234u);
    // Record in host storage, given by its raw address.
    uint8_t* host = EmuHostPtr(HostStorage());
    // The same three-byte layout is read from a raw address, with no flag to say so; the address
    // alone tells the function where the record lies.
    host[0] = 0xCD;
    host[1] = 0xAB;
    host[2] = 0xC0;
    EXPECT_EQ(EmuReadLongPointer(HostStorage()), 0x0840ABCDu);
    // Only the bank byte changes, so the offset stays 0xABCD and the page supplies the upper half.
    // The result is compared but not dereferenced, so 0x1234 need not be a real page.
    host[2] = 0x7D;
    EmuHostPageHigh = 0x1234;
    EXPECT_EQ(EmuReadLongPointer(HostStorage()), 0x1234ABCDu);
    EXPECT_EQ(EmuStrayReadCount(), 0u);
}

// ---- address to bank byte ----------------------------------------------------------

TEST_F(BankTest, StoreBankByteConvertsEmulatedAndHostAddresses) {
    // A value counts as a host address when the flag is 0 or when it is above 0x10000000. It then
    // gets bank 0x7D, and its upper half becomes the host page: 0x01ABCDEF leaves 0x01AB. Emulated
    // addresses leave the page alone.
    struct Case {
        const char* what;
        uint32_t value;
        uint32_t mapped;
        uint32_t selector;
        uint8_t bank;
        uint16_t hostPage;  // EmuHostPageHigh afterwards (starts at 0x5555)
    } const cases[] = {
        {"work RAM, first 64 KB", 0x02001234, 1, 0, 0x7E, 0x5555},
        {"work RAM, second 64 KB", 0x0201ABCD, 1, 4, 0x7F, 0x5555},
        {"ROM image", 0x0812FFFF, 1, 6, 0x92, 0x5555},
        {"internal RAM", 0x03007100, 1, 0, 0x00, 0x5555},
        {"host address by the flag", 0x01ABCDEF, 0, 0, 0x7D, 0x01AB},
        {"emulated range but flag 0", 0x02001234, 0, 4, 0x7D, 0x0200},
        {"0x10000000 is still emulated", 0x10000000, 1, 0, 0x01, 0x5555},
        {"above 0x10000000 is host whatever the flag", 0x10000001, 1, 6, 0x7D, 0x1000},
        {"arena address", 0x1089ABCD, 1, 0, 0x7D, 0x1089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmuResetCpuState();
        EmuSetA(0xA1A2);
        EmuSetX(0xB1B2);
        EmuSetY(0xC1C2);
        // A marker that matches no case's upper half, so an unwanted write to the page shows up.
        EmuHostPageHigh = 0x5555;
        EmuValue = c.value;
        EmuAddrMapped = c.mapped;
        EmuDestSelector = c.selector;
        EmuStoreBankByte();
        EXPECT_EQ(Reg8(c.selector), c.bank);
        // Only the low byte of the chosen register may change. With selector 4 and bank 0x7F, X
        // goes from 0xB1B2 to 0xB17F.
        EXPECT_EQ(Reg8(c.selector + 1), c.selector == 0 ? 0xA1 : c.selector == 4 ? 0xB1 : 0xC1) << "high byte kept";
        EXPECT_EQ(EmuValue, c.bank);
        EXPECT_EQ(EmuHostPageHigh, c.hostPage);
        // The other registers are untouched.
        if (c.selector != 0) {
            EXPECT_EQ(EmuGetA(), 0xA1A2);
        }
        if (c.selector != 4) {
            EXPECT_EQ(EmuGetX(), 0xB1B2);
        }
        if (c.selector != 6) {
            EXPECT_EQ(EmuGetY(), 0xC1C2);
        }
    }
}

TEST_F(BankTest, AddressToBankByteLeavesTheUncutSumAndStoresNothing) {
    EmuSetA(0x1111);
    EmuDestSelector = 0;
    EmuAddrMapped = 1;
    EmuValue = 0x0201ABCD;
    EmuAddressToBankByte();
    EXPECT_EQ(EmuValue, 0x7Fu);
    // The conversion replaces EmuValue with its result, so an address has to be loaded again
    // before each call.
    EmuValue = 0x08FF0000;  // ROM reverse entry 0x80 + 0xFF
    EmuAddressToBankByte();
    EXPECT_EQ(EmuValue, 0x17Fu);
    EXPECT_EQ(EmuGetA(), 0x1111);
    EmuValue = 0x1089ABCD;
    EmuAddressToBankByte();
    EXPECT_EQ(EmuValue, 0x7Du);
    EXPECT_EQ(EmuHostPageHigh, 0x1089);
    EXPECT_EQ(EmuGetA(), 0x1111);
    // The store form cuts the same sum to the byte it stores.
    EmuValue = 0x08FF0000;
    // Of the sum 0x17F only 0x7F reaches A, whose high byte 0x11 stays, giving 0x117F. The carry
    // out of the byte must not spill into the high half.
    EmuStoreBankByte();
    EXPECT_EQ(EmuGetA(), 0x117F);
}

// ---- indirect operands ---------------------------------------------------------------

enum class Mode { Indirect, IndirectY, Long, LongY };

// The four services take no arguments. They read the pointer's place from EmuEffectiveAddress and
// EmuAddrMapped, and the Y forms read the index from EmuCarry. The resolved operand replaces the
// first two, so a caller must set them again before each run.
void RunOperand(Mode m) {
    switch (m) {
    case Mode::Indirect: EmuLoadIndirect(); break;
    case Mode::IndirectY: EmuLoadIndirectY(); break;
    case Mode::Long: EmuLoadLongIndirect(); break;
    case Mode::LongY: EmuLoadLongIndirectY(); break;
    }
}

TEST_F(BankTest, IndirectOperandsResolveThroughTheBankTable) {
    // The short modes take the bank from the data bank register, the long ones from the pointer's
    // third byte. Y is added after the bank is resolved, not within 16 bits: 0xFFF0 + 0x20 in bank
    // 0x7E gives 0x02000000 + 0x10010 = 0x02010010.
    struct Case {
        const char* what;
        Mode mode;
        uint8_t pointer[3];
        uint8_t dataBank;
        uint32_t y;
        uint32_t expected;
    } const cases[] = {
        {"(dp) with DB 0x7E", Mode::Indirect, {0x34, 0x12, 0xC0}, 0x7E, 0, 0x02001234},
        {"(dp) with DB 0xC0 ignores the third byte", Mode::Indirect, {0x34, 0x12, 0x7F}, 0xC0, 0, 0x08401234},
        {"(dp) does not add Y", Mode::Indirect, {0x00, 0x10, 0x00}, 0x7F, 0x20, 0x02011000},
        {"(dp),Y", Mode::IndirectY, {0x00, 0x10, 0x00}, 0x7F, 0x20, 0x02011020},
        {"(dp),Y carries into the next 64 KB", Mode::IndirectY, {0xF0, 0xFF, 0x00}, 0x7E, 0x20, 0x02010010},
        {"[dp] takes the bank from the pointer", Mode::Long, {0x78, 0x56, 0x7F}, 0xC0, 0, 0x02015678},
        {"[dp],Y into ROM", Mode::LongY, {0x00, 0x00, 0x92}, 0x7E, 0x0100, 0x08120100},
        {"[dp],Y at the end of the ROM banks", Mode::LongY, {0xFE, 0xFF, 0xFF}, 0x7E, 0x0001, 0x087FFFFF},
        {"[dp] odd bank 0x41 goes to the first 64 KB", Mode::Long, {0x00, 0x20, 0x41}, 0x7E, 0, 0x02002000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third byte is written for the two-byte modes as well, so a service that wrongly used
        // it would land in another bank.
        for (int i = 0; i < 3; ++i) EmuMapWrite8(0x02000040 + i, c.pointer[i]);
        EmuRegisterFileHost()[kEmuRegDataBank] = c.dataBank;
        EmuEffectiveAddress = 0x02000040;
        EmuAddrMapped = 1;
        // Set even for the modes without Y; the row with 0x20 and plain (dp) depends on it to show
        // that the index is ignored.
        EmuCarry = c.y;
        RunOperand(c.mode);
        EXPECT_EQ(EmuEffectiveAddress, c.expected) << std::hex << EmuEffectiveAddress;
        EXPECT_EQ(EmuAddrMapped, 1u);
    }
}

TEST_F(BankTest, PointerHeldInHostStorageIsReadRaw) {
    // A pointer kept in host storage (EmuAddrMapped 0 on entry), as stack-relative
    // pointers are.
    uint8_t* host = EmuHostPtr(HostStorage());
    host[0x10] = 0x00;
    host[0x11] = 0x30;
    host[0x12] = 0x7F;
    // The bytes 00 30 7F give 0x02013000, and the index 4 makes 0x02013004.
    EmuEffectiveAddress = HostStorage() + 0x10;
    EmuAddrMapped = 0;
    EmuCarry = 4;
    EmuLoadLongIndirectY();
    EXPECT_EQ(EmuEffectiveAddress, 0x02013004u);
    // The flag went in as 0 for the pointer's own place and comes out as 1 for the operand's. It
    // has to be replaced together with the address, or the next access would treat work RAM as
    // host storage.
    EXPECT_EQ(EmuAddrMapped, 1u);
    EXPECT_EQ(EmuStrayReadCount(), 0u);
}

TEST_F(BankTest, HostPageReachedThroughDpYWithARawArenaAddress) {
    const uint32_t raw = HostStorage();
    EmuHostPtr(raw)[0x25] = 0x9C;

    // The game takes the bank byte of a host address it holds to build a 24-bit pointer.
    EmuValue = raw;
    EmuAddrMapped = 1;  // above 0x10000000: a host address whatever the flag says
    EmuDestSelector = 0;
    EmuStoreBankByte();
    // Fatal checks, because the operands below can find the block only through bank 0x7D and this
    // page.
    ASSERT_EQ(EmuGetA() & 0xFF, 0x7D);
    ASSERT_EQ(EmuHostPageHigh, raw >> 16);

    // (dp),Y through the data bank register 0x7D.
    EmuMapWrite16(0x02000010, raw & 0xFFFF);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7D;
    EmuEffectiveAddress = 0x02000010;
    EmuAddrMapped = 1;
    EmuCarry = 0x25;
    // The low half comes from the pointer and the upper half from EmuHostPageHigh, which together
    // rebuild raw before 0x25 is added.
    EmuLoadIndirectY();
    EXPECT_EQ(EmuEffectiveAddress, raw + 0x25);
    // A cleared flag tells the following read to use the address raw.
    EXPECT_EQ(EmuAddrMapped, 0u);
    EXPECT_EQ(EmuRead8(EmuEffectiveAddress, EmuAddrMapped), 0x9C);

    // [dp],Y through a pointer whose bank byte is 0x7D.
    EmuMapWrite16(0x02000020, raw & 0xFFFF);
    EmuMapWrite8(0x02000022, 0x7D);
    // The data bank is moved off 0x7D so that the host page can be reached only through the
    // pointer's own bank byte.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EmuEffectiveAddress = 0x02000020;
    EmuAddrMapped = 1;
    EmuCarry = 0x25;
    EmuLoadLongIndirectY();
    EXPECT_EQ(EmuEffectiveAddress, raw + 0x25);
    EXPECT_EQ(EmuAddrMapped, 0u);
    // Writing through the resolved pair and reading the block directly shows that both name the
    // same byte.
    EmuWrite8(EmuEffectiveAddress, 0x3B, EmuAddrMapped);
    EXPECT_EQ(EmuHostPtr(raw)[0x25], 0x3B);
    EXPECT_EQ(EmuStrayReadCount() + EmuStrayWriteCount(), 0u);
}

TEST_F(BankTest, ThereIsOneHostPageAtATime) {
    const uint32_t first = HostStorage();
    // Two blocks in one 64 KB page would share their upper half, and the test could not tell which
    // conversion had set the page.
    const uint32_t second = EmuArenaAlloc(16, 0x10000);  // a different 64 KB page
    ASSERT_NE(second, 0u);
    ASSERT_NE(first >> 16, second >> 16);
    EmuHostPtr(second)[3] = 0x77;

    EmuAddrMapped = 1;
    EmuValue = first;
    EmuAddressToBankByte();
    EmuValue = second;
    // The later conversion wins. From here a bank 0x7D pointer built for the first block would
    // resolve into the second block's page, so a host pointer has to be used before another host
    // address is converted.
    EmuAddressToBankByte();
    EXPECT_EQ(EmuHostPageHigh, second >> 16);

    // The offset 3 stands for second + 3 only because the second block starts on a 64 KB boundary,
    // with its low 16 bits zero.
    EmuMapWrite16(0x02000030, 0x0003);
    EmuMapWrite8(0x02000032, 0x7D);
    EmuEffectiveAddress = 0x02000030;
    EmuAddrMapped = 1;
    EmuLoadLongIndirect();
    EXPECT_EQ(EmuEffectiveAddress, second + 3);
    EXPECT_EQ(EmuRead8(EmuEffectiveAddress, EmuAddrMapped), 0x77);
}

}  // namespace

}  // namespace bank_test
