// The touch status menu (menu id 6): one party member's panel, parameters, experience,
// equipment and commands, paged with arrows and flicks; for the character of picture 12
// a command page on which a free slot takes a command the other characters know.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "menus/special_status_screens.h"
#include "ui/tap_screen.h"

class MenuGameData;
struct MenuParamNode;

class cMenuStringStatus : public cMenuStringUse {
public:
    static constexpr uint32_t kGrey = 0xFF808080u;

    // Panel, parameters, experience, the commands and the command-change button of the
    // member at a party position; `hideButton` keeps the button hidden.
    void ShowParameters(cUiFlbFieldMenuStatus* screen, int position, bool hideButton = false);
    // The title (message `titleId`, none for 0) and the six equipment names.
    void ShowEquipment(cUiFlbFieldMenuStatus* screen, int titleId, int position);
    // Page 0: the status page's four command texts; page 1: slots 1-3 on the command page.
    void ShowCommands(cUiFlbBase* screen, int character, int slotCount, int page);
    // The command page's slots and its fifteen rows, rows 3-13 only for listed commands.
    void ShowCommandPage(cUiFlbFieldMenuStatusZire* page, int position, const uint8_t* list, int count);
    static bool IsCommandUsable(int character, int command);

    // Handheld-style drawing (6-pixel canvas of 32 x 12 tiles): the list canvas the pages
    // switch to (null: the text buffer).
    void SetListCanvas(uint8_t* canvas) { listCanvas_ = canvas; }
    void DrawCommandRows(int character, int first, const uint8_t* list, int count);
    void DrawScrollRow(int character, int first, int direction, const uint8_t* list, int count);
    void DrawCommandPage(int character, int first, const uint8_t* list, int count);
    void DrawScrollPage(int character, int first, int direction, const uint8_t* list, int count);

    int PartyMember(int position) const;

private:
    uint8_t* listCanvas_ = nullptr;
};

// What the runner hands every step.
struct StatusRunRecord {
    uint8_t reserved[128] = {};
    uint8_t flag = 0;
    const MenuParamNode* params = nullptr;
    uint8_t zero = 0;
    uint32_t tail = 0;
};

enum StatusStep : uint16_t {
    kStatusIdle = 1,
    kStatusCommandPage = 3,
    kStatusLeaveAll = 0x8000,
    kStatusToMain = 0x8001,
};

class cStatusMenu : public cGradation,
                    public cMenuStringStatus,
                    public cUiFlbFieldMenuStatus::cTapListener,
                    public cUiFlbFlickControl::cEvent {
public:
    static constexpr int kMimicCapacity = 32;

    explicit cStatusMenu(uint32_t word);
    ~cStatusMenu() override;

    uint32_t Step(const StatusRunRecord& record);

    void OnTapDecide(int index) override;
    void OnFlickPage(int direction) override;
    bool OnFlickSettle(int) override { return false; }
    void OnFlickBegin() override { EnableTouchGuard(); }
    void OnFlickEnd() override;

    // Moves the shown position by d (-1, +1) to the next occupied one.
    void ChangeMember(int d);
    // The commands offered on the command page, rebuilt from the characters.
    void BuildMimicCommands();

    uint8_t mimicCommands[kMimicCapacity] = {};
    int32_t mimicCommandCount = 0;
    int32_t showIndex = 0;
    uint8_t returnToParty = 0;
    int32_t statusScreen = -1;
    int32_t infoScreen = -1;
    int32_t commandScreen = -1;
    cUiFlbFieldMenuStatus* statusObject = nullptr;
    cUiFlbFieldMenuStatusZire* commandObject = nullptr;
    MenuGameData* gameData = nullptr;
    cReg16SetTask textTask;
    cDma32CpyTask textCopy[2];
    int32_t listTop = 0;
    int32_t listIndex = 0;
    const MenuParamNode* params = nullptr;

private:
    void FirstStep(const StatusRunRecord& record);
    void CommandPageStep();
    void RefreshPage();
    // The medium face of the shown member.
    void ShowFace();
    int TitleId() const;
};

extern "C" uint32_t MenuRunStatus(uint32_t word);
