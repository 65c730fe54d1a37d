// The party menu drawn the handheld way. In formation mode it splits the characters the
// game offers into one to three groups of up to four and writes the groups back into the
// party bytes; in order mode (group code 3) the player lists up to twelve characters in
// the order the game shall use them, handed back as the menu's 12-entry result.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/menu_string.h"

struct MenuParamNode;

// The party menu's texts.
class cMenuStringParty : public cMenuStringUse {
public:
    // Title: the id of child `state` of the sixth root node's array.
    void DrawPartyTitle(const MenuParamNode* root, int state);
    void DrawFormationTexts(const MenuParamNode* root, int state, int groupsCode, int character);
    // Name (greyed when down), title, attached beast and level, HP and MP; nothing for 255.
    void DrawCharacterDetails(int character);
    void DrawPartyStatusPage(const MenuParamNode* root, int state, int character);
    void DrawPartyEquipmentPage(int character);
    void DrawPartyNotice(const MenuParamNode* root, int state, int groupsCode);
    void DrawOrderTexts(const MenuParamNode* root, int state, const uint8_t* pool, const uint8_t* order);
    void DrawOrderLists(const uint8_t* pool, const uint8_t* order);
    // Rows 1-12 with the candidates, greyed once chosen.
    void DrawOrderPool(const uint8_t* pool, const uint8_t* order);
    void DrawOrderList(const uint8_t* order);

private:
    void DrawRowNumber(int n, int x, int y);
};

enum PartyHhState : uint16_t {
    kPartyFormation = 1,
    kPartyStatusPage = 2,
    kPartyEquipmentPage = 3,
    kPartyOrder = 4,
    kPartyNotice = 5,
    kPartyLeave = 0x8000,
};

class cPartyMenuHh : public cHandheldMenu {
public:
    static constexpr int kPool = 14;
    static constexpr int kSlots = 12;
    static constexpr int kOrderMode = 3;
    static constexpr int kResetButton = 12, kEndButton = 13;

    // The parameter tree: the sixth root node's children are the titles of the states,
    // its fifth child's children the two order-mode button labels.
    static const MenuParamNode* DefaultParams();

    // The request operand: bits 0-6 the group code, bit 7 every offered character starts
    // in the pool.
    explicit cPartyMenuHh(uint32_t word);

    // The character under the cursor (255: none).
    int CursorCharacter() const;
    int GroupCount() const { return groupsCode + 1; }
    // 0-13 the pool, 14 the group grid (formation); 0-11 the rows, 12 reset, 13 end (order).
    int ListCursor() const { return rowCursor; }
    // The group slot of a grid position for the menu's group count (-1 outside).
    int SlotOfGridPosition(int p) const;

    uint8_t drawnPage = 0;
    uint8_t shownPage = 0;
    uint8_t gridCursor = 0;
    uint8_t groupsCode = 0;
    uint8_t pool[kPool] = {};
    uint8_t slots[kSlots] = {};
    uint8_t poolCount = 0;
    uint16_t lockedMask = 0;
    uint8_t pick = 255;
    uint8_t pickFlags = 0;
    uint8_t listsDirty = 0;
    cMenuStringParty strings;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;
    void Cleanup() override;
    bool EndsOnTimer() const override { return false; }

private:
    enum Display : uint8_t { kShowFormation = 1, kShowStatus = 2, kShowEquipment = 3, kShowOrder = 4, kShowNotice = 5 };

    bool InGrid() const { return rowCursor >= kPool; }
    bool Locked(int character) const { return character < 15 && (lockedMask >> character & 1) != 0; }
    int BuildPool(bool requirePartyNumber);
    void HandleFormation(const MenuKeys& keys);
    void HandleDetails(const MenuKeys& keys);
    void HandleNotice(const MenuKeys& keys);
    void MoveCursor(uint32_t repeat);
    int PickOrPlace();
    void CancelPick();
    int CheckGroups() const;
    void ShowCursorCharacter(int character, bool atOnce);
    void PlaceCursor();
    void PlacePickMarker();
    void PlaceFigures();
    void PlacePageArrows();
    void DrawFormationPanel();
    void DrawDetailPanel();
    void DrawNoticePanel();
    void ComposeGroupFrames();
    void WriteBackGroups();

    void HandleOrder(const MenuKeys& keys);
    void MoveOrderCursor(uint32_t repeat);
    void PlaceOrderCursor(int cursor);
    // The first drawing of the panel waits a frame, except at set-up.
    void DrawOrderPanel(bool waitFirst);
    void WriteBackOrder();
};
