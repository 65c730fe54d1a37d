// Every action passes here before it is queued, and again when its combatant's turn
// starts: staged, summed into the combatant's wait threshold, targeted. Also the
// monsters' random attack.
#include <cstdint>

#include "game/battle/action_queue.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

// What a command adds to the combatant's command value sum, commands 0x00-0x1D.
constexpr uint8_t kCommandValues[0x1E] = {
    0x10, 0x10, 0x20, 0x00, 0x00, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x20, 0x10, 0x10, 0x10,
    0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0xE0, 0x20, 0x10, 0x10, 0x20, 0x20, 0x10, 0x10,
};
constexpr uint8_t kFirstUnpreparedCommand = 0x1E;
constexpr uint8_t kSumCap = 0xFE;  // 0xFF means no sum

// 0x8726B86: four attack choices per monster id; 0xFF an empty choice.
constexpr uint32_t kMonsterAttackChoices = 0x08726B86;
constexpr uint8_t kNoAttack = 0xFF;
constexpr uint8_t kForcedAttack = 0xEE;  // under status bit 12

}  // namespace

extern "C" {

void BtlPrepareAction() {
    const uint32_t flags = EmuFlags;
    const uint16_t word = emu::Get<16>(emu::kA);
    const uint8_t command = word & 0xFF;
    wram::kStagedCommand.Set(command);
    wram::kStagedArgument.Set(word >> 8);
    if (command >= kFirstUnpreparedCommand) {
        EmuFlags = flags;
        return;
    }
    const uint8_t x = emu::Get<8>(emu::kX);
    const EmuByte sum = wram::ForCombatant(wram::kCommandValueSum, x);
    const uint32_t w = uint32_t{kCommandValues[command]} + sum.Get();
    sum.Set(w > 0xFF || w + 1 == 0x100 ? kSumCap : w);

    emu::Put<16>(emu::kA, word);
    BtlRemapActionCommand();
    BtlSetupActionTargeting();
    wram::btl::kTargetingFlags.Set(wram::btl::kTargetingFlags.Get() & ~0x04);
    if (wram::btl::kTargetMask.Get() == 0) {
        wram::kFallbackMask.Set(0);
        BtlChooseTargets();
    }
    EmuFlags = flags;
}

void BtlQueueRandomMonsterAttack() {
    const uint8_t x = emu::Get<8>(emu::kX);
    const uint32_t id = wram::ForCombatant(wram::kMonsterId, x).Get();
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::btl::kAttackChoices + i, EmuMapRead8(kMonsterAttackChoices + 4 * id + i));

    // A cyclic scan downward from a random start; after 256 passes of four empty choices
    // the monster gets no attack.
    wram::btl::kScratchWord.Low().Set(0);
    BtlRandom();
    int i = emu::Get<8>(emu::kA) & 3;
    uint8_t attack = kNoAttack;
    for (;;) {
        const uint8_t choice = EmuMapRead8(wram::btl::kAttackChoices + i);
        if (choice != kNoAttack) {
            attack = choice;
            break;
        }
        if (--i >= 0) continue;
        const uint8_t passes = wram::btl::kScratchWord.Low().Get() + 1;
        wram::btl::kScratchWord.Low().Set(passes);
        if (passes == 0) break;
        i = 3;
    }
    if (wram::ForCombatant(wram::kStatusWord1, x).Get() & 0x1000) attack = kForcedAttack;

    emu::Put<8>(emu::kA, attack);
    BtlAttackToActionWord();
    BtlPrepareAction();
    BtlQueueCombatantAction();
}

}  // extern "C"
