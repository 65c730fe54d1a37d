// Reading one inventory slot, and the battle menus' count mask.
#include "game/battle/battle_rules.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"

extern "C" {

void BtlSetGetItemAtX() {
    const uint32_t slot = emu::Get<16>(emu::kX);
    const uint32_t low = EmuMapRead8(wram::kInventoryItems + slot);
    const uint32_t high = EmuMapRead8(wram::kInventoryCounts + slot) >> 7;
    ItemIdScratch().Set(high << 8 | low);
    emu::LoadImm<16>(emu::kA, low);
}

void BMenuMaskLow7() { emu::And<8>(0x7F); }

}  // extern "C"
