// The model of a character menu: what the slot's list shows and which entries are enabled,
// the cursor and the remembered entry, and the ready cycle that follows the action gauge.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu_view.h"
#include "battle_ui/parts/battle_views.h"
#include "ui/list_screen.h"

class cTapGroupCharaMenuListTable;

class cBattleCommand::cCharMenu::cModel : public cBattleClassAccessor<cBattleCommand::cCharMenu> {
public:
    static constexpr int kButtons = 10;
    static constexpr int kCommandEntries = 7;
    // The New layout's grid of two rows of four.
    static constexpr int kGridColumns = 4;

    // The list screen: a drag that starts inside one of the touch areas scrolls the list;
    // a coasting flick loses a quarter of its speed each frame; the scroll bar's thumb
    // follows the top row.
    class cUiList : public cUiFlbListBase {
    public:
        cUiList() { damping = 0.25f; }
        bool HitTest(int x, int y) override { return areas.HitTest(x, y); }
        // The flick, and the thumb with it, run only while the list takes input.
        void Update() override;
        // Moves a screen to a cell of the list, at the list's scroll offset.
        void PlaceAt(cUiFlbBase* screen, int cell) const;
        BCmdTouchAreas areas;
        // Set while the slot can choose a command.
        uint8_t input = 0;
    };

    // What one list entry shows: a command (or spell, or target id) with its value and
    // targeting bytes, and whether its button is shown and enabled.
    struct Entry {
        int id = 255;
        int value = 0;
        int targeting = 0;
        // The target index of a target entry (party slot, or 4 + monster); -1 for others.
        int target = -1;
        // Shown blank (no icon, the empty label) over its command.
        bool blank = false;
        // The New layout's single entry for every target.
        bool allTargets = false;
        bool shown = false;
        bool enabled = false;
        // One of the slot's own commands (or sub-list spells), not a template or the member.
        bool command = false;
        // The New layout's member button, which hands the list to another ready member.
        bool member = false;
    };

    // Combatant flags 0-3 of the slot set and 5 clear: the slot waits for a command.
    static bool FlagsReady(int slot);
    // An entry showing a present command (or spell) with its value and targeting bytes.
    static void ShowCommand(Entry& e, const BCmdEntry& c, bool enabled);

    explicit cModel(cCharMenu* owner);
    ~cModel() override;

    // Buttons, list and list table; registers the table as the slot's cursor group.
    bool Create();
    // The per-frame update: values to the view, the list rebuilt, buttons placed, the
    // cursor kept on a shown row.
    void Update();
    // Shows the entries on the buttons: content, shown and enabled state, tap style.
    void SyncButtons();
    // After a forced rebuild: the entry that takes the shared focus when none is shown.
    void AutoFocus();
    // The button at a list place: the entry itself in the classic list, a grid position in
    // the New layout (where entries reach it through PositionOf); none outside the buttons.
    cCommandButton* ButtonAt(int entry) const;
    // Clears the list table and adds every button; the first enabled entry (0 none).
    int RebuildTable();
    void SetCursorClamped(int entry);
    void FocusEntry(int entry, bool flag);
    void DecideEntry(int entry);
    // Marks target n of the list's mode (one, all, or a group of targets).
    void HighlightTarget(int n);
    void HighlightAllTargets(int n);
    void HighlightTargetGroup(int n);
    void ClearHighlights(int except = -1);
    void MarkAllTargets(int n);
    // The list entry showing target 0-9 (party slots, then 4 + monster); 0 when none does.
    int EntryOfTarget(int target) const;
    void MarkTargetGroup(int n);
    void SetAreaMode(int mode);
    void AddFieldArea();
    bool RemoveFieldAreas();
    void AddOtherMenuAreas();
    bool RemoveOtherMenuAreas();
    void ScrollToEntry(int entry, bool settle, bool force);
    // Places the shown buttons (every button with all) on the list's rows.
    void LayoutButtons(bool all);
    // The list screen from the first button and the menu window: pitch and item size from
    // the button's area, the touch bounds from the window's button anchor, the scroll bar
    // from the window's bar and track; two visible rows of the rows and columns given.
    void SetUpList(int rows, int columns);
    // Two visible rows of the entry count plus the extra rows: how far the list scrolls.
    void SetListSize(int count);
    // A shown target button moved to a grid cell (mirrored unless the layout setting is 1);
    // only in the party and monster lists.
    void PlaceButton(int entry, int cell);
    // The target-selection kind of a target list mode (mode 1 -> 0, 2 -> 1, 3 -> 2, 5 -> 3).
    static int TargetKindOfMode(int mode);

    int Slot() const { return owner->slot; }
    cBattleCommand& Tree() const { return *owner->owner; }

    void SetGauge(int value);
    // The distance the window slides down when closed; the view moves by it.
    void SetSlideOffset(float offset);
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
    // The New layout's grid: the refresh that shows only the queue front's list, its
    // command list with the character's templates, its single all-targets entry, and the
    // other lists moved onto their grid positions.
    int RefreshList(bool force, bool closeFocus);
    int RefreshNew(bool force, bool closeFocus);
    // What the grid's command list shows at command entry i (0-6), which holds c: the
    // slot's own command; where the entry is empty, the character's template (characters
    // 0-11) or character 12's own command id (entries 1-3, unless the id is 255); else
    // nothing, an empty place.
    enum class GridShows { kNothing, kCommand, kTemplate, kOwnId };
    GridShows GridShowsEntry(int i, const BCmdEntry& c) const;
    int BuildCommandListNew();
    // The member button as the New layout's command and sub-lists show it: enabled while
    // any of the four menus can be used.
    Entry MemberEntry() const;
    int BuildAllTargetsListNew();
    void PlaceOnGrid();
    // In a target list of the grid: the focus and the pad follow the current target's
    // button to the place it was packed on.
    void FollowCurrentTarget();
    bool CreateNew();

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
    // row pitch and visible columns, as the list screen keeps them.
    float Scroll() const { return list.scrollY; }
    int RowPitch() const { return static_cast<int>(list.rowPitch); }
    int Columns() const { return list.visibleColumns > 0 ? list.visibleColumns : 1; }
    std::vector<cCommandButton*> buttons;
    // The list table while the tap-group controller still holds it at 11 + slot (the
    // controller owns it and may replace it).
    cTapGroupCharaMenuListTable* Table() const;
    cTapGroupCharaMenuListTable* table = nullptr;
    // Touch areas: 0 and 1 the menu's own area, 2 the battle field, 3-6 the party slots'
    // regions of the battle command screen.
    std::array<BCmdTouchArea, 7> touchAreas = {};
    // Its active flag is clear while the list is not shown.
    cUiList list;
    // Character 12's four command ids in the New layout (255 none).
    std::array<int32_t, 4> commandIds = {255, 255, 255, 255};

private:
    bool IsReadyUnblockedShown() const;
    bool TargetValid(int n) const;
    bool Markable(int i) const;
    const char* NameInstance() const;
    void MarkOne(cCommandButton& button, int n);
};

// A character menu's control: taps on the menu window and on its buttons select entries.
class cBattleCommand::cCharMenu::cControl : public cBattleClassAccessor<cBattleCommand::cCharMenu> {
public:
    class TapEvent : public cBattleCommandViewTapEvent::TapEvent {
    public:
        explicit TapEvent(cControl* owner) : owner(owner) {}
        int OnTapDecide(int id) override;
        cControl* owner;
    };

    explicit cControl(cCharMenu* owner) : cBattleClassAccessor<cCharMenu>(owner), tapEvent(this) {}
    virtual void SelectEntry(int entry);

    TapEvent tapEvent;
};

// The list tables' focus callbacks (user data: the party slot).
bool BCmdClassicListFocus(int32_t slot, int code, int entry, int screen, int tapId);
bool BCmdNewListFocus(int32_t slot, int code, int entry, int screen, int tapId);
bool BCmdMemberFocus(int32_t slot, int code, int entry, int screen, int tapId);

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
