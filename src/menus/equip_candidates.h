// The equipment a character may put into one slot, ordered as the equip screens show it,
// and the optimum command that fills the weapon, shield, helmet and armour slots with
// the best items the inventory holds. Slot types 0-5 are the record's equipment bytes.
#pragma once

#include <cstdint>

// One row of the touch equip screen's list.
struct MenuEquipCandidate {
    uint16_t word;  // inventory position, | 0x8000 when it cannot be chosen; 0xFFFF worn, not held
    uint16_t item;
};

inline constexpr int kMenuEquipListCapacity = 144;  // both list forms
inline constexpr int kMenuKindListCapacity = 64;    // the optimum's lists
inline constexpr uint16_t kMenuCannotChoose = 0x8000;
inline constexpr uint16_t kMenuWornNotHeld = 0xFFFF;
inline constexpr uint16_t kMenuNoPosition = 0xFFFF;

// The candidates for the character at a party position (0-3) and slot type (0-5), at
// most 144 (the list is cleared first); answers the count, 0 for an empty position.
int MenuBuildEquipCandidates(MenuEquipCandidate* list, int partyPosition, int type);
// The same filter and marks as 16-bit words in emulated memory, without the worn items.
int MenuBuildEquipPositions(uint32_t listAddress, int partyPosition, int type);
// Fills the empty ones of slot types 0-3 of character entry `entry` from the inventory.
void MenuEquipOptimum(int entry);

// An exchange sort into descending key order; equal keys keep their order.
void MenuSortByKeyDescending(uint16_t* values, int* keys, int n);
// Sorts inventory positions by rating, first with `first`, then with `second` (0: no
// pass): selector 1 keys weapons (kind 1) by rating, any other selector the rest.
void MenuSortCandidatesTwoPass(uint16_t* positions, int n, int first, int second);
// Inventory positions whose item is of the kind and shares a bit with the mask, best
// rating first; at most 64.
int MenuBuildKindCandidates(uint16_t* list, int mask, int kind);
// The position after `skip` further items that are not excluded; 0xFFFF when none.
uint16_t MenuNthOptimumCandidate(const uint16_t* list, int count, int skip);
// The first listed two-handable item that is not excluded; 0xFFFF when none.
uint16_t MenuFirstTwoHandable(const uint16_t* list, int count);
