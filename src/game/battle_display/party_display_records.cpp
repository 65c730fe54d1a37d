// The party display records: four 32-byte records the battle display draws the members
// from, the list of party slots the menus show, and one flag bit per member.
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"
#include "wram/native.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

constexpr uint32_t kRecord = 0x02002EAE;  // + 32 m: BattlePartyDisplayRecord of member m
constexpr uint32_t kRecordSize = 32;
constexpr uint32_t kStatusBytes = 15;       // status bytes 1-4
constexpr uint32_t kShownStatusBytes = 19;  // the same as last shown
constexpr uint32_t kCharacterByte = 24;
constexpr uint32_t kFirstStatusOfMember = 0x02002E98;  // + 2m: the battle logic's status byte 1
constexpr uint32_t kStatusBit3Shown = 0x0200648D;
constexpr uint32_t kTakingPart = 0x02006165;
constexpr uint32_t kSlotList = 0x020064A9;  // 4 bytes, 0xFF empty
constexpr uint32_t kSlotListCleared = 0x0200617F;
constexpr uint32_t kEventRecordNumber = 0x02002F4A;
constexpr uint32_t kEventRecords = 0x0879F600;      // 24 bytes a record
constexpr uint32_t kCharacterFlagBytes = 0x0862ACC1;  // + 22 c
constexpr uint32_t kMemberFlags = 0x02006259;        // + m: 0x10 or 0
// Direct-page work: member number, presence bits, candidate bits; the multiply's factors
// and product.
constexpr uint32_t kMemberNumber = 0x02000010;
constexpr uint32_t kPresence = 0x02000012;
constexpr uint32_t kCandidates = 0x02000014;
constexpr uint32_t kFactorA = 0x02000022;
constexpr uint32_t kFactorB = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;

uint32_t Multiply(uint32_t a, uint32_t b) {
    EmuMapWrite8(kFactorA, a);
    EmuMapWrite8(kFactorB, b);
    BGfxMultiply8x8();
    return EmuMapRead16(kProduct);
}

void EmptySlotList() {
    EmuMapWrite16(kSlotList, 0xFFFF);
    EmuMapWrite16(kSlotList + 2, 0xFFFF);
}

}  // namespace

extern "C" {

void BGfxClearPartyDisplayRecords() {
    // Byte 22 (the high byte of the last shown status word 3-4) is left as it was.
    for (uint32_t x = 7; x <= 21; ++x)
        for (uint32_t m = 0; m < 4; ++m) EmuMapWrite8(kRecord + kRecordSize * m + x, 0);
    uint32_t any = 0;
    for (uint32_t m = 0; m < 4; ++m) any |= EmuMapRead8(kFirstStatusOfMember + 2 * m);
    emu::LoadImm<8>(kA, (any & 0x08) >> 3);
    EmuMapWrite8(kStatusBit3Shown, emu::Get<8>(kA));
}

void BGfxCopyPartyDisplayValues() { emu::CallNative(NBtlCopyPartyStatus); }

void BGfxKeepPartyStatus() {
    for (uint32_t x = 0; x < 4 * kRecordSize; x += kRecordSize) {
        EmuMapWrite16(kRecord + kShownStatusBytes + x, EmuMapRead16(kRecord + kStatusBytes + x));
        EmuMapWrite16(kRecord + kShownStatusBytes + 2 + x, EmuMapRead16(kRecord + kStatusBytes + 2 + x));
    }
    emu::LoadImm<16>(kX, 4 * kRecordSize);
    emu::LoadImm<16>(kA, 0);
}

void BGfxBuildPartySlotList() {
    EmptySlotList();
    emu::Transfer<16>(kA, kY);  // the callers leave A = 0: the first write index
    EmuMapWrite8(kMemberNumber, 0);
    EmuMapWrite8(kPresence, 0);
    EmuMapWrite8(kCandidates, EmuMapRead8(kTakingPart) & ~wram::kPartyOnMonsterSide.Get());
    for (uint32_t x = 0; x < 4 * kRecordSize; x += kRecordSize) {
        if (EmuMapRead8(kRecord + x) != 0xFF) {
            EmuMapWrite8(kPresence, EmuMapRead8(kPresence) | 0x10);
            if (EmuMapRead8(kCandidates) & 1) {
                EmuMapWrite8(kSlotList + emu::Get<16>(kY), EmuMapRead8(kMemberNumber));
                emu::Inc<16>(kY);
            }
        }
        EmuMapWrite8(kCandidates, EmuMapRead8(kCandidates) >> 1);
        EmuMapWrite8(kPresence, EmuMapRead8(kPresence) >> 1);
        EmuMapWrite8(kMemberNumber, EmuMapRead8(kMemberNumber) + 1);
    }
    wram::kPartyPresent.Set(EmuMapRead8(kPresence));
    EmuMapWrite8(kSlotListCleared, 0);
    wram::kPartyShownMask.Set(0);
    const uint32_t record = Multiply(EmuMapRead8(kEventRecordNumber), 24);
    emu::Put<16>(kX, record);
    if (EmuMapRead8(kEventRecords + record) & 1) EmptySlotList();
}

void BGfxSetPartyFlagBits() {
    for (uint32_t m = 0; m < 4; ++m) {
        const uint32_t record = Multiply(EmuMapRead8(kRecord + kRecordSize * m + kCharacterByte), 22);
        emu::Put<16>(kX, record);
        EmuMapWrite8(kMemberFlags + m, EmuMapRead8(kCharacterFlagBytes + record) & 0x10);
    }
    emu::Put<16>(kY, 4);
}

}  // extern "C"
