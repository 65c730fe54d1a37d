// The action and event windows of the touch battle screen. Both read the message window's
// line buffer that the game's text routines fill, and both rewrite an instance only when
// its text changed, so a repeated text does not flicker.
#include "battle_ui/battle_windows.h"

#include "battle_ui/parts/battle_views.h"
#include "ui/mes_line_buffer.h"

namespace {

constexpr int kActionRow = 127;
constexpr int kEventRow = 128;
constexpr int kTextBoxRow = 129;
constexpr uint32_t kWindowPriority = 0x800400;
constexpr uint32_t kTextBoxPriority = 0x800410;
constexpr const char* kActionText = "MES_CC_battle_mes_Ins0000";
constexpr const char* kTextBoxAnchor = "COMMON_Common_Field_win_3line_Ins0000";
constexpr const char* kLineNames[3] = {"MES_LT_S000M_Ins0000", "MES_LT_S000M_Ins0001", "MES_LT_S000M_Ins0002"};
// Messages of this offset range are laid out left-aligned in the action window.
constexpr int kLeftAlignedFirst = 3685;
constexpr int kLeftAlignedLast = 3940;
constexpr int kAlignCentre = 4;
constexpr int kAlignLeft = 3;

// Creates a screen hidden without input.
template <class V>
bool CreateHidden(V& v, int row, int parent, const char* anchor, uint32_t priority) {
    if (!v.CreateScreen(row, parent, anchor, priority)) return false;
    cBattleCommandUi* s = v.Screen();
    s->Update();
    s->Close();
    return true;
}

}  // namespace

bool cBattleCommandActionWindow::Create() {
    CreateHidden(*this, kActionRow, -1, nullptr, kWindowPriority);
    text.clear();
    return true;
}

void cBattleCommandActionWindow::SetText(const std::string& t) {
    if (t == text) return;
    if (cBattleCommandUi* s = Screen()) {
        s->SetInstanceText(kActionText, t.c_str());
        const int offset = UiMesLineOffset();
        s->SetInstanceAlign(kActionText, offset >= kLeftAlignedFirst && offset <= kLeftAlignedLast ? kAlignLeft : kAlignCentre);
    }
    text = t;
}

void cBattleCommandActionWindow::Update() {
    if (handle == -1) return;
    if (BCmdIsActionMessage()) {
        if (!IsShownWithInput()) UiMesLineBufferInit();
        Open();
        SetText(UiMesLineBufferGet(0));
    } else if (IsShownWithInput()) {
        UiMesLineBufferInit();
        SetText(" ");
        Close();
    }
}

bool cBattleCommandEventWindow::Create() {
    if (CreateHidden(*this, kEventRow, -1, nullptr, kWindowPriority))
        CreateHidden(textBox, kTextBoxRow, handle, kTextBoxAnchor, kTextBoxPriority);
    UiMesLineBufferInit();
    for (int i = 0; i < 3; ++i) {
        if (cBattleCommandUi* box = textBox.Screen()) box->SetInstanceText(kLineNames[i], " ");
        // One space, as a fill: GCC 12 misreads the inlined copy of a one-character
        // literal into a string as an overlapping copy.
        lines[i].assign(1, ' ');
    }
    return true;
}

void cBattleCommandEventWindow::Open() {
    if (cBattleCommandUi* s = Screen()) {
        s->EnableInputOnce();
        s->Show();
        if (tapId != -1) s->EnableTap(tapId);
    }
    textBox.Open();
}

void cBattleCommandEventWindow::Close() {
    textBox.Close();
    cBattleCommandViewBase<cBattleCommand>::Close();
}

void cBattleCommandEventWindow::RefreshLines() {
    const bool blank = BCmdIsActionMessage() != 0;
    for (int i = 0; i < 3; ++i) {
        const std::string line = blank ? " " : UiMesLineBufferGet(i);
        if (line == lines[i]) continue;
        if (cBattleCommandUi* box = textBox.Screen()) box->SetInstanceText(kLineNames[i], line.c_str());
        lines[i] = line;
    }
}

void cBattleCommandEventWindow::Update() {
    if (handle == -1) return;
    cBattleCommand& tree = *owner;
    if (BCmdIsEventWindowRequested()) {
        Open();
        RefreshLines();
        tree.view->DisableInput();
        if (cBattleCommandUi* s = tree.view->Screen()) s->Hide();
        tree.CloseAllCharMenus();
    } else if (IsShownWithInput()) {
        if (!BCmdIsSpecialFormation()) {
            if (cBattleCommandUi* s = tree.view->Screen()) s->Open();
            tree.model->palette->CloseAll(true);
        }
        tree.ReopenCharMenus();
        UiMesLineBufferInit();
        RefreshLines();
        Close();
    }
}
