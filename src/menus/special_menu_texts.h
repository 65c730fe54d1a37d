// The special menu's string provider: the magic order, the MP cost of a spell, the rows
// of the magic and ability lists, the help line, the command buttons, the character
// panel and the two target panels; and the tile-text drawing that the handheld-style
// special menu uses (spell pairs, phantom-beast rows and details).
#pragma once

#include <cstdint>

#include "menus/menu_string.h"

class cBaseTexture;
class cUiFlbCommonItem;
class cUiFlbCommonCharaSelect;
class cUiFlbFieldMenuSpecial;
struct MenuParamNode;

// Six rows of three group lists of (first spell, count) pairs, each list ended by 255.
extern const uint8_t* const SpecialMagicOrderTable[6][3];

// Where each magic kind's list lies in the order array: offset and entry count.
inline constexpr int kSpecialKindOffset[3] = {9, 0, 35};
inline constexpr int kSpecialKindEntries[3] = {26, 9, 22};
inline constexpr int kSpecialKindRows[3] = {9, 3, 8};

// The five command ability lists by state 4-8.
struct SpecialCommandList {
    int command;       // the command byte
    int tableEntry;    // entry of the 8-entry command table
    int entries;
    int rows;
    uint32_t textMask;
    int rowListKind;
};
const SpecialCommandList* SpecialCommandListOf(int state);
// Whether entry n of the state's ability list is learned.
bool SpecialIsCommandEntryLearned(int state, int n);

// The five status icons of a member's record (0-6 by the tests of the status masks in
// their order, 7 for an empty slot); reads byte 52 of the stat block computed last.
void SpecialStatusIcons(const uint8_t* record, int icons[5]);

class cMenuStringSpecial : public cMenuStringUse {
public:
    static constexpr int kOrderBytes = 66;
    static constexpr int kNoSpell = 255;
    static constexpr uint32_t kProgressColour = 0xFFD0AAD8u;
    static constexpr int kProgressSuffix = 5720;

    cMenuStringSpecial();
    ~cMenuStringSpecial() override = default;

    void BuildMagicOrder(int row);
    int GetOrderEntry(int n) const;
    int GetListSpell(int position, int kind) const;
    // The cost for the character whose stats were computed last.
    int GetSpellMpCost(int spell) const;
    int GetCasterMpCost(int character, int spell);

    void ShowHelp(int messageId);
    void HideHelp();
    void ShowMagicHelp(int position, int kind);
    void ShowMagicHelpIfLearned(int characterPosition, int position, int kind);
    void ShowMagicList(int characterPosition, int position, int kind);
    void FillMagicRows(int characterPosition, int kind);
    // The ability list of a state 4-8.
    void ShowCommandList(int state, int characterPosition, int position);
    void FillCommandRows(int state);
    void ShowCommandHelp(int state, int characterPosition, int entry);
    void RefreshCommand16Rows(int first);
    void ShowCharacter(const MenuParamNode* params, int characterPosition);
    void SetupCommandButtons(const MenuParamNode* params, int characterPosition);
    // The menu's VBlank task list and palette buffer: the field message of the target
    // view goes through them to the text layer of the picture, and palette 15 (the text
    // colours) is queued for palette memory at once.
    void BindTextLayer(cTaskList* tasks, const uint16_t* palette);
    void ShowTargets(int characterPosition, int position, int kind);
    void RefreshTargets(int characterPosition, int savedPosition, int kind);
    void FillTargetStatuses(int n);
    void FillTargetStatus(int character, int entry);

    // Handheld-style drawing into the text tiles.
    int GetSummonMpCost(int character, int beast);
    void DrawSummonRow(int row, int direction, uint32_t mask);
    void DrawSummonDetail(int characterPosition, int beast);
    void DrawSummonSpells(int characterPosition, int beast);
    void DrawSpellPair(int characterPosition, int row, int direction);

    int PartyMember(int position) const;
    cUiFlbCommonItem* List() const;
    cUiFlbCommonCharaSelect* Panel(int which) const;

    uint8_t magicOrder[kOrderBytes] = {};
    int32_t commandSlots[3] = {-1, -1, -1};
    int32_t targetPanelFlag = 0;
    cUiFlbFieldMenuSpecial* specialScreen = nullptr;
    cBaseTexture* statusIcons[8] = {};

private:
    void DrawFieldMessage(int spell);

    cTaskList* textTasks_ = nullptr;
    cDma32CpyTask colourUpload_;
};

extern "C" {
// Clears 3 KB of video memory from 0x06005C00.
void MenuClearVram5C00();
}
