// The battle list window: one sub-window of the command palette serving the nine lists of
// battle commands that need a choice (spells, items, throws, the other command lists and the
// equipment of a hand). It shows the acting character's entries in a three-column flick
// list, colours those that cannot be chosen, remembers the cursor per character and list,
// and keeps a display copy of the battle inventory net of the items queued commands use.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "screens/common_item.h"
#include "ui/tap_screen.h"

inline constexpr int kListMemoryCharacters = 64;
inline constexpr int kListMemorySlots = 13;

// Cursor memories of the list window, kept across battles.
struct BCmdListMemory {
    int32_t row = 0;
    int32_t scroll = 0;
};
// The memory of (character, memory slot); null for a character outside 0-63 or a slot
// outside 0-12 (nothing is read or kept for them).
BCmdListMemory* BCmdListMemoryOf(int character, int memorySlot);
// The remembered magic tab and equipment hand of a character; null outside 0-63.
int32_t* BCmdListMemoryTab(int character);
uint8_t* BCmdListMemoryHand(int character);
// The colour of the MP text: red at 0, yellow at most an eighth of the maximum, else white.
uint32_t BCmdListMpColour(int mp, int maxMp);

// Forgets every cursor memory (the title screen does so when it loads).
void BCmdClearListMemories();

// The list widget of the window: an item list whose enabled entries follow the window's
// kind data, and whose flick part takes touches only inside the areas its owner queues.
class cUiFlbCommonMultiFlickItem : public cUiFlbCommonItem {
public:
    static constexpr int kScreenId = 16;

    bool IsItemEnabled(int n) const override;
    // Tests the point against each queued area that names an instance (edges included)
    // and empties the queue.
    bool HitTest(int x, int y) override;
    void QueueTouchArea(int screen, const char* instance) { areas_.emplace_back(screen, instance); }
    void ClearTouchAreas() { areas_.clear(); }

    int32_t ownerHandle = -1;  // the window whose kind data the widget reads

private:
    std::vector<std::pair<int, const char*>> areas_;
};

class cUiFlbBattleCommonWindowList : public cUiFlbTapBase {
public:
    using ItemEntry = std::array<uint8_t, 5>;
    using RecordEntry = std::array<uint8_t, 4>;  // id, -, target byte, MP cost

    static constexpr int kRecordEntries = 89;
    static constexpr int kTabEntries = 26;

    ~cUiFlbBattleCommonWindowList() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void UnloadLayout() override;
    void Update() override;
    void OnTapDown(int id) override;
    virtual void ShowListCursor();
    virtual void HideListCursor();

    // Builds the window (taps, list widget, tap groups, hand effects); run once.
    void SetUp(int handle);
    // Opens list kind 0-8 for the slot and character; fresh 1 starts the pick counter and
    // the cursor anew.
    void OpenKind(int kind, int slot, int character, int fresh);
    // The magic list of the two-pick spell command: counts the pick.
    void OpenTwoPickMagic(int slot, int character, int fresh);
    void Close();
    bool IsOpen() const { return kind != -1; }
    // Whether an entry has been decided (decidedId and decidedTarget filled).
    bool Decide();
    // A short background tap: the cursor row becomes the decided row when valid.
    void TakeCursorRow();
    bool IsCursorRowUsable();
    // Display inventory bookkeeping of an issued command (1 an item, 8 a thrown item, 30
    // an equipment change).
    void UseItem(int command, int argument);
    void SetSummonUsed(bool used);
    void SetExtraArea(int index, int screen, const char* instance);

    // Entry n of the kind's list can be chosen.
    bool IsUsable(int n) const;
    // The kind's decide of row n: fills decidedId and decidedTarget when the entry can be
    // chosen (the equipment list changes the hand at once).
    bool DecideRow(int n);
    // Writes row n's texts and state.
    void FillRow(int n);
    // Shows tab t (hand h) with its remembered cursor; with takeKeys its list takes the pad.
    // A pad step along the strip passes false: the keys stay on the strip until its confirm.
    void SelectTab(int t, bool takeKeys = true);
    void SelectHand(int h, bool takeKeys = true);
    // Kind data the list widget reads.
    int RowEntry(int n) const { return n >= 0 && n < kTabEntries ? rowEntry[static_cast<size_t>(n)] : -1; }
    int RecordId(int n) const { return n >= 0 && n < kRecordEntries ? entries[static_cast<size_t>(n)][0] : 0xFF; }
    int Kind4Id(int n) const { return n >= 0 && n < 8 ? kind4Ids[static_cast<size_t>(n)] : 0xFF; }
    int Kind5Id(int n) const { return n >= 0 && n < 8 ? kind5Ids[static_cast<size_t>(n)] : 0xFF; }

    int32_t kind = -1;
    int32_t screen = -1;
    int32_t cursorMemory = 0;
    uint16_t decidedId = 0;
    uint16_t decidedTarget = 0;
    int32_t slot = 0;
    int32_t character = 0;
    std::array<int32_t, 4> tabTaps = {-1, -1, -1, -1};
    int32_t backTap = -1, handTapB = -1, handTapA = -1;
    int32_t itemCount = 0;
    int32_t scrollBase = 0;
    uint8_t fillLock = 0;
    uint8_t restoreCursor = 0;
    int32_t memorySlot = 0;
    uint8_t scrolling = 0;
    int32_t decidedBy = 0;
    int32_t decidedRow = 0;
    int32_t magicTab = 0, lastMagicTab = 0;
    uint8_t keyDecided = 0;
    uint8_t tabChanged = 0;
    std::array<RecordEntry, kRecordEntries> entries = {};
    int32_t mpShown = -1;  // the slot's MP as last shown
    std::array<int32_t, kTabEntries> rowEntry = {};
    uint8_t statusFlag = 0;
    std::array<uint8_t, 4> usedSummon = {};
    int32_t repeat = 0;  // picks of the two-pick spell command
    int32_t handEffectA = -1, handEffectB = -1;
    uint8_t hand = 0;
    std::vector<ItemEntry> equipCandidates;
    std::vector<ItemEntry> throwList;
    std::array<uint8_t, 8> kind5Ids = {};
    std::array<uint8_t, 256> kind7Ids = {};
    std::array<uint8_t, 8> kind8Ids = {};
    std::array<uint8_t, 8> kind4Ids = {};
    uint8_t battleMenuDirty = 0;
    std::array<std::pair<int32_t, const char*>, 6> touchAreas = {};
    int32_t listHandle = -1;
    cUiFlbCommonMultiFlickItem* list = nullptr;

private:
    void Open(int kind, int slot, int character, int fresh, bool countPick);
    void HideAllHeaders();
    void ShowKindHeaders();
    // Fills the kind's entries and sizes the list; answers the entry count.
    int Fill();
    void BuildThrowList();
    void BuildCandidates();
    void SizeList(int n);
    // Scrolls to the remembered scroll row with restore, else to the top.
    void ScrollToRemembered(bool restore);
    // The top row of the list's last full page (0 for a list that fits the window): a list
    // that has shrunk since it was scrolled rests there, since a top row past it would
    // hide the first rows and show blank ones below.
    int LastTopRow() const;
    void PlaceCursor(bool fresh, bool takeKeys);
    // Entry n is shown: inside the list and not empty.
    bool IsShown(int n) const;
    // Where an opening without memory puts the cursor: the first entry that can be chosen,
    // else the first shown.
    int FirstCursorRow() const;
    // Puts the list's cursor on entry n, scrolling when its row is not shown.
    void MoveCursorInView(int n);
    // Refills the list: keeping its scroll, or scrolled as the kind's opening scrolls it (to
    // the remembered scroll row also with restoreScroll).
    void Rebuild(bool keepScroll, bool restoreScroll = false);
    void ShowTabIcons();
    void ShowMp();
    void ShowHands();
    void StoreMemory();
    void DecideCandidate(int n);
    void SetRowUsable(int n, bool usable);
    int Mp() const;
    int MaxMp() const;
    int TabCount(int t) const;

    cBaseTexture* tabIcon_ = nullptr;
    uint8_t menuFlagSeen_ = 0;
    uint8_t cursorDecided_ = 0;
    int32_t openFresh_ = 0;
};
