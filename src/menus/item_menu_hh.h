// The item menu drawn the handheld way: a command row (use, sort, rare items), a help
// line, and the inventory as a two-column list of 144 rows that scrolls smoothly; items
// are swapped, used on a party member, inspected on two detail pages or sorted. Opened
// with a non-zero operand it is the colosseum's wager screen instead.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/menu_string_item.h"
#include "menus/special_menu_hh.h"
#include "menus/vblank_tasks.h"

struct MenuParamNode;

// The header canvas: 32 x 5 tiles of video memory that the drawers write directly; the
// menu's BG1 map shows its row 1 at the top and its rows 3 and 4 at screen rows 17-18.
inline constexpr uint32_t kMenuItemHeaderCanvas = 0x06004800;
inline constexpr int kMenuItemHeaderRows = 5;
// The wager backdrop's BG3 map (32 x 20 entries), in the help rows of the header canvas.
inline constexpr uint32_t kMenuItemBackdropMap = 0x06005800, kMenuItemBackdropMapBytes = 64 * 20;

// The item menu's texts.
class cMenuStringItemHh : public cMenuStringItem {
public:
    enum Mode : int { kUseMode = 0, kWagerMode = 1 };

    static uint8_t* HeaderCanvas();

    // Title, command labels, the help line of the position and the list rows.
    void DrawListScreen(const MenuParamNode* root, int position, int top, int phase, uint8_t* canvas);
    void DrawWagerListScreen(const MenuParamNode* root, int position, int top, int phase, uint8_t* canvas);
    // Rows top to top + 8 (positions 2 top to 2 top + 17), lowered by 5 x phase.
    void DrawRows(int mode, int top, int phase);
    // The row entering the view: top + 9 (direction > 0) or top - 1.
    void DrawScrollRow(int mode, int top, int direction, int phase);
    void DrawHelpLine(int position, uint8_t* canvas);
    void DrawRareScreen(int position, uint8_t* canvas);
    void DrawRareHelp(int position, uint8_t* canvas);
    void DrawDetailPage6(int position, uint8_t* canvas);
    void DrawDetailPage7(const MenuParamNode* root, int position, uint8_t* canvas);
    // The use screen's texts; the party panels come from the target screen's texts.
    void DrawUseScreen(const MenuParamNode* root, int position);
    void DrawAfterUse(int memberPosition, int position);
    // Whether the list greys the item in use mode.
    bool Greyed(int item) const;

private:
    void DrawEntry(int mode, int position, int x, int y);
    void DrawItemCount(int position, int x, int y);
    void OnCanvas(uint8_t* canvas);
    void OnTextBuffer();
};

// States of the item menu (the end states carry bit 15).
enum ItemHhState : uint16_t {
    kItemCommands = 1,
    kItemList = 2,
    kItemSort = 3,
    kItemRare = 4,
    kItemUse = 5,
    kItemDetail6 = 6,
    kItemDetail7 = 7,
    kItemWager = 8,
    kItemFighter = 9,
    kItemScroll = 10,
    kItemLeaveToMain = 0x8001,
    kItemLeaveAll = 0x8000,
    kItemLeaveRename = 0x800D,
    kItemLeaveWager = 0x80FF,
};

// Rewrites the inventory in the sort order: listed ids first in that order, then any
// other held id in id order; the rest empty.
extern "C" void MenuItemSort();

class cItemMenuHh : public cHandheldMenu {
public:
    static constexpr int kPositions = 288;
    static constexpr int kLastTop = 135;
    static constexpr int kShownRows = 9;

    static const MenuParamNode* DefaultParams();

    explicit cItemMenuHh(int operand);

    // A on the item list: the pick, swap, use or details; answers the next state.
    uint16_t PickItem();
    // 0 the item was used, 1 no effect, 2 it leads to the rename menu (member at the
    // target position).
    int CheckItemUse(int position);
    // The monster picture of the colosseum opponent into BG1.
    void DrawOpponentPicture(int monster);
    // Loads backdrop n into BG3 (tiles, map, palette); parts that do not fit the scratch
    // area are dropped.
    void LoadBackdrop(int n);

    int CommandCursor() const { return rowCursor; }

    uint16_t top = 0;
    uint16_t targetTop = 0;
    uint16_t cursor = 0;
    uint8_t memberPosition = 0;
    uint8_t phase = 0;
    uint8_t scrollStep = 0;
    uint16_t savedState = 0;
    uint16_t firstPick = 0;
    uint8_t pickCount = 0;
    uint8_t rareCursor = 0;
    uint8_t backdrop = 0;
    int operandMode = 0;
    cReg16SetTask::Record windowRegs[6] = {};
    cReg16SetTask windowTask;
    cDma32CpyTask headerTask;
    cDma32CpyTask helpTask;
    cMenuStringItemHh strings;
    cMenuStringSpecialHh targetTexts;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;

private:
    enum Display : uint8_t {
        kShowCommands = 1,
        kShowList,
        kShowRare,
        kShowUse,
        kShowDetail6,
        kShowDetail7,
        kShowWager,
        kShowFighter,
    };

    void Commands(const MenuKeys& keys);
    void List(const MenuKeys& keys, bool wager);
    void Scroll();
    void Rare(const MenuKeys& keys);
    void Use(const MenuKeys& keys);
    void Detail(const MenuKeys& keys);
    void Fighter(const MenuKeys& keys);
    void Sort();

    void ShowCommands();
    void ShowList(bool wager);
    void ShowRare();
    void ShowUse();
    void ShowDetail();
    void ShowFighter();

    void ListWindow(bool on);
    void QueueWindowRegisters();
    // A screen composed after a fade-out: its registers, texts and sprites queued, then
    // the palette faded in over them.
    void FadeInComposed();
    void PlaceCursor();
    void PlaceMarker();
    void PlaceArrows();
    // Shows the page of the target top: rows, cursor, marker and arrows.
    void ShowPage();
    void RedrawRows();
    void RedrawRows(int atPhase);
    void ClearHelp();
    void ClearTextRows(int first, int last);
    void CancelPick();
    void BackToList();
    void RememberListCursor();
    // Whether the keys were a page key; `moved` tells whether the cursor moved.
    bool MovePage(const MenuKeys& keys, bool& moved);
    bool MoveCursor(const MenuKeys& keys);
    int WagerMode() const { return stateWord == kItemWager ? cMenuStringItemHh::kWagerMode : cMenuStringItemHh::kUseMode; }
    bool Occupied(int position) const;
    int StepMember(int from, int step) const;
    void ConsumeOne(int position);
    void ComposeFighterScreen();
};
