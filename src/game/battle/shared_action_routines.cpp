// Small routines several commands share: a 16 x 8 multiplication, a combatant's model
// bytes, and keeping or recalling a remembered target mask.
#include "game/battle/attack_data.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kModelRecordSize = 32;
constexpr uint32_t kWeaponModelByte = 4;  // of a model record

uint32_t Multiply8x8(uint32_t a, uint32_t b) {
    emu::Put<16>(kA, (b & 0xFF) << 8 | (a & 0xFF));
    BtlMultiply8x8();
    return emu::Get<16>(kA);
}

}  // namespace

extern "C" {

void BtlActMultiply16By8() {
    btl::PushStatus();
    const uint32_t a = emu::Get<16>(kA);
    const uint32_t m = dp::kProduct0.Get();
    dp::kProduct2.Set(0);
    dp::kProduct1.Set(a & 0xFF);
    dp::kPartialProduct.Set(Multiply8x8(m, a >> 8));
    const uint32_t low = Multiply8x8(m, a & 0xFF);
    dp::kProduct0.Set(low & 0xFF);
    dp::kProduct1.Set(low >> 8);
    // a x m < 2^24: the sum of the two partial products fits 16 bits.
    const uint32_t high = dp::kPartialProduct.Get() + dp::kProduct1.Word().Get();
    dp::kProduct1.Word().Set(high);
    emu::Put<16>(kA, high);
    btl::PullStatus();
}

void BtlActLoadCombatantModelBytes() {
    btl::PushStatus();
    const uint32_t y = emu::Get<8>(kY);
    if (y <= kLastCombatantByte) {
        const uint32_t n = wram::ForCombatant(wram::kModelNumber, y).Get();
        wram::ForCombatant(wram::kModelByte, y).Set(EmuMapRead8(kModelBytes + n));
        const uint8_t weapon = EmuMapRead8(kModelRecords + kModelRecordSize * n + kWeaponModelByte);
        wram::ForCombatant(wram::kSlotWeaponModel, y).Set(weapon);
        wram::ForCombatant(wram::kSlotWeaponModel, y + 1).Set(weapon);
        emu::Put<16>(kX, Multiply8x8(kModelRecordSize, n));
        // The record step indexes with all of Y; the combatant is its low byte, whatever
        // the caller left above it, and the caller gets its Y back whole.
        const uint32_t callerY = emu::Get<16>(kY);
        emu::Put<16>(kY, y);
        BtlApplyMonsterStatusFields();
        emu::Put<16>(kY, callerY);
    }
    btl::PullStatus();
}

void BtlActSwapTargetMemory() {
    btl::PushStatus();
    const uint16_t mask = dp::kTargetMask.Get();
    if (wram::kTargetMemoryMode.Get() & 0x8000) {
        wram::kPerformedTargets.Set(mask);
        wram::kAccumulatedTargets.Set(wram::kAccumulatedTargets.Get() | mask);
        emu::Put<16>(kA, mask);
    } else {
        const uint16_t remembered = wram::kPerformedTargets.Get();
        dp::kTargetMask.Set(remembered);
        emu::Put<16>(kA, remembered);
    }
    btl::PullStatus();
}

}  // extern "C"
