// 24-bit game addresses and the 32-bit emulated address space: the bank table of the
// operand services, its reverse, the host page of bank 0x7D, the second rule used by
// the block services, and the indirect operand services of translated code.
#include "machine/bank.h"

#include <array>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kHostPageBank = 0x7D;

// High half of the emulated base of each bank, as the operand services see it.
constexpr std::array<uint16_t, 256> MakeBankTable() {
    std::array<uint16_t, 256> t{};
    for (uint32_t bank = 0; bank < 256; ++bank) {
        if (bank <= 0x7E)
            t[bank] = 0x0200;  // work RAM, first 64 KB
        else if (bank == 0x7F)
            t[bank] = 0x0201;  // work RAM, second 64 KB
        else
            t[bank] = static_cast<uint16_t>(0x0800 + (bank - 0x80));  // ROM image
    }
    return t;
}
constexpr std::array<uint16_t, 256> kBankTable = MakeBankTable();

// Bank byte of the first 64 KB of each region, indexed by bits 24-27 of an emulated
// address; the address's bits 16-23 are added to it.
constexpr std::array<uint8_t, 16> MakeReverseTable() {
    std::array<uint8_t, 16> t{};
    for (auto& e : t) e = 0x01;
    t[0x2] = 0x7E;  // work RAM
    t[0x3] = 0x00;  // internal RAM (the console's low RAM mirrors)
    t[0x8] = 0x80;  // ROM image
    return t;
}
constexpr std::array<uint8_t, 16> kReverseTable = MakeReverseTable();

uint32_t ReverseSum(uint32_t address) { return kReverseTable[(address >> 24) & 0xF] + ((address >> 16) & 0xFF); }

// Bank byte of the value in EmuValue: an emulated address when it is mapped and no
// higher than 0x10000000, else a host address, which becomes the new host page.
uint32_t BankByteOfValue() {
    const uint32_t v = EmuValue;
    if (v <= 0x10000000u && EmuAddrMapped == 1) return ReverseSum(v);
    EmuHostPageHigh = static_cast<uint16_t>(v >> 16);
    return kHostPageBank;
}

// The shared body of the four indirect operand services.
void ResolveIndirect(bool longPointer, bool indexed) {
    const uint32_t pointer = EmuEffectiveAddress;
    const int mapped = static_cast<int>(EmuAddrMapped);
    const uint32_t offset = EmuRead8(pointer, mapped) | static_cast<uint32_t>(EmuRead8(pointer + 1, mapped)) << 8;
    EmuValue = offset;
    const uint32_t bank = longPointer ? EmuRead8(pointer + 2, mapped) : EmuRead8(EmuRegisterFilePtr + kEmuRegDataBank, 0);
    EmuOperand = bank;
    uint32_t high;
    if (bank == kHostPageBank) {
        high = EmuHostPageHigh;
        EmuAddrMapped = 0;
    } else {
        high = kBankTable[bank];
        EmuAddrMapped = 1;
    }
    // A full 32-bit sum: an index carrying past 0xFFFF moves into the next 64 KB.
    EmuEffectiveAddress = (high << 16 | offset) + (indexed ? EmuCarry : 0u);
}

}  // namespace

extern "C" {

uint16_t EmuHostPageHigh = 0;

uint16_t EmuHostPageForBank(uint32_t bank) { return (bank & 0xFF) == kHostPageBank ? EmuHostPageHigh : 0; }

uint32_t EmuLongToAddress(uint32_t offset, uint32_t bank) {
    bank &= 0xFF;
    const uint32_t high = bank == kHostPageBank ? EmuHostPageHigh : kBankTable[bank];
    return high << 16 | (offset & 0xFFFF);
}

uint32_t EmuLong24ToAddress(uint32_t value) { return EmuLongToAddress(value & 0xFFFF, value >> 16); }

uint32_t EmuAddressToBank(uint32_t address) { return kReverseTable[(address >> 24) & 0xF] + (address >> 16); }

uint32_t EmuBankToRegionBase(uint32_t bank) {
    bank &= 0xFF;
    if (bank == kHostPageBank && EmuHostPageHigh != 0) return static_cast<uint32_t>(EmuHostPageHigh) << 16;
    if (bank < 0x40) return kEmuWorkRamBase;
    if (bank < 0x80) return kEmuWorkRamBase + (bank & 1) * 0x10000u;  // odd banks: second 64 KB
    return kEmuRomBase + (bank & 0x7F) * 0x10000u;
}

uint32_t EmuReadLongPointer(uint32_t hostAddress) {
    // Through the map: a raw address resolves to its arena byte, and native code may
    // equally hand in the emulated address of the record.
    const uint32_t low = EmuMapRead8(hostAddress);
    const uint32_t high = EmuMapRead8(hostAddress + 1);
    const uint32_t bank = EmuMapRead8(hostAddress + 2);
    return EmuBankToRegionBase(bank) + high * 256 + low;
}

void EmuStoreBankByte() {
    const uint32_t bank = BankByteOfValue() & 0xFF;
    EmuWrite8(EmuRegisterFilePtr + EmuDestSelector, bank, 0);
    EmuValue = bank;
}

void EmuAddressToBankByte() { EmuValue = BankByteOfValue(); }

void EmuLoadIndirect() { ResolveIndirect(false, false); }
void EmuLoadIndirectY() { ResolveIndirect(false, true); }
void EmuLoadLongIndirect() { ResolveIndirect(true, false); }
void EmuLoadLongIndirectY() { ResolveIndirect(true, true); }

}  // extern "C"
