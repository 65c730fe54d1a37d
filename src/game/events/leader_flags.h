// The body of EvtSyncLeaderFlags, inline: the event interpreter runs it before every
// command, where a call costs about as much as the routine. Everything else calls
// EvtSyncLeaderFlags (event_flags.h), which is this.
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "wram/events.h"

namespace evt {

[[gnu::always_inline]] inline void SyncLeaderFlags() {
    // One set bit per facing; a facing beyond the eight table entries sets none.
    static constexpr uint8_t kBits[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    const uint32_t leader = wram::kActiveLeader.Get();
    emu::Put<16>(emu::kY, leader);
    const uint32_t address = wram::kFieldObjectRecords + 24 + leader;
    emu::At(address);
    // LDA of that operand, as emu::Load<8> does it.
    const uint32_t facing = EmuMapRead8(address);
    EmuDestSelector = emu::kA;
    emu::Put<8>(emu::kA, facing);
    EmuValue = facing;
    emu::SetNZ<8>(facing);
    emu::Put<16>(emu::kX, facing);
    uint8_t flags = static_cast<uint8_t>((wram::kEventFlags432.Get() & 0xF0) | (facing < 8 ? kBits[facing] : 0));
    wram::kEventFlags432.Set(flags);
    NFldTapToConfirm();
    if (wram::kHeldButtons.Low().Get() & 0x80)
        flags |= 0x10;
    else
        flags &= 0xEF;
    wram::kEventFlags432.Set(flags);
    emu::Put<8>(emu::kA, flags);
    emu::SetNZ<8>(flags);
}

}  // namespace evt
