// The character menus' windows: numbers that are written only when they change, the gauge
// that slides the classic window down while it fills, and the tab pieces of the New layout.
#include "battle_ui/char_menu_view.h"

#include <algorithm>
#include <cstdio>

#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_views.h"
#include "store/menu_game_data.h"
#include "store/param_record.h"
#include "render/char_sheets.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

using View = cBattleCommand::cCharMenu::cView;
using ViewNew = cBattleCommand::cCharMenu::cViewNew;

constexpr int kWindowRow = 105;
constexpr int kGaugeRow = 107;
constexpr int kNewWindowRow = 146;
constexpr int kTabRow = 145;
constexpr int kBlinkRow = 148;
constexpr int kNewGaugeRow = 149;
constexpr int kSwordGaugeRow = 135;
constexpr uint32_t kWindowPriority = 0x800100;
constexpr uint32_t kGaugePriority = 0x800180;
constexpr uint32_t kNewWindowPriority = 0x800184;
constexpr uint32_t kTabPriority = 0x800181;
constexpr uint32_t kActiveTabPriority = 0x800182;
constexpr uint32_t kBlinkPriority = 0x800183;
constexpr uint32_t kSwordGaugePriority = 0x800410;
constexpr uint32_t kLabelColour = 0xFF58D8E0;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFFF8D800;
// SetGauge takes values below this as a turn that is due, not as an empty gauge. Values from here
// up to 65535 count as filling.
constexpr int kGaugeFull = 256;

constexpr const char* kAnchors[4] = {"COMMON_Common_Battle_Cmd_Ins0011", "COMMON_Common_Battle_Cmd_Ins0021",
                                     "COMMON_Common_Battle_Cmd_Ins0031", "COMMON_Common_Battle_Cmd_Ins0041"};
constexpr const char* kMpGroup[4] = {"MES_LC_hcamp_str_table103_Ins0000", "MES_RC_maxmp_Ins0000", "MES_RC_mp_Ins0000",
                                     "MES_CC_hcamp_str_table557_Ins0001"};
constexpr const char* kHpLabel = "MES_LC_hcamp_str_table101_Ins0000";
constexpr const char* kGaugeInstance = "COMMON_Common_anime_Buttlegage_Ins0000";
constexpr const char* kButtonMenus[4] = {"Common_Common_Battle_ButtonMenu_Ins0000", "Common_Common_Battle_ButtonMenu_Ins0001",
                                         "Common_Common_Battle_ButtonMenu_Ins0002", "Common_Common_Battle_ButtonMenu_Ins0003"};
constexpr const char* kLongGauges[4] = {"COMMON_Common_anime_Buttlegage_L_Ins0000", "COMMON_Common_anime_Buttlegage_L_Ins0001",
                                        "COMMON_Common_anime_Buttlegage_L_Ins0002", "COMMON_Common_anime_Buttlegage_L_Ins0003"};
constexpr const char* kCharaMenus[4] = {"Common_Common_Battle_CharaMenu_Ins0000", "Common_Common_Battle_CharaMenu_Ins0001",
                                        "Common_Common_Battle_CharaMenu_Ins0002", "Common_Common_Battle_CharaMenu_Ins0003"};
constexpr const char* kBlinkInstance = "COMMON_Common_anime_CharaBlink_Ins0000";
constexpr const char* kOpenBody = "IMG_Win_Battle_Command_Bl_00_00_Ins0000";
constexpr const char* kQuietBody = "IMG_Win_Battle_Command_Bl_00_00_Ins0001";
constexpr const char* kClosedBody = "IMG_Win_Battle_Command_Br_00_00_Ins0000";
constexpr const char* kOpenHighlight = "IMG_Win_Battle_Command_Bl_00_01_Ins0000";
constexpr const char* kClosedHighlight = "IMG_Win_Battle_Command_Br_00_01_Ins0000";
constexpr const char* kLongGaugeBar = "IMG_Buttlegage_L_Ins0000";
constexpr const char* kStyleBase = "IMG_Ico_BattleGauge_Base_00_Ins0000";
constexpr const char* kStyleGray = "IMG_Ico_BattleGauge_Gray_00_Ins0000";
constexpr const char* kStyleYellow = "IMG_Ico_BattleGauge_Yellow_00_Ins0000";
constexpr const char* kStyleTrans = "IMG_Ico_BattleGauge_Trans_00_Ins0000";
constexpr int kPartySheetGraphic18 = 1;

// A slot outside 0 to 3 falls back to 0, which keeps the lookups in the four-entry name tables
// within bounds.
int SlotIndex(int slot) { return slot >= 0 && slot < 4 ? slot : 0; }

// The portrait picture of a character id; -1 none.
int PortraitOf(int character) {
    // Several ids share one picture, such as 18 to 28 on picture 10. Ids up to 63 without a rule
    // of their own, such as 29 or 40, get picture 0, while 255 gives -1 and so no portrait.
    if (character < 0 || character > 63) return -1;
    if (character <= 13) return character;
    if (character == 14) return 15;
    if (character == 15) return 18;
    if (character == 16 || character == 17) return 17;
    if (character >= 18 && character <= 28) return 10;
    if (character == 30 || character == 32 || character == 33) return 14;
    if (character >= 41 && character <= 47) return 20;
    return 0;
}

bool CanUseMagic(int character) {
    // Ids above 15 are answered here without asking the game data, and missing data also counts as
    // no magic.
    if (character < 0 || character > 15) return false;
    MenuGameData* data = MenuGameData::Get();
    return data != nullptr && data->CanUseMagic(character);
}

bool AutoBattle() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }

bool IsQueueFront(const cBattleCommand::cCharMenu& menu) {
    return menu.owner->model->QueueFront() == menu.slot;
}

void ShowOrHide(int handle, const char* name, bool shown) {
    if (shown) UiShowInstance(handle, name);
    else UiHideInstance(handle, name);
}

}  // namespace

std::string BCmdTabPieceName(const char* slot0Name, int slot) {
    // The slot digit is the second one after the marker, four characters on from its start. Slot 2
    // turns Bl_00_00 into Bl_02_00, leaving the second pair and the Ins number alone. A name
    // without a marker comes back unchanged.
    std::string name = slot0Name;
    for (const char* marker : {"Bl_", "Br_"}) {
        const size_t at = name.find(marker);
        if (at != std::string::npos && at + 4 < name.size()) {
            name[at + 4] = static_cast<char>('0' + SlotIndex(slot));
            break;
        }
    }
    return name;
}

// ---- touch areas ---------------------------------------------------------------------------

void BCmdTouchAreas::Add(const BCmdTouchArea* area) {
    // The list holds plain pointers and owns nothing, so an area must outlive its stay here. Null
    // and repeated areas are ignored, which lets Remove stop at the first match.
    if (area != nullptr && !Contains(area)) areas_.push_back(area);
}

bool BCmdTouchAreas::Remove(const BCmdTouchArea* area) {
    for (auto it = areas_.begin(); it != areas_.end(); ++it)
        if (*it == area) {
            areas_.erase(it);
            return true;
        }
    return false;
}

bool BCmdTouchAreas::Contains(const BCmdTouchArea* area) const {
    for (const BCmdTouchArea* a : areas_)
        if (a == area) return true;
    return false;
}

bool BCmdTouchAreas::HitTest(int x, int y) {
    bool hit = false;
    // The starting rectangle is empty, with right and bottom at -1, so a nameless area at the
    // front of the list cannot be hit.
    int left = 0, top = 0, right = -1, bottom = -1;
    // Each pass looks at the front area and moves it to the back. The loop goes on after a hit, so
    // the list has turned full circle and is in its old order at the end.
    for (size_t n = areas_.size(); n > 0; --n) {
        const BCmdTouchArea* area = areas_.front();
        std::rotate(areas_.begin(), areas_.begin() + 1, areas_.end());
        // An area without a name keeps the rectangle of the one before it.
        if (area->name != nullptr) UiGetInstanceBounds(area->screen, area->name, &left, &top, &right, &bottom);
        if (x >= left && x <= right && y >= top && y <= bottom) hit = true;
    }
    return hit;
}

// ---- the classic view ----------------------------------------------------------------------

View::cView(cCharMenu* owner) : cBattleCommandViewBase<cCharMenu>(owner) {}

View::~cView() = default;

const char* View::GetWaitGaugeName(int n) const {
    static constexpr const char* kNames[4] = {
        "COMMON_Common_Battle_MortalSword_wait_Ins0000", "COMMON_Common_Battle_MortalSword_wait_Ins0001",
        "COMMON_Common_Battle_MortalSword_wait_Ins0002", "COMMON_Common_Battle_MortalSword_wait_Ins0003"};
    return kNames[SlotIndex(n)];
}

bool View::Create() {
    // The window comes first because the gauge, the portrait and the tap all use its handle. Only
    // the tap's result is returned, so a missing gauge or portrait does not make Create fail.
    CreateWindow();
    CreateGauge();
    ShowPortrait();
    return RegisterTap();
}

void View::ShowMpGroup(bool shown) {
    for (const char* name : kMpGroup) ShowOrHide(handle, name, shown);
}

bool View::CreateWindow() {
    const int root = owner->owner->view->handle;
    // The slot picks the anchor in the main battle view under which the window is placed.
    if (!CreateScreen(kWindowRow, root, kAnchors[SlotIndex(Slot())], kWindowPriority)) return false;
    cBattleCommandUi* s = Screen();
    s->SetInstanceTextColour(kHpLabel, kLabelColour);
    s->SetInstanceTextColour(kMpGroup[0], kLabelColour);
    // Without game data the MP group keeps the state the new screen gave it.
    if (MenuGameData::Get() != nullptr) ShowMpGroup(CanUseMagic(Character()));
    if (Character() == 13) s->HideInstance("IMG_Scrollbar_00_Ins0000");
    s->Update();
    // A new window has no tap yet. RegisterTap stores an id only when it succeeds, so -1 keeps
    // meaning that there is none.
    tapId = -1;
    // Character 255 keeps the window closed; the gauge and the tab pieces test for the same value.
    if (Character() == 255) s->Close();
    else s->Open();
    return true;
}

bool View::CreateGauge() {
    // An earlier gauge is destroyed before a new one is made, and the pointer is cleared with the
    // handle so that nothing reaches the old screen.
    if (gauge.handle != -1) UiDestroyScreen(gauge.handle), gauge.handle = -1, gauge.screen = nullptr;
    if (!gauge.CreateScreen(kGaugeRow, handle, kGaugeInstance, kGaugePriority)) return false;
    gauge.Screen()->Update();
    if (Character() == 255) gauge.Close();
    else gauge.Open();
    return true;
}

bool View::ShowPortrait() {
    const int picture = PortraitOf(Character());
    const std::vector<cBaseTexture*>& portraits = owner->owner->view->portraits;
    // This covers characters without a picture, a picture list that is too short and a picture
    // that is not loaded. In each case the image in the window is left as it was.
    if (picture < 0 || static_cast<size_t>(picture) >= portraits.size() || portraits[static_cast<size_t>(picture)] == nullptr)
        return false;
    cBattleCommandUi* s = Screen();
    return s != nullptr && s->SetInstanceImage("NULL_SDCHARA_Ins0000", portraits[static_cast<size_t>(picture)]);
}

bool View::RegisterTap() {
    if (handle == -1) return false;
    const int id = UiAddTapEx(handle, kUiTapButton, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
    if (id < 0) return false;
    UiClearTapClip(handle, id);
    UiSetTapSounds(handle, id, kUiNoSound, kUiNoSound, kUiNoSound);
    tapId = id;
    return true;
}

void View::ApplyNumber(const char* instance, int value, int max, bool colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    UiSetInstanceText(handle, instance, text);
    if (!colour) return;
    // Zero is red, and up to an eighth of the maximum is yellow. The division drops the remainder,
    // so with a maximum of 100 the limit is 12: 12 turns yellow and 13 does not. A maximum below 8
    // gives no yellow at all.
    if (value == 0) UiSetInstanceTextColour(handle, instance, kRed);
    else if (value <= max / 8) UiSetInstanceTextColour(handle, instance, kYellow);
}

void View::SetHp(int hp, int max) {
    if (hp == shownHp) return;
    ApplyNumber("MES_RC_hp_Ins0000", hp, max, true);
    shownHp = hp;
}

void View::SetMaxHp(int max) {
    if (max == shownMaxHp) return;
    // The maximum itself is not coloured, so the limit passed as 0 is not read.
    ApplyNumber("MES_RC_maxhp_Ins0000", max, 0, false);
    shownMaxHp = max;
}

void View::SetMp(int mp, int max) {
    if (mp == shownMp) return;
    ApplyNumber("MES_RC_mp_Ins0000", mp, max, true);
    shownMp = mp;
}

void View::SetMaxMp(int max) {
    if (max != shownMaxMp) {
        ApplyNumber("MES_RC_maxmp_Ins0000", max, 0, false);
        shownMaxMp = max;
    }
    // The test uses the MP stored by SetMp, so that call has to come first for the two to agree.
    // The group is hidden only when both numbers are 0; for a character who cannot use magic and
    // has a number above 0 it is left as it is.
    if ((shownMp != 0 || max != 0) && CanUseMagic(Character())) ShowMpGroup(true);
    else if (shownMp == 0 && max == 0) ShowMpGroup(false);
}

void View::MoveWindow(int y) {
    if (cBattleCommandUi* s = Screen()) s->SetPosition(0, y);
}

void View::SetGauge(int value) {
    cCharMenu& menu = *owner;
    const int slot = Slot();
    // slideOffset is the window's resting place when closed, and 0 is its place when fully up.
    const int offset = static_cast<int>(slideOffset);
    const bool sub = Character() == 0 && BCmdIsByte3EE2Set() && GfxIsPartySheetKind18(slot) == kPartySheetGraphic18;
    // A slot waiting for its target is handled like a due turn whatever its gauge says, so the
    // window stays available during the choice.
    if (value < kGaugeFull || BCmdIsPendingTargetSlot(slot)) {
        if (sub) {
            SetGaugeStyle(2);
            menu.model->commandIssued = 0;
        } else {
            SetGaugeStyle(1);
        }
        // A blocked slot puts its window away once the battle graphics are idle. The sub case is
        // exempt and keeps its window up.
        if (menu.IsSlotBlocked() && BCmdIsBattleGfxIdle() && !sub) {
            MoveWindow(offset);
            SetTabOpen(false);
            ClearGauge();
        } else {
            MoveWindow(0);
            // SetTabOpen goes first because the New view's SetTabActive reads the open state to
            // choose which highlight to show.
            SetTabOpen(true);
            SetTabActive(IsBlinking());
            cCommandPallete* palette = menu.owner->model->palette;
            // The shared focus opens only for the slot at the front of the queue, while it is able
            // to act, no sword selection is open and its remembered entry is not 7.
            if (IsQueueFront(menu) && (palette == nullptr || !palette->IsSwordSelectionOpen()) && menu.IsSlotAble() &&
                menu.model->rememberedEntry != 7)
                BCmdOpenSharedFocus();
            // 99 is also the frame SetSubGauge reaches at its top value of 255, so the sub gauge
            // is shown full here.
            if (sub) SetSubGaugeFrame(99);
        }
        // With the time gauge hidden, auto-battle's turns do not bring the window up.
        if (MenuConfigRef::IsTimeGaugeHidden() && AutoBattle()) MoveWindow(offset);
        return;
    }
    if (!sub) SetGaugeStyle(1);
    // Scales 0 to 65535 onto frames 0 to 99. A value of 32768 gives 3244032 / 65535, cut to frame
    // 49. Multiplying first matters, as dividing first would give 0 for everything below the top.
    SetGaugeFrame(value * 99 / 65535);
    SetTabOpen(false);
    if (MenuConfigRef::IsTimeGaugeHidden()) {
        // A hidden gauge shows no filling: the window waits closed until the turn is due.
        ResetGaugeFrame();
        MoveWindow(offset);
    } else {
        // The window nears 0 as the gauge fills. With an offset of 100, a value of 32768 puts it
        // at 100 - 50 = 50, and 65535 puts it at 0.
        MoveWindow(offset - value * offset / 65535);
    }
    menu.model->commandIssued = 0;
}

void View::SetSubGauge(int value) {
    // Zero resets the frame and the style for every character, before the sheet check that limits
    // other values to one kind of party sheet.
    if (value == 0) {
        SetSubGaugeFrame(0);
        SetGaugeStyle(1);
        return;
    }
    if (GfxIsPartySheetKind18(Slot()) != kPartySheetGraphic18) return;
    SetGaugeStyle(2);
    // The input runs from 0 to 255, so 128 gives 12672 / 255, cut to frame 49, and 255 gives frame
    // 99.
    SetSubGaugeFrame(value * 99 / 255);
}

void View::SetGaugeStyle(int style) {
    if (style == gaugeStyle) return;
    gaugeStyle = style;
    cUiFlbBase* s = UiGetScreen(GaugeStyleScreen());
    if (s == nullptr) return;
    // The three normal pieces are taken away first, and style 2 then brings back the base together
    // with the transparent piece. Any other style ends with all four hidden and excluded.
    for (const char* name : {kStyleBase, kStyleGray, kStyleYellow}) {
        s->HideInstance(name);
        s->ExcludeInstance(name);
    }
    if (style == 2) {
        for (const char* name : {kStyleBase, kStyleTrans}) {
            s->ShowInstance(name);
            s->IncludeInstance(name);
        }
    } else {
        s->HideInstance(kStyleTrans);
        s->ExcludeInstance(kStyleTrans);
    }
}

void View::SetGaugeFrame(int n) {
    if (cUiFlbBase* s = UiGetScreen(gauge.handle)) s->GotoAndStop(n);
}

// ---- the New view --------------------------------------------------------------------------

ViewNew::~cViewNew() {
    // The blink and tab screens have handles of their own beside the window's, so they are
    // destroyed here. A handle of -1 was never created or failed.
    if (blinkHandle != -1) UiDestroyScreen(blinkHandle);
    if (tabHandle != -1) UiDestroyScreen(tabHandle);
}

const char* ViewNew::GetButtonAreaName() const { return kButtonMenus[SlotIndex(Slot())]; }

const char* ViewNew::GetWaitGaugeName(int) const { return kGaugeInstance; }

bool ViewNew::CreateWindow() {
    const int root = owner->owner->view->handle;
    if (!CreateScreen(kNewWindowRow, root, kAnchors[SlotIndex(Slot())], kNewWindowPriority)) return false;
    cBattleCommandUi* s = Screen();
    s->SetInstanceTextColour(kHpLabel, kLabelColour);
    s->SetInstanceTextColour(kMpGroup[0], kLabelColour);
    ShowMpGroup(CanUseMagic(Character()));
    // These two instances serve as anchors: the blink screen and the sword gauge are attached at
    // their places as separate screens, so the window's own pieces are not drawn.
    s->HideInstance(kBlinkInstance);
    s->HideInstance(kGaugeInstance);
    for (int k = 0; k < 4; ++k)
        if (k != SlotIndex(Slot())) s->HideInstance(kButtonMenus[k]);
    s->Update();
    // The slot's own button area stays shown through Update and is hidden only afterwards, unlike
    // the other three. GetButtonAreaName gives out its name.
    s->HideInstance(kButtonMenus[SlotIndex(Slot())]);
    tapId = -1;
    if (Character() == 255) s->Close();
    else s->Open();

    tabHandle = UiCreateScreen(kTabRow, handle, nullptr, kTabPriority);
    // A failed creation is stored as -1, the value the destructor tests before destroying.
    if (tabHandle <= 0) tabHandle = -1;
    if (cUiFlbBase* tab = UiGetScreen(tabHandle)) {
        // The tab screen holds the pieces of all four slots. Everything starts hidden, and
        // SetTabOpen and SetTabActive later show only those of the view's own slot.
        for (int k = 0; k < 4; ++k) {
            for (const char* piece : {kOpenBody, kQuietBody, kClosedBody, kOpenHighlight, kClosedHighlight})
                tab->HideInstance(BCmdTabPieceName(piece, k).c_str());
            tab->HideInstance(kCharaMenus[k]);
            tab->HideInstance(kLongGauges[k]);
        }
        tab->Update();
    }
    blinkHandle = UiCreateScreen(kBlinkRow, handle, kBlinkInstance, kBlinkPriority);
    if (blinkHandle <= 0) blinkHandle = -1;
    if (cUiFlbBase* blink = UiGetScreen(blinkHandle)) {
        blink->DisableInput(false);
        blink->Hide();
        blink->SetFlag200(false);
    }
    return true;
}

bool ViewNew::CreateGauge() {
    if (gauge.handle != -1) UiDestroyScreen(gauge.handle), gauge.handle = -1, gauge.screen = nullptr;
    // The long gauge hangs from the tab screen and not from the window, so CreateWindow must have
    // made tabHandle before this runs.
    const bool made = gauge.CreateScreen(kNewGaugeRow, tabHandle, kLongGauges[SlotIndex(Slot())], kGaugePriority);
    if (made) gauge.Screen()->Update();
    // The sword gauge is a second screen, attached to the window itself. Its failure is not
    // reported, since the result speaks only for the long gauge.
    swordGaugeHandle = UiCreateScreen(kSwordGaugeRow, handle, kGaugeInstance, kSwordGaugePriority);
    if (swordGaugeHandle <= 0) swordGaugeHandle = -1;
    if (cUiFlbBase* s = UiGetScreen(swordGaugeHandle)) s->Update();
    if (Character() == 255) gauge.Close();
    else gauge.Open();
    return made;
}

void ViewNew::Close() {
    cView::Close();
    // The blink is a separate screen, so it is hidden here in addition to closing the window.
    if (cUiFlbBase* blink = UiGetScreen(blinkHandle)) blink->Hide();
}

void ViewNew::SetGauge(int value) {
    cView::SetGauge(value);
    // The base version may have slid the window by slideOffset. The New layout keeps its window in
    // place and shows the state through its tabs, so the position is put back to 0 after each
    // call.
    MoveWindow(0);
}

void ViewNew::SetSubGaugeFrame(int n) {
    if (cUiFlbBase* s = UiGetScreen(swordGaugeHandle)) s->GotoAndStop(n);
}

bool ViewNew::IsBlinking() const {
    const cUiFlbBase* blink = UiGetScreen(blinkHandle);
    // Both low flag bits must be set; one alone does not count as blinking.
    return blink != nullptr && (blink->flags & 3) == 3;
}

void ViewNew::SetTabActive(bool active) {
    const int own = SlotIndex(Slot());
    for (int k = 0; k < 4; ++k) {
        // The own slot is skipped because its body pieces belong to SetTabOpen, and hiding them
        // here would undo that call.
        if (k == own) continue;
        for (const char* piece : {kOpenBody, kClosedBody, kOpenHighlight, kClosedHighlight})
            UiHideInstance(tabHandle, BCmdTabPieceName(piece, k).c_str());
    }
    cUiFlbBase* blink = UiGetScreen(blinkHandle);
    if (active) {
        if (blink != nullptr) blink->EnableInput(false), blink->Show();
        // Exactly one of the two highlights is shown, chosen by the state SetTabOpen stored last.
        ShowOrHide(tabHandle, BCmdTabPieceName(kOpenHighlight, own).c_str(), open != 0);
        ShowOrHide(tabHandle, BCmdTabPieceName(kClosedHighlight, own).c_str(), open == 0);
    } else {
        if (blink != nullptr) blink->DisableInput(false), blink->Hide();
        UiHideInstance(tabHandle, BCmdTabPieceName(kOpenHighlight, own).c_str());
        UiHideInstance(tabHandle, BCmdTabPieceName(kClosedHighlight, own).c_str());
    }
    // The active tab is drawn over its neighbours in the strip.
    if (cUiFlbBase* tab = UiGetScreen(tabHandle)) tab->priority = active ? kActiveTabPriority : kTabPriority;
}

void ViewNew::SetTabOpen(bool isOpen) {
    // Stored before the early return for character 255, so SetTabActive finds the current state in
    // that case too.
    open = isOpen ? 1 : 0;
    const int own = SlotIndex(Slot());
    const std::string openBody = BCmdTabPieceName(kOpenBody, own);
    const std::string quietBody = BCmdTabPieceName(kQuietBody, own);
    const std::string closedBody = BCmdTabPieceName(kClosedBody, own);
    if (Character() == 255) {
        for (const std::string* name : {&openBody, &quietBody, &closedBody}) UiHideInstance(tabHandle, name->c_str());
        return;
    }
    if (isOpen) {
        // An open tab uses one of two bodies, the open one while blinking and the quiet one
        // otherwise. The gauge bar is hidden with it and comes back when the tab closes.
        const bool blinking = IsBlinking();
        ShowOrHide(tabHandle, openBody.c_str(), blinking);
        ShowOrHide(tabHandle, quietBody.c_str(), !blinking);
        UiHideInstance(tabHandle, closedBody.c_str());
        UiHideInstance(gauge.handle, kLongGaugeBar);
    } else {
        UiShowInstance(tabHandle, closedBody.c_str());
        UiHideInstance(tabHandle, openBody.c_str());
        UiHideInstance(tabHandle, quietBody.c_str());
        UiShowInstance(gauge.handle, kLongGaugeBar);
    }
    // Only the slot at the front of the queue has its highlight switched here. For the others the
    // highlights stay as SetTabActive left them.
    if (!IsQueueFront(*owner)) return;
    ShowOrHide(tabHandle, BCmdTabPieceName(kOpenHighlight, own).c_str(), isOpen);
    ShowOrHide(tabHandle, BCmdTabPieceName(kClosedHighlight, own).c_str(), !isOpen);
}
