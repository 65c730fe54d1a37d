// The monster library's picture grid: one flb cell per entry of the two lists (small,
// medium and large cells, 7, 5 and 4 to a row), scrolled by touch with flick and snap to
// the nearer row edge, or by a key cursor that crosses the size classes. Only cells near
// the visible area hold icons (at most 40 at a time) and only visible cells carry taps,
// so a drag never fires a cell.
#pragma once

#include <cstdint>
#include <vector>

#include "menus/monster_library_tables.h"
#include "ui/parts.h"
#include "ui/tap_group.h"

class cBaseTexture;
class cMonsterList;

inline constexpr int kMonsterListCount0 = 282;
inline constexpr int kMonsterListCount1 = 102;
inline constexpr int kMonsterIconSlots = 40;
// Key group of the grid's cursor in the library menu.
inline constexpr int kMonsterGridKeyGroup = 2;

// Medals of a cell.
enum MonsterMedal : int { kMedalNone = 0, kMedalBronze = 1, kMedalSilver = 2, kMedalGold = 3 };

// How a cell shows its entry, from the entry and its defeat counter.
struct MonsterCellLook {
    int count = 0;
    bool defeated = false;
    bool newMark = false;  // defeated and its page never opened
    int medal = kMedalNone;
    bool mirrored = false;
    char iconPath[256] = {};
};

// The look of entry `index` of `list` drawn in size class `sizeClass`; an entry that does
// not exist looks undefeated with no icon path.
MonsterCellLook MenuMonsterCellLook(int list, int index);

// Columns of a size class: 7 small, 5 medium, 4 large.
int MenuMonsterGridColumns(int sizeClass);
// The key cursor's row move over a list's entries: the entry one row below (down) or
// above, across size classes; the same index when the cursor cannot move.
int MenuMonsterGridRowMove(int list, int index, bool down);

class cMonsterListItem {
public:
    cMonsterListItem() = default;
    cMonsterListItem(const cMonsterListItem&) = delete;
    cMonsterListItem& operator=(const cMonsterListItem&) = delete;
    virtual ~cMonsterListItem();

    // Creates the cell screen under the root and fills it.
    void Create(int root, int index);
    void Fill();
    // Puts the icon into the cell (the first time also its list number).
    void SetIcon(cBaseTexture* texture);
    void HideNewMark();
    void Release();
    const MonsterLibraryEntry* Entry() const { return MenuMonsterLibraryEntry(listId, entryIndex); }
    int Monster() const;

    uint8_t created = 0;
    void* screenObject = nullptr;
    int32_t handle = -1;
    int32_t parent = -1;
    int32_t tap = -1;
    int32_t listId = 0;
    int32_t sizeClass = 0;
    int32_t entryIndex = 0;
    int32_t width = 0, height = 0;
    char iconPath[256] = {};
    cBaseTexture* icon = nullptr;  // borrowed from the grid's icon slots
    uint8_t numberWritten = 0;
    uint8_t iconMissing = 0;  // neither its picture nor the fallback could be loaded
    uint16_t defeatCount = 0;
    cBaseTexture* newMark = nullptr;
    cBaseTexture* medalIcon = nullptr;
    cBaseTexture* medalFrame = nullptr;
    // Where the layout last put the cell (relative to the grid's anchor) and whether it is
    // shown.
    int32_t x = 0, y = 0;
    uint8_t shown = 0;
    uint8_t rowStart = 0;
    MonsterCellLook look;
};

// The grid's key cursor.
class cTapGroupMonsterList : public cTapGroupFinger {
public:
    explicit cTapGroupMonsterList(cMonsterList* grid);
    bool Update() override;
    void Activate(int cursor) override;
    void Deactivate() override;
    void Focus(int index, int screen, int tapId) override;
    void Unfocus(int index, int screen, int tapId) override;
    void MoveCursor(int delta, bool byRows, int count) override;

    int32_t entryCount = 0;
    uint8_t armed = 0;
    uint8_t doubleStep = 0;
    cMonsterList* grid;

private:
    void PlaceFinger();
};

class cMonsterList : public CPartsFlick {
public:
    cMonsterList();
    ~cMonsterList() override;

    // Allocates the cell arrays of both lists.
    void AllocateCells();
    void Build(int root);
    void SelectList(int list);
    void Reenter(int scrollToTop);
    bool StepSelection(int direction);
    int SelectedMonster() const;
    int CountDefeated() const;
    float ContentHeight() const;
    int RowsAbove() const;
    float HeightOfRows(int n) const;
    bool IsTappableCell(int screen, int tapId) const;
    void PressCell(int screen, int tapId, bool force);
    void ShowHighlight(int index, bool shown);
    void DestroyHighlight();
    void HideAll();
    void Release();
    void ComputeSnapTarget();

    void Update() override;

    void ComputeRows();
    void Layout();
    void UpdateVisibleRange();
    void AddVisibleTaps();
    void RemoveTaps();
    void LoadIcon(int index);
    void ReleaseIcon(int index);
    void ReleaseAllIcons();
    void ScrollSelectedToTop();
    // The cell of the current list at `index`, null past its end.
    cMonsterListItem* Cell(int index) const;
    int CellOfTap(int screen, int tapId) const;
    int IconsInUse() const;

    uint8_t built = 0;
    cMonsterListItem* cells0 = nullptr;
    cMonsterListItem* cells1 = nullptr;
    int32_t count0 = kMonsterListCount0, count1 = kMonsterListCount1;
    cMonsterListItem* cells = nullptr;
    int32_t count = 0;
    int32_t root = -1;
    int32_t highlight = -1;
    int32_t selected = -1;
    int32_t firstVisible = 0, lastVisible = -1;
    int32_t rowsPerClass[3] = {};
    int32_t firstOfClass[3] = {};
    int32_t clipWidth = 0, clipHeight = 0;
    int32_t listId = 0;
    struct IconSlot {
        cBaseTexture* texture = nullptr;
        int32_t cell = -1;
    } icons[kMonsterIconSlots];

private:
    void RunMachine();
    float SnapTargetFor(float offset) const;
    // Heights of the current list's rows, in order.
    std::vector<float> RowHeights() const;
    int ClipTop() const;
    int ClipBottom() const;
    int AnchorY() const;
};
