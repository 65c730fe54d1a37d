// What the handheld-style item menu does with the inventory: a pick swaps two positions
// or, twice on one, uses or inspects its item; an item is used on a party member through
// the game's item rule; the sort rewrites the whole inventory in a fixed order.
#include <algorithm>

#include "game/save/save_packing.h"
#include "menus/item_menu.h"
#include "menus/item_menu_hh.h"
#include "menus/main_menu_hh.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

// Carries the picks and item uses of the handheld menu, with cursor as the inventory position and
// memberPosition as the party place. PickItem returns the next state word, while Use writes
// stateWord itself. Use draws its screen through ShowUse on the first call, asks CheckItemUse to
// apply the item, then lowers the count with ConsumeOne. A used-up position keeps its id with
// count 0 until BackToList clears it. MenuItemSort stands apart and works on the whole inventory.
constexpr int kSoundMove = 356, kSoundUsed = 338;
constexpr int kItemIds = 512;  // 9-bit item ids
constexpr int kEmpty = kMenuEmptyItem;

bool Any(int status, int mask) { return (status & mask) != 0; }

}  // namespace

// Totals every id first and writes afterwards, since the writes go over the same positions that
// are read. Two positions holding 60 and 50 of one id total 110 and come back as 99 and 11.
extern "C" void MenuItemSort() {
    int counts[kItemIds] = {};
    for (int p = 0; p < kMenuInventorySlots; ++p) {
        // The mask keeps the id within 0 to 511 and so inside counts.
        const int id = AppGetInventoryItem(p) & (kItemIds - 1);
        const int count = AppGetInventoryCount(p);
        // A position with an id but no count is dropped here and ends up empty.
        if (id == kEmpty || count == 0) continue;
        counts[id] += count;
    }
    // Copies of one id come together, 99 to a position: what did not fit beside the first
    // position takes the next, so nothing is lost.
    int next = 0;
    // next carries on from call to call, so ids pack without gaps, and the bound stops writing at
    // the last position.
    const auto put = [&](int id) {
        for (int left = counts[id]; left > 0 && next < kMenuInventorySlots; left -= 99)
            AppSetInventoryEntry(next++, id, left > 99 ? 99 : left);
    };
    bool listed[kItemIds] = {};
    // Listed ids index the arrays unmasked, so they must be below 512. They must not repeat
    // either: put leaves counts as it was, and a second call would write the same stock again.
    for (uint16_t id : ItemArrangeOrder) {
        if (id == kEmpty) continue;
        listed[id] = true;
        put(id);
    }
    // Ids the order does not list come after the listed ones, in id order.
    for (int id = 0; id < kItemIds; ++id)
        if (!listed[id] && id != kEmpty) put(id);
    // Clears the tail, where entries from before the sort would otherwise remain as duplicates.
    for (; next < kMenuInventorySlots; ++next) AppSetInventoryEntry(next, kEmpty, 0);
}

// Applies the item as well as judging it. 0 means it took effect and the caller must consume one,
// 1 means it is refused, and 2 is item 231, which the caller carries out itself.
int cItemMenuHh::CheckItemUse(int position) {
    const int member = data != nullptr ? data->GetPartyMember(memberPosition) : kMenuNoCharacter;
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    // Also covers a null data, so the code below may use data freely.
    if (record == nullptr) return 1;
    const int item = InventorySlotRef(position).GetItemId();
    const MenuCharacterRef ref(record);
    const int status = ref.GetStatusWord();
    const bool hpShort = ref.GetHp() != ref.GetMaxHp();
    const bool mpShort = ref.GetMp() != ref.GetMaxMp() && data->CanUseMagic(member);
    bool used = false;
    // With bit 0x80 set, item 240 works and all others are refused, 231 included. Without the bit,
    // 240 falls to the default and is refused.
    if (Any(status, 0x80)) {
        used = item == 240;
    } else {
        switch (item) {
        case 231: return 2;
        case 232:
        case 233:
        case 234:
        case 254: used = !Any(status, 0xC2) && hpShort; break;
        case 235:
        case 236:
        case 237: used = !Any(status, 0xC2) && mpShort; break;
        case 238: used = !Any(status, 0xC2) && (hpShort || mpShort); break;
        case 241: used = Any(status, 0x02); break;
        case 242: used = Any(status, 0x04); break;
        case 243: used = Any(status, 0x01); break;
        case 244: used = Any(status, 0x40); break;
        // Item 245 above takes any bit that 242, 243, 244 or 248 takes singly: 0x04, 0x01, 0x40
        // and 0x20 make 0x65.
        case 245: used = Any(status, 0x65); break;
        case 246: used = Any(status, 0x80F7) || hpShort || mpShort; break;
        case 248: used = Any(status, 0x20); break;
        default: break;
        }
    }
    if (!used) return 1;
    MenuUseItemInField(member, item);
    return 0;
}

// Leaves the id in place at count 0, so the position can still be drawn; BackToList empties it.
void cItemMenuHh::ConsumeOne(int position) {
    InventorySlotRef slot(position);
    if (slot.GetCount() > 0) slot.SetCount(slot.GetCount() - 1);
}

// Returning stateWord unchanged means staying in the list. The first press marks a position, and
// the second ends the pick whether it swaps, acts or is refused.
uint16_t cItemMenuHh::PickItem() {
    if (pickCount == 0) {
        SndPlaySoundById(kSoundMove);
        firstPick = cursor;
        pickCount = 1;
        SetObjectBlink(7, true);
        PlaceMarker();
        return stateWord;
    }
    if (cursor != firstPick) {
        SndPlaySoundById(kSoundMove);
        if (data != nullptr) data->SwapInventorySlots(firstPick, cursor);
        RedrawRows();
        // The cursor stays while the item under it changes: the help line follows the item.
        ClearHelp();
        strings.DrawHelpLine(cursor, nullptr);
        CancelPick();
        return stateWord;
    }
    uint16_t next = stateWord;
    bool decided = false;
    const InventorySlotRef slot(cursor);
    const int item = slot.GetItemId();
    const ItemDataRef ref(item);
    const auto request = [this](int mask) { return data != nullptr && data->TestRequestFlags(mask) != 0; };
    // An item that ends the menu system: one is consumed and the result tells the game.
    const auto endWith = [&](int result) {
        if (data != nullptr) {
            data->RemoveItemAt(cursor, 1);
            data->SetResultWord(0, static_cast<uint16_t>(result));
        }
        next = kItemLeaveAll;
        decided = true;
    };
    // An empty position skips the whole choice, leaves decided false and ends in Refuse.
    if (slot.GetCount() != 0) {
        const int kind = ref.GetKind();
        // Kinds 1 to 5 open the detail state. Kind 6 needs bit 0x40 in byte 0, and items 246, 247
        // and 253 also need a request flag; without it they are refused.
        if (kind >= 1 && kind <= 5) {
            next = kItemDetail6;
            decided = true;
        } else if (kind == 6 && (ref.GetByte(0) & 0x40) != 0) {
            if (item == 246) {
                if (request(0x80)) next = kItemUse, decided = true;
            } else if (item == 247) {
                if (request(0x80)) endWith(2);
            } else if (item == 253) {
                if (request(0x02)) endWith(3);
            } else {
                next = kItemUse;
                decided = true;
            }
        }
    }
    CancelPick();
    if (decided)
        SndPlaySoundById(kSoundMove);
    else
        Refuse();
    RememberListCursor();
    return next;
}

bool cItemMenuHh::Occupied(int position) const {
    return data != nullptr && data->Record(data->GetPartyMember(position)) != nullptr;
}

// Tries up to four places and skips unoccupied ones: with places 0 and 2 filled, a step of 1 from
// 0 passes 1 and gives 2. If none is filled, the place stays as it was.
int cItemMenuHh::StepMember(int from, int step) const {
    int p = from;
    for (int n = 0; n < 4; ++n) {
        p = MenuWrapIndex(p, 4, step, 1);
        if (Occupied(p)) return p;
    }
    return from;
}

void cItemMenuHh::ShowUse() {
    // Use calls this each time it runs; the guard limits the fade and redraw to the first.
    if (state == kShowUse) return;
    FadeOutPalette();
    ListWindow(false);
    windowRegs[0].value = 0x1540;
    if (uint8_t* t = MenuHandheldTextTiles()) std::fill(t, t + kMenuTextBufferSize, 0);
    // The offset of 20 applies just while Setup runs and is then taken back.
    windowLayer->scrollY = 20;
    windowLayer->Setup(2, 13, 0, 0, true);
    windowLayer->scrollY = 0;
    // Places are 38 apart starting at 18, so place 2 gives 94. Use repeats the formula when the
    // place changes.
    PlaceObject(5, 0, 38 * memberPosition + 18);
    SetObjectBlink(5, false);
    HideObject(6);
    HideObject(7);
    PlaceObject(14, 160, 126);
    PlaceObject(15, 160, 142);
    HideObject(10);
    HideObject(11);
    MenuHhDrawPartyFigures(sprites, data, true);
    strings.DrawUseScreen(Params(), cursor);
    targetTexts.DrawTargetPanels(4);
    state = kShowUse;
    FadeInComposed();
}

void cItemMenuHh::Use(const MenuKeys& keys) {
    ShowUse();
    // Decisions read pressed and movement reads repeat. A and B together match neither branch
    // below, and Up with Down is ignored as well.
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB);
    if (decision == 0) {
        const uint32_t vertical = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if (vertical != kMenuKeyUp && vertical != kMenuKeyDown) return;
        SndPlaySoundById(kSoundMove);
        memberPosition = static_cast<uint8_t>(StepMember(memberPosition, vertical == kMenuKeyUp ? -1 : 1));
        PlaceObject(5, 0, 38 * memberPosition + 18);
    } else if (decision == kMenuKeyA) {
        const int answer = Occupied(memberPosition) ? CheckItemUse(cursor) : 1;
        if (answer == 1) {
            Refuse();
        } else if (answer == 2) {
            SndPlaySoundById(kSoundMove);
            // The menu leaves at once: the last one used empties its position here.
            data->RemoveItemAt(cursor, 1);
            operand = static_cast<uint16_t>(data->GetPartyMember(memberPosition) | 0x80);
            stateWord = kItemLeaveRename;
        } else {
            SndPlaySoundById(kSoundUsed);
            MenuHhDrawPartyFigures(sprites, data, false);
            // Consumed before the redraw and the test below. A count of 1 drops to 0 and returns
            // to the list; from 2 up, the screen stays open for another use.
            ConsumeOne(cursor);
            targetTexts.ClearTargetPanel(memberPosition);
            targetTexts.DrawTargetPanels(memberPosition);
            strings.DrawAfterUse(memberPosition, cursor);
            if (InventorySlotRef(cursor).GetCount() == 0) BackToList();
        }
    } else if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        BackToList();
    }
}

// Starts the next use at place 0 and clears a position whose last item was used. Leaving with B
// while items remain keeps the position untouched.
void cItemMenuHh::BackToList() {
    stateWord = kItemList;
    memberPosition = 0;
    if (InventorySlotRef(cursor).GetCount() == 0 && data != nullptr) data->ClearItemSlot(cursor);
}
