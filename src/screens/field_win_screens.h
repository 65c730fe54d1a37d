// The field message windows as screens: fifteen window layouts (lines, choices, an
// optional face, or frameless text with a black shadow copy), each filled and queried
// through one message interface, and the two-button clear-data confirmation window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/mes_line_buffer.h"
#include "ui/tap_screen.h"

class cBaseTexture;

// What differs between the window types: their counts and the last two digits of their
// text instances.
struct FieldWinShape {
    int lines;
    int choices;
    uint8_t lineInstance[4];    // "MES_LT_S000M_Ins00NN"; direct windows' shadows at NN + 10
    uint8_t choiceInstance[6];  // "MES_LC_S000M_Ins00NN"; shadows "MES_LT_S000M_Ins00(NN + 10)"
    const char* buttonFamily;   // "014", "016", "017" or null
    bool face;
    bool direct;
    const char* alternateAnchor;  // frame anchor used with the alternate placement
};

inline constexpr int kFieldWinTypeCount = 15;
extern const FieldWinShape kFieldWinShapes[kFieldWinTypeCount];

// The message interface of every field message window.
class IUiFlbCommonFieldWin_Msg {
public:
    explicit IUiFlbCommonFieldWin_Msg(const FieldWinShape& shape);
    virtual ~IUiFlbCommonFieldWin_Msg() = default;
    virtual void SetLine(int index, const char* text, int align) = 0;
    virtual void SetChoice(int index, const char* text, int state) = 0;
    virtual void ShowFace(bool show) = 0;
    virtual int ChoiceOfTap(int tapId) const;
    virtual int LineCount() const { return shape_.lines; }
    virtual int ChoiceCount() const { return shape_.choices; }
    virtual int ChoiceTap(int index) const;
    virtual void SetChoicesEnabled(bool on) = 0;

    // Operations of the field message module over the window's handle.
    void PlaceInFrame(int window, int frame, bool alternate) const;
    void PlacePageCursor(int window, int frame, int cursor, bool alternate) const;
    void RegisterChoiceTaps(int window, int effect1, int effect2);
    void UnregisterChoiceTaps(int window);
    void SetFace(int window, cBaseTexture* texture);
    void SilenceChoiceTaps(int window) const;
    void SetChoiceTapSound(int window) const;
    void SetSixthChoiceHidden(int window, bool hidden);

    const FieldWinShape& Shape() const { return shape_; }
    const std::string& Choice(int i) const { return choices_[size_t(i)]; }

protected:
    // Writes a text into the window's instance (and its shadow); false when unchanged.
    static bool StoreText(std::string* stored, const char* text);

    const FieldWinShape& shape_;
    std::vector<std::string> lines_;
    std::vector<std::string> choices_;
    int32_t sixthChoiceHidden_ = 0;
    int32_t choiceTaps_[6] = {};
};

// The window of one type over either screen base: choice windows take taps.
template <class Base>
class cUiFlbCommonFieldWin : public Base, public IUiFlbCommonFieldWin_Msg {
public:
    explicit cUiFlbCommonFieldWin(int type) : IUiFlbCommonFieldWin_Msg(kFieldWinShapes[type]) {}
    // Loads the layout, then starts hidden, without input and with blank texts.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void SetLine(int index, const char* text, int align) override;
    void SetChoice(int index, const char* text, int state) override;
    void ShowFace(bool show) override;
    void SetChoicesEnabled(bool on) override;

private:
    void WriteText(const std::string& name, const char* text, int align, bool shadow);
};

using cUiFlbCommonFieldWinChoice = cUiFlbCommonFieldWin<cUiFlbTapBase>;
using cUiFlbCommonFieldWinLines = cUiFlbCommonFieldWin<cUiFlbBase>;

class cUiFlbCommonFieldWin_1Line_2Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_1Line_2Select() : cUiFlbCommonFieldWinChoice(0) {}
};
class cUiFlbCommonFieldWin_1Line_2Select_direct : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_1Line_2Select_direct() : cUiFlbCommonFieldWinChoice(1) {}
};
class cUiFlbCommonFieldWin_1Line_2Select_face : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_1Line_2Select_face() : cUiFlbCommonFieldWinChoice(2) {}
};
class cUiFlbCommonFieldWin_1Line_3Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_1Line_3Select() : cUiFlbCommonFieldWinChoice(3) {}
};
class cUiFlbCommonFieldWin_2Line_2Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_2Line_2Select() : cUiFlbCommonFieldWinChoice(4) {}
};
class cUiFlbCommonFieldWin_2Line_2Select_direct : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_2Line_2Select_direct() : cUiFlbCommonFieldWinChoice(5) {}
};
class cUiFlbCommonFieldWin_2Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_2Select() : cUiFlbCommonFieldWinChoice(6) {}
};
class cUiFlbCommonFieldWin_3Line : public cUiFlbCommonFieldWinLines {
public:
    cUiFlbCommonFieldWin_3Line() : cUiFlbCommonFieldWinLines(7) {}
};
class cUiFlbCommonFieldWin_3Line_face : public cUiFlbCommonFieldWinLines {
public:
    cUiFlbCommonFieldWin_3Line_face() : cUiFlbCommonFieldWinLines(8) {}
};
class cUiFlbCommonFieldWin_3Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_3Select() : cUiFlbCommonFieldWinChoice(9) {}
};
class cUiFlbCommonFieldWin_4Line : public cUiFlbCommonFieldWinLines {
public:
    cUiFlbCommonFieldWin_4Line() : cUiFlbCommonFieldWinLines(10) {}
};
class cUiFlbCommonFieldWin_4Line_direct : public cUiFlbCommonFieldWinLines {
public:
    cUiFlbCommonFieldWin_4Line_direct() : cUiFlbCommonFieldWinLines(11) {}
};
class cUiFlbCommonFieldWin_4Line_face : public cUiFlbCommonFieldWinLines {
public:
    cUiFlbCommonFieldWin_4Line_face() : cUiFlbCommonFieldWinLines(12) {}
};
class cUiFlbCommonFieldWin_4Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_4Select() : cUiFlbCommonFieldWinChoice(13) {}
};
class cUiFlbCommonFieldWin_6Select : public cUiFlbCommonFieldWinChoice {
public:
    cUiFlbCommonFieldWin_6Select() : cUiFlbCommonFieldWinChoice(14) {}
};

// The window type 0-14 of a page record, -1 for a direct page that fits no window.
int FieldWinTypeOfPage(const FieldWinPage& page);

// The message interface of the cached window of a type 0-14; null when there is none.
IUiFlbCommonFieldWin_Msg* UiFieldWinGetMsg(int type);

// The two-button confirmation window of the save menu (screen 259).
class cUiFlbCommonFieldWin_ClearData : public cUiFlbTapBase {
public:
    ~cUiFlbCommonFieldWin_ClearData() override;
    void Open();
    void Activate();
    void Deactivate();
    void DisableTaps();
    bool IsReady() const { return updateEnabled != 0 && drawEnabled != 0; }
    // 0 for the second button, 1 for the first, -1 otherwise.
    int ChoiceOfTap(int tapId) const;
    void Close();

    int32_t opened = 0;
    int32_t ownHandle = -1;
    int32_t secondTap = -1;
    int32_t firstTap = -1;
    int32_t areaTap = -1;
    int32_t secondEffect = -1;
    int32_t firstEffect = -1;

private:
    void SetTapsEnabled(bool on);
};
