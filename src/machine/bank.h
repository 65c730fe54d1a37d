// 24-bit game addresses (bank byte + 16-bit offset) and the 32-bit emulated addresses.
//
// Bank table (operand services): banks 0x00-0x7E -> work RAM 0x02000000, 0x7F -> the
// second 64 KB of work RAM, 0x80-0xFF -> the ROM image, 64 KB per bank. Bank 0x7D is the
// host page: its high half is EmuHostPageHigh, and operands reached through it are raw
// host addresses. The second rule (EmuBankToRegionBase, used by DMA, block moves, the
// work-RAM port and long-pointer reads) sends odd banks 0x41-0x7B to the second 64 KB.
#pragma once

#include <cstdint>

extern "C" {

extern uint16_t EmuHostPageHigh;  // high 16 bits of the one host page of bank 0x7D

uint16_t EmuHostPageForBank(uint32_t bank);
uint32_t EmuLongToAddress(uint32_t offset, uint32_t bank);
uint32_t EmuLong24ToAddress(uint32_t value);
uint32_t EmuAddressToBank(uint32_t address);   // only the low byte is meaningful
uint32_t EmuBankToRegionBase(uint32_t bank);
uint32_t EmuReadLongPointer(uint32_t hostAddress);  // 3-byte record: low, high, bank

void EmuStoreBankByte();      // EmuValue -> bank byte into register EmuDestSelector
void EmuAddressToBankByte();  // EmuValue -> bank byte, left in EmuValue only

void EmuLoadIndirect();       // (dp)
void EmuLoadIndirectY();      // (dp),Y   (Y in EmuCarry)
void EmuLoadLongIndirect();   // [dp]
void EmuLoadLongIndirectY();  // [dp],Y   (Y in EmuCarry)

}  // extern "C"
