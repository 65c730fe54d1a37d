// The battle menu's cursor memory handed back at battle set-up: the four checksummed save
// records are checked (a damaged one reset), then each party slot takes the cursor bytes of
// the record its member owns, wherever the member stood before.
#include <cstdint>

#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kSlots = 4;
constexpr uint32_t kCursorBytes = 23;
// Party slot s's identity byte in its battle record.
constexpr uint32_t kIdentity = 0x02002EC6;
constexpr uint32_t kRecordBytes = 32;
// The cursor memory: byte i of slot s at + 4i + s; then each slot's owner byte.
constexpr uint32_t kCursorMemory = 0x020088E3;
constexpr uint32_t kCursorOwners = kCursorMemory + 4 * kCursorBytes;
// The save: record r's byte k at + r + 4k; k = 23 the owner, k = 24 the check byte.
constexpr uint32_t kSave = 0x02000280;
constexpr uint32_t kOwnerField = 4 * kCursorBytes, kCheckField = kOwnerField + 4;
constexpr uint8_t kNoOwner = 0xFF;

uint8_t Checksum(uint32_t record) {
    uint8_t sum = 0;
    for (uint32_t k = 0; k <= kCursorBytes; ++k) sum = static_cast<uint8_t>(sum + EmuMapRead8(record + 4 * k));
    return static_cast<uint8_t>(-sum);
}

}  // namespace

extern "C" {

void BGfxRestoreCursorMemory() {
    for (uint32_t s = 0; s < kSlots; ++s) EmuMapWrite8(kCursorOwners + s, EmuMapRead8(kIdentity + kRecordBytes * s));
    for (uint32_t r = 0; r < kSlots; ++r) {
        wram::btl::kSlotArgument.Word().Set(static_cast<uint16_t>((kSave + r) & 0xFFFF));
        BGfxTestCursorSaveRecord();
        if (emu::Carry()) BGfxResetCursorSaveRecord();
    }
    emu::Put<16>(emu::kA, 0);
    for (uint32_t s = 0; s < kSlots; ++s) {
        emu::Put<16>(emu::kX, s);
        emu::Put<16>(emu::kA, EmuMapRead8(kCursorOwners + s));
        BGfxLoadMemberCursorMemory();
    }
}

void BGfxTestCursorSaveRecord() {
    const uint32_t record = kEmuWorkRamBase + wram::btl::kSlotArgument.Word().Get();
    const uint8_t check = Checksum(record);
    emu::Put<8>(emu::kA, check);
    emu::Put<16>(emu::kY, kCheckField);
    if (check == EmuMapRead8(record + kCheckField))
        emu::Clc();
    else
        emu::Sec();
}

void BGfxResetCursorSaveRecord() {
    const uint32_t record = kEmuWorkRamBase + wram::btl::kSlotArgument.Word().Get();
    for (uint32_t k = 0; k < kCursorBytes; ++k) EmuMapWrite8(record + 4 * k, 0);
    EmuMapWrite8(record + kOwnerField, kNoOwner);
    // 0xFF does not match the reset content (its negated sum is 0x01): the record stays
    // damaged and is reset again, with the same content, at every set-up until a save.
    EmuMapWrite8(record + kCheckField, kNoOwner);
    emu::Put<16>(emu::kY, kCheckField);
}

void BGfxLoadMemberCursorMemory() {
    const uint8_t identity = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    const uint32_t slot = emu::Get<16>(emu::kX) & (kSlots - 1);
    for (uint32_t r = 0; r < kSlots; ++r) {
        if (EmuMapRead8(kSave + kOwnerField + r) != identity) continue;
        for (uint32_t i = 0; i < kCursorBytes; ++i)
            EmuMapWrite8(kCursorMemory + 4 * i + slot, EmuMapRead8(kSave + r + 4 * i));
        emu::Put<16>(emu::kY, r + 4 * kCursorBytes);
        return;
    }
}

}  // extern "C"
