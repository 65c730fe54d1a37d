// The menu icon, the navigation hint and the navigation map: their screen classes and
// the hooks through which game code opens, polls and closes them.
#include "store/event_flags.h"
#include "screens/field_navigation.h"

#include <cstdlib>
#include <new>

#include "bridges/ui_bridges.h"
#include "store/controllers.h"
#include "store/display.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "screens/field_overlays.h"
#include "screens/screen_factories.h"
#include "screens/screen_panels.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kRoot = -1;
constexpr uint32_t kKeepClosedFlag = 4;  // UiFlags: no menu icon, no hint

constexpr int kMenuIconRow = 31;
constexpr int kHintRow = 30;
constexpr int kMapRow = 34;
constexpr int kBubbleRow = 241;
constexpr int kMenuEffectRow = 196;
// Indexed by the hint mode that the tap leads to, like kHintTaps and kHintEffectPlaces: entry 1
// belongs to the tap that switches to mode 1.
constexpr int kHintEffectRows[2] = {196, 197};
constexpr int kMarkerRows[3] = {238, 237, 239};
constexpr uint32_t kMarkerPriorities[3] = {0x820001, 0x820002, 0x820000};
constexpr int kPartyMarker = 1;

constexpr uint32_t kMenuIconPriority = 0x801000;
constexpr uint32_t kPressEffectPriority = 0x808000;
constexpr uint32_t kHintPriority = 0x810000;
constexpr uint32_t kBubblePriority = 0x80F000;
constexpr uint32_t kMapPriority = 0x800F00;

// Tap-group slots and the buttons that press the elements' taps.
constexpr int kMenuIconGroup = 1;
constexpr int kHintGroup = 2;
constexpr int kMapGroup = 3;
constexpr uint32_t kSelectButton = 4;
constexpr uint32_t kStartButton = 8;
constexpr uint32_t kLButton = 0x200;
constexpr int kMenuButtonSlot = 3;  // the logical button that opens the menu

constexpr int kDragLimit = 10;  // pixels a size tap may move
constexpr uint32_t kVehicleBits = 0x02001F64;  // its low 9 bits: an airship is in use
constexpr int kVariantAlbumEntry = 217;

const char* const kMenuImages[3] = {"IMG_Ico_menu_00_Ins0000", "NULL_IMG_Ico_airship_a_00_Ins0000",
                                    "NULL_IMG_Ico_airship_b_00_Ins0000"};
const char* const kMenuButtonImage = "IMG_Btn_019_Df_Ins0000";
const char* const kQuestionImage = "IMG_Ico_question_00_Ins0000";
const char* const kNavigatorImage = "NULL_IMG_Ico_navi_vodo_Ins0000";
const char* const kHintText = "MES_LC_navi_mes_Ins0000";
const char* const kNavigatorPath = "Graphic/Ui/ICON/Ico_Navi_Vodo_00.png";
const char* const kHintTaps[2] = {"TAP_Ins0000", "TAP_Ins0001"};
const char* const kHintEffectPlaces[2] = {"COMMON_Common_anime_Btn_019_On_Ins0000",
                                          "COMMON_Common_anime_Btn_020_On_Ins0000"};

// Four images for each variant, looked up as frame + 4 x variant. The order is not numeric: the
// names ending in 3 stand before those ending in 2, so frame 2 of variant 0 is Ins0003 and frame 3
// is Ins0002.
const char* const kMapImageNames[cUiFlbFieldNaviMap::kMapImages] = {
    "IMG_Navimap_00_Ins0000", "IMG_Navimap_00_Ins0001", "IMG_Navimap_00_Ins0003", "IMG_Navimap_00_Ins0002",
    "IMG_Navimap_00_Ins0010", "IMG_Navimap_00_Ins0011", "IMG_Navimap_00_Ins0013", "IMG_Navimap_00_Ins0012",
    "IMG_Navimap_00_Ins0020", "IMG_Navimap_00_Ins0021", "IMG_Navimap_00_Ins0023", "IMG_Navimap_00_Ins0022"};
const char* const kAirshipImageNames[cUiFlbFieldNaviMap::kAirshipImages] = {
    "IMG_Navimap_03_Ins0000", "IMG_Navimap_03_Ins0001", "IMG_Navimap_03_Ins0003", "IMG_Navimap_03_Ins0002",
    "IMG_Navimap_04_Ins0000", "IMG_Navimap_04_Ins0001", "IMG_Navimap_04_Ins0003", "IMG_Navimap_04_Ins0002",
    "IMG_Navimap_05_Ins0000", "IMG_Navimap_05_Ins0001", "IMG_Navimap_05_Ins0003", "IMG_Navimap_05_Ins0002",
    "IMG_Navimap_06_Ins0000", "IMG_Navimap_06_Ins0001", "IMG_Navimap_06_Ins0003", "IMG_Navimap_06_Ins0002"};
// Entry 0 goes with size 0, entries 1 and 3 go with size 1, and entry 2 goes with size 2, in step
// with the taps that SetTaps registers for that size.
const char* const kCornerNames[4] = {"IMG_Navimap_Corner_01_Ins0000", "IMG_Navimap_Corner_01_Ins0001",
                                     "IMG_Navimap_Corner_00_Ins0001", "IMG_Navimap_Corner_00_Ins0000"};
const char* const kMapTaps[4] = {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003"};
// The size index each map tap leads to.
constexpr int kSizeOfTap[4] = {1, 0, 1, 2};
// The map frame that opening shows for each size index.
constexpr int kOpenFrame[3] = {1, 0, 3};
constexpr int kSetSizeFrame[3] = {1, 0, 2};

struct MenuIcon {
    int handle = 0;
};
// State that outlives the hint's screen. `hidden` keeps the wanted visibility while no hint is
// open, `refresh` asks the next open to rebuild the screen, and `reopenCounter` counts frames for
// UiNaviHintReopen.
struct NaviHint {
    int handle = 0;
    int hidden = 0;
    int refresh = 0;
    int reopenCounter = 0;
    int mode = 1;
};
struct NaviMap {
    int handle = 0;
    int size = 0;
    int markers[3] = {0, 0, 0};
};
MenuIcon g_icon;
NaviHint g_hint;
NaviMap g_map;
// Kept outside g_map because closing the map does not clear it: LoadLayout shows this image again
// when the next map is loaded.
int g_mapImage = 1;

// Looks the screen up anew on each call instead of keeping a pointer. A handle of 0 or below, or
// one that gives no screen of class T, yields nullptr, so the hooks test the result before they
// use it.
template <class T>
T* Object(int handle) {
    return handle > 0 ? dynamic_cast<T*>(UiGetScreen(handle)) : nullptr;
}

cUiFlbFieldMenuIcon* Icon() { return Object<cUiFlbFieldMenuIcon>(g_icon.handle); }
cUiFlbFieldQuestion* Hint() { return Object<cUiFlbFieldQuestion>(g_hint.handle); }
cUiFlbFieldNaviMap* Map() { return Object<cUiFlbFieldNaviMap>(g_map.handle); }
cUiFlbCommonNaviMapPoint* Marker(int n) {
    return n >= 0 && n < 3 ? Object<cUiFlbCommonNaviMapPoint>(g_map.markers[n]) : nullptr;
}

// Folds each failed creation into 0, which the rest of the code reads as "no screen".
int CreateUnderRoot(int row, uint32_t priority) {
    const int handle = UiCreateScreen(row, kRoot, nullptr, priority);
    return handle > 0 ? handle : 0;
}

// Takes the group over from the caller: it goes to the controller or, when there is none, is
// deleted here. The caller must not use the pointer afterwards. A null group leaves the slot as it
// was.
void SetGroup(int slot, cTapGroupCtrl::cTapGroup* group) {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl != nullptr && group != nullptr)
        ctrl->SetGroup(slot, group);
    else
        delete group;
}

void DeleteGroup(int slot) {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteGroup(slot);
}

// Deletes the group in a slot only while it is still one of the screen's own: a screen
// opened over the field since (the shop makes slot 2 its tab line) may own the slot now.
void DeleteOwnGroup(int slot, int screen) {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const cTapGroupCtrl::cTapGroup* group = ctrl != nullptr ? ctrl->Group(slot) : nullptr;
    if (group == nullptr) return;
    // One entry of the screen is enough to claim the group. The loop has to end with the deletion,
    // because the entries it walks belong to the deleted group.
    for (const UiTapGroupEntry& entry : group->entries)
        if (entry.screen == screen) return ctrl->DeleteGroup(slot);
}

// The hint mode and the map size travel with the save data. A stored value the screens
// do not know (a damaged or foreign record) reads as the default: mode 1, size 0.
uint8_t& StoredHintMode() { return cMobileAdditionalParam::GetInstance()->Flags().area[kFlagHintTextMode]; }
uint8_t& StoredMapSize() { return cMobileAdditionalParam::GetInstance()->Flags().area[kFlagNaviMapSize]; }
int ValidHintMode(int mode) { return mode == 0 ? 0 : 1; }
int ValidMapSize(int size) { return size >= 0 && size <= 2 ? size : 0; }

// Each axis is tested by itself and the limit still counts as a tap: a move of (10, 10) is not
// far, a move of (11, 0) is.
bool MovedFar(int x0, int y0, int x1, int y1) { return std::abs(x1 - x0) > kDragLimit || std::abs(y1 - y0) > kDragLimit; }

// Takes every other name out of the layout as well as hiding it. A `shown` outside 0 to count - 1,
// such as -1, leaves none of them visible.
void ShowOnly(cUiFlbBase* screen, const char* const* names, int count, int shown) {
    for (int i = 0; i < count; ++i) {
        if (i == shown) {
            screen->IncludeInstance(names[i]);
            screen->ShowInstance(names[i]);
        } else {
            screen->ExcludeInstance(names[i]);
            screen->HideInstance(names[i]);
        }
    }
}

int MenuButtonDown() {
    InputDevices* devices = InputDevicesGet();
    return devices != nullptr && devices->IsButtonDown(kMenuButtonSlot, false) != 0 ? 1 : 0;
}

// The index starts at 0, so row 0 is looked up if the selection writes nothing. The row may be
// null, which the callers check.
const EmuNavigationHint* SelectedPlace() {
    int index = 0;
    EmuSelectNavigationHint(&index);
    return EmuNavigationHintRow(index);
}

}  // namespace

// ---- menu icon ----------------------------------------------------------------------------

int32_t cUiFlbFieldMenuIcon::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    tapped = 0;
    enabled = 0;
    // Starts out different from the request below, so the first Update without an ask sees 0
    // against 1 and disables the tap. With an ask before it, 1 meets 1 and the tap is left as
    // registered.
    appliedKeepEnabled = 1;
    effect = 0;
    tap = 0;
    keepEnabledRequest = 0;
    for (const char* image : kMenuImages) {
        ExcludeInstance(image);
        HideInstance(image);
    }
    return result;
}

void cUiFlbFieldMenuIcon::SetUp() {
    effect = CreateUnderRoot(kMenuEffectRow, kPressEffectPriority);
    // The effect stays hidden until a press. If it could not be created, the tap gets -1 in its
    // place and works without one.
    if (effect > 0) UiHideScreen(effect);
    tap = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effect > 0 ? effect : -1, -1,
                       "COMMON_Common_anime_Btn_019_On_Ins0000", -1, nullptr, 0);
}

void cUiFlbFieldMenuIcon::Release() {
    // The tap was registered with the effect's handle, so it goes before the effect is destroyed.
    UiRemoveTap(handle, tap);
    if (effect > 0) UiDestroyScreen(effect);
    tap = 0;
    effect = 0;
}

void cUiFlbFieldMenuIcon::HideImages() {
    for (const char* image : kMenuImages) {
        ExcludeInstance(image);
        HideInstance(image);
    }
    ExcludeInstance(kMenuButtonImage);
    HideInstance(kMenuButtonImage);
}

void cUiFlbFieldMenuIcon::Enable() {
    // Only the change from disabled to enabled installs the button group, so repeated calls do not
    // build another one. Show and EnableInput run each time and also bring back an icon that was
    // merely hidden.
    if (enabled == 0) SetGroup(kMenuIconGroup, UiNewTapPassiveButton(handle, tap, kSelectButton));
    enabled = 1;
    Show();
    EnableInput(false);
}

void cUiFlbFieldMenuIcon::Disable() {
    enabled = 0;
    Hide();
    DisableInput(false);
    DeleteGroup(kMenuIconGroup);
}

void cUiFlbFieldMenuIcon::OnTapDown(int id) {
    if (enabled == 0) return;
    cUiFlbTapBase::OnTapDown(id);
    // Stays set after the finger lifts, until UiFieldMenuIconClearTouch resets it, so game code
    // that polls later still sees a short touch.
    pressedDown = 1;
}

void cUiFlbFieldMenuIcon::OnTapUp(int id) {
    if (enabled == 0) return;
    cUiFlbTapBase::OnTapUp(id);
}

void cUiFlbFieldMenuIcon::OnTapDecide(int id) {
    if (enabled == 0) return;
    cUiFlbTapBase::OnTapDecide(id);
    // Latched like pressedDown but only by a completed tap; UiFieldMenuIconClearPressed resets it.
    tapped = 1;
}

void cUiFlbFieldMenuIcon::Update() {
    cUiFlbTapBase::Update();
    // Game code asks each frame that the icon stay usable; a frame without the ask
    // switches the tap off until the ask comes again.
    if (keepEnabledRequest != appliedKeepEnabled) {
        appliedKeepEnabled = keepEnabledRequest;
        if (appliedKeepEnabled != 0)
            UiEnableTap(handle, tap);
        else
            UiDisableTap(handle, tap);
    }
    keepEnabledRequest = 0;
}

// ---- navigation hint ----------------------------------------------------------------------

int32_t cUiFlbFieldQuestion::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    visible = 1;
    bubble = 0;
    bubbleObject = nullptr;
    pressed = 0;
    if (g_hint.mode == 1) {
        ExcludeInstance(kMenuButtonImage);
        ExcludeInstance(kQuestionImage);
    }
    return result;
}

void cUiFlbFieldQuestion::LoadNavigator() {
    navigator = UiGetPngTexture(kNavigatorPath);
    if (navigator != nullptr) UiSetInstanceTexture(handle, kNavigatorImage, navigator);
    // SetUp has to run after this: in mode 0 it shows the navigator through ShowHintText, and this
    // line would hide it again.
    HideInstance(kNavigatorImage);
}

void cUiFlbFieldQuestion::SetUp() {
    const int mode = g_hint.mode;
    ExcludeInstance(kMenuButtonImage);
    if (mode == 1)
        ExcludeInstance(kQuestionImage);
    else
        IncludeInstance(kQuestionImage);
    SetTaps(mode);
    // The bubble is made once and keeps the hint's handle as its target. A later SetUp reuses it
    // until Close sets the handle back to 0.
    if (bubble <= 0) {
        bubble = CreateUnderRoot(kBubbleRow, kBubblePriority);
        bubbleObject = UiGetScreen(bubble);
        if (auto* question = dynamic_cast<cUiFlbCommonQuestion*>(bubbleObject)) question->target = handle;
    }
    // Mode 1 ends here: the second button, the navigator and the text belong to mode 0 alone.
    if (mode != 0) return;
    if (auto* question = dynamic_cast<cUiFlbCommonQuestion*>(bubbleObject)) question->ShowSecondButton();
    ShowHintText();
}

void cUiFlbFieldQuestion::ShowHintText() {
    ShowInstance(kNavigatorImage);
    ShowInstance(kHintText);
    // Asks for the label only, without the row index that SelectedPlace wants. Without a label a
    // fixed text is shown, so the instance does not keep an old one.
    if (const char* label = EmuSelectNavigationHint(nullptr))
        SetInstanceLabel(kHintText, label);
    else
        SetInstanceText(kHintText, "error, Label Not Found.");
    HideInstance(kMenuButtonImage);
}

// Leaves just the tap that leads away from the current mode. For mode 0, `other` is 1: TAP_Ins0001
// is included and registered with the effect of row 197, while tap 0 is removed and set to -1.
// Calling it again with the same mode keeps the existing tap and effect.
void cUiFlbFieldQuestion::SetTaps(int mode) {
    const int current = ValidHintMode(mode);
    const int other = 1 - current;
    if (effects[other] <= 0) {
        effects[other] = CreateUnderRoot(kHintEffectRows[other], kHintPriority);
        if (effects[other] > 0) UiHideScreen(effects[other]);
    }
    IncludeInstance(kHintTaps[other]);
    if (taps[other] <= 0)
        taps[other] = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, kHintTaps[other],
                                   effects[other] > 0 ? effects[other] : -1, -1, kHintEffectPlaces[other], -1, nullptr, 0);
    ExcludeInstance(kHintTaps[current]);
    if (effects[current] > 0) UiHideScreen(effects[current]);
    if (taps[current] > 0) UiRemoveTap(handle, taps[current]);
    taps[current] = -1;
    // Only notes which tap the button should press. The group itself is installed by
    // SetVisible(1), so a hint that is not yet shown takes no button.
    pendingEntry = other;
}

void cUiFlbFieldQuestion::OnTapDown(int id) {
    if (visible == 0) return;
    cUiFlbTapBase::OnTapDown(id);
    pressed = 1;
}

void cUiFlbFieldQuestion::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    // Runs even when the hint was hidden during the press; otherwise a press effect could stay on
    // the screen after the finger lifts.
    for (int effect : effects)
        if (effect > 0) UiHideScreen(effect);
}

void cUiFlbFieldQuestion::OnTapDecide(int id) {
    if (visible == 0) return;
    cUiFlbTapBase::OnTapDecide(id);
    pressed = 0;
    for (int i = 0; i < 2; ++i) {
        // The index of a tap is the mode it switches to. Removed taps hold -1 and are skipped
        // before the ids are compared.
        if (taps[i] <= 0 || taps[i] != id) continue;
        g_hint.mode = i;
        // Written at once, so the choice holds when UiNaviHintOpen next reads the stored mode. The
        // taps stay as they are here; SetUp registers those for the new mode.
        StoredHintMode() = static_cast<uint8_t>(i);
        GotoAndPlay(0);
        currentMode = i;
        if (auto* question = dynamic_cast<cUiFlbCommonQuestion*>(UiGetScreen(bubble))) question->Play(i);
        if (i == 1) {
            ShowInstance(kMenuButtonImage);
            ExcludeInstance(kQuestionImage);
        } else {
            HideInstance(kMenuButtonImage);
            IncludeInstance(kQuestionImage);
        }
        // Hidden in both directions of the switch, also when the new mode is 0: the text comes
        // back through ShowHintText in SetUp.
        HideInstance(kHintText);
        HideInstance(kNavigatorImage);
        return;
    }
}

void cUiFlbFieldQuestion::SetVisible(int on) {
    visible = on;
    cUiFlbBase* question = bubble > 0 ? UiGetScreen(bubble) : nullptr;
    if (on != 0) {
        Show();
        EnableInput(false);
        if (question != nullptr) {
            question->Show();
            question->EnableInput(false);
        }
        // A tap a refresh removed gets no button.
        if (pendingEntry >= 0 && taps[pendingEntry] > 0) {
            SetGroup(kHintGroup, UiNewTapPassiveButton(handle, taps[pendingEntry], kStartButton));
            groupEntry = pendingEntry;
            // Moving the entry from pendingEntry to groupEntry keeps a second SetVisible(1) from
            // building another button. With entry 1, showing gives pending -1 and group 1, hiding
            // turns that into pending 1 and group -1, and the next show installs it again.
            pendingEntry = -1;
        }
    } else {
        Hide();
        DisableInput(false);
        if (question != nullptr) {
            question->Hide();
            question->DisableInput(false);
        }
        DeleteGroup(kHintGroup);
        // The button is the only way to switch the hint (no pointer reaches the program):
        // shown again, it presses the same tap, unless the taps were set up anew meanwhile.
        if (pendingEntry < 0) pendingEntry = groupEntry;
        groupEntry = -1;
    }
}

void cUiFlbFieldQuestion::RemoveTaps() {
    for (int i = 0; i < 2; ++i) {
        ExcludeInstance(kHintTaps[i]);
        if (taps[i] > 0) UiRemoveTap(handle, taps[i]);
        taps[i] = -1;
    }
}

// Puts each handle back to its "none" value, so a second call finds nothing left to remove or
// destroy.
void cUiFlbFieldQuestion::Close() {
    RemoveTaps();
    for (int& effect : effects) {
        if (effect > 0) UiDestroyScreen(effect);
        effect = -1;
    }
    if (bubble > 0) UiDestroyScreen(bubble);
    bubble = 0;
    bubbleObject = nullptr;
}

// ---- navigation map -----------------------------------------------------------------------

void cUiFlbFieldNaviMap::UpdateVariant() {
    if (EmuEvalAlbumEntryConditions(kVariantAlbumEntry) != 0) variant = 1;
    if ((EmuMapRead16(kVehicleBits) & 0x1FF) != 0) variant = 2;
}

void cUiFlbFieldNaviMap::ShowFrame(int frame) {
    // Frame 3 of variant 2 gives 3 + 4 x 2 = 11, the last of the twelve images. Callers must set
    // the variant first, and the result is remembered for the next load.
    const int index = frame + 4 * variant;
    g_mapImage = index;
    ShowOnly(this, kMapImageNames, kMapImages, index);
    // Picks the group of four airship images. In an airship flag 220 wins over flag 262; otherwise
    // flag 268 wins over flag 267. With none of them set the kind stays -1 and no airship image is
    // shown. Kind 2 with frame 1 gives image 9, "IMG_Navimap_05_Ins0001".
    int kind = -1;
    if ((EmuMapRead16(kVehicleBits) & 0x1FF) != 0) {
        if (EvtTestFlag(220) != 0)
            kind = 3;
        else if (EvtTestFlag(262) != 0)
            kind = 2;
    } else if (EvtTestFlag(268) != 0) {
        kind = 1;
    } else if (EvtTestFlag(267) != 0) {
        kind = 0;
    }
    // A frame past the four of a kind (the remembered image index at load) has no
    // airship image: all stay hidden.
    ShowOnly(this, kAirshipImageNames, kAirshipImages, kind >= 0 ? frame + 4 * kind : -1);
}

// Sizes 0 and 2 have one tap, which leads to size 1; size 1 has tap 1 to the small map and tap 3
// to the large one. Old taps must be removed first, because their ids are overwritten here.
void cUiFlbFieldNaviMap::SetTaps(int size) {
    auto add = [this](int i) {
        IncludeInstance(kMapTaps[i]);
        taps[i] = UiAddTapPlain(handle, kMapTaps[i]);
        UiSetTapSounds(handle, taps[i], kUiNoSound, 356, kUiNoSound);
    };
    int passive = 0;
    switch (size) {
    case 0:
        add(0);
        // largeTap remembers the direction for the L button, which then cycles small, middle,
        // large, middle, small. It starts at 0, so a map opened at size 1 shrinks on the first
        // press.
        largeTap = 1;
        passive = taps[0];
        break;
    case 2:
        add(2);
        largeTap = 0;
        passive = taps[2];
        break;
    case 1:
        add(1);
        add(3);
        passive = largeTap != 0 ? taps[3] : taps[1];
        break;
    default: return;
    }
    cTapPassiveButton* button = UiNewTapPassiveButton(handle, passive, kLButton);
    if (button != nullptr) button->SetPressTime(1);
    SetGroup(kMapGroup, button);
}

void cUiFlbFieldNaviMap::RemoveTaps() {
    // The group goes first because its button presses one of the taps removed below.
    DeleteGroup(kMapGroup);
    for (int i = 0; i < 4; ++i) {
        if (taps[i] <= 0) continue;
        UiRemoveTap(handle, taps[i]);
        ExcludeInstance(kMapTaps[i]);
        taps[i] = 0;
    }
}

void cUiFlbFieldNaviMap::ShowCorners(int size) {
    switch (size) {
    case 0: ShowInstance(kCornerNames[0]); break;
    case 1:
        ShowInstance(kCornerNames[1]);
        ShowInstance(kCornerNames[3]);
        break;
    case 2: ShowInstance(kCornerNames[2]); break;
    default: break;
    }
}

void cUiFlbFieldNaviMap::HideCorners() {
    for (const char* corner : kCornerNames) HideInstance(corner);
}

int32_t cUiFlbFieldNaviMap::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    // Must be 0 before ShowFrame below: g_mapImage already includes the variant. A remembered 5
    // then gives 5 again, whereas variant 2 would make it 13, past the twelve images.
    variant = 0;
    for (const char* image : kMapImageNames) SetInstanceNoLoop(image);
    for (const char* image : kAirshipImageNames) SetInstanceNoLoop(image);
    ShowFrame(g_mapImage);
    // Rests on the last frame, where a finished size change also ends, so opening does not play
    // the animation. The test keeps an empty timeline from giving frame -1.
    GotoAndStop(GetFrameCount() > 0 ? GetFrameCount() - 1 : 0);
    HideCorners();
    return result;
}

void cUiFlbFieldNaviMap::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    int x = 0, y = 0;
    // Only a press with touch data sets the start point and `pressed`. Any other press leaves the
    // old values, so they say nothing about it.
    if (AppGetTouchPress(0, &x, &y) != 0) {
        touchX = x;
        touchY = y;
        pressed = 1;
    }
}

void cUiFlbFieldNaviMap::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    // The old taps stay registered until Update sees the end of the animation, so a second tap
    // during the change has to be ignored here.
    if (changing != 0) return;
    for (int i = 0; i < 4; ++i) {
        if (taps[i] <= 0 || taps[i] != id) continue;
        int x = 0, y = 0;
        const bool ended = AppGetTouchRelease(0, &x, &y) == 0;
        const cUiMgr* mgr = UiGetMgr();
        // A press by the cursor skips the distance test, since touchX and touchY come from touch
        // presses and may be left over from an earlier one.
        const bool byCursor = mgr != nullptr && mgr->cursorEvent != 0;
        // A finger that slid off the size tap meant to drag, not to resize.
        if (ended && !byCursor && MovedFar(touchX, touchY, x, y)) {
            pressed = 0;
            return;
        }
        pressed = 0;
        HideCorners();
        GotoAndPlay(0);
        changing = 1;
        // The tap index doubles as the frame: tap 3 shows frame 3 and leads to size 2. The size is
        // stored at once, but its taps and corners wait until Update finds the animation finished.
        ShowFrame(i);
        g_map.size = kSizeOfTap[i];
        StoredMapSize() = static_cast<uint8_t>(g_map.size);
        PlayReleaseSound(id);
        return;
    }
}

void cUiFlbFieldNaviMap::Update() {
    cUiFlbTapBase::Update();
    // Frames count from 0, so a timeline of 20 frames is finished at frame 19.
    if (changing != 0 && GetCurrentFrame() + 1 >= GetFrameCount()) {
        // Removal must come before SetTaps, which overwrites the ids, and g_map.size already holds
        // the new size here.
        RemoveTaps();
        SetTaps(g_map.size);
        ShowCorners(g_map.size);
        changing = 0;
    }
    int x = 0, y = 0;
    // At size 0 a drag does not cancel the press; the test applies to the middle and large map
    // only.
    if (pressed != 0 && g_map.size != 0 && AppGetTouchDrag(0, &x, &y) != 0 && MovedFar(touchX, touchY, x, y))
        pressed = 0;
}

// The factories return nullptr when memory runs out instead of throwing.
cUiFlbBase* UiNewFieldMenuIcon() { return new (std::nothrow) cUiFlbFieldMenuIcon(); }
cUiFlbBase* UiNewFieldQuestion() { return new (std::nothrow) cUiFlbFieldQuestion(); }
cUiFlbBase* UiNewFieldNaviMap() { return new (std::nothrow) cUiFlbFieldNaviMap(); }

// ---- hooks --------------------------------------------------------------------------------

extern "C" {

void UiFieldMenuIconOpen() {
    if (UiTestFlags(kKeepClosedFlag) != 0 || Icon() != nullptr) return;
    g_icon.handle = CreateUnderRoot(kMenuIconRow, kMenuIconPriority);
    // SetUp registers the tap, but the icon ignores touches until UiFieldMenuIconEnable sets
    // `enabled`.
    if (cUiFlbFieldMenuIcon* icon = Icon()) icon->SetUp();
}

int UiFieldMenuIconClose() {
    cUiFlbFieldMenuIcon* icon = Icon();
    // The handle is copied before it is cleared because the screen is destroyed last, after its
    // button group, pending taps, own tap and effect are gone. The result is 0 when no icon was
    // open.
    const int handle = g_icon.handle;
    g_icon.handle = 0;
    if (icon == nullptr) return 0;
    DeleteGroup(kMenuIconGroup);
    UiResetAllTaps();
    icon->Release();
    return UiDestroyScreen(handle);
}

void UiFieldMenuIconEnable() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) {
        icon->HideImages();
        icon->Enable();
    }
}

void UiFieldMenuIconDisable() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) icon->Disable();
}

void UiFieldMenuIconShow() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) {
        icon->Show();
        icon->EnableInput(false);
    }
}

// Unlike UiFieldMenuIconDisable, this keeps `enabled` and the button group, so UiFieldMenuIconShow
// is enough to bring a working icon back.
void UiFieldMenuIconHide() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) {
        icon->Hide();
        icon->DisableInput(false);
    }
}

void UiFieldMenuIconKeepEnabled() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) icon->keepEnabledRequest = 1;
}

// Asks for the icon and reads it in one call: code that polls every frame keeps the tap enabled,
// and once it stops, Update switches the tap off.
int UiFieldMenuIconPoll() {
    UiFieldMenuIconKeepEnabled();
    return UiFieldMenuIconIsPressed();
}

int UiFieldMenuIconIsPressed() {
    const cUiFlbFieldMenuIcon* icon = Icon();
    if (icon != nullptr && icon->tapped != 0) return 1;
    // The menu button counts even when no icon is open.
    return MenuButtonDown();
}

int UiFieldMenuIconIsTouched() {
    const cUiFlbFieldMenuIcon* icon = Icon();
    if (icon != nullptr && (icon->pressedDown != 0 || icon->tapped != 0)) return 1;
    return MenuButtonDown();
}

void UiFieldMenuIconClearPressed() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) icon->tapped = 0;
}

void UiFieldMenuIconClearTouch() {
    if (cUiFlbFieldMenuIcon* icon = Icon()) icon->pressedDown = 0;
}

int UiFieldMenuIconIsActive() {
    const cUiFlbFieldMenuIcon* icon = Icon();
    return icon != nullptr && (icon->flags & kUiScreenShown) != 0 ? 1 : 0;
}

int UiFieldMenuIconHandle() { return Icon() != nullptr ? g_icon.handle : 0; }

void UiFieldMenuIconSetMode(int mode) { (void)mode; }

void UiFieldMenuIconCountFrame() {}

void UiNaviHintOpen() {
    if (UiTestFlags(kKeepClosedFlag) != 0) return;
    // A refreshed hint has lost its taps. Without this close, the check below would find it still
    // open and leave it that way.
    if (g_hint.refresh != 0) {
        g_hint.refresh = 0;
        UiNaviHintClose();
    }
    if (Hint() != nullptr) return;
    g_hint.handle = CreateUnderRoot(kHintRow, kHintPriority);
    g_hint.mode = ValidHintMode(StoredHintMode());
    if (cUiFlbFieldQuestion* hint = Hint()) {
        hint->ownHandle = g_hint.handle;
        hint->LoadNavigator();
        // The Start button is not bound yet: SetTaps leaves the tap pending until one of the
        // visibility hooks calls SetVisible(1).
        hint->SetUp();
    }
}

void UiNaviHintClose() {
    g_hint.reopenCounter = 0;
    cUiFlbFieldQuestion* hint = Hint();
    const int handle = g_hint.handle;
    g_hint.handle = 0;
    if (hint == nullptr) return;
    UiResetAllTaps();
    // The hint's key goes with it, but not the key of the screen that closes it.
    DeleteOwnGroup(kHintGroup, handle);
    hint->Close();
    UiDestroyScreen(handle);
}

void UiNaviHintReopen() {
    // Needs at least two counted frames since the last close: at 1 it still waits, at 2 it opens.
    // An open hint is left alone.
    if (Hint() != nullptr || g_hint.reopenCounter <= 1) return;
    g_hint.reopenCounter = 0;
    UiNaviHintOpen();
}

void UiNaviHintCountFrame() { ++g_hint.reopenCounter; }

void UiNaviHintRefresh() {
    if (cUiFlbFieldQuestion* hint = Hint()) {
        // The hint stays on the screen without taps; the next UiNaviHintOpen sees the mark and
        // builds it anew.
        g_hint.refresh = 1;
        hint->RemoveTaps();
    }
}

void UiNaviHintShow() {
    g_hint.hidden = 0;
    if (cUiFlbFieldQuestion* hint = Hint()) hint->SetVisible(1);
}

void UiNaviHintHide() {
    g_hint.hidden = 1;
    if (cUiFlbFieldQuestion* hint = Hint()) hint->SetVisible(0);
}

// A nonzero value is only noted and takes effect with UiNaviHintApplyVisibility, while 0 shows the
// hint at once.
void UiNaviHintSetHidden(int hidden) {
    g_hint.hidden = hidden;
    if (hidden != 0) return;
    if (cUiFlbFieldQuestion* hint = Hint()) hint->SetVisible(1);
}

void UiNaviHintApplyVisibility() {
    if (cUiFlbFieldQuestion* hint = Hint()) hint->SetVisible(g_hint.hidden == 0 ? 1 : 0);
}

// With `hide` 0 the hint is still hidden unless its currentMode is 0, but g_hint.hidden keeps its
// value, so UiNaviHintApplyVisibility can show it again. A nonzero `hide` is remembered and hides
// it in either mode.
void UiNaviHintRequestHide(int hide) {
    if (hide != 0) g_hint.hidden = hide;
    cUiFlbFieldQuestion* hint = Hint();
    if (hint == nullptr || (hide == 0 && hint->currentMode == 0)) return;
    hint->SetVisible(0);
}

int UiNaviHintIsPressed() {
    const cUiFlbFieldQuestion* hint = Hint();
    return hint != nullptr && hint->pressed != 0 ? 1 : 0;
}

void UiNaviHintClearPressed() {
    if (cUiFlbFieldQuestion* hint = Hint()) hint->pressed = 0;
}

int UiNaviHintGetState() {
    const cUiFlbFieldQuestion* hint = Hint();
    return hint != nullptr ? hint->visible : 0;
}

void UiNaviHintResetMode() { g_hint.mode = 1; }

void UiNaviMapOpen() {
    if (Map() != nullptr) return;
    g_map.handle = CreateUnderRoot(kMapRow, kMapPriority);
    const int size = ValidMapSize(StoredMapSize());
    if (cUiFlbFieldNaviMap* map = Map()) {
        map->ownHandle = g_map.handle;
        // Comes before ShowFrame, whose image index depends on the variant: size 2 opens with
        // frame 3, which is image 3, 7 or 11.
        map->UpdateVariant();
        map->SetTaps(size);
        map->ShowCorners(size);
        map->ShowFrame(kOpenFrame[size]);
    }
    g_map.size = size;
}

void UiNaviMapClose() {
    cUiFlbFieldNaviMap* map = Map();
    const int handle = g_map.handle;
    // g_map.size and the marker handles stay: markers are closed one by one through
    // UiNaviMapMarkerClose.
    g_map.handle = 0;
    if (map == nullptr) return;
    UiResetAllTaps();
    map->RemoveTaps();
    UiDestroyScreen(handle);
}

void UiNaviMapRefresh() {
    if (cUiFlbFieldNaviMap* map = Map()) {
        map->RemoveTaps();
        map->HideCorners();
    }
}

void UiNaviMapShow() {
    if (Map() != nullptr) UiShowScreen(g_map.handle);
    // Runs even without a map, so that the markers follow its state in that case too.
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerRefresh(n);
}

void UiNaviMapSetSize(int sizeIndex) {
    // An index outside 0 to 2 becomes 0. The size is stored even when no map is open, and the next
    // UiNaviMapOpen reads it.
    const int size = ValidMapSize(sizeIndex);
    if (cUiFlbFieldNaviMap* map = Map()) map->ShowFrame(kSetSizeFrame[size]);
    g_map.size = size;
    StoredMapSize() = static_cast<uint8_t>(size);
}

int UiNaviMapGetSize() { return Map() != nullptr ? g_map.size : 0; }

void UiNaviMapResetSize() { g_map.size = 0; }

// Returns 1 while a size change plays or when no map is open, and 0 when an open map is at rest.
int UiNaviMapIsIdle() {
    const cUiFlbFieldNaviMap* map = Map();
    return map != nullptr ? map->changing : 1;
}

int UiNaviMapIsTapped() {
    const cUiFlbFieldNaviMap* map = Map();
    return map != nullptr && map->pressed != 0 ? 1 : 0;
}

void UiNaviMapClearTapped() {
    if (cUiFlbFieldNaviMap* map = Map()) map->pressed = 0;
}

int UiNaviMapIsActive() {
    const cUiFlbFieldNaviMap* map = Map();
    return map != nullptr && (map->flags & kUiScreenShown) != 0 ? 1 : 0;
}

// Gives 0 when there is no row, as does the Y hook; UiNaviMapMarkerSetPos takes that pair as "no
// place" for marker 0.
int UiNaviMapPlaceX() {
    const EmuNavigationHint* row = SelectedPlace();
    return row != nullptr ? row->placeX : 0;
}

int UiNaviMapPlaceY() {
    const EmuNavigationHint* row = SelectedPlace();
    return row != nullptr ? row->placeY : 0;
}

void UiNaviMapMarkerOpen(int n) {
    if (n < 0 || n > 2) return;
    // A marker that is already open is refreshed, not created twice.
    if (Marker(n) == nullptr) g_map.markers[n] = CreateUnderRoot(kMarkerRows[n], kMarkerPriorities[n]);
    cUiFlbCommonNaviMapPoint* marker = Marker(n);
    if (marker == nullptr) return;
    marker->Refresh();
    if (n == kPartyMarker) marker->Open();
}

void UiNaviMapMarkerClose(int n) {
    if (n < 0 || n > 2) return;
    if (Marker(n) != nullptr) UiDestroyScreen(g_map.markers[n]);
    g_map.markers[n] = 0;
}

void UiNaviMapMarkerRefresh(int n) {
    if (cUiFlbCommonNaviMapPoint* marker = Marker(n)) marker->Refresh();
}

void UiNaviMapMarkerSetPos(int n, int x, int y) {
    cUiFlbCommonNaviMapPoint* marker = Marker(n);
    if (marker == nullptr) return;
    marker->Refresh();
    // Only the place marker reads (0, 0) as having no place; the other two are moved there. The
    // hide follows Refresh so that it has the last word.
    if (n == 0 && x == 0 && y == 0)
        marker->Hide();
    else
        marker->SetPos(x, y);
}

void UiNaviMapMarkerSetHeading(int angle) {
    // Turns the angle the other way round: 90 becomes 270. 0 is kept apart so that it does not
    // become 360.
    if (cUiFlbCommonNaviMapPoint* marker = Marker(kPartyMarker)) marker->SetHeading(angle == 0 ? 0 : 360 - angle);
}

int UiNaviMapImageIndex() { return g_mapImage; }

void UiResetFieldNavigationState() {
    // Drops the handles without destroying a screen. The empty braces restore the member defaults,
    // so the hint mode goes back to 1, not 0.
    g_icon = {};
    g_hint = {};
    g_map = {};
    g_mapImage = 1;
}

}  // extern "C"
