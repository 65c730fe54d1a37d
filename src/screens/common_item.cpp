/*
 * Holds the helpers that common lists share for set-up, slot lookup and row colours, and the item
 * list built on them. An entry number goes through UiListSlotOf to a slot, and the slot gives the
 * row screen whose texts are changed. The item list hides its main row parts on loading, and its
 * owner then fills them and switches them on by mask. Whether an entry is enabled depends on the
 * list kind, which selects the inventory, the caller's bytes or the menu game data as the source.
 */
#include "screens/common_item.h"

#include <cstdio>
#include <cstring>

#include "store/menu_game_data.h"
#include "screens/screen_factories.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace {

constexpr const char* kNumber = "MES_RC_num_Ins0000";
constexpr const char* kName = "MES_LC_h_itm_mes_Ins0000";
constexpr const char* kRareName = "MES_LC_h_rare_mes_Ins0000";
constexpr const char* kFixedLabel = "MES_LC_hcamp_str_table103_Ins0000";
constexpr const char* kSecondNumber = "MES_RC_num_Ins0001";
constexpr const char* kUnitLabel = "hcamp_str_table576";
constexpr int kProgressSuffix = 5720;  // the text after a learning progress

// The texts a row state colours; the second number keeps its own colour.
constexpr const char* kStateTexts[4] = {kName, kNumber, kFixedLabel, kRareName};

struct TextPart {
    uint32_t bit;
    const char* name;
};
// Pairs each mask bit with its instance name, so the order of the table does not matter.
constexpr TextPart kParts[] = {
    {kUiItemTextNumber, kNumber},        {kUiItemTextName, kName},
    {kUiItemTextRareName, kRareName},    {kUiItemTextFixedLabel, kFixedLabel},
    {kUiItemTextSecondNumber, kSecondNumber},
};

void ShowParts(cUiFlbBase* row, uint32_t mask, bool visible) {
    // Parts whose bit is not set keep their present visibility.
    for (const TextPart& part : kParts) {
        if ((mask & part.bit) != 0) UiSetInstanceShown(row, part.name, visible);
    }
}

}  // namespace

void UiSetInstanceShown(cUiFlbBase* screen, const char* name, bool shown) {
    // Callers pass the result of a row lookup straight in, and that is null when the entry has no
    // row.
    if (screen == nullptr) return;
    if (shown) {
        screen->ShowInstance(name);
    } else {
        screen->HideInstance(name);
    }
}

uint32_t UiRowStateColour(int state) {
    switch (state) {
    case kUiRowHighlighted: return kUiRowColourHighlighted;
    case kUiRowDisabled: return kUiRowColourDisabled;
    case kUiRowMarked: return kUiRowColourMarked;
    // A state without a case of its own is drawn as normal.
    default: return kUiRowColourNormal;
    }
}

int UiListSlotOf(const cUiFlbCommonListBase* list, int n) {
    if (list == nullptr) return -1;
    const int slot = list->RowOfIndex(n, false);
    // The slot is checked in the other direction, since it may be showing another entry by now. If
    // entry 2 maps to slot 2 but that slot shows entry 10, the result is -1 and the wrong row is
    // not touched.
    return slot >= 0 && list->IndexOfRow(slot) == n ? slot : -1;
}

void UiSetListRowState(cUiFlbCommonListBase* list, int slot, uint8_t state, const char* const* names, int count) {
    if (list == nullptr) return;
    UiListRow* row = list->GetRow(slot);
    cUiFlbBase* screen = list->RowScreen(slot);
    // The state is stored only when the texts can be painted too, so the record and the colours
    // stay in agreement. The names array must hold at least count elements.
    if (row == nullptr || screen == nullptr) return;
    const uint32_t colour = UiRowStateColour(state);
    for (int i = 0; i < count; ++i) screen->SetInstanceTextColour(names[i], colour);
    row->state = state;
}

int UiSetUpCommonList(cUiFlbCommonListBase* list, cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup,
                      int rowScreenId, int cursorScreenId, const char* cursorName) {
    if (list == nullptr) return 0;
    // The row pitch comes from the row layout's cell, which the list's own layout shares.
    const UiCommonListSetup record{setup.areaScreen, setup.areaName,   listHandle,     "AREA_Ins0000",
                                   setup.barScreen,  setup.barImageName, setup.barAreaName, setup.visibleRows,
                                   setup.visibleColumns, setup.rows,   setup.columns,  setup.rowName,
                                   rowScreenId,      cursorScreenId,   cursorName,     setup.scissorA,
                                   setup.scissorB};
    // Without a parent screen the list is created with -1 as the parent handle.
    return list->Create(parent != nullptr ? parent->handle : -1, listHandle, record);
}

// Returns how many bytes of the text fit into room without cutting a UTF-8 character. With
// three-byte characters and room for 8, two fit and the result is 6, because a third would need 9.
// Null text gives 0.
int UiWholeCharsPrefix(const char* text, int room) {
    int at = 0;
    while (text != nullptr && text[at] != '\0') {
        const auto lead = static_cast<uint8_t>(text[at]);
        // The lead byte tells the length of the sequence. A stray continuation byte, 0x80 to 0xBF,
        // counts as one byte so that the loop still moves forward.
        const int n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (at + n > room) break;
        // Counts the bytes really present, stopping at the terminator, so nothing past the end is
        // read. A sequence cut short at the end of the text is left out of the result.
        int k = 1;
        while (k < n && text[at + k] != '\0') ++k;
        if (k < n) break;
        at += n;
    }
    return at;
}

// For size 16, value 120 and a three-byte unit, the number takes 3 bytes, 12 remain after
// reserving the terminator, and the result is 6 bytes long.
void UiNumberWithUnit(char* out, int size, int value, const char* unit) {
    if (out == nullptr || size <= 0) return;
    const int length = std::snprintf(out, static_cast<size_t>(size), "%d", value);
    // The number is already in the buffer at this point, so returning early leaves it without a
    // unit. This covers a number that was cut off, one that reaches the length limit and a null
    // unit.
    if (length < 0 || length >= size || length >= cUiFlbCommonItem::kUnitNumberLimit || unit == nullptr) return;
    // Whole characters only: a UTF-8 sequence is never split at the end.
    const int n = UiWholeCharsPrefix(unit, size - 1 - length);
    std::memcpy(out + length, unit, static_cast<size_t>(n));
    out[length + n] = '\0';
}

// ---------------------------------------------------------------------------- set-up

int32_t cUiFlbCommonItem::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbCommonListBase::LoadLayout(file, size, path);
    // A row shows only the parts its owner fills.
    HideInstance(kRareName);
    HideInstance(kFixedLabel);
    HideInstance(kNumber);
    HideInstance(kName);
    return result;
}

int cUiFlbCommonItem::SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup) {
    return UiSetUpCommonList(this, parent, listHandle, setup, kScreenId, kCursorScreenId,
                             "COMMON_Common_anime_Btn_010_On_Ins0000");
}

void cUiFlbCommonItem::SetListKind(int kind) {
    listKind_ = kind;
    // The byte array belongs to the previous kind, so it is dropped. It must be supplied after
    // this call; until then kind 2 reports every entry as enabled.
    kindData_ = nullptr;
}

bool cUiFlbCommonItem::IsItemEnabled(int n) const {
    // The flag-byte kinds have one entry per bit.
    const auto bitOf = [n](uint8_t flags) { return n >= 0 && n < 8 && (flags >> n & 1) != 0; };
    switch (listKind_) {
    // The range is tested before the slot is read, so an entry outside the inventory counts as
    // disabled.
    case 0: return n >= 0 && n < kMenuInventorySlots && InventorySlotRef(n).GetCount() != 0;
    case 2: {
        // Without a byte array or a character there is nothing to judge by, and all entries stay
        // enabled.
        if (kindData_ == nullptr || character_ == -1) return true;
        if (n < 0 || n >= itemCount) return false;  // no byte of the caller's data to read
        const int spell = kindData_[n];
        // The byte 255 disables the entry before it could be used as a spell number.
        if (spell == 255) return false;
        MenuGameData* data = MenuGameData::Get();
        // Only a usability of 3 disables the spell; other results leave it enabled.
        return data != nullptr && data->GetSpellUsability(character_, spell) != 3;
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        MenuGameData* data = MenuGameData::Get();
        // Unlike kind 2 without its array, these kinds enable nothing while the game data is
        // absent.
        if (data == nullptr || n < 0) return false;
        if (listKind_ == 3) return data->IsSpellAbilityLearned(n);
        if (listKind_ == 5) return data->IsListAbilityLearned(n);
        // With flags of 0x05, entries 0 and 2 are enabled and the rest are not. Entries from 8 up
        // are disabled, as the byte has no bit for them.
        if (listKind_ == 4) return bitOf(data->GetLearnedFlagsAt1868());
        if (listKind_ == 6) return bitOf(data->GetLearnedFlagsAt1832());
        return bitOf(data->GetLearnedFlagsAt1783());
    }
    default: return true;
    }
}

// ---------------------------------------------------------------------------- rows

cUiFlbBase* cUiFlbCommonItem::RowOf(int n) const { return RowScreen(UiListSlotOf(this, n)); }

// The four state setters colour the same texts and do nothing for an entry that has no row now.
void cUiFlbCommonItem::SetRowNormal(int n) { UiSetListRowState(this, UiListSlotOf(this, n), kUiRowNormal, kStateTexts, 4); }
void cUiFlbCommonItem::SetRowHighlighted(int n) {
    UiSetListRowState(this, UiListSlotOf(this, n), kUiRowHighlighted, kStateTexts, 4);
}
void cUiFlbCommonItem::SetRowDisabled(int n) { UiSetListRowState(this, UiListSlotOf(this, n), kUiRowDisabled, kStateTexts, 4); }
void cUiFlbCommonItem::SetRowMarked(int n) { UiSetListRowState(this, UiListSlotOf(this, n), kUiRowMarked, kStateTexts, 4); }

void cUiFlbCommonItem::SetAllRowsNormal() {
    // Every row screen, also those that show no entry now.
    for (int slot = 0; slot < RowCount(); ++slot) UiSetListRowState(this, slot, kUiRowNormal, kStateTexts, 4);
}

// Changes only the text. Visibility is a separate matter for ShowRowTexts and SetRowTextsVisible.
void cUiFlbCommonItem::SetRowItemName(int n, const char* label) {
    if (cUiFlbBase* row = RowOf(n)) row->SetInstanceLabel(kName, label);
}

void cUiFlbCommonItem::SetRowRareName(int n, const char* label) {
    if (cUiFlbBase* row = RowOf(n)) row->SetInstanceLabel(kRareName, label);
}

// Writes a message label into the second number's instance, which the row states do not recolour.
void cUiFlbCommonItem::SetRowSecondLabel(int n, const char* label) {
    if (cUiFlbBase* row = RowOf(n)) row->SetInstanceLabel(kSecondNumber, label);
}

void cUiFlbCommonItem::SetRowNumber(int n, int value) {
    cUiFlbBase* row = RowOf(n);
    if (row == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    row->SetInstanceText(kNumber, text);
}

void cUiFlbCommonItem::SetRowNumberWithUnit(int n, int value) {
    cUiFlbBase* row = RowOf(n);
    if (row == nullptr) return;
    // The unit is read whole (it is several bytes long in most languages) and the text
    // is kept within what a layout text holds.
    char unit[CFlbShapeRecord::kMaxText + 8] = {};
    const int index = UiMesFindLabel(kUnitLabel);
    // If the label is not found, the zeroed buffer stays an empty string and the row shows the
    // bare number.
    if (index >= 0) UiMesGetText(index, unit, static_cast<int>(sizeof unit));
    char text[CFlbShapeRecord::kMaxText + 1];
    UiNumberWithUnit(text, static_cast<int>(sizeof text), value, unit);
    row->SetInstanceText(kNumber, text);
}

// Works like SetRowNumberWithUnit, but takes its suffix from a message id and does not apply
// kUnitNumberLimit.
void cUiFlbCommonItem::SetRowPercent(int n, int value) {
    cUiFlbBase* row = RowOf(n);
    if (row == nullptr) return;
    char suffix[CFlbShapeRecord::kMaxText + 8] = {};
    const int index = UiMesRemapId(kProgressSuffix, 1);
    if (index >= 0) UiMesGetText(index, suffix, static_cast<int>(sizeof suffix));
    char text[CFlbShapeRecord::kMaxText + 1];
    const int length = std::snprintf(text, sizeof text, "%d", value);
    if (length > 0 && length < static_cast<int>(sizeof text)) {
        // One byte is kept for the terminator. For the value 45, room is therefore the buffer size
        // less 3.
        const int room = static_cast<int>(sizeof text) - 1 - length;
        const int k = UiWholeCharsPrefix(suffix, room);
        std::memcpy(text + length, suffix, static_cast<size_t>(k));
        text[length + k] = '\0';
    }
    row->SetInstanceText(kNumber, text);
}

void cUiFlbCommonItem::ShowRowTexts(uint32_t mask) {
    // Applies to every row screen, including those without an entry; SetRowTextsVisible does the
    // same for one entry.
    for (int slot = 0; slot < RowCount(); ++slot) ShowParts(RowScreen(slot), mask, true);
}

void cUiFlbCommonItem::HideRowTexts(uint32_t mask) {
    for (int slot = 0; slot < RowCount(); ++slot) ShowParts(RowScreen(slot), mask, false);
}

void cUiFlbCommonItem::SetRowTextsVisible(uint32_t mask, int n, bool visible) { ShowParts(RowOf(n), mask, visible); }

void cUiFlbCommonItem::SetRowsTapPriority(uint32_t priority) {
    for (int slot = 0; slot < RowCount(); ++slot) {
        const UiListRow* row = GetRow(slot);
        // A negative handle or tap id means there is no tap to change, so the row is skipped.
        if (row->handle >= 0 && row->tapId >= 0) UiSetTapPriority(row->handle, row->tapId, priority);
    }
}

cUiFlbBase* UiNewCommonItem() { return new cUiFlbCommonItem(); }
