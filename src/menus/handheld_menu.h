// What the handheld-style menus share: the frame protocol of their step (set-up on the
// first frame, the state's keys, one frame wait, the countdown-timer check, the end
// word), the window layer and sprite objects pointed at the menu's task list and
// palette, and the runner that steps a menu to its end.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"

class MenuGameData;
class cMenuString;
class MenuWindowLayer;
class cAobAnmSys;
struct MenuParamNode;

// What the runner hands every step of a handheld-style menu: the menu's parameter tree
// and the first list cursor, behind a block the menus do not read.
struct MenuHhStepRecord {
    uint8_t reserved[128] = {};
    uint8_t flag = 0;
    const MenuParamNode* params = nullptr;
    uint8_t listCursor = 0;
    uint32_t tail = 0;
};

// The keypad of one frame: newly pressed, held, and pressed-or-repeating.
struct MenuKeys {
    uint32_t pressed = 0;
    uint32_t held = 0;
    uint32_t repeat = 0;
};

// Keypad bits.
inline constexpr uint32_t kMenuKeyA = 1, kMenuKeyB = 2, kMenuKeySelect = 4, kMenuKeyStart = 8;
inline constexpr uint32_t kMenuKeyRight = 16, kMenuKeyLeft = 32, kMenuKeyUp = 64, kMenuKeyDown = 128;
inline constexpr uint32_t kMenuKeyR = 256, kMenuKeyL = 512;

// The colour set of a window pattern: the twelve touch patterns past the eight sets take
// the first set.
inline int MenuWindowSetOfPattern(int pattern) { return pattern >= 0 && pattern < 8 ? pattern : 0; }

// The text tile buffer of the handheld-style menus (one menu at a time uses it): arena
// storage, since the text upload copies it with raw addresses.
uint8_t* MenuHandheldTextTiles();

class cHandheldMenu : public cGradation, public cBackButton {
public:
    cHandheldMenu() : cGradation(0) {}
    ~cHandheldMenu() override;

    // One frame: 0x01000000 while the menu runs, ((state & 0x7DFF) | 0x200) << 16 |
    // operand when it leaves.
    uint32_t Step();
    // The same, the first call taking the parameter tree and list cursor of the record.
    uint32_t Step(const MenuHhStepRecord& record);

    // The parameter tree the runner gave (null: none).
    const MenuParamNode* Params() const { return static_cast<const MenuParamNode*>(optionTree); }

    uint16_t stateWord = 1;
    uint16_t operand = 0;
    uint8_t started = 0;
    MenuWindowLayer* windowLayer = nullptr;
    cAobAnmSys* sprites = nullptr;
    MenuGameData* data = nullptr;

protected:
    virtual void Start() = 0;
    virtual void RunState(const MenuKeys& keys) = 0;
    // The end of the menu; by default EndScreen.
    virtual void Cleanup() { EndScreen(); }
    // Whether a run-out countdown timer 0 ends the menu (the party menu waits for the
    // player).
    virtual bool EndsOnTimer() const { return true; }
    // Becomes current, clears video and palette memory, makes the window layer and the
    // sprite objects on the menu's task list and palette, binds the game data and puts
    // the window colours of the configured pattern into palette entries 1-7.
    void BeginScreen();
    // The sprite objects cleared; layer and sprites given their own lists back.
    void ReleaseObjects();
    // Fade out, gradation off, ReleaseObjects, the previous interrupt object current.
    void EndScreen();
    // The window colours of a pattern into palette entries 1-7.
    void LoadWindowColours(int pattern);
    void Refuse();
    // The end of the first frame: the gradation on, the start-up register list queued for
    // the next VBlank (its order kept), the palette faded in.
    void StartScreen(const cReg16SetTask::Record* registers, int count);
    // Sprite objects: placed shown at a position, hidden, blinking or not.
    void PlaceObject(int entry, int x, int y);
    void HideObject(int entry);
    void SetObjectBlink(int entry, bool blink);
    // Shifts a list canvas in video memory (32-tile rows) by one row: its `shiftBytes`
    // after the first row (down) or from the top (up) go to the scratch area at once and
    // come back one row up or down through `task` at the next VBlank; the row that comes
    // free loses its first `clearBytes`.
    void ShiftListCanvas(cDma32CpyTask& task, uint32_t canvas, uint32_t scratch, uint32_t shiftBytes, uint32_t clearBytes,
                         bool down);
    // The end of a frame of a menu with a list layer: the shoulder arrows (objects 16 and 17)
    // play while L or R is held, the texts and the list canvas are queued for upload, the
    // sprite table is built.
    void FinishListFrame(const MenuKeys& keys, cMenuString& texts, cDma32CpyTask& listUpload);
    // Whether the start-up register list still waits for its VBlank.
    bool StartupRegistersQueued() const { return regTask.IsQueued(); }
    // The cursor-memory setting.
    bool CursorMemoryOn() const;
    // Byte n of the cursor memory (0 without the game-data view); Remember writes it only
    // while the cursor-memory setting is on.
    int Remembered(int n) const;
    void Remember(int n, int value);
};

// Steps a menu until it answers an end word, deletes it and answers that word.
template <class Menu, class... Args>
uint32_t MenuRunToEnd(Args... args) {
    auto* menu = new Menu(args...);
    uint32_t word = 0;
    do {
        word = menu->Step();
    } while ((word & 0xFF000000u) != 0x02000000u);
    delete menu;
    return word;
}

// The same for a menu that takes the runner's step record.
template <class Menu, class... Args>
uint32_t MenuRunHhToEnd(const MenuParamNode* params, Args... args) {
    auto* menu = new Menu(args...);
    MenuHhStepRecord record;
    record.params = params;
    uint32_t word = 0;
    do {
        word = menu->Step(record);
    } while ((word & 0xFF000000u) != 0x02000000u);
    delete menu;
    return word;
}
