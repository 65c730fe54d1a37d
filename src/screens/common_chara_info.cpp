/*
 * Runs two character pages, one with six equipment places and one with a face picture and a status
 * block. On the equipment page Create must come first: it opens three small screens per place,
 * registers the taps and links them into a pad group, and the other methods work on those handles.
 * A tap id is turned into a place, checked against the restriction, and then selected or reported
 * to the listener. The slot mode decides which places show fingers and which ones flash; Update
 * watches the flash, returns the page to mode 0 and tells the listener.
 */
#include "screens/common_chara_info.h"

#include "store/buttons.h"
#include "screens/common_chara_select.h"
#include "screens/common_panels.h"
#include "screens/screen_factories.h"
#include "sound/sound_bridge.h"
#include "ui/flb_layout.h"
#include "ui/flb_player.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// The tap and name instances are used on the page itself; the other three go to UiCreateScreen
// with the parent handle given to Create. The flash numbers follow the place order even for places
// 1 and 2, where the other four are exchanged.
struct Place {
    const char* tap;
    const char* name;
    const char* highlight;
    const char* finger;
    const char* flash;
};
// Places 1 and 2 use exchanged instance numbers.
constexpr Place kPlaceNames[6] = {
    {"TAP_Ins0030", "MES_LC_h_itm_mes_Ins0000", "COMMON_Common_anime_Btn_008_On_Ins0000",
     "COMMON_Common_anime_Cur_S_Ins0000", "COMMON_Common_anime_Btn_008_Re_Ins0000"},
    {"TAP_Ins0032", "MES_LC_h_itm_mes_Ins0002", "COMMON_Common_anime_Btn_008_On_Ins0002",
     "COMMON_Common_anime_Cur_S_Ins0002", "COMMON_Common_anime_Btn_008_Re_Ins0001"},
    {"TAP_Ins0031", "MES_LC_h_itm_mes_Ins0001", "COMMON_Common_anime_Btn_008_On_Ins0001",
     "COMMON_Common_anime_Cur_S_Ins0001", "COMMON_Common_anime_Btn_008_Re_Ins0002"},
    {"TAP_Ins0033", "MES_LC_h_itm_mes_Ins0003", "COMMON_Common_anime_Btn_008_On_Ins0003",
     "COMMON_Common_anime_Cur_S_Ins0003", "COMMON_Common_anime_Btn_008_Re_Ins0003"},
    {"TAP_Ins0034", "MES_LC_h_itm_mes_Ins0004", "COMMON_Common_anime_Btn_008_On_Ins0004",
     "COMMON_Common_anime_Cur_S_Ins0004", "COMMON_Common_anime_Btn_008_Re_Ins0004"},
    {"TAP_Ins0035", "MES_LC_h_itm_mes_Ins0005", "COMMON_Common_anime_Btn_008_On_Ins0005",
     "COMMON_Common_anime_Cur_S_Ins0005", "COMMON_Common_anime_Btn_008_Re_Ins0005"},
};
// The pad group runs through the taps in instance order.
constexpr int kGroupOrder[6] = {0, 2, 1, 3, 4, 5};
constexpr const char* kLabels[6] = {"MES_RC_hcamp_str_table590_Ins0000", "MES_RC_hcamp_str_table591_Ins0000",
                                    "MES_RC_hcamp_str_table592_Ins0000", "MES_RC_hcamp_str_table593_Ins0000",
                                    "MES_RC_hcamp_str_table4_Ins0000",   "MES_RC_hcamp_str_table4_Ins0001"};
constexpr const char* kAccessoryOff[2] = {"IMG_Btn_008_Off_Ins0000", "IMG_Btn_008_Off_Ins0001"};
constexpr const char* kPlaceOff[4] = {"IMG_Btn_008_Off_Ins0010", "IMG_Btn_008_Off_Ins0011", "IMG_Btn_008_Off_Ins0012",
                                      "IMG_Btn_008_Off_Ins0013"};

void ShowScreen(int handle, bool on) {
    if (on) {
        UiShowScreen(handle);
    } else {
        UiHideScreen(handle);
    }
}

}  // namespace

// ---------------------------------------------------------------------------- equipment page

void cUiFlbCommonCharaInfoEqu::Create(int screenHandle) {
    placeParent = screenHandle;
    for (int p = 0; p < kPlaces; ++p) {
        fingers[p] = UiCreateScreen(kFingerScreenId, screenHandle, kPlaceNames[p].finger, priority + 2);
        flashes[p] = UiCreateScreen(kFlashScreenId, screenHandle, kPlaceNames[p].flash, priority + 1);
        highlights[p] = UiCreateScreen(kHighlightScreenId, screenHandle, kPlaceNames[p].highlight, priority + 1);
        for (int32_t h : {fingers[p], flashes[p], highlights[p]}) UiHideScreen(h);
        // A flash plays once.
        if (cUiFlbBase* flash = UiGetScreen(flashes[p]); flash != nullptr && flash->Layout() != nullptr) {
            flash->Layout()->GetRootTimeline().flags &= ~CFlbPlayer::kLoop;
        }
        taps[p] = UiAddTap(handle, kPlaceNames[p].tap, -1, -1);
        UiClearTapClip(handle, taps[p]);
    }
    for (const char* label : kLabels) SetInstanceTextColour(label, kUiLabelColour);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    cTapGroupTable* group = UiNewTapGroupTable(2, 0);
    // Entry and place numbers differ for two of them: entry 1 is place 2 and entry 2 is place 1.
    for (int p : kGroupOrder) group->AddEntry(handle, taps[p]);
    group->callback = PadCallback;
    group->callbackUser = handle;
    ctrl->SetGroup(kPlaceGroup, group);
    ctrl->SelectGroup(kPlaceGroup, -1);
}

bool cUiFlbCommonCharaInfoEqu::PadCallback(int32_t, int code, int, int, int) {
    // Only code 2 is consumed; it moves the pad on to the owner's item list.
    if (code != 2) return false;
    if (UiTapSoundMute == 0) SndPlaySoundById(356);
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(kListGroup, 0);
    return true;
}

int cUiFlbCommonCharaInfoEqu::PlaceOfTap(int id) const {
    for (int p = 0; p < kPlaces; ++p) {
        // The sign test keeps an id of -1 from matching places whose taps were removed.
        if (taps[p] >= 0 && taps[p] == id) return p;
    }
    return -1;
}

void cUiFlbCommonCharaInfoEqu::SetPlaceName(int place, const char* label) {
    if (place >= 0 && place < kPlaces) SetInstanceLabel(kPlaceNames[place].name, label);
}

void cUiFlbCommonCharaInfoEqu::SetPlaceNameVisible(int place, bool on) {
    if (place < 0 || place >= kPlaces) return;
    if (on) {
        ShowInstance(kPlaceNames[place].name);
    } else {
        HideInstance(kPlaceNames[place].name);
    }
}

// Indexes the arrays without a range check, so callers must pass 0 to 5.
void cUiFlbCommonCharaInfoEqu::ShowPlace(int place, bool on) {
    ShowScreen(highlights[place], on);
    ShowScreen(fingers[place], on);
}

void cUiFlbCommonCharaInfoEqu::Select(int place) {
    if (place < 0 || place >= kPlaces) return;
    // Hiding before showing lets the current place be selected again and still end up visible. The
    // listener is not told from here; the tap handlers do that.
    if (currentPlace >= 0 && currentPlace < kPlaces) ShowPlace(currentPlace, false);
    ShowPlace(place, true);
    currentPlace = place;
}

// Mode 0 shows the cursor on the current place only, mode 1 puts fingers on places 0 to 3 and
// greys the two accessories, and mode 2 puts fingers on all six.
void cUiFlbCommonCharaInfoEqu::SetSlotMode(int mode) {
    slotMode = mode;
    for (int p = 0; p < kPlaces; ++p) {
        UiHideScreen(flashes[p]);
        UiHideScreen(highlights[p]);
    }
    const bool accessoriesOff = mode == 1;
    for (int p = 0; p < kPlaces; ++p) ShowScreen(fingers[p], mode == 2 || (mode == 1 && p < 4));
    for (int p = 4; p < kPlaces; ++p) {
        SetInstanceTextColour(kPlaceNames[p].name, accessoriesOff ? kUiGreyColour : kUiValueColour);
    }
    for (const char* off : kAccessoryOff) {
        if (accessoriesOff) {
            ShowInstance(off);
        } else {
            HideInstance(off);
        }
    }
    if (mode == 0 && currentPlace >= 0 && currentPlace < kPlaces) ShowPlace(currentPlace, true);
}

void cUiFlbCommonCharaInfoEqu::PlayFlash() {
    // The places that flash are the ones with fingers: four in mode 1, six in mode 2. SetSlotMode
    // therefore has to be called first, and any later call to it hides the flashes again.
    const int count = slotMode == 1 ? 4 : slotMode == 2 ? kPlaces : 0;
    for (int p = 0; p < count; ++p) {
        UiShowScreen(flashes[p]);
        if (cUiFlbBase* flash = UiGetScreen(flashes[p])) flash->GotoAndPlay(0);
    }
    flashRunning = 1;
}

void cUiFlbCommonCharaInfoEqu::SetRestricted(int mode) {
    restricted = mode;
    if (mode == 1) {
        for (const char* off : kPlaceOff) ShowInstance(off);
        // The selection must not stay on a blocked place, so it goes to the first accessory; with
        // place 2 current it becomes 4.
        if (currentPlace >= 0 && currentPlace < 4) Select(4);
        for (int p = 0; p < 4; ++p) SetTapSounds(taps[p], 358, 358, 356);
    } else if (mode == 0) {
        for (const char* off : kPlaceOff) HideInstance(off);
        for (int p = 0; p < 4; ++p) SetTapSounds(taps[p], 356, 358, 356);
    }
}

void cUiFlbCommonCharaInfoEqu::DisableTaps() {
    for (int32_t tap : taps) DisableTap(tap);
}

void cUiFlbCommonCharaInfoEqu::EnableTaps() {
    for (int32_t tap : taps) EnableTap(tap);
}

void cUiFlbCommonCharaInfoEqu::HideCursorsForPad() {
    const cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (!AppIsKeyInputMode() || ctrl == nullptr || ctrl->GetCurrentGroup() != 0) return;
    // currentPlace is kept, so a later Select or SetSlotMode(0) shows a cursor again.
    for (int p = 0; p < kPlaces; ++p) ShowPlace(p, false);
}

void cUiFlbCommonCharaInfoEqu::SetScissor(int ownerA, const char* instanceA, int ownerB, const char* instanceB) {
    for (int p = 0; p < kPlaces; ++p) {
        for (int32_t h : {highlights[p], fingers[p], flashes[p]}) UiSetScreenScissor(h, ownerA, instanceA, ownerB, instanceB);
    }
}

void cUiFlbCommonCharaInfoEqu::RemoveTaps() {
    for (int32_t& tap : taps) {
        if (tap >= 0) UiRemoveTap(handle, tap);
        // With -1 stored, a second call skips the removal and PlaceOfTap no longer finds the
        // place.
        tap = -1;
    }
}

bool cUiFlbCommonCharaInfoEqu::Restricted(int place, bool down) {
    if (restricted != 1 || place < 0 || place >= 4) return false;
    // Only the press moves the cursor; release and decide are merely swallowed. Places 0 and 1
    // lead to 4, place 3 to 5 and place 2 nowhere. The pad group's cursor is moved as well, to
    // keep it in step with the selection.
    if (down && place != 2) {
        const int moved = place == 3 ? 5 : 4;
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupCursor(kPlaceGroup, moved);  // places 4 and 5 are entries 4 and 5
        Select(moved);
    }
    return true;
}

void cUiFlbCommonCharaInfoEqu::OnTapDown(int id) {
    const int place = PlaceOfTap(id);
    if (Restricted(place, true)) return;
    // Selected first, so the listener already sees the new currentPlace. For place -1 Select does
    // nothing, but the listener still gets the call.
    Select(place);
    if (listener != nullptr) listener->PlacePressed(place);
}

void cUiFlbCommonCharaInfoEqu::OnTapUp(int id) {
    const int place = PlaceOfTap(id);
    if (Restricted(place, false)) return;
    if (listener != nullptr) listener->PlaceReleased(place);
}

void cUiFlbCommonCharaInfoEqu::OnTapDecide(int id) {
    const int place = PlaceOfTap(id);
    if (Restricted(place, false)) return;
    if (listener != nullptr) listener->PlaceDecided(place);
}

void cUiFlbCommonCharaInfoEqu::Update() {
    cUiFlbFlickControl::Update();
    if (flashRunning == 0) return;
    // Place 0 flashes in both mode 1 and mode 2, and the flashes start together, so its frame
    // stands for the rest.
    const cUiFlbBase* flash = UiGetScreen(flashes[0]);
    // Frames count from 0, so a flash of 20 frames is over at frame 19. A missing screen counts as
    // finished, or the listener would wait forever.
    if (flash != nullptr && flash->GetCurrentFrame() < flash->GetFrameCount() - 1) return;
    SetSlotMode(0);
    // Cleared before the listener runs, so that FlashFinished may start another flash without it
    // being cancelled here.
    flashRunning = 0;
    if (listener != nullptr) listener->FlashFinished();
}

// ---------------------------------------------------------------------------- special page

void cUiFlbCommonCharaInfoSpecial::Create(int screenHandle) {
    parentHandle = screenHandle;
    statusHandle = UiCreateScreen(10, screenHandle, "COMMON_Common_Status_Ins0000", priority + 1);
    if (cUiFlbCommonStatus* status = Status()) status->ColourLabels();
}

cUiFlbCommonStatus* cUiFlbCommonCharaInfoSpecial::Status() const {
    // Looked up on each call instead of being cached; the result is null before Create, or when
    // the handle leads to no status screen.
    return statusHandle >= 0 ? dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(statusHandle)) : nullptr;
}

void cUiFlbCommonCharaInfoSpecial::SetFace(cBaseTexture* picture) { SetInstanceImage("NULL_FACE_M_Ins0000", picture); }

// Both factories return a bare page: its child screens and taps exist only after Create.
cUiFlbBase* UiNewCommonCharaInfoEqu() { return new cUiFlbCommonCharaInfoEqu(); }
cUiFlbBase* UiNewCommonCharaInfoSpecial() { return new cUiFlbCommonCharaInfoSpecial(); }
