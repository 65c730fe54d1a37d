// The touch special menu (menu id 3): one party member's magic lists and special-command
// ability lists, with field magic cast on party members through two target panels; the
// warp spell ends the menu system.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/special_menu_texts.h"
#include "screens/common_chara_select.h"
#include "menus/special_status_screens.h"
#include "ui/tap_screen.h"

class cBaseTexture;
class MenuGameData;
struct MenuParamNode;

// Per character id 0-13: scroll row and cursor of the kind-1 list, then of the kind-2
// list; -1 when not known. Lives for the whole run of the program, never saved.
inline constexpr int kSpecialCursorRecords = 14;
extern int32_t SpecialMagicCursorMemory[kSpecialCursorRecords][4];
// Back to "nothing known" (program start).
void SpecialResetCursorMemory();

extern const cReg16SetTask::Record SpecialRegisterSetup[12];

// What the runner hands every step: the menu's parameter table behind a block the menu
// does not read.
struct SpecialRunRecord {
    uint8_t reserved[128] = {};
    uint8_t flag = 0;
    const MenuParamNode* params = nullptr;
    uint8_t zero = 0;
    uint32_t tail = 0;
};

enum SpecialState : uint16_t {
    kSpecialTarget = 10,
    kSpecialMagicView0 = 13,
    kSpecialMagicView1 = 14,
    kSpecialMagicView2 = 15,
    kSpecialResume = 16,
    kSpecialOpenMagic0 = 17,
    kSpecialOpenMagic1 = 18,
    kSpecialOpenMagic2 = 19,
    kSpecialLeaveAll = 0x8000,
    kSpecialToMain = 0x8001,
};

class cSpecialMenu : public cGradation,
                     public cBackButton,
                     public cMenuStringSpecial,
                     public cUiFlbFieldMenuSpecial::cTapListener,
                     public cUiFlbFlickControl::cEvent,
                     public cUiFlbCommonCharaSelect::cListener {
public:
    static constexpr int kHandlers = 20;

    explicit cSpecialMenu(uint32_t word = 0x00030000);
    ~cSpecialMenu() override;

    uint32_t Step(const SpecialRunRecord& record);

    // The screen's reports.
    void OnTapDecide(int index) override { OnButtonTap(index); }
    void OnFlickPage(int direction) override { OnFlick(direction); }
    bool OnFlickSettle(int) override { return false; }
    void OnFlickBegin() override { OnFlickStart(); }
    void OnFlickEnd() override;
    void Select(int) override {}
    void Confirm(int entry) override { OnTargetTap(entry); }

    void OnButtonTap(int index);
    void OnFlick(int argument);
    void OnFlickStart();
    void OnTargetTap(int entry);
    void OnListEvent(int event, int index);
    void OnListScroll(int start);
    // Whether deciding on the entry at a list index does something now.
    bool CanUseEntry(int index);
    void OnMagicDecide(int index);

    // Lists and casting.
    bool IsFieldCastable(int position, int kind);
    bool IsValidTarget(int spell, int character);
    bool CanTargetPosition(int casterPosition, int targetPosition, int spell);
    bool CanTargetAll(int casterPosition, int spell);
    void RefreshTargetSounds(int casterPosition, int spell);
    uint16_t CastSpell(int position, int targetEntry, int kind);
    void StoreCursorMemory(int characterPosition);
    void PreparePartyMagic();
    // The first position of a magic kind the shown member can stand on, -1 none.
    int FirstMagicEntry(int kind);
    int FirstCommandEntry(int state);
    static uint16_t MagicViewState(int kind);
    static uint16_t StateOfCommandSlot(int slot);

    int ShownMember() const { return PartyMember(characterPosition); }
    bool CursorMemoryOn() const;

    MenuGameData* data = nullptr;
    uint16_t savedListPosition = 0;
    uint16_t menuState = 0;
    uint16_t listPosition = 0;
    uint8_t targetAll = 0;
    uint8_t characterPosition = 0;
    int32_t screenHandle = -1;
    int32_t magicKind = 1;
    int32_t listKind = 1;
    int32_t pendingState = 1;
    cBaseTexture* mediumFaces[4] = {};
    cBaseTexture* substituteMedium = nullptr;
    cBaseTexture* smallFaces[4] = {};
    cBaseTexture* substituteSmall = nullptr;
    int32_t firstOccupied = -1;
    uint8_t occupiedMask = 0;
    uint8_t hasMagic = 0;
    uint8_t flicking = 0;
    uint8_t firstView = 1;
    const MenuParamNode* params = nullptr;

private:
    using Handler = uint16_t (cSpecialMenu::*)();
    static const Handler* HandlerTable();

    void FirstFrame(const SpecialRunRecord& record);
    void InitMemory(const SpecialRunRecord& record);
    void CreateScreens();
    void FillCursorDefaults(int character, int member);
    void UpdateInputMode();
    bool HandleBackRequest();
    void Leave();

    uint16_t ShowCharacterView();
    uint16_t OpenCommandList();
    uint16_t ShowTargetView();
    uint16_t ShowMagicView();
    uint16_t Resume();
    uint16_t OpenMagicList();
    uint16_t NotEntered() { return menuState; }

    void EnableButtons();
    void DisableButtons();
    void SwitchCharacter(int direction, bool arrows);
    void KeyModeFollowUp(int button);
    void CloseTargetView();
    void SetCharacterFace();
    void SetTargetFace(int entry);
    void ShowEntryHelp(int index);
    // Scrolls the list, either way, until the row of the entry is on the page it shows.
    void ScrollEntryIntoView(int entry);
    bool HasEntryToStandOn();
    int CursorRecord() const;
    cTapGroupCtrl* Ctrl() const;

    uint8_t& viewByte = state;
};

extern "C" uint32_t MenuRunSpecial(uint32_t word);
