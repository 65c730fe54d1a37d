// The accessory menu drawn the handheld way: the two accessory slots of one party
// member, equipped from a scrolling candidate list or emptied, with the stat comparison;
// a change of the member's hand mode hands over to the equip menu. On the emulated
// picture: texts on BG0, the candidate list on BG1 (a canvas in video memory, scrolled by
// BG1's vertical offset, seen through window 0), the window frames on BG2, and the
// cursors, arrows and the member's face as sprites.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_string.h"

// What the runner's parameter tree gives the menu: counts and the texts at the top.
struct MenuAccessTree {
    int actionCount = 2;
    uint16_t headings[2] = {0, 0};
    int slotCount = 2;
    uint16_t slotLabels[2] = {0, 0};
};

// The menu's texts: the heading, slots, stats and help on the text layer; the candidate
// rows on the list canvas.
class cMenuStringAccess : public cMenuStringUse {
public:
    static constexpr int kNoticeReequip = 157;
    static constexpr int kNoticeRemoved = 273;
    static constexpr int kNoticeSecondLine = 158;

    // Heading, slot labels and the two accessories of character entry `entry`.
    void DrawSlots(const MenuAccessTree& tree, int entry);
    // The member's nine stats, in the column left of the comparison.
    void DrawStats(int entry);
    void DrawHelp(int item);
    // The candidate of an inventory position word on a row of the list canvas (32 x 10
    // tiles); the visible rows are canvas rows 1-8.
    void DrawCandidate(uint8_t* canvas, int canvasRow, uint16_t word);
    // The nine stats with `item` in slot type `type`, against the current ones.
    void DrawComparison(int entry, int type, int item, bool hidden);
    void DrawNotice(bool leaveEmpty);
};

enum AccessState : uint16_t {
    kAccessAction = 1,
    kAccessEquip = 2,
    kAccessRemove = 3,
    kAccessCandidates = 4,
    kAccessNotice = 5,
    kAccessScroll = 6,
    kAccessToMain = 0x8001,
    kAccessToEquip = 0x8004,
    kAccessLeaveAll = 0x8000,
};

class cAccessMenu : public cHandheldMenu {
public:
    static constexpr int kVisibleRows = 8;
    static constexpr int kScrollPixels = 4;

    // Sprite objects.
    static constexpr int kActionCursor = 5, kSlotCursor = 6, kListCursor = 7;
    static constexpr int kMoreAbove = 10, kMoreBelow = 11, kPreviousMember = 16, kNextMember = 17, kFace = 26;

    cAccessMenu(uint32_t word, const MenuAccessTree& tree);

    // The hand mode of the member at the position: bits 5, 4, 3 of its stat flags byte.
    static int HandModeOf(int entry);

    int32_t position = 0;
    int32_t action = 0;
    int32_t slot = 0;
    int32_t handMode = 0;
    int32_t handModeBefore = 0;  // the member's hand mode when the menu took it up
    int32_t count = 0;
    int32_t listCursor = 0;
    int32_t firstRow = 0;   // the candidate on the first visible row
    int32_t targetRow = 0;  // where a scroll ends
    int32_t scrollStep = 0;
    uint16_t displayState = 0;  // the view on screen (0: none)
    uint32_t listAddress = 0;   // 144 position words in arena storage

    cMenuStringAccess strings;
    MenuAccessTree tree;
    // The list layer: its vertical scroll, the canvas upload and the row shift.
    cReg16SetTask::Record scrollRecord = {0x04000016, 0};
    cReg16SetTask scrollTask;
    cDma32CpyTask listUpload;
    cDma32CpyTask rowShift;

    int Entry() const;
    uint16_t Candidate(int i) const;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;

private:
    void ActionState(uint32_t pressed, uint32_t repeat, uint32_t held);
    void SlotState(uint32_t pressed, uint32_t repeat, uint32_t held);
    void CandidateState(uint32_t pressed, uint32_t repeat, uint32_t held);
    void NoticeState(uint32_t pressed);
    void ScrollState();
    void SwitchMember(int direction);
    // R and L (not both): the next or previous member.
    void ShoulderKeys(uint32_t pressed, uint32_t held);
    bool HandModeChanged() const { return handMode != handModeBefore; }
    void LoadMemberSprite(bool atOnce);
    // The view of the current state, drawn when it is not the one on screen.
    void ShowView();
    void DrawActionView();
    void DrawSlotView();
    void DrawListView();
    void DrawNoticeView();
    // The help line, the stats and the comparison of the candidate under the cursor.
    void ShowCandidate();
    void PlaceListCursor();
    void PlaceListArrows(int top);
    void SetScrollOffset(int offset);
};
