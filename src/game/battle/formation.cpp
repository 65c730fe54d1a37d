// The formation actually fought (remaps, random variants) with its flags and record, and
// the arrangement of the encounter drawn from the ones the formation allows.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/monsters.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/sound.h"

using emu::kA;
using emu::kX;

namespace {

namespace dp = wram::btl;

// ROM tables of the formations: eight remap entries (number to replace, replacement), the
// two flags words of each formation, and its 15-byte record.
constexpr uint32_t kRemapEntries = 0x085FC2A0;
constexpr uint32_t kFormationFlags = 0x0861B928;
constexpr uint32_t kFormationRecords = 0x0861C33C;
constexpr uint32_t kFormationRecordBytes = 15;

// The weight row of the arrangements in BtlOptionWeights.
constexpr uint32_t kArrangementRow = 16;

// A narrowing step keeps only `bits` of the allowed set, unless that would leave none.
uint8_t Narrow(uint8_t allowed, uint8_t bits) { return (allowed & bits) ? allowed & bits : allowed; }

}  // namespace

extern "C" {

void BtlResolveFormation() {
    btl::PushStatus();
    dp::kScratchWord.Set(wram::kRemapEnable.Get());
    uint16_t f = wram::kFormationNumber.Get();
    for (int k = 7; k >= 0; --k) {
        const uint16_t enable = dp::kScratchWord.Get();
        const uint32_t entry = kRemapEntries + 4u * static_cast<uint32_t>(k);
        if ((enable & 0x8000) && f == EmuMapRead16(entry)) f = EmuMapRead16(entry + 2);
        dp::kScratchWord.Set(static_cast<uint16_t>(enable << 1));
    }
    if (f & 0x8000) {
        BtlRandom();
        f = static_cast<uint16_t>((f & 0x7FFF) + (emu::Get<8>(kA) & 3));
    }
    wram::kFormationNumber.Set(f);
    if (wram::kRememberedFormation.Get() & 0x8000) wram::kRememberedFormation.Set(f);
    // The index sums are 16 bits wide, as the game's index registers are.
    const uint32_t flags = kFormationFlags + ((4u * f) & 0xFFFF);
    wram::kFormationFlags2.Set(EmuMapRead16(flags + 2));
    wram::kFormationFlags1.Set(EmuMapRead16(flags) ^ 0x00F0);
    // Eight words: the 16th byte is the first of the next formation's record.
    const uint32_t record = kFormationRecords + ((kFormationRecordBytes * f) & 0xFFFF);
    for (uint32_t i = 0; i < 16; i += 2) EmuMapWrite16(wram::kFormationRecordCopy + i, EmuMapRead16(record + i));
    btl::PullStatus();
}

void BtlChooseArrangement() {
    uint8_t allowed = wram::kFormationFlags1.Low().Get();
    if (wram::kPartyStatusUnion.Get() & 0x02) {
        allowed = Narrow(allowed, 0xB0);  // no code 2
        allowed = Narrow(allowed, 0xD0);  // no code 1
    }
    if (wram::kPartySideCount.Get() < 3) allowed = Narrow(allowed, 0x70);  // no code 3
    emu::Put<8>(kA, allowed);
    btl::LoadIndex8(kX, kArrangementRow);
    BtlPickWeightedOption();
    wram::kArrangementCode.Set(emu::Get<8>(kX));
}

}  // extern "C"
