// The rename menu (menu id 13): one playable character gets a new name, typed with the
// keyboard through the host text input or, where the store client's utilities exist,
// with its gamepad text input. The confirmed name goes into the character's name entry
// of the port's parameter record.
//
// The operand's low 7 bits are the character; bit 7 (the item menu's request) asks for
// the quiet form: the present name to start with, no fades, and back to the main menu.
// Without it (the game's own request) the menu starts with the default name, fades in
// and out and leaves the menu system.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "platform/store_client.h"

class MenuGameData;
class cUiFlbInput;
class cBaseTexture;

// The rename menu's string provider: it draws nothing of its own.
class cMenuStringReName : public cMenuStringUse {};

class cReNameMenu : public cGradation, public cBackButton {
public:
    static constexpr int kNameCharacters = 6;     // the input's maximum, in code points
    static constexpr int kStoredNameBytes = 26;   // a name entry holds 27 with its terminator
    static constexpr int kShownTextBytes = 32;
    static constexpr int kDefaultNameMessage = 6086;
    static constexpr int kGamepadTextBytes = 128;

    explicit cReNameMenu(uint32_t operand);
    ~cReNameMenu() override;

    // One frame: 0x01000000 while the menu runs; 0x02000000 (leave the menu system) or
    // 0x02010000 (the main menu) when it has finished. The first call takes the menu's
    // parameter record.
    uint32_t Step(const void* paramRecord);

    // The store client's report that the gamepad text input was closed: a submitted
    // text replaces the host text input; a cancelled one changes nothing.
    void OnGamepadTextDismissed(const store::GamepadTextInputDismissed* result);
    // Stores the host text input as the edited character's name: at most 26 bytes, cut
    // at a character boundary, zero-padded to the entry.
    void StoreName();

    uint8_t character = 0;
    uint8_t quiet = 0;
    MenuGameData* data = nullptr;
    int32_t screenHandle = -1;
    cUiFlbInput* screen = nullptr;
    cBaseTexture* face = nullptr;
    char shownText[kShownTextBytes + 1] = {};  // the text last put on the screen

    cMenuStringReName strings;
    store::Callback<cReNameMenu, store::GamepadTextInputDismissed> dismissed;

private:
    void BuildScreen();
    void Edit();
    void StartingText(char* text, int size) const;
    void DefaultName(char* text, int size) const;
};

extern "C" {
// The character whose name the rename screen edits (-1 none) and whether editing is
// under way: set when the screen is built, cleared when the name is stored.
extern int32_t MenuRenameCharacter;
extern uint8_t MenuRenameEditing;
}
