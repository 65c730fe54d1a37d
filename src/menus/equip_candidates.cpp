// Equipment candidates for one slot and the optimum equipment of a character.
#include "menus/equip_candidates.h"

#include <cstring>
#include <utility>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"

namespace {

constexpr int kWeapon = 1;
constexpr int kArmour = 2;
constexpr int kShield = 3;
constexpr int kHelmet = 4;
constexpr int kAccessory = 5;
constexpr int kExcludedItems = 16;

// Computed-stat byte 56.
constexpr int kStatGripBits = 56;
constexpr int kTwoHandedGrip = 0x08;
constexpr int kTwoWeapons = 0x10;
constexpr int kWidePermission = 0x20;

// Both hands, types 0 and 1, answer the weapon kind, never the shield kind, so callers must admit
// shields to a hand slot themselves. A type outside 0-5 gives 0.
int SlotKind(int type) {
    static constexpr int kKinds[6] = {kWeapon, kWeapon, kHelmet, kArmour, kAccessory, kAccessory};
    return type >= 0 && type < 6 ? kKinds[type] : 0;
}

// Tests the two low bits together: kind 3 passes, while 1, 2, 4 and 5 do not.
bool IsShieldKind(int kind) { return (kind & 3) == 3; }

int RatingOf(int item) { return ItemDataRef(item).GetRating(); }

// The two-pass key of an item under a selector.
int PassKey(int item, int selector) {
    // The rating counts only when the selector and the item agree on being a weapon. Selector 1
    // gives a shield 0, and selector 3 gives a weapon 0 and a shield its rating.
    const ItemDataRef data(item);
    const bool weapon = data.GetKind() == kWeapon;
    return (selector == 1) == weapon ? data.GetRating() : 0;
}

template <class Value>
void SortDescending(Value* values, int* keys, int n) {
    // Each outer round carries the largest remaining key up to place i. Only a strictly smaller
    // key is swapped, and the two-pass sort relies on the stability this gives.
    for (int i = 0; i + 1 < n; ++i)
        for (int k = n - 1; k > i; --k)
            if (keys[k - 1] < keys[k]) {
                std::swap(values[k - 1], values[k]);
                std::swap(keys[k - 1], keys[k]);
            }
}

// The second pass decides the main order and the first survives among its equal keys. With
// selectors 3 then 1, weapon 20, shield 5, weapon 30, shield 9 becomes shield 9, shield 5, weapon
// 20, weapon 30, then weapon 30, weapon 20, shield 9, shield 5.
template <class Value, class ItemOf>
void SortTwoPass(Value* values, int n, int first, int second, ItemOf itemOf) {
    int keys[kMenuEquipListCapacity];
    if (n > kMenuEquipListCapacity) n = kMenuEquipListCapacity;
    for (int selector : {first, second}) {
        if (selector == 0) continue;
        // Keys are computed anew for each pass, because the selector has changed and the earlier
        // pass has moved the values.
        for (int i = 0; i < n; ++i) keys[i] = PassKey(itemOf(values[i]), selector);
        SortDescending(values, keys, n);
    }
}

// Drops the cannot-choose bit, so a marked word still finds its item and sorts by rating like the
// others.
int ItemAt(uint16_t position) { return AppGetInventoryItem(position & 0x7FFF); }

bool IsExcluded(int item) {
    // The exclusion table holds bytes, so an item number of 256 or more cannot match an entry.
    if (item >= 256) return false;
    for (int i = 0; i < kExcludedItems; ++i)
        if (MenuRomByte(kMenuOptimumExcludedItems + static_cast<uint32_t>(i)) == item) return true;
    return false;
}

// The filter both list builders share: calls `add(position, item, cannotChoose)` for
// every inventory item the character may put into the slot, until it answers false.
template <class Add>
void Filter(MenuGameData* view, int entry, int type, Add add) {
    const MenuCharacterRef member(view->Record(entry));
    // Must come before the read of byte 56: the stat block is shared and holds the character
    // computed last.
    view->ComputeCharacterStats(entry);
    const int stat56 = MenuStatBlock().Byte(kStatGripBits);
    const int slotKind = SlotKind(type);
    // For a hand slot, type ^ 1 is the opposite hand (0 and 1 swap). Other slots see an empty one
    // and so never block an item.
    const int other = slotKind == kWeapon ? member.GetEquip(type ^ 1) : kMenuEmptyItem;
    const int otherKind = other != kMenuEmptyItem ? ItemDataRef(other).GetKind() : 0;
    for (int p = 0; p < kMenuInventorySlots; ++p) {
        const int item = AppGetInventoryItem(p);
        if (item == kMenuEmptyItem) continue;
        const ItemDataRef data(item);
        const int kind = data.GetKind();
        if (kind != slotKind && !(slotKind == kWeapon && IsShieldKind(kind))) continue;
        const int mask = data.GetMask();
        // An item passes by the character's own mask bit, or by bit 0x8000 together with the wide
        // permission. The entry < 16 test limits the shift to the mask's 16 bits.
        if (!((entry < 16 && (mask >> entry & 1)) || ((mask & 0x8000) && (stat56 & kWidePermission)))) continue;
        bool blocked = false;
        // A second shield is blocked, and so is a second weapon without the two-weapons bit. A
        // weapon beside a shield stays choosable. Blocked items are still passed on, marked.
        if (slotKind == kWeapon && other != kMenuEmptyItem) {
            if (IsShieldKind(kind) && IsShieldKind(otherKind)) blocked = true;
            if (!IsShieldKind(kind) && (otherKind & 3) == kWeapon && !(stat56 & kTwoWeapons)) blocked = true;
        }
        if (!add(p, item, blocked)) return;
    }
}

// Takes one of the item at an inventory position and puts it into an empty slot.
void EquipFrom(MenuGameData* view, int entry, int type, uint16_t position) {
    if (position == kMenuNoPosition) return;
    MenuCharacterRef member(view->Record(entry));
    if (member.GetEquip(type) != kMenuEmptyItem) return;  // only empty slots are filled
    // The item number is read before the removal below, which can empty the position.
    const int item = AppGetInventoryItem(position);
    if (item == kMenuEmptyItem) return;
    member.SetEquip(type, item);
    view->RemoveItemAt(position, 1);
}

}  // namespace

void MenuSortByKeyDescending(uint16_t* values, int* keys, int n) { SortDescending(values, keys, n); }

void MenuSortCandidatesTwoPass(uint16_t* positions, int n, int first, int second) {
    SortTwoPass(positions, n, first, second, ItemAt);
}

int MenuBuildEquipCandidates(MenuEquipCandidate* list, int partyPosition, int type) {
    // Clears all 144 rows before the early returns, so a failed call also leaves an empty list.
    // The caller's array must have that full size.
    std::memset(list, 0, sizeof(MenuEquipCandidate) * kMenuEquipListCapacity);
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr || type < 0 || type > 5) return 0;
    const int entry = view->GetPartyMember(partyPosition);
    if (entry == kMenuNoCharacter) return 0;
    const MenuCharacterRef member(view->Record(entry));
    const int worn = member.GetEquip(type);
    int n = 0;
    auto push = [&](uint16_t word, int item) {
        // A full list refuses the row, and the false answer also ends the inventory walk.
        if (n >= kMenuEquipListCapacity) return false;
        list[n++] = {word, static_cast<uint16_t>(item)};
        return true;
    };
    Filter(view, entry, type, [&](int p, int item, bool blocked) {
        if (item == worn) blocked = true;
        return push(static_cast<uint16_t>(p | (blocked ? kMenuCannotChoose : 0)), item);
    });
    // Worn items that the inventory no longer holds.
    auto notHeld = [&](int item) { return item != kMenuEmptyItem && view->GetItemCount(item) == 0; };
    if (type == 2 || type == 3) {
        if (notHeld(worn)) push(kMenuWornNotHeld, worn);
    } else {
        // Clearing or setting the low bit gives both slots of the pair: type 5 yields 4 and 5,
        // type 0 yields 0 and 1. Either slot thus lists what both wear, and one row serves when
        // they wear the same item.
        const int a = member.GetEquip(type & ~1), b = member.GetEquip(type | 1);
        if (a == b) {
            if (notHeld(a)) push(kMenuWornNotHeld, a);
        } else {
            if (notHeld(a)) push(kMenuWornNotHeld, a);
            if (notHeld(b)) push(kMenuWornNotHeld, b);
        }
    }
    const int kind = SlotKind(type);
    const auto itemOf = [](const MenuEquipCandidate& c) { return static_cast<int>(c.item); };
    // Sorting goes by the stored item, since a worn row's word 0xFFFF holds no inventory position.
    // Worn rows therefore fall in among the held ones by rating.
    if (kind == kWeapon)
        SortTwoPass(list, n, 3, 1, itemOf);
    else
        SortTwoPass(list, n, kind, 0, itemOf);
    return n;
}

int MenuBuildEquipPositions(uint32_t listAddress, int partyPosition, int type) {
    // A cleared word reads the same as choosable position 0, so the returned count alone tells
    // where the rows end.
    for (uint32_t i = 0; i < kMenuEquipListCapacity; ++i) EmuMapWrite16(listAddress + 2 * i, 0);
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr || type < 0 || type > 5) return 0;
    const int entry = view->GetPartyMember(partyPosition);
    if (entry == kMenuNoCharacter) return 0;
    // The words are collected and sorted here, then copied to emulated memory in their final
    // order.
    uint16_t words[kMenuEquipListCapacity];
    int n = 0;
    Filter(view, entry, type, [&](int p, int, bool blocked) {
        if (n >= kMenuEquipListCapacity) return false;
        words[n++] = static_cast<uint16_t>(p | (blocked ? kMenuCannotChoose : 0));
        return true;
    });
    const int kind = SlotKind(type);
    if (kind == kWeapon)
        MenuSortCandidatesTwoPass(words, n, 3, 1);
    else
        MenuSortCandidatesTwoPass(words, n, kind, 0);
    for (int i = 0; i < n; ++i) EmuMapWrite16(listAddress + 2u * static_cast<uint32_t>(i), words[i]);
    return n;
}

int MenuBuildKindCandidates(uint16_t* list, int mask, int kind) {
    int keys[kMenuKindListCapacity];
    int n = 0;
    // The limit of 64 applies in inventory order, before sorting.
    for (int p = 0; p < kMenuInventorySlots && n < kMenuKindListCapacity; ++p) {
        const int item = AppGetInventoryItem(p);
        if (item == kMenuEmptyItem) continue;
        const ItemDataRef data(item);
        if (data.GetKind() != kind || (data.GetMask() & mask) == 0) continue;
        list[n] = static_cast<uint16_t>(p);
        // The key shares its index with the position just stored; n advances only once both are
        // written.
        keys[n++] = data.GetRating();
    }
    MenuSortByKeyDescending(list, keys, n);
    return n;
}

uint16_t MenuNthOptimumCandidate(const uint16_t* list, int count, int skip) {
    for (int i = 0; i < count; ++i) {
        if (IsExcluded(ItemAt(list[i]))) continue;
        // Excluded items do not use up the skip. With an excluded item, then A, then B, skip 0
        // answers A and skip 1 answers B.
        if (skip-- == 0) return list[i];
    }
    return kMenuNoPosition;
}

// The list must already be in descending rating order for the first match to be the best one.
uint16_t MenuFirstTwoHandable(const uint16_t* list, int count) {
    for (int i = 0; i < count; ++i) {
        const int item = ItemAt(list[i]);
        if (!IsExcluded(item) && (ItemDataRef(item).GetFlags19() & 0x40)) return list[i];
    }
    return kMenuNoPosition;
}

void MenuEquipOptimum(int entry) {
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr || view->Record(entry) == nullptr) return;
    view->ComputeCharacterStats(entry);
    const int stat56 = MenuStatBlock().Byte(kStatGripBits);
    // Folds the wide permission into the mask as bit 0x8000, so the kind lists need just one AND
    // per item.
    const int mask = MenuRomHalf(kMenuCharacterMasks + 2u * static_cast<uint32_t>(entry)) |
                     (stat56 & kWidePermission ? 0x8000 : 0);
    uint16_t weapons[kMenuKindListCapacity];
    const int weaponCount = MenuBuildKindCandidates(weapons, mask, kWeapon);

    auto weaponAndShield = [&] {
        // With no usable weapon this call gets no position and does nothing, yet the shield below
        // is still tried.
        EquipFrom(view, entry, 0, MenuNthOptimumCandidate(weapons, weaponCount, 0));
        uint16_t shields[kMenuKindListCapacity];
        const int shieldCount = MenuBuildKindCandidates(shields, mask, kShield);
        EquipFrom(view, entry, 1, MenuNthOptimumCandidate(shields, shieldCount, 0));
    };

    if (weaponCount == 0) {
        weaponAndShield();
    } else {
        uint16_t twoHanded = kMenuNoPosition;
        int twoHandedValue = 0;
        if (stat56 & kTwoHandedGrip) {
            twoHanded = MenuFirstTwoHandable(weapons, weaponCount);
            // A two-handed grip counts double, to compare with the summed ratings of two weapons.
            if (twoHanded != kMenuNoPosition) twoHandedValue = 2 * RatingOf(ItemAt(twoHanded));
        }
        bool done = false;
        const uint16_t a = stat56 & kTwoWeapons ? MenuNthOptimumCandidate(weapons, weaponCount, 0) : kMenuNoPosition;
        if (a != kMenuNoPosition) {
            const int ratingA = RatingOf(ItemAt(a));
            uint16_t second = kMenuNoPosition;
            int pairValue = ratingA;
            // Two or more of the best weapon at one position can fill both hands, so the pair uses
            // that position twice.
            if (AppGetInventoryCount(a) >= 2) {
                second = a;
                pairValue = 2 * ratingA;
            } else {
                second = MenuNthOptimumCandidate(weapons, weaponCount, 1);
                if (second != kMenuNoPosition) pairValue = ratingA + RatingOf(ItemAt(second));
            }
            // A tie goes to the two-handed grip. If the best weapon is two-handable at 40, it
            // counts 80 and beats a pair of 40 and 35. If a one-handed 45 leads it, the pair makes
            // 85 and wins.
            if (twoHanded == kMenuNoPosition || twoHandedValue < pairValue) {
                if (second != kMenuNoPosition) {
                    EquipFrom(view, entry, 0, a);
                    EquipFrom(view, entry, 1, second);
                } else {
                    weaponAndShield();
                }
                done = true;
            }
        }
        if (!done) {
            // The two-handed choice leaves slot 1 unfilled.
            if (twoHanded != kMenuNoPosition)
                EquipFrom(view, entry, 0, twoHanded);
            else
                weaponAndShield();
        }
    }

    uint16_t list[kMenuKindListCapacity];
    // One buffer serves both calls: the helmet list is used up before the armour list overwrites
    // it.
    EquipFrom(view, entry, 2, MenuNthOptimumCandidate(list, MenuBuildKindCandidates(list, mask, kHelmet), 0));
    EquipFrom(view, entry, 3, MenuNthOptimumCandidate(list, MenuBuildKindCandidates(list, mask, kArmour), 0));
}
