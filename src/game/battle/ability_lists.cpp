// The battle menu's ability lists from the learned-ability sets of the game state, and the
// 5-byte battle record of one item in the work area's battle item list.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/frame_step.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;
namespace dp = wram::btl;

constexpr uint8_t kNotLearned = 0xFF;
constexpr uint32_t kSetDEntries = 8;
// Numbers 0 to 254 of the third set are examined; bit 255 never is.
constexpr uint32_t kSetCExamined = 255;
constexpr uint32_t kRecordBytes = 5;

// A.lo = byte: X := its number of set bits.
uint32_t CountBits(uint32_t byte) {
    emu::Put<8>(kA, byte);
    BtlCountBits8();
    return emu::Get<8>(kX);
}

// Points the work-RAM data port at a work-RAM address (bank 0 offset).
void AimPort(uint32_t address) {
    const uint32_t offset = address - kEmuWorkRamBase;
    EmuMapWrite8(kEmuWramPort + 1, offset);
    EmuMapWrite8(kEmuWramPort + 2, offset >> 8);
    EmuMapWrite8(kEmuWramPort + 3, offset >> 16);
}

}  // namespace

extern "C" {

void BtlSetBuildAbilityLists() {
    wram::kCommand07Bound.Set(CountBits(wram::kAbilityMaskChar2.Get()) - 1);
    wram::kAbilitySetBCount.Set(CountBits(wram::kAbilityMaskChar5.Get()));

    // The fourth set, shifted out from its top bit: entry n tells whether ability n is known.
    const EmuByte shifter = dp::kScratchWord.Low();
    shifter.Set(wram::kCommand13Kinds.Get());
    for (uint32_t n = kSetDEntries; n-- > 0;) {
        const bool known = (shifter.Get() & 0x80) != 0;
        shifter.Set(shifter.Get() << 1);
        EmuMapWrite8(wram::kAbilitySetDList + n, known ? n : kNotLearned);
    }

    // The third set as a list of the numbers learned, lowest first.
    AimPort(wram::kCommand10Kinds);
    for (uint32_t n = 0; n < kSetCExamined; ++n) {
        if (n % 8 == 0) shifter.Set(EmuMapRead8(wram::kAbilitySetC + n / 8));
        const bool known = (shifter.Get() & 0x01) != 0;
        shifter.Set(shifter.Get() >> 1);
        if (!known) continue;
        wram::kCommand10KindCount.Set(wram::kCommand10KindCount.Get() + 1);
        btl::PutWramPortByte(n);
    }
}

void BtlSetStoreItemRecord() {
    const uint32_t savedX = emu::Get<16>(kX);
    BtlBuildItemListEntry();

    // The record's bytes 4 down to 0 go to Y down to Y - 4. The offset comes from the
    // caller's count: a record that would not lie wholly inside the work area is not
    // written (the offset still moves on, so the caller's list keeps its shape).
    const uint32_t last = emu::Get<16>(kY);
    const bool inside = last >= kRecordBytes - 1 && last < kEmuWorkAreaSize;
    if (inside) {
        for (uint32_t i = 0; i < kRecordBytes; ++i)
            EmuWrite8(EmuGetWorkArea() + last - i, EmuMapRead8(wram::kItemListEntry + kRecordBytes - 1 - i), 0);
    } else {
        static bool said = false;
        btl::LogOnce(said, "battle item record: work-area offset outside the item list; record not stored");
    }
    emu::Put<16>(kY, last - kRecordBytes);
    emu::CallNative(NBtlClearEmptyItemRecord);
    emu::Put<16>(kX, savedX);
}

}  // extern "C"
