// The equipment menu drawn the handheld way: for one party member the two hands, head and
// body are equipped from a scrolling candidate list, emptied one by one or all at once,
// or filled by the optimum rule; opened with position 4 it shows the party's equipment.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/menu_string.h"
#include "menus/menu_string_equip.h"
#include "menus/vblank_tasks.h"

struct MenuParamNode;

// The menu's texts, into the text buffer or the candidate canvas; the party overview is
// the touch menu's.
class cMenuStringEquipHh : public cMenuStringEquip {
public:
    void DrawCommandPanel(const MenuParamNode* root, int position);
    void DrawSlotPanel(const MenuParamNode* root, int position, int slot);
    void DrawRemovePanel(const MenuParamNode* root, int position, int slot);
    void DrawRemoveDetails(const MenuParamNode* root, int position, int slot);
    void DrawSlotItemHelp(int position, int slot);
    void DrawListPanel(int position, int slot, int cursor, int top, const uint16_t* list, int count, uint8_t* canvas);
    void DrawScrollPanel(int position, int slot, int cursor, int top, int direction, const uint16_t* list, int count,
                         uint8_t* canvas);
    void DrawCandidateDetails(int position, int slot, int cursor, const uint16_t* list, int count);
    void DrawEquipmentRows(const MenuParamNode* root, int position);
    // Arrows and, unless `noValues`, the nine stats with `item` in the slot, coloured
    // against the present ones; the record is as before afterwards.
    void DrawStatPreview(int position, int slot, int item, bool noValues);
    void DrawStatBlock(const MenuParamNode* root, int position);

private:
    int Member(int position) const;
    void DrawCandidateRow(uint16_t entry, int y);
    void DrawHelp(int item);
};

enum EquipHhState : uint16_t {
    kEquipHhCommands = 1,
    kEquipHhSlots = 2,
    kEquipHhOptimum = 3,
    kEquipHhRemove = 4,
    kEquipHhRemoveAll = 5,
    kEquipHhList = 6,
    kEquipHhOverview = 7,
    kEquipHhScroll = 8,
    kEquipHhToMain = 0x8001,
};

class cEquipMenuHh : public cHandheldMenu {
public:
    static constexpr int kCandidates = 144;
    static constexpr int kShownRows = 8;

    // The parameter tree: the first root node's children, the third of which is the
    // title; the first four children of the third the command labels; the first four
    // children of the first the equipment-row labels.
    static const MenuParamNode* DefaultParams();

    // The low byte of the request word is the party position, 4 for the overview.
    explicit cEquipMenuHh(uint32_t word);

    int CommandCursor() const { return rowCursor; }
    int Member() const;

    cReg16SetTask::Record scrollRecord = {0x04000016, 0};
    cReg16SetTask scrollTask;
    cDma32CpyTask rowShiftTask;
    cDma32CpyTask listUploadTask;
    uint16_t listTop = 0;
    uint16_t targetTop = 0;
    uint16_t listCursor = 0;
    uint8_t slotCursor = 0;
    uint8_t position = 0;
    uint8_t scrollStep = 0;
    uint8_t count = 0;
    uint16_t candidates[kCandidates] = {};
    cMenuStringEquipHh strings;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;

private:
    enum Display : uint8_t {
        kShowCommands = 1,
        kShowSlots = 2,
        kShowOptimum = 3,
        kShowRemove = 4,
        kShowRemoveAll = 5,
        kShowList = 6,
        kShowOverview = 7,
        kShowScroll = 8,
    };

    uint16_t HandleCommand(const MenuKeys& keys);
    uint16_t HandleSlots(const MenuKeys& keys);
    uint16_t DoOptimum();
    uint16_t DoRemoveAll();
    uint16_t HandleList(const MenuKeys& keys);
    uint16_t HandleOverview(const MenuKeys& keys);
    uint16_t HandleScroll();
    void ChangeMember(int direction);
    bool PageList(int amount);
    // Whether the inventory can take back every item of slot types 0-3 (or only `type`).
    bool InventoryTakesBack(int type) const;
    void DrawPanel();
    void DrawCommandPanel();
    void DrawSlotPanel();
    void DrawListPanel();
    void DrawOverviewPanel();
    void DrawScrollPanel();
    void LoadMemberSprite(bool atOnce);
    void PlaceCommandCursor();
    void PlaceListArrows(int top);
    void ClearHelpRows();
    void ClearStatColumn();
    void SetScrollOffset(int offset);
    uint8_t* Canvas() const;
};
