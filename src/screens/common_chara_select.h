// The character selector: four character panels (face, name, HP, MP, status icons) with a
// button each and a fifth "all" button. A first tap on an entry selects it, a second tap
// on the same entry (or a decide from the pad cursor) confirms it; both go to the
// listener that the owning menu installs.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;

// Text colours shared by the character panels.
inline constexpr uint32_t kUiLabelColour = 0xFF58D8E0u;
inline constexpr uint32_t kUiValueColour = 0xFFFFFFFFu;
inline constexpr uint32_t kUiGreyColour = 0xFF808080u;
inline constexpr uint32_t kUiRaisedColour = 0xFFF8D800u;
inline constexpr uint32_t kUiZeroColour = 0xFFFF0000u;

// The five status icon instances of the character panels.
inline constexpr const char* kUiStatusIconNames[5] = {"NULL_STATUS_Ins0000", "NULL_STATUS_Ins0001",
                                                      "NULL_STATUS_Ins0002", "NULL_STATUS_Ins0003",
                                                      "NULL_STATUS_Ins0004"};

// The colour of an HP or MP value: red at 0 (whatever the maximum), yellow at one eighth
// of the maximum or below, white above.
uint32_t UiPointsColour(int value, int maximum);

class cUiFlbCommonCharaSelectStatus : public cUiFlbBase {
public:
    static constexpr int kScreenId = 41;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;

    void SetName(const char* text);
    void SetFace(cBaseTexture* picture);
    void SetStatusIcon(int n, cBaseTexture* picture);
    void SetStatusIconVisible(int n, bool on);
    void SetHp(int value, int maximum);
    void SetMp(int value, int maximum);
    void SetMaxHp(int value);
    void SetMaxMp(int value);
    void SetMpVisible(bool on);
    void SetColours(uint32_t colour);
    void SetNormal();
    void HighlightName();
    void SetDisabled(int state);

    int32_t ownHandle = -1;
    int32_t disabled = 0;
    uint32_t hpColour = kUiZeroColour;
    uint32_t mpColour = kUiZeroColour;

private:
    // White texts (the name in `nameColour`) with the stored HP and MP colours.
    void PaintTexts(uint32_t nameColour);
};

class cUiFlbCommonCharaSelect : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 42;
    static constexpr int kEntries = 5;
    static constexpr int kAll = 4;  // the "all" button
    static constexpr uint32_t kAllBit = 0x10;

    class cListener {
    public:
        virtual void Select(int entry) = 0;
        virtual void Confirm(int entry) = 0;

    protected:
        ~cListener() = default;
    };

    struct Sounds {
        bool on = true;
        int32_t first = 356;
        int32_t second = 356;
    };

    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;
    virtual void RemoveTaps();

    void Create(int ownHandle);
    void Open(int entry, uint32_t enabledMask, uint32_t shownMask);
    void Select(int entry);
    void SetEntryVisible(int entry, bool on);
    void SetPanelTapsEnabled(bool on);
    void SetDecideSounds(bool on);
    void SetSecondTapSound(int entry, int32_t sound);
    void Close();
    void SetMaxHp(int entry, int value);
    void SetMaxMp(int entry, int value);
    void SetHp(int entry, int value, int maximum);
    void SetMp(int entry, int value, int maximum);
    // The panel of entry 0-3 while it exists, else null.
    cUiFlbCommonCharaSelectStatus* Panel(int entry) const;

    cUiFlbCommonCharaSelectStatus* panels[4] = {};
    int32_t panelHandles[4] = {-1, -1, -1, -1};
    int32_t ownHandle = -1;
    int32_t effects[kEntries] = {-1, -1, -1, -1, -1};
    int32_t taps[kEntries] = {-1, -1, -1, -1, -1};
    int32_t selection = 0;
    int32_t lastDecided = 0;
    cListener* listener = nullptr;
    uint32_t enabledMask = 0;
    uint32_t shownMask = 0;
    Sounds sounds[kEntries];

private:
    int EntryOfTap(int id) const;
    // Gives the tap of an entry a new decide sound, keeping its other two.
    void SetDecideSound(int entry, int32_t sound);
    void SetAllLabelColour(uint32_t colour);
};
