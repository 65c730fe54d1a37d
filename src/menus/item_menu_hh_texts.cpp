// The handheld-style item menu's texts: the list rows, the help line on the header
// canvas, the rare items, the two equipment detail pages and the use screen.
#include <cstring>

#include "machine/memory_map.h"
#include "menus/item_menu_hh.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"

namespace {

constexpr int kLabelColour = 1, kGreyColour = 2;
constexpr int kCountMark = 9;
// The row height and first line must agree with PlaceCursor, which uses the same 10 and 32. The
// text columns at 16 and 132 lie 16 pixels right of the cursor's 0 and 116.
constexpr int kRowPixels = 10;
constexpr int kListY = 32;
constexpr int kHelpX = 8, kHelpY = 24;
constexpr int kWeaponKind = 1;
constexpr int kRequestRename = 0x02, kRequestSpecial = 0x80;

// The nibble is a sign bit and a three-bit size, not two's complement: 0xB is -3, and 8 is plain
// 0. Results run from -7 to 7.
int SignedAmount(int nibble) { return (nibble & 8) != 0 ? -(nibble & 7) : nibble & 7; }

}  // namespace

uint8_t* cMenuStringItemHh::HeaderCanvas() { return EmuMemory::Vram() + (kMenuItemHeaderCanvas - kEmuVramBase); }

// Redirects the drawers to the header canvas, or to the one given. The drawers are shared, so each
// use is followed by OnTextBuffer; otherwise later rows would land on the header.
void cMenuStringItemHh::OnCanvas(uint8_t* canvas) {
    SetCanvas(canvas != nullptr ? canvas : HeaderCanvas(), 32, kMenuItemHeaderRows);
}

// 21 rows are tile rows 0 to 20, the same limit that the menu's row clearing relies on.
void cMenuStringItemHh::OnTextBuffer() { SetCanvas(tiles_, 32, 21); }

// An item is grey when bit 0x40 of its first byte is clear. Items 253, 246 and 247 also need a
// request flag, and without game data that test fails, so they are grey then.
bool cMenuStringItemHh::Greyed(int item) const {
    const int byte0 = ItemDataRef(item).GetByte(0);
    if ((byte0 & 0x40) == 0) return true;
    const auto request = [this](int mask) { return data_ != nullptr && data_->TestRequestFlags(mask) != 0; };
    if (item == 253 && !request(kRequestRename)) return true;
    return (item == 246 || item == 247) && !request(kRequestSpecial);
}

void cMenuStringItemHh::DrawItemCount(int position, int x, int y) {
    drawer3_.DrawNumber(static_cast<uint32_t>(InventorySlotRef(position).GetCount()), x, y, 2, false, 1);
}

void cMenuStringItemHh::DrawEntry(int mode, int position, int x, int y) {
    const InventorySlotRef slot(position);
    // The range test comes before the count is read, which lets callers pass positions beyond
    // either end of the list. Slots with a count of 0 draw nothing.
    if (position < 0 || position >= kMenuInventorySlots || slot.GetCount() == 0) return;
    const int item = slot.GetItemId();
    // Only use mode greys entries; the wager list shows them in the normal colour. The colour is
    // put back to 0 below because the drawers are shared with the other texts.
    const int colour = mode == kUseMode && Greyed(item) ? kGreyColour : 0;
    drawer1_.SetColor(colour);
    drawer3_.SetColor(colour);
    drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), x, y);
    drawer1_.DrawMessage(kCountMark, x + 80, y);
    DrawItemCount(position, x + 88, y);
    drawer1_.SetColor(0);
    drawer3_.SetColor(0);
}

void cMenuStringItemHh::DrawRows(int mode, int top, int phase) {
    if (!MenuTextBlocksRegistered()) return;
    // Covers nine rows of two. With top 4 and phase 2, position 11 is the right column of the
    // second row, at y 10 + 10 + 32 = 52; the BG0 offset of 10 then shows it at 42.
    for (int i = 2 * top; i <= 2 * top + 17; ++i)
        DrawEntry(mode, i, (i & 1) == 0 ? 16 : 132, (i - 2 * top) / 2 * kRowPixels + 5 * phase + kListY);
}

void cMenuStringItemHh::DrawScrollRow(int mode, int top, int direction, int phase) {
    if (!MenuTextBlocksRegistered()) return;
    // Expects top from before the move. Going down from top 3 at phase 6, row 12 is drawn at 9 *
    // 10 + 30 + 32 = 152, just under the visible rows.
    const int row = direction > 0 ? top + 9 : top - 1;
    if (row < 0) return;
    const int y = (row - top) * kRowPixels + 5 * phase + kListY;
    for (int i = 2 * row; i < 2 * row + 2; ++i) DrawEntry(mode, i, (i & 1) == 0 ? 16 : 132, y);
}

// Draws at y 24, tile row 3 of the canvas, which the menu shows near the bottom of the screen.
// Nothing is erased here and an empty slot draws nothing, so callers clear the help rows first.
void cMenuStringItemHh::DrawHelpLine(int position, uint8_t* canvas) {
    const InventorySlotRef slot(position);
    if (!MenuTextBlocksRegistered() || slot.GetCount() == 0) return;
    OnCanvas(canvas);
    drawer1_.DrawMessage(ItemDataRef(slot.GetItemId()).GetHelpMessageId(), kHelpX, kHelpY);
    OnTextBuffer();
}

void cMenuStringItemHh::DrawListScreen(const MenuParamNode* root, int position, int top, int phase, uint8_t* canvas) {
    const auto* header = root != nullptr ? static_cast<const MenuParamNode*>(root->data) : nullptr;
    DrawCommandBar(header, 3, canvas != nullptr ? canvas : HeaderCanvas());
    DrawHelpLine(position, canvas);
    DrawRows(kUseMode, top, phase);
}

void cMenuStringItemHh::DrawWagerListScreen(const MenuParamNode*, int position, int top, int phase, uint8_t* canvas) {
    if (!MenuTextBlocksRegistered()) return;
    OnCanvas(canvas);
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(148, 12, 8);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(147, 204, 8);
    drawer1_.SetAlignment(0);
    drawer1_.SetColor(0);
    // Needed even though DrawHelpLine also switches back, because that method returns early for an
    // empty slot and the list rows would then go to the canvas.
    OnTextBuffer();
    DrawHelpLine(position, canvas);
    DrawRows(kWagerMode, top, phase);
}

void cMenuStringItemHh::DrawRareHelp(int position, uint8_t* canvas) {
    // The position is checked before it is used as an index. The value 255 marks an unused place,
    // so the help line stays blank there.
    if (!MenuTextBlocksRegistered() || position < 0 || position >= kMenuRareFlags || RareList()[position] == 255) return;
    OnCanvas(canvas);
    drawer1_.DrawMessage(MenuMessageId1870(RareList()[position]), kHelpX, kHelpY);
    OnTextBuffer();
}

void cMenuStringItemHh::DrawRareScreen(int position, uint8_t* canvas) {
    if (!MenuTextBlocksRegistered()) return;
    // Stops at the first 255, so the entries have to be packed at the front of the list.
    for (int i = 0; i < kMenuRareFlags && RareList()[i] != 255; ++i)
        drawer1_.DrawMessage(MenuLevelTextMessageId(RareList()[i]), (i & 1) == 0 ? 16 : 132, i / 2 * kRowPixels + kListY);
    DrawRareHelp(position, canvas);
}

void cMenuStringItemHh::DrawDetailPage6(int position, uint8_t* canvas) {
    const InventorySlotRef slot(position);
    if (!MenuTextBlocksRegistered() || slot.GetCount() == 0) return;
    const ItemDataRef item(slot.GetItemId());
    // Shows a byte as a row of symbols, highest bit first, and moves on only after a set bit, so
    // no gaps appear. The byte 0x81 at x 6 gives symbol 0 at 6 and symbol 7 at 18.
    const auto symbols = [&](int byte, int x, int y) {
        for (int bit = 7; bit >= 0; --bit)
            if ((item.GetByte(byte) >> bit & 1) != 0) {
                drawer2_.DrawSymbol(7 - bit, x, y);
                x += 12;
            }
    };
    drawer1_.SetColor(kLabelColour);
    if (item.GetKind() == kWeaponKind) {
        drawer1_.DrawMessage(253, 6, 30);
        symbols(15, 6, 38);
    } else {
        // Items of other kinds get four labelled groups in a two by two grid; the label colour is
        // set again in each pass because the symbols are drawn with it reset.
        const int labels[4] = {257, 258, 259, 260}, bytes[4] = {15, 22, 23, 24};
        for (int k = 0; k < 4; ++k) {
            const int x = (k & 1) == 0 ? 6 : 124, y = k < 2 ? 30 : 51;
            drawer1_.SetColor(kLabelColour);
            drawer1_.DrawMessage(labels[k], x, y);
            drawer1_.SetColor(0);
            symbols(bytes[k], x, y + 8);
        }
    }
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(261, 12, 74);
    drawer1_.SetColor(0);
    int n = 0;
    for (int c = 0; c < 14 && data_ != nullptr; ++c) {
        const uint8_t* record = data_->Record(c);
        // The bit number in the item's mask is the character number. Skipped characters do not
        // advance n, so the names stay packed four to a line: the sixth one, n = 5, goes to x 68,
        // y 90.
        if (record == nullptr || record[0] >= 14 || (item.GetMask() >> c & 1) == 0 || MenuTestCharacterFlag(c) == 0) continue;
        DrawCharacterName(c, 56 * (n % 4) + 12, 8 * (n / 4) + 82);
        ++n;
    }
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(210, 154, 111);
    drawer1_.SetColor(0);
    DrawHelpLine(position, canvas);
}

void cMenuStringItemHh::DrawDetailPage7(const MenuParamNode*, int position, uint8_t* canvas) {
    const InventorySlotRef slot(position);
    if (!MenuTextBlocksRegistered() || slot.GetCount() == 0) return;
    const int id = slot.GetItemId();
    const ItemDataRef item(id);
    const bool weapon = item.GetKind() == kWeaponKind;
    const auto label = [&](int message, int x, int y) {
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(message, x, y);
        drawer1_.SetColor(0);
    };
    const auto number = [&](int value, int x, int y) { drawer3_.DrawNumber(static_cast<uint32_t>(value), x, y, 3, false, 1); };

    // Each byte holds two bonuses, low nibble first. For 0x2B in byte 16 the first is -3 and the
    // second is 2.
    const int bonuses[4] = {SignedAmount(item.GetByte(16) & 15), SignedAmount(item.GetByte(16) >> 4),
                            SignedAmount(item.GetByte(17) & 15), SignedAmount(item.GetByte(17) >> 4)};
    for (int k = 0; k < 4; ++k) {
        const int y = 34 + 10 * k;
        label(56 + k, 12, y);
        drawer1_.DrawMessage(122, 72, y);
        if (bonuses[k] > 0) drawer1_.DrawMessage(60, 84, y);
        if (bonuses[k] < 0) drawer1_.DrawMessage(41, 84, y);
        // The sign is drawn as its own message, because number casts to unsigned and needs the
        // size alone; a bonus of 0 gets no sign.
        number(bonuses[k] < 0 ? -bonuses[k] : bonuses[k], 84, y);
    }
    // Byte 20 goes to the first line for a weapon and to the second for other kinds, with 0 in the
    // line it does not use. Byte 26 packs two values in steps of ten: 0x21 gives 10 on the third
    // line and 20 on the fifth.
    const int values[5] = {weapon ? item.GetByte(20) : 0, weapon ? 0 : item.GetByte(20), (item.GetByte(26) & 15) * 10,
                           weapon ? 0 : item.GetByte(21), (item.GetByte(26) >> 4) * 10};
    for (int k = 0; k < 5; ++k) {
        const int y = 34 + 10 * k;
        label(79 + k, 124, y);
        drawer1_.DrawMessage(122, 190, y);
        // These three ids show a message in place of the number on the first line.
        if (k == 0 && (id == 28 || id == 81 || id == 82)) {
            drawer1_.DrawMessage(275, 204, y);
            continue;
        }
        if ((k == 2 || k == 4) && values[k] != 0) drawer1_.DrawMessage(60, 202, y);
        number(values[k], 202, y);
    }
    if (weapon) {
        const int bits[3] = {0x02, 0x80, 0x40}, labels[3] = {50, 357, 254};
        for (int k = 0; k < 3; ++k) {
            // Each flag has a fixed line, so a clear one leaves a gap and does not pull the later
            // lines up.
            if ((item.GetFlags19() & bits[k]) == 0) continue;
            label(labels[k], 12, 88 + 10 * k);
            drawer1_.DrawMessage(256, 74, 88 + 10 * k);
        }
    }
    // Both bytes have to be filled in: 255 means no spell, and testing it here keeps it from being
    // used as a spell number.
    if (item.GetByte(3) != 0 && item.GetByte(4) != 255) {
        drawer1_.DrawMessage(SpellDataRef(item.GetByte(4)).GetNameMessageId(), 124, 88);
        drawer1_.DrawMessage(kCountMark, 176, 88);
        drawer1_.DrawMessage(62, 192, 88);
        number(item.GetByte(3), 194, 88);
    }
    label(210, 154, 111);
    DrawHelpLine(position, canvas);
}

// Draws into the text buffer, not the header canvas, so the list has to clear that buffer from its
// first row when it comes back.
void cMenuStringItemHh::DrawUseScreen(const MenuParamNode*, int position) {
    if (!MenuTextBlocksRegistered()) return;
    const InventorySlotRef slot(position);
    const ItemDataRef item(slot.GetItemId());
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(229, 196, 8);
    drawer1_.SetAlignment(0);
    drawer1_.SetColor(0);
    drawer1_.DrawMessage(item.GetNameMessageId(), 152, 32);
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(235, 160, 40);
    drawer1_.SetColor(0);
    DrawItemCount(position, 220, 40);
    drawer1_.DrawMessage(item.GetMenuMessageId(), 160, 64);
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(213, 174, 129);
    drawer1_.DrawMessage(225, 174, 145);
    drawer1_.SetColor(0);
}

void cMenuStringItemHh::DrawAfterUse(int, int position) {
    if (!MenuTextBlocksRegistered()) return;
    // The item line and its count, cleared first (tile rows 4 and 5 from column 19).
    if (tiles_ != nullptr)
        for (int row = 4; row <= 5; ++row) std::memset(tiles_ + (row * 32 + 19) * 32, 0, 13 * 32);
    drawer1_.DrawMessage(ItemDataRef(InventorySlotRef(position).GetItemId()).GetNameMessageId(), 152, 32);
    drawer1_.SetColor(kLabelColour);
    drawer1_.DrawMessage(235, 160, 40);
    drawer1_.SetColor(0);
    DrawItemCount(position, 220, 40);
}
