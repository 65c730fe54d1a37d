// How an action targets, and its attack record: the command-15 remap, the targeting flags
// and mode of a command, and the attack and argument records read from the ROM image.
#include <cstdint>

#include "game/battle/attack_data.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "wram/battle.h"

extern "C" {
uint8_t BtlRemappedCommandFlag = 0;
}

namespace {

// Per command 0-29: targeting flag bits (0x01, 0x20, 0x40, 0x80 in place, 0x08 and 0x10
// moved down one) and the record kind (bits 1-2).
constexpr uint8_t kCommandTargetingTable[30] = {
    0x20, 0x1A, 0x04, 0x18, 0x18, 0x00, 0x20, 0x24, 0x06, 0x06,  // 0-9
    0x04, 0x18, 0x04, 0x80, 0x80, 0x04, 0x04, 0x80, 0x18, 0x04,  // 10-19
    0x18, 0x18, 0x21, 0x04, 0x01, 0x04, 0x04, 0x04, 0x81, 0x04,  // 20-29
};
constexpr uint32_t kTargetedCommands = 30;
constexpr uint8_t kNoRecordCommand = 0xEE;  // the attack record of every untabled command

// Arguments that stand for an attack record lower down: (argument, amount), searched
// from the last pair.
struct ArgumentSubstitution {
    uint8_t argument;
    uint8_t amount;
};
constexpr ArgumentSubstitution kArgumentSubstitutionTable[5] = {
    {0xA4, 0x27}, {0xA5, 0x27}, {0xAB, 0x5A}, {0xAC, 0x5A}, {0xAD, 0x5A},
};

// 0x862BC34: the 14-byte attack records 0-511.
constexpr uint32_t kHighAttackRecords = kAttackRecords14 + 256 * 14;
constexpr uint32_t kAttackRecordSize = 14;
// 0x862CC64: the 30-byte argument records: target mode, attack byte, flag byte.
constexpr uint32_t kArgumentRecords = 0x0862CC64;
constexpr uint32_t kArgumentTargetMode = 14;
constexpr uint32_t kArgumentAttack = 18;
constexpr uint32_t kArgumentFlags = 21;

// The bytes of the loaded attack record read here: its target mode, its target bits and
// its effect byte.
constexpr EmuByte kAttackTargetMode{wram::kAttackData};
constexpr EmuByte kAttackTargetBits{wram::kAttackData + 2};
constexpr EmuByte kAttackEffect{wram::kAttackData + 9};

constexpr uint8_t kRemapFrom = 15, kRemapTo = 25;
constexpr uint8_t kRemapFirst = 54, kRemapEnd = 81;
constexpr uint8_t kArgumentOnlyFrom = 230;  // kind 2: arguments with no attack record

void SetCarry(bool on) { EmuFlags = (EmuFlags & ~1u) | (on ? 1u : 0u); }

// The end of every path that loaded an attack record: a mode 0xFF takes the record's
// own, and the record's target bits add flags.
void CommonEnd() {
    if (wram::btl::kTargetMode.Get() == 0xFF) wram::btl::kTargetMode.Set(kAttackTargetMode.Get());
    const uint8_t bits = kAttackTargetBits.Get();
    uint8_t flags = wram::btl::kTargetingFlags.Get();
    if (bits & 0x04) flags |= 0x08;
    if (bits & 0x10) flags |= 0x40;
    if (bits & 0x80) flags |= 0x80;
    wram::btl::kTargetingFlags.Set(flags);
    SetCarry(false);
}

void LoadRecordAndEnd(uint8_t record) {
    wram::kAttackRecordNumber.Set(record);
    emu::Put<8>(emu::kA, record);
    BtlLoadAttackRecord();
    CommonEnd();
}

// The five kinds, in the game's order (X / 2).
void LoadKind0() {
    emu::Put<8>(emu::kA, kNoRecordCommand);
    BtlLoadAttackRecord();
    CommonEnd();
}

void LoadKind4() { LoadRecordAndEnd(emu::Get<8>(emu::kA)); }

void LoadKind2() {
    emu::Cmp<8>(emu::kA, kArgumentOnlyFrom);
    BtlApplyArgumentRecord();
    if (emu::Carry()) return;  // carry set: an argument record alone
    const uint8_t r = emu::Get<8>(emu::kA);
    if ((r & 0x80) == 0) wram::btl::kBattleFlags2.Set(wram::btl::kBattleFlags2.Get() | 0x10);
    LoadRecordAndEnd(r & 0x3F);
}

void LoadKind6() {
    const uint8_t a = emu::Get<8>(emu::kA);
    for (int i = 4; i >= 0; --i)
        if (kArgumentSubstitutionTable[i].argument == a) {
            LoadRecordAndEnd(static_cast<uint8_t>(a - kArgumentSubstitutionTable[i].amount));
            return;
        }
    BtlApplyArgumentRecord();
    SetCarry(true);
}

void LoadKind8() {
    const uint8_t a = emu::Get<8>(emu::kA);
    wram::kAttackRecordNumber.Set(a);
    BtlLoadAttackRecordHigh();
    CommonEnd();
}

constexpr EmuRoutine kLoadByKind[5] = {LoadKind0, LoadKind2, LoadKind4, LoadKind6, LoadKind8};

// Copies 14 bytes of a record table into the attack data and prepares the effect byte:
// doubled, or 0 for a stored value of 0x80 and above.
void LoadRecordFrom(uint32_t table) {
    const uint32_t flags = EmuFlags;
    const uint16_t x = emu::Get<16>(emu::kX);
    emu::Put<16>(emu::kA, (kAttackRecordSize << 8) | emu::Get<8>(emu::kA));
    BtlMultiply8x8();
    const uint32_t source = table + emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kX, source & 0xFFFF);
    emu::Put<16>(emu::kY, wram::kAttackData & 0xFFFF);
    emu::Put<16>(emu::kA, kAttackRecordSize - 1);
    EmuBlockMove(source & 0xFFFF0000u, wram::kAttackData & 0xFFFF0000u);
    const uint8_t e = kAttackEffect.Get();
    kAttackEffect.Set((e & 0x80) ? 0 : e << 1);
    emu::Put<16>(emu::kX, x);
    EmuFlags = flags;
}

}  // namespace

extern "C" {

void BtlRemapActionCommand() {
    BtlRemappedCommandFlag = 0;
    const uint16_t word = emu::Get<16>(emu::kA);
    const uint8_t command = word & 0xFF, argument = word >> 8;
    if (command != kRemapFrom || argument < kRemapFirst || argument >= kRemapEnd) return;
    const uint8_t remapped = argument - kRemapFirst;
    wram::btl::kActionArgument.Set(remapped);
    emu::Put<16>(emu::kA, remapped << 8 | kRemapTo);
    BtlRemappedCommandFlag = 1;
}

void BtlSetupActionTargeting() {
    const uint8_t x = emu::Get<8>(emu::kX), y = emu::Get<8>(emu::kY);
    const uint16_t word = emu::Get<16>(emu::kA);
    const uint8_t command = word & 0xFF;
    wram::btl::kTargetingFlags.Set(0);
    wram::btl::kTargetMode.Set(0x40);
    uint8_t kind = 0;
    if (command < kTargetedCommands) {
        const uint8_t t = kCommandTargetingTable[command];
        wram::btl::kTargetingFlags.Set((t & 0xE1) | ((t & 0x18) >> 1));
        wram::btl::kTargetMode.Set(EmuMapRead8(wram::kRomCommandTable + 2 * command + 1));  // its second byte
        kind = command == kRemapTo ? 8 : (t & 0x06);
        emu::Put<8>(emu::kA, word >> 8);
    }
    emu::Put<16>(emu::kX, kind);
    BtlLoadAttackParameters();
    emu::Put<8>(emu::kA, command);
    emu::Put<16>(emu::kY, y);
    emu::Put<16>(emu::kX, x);
}

void BtlLoadAttackParameters() { kLoadByKind[(emu::Get<8>(emu::kX) >> 1) % 5](); }

void BtlApplyArgumentRecord() {
    const uint8_t n = emu::Get<8>(emu::kA);
    wram::kArgumentRecordNumber.Set(n);
    BtlMultiplyBy30();
    const uint32_t record = kArgumentRecords + emu::Get<16>(emu::kA);
    wram::btl::kTargetMode.Set(EmuMapRead8(record + kArgumentTargetMode));
    if ((EmuMapRead8(record + kArgumentFlags) & 0xC2) == 0)
        wram::btl::kTargetingFlags.Set(wram::btl::kTargetingFlags.Get() & ~0x08);
    emu::Put<16>(emu::kX, emu::Get<8>(emu::kX));
    emu::LoadImm<8>(emu::kA, EmuMapRead8(record + kArgumentAttack));  // keeps the carry
}

void BtlMultiplyBy30() {
    emu::Put<16>(emu::kA, 30 << 8 | emu::Get<8>(emu::kA));
    BtlMultiply8x8();
}

void BtlLoadAttackRecord() { LoadRecordFrom(kAttackRecords14); }

void BtlLoadAttackRecordHigh() { LoadRecordFrom(kHighAttackRecords); }

}  // extern "C"
