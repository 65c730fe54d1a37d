// The shown-monster mask of a battle frame, the target-bound effect entries whose target is
// gone, and the figure composition that reads the mask.
#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_sprites.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kEffectEntries = 4;
constexpr uint32_t kEntryTargetOffset = 4;  // the target bytes follow the four active bytes
constexpr uint8_t kFirstMonsterTarget = 4;
constexpr uint8_t kLastTarget = 9;  // monster 5
constexpr uint32_t kMonsters = 6;

// Bit n of the bit table, X kept around the call as the caller keeps it.
uint8_t BitMask(uint32_t n) {
    emu::Put<16>(emu::kA, n);
    emu::PushReg<16>(emu::kX);
    BGfxBitMaskOf();
    emu::Put<16>(emu::kX, emu::PullRaw<16>());
    return static_cast<uint8_t>(emu::Get<8>(emu::kA));
}

bool bigTargetSaid = false;

}  // namespace

extern "C" {

void BGfxUpdateFigureMasks() {
    const uint8_t shown =
        wram::kArrangementShown.Get() & wram::kMonsterFigureMask.Get() & wram::kMonsterMaskC.Get();
    wram::kMonsterEffectMask.Set(shown);
    for (uint32_t i = 0; i < kEffectEntries; ++i) {
        const EmuByte active{wram::btl::kExtraNumberActive + i};
        if ((active.Get() & 0x7F) == 0) continue;
        emu::Put<16>(emu::kX, i);
        const uint8_t t = EmuMapRead8(wram::btl::kExtraNumberActive + kEntryTargetOffset + i);
        uint8_t m = 0;
        if (t > kLastTarget) {
            // No figure has that number, and the bit table has eight entries: the entry
            // has no target left.
            btl::LogOnce(bigTargetSaid, "an effect entry's target is past the last monster; the entry is dropped");
        } else if (t >= kFirstMonsterTarget) {
            m = BitMask(t - kFirstMonsterTarget) & shown;
        } else {
            m = BitMask(t) & wram::kPartyPresent.Get() & EmuMapRead8(wram::kBattleSheetShown);
        }
        if (m == 0) active.Set(0);
    }
    if ((wram::kShownMaskRule.Get() & 0x7F) == 1) {
        BGfxCollectMonsterFlags();
        const uint8_t flagged = static_cast<uint8_t>(emu::Get<8>(emu::kA));
        wram::kMonsterEffectMask.Set(static_cast<uint8_t>(~flagged) & wram::kArrangementShown.Get() &
                                     wram::kMonsterFigureMask.Get());
    }
    emu::CallNative(NBtlComposeBattleSprites);
}

void BGfxCollectMonsterFlags() {
    uint8_t mask = 0;
    // Each flag enters from the top, so after six the first sits two bits above bit 0.
    for (uint32_t n = 0; n < kMonsters; ++n)
        mask = static_cast<uint8_t>(mask >> 1 | (EmuMapRead8(wram::kMonsterFlagBytes + 2 * n) & 1) << 7);
    mask >>= 2;
    wram::kMonsterEffectMask.Set(mask);
    emu::Put<8>(emu::kA, mask);
}

}  // extern "C"
