// The bit-list window's four-line text: for each party slot the entry named by the first
// set bit of the slot's 32-bit flag field.
#include <cstdint>

#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_images_internal.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kFirstBitsTemplate = 33;
// In the loaded template 33, slot s's entry argument.
constexpr uint32_t kSlotArgument0 = btl::kTemplateCopy + 1;
constexpr uint32_t kSlotArgumentStride = 3;
constexpr uint32_t kFlagFieldStride = 32;
constexpr uint32_t kLastPosition = 31;

}  // namespace

extern "C" {

// Positions count from bit 7 of the field's first byte (0) to bit 0 of its fourth (31).
void BMenuFindFirstSetBit() {
    const uint32_t field = wram::btl::kPartyRecordFlags + emu::Get<16>(emu::kX);
    uint32_t position = 0;
    if ((EmuMapRead8(field) | EmuMapRead8(field + 1)) != 0) {
        while ((EmuMapRead8(field + position / 8) & (0x80u >> (position % 8))) == 0) ++position;
    } else {
        // The second half is searched up to position 30; 31 is answered untested.
        position = 16;
        while (position < kLastPosition && (EmuMapRead8(field + position / 8) & (0x80u >> (position % 8))) == 0)
            ++position;
    }
    emu::Put<16>(emu::kA, position);
    emu::Put<16>(emu::kX, position);
}

void BMenuDrawMemberFirstBits() {
    emu::LoadImm<8>(emu::kA, kFirstBitsTemplate);
    BMenuLoadTextTemplate();
    for (uint32_t slot = 0; slot < 4; ++slot) {
        emu::LoadImm<16>(emu::kX, kFlagFieldStride * slot);
        BMenuFindFirstSetBit();
        EmuMapWrite8(kSlotArgument0 + kSlotArgumentStride * slot, emu::Get<8>(emu::kA));
    }
    BMenuDrawText();
}

}  // extern "C"
