// The touch item menu: the inventory in three columns with the Use, Sort and Rare tabs
// (an item used on a party member, the inventory arranged, the rare items listed, an
// equipment item's details), or, in its second mode, the colosseum's choice of the item
// to wager. Stepped once a frame by its runner; the item screen and its two character
// selections report back through the listeners below.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "menus/menu_base.h"
#include "menus/menu_string_item.h"
#include "screens/common_chara_select.h"
#include "menus/item_screen.h"

class MenuGameData;
class cBaseTexture;
class cUiFlbCommonItem;

extern "C" {
// The order in which Sort rebuilds the inventory: every id 0-270 but 255 once, then 255.
extern const uint16_t ItemArrangeOrder[288];
// Sort: the held ids in `ItemArrangeOrder` (counts of one id added together and split
// into positions of at most 99), then the held ids the order does not list, in the order
// they were held; the rest empty. No item is lost.
void MenuArrangeInventory();
// The last occupied inventory position / 3 + 1; 0 for an empty inventory.
int MenuInventoryRowCount();
}

// States of the item menu (bit 15: the menu ends; the low seven bits give the next menu).
enum ItemMenuState : uint16_t {
    kItemMenuUseList = 2,
    kItemMenuArrange = 3,
    kItemMenuRareList = 4,
    kItemMenuTarget = 5,
    kItemMenuDetail = 6,
    kItemMenuWager = 8,
    kItemMenuOpenList = 11,
    kItemMenuLeaveAll = 0x8000,
    kItemMenuLeaveToMain = 0x8001,
    kItemMenuLeaveToChallenger = 0x800C,
    kItemMenuLeaveToRename = 0x800D,
    kItemMenuLeaveWager = 0x80FF,
};

class cItemMenu : public cGradation,
                  public cBackButton,
                  public cMenuStringItem,
                  public cUiFlbFieldMenuItem::cTapListener,
                  public cUiFlbCommonCharaSelect::cListener {
public:
    // Mode 0: the item list of the main menu; 1: the colosseum's wager list.
    explicit cItemMenu(int mode = 0);
    ~cItemMenu() override;
    cItemMenu(const cItemMenu&) = delete;
    cItemMenu& operator=(const cItemMenu&) = delete;

    // One frame: 0x01000000 while the menu runs, ((state & 0x7DFF) | 0x200) << 16 |
    // operand when it ends.
    uint32_t Step();
    // The first frame's set-up (current interrupt object, video memory, screens), and one
    // frame's work of the current state; Step runs both, around its fade and frame wait.
    void Start();
    void RunState();

    // A tab of the item screen (0 back, 1 Use, 2 Sort, 3 Rare, 4 and 5 the panels' close
    // buttons); larger indexes are ignored.
    void OnTab(int tab);
    // A party position decided on the open character panel.
    void OnCharacterChosen(int position);
    // A list index the cursor moved to (help line, cursor memory).
    void OnRowFocused(int index);
    // A list index decided a second time: use, details, or the wager.
    void OnRowDecided(int index);
    // The list brought `count` indexes from `first` into view.
    void OnListScrolled(int count, int first);

    // The next state for using the item at an inventory position from the list.
    uint16_t ClassifyForUse(int position);
    // 0 used, 1 no effect, 2 rename: the item at the position on the member at the target
    // position (the preview uses nothing).
    int UseOnTarget(int position);
    int PreviewOnTarget(int partyPosition, int position) const;

    void OnTapDecide(int tapId, int index) override;
    void Select(int) override {}
    void Confirm(int entry) override { OnCharacterChosen(entry); }

    uint16_t StateWord() const { return auxWord1; }
    void SetStateWord(uint16_t value) { auxWord1 = value; }
    uint16_t Operand() const { return auxWord0; }
    int Position() const { return position_; }
    int TargetPosition() const { return target_; }
    int FadePhase() const { return fadePhase_; }
    int PartyMask() const { return partyMask_; }
    cUiFlbFieldMenuItem* ItemScreen() const { return Screen(); }

    uint8_t busy = 0;  // set while the detail view is shown

private:
    void Bind();
    void CreateScreens();
    void UpdatePadMode();
    bool HandleBackRequest();
    uint32_t Leave(bool timerExpired);

    void OpenUseList();
    void EnterUseList();
    void UpdateUseList();
    void EnterRareList();
    void EnterTargetChoice();
    void EnterDetail();
    void OpenTargetChoice(int index);
    void OpenDetail(int index);
    void DecideWager(int index);
    void ApplyToTarget(int partyPosition);
    void UpdateTargetSounds();
    void DrawFaces();
    void CloseCharacterPanels();
    void CloseDetail();
    void StoreCursorMemory();
    void ActivateTabGroup(int entry);
    void SetTabsEnabled(std::initializer_list<int> tabs);
    bool CursorMemoryOn() const;
    void Remember(int n, int value);
    int Remembered(int n) const;
    int MemberAt(int partyPosition) const;
    cUiFlbCommonItem* List() const;
    // The top row of the list as it stands.
    int ShownTopRow() const;
    // The first row of the list's window of row screens (above the top row in a long list).
    int WindowFirstRow() const;

    static void OnListSelect(int code, int item, int rowHandle, int32_t user);
    static void OnListRefill(int slot, int columns, int firstItem, int32_t user);
    static void OnListWindow(int ringBase, int rows, int32_t user);
    static cItemMenu* OfScreen(int32_t handle);

    uint16_t listTop_ = 0;
    uint16_t position_ = 0;
    uint8_t target_ = 0;
    MenuGameData* gameData_ = nullptr;
    int32_t screenHandle_ = -1;
    cBaseTexture* faces_[4] = {};
    cBaseTexture* substituteFace_ = nullptr;
    int firstMember_ = -1;
    int partyMask_ = 0;
    int reportTop_ = 0;
    int reportSecond_ = 0;
    int mode_ = 0;
    int fadePhase_ = 2;
    int fadeFrames_ = 0;
    uint8_t backRequest_ = 0;
    cReg16SetTask::Record registers_[12] = {};
};

extern "C" uint32_t MenuRunItem(int mode);
