// The configuration menu drawn the handheld way and driven by the emulated keypad: two
// option pages, a value editor, the window-pattern preview, a colour editor for the
// text colour and the seven colours of a window pattern, the command setup with its
// per-member command order, and, on its own, the message-display prompt.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_string_config.h"

// States of the menu (the end states carry bit 15).
enum ConfigHhState : uint16_t {
    kCfgPage1 = 1,
    kCfgEditPage1 = 2,
    kCfgPage2 = 3,
    kCfgEditPage2 = 4,
    kCfgColour = 5,
    kCfgCommandSetup = 6,
    kCfgMember = 7,
    kCfgCommandOrder = 8,
    kCfgPrompt = 11,
    kCfgSlide = 12,
    kCfgLeaveToMain = 0x8001,
    kCfgLeaveToBestiary = 0x8015,
    kCfgLeavePrompt = 0x80FF,
    kCfgLeaveAll = 0x8000,
};

// The seven colours the hidden sequence puts into the window-colour editor.
extern const uint16_t kConfigHhHiddenColours[7];

class cConfigMenu_Hh : public cHandheldMenu {
public:
    static constexpr int kHiddenSequenceLength = 9;

    explicit cConfigMenu_Hh(int prompt);

    int32_t rowCursor = 0;
    uint16_t value = 0;
    int32_t component = 0;    // R, G, B
    int32_t colourIndex = 0;  // 0-6 of a window pattern
    uint8_t holdLeft = 0, holdRight = 0;
    int32_t setupChoice = 0;
    int32_t memberCursor = 0;
    int32_t commandCursor = 0;
    uint8_t marked = 0;
    int32_t markedCommand = 0;
    int32_t colourSet = 0;  // the window pattern whose colours are edited
    int32_t slideCounter = 0;
    int32_t slideStep = 0;  // +1 towards page 2, -1 towards page 1
    int32_t promptChoice = 0;
    int32_t hiddenProgress = 0;
    uint8_t options[kMenuOptionCount] = {};
    uint16_t editBuffer[7] = {};
    int32_t cursorX = 0, cursorY = 0;  // the hand cursor's place

    cMenuStringConfig strings;
    // The display registers that change between the option pages (the page band, BG0
    // scrolled by the slide) and the full-screen pages: DISPCNT, WININ, WINOUT, WIN0H,
    // WIN0V, BG0VOFS, written at the next VBlank.
    cReg16SetTask::Record displayRegs[6] = {};
    cReg16SetTask displayTask;

    // Sprite objects.
    static constexpr int kHandObject = 5;
    static constexpr int kMarkObject = 6;
    static constexpr int kColourCursorObject = 7;
    static constexpr int kFirstSliderObject = 8;  // R, G, B
    static constexpr int kFirstPortraitObject = 26;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;
    void Cleanup() override;

private:
    void Page1(uint32_t pressed, uint32_t repeat);
    void EditValue(uint32_t pressed, uint32_t repeat, bool page2);
    void Page2(uint32_t pressed, uint32_t repeat);
    void ColourEditor(uint32_t pressed, uint32_t repeat, uint32_t held);
    void CommandSetup(uint32_t pressed, uint32_t repeat);
    void MemberChoice(uint32_t pressed, uint32_t repeat);
    void CommandOrder(uint32_t pressed, uint32_t repeat);
    void Prompt(uint32_t pressed, uint32_t repeat);
    void Slide();

    void StartSlide(int step);
    void ShowWindowPattern(int pattern);
    void StoreColours();
    void RestoreColours();
    void ResetColours();
    void WriteLiveColour(int k);
    void ChangeComponent(int delta);
    void TrackHiddenSequence(uint32_t held);
    int ColourCount() const { return rowCursor == 12 ? 7 : 1; }
    int PartyMember(int position) const;
    void DrawPages();
    // The end of every frame: the sprites placed for the state, the display registers and
    // the text area queued for the VBlank, the sprite table built.
    void Present();
    void PlaceSprites();
    void QueueDisplay();
    void LoadSprites();
    void MapFixedTexts();
    bool PagesShown() const;

    int prompt_ = 0;
    bool portraits_[4] = {};  // a portrait loaded for the party position
    bool fadeInPending_ = false;
};
