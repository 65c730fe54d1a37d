// Item numbers in the two encodings the game keeps: a worn item's 8-bit equipment code and
// an inventory slot's 9-bit number.
#include "game/battle/battle_rules.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"

namespace {

constexpr uint32_t kFirstWideCode = 0xE7;  // codes 0xE7-0xFE: items 0x100-0x117
constexpr uint32_t kLastWideCode = 0xFE;
constexpr uint32_t kWideCodeDistance = 25;

}  // namespace

extern "C" {

void BtlSetDecodeEquipCode() {
    const uint32_t code = emu::Get<8>(emu::kA);
    const uint32_t item = code >= kFirstWideCode && code <= kLastWideCode ? code + kWideCodeDistance : code;
    ItemIdScratch().Set(item);
    emu::LoadImm<16>(emu::kA, item & 0xFF);
}

void BtlSetGetItemWordAtX() {
    BtlSetGetItemAtX();
    emu::LoadImm<16>(emu::kA, ItemIdScratch().Get());
}

}  // extern "C"
