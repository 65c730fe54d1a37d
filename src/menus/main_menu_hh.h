// The main field menu drawn the handheld way: the command list, the party with figures
// and status icons, location, play time, steps and money; it hands over to the other
// menus by the next menu id and changes the party's rows and order in place.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/menu_string.h"
#include "menus/vblank_tasks.h"

struct MenuParamNode;

enum MainHhState : uint16_t {
    kMainCommands = 1,
    kMainPickMember = 2,
    kMainPickOrder = 3,
    kMainRowChange = 4,
    kMainOrderSwap = 5,
    kMainLeaveAll = 0x8000,
};

// The figures and status icons of the four party positions as the handheld menus show
// them (objects 26-29 and 36-63), loaded at once or queued.
void MenuHhDrawPartyFigures(cAobAnmSys* sprites, MenuGameData* data, bool atOnce);

class cMainMenuHh : public cHandheldMenu {
public:
    // The parameter tree of the menu: a root whose nine nodes are the commands.
    static const MenuParamNode* DefaultParams();

    cMainMenuHh() = default;

    // Every frame: the play-time line redrawn, the texts queued, the sprite table built.
    virtual void Refresh();
    virtual void Leave() { EndScreen(); }

    int CommandCursor() const { return rowCursor; }

    uint8_t firstPick = 0;
    uint8_t pickPhase = 0;  // 0 none, 1 first picked, 2 row change, 3 order swap
    uint8_t memberCursor = 0;
    uint8_t animCounter = 0;
    uint8_t allMembers = 0;
    cReg16SetTask::Record windowRegs[7] = {};
    cReg16SetTask windowTask;
    cMenuStringMain strings;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;
    void Cleanup() override { Leave(); }

private:
    enum Display : uint8_t { kShowCommands = 1, kShowPick = 2, kShowSwapClosing = 3, kShowSwapOpening = 4 };

    void CommandList(const MenuKeys& keys);
    void Pick(const MenuKeys& keys);
    void RowChange();
    void OrderSwap();
    void ShowCommandList();
    void ShowPick();
    void Back();
    void OrderPick();
    bool RefusesMember() const;
    int PickStart() const;
    bool Occupied(int position) const;
    void PlaceMemberCursor() { PlaceObject(6, 0, 38 * memberCursor + 18); }
    void QueueWindowRegisters(int count);
    void SetWindows(int top0, int bottom0, int top1, int bottom1);
};
