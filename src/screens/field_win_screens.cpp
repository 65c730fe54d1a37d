/*
 * Runs the field message windows from one shape table: a type number picks a row, and shared code
 * fills, places and wires the windows. LoadLayout blanks the texts, SetLine and SetChoice write
 * changed texts, and direct windows get a second, black copy of each. RegisterChoiceTaps fills
 * choiceTaps_, which the enable, sound, lookup and removal methods read, so it has to run before
 * them. The clear-data confirmation stands apart: Open creates its taps and effects but leaves it
 * inactive, Activate and Deactivate switch it, and Close removes them again.
 */
#include "screens/field_win_screens.h"

#include <cstdio>
#include <type_traits>

#include "screens/screen_factories.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

// The row index is the type number the constructors pass, so the order must not change. Instance
// digits run on from lines to choices: type 4 has its lines at 0 and 1 and its choices at 2 and 3.
// Rows without choices have a null button family, which makes RegisterChoiceTaps return early.
const FieldWinShape kFieldWinShapes[kFieldWinTypeCount] = {
    {1, 2, {0}, {1, 2}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {1, 2, {0}, {1, 2}, "017", false, true, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {1, 2, {0}, {1, 2}, "016", true, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {1, 3, {0}, {1, 2, 3}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0003"},
    {2, 2, {0, 1}, {2, 3}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0004"},
    {2, 2, {0, 1}, {2, 3}, "017", false, true, "COMMON_Common_Field_Win_Mes_Ins0004"},
    {0, 2, {}, {0, 1}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0001"},
    {3, 0, {0, 1, 2}, {}, nullptr, false, false, "COMMON_Common_Field_Win_Mes_Ins0001"},
    {3, 0, {0, 1, 2}, {}, nullptr, true, false, "COMMON_Common_Field_Win_Mes_Ins0001"},
    {0, 3, {}, {0, 1, 2}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {4, 0, {0, 1, 2, 3}, {}, nullptr, false, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {4, 0, {0, 1, 2, 3}, {}, nullptr, false, true, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {4, 0, {0, 1, 2, 3}, {}, nullptr, true, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
    {0, 4, {}, {0, 1, 2, 3}, "017", false, false, "COMMON_Common_Field_Win_Mes_Ins0003"},
    {0, 6, {}, {0, 1, 2, 3, 4, 5}, "014", false, false, "COMMON_Common_Field_Win_Mes_Ins0002"},
};

namespace {

constexpr const char* kFrameAnchor = "COMMON_Common_Field_Win_Mes_Ins0000";
constexpr const char* kFaceInstance = "NULL_FACE_L_Ins0000";
constexpr const char* kSixthButton = "IMG_Btn_014_Df_Ins0005";
constexpr uint32_t kShadowColour = 0xFF000000u;

// Pads to four digits: kind LT with 12 gives MES_LT_S000M_Ins0012. The 32-byte buffer would cut a
// longer name short, so kind has to stay brief.
std::string TextInstance(const char* kind, int digits) {
    char name[32];
    std::snprintf(name, sizeof name, "MES_%s_S000M_Ins%04d", kind, digits);
    return name;
}

std::string Numbered(const char* stem, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d", stem, n);
    return name;
}

// Codes 1 to 8 pass through; anything else, such as 9 or -1, becomes 0.
int AlignCode(int v) { return v >= 1 && v <= 8 ? v : 0; }

}  // namespace

// ---- the message interface --------------------------------------------------------------------

IUiFlbCommonFieldWin_Msg::IUiFlbCommonFieldWin_Msg(const FieldWinShape& shape)
    : shape_(shape), lines_(size_t(shape.lines)), choices_(size_t(shape.choices)) {}

// Looks only at the choices this type has, since the unused slots of choiceTaps_ stay 0 and are
// not tap ids.
int IUiFlbCommonFieldWin_Msg::ChoiceOfTap(int tapId) const {
    for (int i = 0; i < shape_.choices; ++i)
        if (choiceTaps_[i] == tapId) return i;
    return -1;
}

int IUiFlbCommonFieldWin_Msg::ChoiceTap(int index) const {
    return index >= 0 && index < shape_.choices ? choiceTaps_[index] : 0;
}

// Null counts as an empty text. SetLine and SetChoice stop when this answers false, so a repeated
// text costs no instance writes, and a new alignment with the same text is not written either.
bool IUiFlbCommonFieldWin_Msg::StoreText(std::string* stored, const char* text) {
    const char* t = text != nullptr ? text : "";
    if (*stored == t) return false;
    *stored = t;
    return true;
}

// When the anchor lookup answers anything but 0, the window stays where it was.
void IUiFlbCommonFieldWin_Msg::PlaceInFrame(int window, int frame, bool alternate) const {
    int x = 0, y = 0;
    if (UiGetInstancePos(frame, alternate ? shape_.alternateAnchor : kFrameAnchor, &x, &y) != 0) return;
    if (cUiFlbBase* screen = UiGetScreen(window)) screen->SetPosition(x, y);
}

// Starts from the cursor instance in the window and shifts y by the distance between the frame's
// two anchors when it lies on the other placement's side. With y0 = 100 and y1 = 400, a cursor at
// 150 moves to 450 for the alternate placement, and one at 450 moves back to 150 for the normal
// one.
void IUiFlbCommonFieldWin_Msg::PlacePageCursor(int window, int frame, int cursor, bool alternate) const {
    int x = 0, y = 0, y0 = 0, y1 = 0, ignored = 0;
    UiGetInstancePos(window, "COMMON_Common_anime_Cur_Page_00_Ins0000", &x, &y);
    UiGetInstancePos(frame, kFrameAnchor, &ignored, &y0);
    UiGetInstancePos(frame, shape_.alternateAnchor, &ignored, &y1);
    if (alternate && y < y1) y += y1 - y0;
    if (!alternate && y >= y1) y += y0 - y1;
    UiSetScreenPos(cursor, x, y);
}

void IUiFlbCommonFieldWin_Msg::RegisterChoiceTaps(int window, int effect1, int effect2) {
    if (shape_.buttonFamily == nullptr) return;
    const std::string effectStem = std::string("COMMON_Common_anime_Btn_") + shape_.buttonFamily + "_On_Ins";
    for (int i = 0; i < shape_.choices; ++i) {
        choiceTaps_[i] = UiAddTapAt(window, Numbered("TAP_Ins", i).c_str(), effect1, effect2,
                                    Numbered(effectStem.c_str(), i).c_str());
    }
    int x = 0, y = 0;
    // All choices share the two effects; only the first is positioned here, on the first choice's
    // animation.
    if (shape_.choices > 0 && UiGetInstancePos(window, Numbered(effectStem.c_str(), 0).c_str(), &x, &y) == 0)
        UiSetScreenPos(effect1, x, y);
}

void IUiFlbCommonFieldWin_Msg::UnregisterChoiceTaps(int window) {
    for (int i = 0; i < shape_.choices; ++i) UiRemoveTap(window, choiceTaps_[i]);
}

void IUiFlbCommonFieldWin_Msg::SetFace(int window, cBaseTexture* texture) {
    if (!shape_.face) return;
    UiSetInstanceTexture(window, kFaceInstance, texture);
    ShowFace(true);
}

void IUiFlbCommonFieldWin_Msg::SilenceChoiceTaps(int window) const {
    // Only the first two choices are touched, whatever the type's count; SetChoiceTapSound covers
    // the same two.
    for (int i = 0; i < shape_.choices && i < 2; ++i) UiSetTapSounds(window, choiceTaps_[i], kUiNoSound, kUiNoSound, kUiNoSound);
}

void IUiFlbCommonFieldWin_Msg::SetChoiceTapSound(int window) const {
    for (int i = 0; i < shape_.choices && i < 2; ++i) UiSetTapSounds(window, choiceTaps_[i], 356, kUiNoSound, kUiNoSound);
}

// Keeps the flag that SetChoicesEnabled checks, so enabling all choices later does not revive the
// tap of a hidden sixth button.
void IUiFlbCommonFieldWin_Msg::SetSixthChoiceHidden(int window, bool hidden) {
    if (shape_.choices < 6) return;
    if (hidden) {
        UiHideInstance(window, kSixthButton);
        UiDisableTap(window, choiceTaps_[5]);
    } else {
        UiShowInstance(window, kSixthButton);
        UiEnableTap(window, choiceTaps_[5]);
    }
    sixthChoiceHidden_ = hidden ? 1 : 0;
}

// ---- the window screens ---------------------------------------------------------------------

template <class Base>
int32_t cUiFlbCommonFieldWin<Base>::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    // The base load comes first because the calls after it address instances of the layout. Its
    // result is returned unchanged, and the blanking is done whatever it is.
    const int32_t result = Base::LoadLayout(file, size, path);
    this->EnableInput(false);
    this->Hide();
    for (int i = 0; i < shape_.lines; ++i) {
        this->SetInstanceText(TextInstance("LT", shape_.lineInstance[i]).c_str(), " ");
        if (shape_.direct) this->SetInstanceText(TextInstance("LT", shape_.lineInstance[i] + 10).c_str(), " ");
    }
    for (int i = 0; i < shape_.choices; ++i) {
        this->SetInstanceText(TextInstance("LC", shape_.choiceInstance[i]).c_str(), " ");
        // Choice shadows use the LT kind although the choices themselves are LC: in type 1, choice
        // 0 pairs LC 0001 with LT 0011.
        if (shape_.direct) this->SetInstanceText(TextInstance("LT", shape_.choiceInstance[i] + 10).c_str(), " ");
    }
    return result;
}

template <class Base>
void cUiFlbCommonFieldWin<Base>::WriteText(const std::string& name, const char* text, int align, bool shadow) {
    this->SetInstanceText(name.c_str(), text);
    if (shadow) this->SetInstanceTextColour(name.c_str(), kShadowColour);
    this->SetInstanceAlign(name.c_str(), align);
}

template <class Base>
void cUiFlbCommonFieldWin<Base>::SetLine(int index, const char* text, int align) {
    // The index test has to stand before StoreText, because its argument already indexes lines_.
    if (index < 0 || index >= shape_.lines || !StoreText(&lines_[size_t(index)], text)) return;
    const int code = AlignCode(align);
    WriteText(TextInstance("LT", shape_.lineInstance[index]), lines_[size_t(index)].c_str(), code, false);
    if (shape_.direct) WriteText(TextInstance("LT", shape_.lineInstance[index] + 10), lines_[size_t(index)].c_str(), code, true);
}

template <class Base>
void cUiFlbCommonFieldWin<Base>::SetChoice(int index, const char* text, int state) {
    if (index < 0 || index >= shape_.choices || !StoreText(&choices_[size_t(index)], text)) return;
    // State only picks the alignment code, 4 for state 1 and 3 for any other value; it does not
    // enable or disable the tap.
    const int code = state == 1 ? 4 : 3;
    WriteText(TextInstance("LC", shape_.choiceInstance[index]), choices_[size_t(index)].c_str(), code, false);
    if (shape_.direct) WriteText(TextInstance("LT", shape_.choiceInstance[index] + 10), choices_[size_t(index)].c_str(), code, true);
}

template <class Base>
void cUiFlbCommonFieldWin<Base>::ShowFace(bool show) {
    if (!shape_.face) return;
    if (show)
        this->ShowInstance(kFaceInstance);
    else
        this->HideInstance(kFaceInstance);
}

template <class Base>
void cUiFlbCommonFieldWin<Base>::SetChoicesEnabled(bool on) {
    // The tap calls are compiled only over the tap base. Line windows still have to implement the
    // pure virtual method, and there it does nothing.
    if constexpr (std::is_base_of_v<cUiFlbTapBase, Base>) {
        for (int i = 0; i < shape_.choices; ++i) {
            if (on && i == 5 && sixthChoiceHidden_ != 0) continue;
            if (on)
                this->EnableTap(choiceTaps_[i]);
            else
                this->DisableTap(choiceTaps_[i]);
        }
    } else {
        (void)on;
    }
}

// The member bodies are defined in this source, so both bases must be instantiated here for other
// sources to link.
template class cUiFlbCommonFieldWin<cUiFlbTapBase>;
template class cUiFlbCommonFieldWin<cUiFlbBase>;

// ---- the clear-data confirmation ------------------------------------------------------------

cUiFlbCommonFieldWin_ClearData::~cUiFlbCommonFieldWin_ClearData() { Close(); }

// ownHandle has to be set beforehand, since the taps and effects are attached to it. A call while
// already open does nothing.
void cUiFlbCommonFieldWin_ClearData::Open() {
    if (opened != 0) return;
    areaTap = UiAddTap(ownHandle, "AREA_Ins0000", -1, -1);
    UiSetTapSounds(ownHandle, areaTap, kUiNoSound, kUiNoSound, kUiNoSound);
    // Each effect is created before its button because the tap takes the effect's handle.
    firstEffect = UiCreateScreen(194, ownHandle, "COMMON_Common_anime_Btn_017_On_Ins0000", 0x80000E);
    UiHideScreen(firstEffect);
    firstTap = UiAddTapEx(ownHandle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", firstEffect, -1, -1, nullptr, 0);
    secondEffect = UiCreateScreen(194, ownHandle, "COMMON_Common_anime_Btn_017_On_Ins0001", 0x80000E);
    UiHideScreen(secondEffect);
    secondTap = UiAddTapEx(ownHandle, kUiTapButtonReleaseOnLeave, "TAP_Ins0001", secondEffect, -1, -1, nullptr, 0);
    UiSetTapPriority(ownHandle, areaTap, 0x800064);
    UiSetTapPriority(ownHandle, firstTap, 0x800065);
    UiSetTapPriority(ownHandle, secondTap, 0x800065);
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) {
        // Both buttons form tap group 2, which stays disabled until Activate turns it on.
        cTapGroupTable* table = UiNewTapGroupTable(1, 1);
        table->AddEntry(ownHandle, firstTap);
        table->AddEntry(ownHandle, secondTap);
        groups->SetGroup(2, table);
        groups->SetGroupEnabled(2, false);
    }
    opened = 1;
    // Leaves the window neither updated nor drawn, with its taps off, until Activate.
    Deactivate();
}

void cUiFlbCommonFieldWin_ClearData::SetTapsEnabled(bool on) {
    for (int32_t tap : {areaTap, firstTap, secondTap}) {
        if (on)
            UiEnableTap(ownHandle, tap);
        else
            UiDisableTap(ownHandle, tap);
    }
}

void cUiFlbCommonFieldWin_ClearData::Activate() {
    updateEnabled = 1;
    drawEnabled = 1;
    SetTapsEnabled(true);
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) {
        groups->SetGroupShowCursor(1, false);
        groups->SetGroupEnabled(2, true);
        groups->SelectGroup(2, 0);
        groups->SetGroupEnabled(7, false);
    }
}

// Only the flags and taps change here; the tap groups are left as they are.
void cUiFlbCommonFieldWin_ClearData::Deactivate() {
    updateEnabled = 0;
    drawEnabled = 0;
    SetTapsEnabled(false);
}

// Blocks input while the update and draw flags stay as they are, unlike Deactivate.
void cUiFlbCommonFieldWin_ClearData::DisableTaps() { SetTapsEnabled(false); }

int cUiFlbCommonFieldWin_ClearData::ChoiceOfTap(int tapId) const {
    if (tapId == secondTap) return 0;
    if (tapId == firstTap) return 1;
    return -1;
}

void cUiFlbCommonFieldWin_ClearData::Close() {
    // The destructor calls this too, so the flag keeps an already closed window from removing its
    // taps twice.
    if (opened == 0) return;
    for (int32_t tap : {areaTap, firstTap, secondTap}) UiRemoveTap(ownHandle, tap);
    UiDestroyScreen(firstEffect);
    UiDestroyScreen(secondEffect);
    areaTap = firstTap = secondTap = firstEffect = secondEffect = -1;
    opened = 0;
}

// ---- factories ----------------------------------------------------------------------------------

cUiFlbBase* UiNewCommonFieldWin_1Line_2Select() { return new cUiFlbCommonFieldWin_1Line_2Select; }
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_direct() { return new cUiFlbCommonFieldWin_1Line_2Select_direct; }
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_face() { return new cUiFlbCommonFieldWin_1Line_2Select_face; }
cUiFlbBase* UiNewCommonFieldWin_1Line_3Select() { return new cUiFlbCommonFieldWin_1Line_3Select; }
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select() { return new cUiFlbCommonFieldWin_2Line_2Select; }
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select_direct() { return new cUiFlbCommonFieldWin_2Line_2Select_direct; }
cUiFlbBase* UiNewCommonFieldWin_2Select() { return new cUiFlbCommonFieldWin_2Select; }
cUiFlbBase* UiNewCommonFieldWin_3Line() { return new cUiFlbCommonFieldWin_3Line; }
cUiFlbBase* UiNewCommonFieldWin_3Line_face() { return new cUiFlbCommonFieldWin_3Line_face; }
cUiFlbBase* UiNewCommonFieldWin_3Select() { return new cUiFlbCommonFieldWin_3Select; }
cUiFlbBase* UiNewCommonFieldWin_4Line() { return new cUiFlbCommonFieldWin_4Line; }
cUiFlbBase* UiNewCommonFieldWin_4Line_direct() { return new cUiFlbCommonFieldWin_4Line_direct; }
cUiFlbBase* UiNewCommonFieldWin_4Line_face() { return new cUiFlbCommonFieldWin_4Line_face; }
cUiFlbBase* UiNewCommonFieldWin_4Select() { return new cUiFlbCommonFieldWin_4Select; }
cUiFlbBase* UiNewCommonFieldWin_6Select() { return new cUiFlbCommonFieldWin_6Select; }
// Takes no row of the shape table. Its ownHandle is -1 until it is set from outside, which must
// happen before Open.
cUiFlbBase* UiNewCommonFieldWin_ClearData() { return new cUiFlbCommonFieldWin_ClearData; }
