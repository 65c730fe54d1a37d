/*
 * Runs the screen on which a party member takes, swaps or gives up a phantom beast, and writes the
 * choice straight into byte 30 of the character's record. MenuRunPhantomBeast makes the menu and
 * calls Step once a frame until the returned word has 2 in its top byte; the first Step builds the
 * screens, later ones serve either the list or the question asked when another character holds the
 * beast. On the list, touch, keys and flicks end in SelectRow, Decide or ChangeCharacter, which
 * update what is shown. Party position and character must be set before the first Step, since the
 * set-up draws from them.
 */
#include "menus/phantom_beast_menu.h"

#include <cstdio>
#include <cstring>

#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "render/picture.h"
#include "screens/common_panels.h"
#include "screens/config_album_screens.h"
#include "store/rom_views.h"
#include "screens/screen_panels.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kRootRow = 93;
constexpr int kArrowRow = 203;
constexpr int kRowRow = 46;
constexpr int kCursorRow = 216;
constexpr int kChangeRow = 47;
constexpr int kButtonRow = 181;
constexpr int kCharacterPanelRow = 263;
constexpr int kStatusRow = 10;
constexpr int kHighlightRow = 186;
constexpr uint32_t kTitleColour = 0xFF58D8E0;
constexpr uint32_t kSelectedColour = 0xFFF8D800;
// Its top byte is 1, which keeps it outside the 0x02000000 to 0x02FFFFFF range that ends the loop
// in MenuRunPhantomBeast.
constexpr uint32_t kRunning = 0x01000000;
// Bit 15 of auxWord1 tells Step to finish and is stripped from the result; the low bit goes out in
// the returned word.
constexpr uint16_t kDone = 0x8000;
constexpr uint16_t kDoneToMain = 0x8001;
// Stored in the record when no beast is held. The unequip row carries the same value as its beast,
// so a search for the holder of 255 would find a character without one.
constexpr int kNoBeast = 255;
constexpr int kHeldBeast = 30;  // record byte
constexpr int kUnequipText = 73;
constexpr int kNotOwnedText = 265;
constexpr int kVisibleRows = 5;
constexpr const char* kRowLabel0 = "MES_LC_hcamp_str_table588_Ins0000";
constexpr const char* kRowLabel = "MES_LC_h_magna_mes_Ins0000";
constexpr const char* kScrollPictures[] = {"IMG_Scrollbar_00_Ins0000",   "IMG_Scrollbase_00_Ins0000",
                                           "IMG_Scrollbase_01_Ins0000",  "IMG_Scrollbase_02_Ins0000",
                                           "IMG_ScrollFrame_00_Ins0000", "IMG_ScrollFrame_01_Ins0000",
                                           "IMG_ScrollFrame_02_Ins0000", "IMG_ScrollFrame_03_Ins0000",
                                           "IMG_ScrollFrame_04_Ins0000"};

// The row and scroll callbacks get no menu pointer, so they use this one and do nothing while it
// is null. It is cleared only by the menu it points to, so the end of one menu cannot wipe the
// pointer of another.
cPhantomBeastMenu* g_menu = nullptr;

// Turns both failures, a negative handle and a handle without a screen object, into -1, so callers
// have a single value to test.
int Screen(int row, int parent, const char* anchor, uint32_t priority) {
    const int h = UiCreateScreen(row, parent, anchor, priority);
    return h >= 0 && UiGetScreen(h) != nullptr ? h : -1;
}

void DeleteTexture(cBaseTexture*& texture) {
    delete texture;
    texture = nullptr;
}

const char* Label(int id) {
    const char* label = UiMesLabelById(id, 1);
    return label != nullptr ? label : "";
}

}  // namespace

// Maps a list row, counted without the unequip row, to a place in the beast order. Thirty rows
// cover 31 places because 22 and 26 share a row: row 22 gives 26 once the beast at 26 is owned,
// and 22 otherwise. Rows 0-21 and 23-25 keep their number and later ones skip the shared place, so
// 26 gives 27 and 29 gives 30. A row outside 0-29 gives 255.
int MenuPhantomBeastRowPosition(int r) {
    if (r < 0 || r > 29) return 255;
    if (r < 22) return r;
    if (r == 22) {
        MenuGameData* data = MenuGameData::Get();
        return data != nullptr && data->HasPhantomBeast(MenuPhantomBeastFromOrder(26)) ? 26 : 22;
    }
    if (r <= 25) return r;
    return r + 1;
}

extern "C" {
// Code 0 only moves the selection. Code 2 selects first and then decides, because Decide works on
// selectedRow and takes no index. The index can serve as the row number since Init adds every row
// to the group in order, even one whose screen failed.
bool MenuPhantomBeastRowKeys(int32_t user, int code, int index, int screen, int tapId) {
    (void)user;
    (void)screen;
    (void)tapId;
    if (g_menu == nullptr || index < 0 || index >= cPhantomBeastMenu::kRows) return false;
    if (code == 0) {
        g_menu->SelectRow(index);
    } else if (code == 2) {
        g_menu->SelectRow(index);
        g_menu->Decide();
    }
    return false;
}

// Stores the opposite of atRest; ListStep reads the result to ignore a row tap completed while the
// list still moves.
void MenuPhantomBeastListMoving(bool atRest, int32_t user) {
    (void)user;
    if (g_menu != nullptr) g_menu->listMoving = atRest ? 0 : 1;
}
}

// ---------------------------------------------------------------------------- rows

cPhantomBeastItem::~cPhantomBeastItem() { Release(); }

// Row 0 has its text in a different instance from the other rows, so Highlight has to ask here
// which one to recolour.
const char* cPhantomBeastItem::LabelInstance() const { return row == 0 ? kRowLabel0 : kRowLabel; }

// Ownership is read once, here, and fixes the row's kind, position and label. Later changes of
// equipment alter only the faces, stars and status, so a beast gained while the menu is open would
// not turn its row into an owned one.
void cPhantomBeastItem::Create(int root, int index) {
    row = index;
    handle = root != -1 ? Screen(kRowRow, root, "COMMON_Common_PhantomBeast_Ins0000", 0x800005) : -1;
    screenObject = handle != -1 ? UiGetScreen(handle) : nullptr;
    if (handle != -1) {
        const int t = UiAddTapExAt(handle, 2, "TAP_Ins0000", -1, -1, "COMMON_Common_anime_Btn_009_On_Ins0000", -1, nullptr, 0);
        tap = t >= 0 ? t : -1;
    }
    MenuGameData* data = MenuGameData::Get();
    if (row == 0) {
        kind = kUnequip;
        position = beast = 255;
        UiSetInstanceLabel(handle, kRowLabel0, Label(kUnequipText));
        UiShowInstance(handle, kRowLabel0);
        UiHideInstance(handle, kRowLabel);
    } else {
        position = MenuPhantomBeastRowPosition(row - 1);
        beast = MenuPhantomBeastFromOrder(position);
        const bool owned = data != nullptr && data->HasPhantomBeast(beast);
        kind = owned ? kOwned : kNotOwned;
        UiSetInstanceLabel(handle, kRowLabel, Label(owned ? PhantomBeastDataRef(beast).GetNameMessageId() : kNotOwnedText));
        UiShowInstance(handle, kRowLabel);
        UiHideInstance(handle, kRowLabel0);
    }
    if (handle != -1) {
        crystal = GfxLoadPng("Graphic/Ui/ICON/Ico_Crystal_00.png");
        star = GfxLoadPng("Graphic/Ui/ICON/Ico_Star_00.png");
        UiSetInstanceTexture(handle, "NULL_IMG_Ico_Crystal_00_Ins0000", crystal);
        UiSetInstanceTexture(handle, "NULL_STAR_Ins0000", star);
    }
    ShowIcons();
}

// Shows the star on every owned row as a starting state; ShowStars later narrows it to the beasts
// fully taught to the current character.
void cPhantomBeastItem::ShowIcons() {
    if (handle == -1) return;
    if (kind == kUnequip) {
        UiHideInstance(handle, "NULL_IMG_Ico_Crystal_00_Ins0000");
        UiHideInstance(handle, "NULL_STAR_Ins0000");
    } else if (kind == kOwned) {
        UiShowInstance(handle, "NULL_IMG_Ico_Crystal_00_Ins0000");
        UiShowInstance(handle, "NULL_STAR_Ins0000");
    } else {
        UiShowInstance(handle, "NULL_IMG_Ico_Crystal_00_Ins0000");
        UiHideInstance(handle, "NULL_STAR_Ins0000");
    }
}

// Runs from Cleanup and again from the destructor, so the handles go back to -1 and the textures
// to null to make the second call harmless. The tap is removed while its screen still exists.
void cPhantomBeastItem::Release() {
    DeleteTexture(crystal);
    DeleteTexture(star);
    if (UiGetMgr() != nullptr && handle != -1) {
        if (tap != -1) UiRemoveTap(handle, tap);
        UiDestroyScreen(handle);
    }
    tap = handle = -1;
    screenObject = nullptr;
}

// ---------------------------------------------------------------------------- list

void cPhantomBeastMenu::cUiList::Update() {
    if (listActive == 0) return;
    CPartsMultiList::Update();
    PlaceScrollBar();
    // Reports changes only: reportedMoving remembers the last report, so the callback gets false
    // once when movement begins and true once when the list is idle again. Dragging, coasting and
    // snapping count as one movement, and passing from one to the next reports nothing.
    switch (previousState) {
    case kIdle:
        if (reportedMoving != 0) {
            reportedMoving = 0;
            if (scrollCallback != nullptr) scrollCallback(true, scrollUserData);
        }
        break;
    case kDragging:
    case kCoasting:
    case kSnapping:
        if (reportedMoving == 0) {
            reportedMoving = 1;
            if (scrollCallback != nullptr) scrollCallback(false, scrollUserData);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------- menu

cPhantomBeastMenu::cPhantomBeastMenu() : cGradation(0) {
    UiResetAllTaps();
    items = new cPhantomBeastItem[kRows];
}

cPhantomBeastMenu::~cPhantomBeastMenu() {
    delete[] items;
    if (g_menu == this) g_menu = nullptr;
}

// Runs one frame and returns kRunning or the final word. The exit tests come after the state's
// work and the frame wait, so a choice made in that same frame is already in the record when the
// menu closes.
uint32_t cPhantomBeastMenu::Step(uint8_t* parameters) {
    if (initialised == 0) {
        previousInterrupt = cInterrupt::SetCurrent(this);
        data = MenuGameData::Get();
        // The block starts with the runner's parameter record, kept for the menu base.
        optionTree = nullptr;
        if (parameters != nullptr) std::memcpy(&optionTree, parameters, sizeof optionTree);
        g_menu = this;
        Init();
        initialised = 1;
    }
    AppUpdateKeyRepeat();
    keyFlags = MenuKeyFlags();
    switch (menuState) {
    case kStart: nextState = kList; break;
    case kList: ListStep(); break;
    case kConfirm: ConfirmStep(); break;
    default: break;
    }
    WaitFrame(true);
    // The states write nextState and it takes effect only here, so a question opened during
    // ListStep is first served by ConfirmStep in the next frame.
    menuState = nextState;
    // Read in both states, so the cancel key also leaves the whole menu from the question. An
    // unanswered question has changed no record, since only ConfirmYes clears the holder's. An
    // expired timer is tested afterwards and replaces this code with kDone.
    if (InputDevicesGet()->IsButtonDown(UiCancelInputSlot(), true) != 0) auxWord1 = kDoneToMain;
    timerExit = MenuGameData::IsTimerExpired(0) ? 1 : 0;
    if (timerExit != 0) auxWord1 = kDone;
    if ((auxWord1 & 0x8000) == 0) return kRunning;
    // Only the timer exit fades here, and it does so while the screens still exist, before Cleanup
    // destroys them.
    if (timerExit != 0) {
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    Cleanup();
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    if (g_menu == this) g_menu = nullptr;
    // The mask drops bits 15 and 9, then bit 9 is set to mark the word as final. 0x8001 becomes
    // 0x0201 and 0x8000 becomes 0x0200 in the upper half; auxWord0 fills the lower half.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

// The order matters: the root comes first because the other parts are attached to it, the rows
// come before the list because its pitch and cell are taken from row 0, and the taps come before
// the groups that refer to them. A part that cannot be made stays at -1 and the rest carries on;
// when the root is reported as failed, the menu ends within the same Step.
void cPhantomBeastMenu::Init() {
    const int made = UiCreateScreen(kRootRow, -1, nullptr, 0x800006);
    if (MenuScreenFailed(made, "phantom beast")) {
        // Nothing could be chosen: back to the main menu as the back key would.
        auxWord1 = kDoneToMain;
        return;
    }
    root = made >= 0 && UiGetScreen(made) != nullptr ? made : -1;
    if (cUiFlbBase* screen = UiGetScreen(root)) {
        if (auto* own = dynamic_cast<cUiFlbFieldMenuPhantomBeast*>(screen)) own->ownHandle = root;
        screen->Update();
    }
    UiSetInstanceTextColour(root, "MES_CC_hcamp_str_table848_Ins0000", kTitleColour);
    const char* arrowAnchors[2] = {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"};
    int32_t* characterTaps[2] = {&previousTap, &nextTap};
    const char* characterTapNames[2] = {"TAP_Ins0020", "TAP_Ins0021"};
    for (int i = 0; i < 2; ++i) {
        arrows[i] = root != -1 ? Screen(kArrowRow, root, arrowAnchors[i], 0x800007) : -1;
        if (arrows[i] != -1) UiHideScreen(arrows[i]);
        const int t = root != -1 ? UiAddTapEx(root, 2, characterTapNames[i], arrows[i], -1, -1, nullptr, 0) : -1;
        *characterTaps[i] = t >= 0 ? t : -1;
    }
    background = root != -1 ? Screen(UiGetBackgroundScreenId(), root, "COMMON_Common_Bg_Ins0000", 0x800002) : -1;
    for (int i = 0; i < kRows; ++i) items[i].Create(root, i);

    list.SetRowPitchFromInstance(items[0].handle, "AREA_Ins0000");
    UiCommonListSetup setup{};
    setup.hitScreen = root;
    setup.hitName = "AREA_Ins0000";
    setup.cellScreen = items[0].handle;
    setup.cellName = "AREA_Ins0000";
    setup.barScreen = root;
    setup.thumbName = "IMG_Scrollbar_00_Ins0000";
    setup.trackName = "AREA_Ins0001";
    setup.visibleRows = kVisibleRows;
    setup.visibleColumns = 1;
    setup.totalRows = kRows;
    setup.totalColumns = 1;
    if (root != -1) list.SetupFromRecord(setup);
    list.SetScrollCallback(MenuPhantomBeastListMoving, 0);

    listCursor = root != -1 ? Screen(kCursorRow, root, nullptr, 0x800007) : -1;
    if (listCursor != -1) UiSetScreenScissor(listCursor, root, "SCISSOR_Ins0000", root, "SCISSOR_Ins0001");
    changePanel = root != -1 ? Screen(kChangeRow, root, "COMMON_Common_PhantomBeast_change_Ins0000", 0x800009) : -1;
    if (cUiFlbBase* panel = UiGetScreen(changePanel)) panel->Update();
    const char* buttonAnchors[2] = {"COMMON_Common_anime_Btn_004_On_Ons0000", "COMMON_Common_anime_Btn_004_On_Ons0001"};
    const char* buttonTaps[2] = {"TAP_Ins0000", "TAP_Ins0001"};
    int32_t* confirmTaps[2] = {&yesTap, &noTap};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = Screen(kButtonRow, -1, nullptr, 0x80000A);
        if (buttons[i] != -1) UiHideScreen(buttons[i]);
        const int t = changePanel != -1 ? UiAddTapExAt(changePanel, 2, buttonTaps[i], buttons[i], -1, buttonAnchors[i], -1, nullptr, 0) : -1;
        *confirmTaps[i] = t >= 0 ? t : -1;
    }
    characterPanel = root != -1 ? Screen(kCharacterPanelRow, root, "COMMON_Common_CharaInfo_PhantomBeast_Ins0000", 0x800003) : -1;
    if (characterPanel != -1) {
        panelCursor = Screen(kCursorRow, characterPanel, "COMMON_Common_anime_Cur_S_Ins0000", 0x800005);
        statusPanel = Screen(kStatusRow, characterPanel, "COMMON_Common_Status_Ins0000", 0x800004);
        for (int h : {panelCursor, statusPanel})
            if (h != -1) UiSetScreenScissor(h, root, "SCISSOR_Ins0100", root, "SCISSOR_Ins0101");
        // Flicks on the character panel come back to this menu through the listener, so the panel
        // must not outlive it; Cleanup destroys the panel before the final word is returned.
        if (auto* flick = dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(characterPanel))) {
            flick->listener = this;
            for (int tap : {previousTap, nextTap})
                if (tap != -1) flick->AddGuardedTap(root, tap);
        }
        UiSetScreenScissor(characterPanel, root, "SCISSOR_Ins0100", root, "SCISSOR_Ins0101");
    }
    if (root != -1) SetTouchGuard(root, "SCISSOR_Ins0001");

    ShowFace();
    RefreshStatus();
    Highlight(selectedRow);
    ShowDetail();
    // Indexed by character number over the same 0-13 range that FindHolder searches. They must be
    // loaded before ShowHolderFaces, which hands them to the rows.
    for (int i = 0; i < 14; ++i) {
        const char* path = UiFacePathS(i);
        smallFaces[i] = path != nullptr ? GfxLoadPng(path) : nullptr;
    }
    ShowHolderFaces();
    ShowStars();
    ShowList();
    if (changePanel != -1) UiHideScreen(changePanel);
    for (int tap : {yesTap, noTap})
        if (tap != -1) UiDisableTap(changePanel, tap);

    // Group 0 holds the rows, 1 and 2 the character buttons and 3 the yes and no buttons.
    // ConfirmStep, CloseConfirm, Highlight and HideChangePanel rely on these numbers.
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) {
        groups->SetGroup(1, UiNewTapPassiveButton(root, previousTap, 0x200));
        groups->SetGroup(2, UiNewTapPassiveButton(root, nextTap, 0x100));
        cTapGroupTable* confirm = UiNewTapGroupTable(2, 1);
        confirm->AddEntry(changePanel, yesTap);
        confirm->AddEntry(changePanel, noTap);
        confirm->SetButtonMasks(0, 0, 0x40, 0x80);
        groups->SetGroup(3, confirm);
        cTapGroupTable* rows = UiNewTapGroupTable(1, 1);
        for (int i = 0; i < kRows; ++i) rows->AddEntry(items[i].handle, items[i].tap);
        rows->callback = MenuPhantomBeastRowKeys;
        groups->SetGroup(0, rows);
        groups->SelectGroup(0, -1);
    }
}

void cPhantomBeastMenu::ListStep() {
    list.Update();
    if (UiIsScreenShown(root) != 0) {
        for (int i = 0; i < kRows; ++i) {
            if (items[i].handle == -1) continue;
            // Each row is placed from the scroll offset every frame: with a pitch of 40 and
            // scrollY at 100, row 3 goes to 220. The row screens would stay behind if the list
            // moved without this.
            UiSetScreenPos(items[i].handle, static_cast<int>(list.scrollX), static_cast<int>(list.scrollY + list.rowPitch * i));
        }
    }
    int screen = -1, tap = -1;
    const uint32_t active = UiGetActiveTap(&screen, &tap);
    const int touch = AppGetTouchState(0);
    int row = -1;
    for (int i = 0; i < kRows && tap != -1; ++i)
        if (items[i].handle == screen && items[i].tap == tap) row = i;
    if ((active & 2) != 0) {
        if (screen == root && tap == previousTap) {
            ChangeCharacter(1);
        } else if (screen == root && tap == nextTap) {
            // The row test comes last and needs a list at rest, so letting go at the end of a drag
            // does not decide.
            ChangeCharacter(0);
        } else if (listMoving == 0 && row != -1) {
            if (pressedSelected != 0) Decide();
            pressedSelected = 0;
        }
        UiResetAllTaps();
    } else if ((active & 1) != 0 && touch == kAppTouchStateDown && row != -1) {
        PressRow(row);
    }
    // The view follows the selection only in key mode. In touch mode this would pull the list back
    // whenever the player dragged the selected row out of sight.
    if (AppIsKeyInputMode() != 0)
        KeepSelectionVisible();
    else if ((AppGetButtonState()->held & 0xF0) != 0)
        AppSetKeyInputMode(1);
}

// Keeps the selected row within topRow to topRow + 5, scrolling no further than needed. With
// topRow 0, row 5 changes nothing and row 6 scrolls to 1; moving above the top row makes the
// selected row the new top.
void cPhantomBeastMenu::KeepSelectionVisible() {
    const int top = list.topRow;
    if (selectedRow >= top + 6)
        list.SetScrollPos(selectedRow - 5, 0);
    else if (selectedRow < top)
        list.SetScrollPos(selectedRow, 0);
}

// Makes a touch choice take two taps. With row 2 selected, pressing row 5 only selects it;
// pressing row 5 again sets pressedSelected, and ListStep calls Decide when that tap completes.
void cPhantomBeastMenu::PressRow(int row) {
    if (row < 0 || row >= kRows) return;
    if (row == selectedRow) {
        pressedSelected = 1;
        return;
    }
    pressedSelected = 0;
    SelectRow(row);
}

// Changes only the selection and what is shown for it, never a record. The row and position are
// stored before the drawing calls because ShowDetail reads them from the members.
void cPhantomBeastMenu::SelectRow(int row) {
    if (row < 0 || row >= kRows) return;
    selectedRow = row;
    selectedPosition = row == 0 ? 255 : items[row].position;
    Highlight(row);
    ShowSummonPicture(selectedPosition, items[row].kind == cPhantomBeastItem::kOwned);
    ShowDetail();
}

// Applies the selected row to the current character. Unequip stores 255 at once; an owned beast is
// equipped at once when nobody holds it, and nothing happens when this character already does. If
// another character holds it, only the question is opened and holder is kept for ConfirmYes. Rows
// of beasts not owned do nothing, nor does a character without a record.
void cPhantomBeastMenu::Decide() {
    const cPhantomBeastItem& item = items[selectedRow];
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return;
    switch (item.kind) {
    case cPhantomBeastItem::kUnequip:
        record[kHeldBeast] = kNoBeast;
        RefreshStatus();
        ShowHolderFaces();
        break;
    case cPhantomBeastItem::kOwned:
        holder = FindHolder(item.beast);
        if (holder == character) break;
        if (holder == 255) {
            Equip(item.beast);
            RefreshStatus();
            ShowHolderFaces();
            break;
        }
        // Held by another: ask first.
        HideList();
        FillChangeText();
        ShowChangePanel();
        nextState = kConfirm;
        break;
    default:
        break;
    }
}

void cPhantomBeastMenu::Equip(int beast) {
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return;
    record[kHeldBeast] = kNoBeast;
    record[kHeldBeast] = static_cast<uint8_t>(beast);
}

// Searches characters 0-13, whether or not they are in the party, and returns the first holder or
// 255. Do not pass 255 as the beast: it would match a character holding none.
int cPhantomBeastMenu::FindHolder(int beast) const {
    for (int c = 0; c < 14 && data != nullptr; ++c) {
        const uint8_t* record = data->Record(c);
        if (record != nullptr && record[kHeldBeast] == beast) return c;
    }
    return 255;
}

// ListStep does not run in this state, so the list neither scrolls nor takes taps behind the
// question. The character button groups are switched off again every frame, and CloseConfirm
// switches them back on.
void cPhantomBeastMenu::ConfirmStep() {
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (groups != nullptr) {
        groups->SetGroupEnabled(1, false);
        groups->SetGroupEnabled(2, false);
        if ((AppIsKeyInputMode() != 0 || (AppGetButtonState()->pressed & 0xF0) != 0) && groups->GetCurrentGroup() != 3)
            groups->SelectGroup(3, 0);
    }
    int screen = -1, tap = -1;
    const uint32_t active = UiGetActiveTap(&screen, &tap);
    if ((active & 2) == 0) return;
    if (screen == changePanel && tap == yesTap)
        ConfirmYes();
    else if (screen == changePanel && tap == noTap)
        CloseConfirm();
    UiResetAllTaps();
}

// Takes the beast from its holder first, so that the second call of Decide finds no holder and
// equips it. Without that step Decide would find the same holder and ask again instead.
void cPhantomBeastMenu::ConfirmYes() {
    if (data != nullptr && holder != 255)
        if (uint8_t* record = data->Record(holder)) record[kHeldBeast] = kNoBeast;
    Decide();
    CloseConfirm();
}

// Ends the question for both answers. After a yes it runs behind Decide, so the state set here is
// the one that stands.
void cPhantomBeastMenu::CloseConfirm() {
    ShowList();
    HideChangePanel();
    nextState = kList;
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) {
        groups->SetGroupEnabled(1, true);
        groups->SetGroupEnabled(2, true);
    }
    UiResetAllTaps();
}

// Walks the four party positions in a ring: direction 1 goes back by adding 3, so 0 leads to 3,
// and other values go forward, so 3 leads to 0. Positions without a record, or whose record[0] is
// 12 or more, are passed over. The fourth step comes back to the starting position. With fewer
// than two members nothing changes. The selected row is kept and its details are redrawn for the
// new character.
void cPhantomBeastMenu::ChangeCharacter(int direction) {
    if (data == nullptr) return;
    uint8_t members[4] = {255, 255, 255, 255};
    if (data->GetPartyMembers(members) < 2) return;
    int position = partyPosition;
    for (int step = 0; step < 4; ++step) {
        position = (position + (direction == 1 ? 3 : 1)) % 4;
        const int member = data->GetPartyMember(position);
        const uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        if (record == nullptr || record[0] >= 12) continue;
        partyPosition = position;
        character = member;
        break;
    }
    ShowFace();
    RefreshStatus();
    ShowDetail();
    ShowStars();
}

void cPhantomBeastMenu::RefreshStatus() {
    common.MenuFillCharacterPanel(dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(statusPanel)), character, false);
}

// Destroys the old highlight and makes a new one attached to the chosen row, so that it travels
// with the row as the list scrolls. Every label is set back to white first, which saves
// remembering the previous row. The group cursor is moved as well, so keys continue from a row
// chosen by touch.
void cPhantomBeastMenu::Highlight(int row) {
    if (highlight != -1) UiDestroyScreen(highlight);
    highlight = -1;
    for (int i = 0; i < kRows; ++i)
        if (items[i].handle != -1) UiSetInstanceTextColour(items[i].handle, items[i].LabelInstance(), 0xFFFFFFFF);
    if (row < 0 || row >= kRows) return;
    const cPhantomBeastItem& item = items[row];
    if (item.handle != -1) {
        highlight = Screen(kHighlightRow, item.handle, "COMMON_Common_anime_Btn_009_On_Ins0000", 0x800006);
        if (listCursor != -1) UiAnchorScreen(listCursor, item.handle, "COMMON_Common_anime_Cur_S_Ins0000");
        if (highlight != -1) UiSetScreenScissor(highlight, root, "SCISSOR_Ins0000", root, "SCISSOR_Ins0001");
        UiSetInstanceTextColour(item.handle, item.LabelInstance(), kSelectedColour);
    }
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->SetGroupCursor(0, row);
}

// The stats are recomputed before the screen is looked up, so they are brought up to date even
// when there is nothing to draw on. Details appear only for an owned beast.
void cPhantomBeastMenu::ShowDetail() {
    if (data != nullptr) data->ComputeCharacterStats(character);
    auto* screen = dynamic_cast<cUiFlbFieldMenuPhantomBeast*>(UiGetScreen(root));
    if (screen == nullptr) return;
    const cPhantomBeastItem& item = items[selectedRow];
    if (item.kind == cPhantomBeastItem::kOwned && selectedPosition != 255) {
        screen->ShowSummary(selectedPosition);
        screen->ShowLearnList(data, selectedPosition, character);
    } else {
        screen->HideDetail();
    }
}

// Hides the old picture before any test, so a row without a picture, or one not owned, leaves the
// place empty. Unlike the faces, this texture is not kept in a member or deleted by the menu.
void cPhantomBeastMenu::ShowSummonPicture(int position, bool owned) {
    UiHideInstance(root, "NULL_PB_Ins0000");
    if (!owned || position > 30) return;
    const char* path = UiSummonPicturePath(position);
    cBaseTexture* picture = path != nullptr ? UiGetPngTexture(path) : nullptr;
    if (picture == nullptr) return;
    UiSetInstanceTexture(root, "NULL_PB_Ins0000", picture);
    UiShowInstance(root, "NULL_PB_Ins0000");
}

// Picture 15 replaces the character's own when bit 0x20 of record[20] is set. Without a record or
// panel the earlier face stays, because the checks come before the delete.
void cPhantomBeastMenu::ShowFace() {
    const uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr || characterPanel == -1) return;
    DeleteTexture(face);
    const char* path = UiFacePathM((record[20] & 0x20) != 0 ? 15 : character);
    face = path != nullptr ? GfxLoadPng(path) : nullptr;
    UiSetInstanceTexture(characterPanel, "NULL_FACE_M_Ins0000", face);
}

void cPhantomBeastMenu::ShowHolderFaces() {
    for (int i = 0; i < kRows; ++i) UiHideInstance(items[i].handle, "NULL_FACE_S_Ins0000");
    // Starts at 1 because the unequip row's beast is 255, which would match any character holding
    // nothing and put a face on that row.
    for (int i = 1; i < kRows; ++i) {
        const int c = FindHolder(items[i].beast);
        if (c == 255 || items[i].handle == -1) continue;
        UiSetInstanceTexture(items[i].handle, "NULL_FACE_S_Ins0000", smallFaces[c]);
        UiShowInstance(items[i].handle, "NULL_FACE_S_Ins0000");
    }
}

// The stars depend on the current character as well as on ownership, so this has to run again
// after each change of character.
void cPhantomBeastMenu::ShowStars() {
    for (int i = 0; i < kRows; ++i) {
        if (items[i].handle == -1) continue;
        UiHideInstance(items[i].handle, "NULL_STAR_Ins0000");
        if (items[i].kind == cPhantomBeastItem::kOwned && MenuBeastFullyTaught(items[i].beast, character))
            UiShowInstance(items[i].handle, "NULL_STAR_Ins0000");
    }
}

// Switches the taps off along with the row screens, so that hidden rows cannot be chosen behind
// the question. ShowList must undo each of these steps.
void cPhantomBeastMenu::HideList() {
    for (int i = 0; i < kRows; ++i) {
        if (items[i].handle == -1) continue;
        UiHideScreen(items[i].handle);
        UiDisableTap(items[i].handle, items[i].tap);
    }
    if (highlight != -1) UiHideScreen(highlight);
    if (listCursor != -1) UiHideScreen(listCursor);
    for (const char* name : kScrollPictures) UiHideInstance(root, name);
}

void cPhantomBeastMenu::ShowList() {
    for (int i = 0; i < kRows; ++i) {
        if (items[i].handle == -1) continue;
        UiShowScreen(items[i].handle);
        UiEnableTap(items[i].handle, items[i].tap);
    }
    if (highlight != -1) UiShowScreen(highlight);
    if (listCursor != -1) UiShowScreen(listCursor);
    for (const char* name : kScrollPictures) UiShowInstance(root, name);
}

// Blocks the previous and next taps and the panel's flicks as well. ConfirmYes equips whoever is
// the current character, so a change of character while the question is open would give the beast
// to someone the question did not name.
void cPhantomBeastMenu::ShowChangePanel() {
    if (changePanel != -1) UiShowScreen(changePanel);
    UiEnableTap(changePanel, yesTap);
    UiEnableTap(changePanel, noTap);
    UiDisableTap(root, previousTap);
    UiDisableTap(root, nextTap);
    UiDisableScreenInput(characterPanel);
}

void cPhantomBeastMenu::HideChangePanel() {
    if (changePanel != -1) UiHideScreen(changePanel);
    UiDisableTap(changePanel, yesTap);
    UiDisableTap(changePanel, noTap);
    UiEnableTap(root, previousTap);
    UiEnableTap(root, nextTap);
    UiEnableScreenInput(characterPanel);
    // Both cursors come from the same screen row. The list cursor, hidden during the question,
    // resumes one frame past the panel cursor's current frame.
    if (listCursor != -1 && panelCursor != -1) {
        cUiFlbBase* other = UiGetScreen(panelCursor);
        if (other != nullptr) UiSetScreenFrame(listCursor, other->GetCurrentFrame() + 1);
    }
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->SelectGroup(0, -1);
}

// Needs holder as set by Decide. Earlier arguments are cleared first, or they would pile up from
// one question to the next. The order of the pushes is the order of the arguments: beast, holder,
// holder again, then the current character.
void cPhantomBeastMenu::FillChangeText() {
    const char* name = "MES_LT_hcamp_str_table860_Ins0000";
    UiClearInstanceTextArgs(changePanel, name);
    const int beast = items[selectedRow].beast;
    UiPushInstanceMessageArg(changePanel, name, UiMesRemapId(PhantomBeastDataRef(beast).GetNameMessageId(), 1));
    char holderName[64] = {};
    char ownName[64] = {};
    if (holder != 255) AppCopyCharacterName(holder, holderName, sizeof holderName);
    AppCopyCharacterName(character, ownName, sizeof ownName);
    UiPushInstanceTextArg(changePanel, name, holderName);
    UiPushInstanceTextArg(changePanel, name, holderName);
    UiPushInstanceTextArg(changePanel, name, ownName);
}

// Takes things down from the users to what they use: the groups before their taps, the taps before
// their screens, and the root last. Every handle is then set to -1 and the textures are deleted
// through DeleteTexture, which leaves null pointers.
void cPhantomBeastMenu::Cleanup() {
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteAllGroups();
    for (int i = 0; i < kRows; ++i) items[i].Release();
    const bool ui = UiGetMgr() != nullptr;
    if (ui) {
        if (previousTap != -1) UiRemoveTap(root, previousTap);
        if (nextTap != -1) UiRemoveTap(root, nextTap);
        if (yesTap != -1) UiRemoveTap(changePanel, yesTap);
        if (noTap != -1) UiRemoveTap(changePanel, noTap);
    }
    previousTap = nextTap = yesTap = noTap = -1;
    RemoveTouchGuard();
    if (ui) {
        for (int h : {listCursor, panelCursor, arrows[0], arrows[1], highlight, buttons[0], buttons[1], statusPanel,
                      characterPanel, changePanel, background, root})
            if (h != -1) UiDestroyScreen(h);
    }
    listCursor = panelCursor = arrows[0] = arrows[1] = highlight = buttons[0] = buttons[1] = -1;
    statusPanel = characterPanel = changePanel = background = root = -1;
    for (cBaseTexture*& t : smallFaces) DeleteTexture(t);
    DeleteTexture(face);
}

// Passes 1 on as a step back through the party and anything else as a step forward, the same
// values the two character buttons use.
void cPhantomBeastMenu::OnFlickPage(int direction) { ChangeCharacter(direction == 1 ? 1 : 0); }

bool cPhantomBeastMenu::OnFlickSettle(int direction) {
    (void)direction;
    return false;
}

void cPhantomBeastMenu::OnFlickBegin() { EnableTouchGuard(); }

// Resetting the taps keeps a touch that belonged to the flick from also counting as a tap on a
// button.
void cPhantomBeastMenu::OnFlickEnd() {
    DisableTouchGuard();
    UiResetAllTaps();
}

// Only the two lowest bits of the operand are used, as the party position: 6 gives position 2. The
// parameter block is all zero, so the option tree that Step copies from it is null. Step waits for
// a frame itself, so the loop needs no wait of its own.
uint32_t MenuRunPhantomBeast(int operand) {
    auto* menu = new cPhantomBeastMenu();
    menu->partyPosition = operand & 3;
    MenuGameData* data = MenuGameData::Get();
    menu->character = data != nullptr ? data->GetPartyMember(menu->partyPosition) : 0;
    uint8_t parameters[144] = {};
    uint32_t word = 0;
    do {
        word = menu->Step(parameters);
    } while (word < 0x02000000u || word > 0x02FFFFFFu);
    delete menu;
    return word;
}
