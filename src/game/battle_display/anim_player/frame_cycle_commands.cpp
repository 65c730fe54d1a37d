// How a slot's sprite looks rather than where it is: the frame base cycled through a range
// (0x98), the palette bits (0x99), the sprite mirrored as the target faces (0x9A), and the
// sprite pass chosen from that facing (0x9B).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

constexpr uint32_t kHorizontalFlip = 0x40;

// Bit 0 of a combatant's facing as 0x9A reads it: a party member's facing byte, or for a
// monster (k = (t AND 0x0F) - 4, offset 2k, both in 8 bits) the XOR of its two facing bytes,
// inverted, so that a monster facing its usual way is mirrored.
uint32_t MirrorBit(uint32_t t) {
    if (anim_switch::IsParty(t)) return EmuMapRead8(wram::btl::kPartyNumberFlip + t);
    const uint32_t m = (((t & 0x0F) - 4) * 2) & 0xFF;
    return EmuMapRead8(wram::btl::kMonsterFlipA + m) ^ EmuMapRead8(wram::kMonsterFlip + m) ^ 1;
}

}  // namespace

extern "C" {

// Every c-th run (c = 0: 256) the frame base steps by one; meeting the end value (low nibble
// of m) it starts again at the first value (high nibble).
void BAnimCommand98() {
    const uint32_t left = (SlotByte(wram::kAnimSlotVar60) - 1) & 0xFF;
    SetSlotByte(wram::kAnimSlotVar60, left);
    if (left == 0) {
        SetSlotByte(wram::kAnimSlotVar60, Operand(0));
        const uint32_t m = Operand(1);
        uint32_t base = (SlotByte(wram::kAnimSlotFrameBase) + 1) & 0xFF;
        if (base == (m & 0x0F)) base = m >> 4;
        SetSlotByte(wram::kAnimSlotFrameBase, base);
    }
    anim_script::Advance(1);
    Leave(false);
}

void BAnimCommand99() {
    SetSlotByte(wram::kAnimSlotPalette, Operand(0));
    Leave(false);
}

// All other flip bits are cleared.
void BAnimCommand9A() {
    const uint32_t mirror = MirrorBit(SlotByte(wram::kAnimSlotTarget));
    SetSlotByte(wram::kAnimSlotFlip, (mirror << 6) & kHorizontalFlip);
    anim_script::Advance(-1);
    Leave(false);
}

// A monster target leaves the pass alone.
void BAnimCommand9B() {
    const uint32_t t = SlotByte(wram::kAnimSlotTarget);
    if (anim_switch::IsParty(t))
        SetSlotByte(wram::kAnimSprPass, anim_switch::SpritePassFor(Operand(0), anim_switch::PartyFacing(t)));
    Leave(false);
}

}  // extern "C"
