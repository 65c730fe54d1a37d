// The touch field's small buttons and overlays: dash shoes, party change, play time, the
// left/right selector, the virtual pad's screen and the speaker name plate, with the hooks
// that game code and the host frame call.
#include "screens/field_buttons.h"

#include <cstdio>
#include <new>

#include "bridges/port_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "screens/screen_factories.h"
#include "screens/virtual_pad_screen.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kRoot = -1;

constexpr int kDashoesRow = 40;
constexpr int kDashoesEffectRow = 202;
constexpr uint32_t kDashoesPriority = 0x800000;
constexpr int kDashoesGroup = 4;
constexpr uint32_t kDashoesKeys = 0x2;  // B
const char* const kDashoesIcon = "NULL_Ico_Dashoes_01_Ins0000";

constexpr int kPartyChangeRow = 32;
constexpr int kPartyChangeEffectRow = 196;
constexpr uint32_t kPartyChangePriority = 0x801000;
constexpr uint32_t kPartyChangeEffectPriority = 0x808000;
constexpr int kPartyChangeGroup = 5;
constexpr uint32_t kPartyChangeKeys = 0x300;  // L and R
const char* const kPartyChangeButton = "IMG_Btn_019_Df_Ins0000";
// The positions matter: imageFlags_ uses the same indices, and SetImagesOn picks the icon and the
// button as 1 and 3.
const char* const kPartyChangeImages[4] = {"TAP_Ins0000", "IMG_Ico_PatyChange_00_Ins0000",
                                           "COMMON_Common_anime_Btn_019_On_Ins0000", kPartyChangeButton};

constexpr int kTimeRow = 33;
constexpr uint32_t kTimePriority = 0x801000;
const char* const kTimeText = "MES_LC_num_time_Ins0000";

constexpr int kSnakeRow = 36;
constexpr int kSnakeCursorRow = 186;
constexpr uint32_t kSnakePriority = 0x820000;
constexpr uint32_t kSnakeCursorPriority = 0x820001;
constexpr int kSnakeGroup = 6;
const char* const kSnakeCursorPlaces[2] = {"COMMON_Common_anime_Btn_009_On_Ins0000",
                                           "COMMON_Common_anime_Btn_009_On_Ins0001"};

const char* const kNameText = "MES_CC_sname_Ins0000";

template <class T>
T* Object(int handle) {
    // Gives null for a handle of 0 or below, for a screen that no longer exists and for one of
    // another type. The open functions use it to check a new screen, the accessors below to check
    // a kept one.
    return handle > 0 ? dynamic_cast<T*>(UiGetScreen(handle)) : nullptr;
}

// The state outlives the button: closing it resets only the handle and the object. The on field is
// the player's choice, and the last three are the conditions that must all hold for the button to
// show.
struct DashShoes {
    int handle = -1;
    cUiFlbFieldDashoes* object = nullptr;
    uint8_t on = 1;
    uint8_t available = 0;
    uint8_t noWindow = 1;
    uint8_t fieldCondition = 1;
};

// UiPartyChangeUpdate acts only when request and applied differ. The hidden flag is kept apart
// from them, so hiding the button does not lose the request.
struct PartyChange {
    int handle = 0;
    cUiFlbFieldPartyChange* object = nullptr;
    int request = 0;
    int applied = 0;
    int hidden = 0;
    int delay = 0;
};

// The text is kept here and not in the screen, so UiPlayTimeShow can write it before the screen
// exists. SetMode copies it over later.
struct PlayTime {
    int handle = 0;
    cUiFlbFieldTime* object = nullptr;
    int request = 0;
    int applied = 0;
    char text[32] = {};
};

struct LrSelect {
    int handle = 0;
    cUiFlbFieldSnake* object = nullptr;
};

DashShoes g_dash;
PartyChange g_party;
PlayTime g_time;
LrSelect g_lr;

// The module keeps the object beside the handle; it is looked up again by handle so that a
// screen destroyed from elsewhere (a whole tree going) is never used.
cUiFlbFieldDashoes* Dash() { return g_dash.object != nullptr ? Object<cUiFlbFieldDashoes>(g_dash.handle) : nullptr; }
cUiFlbFieldPartyChange* Party() {
    return g_party.object != nullptr ? Object<cUiFlbFieldPartyChange>(g_party.handle) : nullptr;
}
cUiFlbFieldTime* Time() { return g_time.object != nullptr ? Object<cUiFlbFieldTime>(g_time.handle) : nullptr; }
cUiFlbFieldSnake* Snake() { return g_lr.object != nullptr ? Object<cUiFlbFieldSnake>(g_lr.handle) : nullptr; }

void SetGroupEnabled(int slot, bool on) {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupEnabled(slot, on);
}
void DeleteGroup(int slot) {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteGroup(slot);
}

// The key group of a button that stays open while a screen over the field takes every
// group away (the shop deletes them all when it is built and when it goes): made again as
// the button's open made it, enabled as the button is. A slot another screen holds now is
// left to that screen.
void RemakeGroup(int slot, int screen, int tap, uint32_t keys, bool enabled) {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // A slot in use ends the matter in both cases: the button's own group is still there, or
    // another screen has taken the slot.
    if (ctrl == nullptr || ctrl->Group(slot) != nullptr) return;
    ctrl->SetGroup(slot, UiNewTapPassiveButton(screen, tap, keys));
    ctrl->SetGroupEnabled(slot, enabled);
}

// The selector's cursor group tells which side gains focus; the event goes on to the tap.
bool SnakeFocus(int32_t user, int code, int index, int /*screen*/, int /*tapId*/) {
    if (code != 0) return false;
    // The index is 0 for left and 1 for right, the order in which SetUp adds the two taps.
    if (auto* snake = Object<cUiFlbFieldSnake>(user)) snake->SetSelection(index);
    return false;
}

}  // namespace

// ---- dash shoes ---------------------------------------------------------------------------

void cUiFlbFieldDashoes::SetUp(int owner) {
    owner_ = owner;
    // The effect is made first because the tap is registered with its handle. Its priority is one
    // below kDashoesPriority, so change the two together.
    effect_ = UiCreateScreen(kDashoesEffectRow, owner, "IMG_Btn_029_Df_Ins0000", 0x7FFFFF);
    // A failed screen becomes -1, the value passed to the tap for no effect. The button then works
    // without one.
    if (effect_ <= 0) effect_ = -1;
    tap_ = UiAddTapEx(handle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effect_, -1, -1, nullptr, 0);
    icon_ = UiGetPngTexture("Graphic/Ui/ICON/Ico_Dashoes_01.png");
    if (icon_ != nullptr) UiSetInstanceTexture(handle, kDashoesIcon, icon_);
    EnableInput(false);
    Show();
    ShowInstance(kDashoesIcon);
    on_ = 1;
    shown_ = 1;
    if (effect_ > 0) UiHideScreen(effect_);
}

void cUiFlbFieldDashoes::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    // Stays set until the tap is decided or UiDashShoesClearTouched is called; lifting the finger
    // without a decide does not clear it here.
    touched_ = 1;
}

void cUiFlbFieldDashoes::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    touched_ = 0;
    on_ = on_ != 0 ? 0 : 1;
    if (on_ != 0)
        ShowInstance(kDashoesIcon);
    else
        HideInstance(kDashoesIcon);
    // Called last, with the new state. UiDashShoesOpen connects it to UiDashShoesOnToggle, which
    // stores the choice in g_dash.on. Without that, the next ShowButton would bring back the old
    // state.
    if (toggleCallback != nullptr) toggleCallback(on_);
}

void cUiFlbFieldDashoes::ShowButton(int on) {
    EnableInput(false);
    Show();
    if (on != 0)
        ShowInstance(kDashoesIcon);
    else
        HideInstance(kDashoesIcon);
    // The next tap toggles from what the icon shows: the dash may have been switched back
    // on while the button was away.
    on_ = on != 0 ? 1 : 0;
    shown_ = 1;
    if (effect_ > 0) UiHideScreen(effect_);
}

// Leaves the on state alone. Clearing shown_ is what lets a later UiDashShoesShow act again, since
// it returns early while the button counts as shown.
void cUiFlbFieldDashoes::HideButton() {
    DisableInput(false);
    Hide();
    shown_ = 0;
}

// ---- party change -------------------------------------------------------------------------

void cUiFlbFieldPartyChange::SetImages(int mode) {
    // Stored for any mode, as OnTapDecide reads it to tell whether a press counts.
    imagesOn_ = mode;
    if (mode == 0) {
        for (const char* image : kPartyChangeImages) ExcludeInstance(image);
    } else if (mode == 1) {
        // Mode 1 brings back only the images whose flag is set, and then the button image in any
        // case. Mode 0 takes all four away but keeps the flags, so the same set can return.
        for (int i = 0; i < 4; ++i)
            if (imageFlags_[i] != 0) IncludeInstance(kPartyChangeImages[i]);
        IncludeInstance(kPartyChangeButton);
    }
}

// Turns on just the icon and the button image and flags them for later. The tap area and the place
// of the effect are left as they are.
void cUiFlbFieldPartyChange::SetImagesOn() {
    imagesOn_ = 1;
    imageFlags_[1] = imageFlags_[3] = 1;
    IncludeInstance(kPartyChangeImages[1]);
    IncludeInstance(kPartyChangeImages[3]);
}

void cUiFlbFieldPartyChange::CreateEffect() {
    // Made without a parent, so it does not go away with the button's screen: Close has to destroy
    // it.
    effect_ = UiCreateScreen(kPartyChangeEffectRow, kRoot, nullptr, kPartyChangeEffectPriority);
    if (effect_ <= 0) {
        effect_ = 0;
        return;
    }
    UiHideScreen(effect_);
}

void cUiFlbFieldPartyChange::RegisterTap() {
    // The tap is registered on the owner's handle and with the effect's, so both must be set
    // before this call. A missing effect is passed as -1.
    tap_ = UiAddTapExAt(owner, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effect_ > 0 ? effect_ : -1, -1,
                        kPartyChangeButton, -1, nullptr, 0);
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl())
        ctrl->SetGroup(kPartyChangeGroup, UiNewTapPassiveButton(owner, tap_, kPartyChangeKeys));
}

void cUiFlbFieldPartyChange::SetEnabled(int on) {
    const uint8_t value = on != 0 ? 1 : 0;
    // An unchanged value returns at once, so this can be called on each frame without touching the
    // taps.
    if (value == enabled_) return;
    if (value != 0)
        UiEnableTap(owner, tap_);
    else
        UiDisableTap(owner, tap_);
    // The keys go with the tap. Otherwise L and R would still press a button that no longer takes
    // touches.
    SetGroupEnabled(kPartyChangeGroup, value != 0);
    enabled_ = value;
}

void cUiFlbFieldPartyChange::OnTapDown(int id) {
    if (enabled_ == 0) return;
    cUiFlbTapBase::OnTapDown(id);
    held_ = 1;
}

void cUiFlbFieldPartyChange::OnTapUp(int id) {
    if (enabled_ == 0) return;
    cUiFlbTapBase::OnTapUp(id);
}

void cUiFlbFieldPartyChange::OnTapDecide(int id) {
    if (enabled_ == 0) return;
    cUiFlbTapBase::OnTapDecide(id);
    held_ = 0;
    // With its images off the button is not there to be pressed.
    pressed_ = imagesOn_ != 0 ? 1 : 0;
}

// Undoes CreateEffect and RegisterTap but leaves the button's own screen standing;
// UiPartyChangeClose destroys that afterwards.
void cUiFlbFieldPartyChange::Close() {
    UiResetAllTaps();
    UiRemoveTap(owner, tap_);
    if (effect_ > 0) UiDestroyScreen(effect_);
    effect_ = 0;
    DeleteGroup(kPartyChangeGroup);
}

// ---- play time ----------------------------------------------------------------------------

int32_t cUiFlbFieldTime::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // The instance exists only after the base class has loaded the layout. The time stays out of
    // the picture until SetMode(1) includes it.
    ExcludeInstance(kTimeText);
    return result;
}

void cUiFlbFieldTime::SetMode(int mode) {
    mode_ = mode;
    if (mode == -1) {
        ExcludeInstance(kTimeText);
    } else if (mode == 1) {
        IncludeInstance(kTimeText);
        // Takes the text from g_time, so UiPlayTimeShow must have written it before. Modes other
        // than -1 and 1 are stored and change nothing on screen.
        SetInstanceText(kTimeText, g_time.text);
    }
}

// ---- left/right selector ------------------------------------------------------------------

void cUiFlbFieldSnake::SetUp() {
    own_ = handle;
    IncludeInstance("IMG_Ico_Select_Left_00_Ins0000");
    IncludeInstance("IMG_Ico_Select_Right_00_Ins0000");
    // The cursor is a screen of its own without a parent, so UiLrSelectClose has to destroy it
    // separately.
    cursor_ = UiCreateScreen(kSnakeCursorRow, kRoot, nullptr, kSnakeCursorPriority);
    if (cursor_ <= 0)
        cursor_ = -1;
    else
        UiShowScreen(cursor_);
    for (const char* name : {"IMG_Btn_009_Df_Ins0000", "IMG_Btn_009_Df_Ins0001", "TAP_Ins0000", "TAP_Ins0001"})
        IncludeInstance(name);
    leftTap_ = UiAddTapAt(own_, "TAP_Ins0000", -1, -1, kSnakeCursorPlaces[0]);
    rightTap_ = UiAddTapAt(own_, "TAP_Ins0001", -1, -1, kSnakeCursorPlaces[1]);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    cTapGroupTable* group = UiNewTapGroupTable(2, 1);
    // Left goes in first and right second, giving the indices 0 and 1 that the selection uses
    // everywhere.
    group->AddEntry(own_, leftTap_);
    group->AddEntry(own_, rightTap_);
    // The cursor starts on the right. UiLrSelectResult likewise answers 1 when there is no
    // selector.
    group->SetCursor(1);
    group->callback = SnakeFocus;
    group->callbackUser = own_;
    ctrl->SetGroup(kSnakeGroup, group);
}

void cUiFlbFieldSnake::SetVisible(bool visible) {
    // The selector stays in the update pass while it is away (the manager updates only
    // shown screens, and this update is what brings it back): it stops drawing and taking
    // taps instead of hiding.
    drawEnabled = visible ? 1 : 0;
    if (visible)
        EnableInput(false);
    else
        DisableInput(false);
}

void cUiFlbFieldSnake::Update() {
    cUiFlbTapBase::Update();
    if (cursor_ <= 0 || UiGetScreen(cursor_) == nullptr) return;
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (showCounter_ > 0) {
        // Each update uses up one count, so the selector stays only while something keeps topping
        // it up. A count of 2 shows it for two updates and the third hides it.
        --showCounter_;
        SetVisible(true);
        UiShowScreen(cursor_);
        // Selected only when another group is current, so the pad's place is not set anew on each
        // frame.
        if (ctrl != nullptr && ctrl->GetCurrentGroup() != kSnakeGroup) ctrl->SelectGroup(kSnakeGroup, -1);
    } else {
        SetVisible(false);
        UiHideScreen(cursor_);
        // Gives up the pad only if this group still holds it; otherwise the group of another
        // screen would lose it.
        if (ctrl != nullptr && ctrl->GetCurrentGroup() == kSnakeGroup) ctrl->SelectGroup(-1, -1);
    }
    // The selection can change through a tap or through the pad's focus. Both only store it, and
    // the cursor is moved here, when it differs from the side last shown.
    if (selection_ != shownSelection_) {
        int x = 0, y = 0;
        if (GetInstancePos(kSnakeCursorPlaces[selection_ == 0 ? 0 : 1], &x, &y)) UiSetScreenPos(cursor_, x, y);
        shownSelection_ = selection_;
    }
}

void cUiFlbFieldSnake::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    if (id == leftTap_)
        selection_ = 0;
    else if (id == rightTap_)
        selection_ = 1;
}

// The group goes first because its entries refer to the two taps. The selector's screen and the
// cursor are left to UiLrSelectClose.
void cUiFlbFieldSnake::Release() {
    DeleteGroup(kSnakeGroup);
    UiRemoveTap(own_, leftTap_);
    UiRemoveTap(own_, rightTap_);
    ExcludeInstance("TAP_Ins0000");
    ExcludeInstance("TAP_Ins0001");
}

// ---- virtual pad --------------------------------------------------------------------------

namespace {

struct PadStyle {
    const char* base;
    const char* area;
    const char* parts[2];
    const char* centre;
};
const char* const kCentreB = "IMG_pad_base_center_b_Ins0000";
const char* const kCentreR = "IMG_pad_base_center_r_Ins0000";
// Indexed by style. SetStyle accepts 0 to 3 only, so its limit and the number of rows here must
// change together. The last row is the four-way pad, which ShowArrow treats differently.
const PadStyle kPadStyles[4] = {
    {"IMG_Virtualpad_00_Ins0000", "AREA_Ins0000", {"IMG_Virtualpad_01_Ins0000", "IMG_Virtualpad_03_Ins0000"}, kCentreB},
    {"IMG_Virtualpad_04_Ins0000", "AREA_Ins0001", {"IMG_Virtualpad_01_Ins0000", "IMG_Virtualpad_03_Ins0000"}, kCentreB},
    {"IMG_Virtualpad_05_Ins0000", "AREA_Ins0000", {"IMG_Virtualpad_06_Ins0000", "IMG_Virtualpad_08_Ins0000"}, kCentreR},
    {"IMG_Virtualpad_09_Ins0000", "AREA_Ins0000", {"IMG_Virtualpad_01_Ins0000", "IMG_Virtualpad_03_Ins0000"}, kCentreB},
};
const char* const kPadKnob = "NULL_POS_Ins0020";
const char* const kPadArrows8[8] = {"NULL_POS_Ins0000", "NULL_POS_Ins0001", "NULL_POS_Ins0002", "NULL_POS_Ins0003",
                                    "NULL_POS_Ins0004", "NULL_POS_Ins0005", "NULL_POS_Ins0006", "NULL_POS_Ins0007"};
const char* const kPadArrows4[4] = {"NULL_POS_Ins0010", "NULL_POS_Ins0011", "NULL_POS_Ins0012", "NULL_POS_Ins0013"};
const char* const kPadPartImages[4] = {"IMG_Virtualpad_01_Ins0000", "IMG_Virtualpad_03_Ins0000",
                                       "IMG_Virtualpad_06_Ins0000", "IMG_Virtualpad_08_Ins0000"};
const char* const kPadAreas[3] = {"AREA_Ins0000", "AREA_Ins0001", "AREA_Ins0002"};

}  // namespace

int32_t cUiFlbFieldVirtualPad::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    for (int i = 0; i < 4; ++i) {
        // The texture is fetched only while the member is still null, but the image is set at
        // every load, because a reloaded layout starts without it. An arrow that has no path is
        // left as the layout has it.
        if (arrows4_[i] == nullptr && UiPadArrowPath4(i) != nullptr) arrows4_[i] = UiGetPngTexture(UiPadArrowPath4(i));
        if (arrows4_[i] != nullptr) SetInstanceImage(kPadArrows4[i], arrows4_[i]);
    }
    for (int i = 0; i < 8; ++i) {
        if (arrows8_[i] == nullptr && UiPadArrowPath8(i) != nullptr) arrows8_[i] = UiGetPngTexture(UiPadArrowPath8(i));
        if (arrows8_[i] != nullptr) SetInstanceImage(kPadArrows8[i], arrows8_[i]);
    }
    if (centre_ == nullptr) centre_ = UiGetPngTexture("Graphic/Ui/Other/_pad_base_center_a.png");
    if (centre_ != nullptr) SetInstanceImage(kPadKnob, centre_);
    return result;
}

void cUiFlbFieldVirtualPad::SetStyle(int style) {
    // A style outside 0 to 3 is ignored and the old one kept. Nothing is redrawn here: the new
    // style shows with the next SetMode, ShowCentre or ShowArrow.
    if (style >= 0 && style <= 3) style_ = style;
}

void cUiFlbFieldVirtualPad::HideArrows() {
    for (const char* arrow : kPadArrows8) HideInstance(arrow);
    for (const char* arrow : kPadArrows4) HideInstance(arrow);
}

void cUiFlbFieldVirtualPad::SetMode(int mode) {
    mode_ = mode;
    if (mode == 0) {
        // Goes through all the styles and not just the current one, because the style may have
        // changed since the pad was shown.
        for (const PadStyle& s : kPadStyles) {
            HideInstance(s.base);
            HideInstance(s.area);
            HideInstance(s.parts[0]);
            HideInstance(s.parts[1]);
        }
        HideInstance("AREA_Ins0002");
        HideArrows();
        ShowKnob(false);
        HideInstance("NULL_POS_Ins0021");
        ShowCentre(false);
    } else if (mode == 1) {
        // Shows the base, the knob and the centre; parts, areas and arrows start hidden. The base
        // of an earlier style is not hidden here, so go through mode 0 before changing the style
        // of a visible pad.
        const PadStyle& s = kPadStyles[style_];
        ShowInstance(s.base);
        ShowKnob(true);
        for (const char* part : kPadPartImages) HideInstance(part);
        for (const char* area : kPadAreas) HideInstance(area);
        HideArrows();
        HideInstance("NULL_POS_Ins0021");
        ShowCentre(true);
    }
}

int32_t cUiFlbFieldVirtualPad::GetMode() { return mode_; }

void cUiFlbFieldVirtualPad::ShowKnob(bool on) {
    if (on)
        ShowInstance(kPadKnob);
    else
        HideInstance(kPadKnob);
}

void cUiFlbFieldVirtualPad::ShowCentre(bool on) {
    // Both centres are hidden first, so that after a change of style only the current one remains.
    HideInstance(kCentreB);
    HideInstance(kCentreR);
    if (on) ShowInstance(kPadStyles[style_].centre);
}

void cUiFlbFieldVirtualPad::ShowArrow(bool on, int direction) {
    // A direction outside 0 to 7 returns before anything is hidden, so the arrow on display stays.
    // Otherwise all arrows are cleared first and at most one is shown.
    if (direction < 0 || direction > 7) return;
    HideArrows();
    if (!on) return;
    if (style_ == 3) {
        // The four-way pad has no diagonal arrows.
        if (direction % 2 == 0) ShowInstance(kPadArrows4[direction / 2]);
    } else {
        ShowInstance(kPadArrows8[direction]);
    }
}

const char* cUiFlbFieldVirtualPad::PartName(int i) const { return i == 0 || i == 1 ? kPadStyles[style_].parts[i] : nullptr; }

const char* cUiFlbFieldVirtualPad::KnobName() const { return kPadKnob; }

// ---- speaker name plate -------------------------------------------------------------------

int32_t cUiFlbFieldWinName::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    EnableInput(false);
    SetInstanceLabel(kNameText, "sname_etou");
    // The plate is hidden once it is loaded, so the name can be set before anyone sees it.
    Hide();
    return result;
}

void cUiFlbFieldWinName::SetName(const char* label) { SetInstanceLabel(kNameText, label); }

// ---- factories ----------------------------------------------------------------------------

cUiFlbBase* UiNewFieldDashoes() { return new (std::nothrow) cUiFlbFieldDashoes(); }
// With std::nothrow these factories answer null when memory runs out, so the caller has to check
// for it.
cUiFlbBase* UiNewFieldPartyChange() { return new (std::nothrow) cUiFlbFieldPartyChange(); }
cUiFlbBase* UiNewFieldSnake() { return new (std::nothrow) cUiFlbFieldSnake(); }
cUiFlbBase* UiNewFieldTime() { return new (std::nothrow) cUiFlbFieldTime(); }
cUiFlbBase* UiNewFieldVirtualPad() { return new (std::nothrow) cUiFlbFieldVirtualPad(); }
cUiFlbBase* UiNewFieldWinName() { return new (std::nothrow) cUiFlbFieldWinName(); }

// ---- hooks --------------------------------------------------------------------------------

extern "C" {

void UiDashShoesOpen() {
    // The field asks for the button on every idle frame; an open button gets its B back.
    if (cUiFlbFieldDashoes* dash = Dash()) {
        RemakeGroup(kDashoesGroup, g_dash.handle, dash->TapId(), kDashoesKeys, dash->ButtonShown());
        return;
    }
    const int handle = UiCreateScreen(kDashoesRow, kRoot, nullptr, kDashoesPriority);
    auto* dash = Object<cUiFlbFieldDashoes>(handle);
    if (dash == nullptr) {
        // A screen was made but is not of the expected type. It is destroyed here because no
        // handle to it is kept.
        if (handle > 0) UiDestroyScreen(handle);
        return;
    }
    g_dash.handle = handle;
    g_dash.object = dash;
    dash->SetUp(handle);
    dash->toggleCallback = UiDashShoesOnToggle;
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl())
        ctrl->SetGroup(kDashoesGroup, UiNewTapPassiveButton(handle, dash->TapId(), kDashoesKeys));
    // The button starts out hidden with its key off. UiDashShoesUpdate shows it once all three
    // conditions hold.
    dash->HideButton();
    SetGroupEnabled(kDashoesGroup, false);
}

void UiDashShoesClose() {
    // Tests the stored object and not Dash(): if the screen was destroyed elsewhere, the key group
    // and the stored handle still have to be cleared.
    if (g_dash.object == nullptr) return;
    DeleteGroup(kDashoesGroup);
    if (Dash() != nullptr) UiDestroyScreen(g_dash.handle);
    g_dash.handle = -1;
    g_dash.object = nullptr;
}

void UiDashShoesShow() {
    cUiFlbFieldDashoes* dash = Dash();
    if (dash == nullptr || dash->ButtonShown()) return;
    // Passes the kept choice, so a button that was switched off comes back switched off.
    dash->ShowButton(g_dash.on);
    SetGroupEnabled(kDashoesGroup, true);
}

void UiDashShoesHide() {
    cUiFlbFieldDashoes* dash = Dash();
    if (dash == nullptr || !dash->ButtonShown()) return;
    dash->HideButton();
    SetGroupEnabled(kDashoesGroup, false);
}

void UiDashShoesOnToggle(int on) { g_dash.on = static_cast<uint8_t>(on); }

int UiDashShoesIsOn() { return g_dash.on; }

int UiDashShoesIsTouched() {
    cUiFlbFieldDashoes* dash = Dash();
    return dash != nullptr && dash->Touched() ? 1 : 0;
}

void UiDashShoesClearTouched() {
    if (cUiFlbFieldDashoes* dash = Dash()) dash->ClearTouched();
}

void UiDashShoesSetAvailable(int available) {
    // Both losing the shoes and gaining them switch the dash on. Repeating 1 while they are
    // available keeps the choice: after the player turns it off, another 1 leaves it off, but 0
    // followed by 1 turns it on.
    if (available == 0 || (available == 1 && g_dash.available == 0)) g_dash.on = 1;
    g_dash.available = available != 0 ? 1 : 0;
}

void UiDashShoesSetNoWindow(int flag) { g_dash.noWindow = flag != 0 ? 1 : 0; }

void UiDashShoesSetFieldCondition(int flag) { g_dash.fieldCondition = flag != 0 ? 1 : 0; }

// Packs the conditions into bits 0, 1 and 2, so 7 means the button may show. The starting state
// gives 6, with only the shoes missing.
int UiDashShoesConditions() { return g_dash.available | g_dash.noWindow << 1 | g_dash.fieldCondition << 2; }

void UiDashShoesUpdate() {
    if (g_dash.noWindow != 0 && g_dash.available != 0 && g_dash.fieldCondition != 0) {
        UiDashShoesShow();
        return;
    }
    cUiFlbFieldDashoes* dash = Dash();
    if (dash == nullptr || !dash->ButtonShown()) return;
    dash->HideButton();
    SetGroupEnabled(kDashoesGroup, false);
}

void UiPartyChangeOpen() {
    // The field asks for the button on every frame it offers it; an open button gets its
    // L and R back.
    if (cUiFlbFieldPartyChange* party = Party()) {
        RemakeGroup(kPartyChangeGroup, party->owner, party->TapId(), kPartyChangeKeys, party->Enabled());
    } else {
        const int handle = UiCreateScreen(kPartyChangeRow, kRoot, nullptr, kPartyChangePriority);
        if (auto* party = Object<cUiFlbFieldPartyChange>(handle)) {
            g_party.handle = handle;
            g_party.object = party;
            // Starts with all its images off; a request of 1 brings them in through
            // UiPartyChangeUpdate.
            party->SetImages(0);
            // The order is fixed: RegisterTap needs the owner, and also the effect that
            // CreateEffect makes.
            party->owner = handle;
            party->CreateEffect();
            party->RegisterTap();
            // A value that stands for neither on nor off. Any request of 1 or -1 then differs from
            // it and is carried out at the next update.
            g_party.request = -2;
            g_party.applied = -2;
        } else if (handle > 0) {
            UiDestroyScreen(handle);
        }
    }
    // Sent on every call, also when the button was already open or could not be made.
    EmuPartyChangeOpened();
}

void UiPartyChangeClose() {
    if (g_party.object != nullptr) {
        // When the screen has already gone, there is nothing to take apart and only the stored
        // handle and object are cleared.
        if (cUiFlbFieldPartyChange* party = Party()) {
            party->Close();
            UiDestroyScreen(g_party.handle);
        }
        g_party.handle = 0;
        g_party.object = nullptr;
    }
    EmuPartyChangeClosed();
}

int UiPartyChangeIsPressed() {
    cUiFlbFieldPartyChange* party = Party();
    return party != nullptr && party->Pressed() ? 1 : 0;
}

void UiPartyChangeClearPressed() {
    if (cUiFlbFieldPartyChange* party = Party()) party->ClearPressed();
}

int UiPartyChangeGetState() {
    cUiFlbFieldPartyChange* party = Party();
    if (party == nullptr) return 0;
    // Answers 1 both while the button is held and after a completed press, until that press is
    // cleared.
    if (party->Held()) return 1;
    return party->Pressed() ? 1 : 0;
}

void UiPartyChangeReset() {
    if (cUiFlbFieldPartyChange* party = Party()) party->ClearHeld();
}

void UiPartyChangeStartDelay() { g_party.delay = 2; }

// Counts by calls and does not need the button: after UiPartyChangeStartDelay two calls answer 1
// and the third answers 0.
int UiPartyChangeTakeDelay() {
    if (g_party.delay <= 0) return 0;
    --g_party.delay;
    return 1;
}

// Only stores the request; UiPartyChangeUpdate carries it out.
void UiPartyChangeSetAvailable(int available) { g_party.request = available; }

void UiPartyChangeHide() {
    // Remembered even when no button is open, so one opened later is hidden by the next update.
    g_party.hidden = 1;
    if (cUiFlbFieldPartyChange* party = Party()) {
        party->Hide();
        party->DisableInput(false);
    }
}

void UiPartyChangeShow() {
    g_party.hidden = 0;
    if (cUiFlbFieldPartyChange* party = Party()) {
        party->Show();
        party->EnableInput(false);
    }
}

void UiPartyChangeSetEnabled(int enabled) {
    if (cUiFlbFieldPartyChange* party = Party()) party->SetEnabled(enabled);
}

void UiPartyChangeUpdate() {
    cUiFlbFieldPartyChange* party = Party();
    if (g_party.hidden != 0) {
        if (party != nullptr) party->Hide();
        // Requests wait while the button is hidden: applied is not touched, so the latest one
        // takes effect after UiPartyChangeShow.
        return;
    }
    if (party == nullptr) return;
    // A visible name plate overwrites the request. It stays -1 once the plate has gone, until
    // UiPartyChangeSetAvailable asks again.
    if (EmuIsNamePlateShown() != 0) g_party.request = -1;
    if (g_party.request == g_party.applied) return;
    g_party.applied = g_party.request;
    if (g_party.request == 1)
        party->SetImagesOn();
    else if (g_party.request == -1)
        party->SetImages(0);
}

void UiPlayTimeShow(int count) {
    // The count is in seconds, shown as hours and minutes with the rest dropped: 7384 gives 2
    // hours, and 123 minutes less 120 leaves 3, so the text is 02:03.
    std::snprintf(g_time.text, sizeof g_time.text, "%02d:%02d", count / 3600, count / 60 - (count / 3600) * 60);
    if (Time() == nullptr) {
        const int handle = UiCreateScreen(kTimeRow, kRoot, nullptr, kTimePriority);
        if (auto* time = Object<cUiFlbFieldTime>(handle)) {
            g_time.handle = handle;
            g_time.object = time;
            time->SetMode(-1);
            g_time.applied = -2;
        } else if (handle > 0) {
            UiDestroyScreen(handle);
        }
    }
    g_time.request = 1;
}

void UiPlayTimeUpdate() {
    cUiFlbFieldTime* time = Time();
    if (time == nullptr || (g_time.request != 1 && g_time.request != -1)) return;
    g_time.applied = g_time.request;
    // Runs on every update while the request stands, not just when it changes, so a new text from
    // UiPlayTimeShow reaches the screen.
    time->SetMode(g_time.request);
}

void UiPlayTimeClose() {
    if (Time() != nullptr) UiDestroyScreen(g_time.handle);
    g_time.handle = 0;
    g_time.object = nullptr;
}

void UiLrSelectOpen() {
    if (Snake() != nullptr) return;
    const int handle = UiCreateScreen(kSnakeRow, kRoot, nullptr, kSnakePriority);
    auto* snake = Object<cUiFlbFieldSnake>(handle);
    if (snake == nullptr) {
        if (handle > 0) UiDestroyScreen(handle);
        return;
    }
    g_lr.handle = handle;
    g_lr.object = snake;
    snake->SetUp();
}

// Has to be called for as long as the selector should stay up, since its own update counts down
// and then hides it.
void UiLrSelectUpdate() {
    if (cUiFlbFieldSnake* snake = Snake()) snake->CountShowFrame();
}

int UiLrSelectResult() {
    cUiFlbFieldSnake* snake = Snake();
    return snake != nullptr ? snake->Selection() : 1;
}

void UiLrSelectClose() {
    cUiFlbFieldSnake* snake = Snake();
    if (snake != nullptr) {
        UiResetAllTaps();
        snake->Release();
        // The cursor's handle is read from the selector, so the cursor must be destroyed before
        // the selector itself.
        if (snake->CursorScreen() > 0) UiDestroyScreen(snake->CursorScreen());
        UiDestroyScreen(g_lr.handle);
    }
    g_lr.handle = 0;
    g_lr.object = nullptr;
}

// Forgets the handles without destroying any screen, so it fits only when the screens have already
// gone. With a button still open, the next open call would make a second one.
void UiResetFieldButtonState() {
    g_dash = DashShoes{};
    g_party = PartyChange{};
    g_time = PlayTime{};
    g_lr = LrSelect{};
}

}  // extern "C"
