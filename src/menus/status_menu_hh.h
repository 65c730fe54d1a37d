// The status menu drawn the handheld way: one party member on two pages (stats and
// commands; equipment and experience), R and L for the other members, and for the member
// of picture index 12 a command page whose four slots take commands the unlocked
// characters know.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/status_menu.h"
#include "menus/vblank_tasks.h"

struct MenuParamNode;

class cMenuStringStatusHh : public cMenuStringStatus {
public:
    void DrawStatusPage(const MenuParamNode* root, int position);
    void DrawEquipmentPage(const MenuParamNode* root, int position);
    // The member's commands and, into the list canvas, ten rows of the list from `top`.
    void DrawCommandSlots(const MenuParamNode* root, int position, int top, const uint8_t* list, int count,
                          uint8_t* canvas);

private:
    void DrawTitle(const MenuParamNode* root);
    void DrawHeader(const MenuParamNode* root, int member);
};

enum StatusHhState : uint16_t {
    kStatusHhPage1 = 1,
    kStatusHhPage2 = 2,
    kStatusHhSlots = 3,
    kStatusHhList = 4,
    kStatusHhScroll = 5,
    kStatusHhToMain = 0x8001,
};

class cStatusMenuHh : public cHandheldMenu {
public:
    static constexpr int kListSize = 32;
    static constexpr int kShownRows = 10;

    // The parameter tree: its fifth top-level node is the title (message 5).
    static const MenuParamNode* DefaultParams();

    // The low byte of the request word is the party position.
    explicit cStatusMenuHh(uint32_t word);

    int SlotCursor() const { return rowCursor; }
    int Member() const;

    cReg16SetTask::Record scrollRecord = {0x04000016, 0};
    cReg16SetTask scrollTask;
    uint16_t listTop = 0;
    uint16_t targetTop = 0;
    uint16_t listCursor = 0;
    uint8_t commands[kListSize];
    uint8_t count = 0;
    uint8_t scrollStep = 0;
    uint8_t position = 0;
    cDma32CpyTask rowShiftTask;
    cDma32CpyTask listUploadTask;
    cMenuStringStatusHh strings;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;

private:
    enum Display : uint8_t { kShowPage1 = 1, kShowPage2 = 2, kShowSlots = 3, kShowList = 4, kShowScroll = 5 };

    void BuildCommandList();
    uint16_t HandlePage1(const MenuKeys& keys);
    uint16_t HandlePage2(const MenuKeys& keys);
    uint16_t HandleCommandSlots(const MenuKeys& keys);
    uint16_t HandleCommandList(const MenuKeys& keys);
    uint16_t HandleScroll();
    void ChangeMember(int direction);
    void PlaceStatusIcons();
    void DrawPage1();
    void DrawPage2();
    void DrawCommandSlotPanel();
    void DrawCommandListPanel();
    void DrawScrollPanel();
    void RecomposeWindow(int mapRow);
    void ClearCanvas();
    void PlaceListArrows(int top);
    bool MemberIsCommandChanger() const;
};
