/*
 * Runs a selector screen with child panel screens: the selector holds the tap areas, highlight
 * effects and selection, while a panel writes texts and colours into its own layout. Create has to
 * run first, because it fills the handles that the rest looks up; Open then applies the two masks
 * and picks a starting entry. A touch arrives as a tap id, EntryOfTap turns it into an entry, tap
 * down moves the highlight and tap decide informs the listener. Value setters reach a panel
 * through Panel, which looks it up again by handle, so they do nothing once that panel is gone.
 */
#include "screens/common_chara_select.h"

#include <cstdio>

#include "screens/common_item.h"
#include "screens/screen_factories.h"
#include "ui/ui_mgr.h"

namespace {

constexpr const char* kName = "MES_LC_h_cha_mes_Ins0000";
constexpr const char* kStatusText = "MES_LC_h_status_mes00_Ins0000";
constexpr const char* kHp = "MES_RC_num_hp_Ins0000";
constexpr const char* kMaxHp = "MES_RC_num_maxhp_Ins0000";
constexpr const char* kMp = "MES_RC_num_mp_Ins0000";
constexpr const char* kMaxMp = "MES_RC_num_maxmp_Ins0000";
constexpr const char* kHpSeparator = "MES_CC_hcamp_str_table557_Ins0000";
constexpr const char* kMpSeparator = "MES_CC_hcamp_str_table557_Ins0001";
constexpr const char* kHpLabel = "MES_LC_hcamp_str_table101_Ins0000";
constexpr const char* kMpLabel = "MES_LC_hcamp_str_table103_Ins0000";
constexpr const char* kFace = "NULL_FACE_S_Ins0000";
// The eight texts that are not labels.
constexpr const char* kTexts[8] = {kName, kStatusText, kHp, kMaxHp, kMp, kMaxMp, kHpSeparator, kMpSeparator};

// The index in the five-element tables is the entry number: 0 to 3 are the panels and 4 is kAll.
// They are read with the same index, so their order must stay in step.
constexpr const char* kTapNames[5] = {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003", "TAP_Ins0004"};
constexpr const char* kPictures[5] = {"IMG_Btn_CharaSelect_00_Df_Ins0000", "IMG_Btn_CharaSelect_00_Df_Ins0001",
                                      "IMG_Btn_CharaSelect_00_Df_Ins0002", "IMG_Btn_CharaSelect_00_Df_Ins0003",
                                      "IMG_Btn_012_Df_Ins0000"};
constexpr const char* kAllLabel = "MES_CC_hcamp_str_table819_Ins0000";
constexpr const char* kPanelAnchors[4] = {
    "COMMON_Common_CharaSelect_Status_Ins0000", "COMMON_Common_CharaSelect_Status_Ins0001",
    "COMMON_Common_CharaSelect_Status_Ins0002", "COMMON_Common_CharaSelect_Status_Ins0003"};
constexpr const char* kEffectAnchors[5] = {
    "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0000", "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0001",
    "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0002", "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0003",
    "COMMON_Common_anime_Btn_012_On_Ins0000"};
constexpr int kPanelEffectId = 205;
constexpr int kAllEffectId = 189;
constexpr uint32_t kTapPriority = 0x800001;

// Sixteen bytes hold any 32-bit value: the longest, -2147483648, needs 11 characters and a
// terminator.
void WriteNumber(cUiFlbBase* screen, const char* name, int value, uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    screen->SetInstanceText(name, text);
    screen->SetInstanceTextColour(name, colour);
}

}  // namespace

// Zero is tested first, since 0 would otherwise pass the one-eighth test and come out yellow. The
// division drops the remainder: with a maximum of 100 the limit is 12, so 12 is yellow and 13 is
// white. With a maximum below 8 the limit is 0, and a value of 1 is already white.
uint32_t UiPointsColour(int value, int maximum) {
    if (value == 0) return kUiZeroColour;
    return value <= maximum / 8 ? kUiRaisedColour : kUiValueColour;
}

// ---------------------------------------------------------------------------- panel

int32_t cUiFlbCommonCharaSelectStatus::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // These start values are written after the base has loaded the layout and whatever its result
    // was. They match the enabled state, in which the status text is hidden.
    HideInstance(kStatusText);
    WriteNumber(this, kHp, 0, kUiZeroColour);
    WriteNumber(this, kMaxHp, 0, kUiValueColour);
    WriteNumber(this, kMp, 0, kUiZeroColour);
    WriteNumber(this, kMaxMp, 0, kUiValueColour);
    // Stored to agree with the red zeros just written, because PaintTexts repaints both values
    // from these fields.
    hpColour = mpColour = kUiZeroColour;
    return result;
}

void cUiFlbCommonCharaSelectStatus::SetName(const char* text) { SetInstanceText(kName, text); }
void cUiFlbCommonCharaSelectStatus::SetFace(cBaseTexture* picture) { SetInstanceImage(kFace, picture); }

void cUiFlbCommonCharaSelectStatus::SetStatusIcon(int n, cBaseTexture* picture) {
    // The number indexes a five-element table, so a value outside 0 to 4 is ignored.
    if (n >= 0 && n < 5) SetInstanceImage(kUiStatusIconNames[n], picture);
}

void cUiFlbCommonCharaSelectStatus::SetStatusIconVisible(int n, bool on) {
    if (n >= 0 && n < 5) UiSetInstanceShown(this, kUiStatusIconNames[n], on);
}

void cUiFlbCommonCharaSelectStatus::SetHp(int value, int maximum) {
    // The colour is stored as well as shown, so that a later highlight change can restore it
    // without knowing the maximum.
    hpColour = UiPointsColour(value, maximum);
    WriteNumber(this, kHp, value, hpColour);
}

void cUiFlbCommonCharaSelectStatus::SetMp(int value, int maximum) {
    mpColour = UiPointsColour(value, maximum);
    WriteNumber(this, kMp, value, mpColour);
}

void cUiFlbCommonCharaSelectStatus::SetMaxHp(int value) { WriteNumber(this, kMaxHp, value, kUiValueColour); }
void cUiFlbCommonCharaSelectStatus::SetMaxMp(int value) { WriteNumber(this, kMaxMp, value, kUiValueColour); }

void cUiFlbCommonCharaSelectStatus::SetMpVisible(bool on) {
    for (const char* name : {kMpLabel, kMp, kMpSeparator, kMaxMp}) UiSetInstanceShown(this, name, on);
}

// The two labels keep their fixed colour; only the other eight texts take the given one. The
// stored HP and MP colours are not changed, so the next PaintTexts replaces what is set here.
void cUiFlbCommonCharaSelectStatus::SetColours(uint32_t colour) {
    SetInstanceTextColour(kHpLabel, kUiLabelColour);
    SetInstanceTextColour(kMpLabel, kUiLabelColour);
    for (const char* name : kTexts) SetInstanceTextColour(name, colour);
}

void cUiFlbCommonCharaSelectStatus::PaintTexts(uint32_t nameColour) {
    // The white pass also covers the name, HP and MP, so it has to come before the three calls
    // that give those their own colours.
    for (const char* name : kTexts) SetInstanceTextColour(name, kUiValueColour);
    SetInstanceTextColour(kName, nameColour);
    SetInstanceTextColour(kHp, hpColour);
    SetInstanceTextColour(kMp, mpColour);
}

void cUiFlbCommonCharaSelectStatus::SetNormal() {
    if (disabled == 0) PaintTexts(kUiValueColour);
}

void cUiFlbCommonCharaSelectStatus::HighlightName() {
    // A disabled panel stays grey.
    if (disabled == 0) PaintTexts(kUiRaisedColour);
}

// State 0 restores the normal look and shows all five icons, even ones hidden earlier through
// SetStatusIconVisible. State 1 swaps the icons for the status text and greys the eight texts.
// Another value changes nothing on screen but is still stored, and as it is not 0 it blocks
// SetNormal and HighlightName.
void cUiFlbCommonCharaSelectStatus::SetDisabled(int state) {
    if (state == 0) {
        HideInstance(kStatusText);
        for (const char* icon : kUiStatusIconNames) ShowInstance(icon);
        PaintTexts(kUiValueColour);
    } else if (state == 1) {
        ShowInstance(kStatusText);
        for (const char* icon : kUiStatusIconNames) HideInstance(icon);
        for (const char* name : kTexts) SetInstanceTextColour(name, kUiGreyColour);
    }
    disabled = state;
}

// ---------------------------------------------------------------------------- selector

cUiFlbCommonCharaSelectStatus* cUiFlbCommonCharaSelect::Panel(int entry) const {
    // The all button has no panel, so entry 4 gives null just like an entry out of range. The cast
    // below also gives null for a screen of another type, which leaves callers a single test to
    // make.
    if (entry < 0 || entry >= 4 || panelHandles[entry] < 0) return nullptr;
    // The panel may have gone with its screen: found again by handle.
    return dynamic_cast<cUiFlbCommonCharaSelectStatus*>(UiGetScreen(panelHandles[entry]));
}

int cUiFlbCommonCharaSelect::EntryOfTap(int id) const {
    for (int i = 0; i < kEntries; ++i) {
        // A removed tap is stored as -1. The sign test keeps an id of -1 from matching such a
        // slot.
        if (taps[i] >= 0 && taps[i] == id) return i;
    }
    return -1;
}

void cUiFlbCommonCharaSelect::SetDecideSound(int entry, int32_t sound) {
    // The entry is not range-checked here, so callers must pass 0 to 4. The second and third
    // sounds are read back from the area because SetTapSounds sets all three at once.
    if (const UiTapArea* area = FindTapArea(taps[entry])) SetTapSounds(taps[entry], sound, area->sound2, area->sound3);
}

void cUiFlbCommonCharaSelect::SetAllLabelColour(uint32_t colour) { SetInstanceTextColour(kAllLabel, colour); }

void cUiFlbCommonCharaSelect::Create(int own) {
    ownHandle = own;
    for (int i = 0; i < 4; ++i) {
        panelHandles[i] = UiCreateScreen(cUiFlbCommonCharaSelectStatus::kScreenId, own, kPanelAnchors[i], priority + 1);
        // Panel reads panelHandles, so the handle must be stored before this lookup.
        panels[i] = Panel(i);
        if (panels[i] != nullptr) {
            panels[i]->ownHandle = panelHandles[i];
            // Panels start hidden and without input; Open turns on those its masks ask for.
            panels[i]->DisableInput(false);
            panels[i]->Hide();
        }
    }
    for (int i = 0; i < kEntries; ++i) {
        // The effect is created before the tap because its handle is passed to UiAddTap.
        effects[i] = UiCreateScreen(i == kAll ? kAllEffectId : kPanelEffectId, own, kEffectAnchors[i], priority + 1);
        taps[i] = UiAddTap(own, kTapNames[i], effects[i], -1);
        UiSetTapPriority(own, taps[i], kTapPriority);
    }
}

// A panel is on when its bit is in either mask; the masks are told apart only for the all button.
// With enabled 0x03 and shown 0x10, the union is 0x13: panels 0 and 1 come on, and the all button
// is visible with a grey label because enabled lacks its bit.
void cUiFlbCommonCharaSelect::Open(int entry, uint32_t enabled, uint32_t shown) {
    enabledMask = enabled;
    shownMask = shown;
    EnableInput(false);
    Show();
    for (int i = 0; i < 4; ++i) {
        const bool on = ((enabled | shown) & (1u << i)) != 0;
        if (cUiFlbCommonCharaSelectStatus* panel = Panel(i)) {
            if (on) {
                panel->EnableInput(false);
                panel->Show();
            } else {
                panel->DisableInput(false);
                panel->Hide();
            }
        }
        if (on) {
            EnableTap(taps[i]);
            ShowInstance(kPictures[i]);
            // An earlier confirm may have left the second-tap sound on this tap, so the first-tap
            // sound is put back.
            if (sounds[i].on) SetDecideSound(i, sounds[i].first);
        } else {
            DisableTap(taps[i]);
            HideInstance(kPictures[i]);
        }
    }
    if ((enabled | shown) & kAllBit) {
        EnableTap(taps[kAll]);
        for (const char* name : {kAllLabel, kPictures[kAll]}) {
            IncludeInstance(name);
            ShowInstance(name);
        }
        if (enabled & kAllBit) {
            // The three sounds are set before SetDecideSound, which replaces the first and keeps
            // the other two as it finds them.
            SetTapSounds(taps[kAll], 356, 358, 356);
            SetAllLabelColour(kUiValueColour);
            if (sounds[kAll].on) SetDecideSound(kAll, sounds[kAll].first);
        } else {
            SetTapSounds(taps[kAll], 358, 358, 356);
            SetAllLabelColour(kUiGreyColour);
        }
    } else {
        DisableTap(taps[kAll]);
        for (const char* name : {kAllLabel, kPictures[kAll]}) {
            ExcludeInstance(name);
            HideInstance(name);
        }
    }
    // Select hides only the effect of the previous selection, so all effects are hidden here to
    // start from a clear state.
    for (int32_t effect : effects) UiHideScreen(effect);
    if (entry >= 0 && entry < kEntries) UiResetTapState(ownHandle, taps[entry]);
    Select(entry);
    // A valid starting entry counts as already tapped once, so the first tap on it confirms. With
    // -1 no entry matches, and the first tap only selects, unless it comes from the pad.
    lastDecided = entry;
}

// Moves the highlight without telling the listener. The old entry is reset before the new one is
// raised, so choosing the same entry again still ends highlighted. While the all bit is in
// shownMask the label of that button is left alone, which keeps the colour Open gave it.
void cUiFlbCommonCharaSelect::Select(int entry) {
    if (entry < 0 || entry >= kEntries) return;
    const bool allShownOnly = (shownMask & kAllBit) != 0;
    if (selection >= 0 && selection < kEntries) {
        UiHideScreen(effects[selection]);
        if (selection < 4) {
            if (cUiFlbCommonCharaSelectStatus* panel = Panel(selection)) panel->SetNormal();
        } else if (!allShownOnly) {
            SetAllLabelColour(kUiValueColour);
        }
    }
    UiShowScreen(effects[entry]);
    if (entry < 4) {
        if (cUiFlbCommonCharaSelectStatus* panel = Panel(entry)) panel->HighlightName();
    } else if (!allShownOnly) {
        SetAllLabelColour(kUiRaisedColour);
    }
    selection = entry;
}

void cUiFlbCommonCharaSelect::OnTapDown(int id) {
    const int entry = EntryOfTap(id);
    // lastDecided is left alone here, so the decide that follows this touch still counts as the
    // first tap even though the highlight has already moved.
    if (entry >= 0 && entry != selection) Select(entry);
}

// With lastDecided at 0, a decide on entry 2 calls the listener's Select and stores 2; the next
// decide on entry 2 calls Confirm. A nonzero cursorEvent skips the first step and confirms at
// once. An all button that is only shown changes its sound but never reaches the listener.
void cUiFlbCommonCharaSelect::OnTapDecide(int id) {
    const int entry = EntryOfTap(id);
    if (entry < 0) return;
    const bool actionable = !(entry == kAll && (shownMask & kAllBit) != 0);
    const cUiMgr* mgr = UiGetMgr();
    const bool fromPad = mgr != nullptr && mgr->cursorEvent != 0;
    if (entry == lastDecided || fromPad) {
        if (actionable) {
            if (sounds[entry].on) SetDecideSound(entry, sounds[entry].second);
            if (listener != nullptr) listener->Confirm(entry);
        } else {
            SetDecideSound(entry, 358);
        }
    } else if (actionable) {
        if (sounds[entry].on) SetDecideSound(entry, sounds[entry].first);
        if (listener != nullptr) listener->Select(entry);
    } else {
        SetDecideSound(entry, 356);
    }
    // Stored for a refused entry too, so a repeated tap on it takes the first branch and gets
    // sound 358 instead of 356.
    lastDecided = entry;
}

void cUiFlbCommonCharaSelect::RemoveTaps() {
    for (int32_t& tap : taps) {
        if (tap >= 0) UiRemoveTap(ownHandle, tap);
        // Clearing the id makes a second call harmless and stops EntryOfTap from matching the old
        // tap.
        tap = -1;
    }
}

// For a panel entry this switches the tap and the picture, not the panel screen. For the all
// button it switches the label, picture and effect but not the tap. The masks are unchanged in
// both cases.
void cUiFlbCommonCharaSelect::SetEntryVisible(int entry, bool on) {
    if (entry < 0 || entry >= kEntries) return;
    if (entry < 4) {
        if (on) {
            EnableTap(taps[entry]);
            ShowInstance(kPictures[entry]);
        } else {
            DisableTap(taps[entry]);
            HideInstance(kPictures[entry]);
        }
        return;
    }
    for (const char* name : {kAllLabel, kPictures[kAll]}) {
        if (on) {
            IncludeInstance(name);
            ShowInstance(name);
        } else {
            ExcludeInstance(name);
            HideInstance(name);
        }
    }
    if (cUiFlbBase* effect = UiGetScreen(effects[kAll])) {
        if (on) {
            // The effect only gets its input back; it becomes visible when Select picks the entry.
            effect->EnableInput(false);
        } else {
            effect->DisableInput(false);
            effect->Hide();
        }
    }
}

void cUiFlbCommonCharaSelect::SetPanelTapsEnabled(bool on) {
    for (int i = 0; i < 4; ++i) {
        if (on) {
            EnableTap(taps[i]);
        } else {
            DisableTap(taps[i]);
        }
    }
}

void cUiFlbCommonCharaSelect::SetDecideSounds(bool on) {
    // This overwrites all three sounds of the taps but not the sounds table, so a later Open or
    // decide can put an entry's own decide sound back while its on flag is set.
    for (int32_t tap : taps) SetTapSounds(tap, on ? 356 : kUiNoSound, kUiNoSound, kUiNoSound);
}

void cUiFlbCommonCharaSelect::SetSecondTapSound(int entry, int32_t sound) {
    if (entry < 0 || entry >= kEntries) return;
    sounds[entry].second = sound;
    // The sound goes onto the tap at once as well as into the table; a later first tap on the
    // entry replaces it with the first-tap sound.
    if (sounds[entry].on) SetDecideSound(entry, sound);
}

// Panels, effects and taps are not removed here, so Open can follow without another Create.
void cUiFlbCommonCharaSelect::Close() {
    DisableInput(false);
    Hide();
}

void cUiFlbCommonCharaSelect::SetMaxHp(int entry, int value) {
    if (cUiFlbCommonCharaSelectStatus* panel = Panel(entry)) panel->SetMaxHp(value);
}
void cUiFlbCommonCharaSelect::SetMaxMp(int entry, int value) {
    if (cUiFlbCommonCharaSelectStatus* panel = Panel(entry)) panel->SetMaxMp(value);
}
// The maximum only decides the colour. The maximum on display is written by SetMaxHp, so a change
// of maximum needs both calls.
void cUiFlbCommonCharaSelect::SetHp(int entry, int value, int maximum) {
    if (cUiFlbCommonCharaSelectStatus* panel = Panel(entry)) panel->SetHp(value, maximum);
}
void cUiFlbCommonCharaSelect::SetMp(int entry, int value, int maximum) {
    if (cUiFlbCommonCharaSelectStatus* panel = Panel(entry)) panel->SetMp(value, maximum);
}

cUiFlbBase* UiNewCommonCharaSelect() { return new cUiFlbCommonCharaSelect(); }
cUiFlbBase* UiNewCommonCharaSelectStatus() { return new cUiFlbCommonCharaSelectStatus(); }
