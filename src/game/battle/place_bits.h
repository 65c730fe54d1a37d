// Reaching the battle's work-RAM places: a combatant's element of a per-combatant array,
// and setting or clearing bits of a place.
#pragma once

#include <cstdint>

namespace wram {
// Combatant X's element of the array that starts at `base` (X even: 0-6 the party
// members, 8-18 the monsters).
template <typename Handle>
constexpr Handle ForCombatant(Handle base, uint32_t x) {
    return Handle{base.address + x};
}

// The place with `bits` set, or cleared.
template <typename Handle>
void SetBits(Handle place, uint32_t bits) {
    place.Set(place.Get() | bits);
}
template <typename Handle>
void ClearBits(Handle place, uint32_t bits) {
    place.Set(place.Get() & ~bits);
}
}  // namespace wram
