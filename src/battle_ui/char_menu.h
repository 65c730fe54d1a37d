// The model of a character menu: what the slot's list shows and which entries are enabled,
// the cursor and the remembered entry, and the ready cycle that follows the action gauge.
#pragma once

#include <array>
#include <cstdint>

#include "battle_ui/battle_command.h"

class cBattleCommand::cCharMenu::cModel : public cBattleClassAccessor<cBattleCommand::cCharMenu> {
public:
    static constexpr int kButtons = 10;
    static constexpr int kCommandEntries = 7;

    // What one list entry shows: a command (or spell, or target id) with its value and
    // targeting bytes, and whether its button is shown and enabled.
    struct Entry {
        int id = 255;
        int value = 0;
        int targeting = 0;
        bool shown = false;
        bool enabled = false;
    };

    explicit cModel(cCharMenu* owner) : cBattleClassAccessor<cCharMenu>(owner) {}

    int Slot() const { return owner->slot; }
    cBattleCommand& Tree() const { return *owner->owner; }

    void SetGauge(int value);
    // The ready-queue hooks of the gauge; the New layout favours the slot already in front.
    void OnBecameReady();
    void OnReadyLost(int previous);
    void OnStillWaiting();
    void OnNotReady();
    void SetMode(int mode);
    // Rebuilds the entries for the list mode; the entry to focus, or -1 when nothing
    // changed and nothing forced a new layout.
    int Refresh(bool force, bool closeFocus);
    int BuildCommandList();
    int BuildSubList();
    int BuildPartyList(bool fallen);
    int BuildMonsterList();
    int BuildAllTargetsList();

    // The n-th shown entry; n equal to the shown count (above 0) answers the last shown
    // entry, anything larger 0.
    int EntryAtRow(int n) const;
    // Shown entries before the entry; an entry past the buttons counts as the last one.
    int RowOfEntry(int entry) const;
    int ShownCount() const;
    // Keeps the cursor on a shown row while the list scrolls.
    void Settle();
    // The entry of the row at the top of the list, and that row.
    int TopEntry() const;
    int TopRow() const;
    // The list scrolled so that the row is at the top; the settled position noted.
    void ScrollToRow(int row);

    int extraRows = 1;
    uint16_t hp = 9999, maxHp = 9999, mp = 0, maxMp = 0;
    uint16_t gauge = 0xFFFF;
    uint16_t subGauge = 0;
    float slideOffset = 0.0f;
    uint8_t commandIssued = 0;
    uint8_t dirty = 1;
    int32_t areaMode = -1;
    int32_t entryCount = 0;
    int32_t listMode = 0;
    int32_t settledScroll = -1;
    int32_t cursorEntry = -1;
    BCmdTargetFlags rememberedFlags = {};
    int32_t savedCommandRow = 0;
    int32_t rememberedEntry = 0;
    int32_t currentEntry = 0;
    std::array<Entry, kButtons> entries = {};
    // The list's vertical scroll offset (0 at the top, minus row x pitch below it), its
    // row pitch and visible columns.
    float scroll = 0.0f;
    int32_t rowPitch = 40;
    int32_t columns = 1;
};

// Settle's choice of cursor row for a scroll offset s (cut to an integer), the settled
// offset, the cursor's row and the last row; -1 when the list has not moved.
struct BCmdSettleInput {
    int scroll;
    int settled;
    int rowPitch;
    int columns;
    int cursorRow;
};
int BCmdSettleRow(const BCmdSettleInput& in);
