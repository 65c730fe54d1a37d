// What the animation switch commands share: the direct-page scratch they leave values in,
// the facing of a party combatant, the sprite pass an operand chooses, and a combatant's bit
// in the party or monster figure mask.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "wram/native.h"
#include "wram/render.h"

namespace anim_switch {

// Direct-page scratch (battle direct page at 0x02000000).
inline constexpr uint32_t kScratch10 = 0x02000010;
inline constexpr uint32_t kScratch11 = 0x02000011;
inline constexpr uint32_t kScratch12 = 0x02000012;
inline constexpr uint32_t kScratch13 = 0x02000013;

inline constexpr uint32_t kNotParty = 0x80;  // bit 7 of a combatant index: a monster, or none

inline bool IsParty(uint32_t combatant) { return (combatant & kNotParty) == 0; }

// Bit 0 of party combatant c's facing byte: 1 when it faces the mirrored way.
inline uint32_t PartyFacing(uint32_t c) { return EmuMapRead8(wram::btl::kPartyNumberFlip + c) & 1; }

// The sprite pass operand b asks for: b itself when bit 7 is set, 0 when bit 6 is, else the
// facing bit XOR bit 0 of b.
inline uint32_t SpritePassFor(uint32_t b, uint32_t facing) {
    if ((b & 0x80) != 0) return b;
    if ((b & 0x40) != 0) return 0;
    return (facing ^ b) & 1;
}

// A monster combatant's bit in the monster figure mask: monster k = (c AND 0x0F) - 4 in 8
// bits. Only k = 0-7 has a bit; any other k gives 0, and the caller changes nothing.
inline uint32_t MonsterMaskBit(uint32_t c) {
    const uint32_t k = ((c & 0x0F) - 4) & 0xFF;
    return k < 8 ? 1u << k : 0;
}
inline uint32_t PartyMaskBit(uint32_t c) { return 1u << (c & 3); }

// Sets (`set`) or clears `bit` in the mask byte at `mask`; answers the operand combined with
// the mask: the bit, or its complement when clearing.
inline uint32_t ChangeMaskBit(uint32_t mask, uint32_t bit, bool set) {
    const uint32_t operand = set ? bit : (~bit & 0xFF);
    const uint32_t old = EmuMapRead8(mask);
    EmuMapWrite8(mask, set ? (old | operand) : (old & operand));
    return operand;
}

// Operand m (bit 7: the monster side, bit 0: set, else clear) applied to combatant c's bit in
// its side's figure mask (party: kBattleSheetShown, monsters: kMonsterFigureMask). Only a
// combatant of the side m names, with a bit, changes anything. Answers whether it did, and
// the value combined with the mask in `operand`.
inline bool ChangeFigureMask(uint32_t c, uint32_t m, uint32_t& operand) {
    const bool set = (m & 1) != 0;
    if ((m & kNotParty) != 0) {
        const uint32_t bit = MonsterMaskBit(c);
        if (IsParty(c) || bit == 0) return false;
        operand = ChangeMaskBit(wram::kMonsterFigureMask.address, bit, set);
        return true;
    }
    if (!IsParty(c)) return false;
    operand = ChangeMaskBit(wram::kBattleSheetShown, PartyMaskBit(c), set);
    return true;
}

}  // namespace anim_switch
