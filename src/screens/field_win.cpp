// The field message module: turns each page of the text engine's current message into
// one of the fifteen window screens, fills it every frame, shows its page or choice
// cursor, hides the field overlay icons while it is up, and maps choice taps back to
// choice indexes.
#include "screens/field_win.h"

#include <vector>

#include "machine/memory_map.h"
#include "render/picture.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlays.h"
#include "screens/field_win_screens.h"
#include "ui/mes_line_buffer.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kFrameRow = 37;
// The window type is added to this row: type 14 is row 258.
constexpr int kFirstWindowRow = 244;
constexpr int kPageCursorRow = 214;
constexpr uint32_t kWindowPriority = 0x800000;
constexpr uint32_t kCursorPriority = 0x801000;
// Work-RAM bytes the game sets: 0 here selects the framed windows; not 1 there selects the
// alternate placement.
constexpr EmuByte kFramedWindowByte{0x02000564};
constexpr EmuByte kPlacementByte{0x020000BC};
constexpr int kAlwaysAlternateMessage = 2247;

// One page is laid out at a time, with one frame and at most one of each cursor, while
// windowHandles may also hold windows of earlier types for reuse. A handle of -1 means no screen.
struct FieldWinState {
    std::vector<FieldWinPage> pages;
    int pageIndex = 0;
    bool alternate = false;
    int message = -1;
    int windowHandles[kFieldWinTypeCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int frame = -1;
    int choiceCursor = -1;
    int pageCursor = -1;
    int currentType = -1;
    bool choiceCursorShown = false;
    bool pageCursorShown = false;
    // Counts cursor calls for types 6 and 9 until the close.
    int cursorRepeat = 0;
};

FieldWinState g_win;

bool ValidType(int type) { return type >= 0 && type < kFieldWinTypeCount; }
bool ChoiceType(int type) { return (type >= 0 && type <= 6) || type == 9 || type == 13 || type == 14; }
// Type 11 is in neither list, so it gets no cursor at all.
bool PageCursorType(int type) { return type == 7 || type == 8 || type == 10 || type == 12; }

// The window of a type while its screen lives.
IUiFlbCommonFieldWin_Msg* Window(int type) {
    if (!ValidType(type) || g_win.windowHandles[type] < 0) return nullptr;
    // Gives null when the screen is gone or is of another class, so callers need only test the
    // result.
    return dynamic_cast<IUiFlbCommonFieldWin_Msg*>(UiGetScreen(g_win.windowHandles[type]));
}

}  // namespace

// Kind 0 pages get type 1, 5, 11 or none, pages with a face 2, 8 or 12, and the rest go by exact
// match. Without a face, three lines and no choices give 7, while two lines and three choices
// match no rule and give 14.
int FieldWinTypeOfPage(const FieldWinPage& p) {
    const int l = p.lines, c = p.choices;
    if (p.kind == 0) {
        if (l == 1 && c == 2) return 1;
        if (l == 2 && c == 2) return 5;
        // Other choice layouts of this kind have no window; -1 makes the page setup show none.
        return c == 0 ? 11 : -1;
    }
    if (p.face != 0) {
        if (l == 1 && c == 2) return 2;
        return l == 3 ? 8 : 12;
    }
    static const struct {
        int lines, choices, type;
    } kRules[] = {{1, 2, 0}, {1, 3, 3}, {2, 2, 4}, {0, 2, 6}, {3, 0, 7}, {0, 3, 9}, {4, 0, 10}, {0, 4, 13}};
    for (const auto& r : kRules)
        if (r.lines == l && r.choices == c) return r.type;
    return 14;
}

namespace {

void HideOverlay() {
    UiNaviHintHide();
    UiPartyChangeHide();
    UiFieldMenuIconHide();
    UiDashShoesHide();
    UiDashShoesSetNoWindow(0);
}

// Resetting the handle makes a second call harmless.
void DestroyHandle(int* handle) {
    if (*handle >= 0) UiDestroyScreen(*handle);
    *handle = -1;
}

// Puts the window of the current type on screen (the window exists).
void LayOut(int type, IUiFlbCommonFieldWin_Msg* msg) {
    // The cursors are created hidden and the choices start disabled, so nothing can be picked
    // before the page is filled. The frame must exist already, because the window and the page
    // cursor are placed by it.
    const int window = g_win.windowHandles[type];
    cUiFlbBase* screen = UiGetScreen(window);
    msg->PlaceInFrame(window, g_win.frame, g_win.alternate);
    // The face stays off until UiFieldWinSetFace supplies a picture.
    if (msg->Shape().face) msg->ShowFace(false);
    screen->Update();
    if (ChoiceType(type)) {
        const int row = type == 2 ? 193 : type == 14 ? 191 : 194;
        g_win.choiceCursor = UiCreateScreen(row, -1, nullptr, kCursorPriority);
        UiHideScreen(g_win.choiceCursor);
        msg->RegisterChoiceTaps(window, g_win.choiceCursor, g_win.choiceCursor);
    }
    if (PageCursorType(type)) {
        g_win.pageCursor = UiCreateScreen(kPageCursorRow, -1, nullptr, kCursorPriority);
        msg->PlacePageCursor(window, g_win.frame, g_win.pageCursor, g_win.alternate);
        UiHideScreen(g_win.pageCursor);
    }
    screen->Show();
    if (ChoiceType(type)) msg->SetChoicesEnabled(false);
    if (type == 14) {
        const FieldWinPage& p = g_win.pages[size_t(g_win.pageIndex)];
        // Applies to exactly five choices; other pages that fell through to type 14 keep the sixth
        // place unhidden.
        msg->SetSixthChoiceHidden(window, p.choices == 5);
    }
}

// Runs after LayOut, which registers the taps listed here. Entries go in choice order, so entry 5
// is the sixth choice.
void InstallChoiceGroup(int type, IUiFlbCommonFieldWin_Msg* msg) {
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (groups == nullptr || msg->ChoiceCount() <= 0) return;
    cTapGroupTable* table = UiNewTapGroupTable(type == 14 ? 2 : 1, 1);
    for (int i = 0; i < msg->ChoiceCount(); ++i) table->AddEntry(g_win.windowHandles[type], msg->ChoiceTap(i));
    // A hidden sixth choice (a five-choice page) keeps its place in the grid but is out of
    // the pad's reach, as it is out of the finger's.
    if (type == 14 && g_win.pages[size_t(g_win.pageIndex)].choices == 5) table->SetEntryEnabled(5, false);
    groups->SetGroup(0, table);
}

void DeleteChoiceGroup() {
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteGroup(0);
}

}  // namespace

IUiFlbCommonFieldWin_Msg* UiFieldWinGetMsg(int type) { return Window(type); }

extern "C" {

void UiFieldWinBegin(int message) {
    // Becomes the kind of every page: a zero byte gives 1, another value gives 0.
    const uint8_t normal = kFramedWindowByte.Get() == 0 ? 1 : 0;
    g_win.pages.clear();
    const int count = EmuGetMessagePageCount();
    // Without pages from the engine, one page of three lines stands in, which is type 7 for kind 1
    // and type 11 for kind 0.
    if (count <= 0) g_win.pages.push_back(FieldWinPage{normal, 0, 3, 0});
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = EmuGetMessagePage(i);
        // A missing record ends the list; the pages read before it stay.
        if (r == nullptr) break;
        const uint8_t lines = r[3] != 0 ? r[2] : static_cast<uint8_t>(UiMesWindowLinesPerPage(i));
        g_win.pages.push_back(FieldWinPage{normal, r[1], lines, r[3]});
    }
    g_win.pageIndex = 0;
    g_win.alternate = message == kAlwaysAlternateMessage || kPlacementByte.Get() != 1;
    g_win.message = message;
    EmuMarkProgressForMessage(message);
}

// Leaves the screens open. With the list empty, a page setup finds no type and a face is ignored.
void UiFieldWinResetPages() {
    g_win.pages.clear();
    g_win.pageIndex = 0;
}

void UiFieldWinCreate(int type) {
    if (!ValidType(type)) return;
    // A handle whose screen has gone does not count, so the window is created again.
    if (g_win.windowHandles[type] >= 0 && UiGetScreen(g_win.windowHandles[type]) != nullptr) return;
    const int handle = UiCreateScreen(kFirstWindowRow + type, -1, nullptr, kWindowPriority);
    // Failure is stored as -1, which makes Window answer null.
    g_win.windowHandles[type] = handle > 0 && UiGetScreen(handle) != nullptr ? handle : -1;
}

void UiFieldWinSetupPage() {
    // An index past the list gives -1, so no window is laid out.
    const int type = g_win.pageIndex < static_cast<int>(g_win.pages.size()) ? FieldWinTypeOfPage(g_win.pages[size_t(g_win.pageIndex)]) : -1;
    if (type != g_win.currentType) {
        // The test is on the new type: going from 0 to 7 keeps window 0 for reuse, while going
        // from 7 to 0 destroys window 7.
        if (type != 7 && type != 8 && type != 10 && ValidType(g_win.currentType))
            DestroyHandle(&g_win.windowHandles[g_win.currentType]);
        UiFieldWinCreate(type);
    }
    g_win.currentType = type;
    // Closing a page destroys the frame, so the next page needs a new one.
    if (g_win.frame < 0) g_win.frame = UiCreateScreen(kFrameRow, -1, nullptr, kWindowPriority);
    g_win.choiceCursorShown = false;
    g_win.pageCursorShown = false;
    if (IUiFlbCommonFieldWin_Msg* msg = Window(type)) {
        LayOut(type, msg);
        HideOverlay();
        InstallChoiceGroup(type, msg);
        return;
    }
    // The icons are hidden even without a window; UiFieldWinClose brings them back in either case.
    HideOverlay();
}

void UiFieldWinFillPage() {
    IUiFlbCommonFieldWin_Msg* msg = Window(g_win.currentType);
    if (msg == nullptr) return;
    for (int i = 0; i < msg->LineCount(); ++i) msg->SetLine(i, EmuGetMessageLine(i), EmuQueryMessageLine(i));
    for (int i = 0; i < msg->ChoiceCount(); ++i) msg->SetChoice(i, EmuGetMessageChoiceText(i), 0);
    // Follows the engine on every call, so choices open and close with its input state.
    msg->SetChoicesEnabled(EmuGetMessageChoiceInput() != 0);
}

void UiFieldWinSetFace(int n) {
    // Only a page whose record names a face takes one.
    if (g_win.pageIndex >= static_cast<int>(g_win.pages.size()) || g_win.pages[size_t(g_win.pageIndex)].face == 0) return;
    const char* path = UiFacePathL(n);
    // An unknown face leaves the present picture in place.
    if (path == nullptr) return;
    cBaseTexture* texture = UiGetPngTexture(path);  // null when it did not load: nothing shown
    IUiFlbCommonFieldWin_Msg* msg = Window(g_win.currentType);
    if (msg != nullptr && msg->Shape().face) msg->SetFace(g_win.windowHandles[g_win.currentType], texture);
}

void UiFieldWinShowFrame() {
    // The flag lets this be called every frame while the cursor is shown just once per page.
    if (g_win.pageCursor < 0 || g_win.pageCursorShown) return;
    UiShowScreen(g_win.pageCursor);
    g_win.pageCursorShown = true;
}

void UiFieldWinShowCursor() {
    if (g_win.choiceCursor < 0 || g_win.choiceCursorShown) return;
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->SelectGroup(0, -1);
    UiShowScreen(g_win.choiceCursor);
    if (g_win.currentType == 6 || g_win.currentType == 9) {
        // Types 6 and 9, the pages of two or three choices without lines, repeat the selection and
        // show: five calls leave the flag clear and the sixth sets it.
        if (++g_win.cursorRepeat > 5) g_win.choiceCursorShown = true;
    } else {
        g_win.choiceCursorShown = true;
    }
}

// Tests bit 0 of the tap state and marks no progress, unlike UiFieldWinTakeChoice, which tests bit
// 1. Taps on other screens give -1.
int UiFieldWinPeekChoice() {
    int handle = -1, tap = -1;
    const uint32_t state = UiGetActiveTap(&handle, &tap);
    IUiFlbCommonFieldWin_Msg* msg = Window(g_win.currentType);
    if ((state & 1) == 0 || msg == nullptr || handle != g_win.windowHandles[g_win.currentType]) return -1;
    return msg->ChoiceOfTap(tap);
}

int UiFieldWinTakeChoice() {
    int handle = -1, tap = -1;
    const uint32_t state = UiGetActiveTap(&handle, &tap);
    if ((state & 2) == 0) return -1;
    IUiFlbCommonFieldWin_Msg* msg = Window(g_win.currentType);
    const int choice = msg != nullptr && handle == g_win.windowHandles[g_win.currentType] ? msg->ChoiceOfTap(tap) : -1;
    // Also reached with -1, when the finished tap belongs to no choice of this window.
    EmuMarkProgressForChoice(g_win.message, choice);
    return choice;
}

// Works on registered taps, so it must follow the page setup. Type 1 is silent for message 1209,
// type 5 for 1210 and 1213.
void UiFieldWinSetChoiceTapSounds() {
    const int type = g_win.currentType;
    if (type != 1 && type != 5) return;
    IUiFlbCommonFieldWin_Msg* msg = Window(type);
    if (msg == nullptr) return;
    const int m = g_win.message;
    const bool silent = type == 1 ? m == 1209 : (m == 1210 || m == 1213);
    if (silent)
        msg->SilenceChoiceTaps(g_win.windowHandles[type]);
    else
        msg->SetChoiceTapSound(g_win.windowHandles[type]);
}

// On the last page nothing happens and the window stays up: with three pages the index goes 0, 1,
// 2 and stops.
void UiFieldWinNextPage() {
    if (g_win.pageIndex + 1 >= static_cast<int>(g_win.pages.size())) return;
    // Has to come before the setup, while currentType still names the old window.
    UiFieldWinClose();
    ++g_win.pageIndex;
    UiFieldWinSetupPage();
    UiFieldWinFillPage();
    UiFieldWinSetChoiceTapSounds();
}

void UiFieldWinClose() {
    const int type = g_win.currentType;
    IUiFlbCommonFieldWin_Msg* msg = Window(type);
    // Read before anything is torn down, since it decides about the tap group at the end.
    const bool hadChoices = msg != nullptr && ChoiceType(type) && msg->ChoiceCount() > 0;
    if (msg != nullptr) {
        if (ChoiceType(type)) {
            msg->UnregisterChoiceTaps(g_win.windowHandles[type]);
            DestroyHandle(&g_win.choiceCursor);
            g_win.choiceCursorShown = false;
            if (type == 6 || type == 9) g_win.cursorRepeat = 0;
        }
        if (PageCursorType(type)) {
            DestroyHandle(&g_win.pageCursor);
            g_win.pageCursorShown = false;
        }
        // Only hidden: a next page of the same type uses this window again without creating it.
        UiHideScreen(g_win.windowHandles[type]);
    }
    // Done without a window too, so a page of type -1 also gives up its frame and returns the
    // icons.
    DestroyHandle(&g_win.frame);
    UiNaviHintShow();
    UiPartyChangeShow();
    UiFieldMenuIconShow();
    UiDashShoesSetNoWindow(1);
    if (hadChoices) DeleteChoiceGroup();
}

void UiFieldWinCloseAll() {
    // Comes first because it finds the taps and cursors through the current window, which the loop
    // then destroys along with those kept from earlier pages.
    UiFieldWinClose();
    for (int& handle : g_win.windowHandles) DestroyHandle(&handle);
    // Without this, a next message of the same type would skip creating its window.
    g_win.currentType = -1;
    DeleteChoiceGroup();
}

}  // extern "C"
