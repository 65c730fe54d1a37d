// Text panels that the field menus and their string providers fill: a character's status
// block, the nine parameters with a preview column for a candidate equipment, and the
// details of an item. The panels only place texts, colours and pictures.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;
class cPng;

// The colour of a previewed parameter against the current one: white when equal, raised
// when higher, grey when lower.
uint32_t UiPreviewColour(int current, int preview);
// "%d" of the absolute value after the plus text for a positive value or the minus text
// for a negative one, nothing before 0; cut to the buffer on a character boundary.
void UiSignedNumberText(char* out, int size, int value, const char* plus, const char* minus);

class cUiFlbCommonStatus : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 10;
    static constexpr int kCrystalIcon = 43;
    static constexpr int kStarIcon = 42;

    ~cUiFlbCommonStatus() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;

    void ColourLabels();
    void SetTextsNormal();
    void SetTextsGrey();
    void SetJob(const char* label);
    void SetBeastCrystalName(const char* label);
    void ShowJob();
    void HideJob();
    void ShowStar();
    void HideStar();
    void SetStatusIcon(int n, cBaseTexture* picture);
    void ShowStatusIcon(int n);
    void HideStatusIcon(int n);
    void SetLevel(int value);
    void SetMaxHp(int value);
    void SetMaxMp(int value);
    void SetHp(int value, int maximum);
    void SetMp(int value, int maximum);
    void SetButtonVisible(bool on);
    void SetBeastCrystalIconVisible(bool on);
    void SetBeastCrystal(bool on);

    const cPng* CrystalPicture() const { return crystal_; }
    const cPng* StarPicture() const { return star_; }

private:
    cPng* crystal_ = nullptr;  // owned, loaded on the first load
    cPng* star_ = nullptr;
};

class cUiFlbCommonParameter : public cUiFlbBase {
public:
    static constexpr int kScreenId = 13;
    static constexpr int kParameters = 9;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;

    void SetCharacter(int character);
    // The value of parameter n (0-8) under a candidate, coloured against the character's
    // current one; the unit texts beside parameters 6 and 8 take the same colour.
    void SetPreview(int character, int n, int value);
    void SetPreviewVisible(bool on);
    // The same, for a flag that counts as on only when it is exactly 1.
    void SetPreviewVisibleFlag(int flag) { SetPreviewVisible(flag == 1); }
};

class cUiFlbCommonItemInfo : public cUiFlbBase {
public:
    static constexpr int kScreenId = 43;
    static constexpr int kNumbers = 9;
    static constexpr int kUsers = 14;
    static constexpr int kAttributeRows = 4;
    static constexpr int kAttributeElements = 8;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;

    void Reset();
    void SetHeadingMode(int mode);
    void SetNumber(int n, int value);
    void SetSignedNumber(int n, int value);
    void SetNumberNone(int n);
    void SetUserName(int n, const char* text);
    // Value 0-7 the attribute's name, 8 "none"; above 8, or a place outside the grid,
    // nothing.
    void SetAttribute(int row, int element, int value);
    void SetMagic(const char* label, int rate);
    void SetMagicVisible(bool on);
    void SetResistLabel(int n, bool flag);
    void SetDescription(int messageId);
    // Shows or hides the chosen instances; an index out of its range chooses none.
    void SetVisible(int number, int user, int attributeRow, int attributeElement, bool on);

    int32_t headingMode = 0;
};
