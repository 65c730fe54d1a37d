/*
 * Gives two lists on the common list base their row texts, colours and cursors. SetUpList comes
 * first in both, since it creates the rows and the finger or badge that go with them. Callers name
 * an entry, UiListSlotOf finds the slot that shows it now, and an entry without a slot is left
 * alone. Colour changes go through UiSetListRowState, which also records the row state that the
 * equipment cursor reads before it repaints a row.
 */
#include "screens/common_equ.h"

#include <cstdio>

#include "store/buttons.h"
#include "render/picture.h"
#include "screens/screen_factories.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr const char* kEquName = "MES_LC_h_itm_mes_Ins0000";
constexpr const char* kEquCount = "MES_RC_num_Ins0000";
constexpr const char* kEquLabel = "MES_LC_hcamp_str_table588_Ins0000";
// The order follows the bits of UiEquRowText: index 0 is bit value 1, index 1 is 2 and index 2 is
// 4. ShowRowTexts and HideRowTexts depend on it.
constexpr const char* kEquTexts[3] = {kEquName, kEquCount, kEquLabel};

constexpr const char* kAlbumNumber = "MES_LC_num_Ins0000";
constexpr const char* kAlbumTitle = "MES_LC_albumtitle_mes_Ins0000";
constexpr const char* kAlbumTexts[2] = {kAlbumNumber, kAlbumTitle};
constexpr const char* kAlbumFace = "NULL_FACE_S_Ins0000";
constexpr const char* kAlbumBadge = "NULL_IMG_Ico_New_00_Ins0000";

}  // namespace

// ---------------------------------------------------------------------------- equipment list

int cUiFlbCommonEqu::SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup) {
    const int rows = UiSetUpCommonList(this, parent, listHandle, setup, kScreenId, kCursorScreenId,
                                       "COMMON_Common_anime_Btn_008_On_Ins0000");
    fingerHandle = UiCreateScreen(kFingerScreenId, listHandle, "COMMON_Common_anime_Cur_S_Ins0000", priority + 3);
    // Any negative result is stored as -1, the value the field has before set-up.
    if (fingerHandle < 0) fingerHandle = -1;
    // The finger is a separate screen, so it needs its own clipping; it gets the same scissor pair
    // as the list record.
    UiSetScreenScissor(fingerHandle, rowParent, setup.scissorA, rowParent, setup.scissorB);
    return rows;
}

void cUiFlbCommonEqu::ShowCursor() {
    cUiFlbCommonListBase::ShowCursor();
    UiShowScreen(fingerHandle);
    const UiListRow* row = GetRow(UiListSlotOf(this, cursorIndex));
    // Only a normal row is raised, so a disabled or marked row keeps its colour under the cursor.
    if (row != nullptr && row->state == kUiRowNormal) SetRowHighlighted(cursorIndex);
}

void cUiFlbCommonEqu::HideCursor() {
    cUiFlbCommonListBase::HideCursor();
    UiHideScreen(fingerHandle);
    // A disabled row stays grey.
    const UiListRow* row = GetRow(UiListSlotOf(this, cursorIndex));
    if (row != nullptr && row->state == kUiRowHighlighted) SetRowNormal(cursorIndex);
}

void cUiFlbCommonEqu::OnCursorPlaced(int event, int x, int y) {
    if (event == 0 || event == 1) {
        // The finger is looked up by handle and may be absent, in which case the move is dropped.
        if (cUiFlbBase* finger = finger_.Get(fingerHandle)) finger->SetPosition(x, y);
    } else if (event == 2) {
        UiShowScreen(fingerHandle);
    }
}

void cUiFlbCommonEqu::SetState(int n, uint8_t state) { UiSetListRowState(this, UiListSlotOf(this, n), state, kEquTexts, 3); }
void cUiFlbCommonEqu::SetRowNormal(int n) { SetState(n, kUiRowNormal); }
void cUiFlbCommonEqu::SetRowHighlighted(int n) { SetState(n, kUiRowHighlighted); }
void cUiFlbCommonEqu::SetRowDisabled(int n) { SetState(n, kUiRowDisabled); }

void cUiFlbCommonEqu::SetAllRowsNormal() {
    // Walks slots instead of entries, so row screens that show no entry at the moment are reset as
    // well.
    for (int slot = 0; slot < RowCount(); ++slot) UiSetListRowState(this, slot, kUiRowNormal, kEquTexts, 3);
}

// A mask of 3 shows name and count on every row. Bits that are not set leave their text as it is,
// so swapping to the fixed label also takes a HideRowTexts call.
void cUiFlbCommonEqu::ShowRowTexts(uint32_t mask) {
    for (int slot = 0; slot < RowCount(); ++slot) {
        for (int bit = 0; bit < 3; ++bit) {
            if (mask >> bit & 1) UiSetInstanceShown(RowScreen(slot), kEquTexts[bit], true);
        }
    }
}

void cUiFlbCommonEqu::HideRowTexts(uint32_t mask) {
    for (int slot = 0; slot < RowCount(); ++slot) {
        for (int bit = 0; bit < 3; ++bit) {
            if (mask >> bit & 1) UiSetInstanceShown(RowScreen(slot), kEquTexts[bit], false);
        }
    }
}

// Kinds 1 and 2 differ only in the message used for the label. Another kind, or an entry without a
// row, changes nothing.
void cUiFlbCommonEqu::SetRowKind(int n, int kind) {
    cUiFlbBase* row = RowScreen(UiListSlotOf(this, n));
    if (row == nullptr || kind < 0 || kind > 2) return;
    UiSetInstanceShown(row, kEquName, kind == 0);
    UiSetInstanceShown(row, kEquCount, kind == 0);
    UiSetInstanceShown(row, kEquLabel, kind != 0);
    if (kind != 0) row->SetInstanceLabel(kEquLabel, kind == 1 ? "hcamp_str_table847" : "hcamp_str_table588");
}

void cUiFlbCommonEqu::ResumeForPad() {
    const cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // The null test has to stand before GetCurrentGroup, which is called on the same pointer.
    if (!AppIsKeyInputMode() || ctrl == nullptr || ctrl->GetCurrentGroup() == 2) return;
    // HideCursor also hides the finger and turns a highlighted row back to normal.
    HideCursor();
    SetLocked(false);
}

// ---------------------------------------------------------------------------- event album

cUiFlbCommonEventAlbum::~cUiFlbCommonEventAlbum() { delete badge_; }

int cUiFlbCommonEventAlbum::SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup) {
    const int rows = UiSetUpCommonList(this, parent, listHandle, setup, kScreenId, kCursorScreenId,
                                       "COMMON_Common_anime_Btn_021_On_Ins0000");
    // Loaded once and reused by later set-ups; while the pointer is still null, the next set-up
    // tries again.
    if (badge_ == nullptr) badge_ = GfxLoadPng(UiIconPath(kBadgeIcon));
    // Stops at the smaller of the two counts: with 8 row screens and a set-up of 5 by 2, only
    // slots 0 to 7 are visited.
    for (int slot = 0; slot < RowCount() && slot < setup.rows * setup.columns; ++slot) {
        if (cUiFlbBase* row = RowScreen(slot)) row->SetInstanceImage(kAlbumBadge, badge_);
    }
    return rows;
}

void cUiFlbCommonEventAlbum::SetRowNormal(int n) {
    UiSetListRowState(this, UiListSlotOf(this, n), kUiRowNormal, kAlbumTexts, 2);
}
void cUiFlbCommonEventAlbum::SetRowHighlighted(int n) {
    UiSetListRowState(this, UiListSlotOf(this, n), kUiRowHighlighted, kAlbumTexts, 2);
}
void cUiFlbCommonEventAlbum::SetAllRowsNormal() {
    for (int slot = 0; slot < RowCount(); ++slot) UiSetListRowState(this, slot, kUiRowNormal, kAlbumTexts, 2);
}

// Pads to two digits, so 7 becomes 07, while 123 keeps its three. The row must not be null; both
// callers test it first.
void cUiFlbCommonEventAlbum::SetNumber(cUiFlbBase* row, int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    row->SetInstanceText(kAlbumNumber, text);
}

// Each part is set or hidden on every call, so a row screen that showed another entry before keeps
// nothing of it. A null face hides the picture for that reason.
void cUiFlbCommonEventAlbum::SetRow(int n, int number, const char* titleLabel, cBaseTexture* face, bool isNew) {
    cUiFlbBase* row = RowOf(n);
    if (row == nullptr) return;
    SetNumber(row, number);
    row->SetInstanceLabel(kAlbumTitle, titleLabel);
    if (face != nullptr) {
        row->SetInstanceImage(kAlbumFace, face);
        row->ShowInstance(kAlbumFace);
    } else {
        row->HideInstance(kAlbumFace);
    }
    UiSetInstanceShown(row, kAlbumBadge, isNew);
}

// A locked entry keeps its number but gets a fixed title, and both pictures are hidden.
void cUiFlbCommonEventAlbum::SetRowLocked(int n, int number) {
    cUiFlbBase* row = RowOf(n);
    if (row == nullptr) return;
    SetNumber(row, number);
    row->SetInstanceLabel(kAlbumTitle, "albumtitle_mes000");
    row->HideInstance(kAlbumFace);
    row->HideInstance(kAlbumBadge);
}

// RowOf may give null here, which UiSetInstanceShown accepts.
void cUiFlbCommonEventAlbum::SetRowNew(int n, bool on) { UiSetInstanceShown(RowOf(n), kAlbumBadge, on); }

cUiFlbBase* UiNewCommonEqu() { return new cUiFlbCommonEqu(); }
cUiFlbBase* UiNewCommonEventAlbum() { return new cUiFlbCommonEventAlbum(); }
