// The colosseum's challenger menu (menu id 12): after the wager was chosen, it shows the
// wagered item, the prize, the opponent and the four party places, and the player sends
// one party member to fight; the choice goes back to the game and the menus end.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "screens/config_album_screens.h"

class MenuGameData;

class cColosseumMenuSelectChallenger : public cGradation,
                                       public cBackButton,
                                       public cUiFlbFieldMenuSelectChallenger::cTapListener {
public:
    static constexpr int kScreenId = 176;  // UI_COLOSSEUM_BATTLE

    cColosseumMenuSelectChallenger();
    ~cColosseumMenuSelectChallenger() override;

    // One frame: 0x01000000 until the challenger is chosen and the 16-frame fade-out has
    // ended, then 0x02000000 (the menus end).
    uint32_t Step(const void* paramRecord);

    // A slot pressed shows its member as the challenger; a slot decided a second time in a
    // row chooses it.
    void OnChallengerFocused(int slot);
    void OnChallengerChosen(int slot);

    void OnTapDown(int index) override { OnChallengerFocused(index); }
    void OnTapUp(int) override {}
    void OnTapDecide(int, int index) override { OnChallengerChosen(index); }
    void OnTapExtra(int) override {}
    void OnTapCancel(int) override {}

    int32_t screenHandle = -1;
    cUiFlbFieldMenuSelectChallenger* screen = nullptr;
    MenuGameData* data = nullptr;
    int partySlots[4] = {255, 255, 255, 255};  // character entries, 255 empty
    uint8_t fadeState = 0;
    uint8_t fadeFrames = 0;
    uint8_t setupDone = 0;

private:
    void Init();
    void SetupScreen();
};
