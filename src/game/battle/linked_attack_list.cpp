// The battle list of a party member linked to a monster: the monster's four attacks, each
// flagged when the monster's current MP does not cover the attack's cost.
#include <cstdint>

#include "game/battle/attack_data.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kMonsterAttackLists = 0x08726B86;  // four attack numbers per list
constexpr uint32_t kCostRecordSize = 14;
constexpr uint32_t kCostByte = 5;
constexpr uint32_t kEntriesPerList = 4;
constexpr uint32_t kBytesPerEntry = 3;
constexpr uint32_t kEmptyAttack = 0xFF;
constexpr uint32_t kLastMonster = 18;

bool IsPartyMember(uint32_t x) { return x < 8 && x % 2 == 0; }
bool IsMonster(uint32_t y) { return y >= 8 && y <= kLastMonster && y % 2 == 0; }

}  // namespace

extern "C" {

void BtlActRebuildLinkedList() {
    const uint32_t savedX = emu::Get<16>(kX), savedY = emu::Get<16>(kY);
    const uint32_t x = savedX & 0xFF, y = savedY & 0xFF;
    // The pair comes from link bytes: anything but a party member and a monster would
    // write outside the four blocks or read another array as an MP word.
    if (!IsPartyMember(x) || !IsMonster(y)) {
        static bool said = false;
        btl::LogOnce(said, "linked attack list: not a party member and a monster; list left as it was");
        return;
    }
    btl::PushStatus();
    const uint32_t a = emu::Get<16>(kA);
    const uint32_t block = wram::kLinkedAttackLists + kEntriesPerList * kBytesPerEntry * (x / 2) - kEmuWorkRamBase;
    EmuMapWrite8(kEmuWramPort + 1, block);
    EmuMapWrite8(kEmuWramPort + 2, block >> 8);
    EmuMapWrite8(kEmuWramPort + 3, 0);
    // MP + 1: below 256 the low byte bounds the cost; from 255 MP on every attack is usable.
    const uint32_t m = (wram::ForCombatant(wram::kCurrentMp, y).Get() + 1) & 0xFFFF;
    wram::btl::kScratchWord.Set(m);
    const uint32_t list = kMonsterAttackLists + ((4 * wram::ForCombatant(wram::kMonsterId, y).Get()) & 0xFFFF);
    for (uint32_t i = 0; i < kEntriesPerList; ++i) {
        const uint32_t attack = EmuMapRead8(list + i);
        if (attack == kEmptyAttack) {
            btl::PutWramPortByte(0xFF);
            btl::PutWramPortByte(0xFF);
            btl::PutWramPortByte(0x00);
            continue;
        }
        emu::Put<16>(kA, kCostRecordSize << 8 | attack);
        BtlMultiply8x8();
        const uint32_t record = kAttackRecords14 + emu::Get<16>(kA);
        const uint32_t cost = EmuMapRead8(record + kCostByte);
        uint32_t flag;
        if (m >> 8)
            flag = (m >> 8) >> 1;
        else
            flag = cost >> 1 | (cost >= (m & 0xFF) ? 0x80 : 0);
        btl::PutWramPortByte(attack);
        btl::PutWramPortByte(flag);
        btl::PutWramPortByte(EmuMapRead8(record));
    }
    emu::Put<16>(kA, a);
    emu::Put<16>(kX, savedX);
    emu::Put<16>(kY, savedY);
    btl::PullStatus();
}

}  // extern "C"
