// The sub-windows of the command palette as the palette drives them: the battle list window,
// the special-move input, the slot reels, and the sword technique selection and charge.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

// The nine-kind list of spells, items and other choices (screen "UI_BATTLE_MAGIC").
class cUiFlbBattleCommonWindowList : public cUiFlbTapBase {
public:
    void SetUp(int handle);
    // Opens list kind 0-8 for the slot and character; fresh 1 starts the pick counter and
    // the cursor anew.
    void OpenKind(int kind, int slot, int character, int fresh);
    void Close();
    bool IsOpen() const { return kind != -1; }
    // Whether an entry has been decided (decidedId and decidedTarget filled).
    bool Decide();
    void TakeCursorRow();
    bool IsCursorRowUsable();
    void HideListCursor();
    void SetExtraArea(int index, int screen, const char* instance);
    // Forgets the remembered list positions of every character, the magic tabs and the
    // hands (the title screen starts them afresh).
    static void ClearCursorMemories();

    int32_t kind = -1;
    int32_t slot = 0;
    int32_t character = 0;
    int32_t repeat = 0;  // picks of the two-pick spell command
    int32_t tab = 0;     // the magic tab, 3 the summon
    uint8_t keyDecided = 0;
    uint16_t decidedId = 0;
    uint16_t decidedTarget = 0;
};
