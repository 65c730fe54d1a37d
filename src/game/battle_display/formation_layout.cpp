// The formation's layout and the six monster slots' placement, and the start state of the
// battle display variables.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kFormationRecords = 0x0861C33C;  // 15 bytes a formation
constexpr uint32_t kFormationRecordBytes = 15;
constexpr uint32_t kFormationNumber = wram::kFormationNumber.address;
constexpr uint32_t kFormationLayout = 0x02002000;
constexpr uint32_t kFormationMask = 0x0200617D;
constexpr uint32_t kMonsterX = wram::kMonsterScreenX;
constexpr uint32_t kMonsterY = wram::kMonsterScreenY;
constexpr uint32_t kMonsterFlag = wram::kMonsterFlagBytes;
constexpr uint32_t kMonsterSlots = 6;

// Direct-page scratch.
constexpr uint32_t kSlotFlags = 0x02000010;
constexpr uint32_t kFactor = 0x02000022;
constexpr uint32_t kMultiplicand = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;
constexpr uint32_t kSlotBits = 0x02000028;
constexpr uint32_t kShiftedOut = 0x0200002A;

// The three live monster masks the target, effect and figure code narrow down.
constexpr uint32_t kLiveMasks[] = {0x0200201E, 0x02002F2F, 0x0200617E};
// Bytes whose 0xFF means "none".
constexpr uint32_t kNoneMarkers[] = {0x02002F46, 0x02006164, 0x0200EBE4};

}  // namespace

extern "C" {

void BGfxSetUpFormationLayout() {
    EmuMapWrite16(kFactor, kFormationRecordBytes);
    EmuMapWrite16(kMultiplicand, EmuMapRead16(kFormationNumber));
    BAnimMultiply8x16();
    const uint32_t record = kFormationRecords + EmuMapRead16(kProduct);
    EmuMapWrite8(kSlotBits, EmuMapRead8(record + 14));
    const uint32_t head = EmuMapRead8(record), second = EmuMapRead8(record + 1);
    // The two bytes swapped and shifted: bit s is the flag of slot s.
    EmuMapWrite16(kSlotFlags, (((head << 8) | second) >> 6) & 0x3F);
    EmuMapWrite8(kFormationLayout, head >> 4);
    EmuMapWrite8(kFormationMask, second & 0x3F);
    for (uint32_t s = 0; s < kMonsterSlots; ++s) {
        const uint32_t bits = EmuMapRead8(kSlotBits);
        EmuMapWrite8(kSlotBits, bits >> 1);
        EmuMapWrite8(kShiftedOut, bits & 1);
        const uint32_t place = EmuMapRead8(record + 8 + s);
        EmuMapWrite16(kMonsterX + 2 * s, (place & 0xF0) >> 1);
        EmuMapWrite16(kMonsterY + 2 * s, (place & 0x0F) << 3);
        const uint32_t flags = EmuMapRead8(kSlotFlags);
        EmuMapWrite8(kSlotFlags, flags >> 1);
        EmuMapWrite8(kMonsterFlag + 2 * s, flags & 1);
    }
    NBtlRaiseMonsterFigures();
}

void BGfxResetDisplayState() {
    for (uint32_t a = 0x02006189; a <= 0x02006208; ++a) EmuMapWrite8(a, 0);
    EmuMapWrite8(0x0200E9C1, 0);  // sound request count and hold
    EmuMapWrite8(0x0200E9C2, 0);
    EmuMapWrite8(0x0200ECC4, EmuMapRead8(0x02001DD1));  // event timer flags
    EmuMapWrite8(0x02002F34, EmuMapRead8(0x02001D4E) & 7);  // window style number
    EmuMapWrite8(0x0200E9C6, 0);
    for (uint32_t a : kNoneMarkers) EmuMapWrite8(a, 0xFF);
    BGfxApplyBattleStartRecord();
    BGfxSetUpFormationLayout();
    const uint32_t mask = EmuMapRead8(kFormationMask);
    emu::Put<8>(emu::kA, mask);
    for (uint32_t a : kLiveMasks) EmuMapWrite8(a, mask);
    EmuMapWrite16(0x02006185, 0xFFFF);
    EmuMapWrite16(0x02006187, 0xFFFF);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0xFFFF);
}

}  // extern "C"
