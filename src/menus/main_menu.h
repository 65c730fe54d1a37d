// The main field menu of the touch interface: the party with its panels, play time,
// location, steps and money, the scrolling list of nine commands, the party order and
// rows. Choosing a command ends the menu with the dispatcher word of the next menu;
// leaving ends the menu system. The dispatcher's runner is `MenuRunMain` (menu_runners.h).
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string.h"

class MenuGameData;

extern "C" {
// The command list's scroll position, kept from one run of the main menu to the next.
extern int32_t MenuMainListPosition;
}

// Commands of the main menu (`ChosenCommand`).
enum MainMenuCommand : int {
    kMainNone = 0,
    kMainItem = 1,
    kMainSpecial = 2,
    kMainEquip = 3,
    kMainStatus = 4,
    kMainSave = 5,
    kMainSaveAny = 6,
    kMainPhantomBeast = 7,
    kMainLibrary = 8,
    kMainAlbum = 9,
    kMainConfig = 10,
    kMainLeave = 11,
};

// The command whose menu the dispatcher ran before (0 for a fresh opening).
int MainMenuReturnCommand(int previousId);
// The dispatcher word of a chosen command and position (0 for no command).
uint32_t MainMenuWord(int command, int position);

class cMainMenu : public cGradation, public cBackButton {
public:
    static constexpr int kButtons = 9;
    static constexpr int kPositions = 4;

    explicit cMainMenu(int returnCommand);
    ~cMainMenu() override;

    // The whole run: set-up, one pass a frame until the loop state is 6, teardown.
    void Run();
    void Setup();
    // One pass of the loop, ended with a frame wait; false once the loop is over.
    bool Pass();
    void Teardown();
    void FrameStep();
    void RunCommand(int button);
    // Whether the member at a party position may be picked for the pending command
    // (plays the refusal or the acceptance).
    bool MenuCanChooseCharacter(int position);
    void RefreshCharacterRows();
    void RefreshProgress();
    // Pad focus on a command: highlighted with its help, scrolled into view.
    void FocusCommand(int button);

    int ReturnCommand = 0;
    int ChosenCommand = 0;
    int ChosenPosition = 0;
    uint8_t decided = 0;
    uint8_t characterSelection = 0;
    uint8_t firstPositionPicked = 0;
    int pickedPosition = -1;
    uint8_t anyPhantomBeast = 0;
    int loopState = 0;
    int pendingCommand = 0;
    int lastA = -1, lastB = -1;
    int highlightedButton = -1;

    MenuGameData* data = nullptr;
    int32_t topHandle = -1;
    int32_t commandHandle = -1;
    int32_t faceHandle = -1;
    int32_t statusHandles[kPositions] = {-1, -1, -1, -1};
    int32_t progressHandle = -1;
    int32_t backgroundHandle = -1;
    int32_t highlightHandle = -1;
    int32_t selectionCursor = -1;
    int32_t positionCursor = -1;
    int32_t positionButtons[kPositions] = {-1, -1, -1, -1};
    int32_t commandTaps[kButtons] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t backTap = -1;
    int32_t positionTaps[kPositions] = {-1, -1, -1, -1};
    int32_t statusTaps[kPositions] = {-1, -1, -1, -1};

    cMenuStringMain strings;

private:
    void Back();
    void Decide(int command);
    void EnterCharacterSelection(int command, bool guests);
    void LeaveCharacterSelection();
    void ShowListChrome(bool list);
    void HighlightButton(int button);
    // A pad move past the end of the commands, panels or positions goes on in the next.
    void MoveBetweenColumns();
    void ShowPositionCursor(int position);
    void OnPositionTap(int position);
    void OnTap();
};
