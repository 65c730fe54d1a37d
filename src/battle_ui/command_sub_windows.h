// The sub-windows of the command palette as the palette drives them: the battle list window,
// the special-move input, the slot reels, and the sword technique selection and charge.
#pragma once

#include <array>
#include <cstdint>

#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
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

    int32_t kind = -1;
    int32_t slot = 0;
    int32_t character = 0;
    int32_t repeat = 0;  // picks of the two-pick spell command
    int32_t tab = 0;     // the magic tab, 3 the summon
    uint8_t keyDecided = 0;
    uint16_t decidedId = 0;
    uint16_t decidedTarget = 0;
};

// The sword technique selection, made by the palette when command 7 opens it.
class cUiFlbBattleMotalSwordSelect {
public:
    // Its screen under the parent at the anchor; false when it could not be made.
    bool Create(int parent, const char* anchor);
    void SetUp(int slot, int count, int cursor);
    void Open();
    void Close();
    // -1 while waiting, else the chosen technique.
    int GetChoice() const;
    void SetPaused(bool on);
    void Destroy();

    uint8_t open = 0;
    int32_t slot = -1;
};

// One slot's technique charge beside its character menu.
class cUiFlbBattleMotalSwordWait {
public:
    explicit cUiFlbBattleMotalSwordWait(bool newLayout) : newLayout(newLayout) {}
    bool Open(int parent, const char* anchor);
    void SetUp(int slot, int technique);
    void Start();
    // Per frame; 0 when the charge is complete.
    int Step();
    // Hides the charge screen and its effect and destroys its screens.
    void Close();
    void SetPaused(bool on);

    bool newLayout;
    uint8_t active = 0;
    uint8_t maximumLevel = 0xFF;
    int32_t slot = -1;
};
