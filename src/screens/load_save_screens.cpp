/*
 * Switches the named layout instances of two save screens, one with a list of files and one, the
 * cloud screen, with an explanation and two comparison pages. On the first, ResetInstances sets
 * the starting visibility and OnTapDecide moves the mark to the tapped file. On the second,
 * SetPage chooses what is shown, while SetButtonState keeps a button's picture, label, tap and
 * colour in step. Both need SetTapIds before file taps can match or button states are set.
 */
#include "screens/load_save_screens.h"

#include <string>

#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/screen_factories.h"
#include "ui/ui_mgr.h"

namespace {

void SetShown(cUiFlbBase* screen, const std::string& name, bool on) { UiSetInstanceShown(screen, name.c_str(), on); }

// Appends n without padding, so the prefix holds the leading zeros and n must stay below 10 to
// keep the four-digit form.
std::string Digit(const char* prefix, int n) { return prefix + std::to_string(n); }

constexpr const char* kTitle = "MES_CC_hcamp_str_table_Ins0000";

// The two animations are spelled "Ons" in the layouts.
constexpr const char* kButtonPictures[2] = {"IMG_Btn_006_Df_Ins0000", "IMG_Btn_006_Df_Ins0001"};
constexpr const char* kButtonLabels[2] = {"MES_CC_hcamp_str_table898_Ins0000", "MES_CC_hcamp_str_table899_Ins0000"};
constexpr const char* kButtonAnimations[2] = {"COMMON_Common_anime_Btn_006_On_Ons0000",
                                              "COMMON_Common_anime_Btn_006_On_Ons0001"};
constexpr const char* kCloudTitles[2] = {"MES_LT_hcamp_str_table_Ins0001", "MES_LT_hcamp_str_table_Ins0002"};
// Shown together on cloud pages 1 and 2 and hidden on page 0, the reverse of kExplanation.
constexpr const char* kComparison[10] = {
    "IMG_Line_01_Ins0001",  "IMG_Line_01_Ins0000", "IMG_Line_00_Ins0001", "IMG_Line_00_Ins0000",
    "MES_CC_hcamp_str_table901_Ins0000", "MES_CC_hcamp_str_table902_Ins0000", "MES_LC_hcamp_str_table903_Ins0000",
    "MES_LC_hcamp_str_table903_Ins0001", "MES_LC_hcamp_str_table904_Ins0000", "MES_LC_hcamp_str_table904_Ins0001"};
constexpr const char* kExplanation[6] = {"MES_LT_hcamp_str_table891_Ins0000", "MES_LT_hcamp_str_table892_Ins0000",
                                         "MES_LT_hcamp_str_table893_Ins0000", "MES_LT_hcamp_str_table894_Ins0000",
                                         "MES_LT_hcamp_str_table895_Ins0000", "MES_LT_hcamp_str_table916_Ins0000"};

}  // namespace

// ---------------------------------------------------------------------------- five files

void cUiFlbLoadSave::SetTapIds(const int32_t ids[kTaps]) {
    for (int i = 0; i < kTaps; ++i) taps[i] = ids[i];
}

// Modes 1 and 7 share a title, as do 3 and 6. A mode outside 1 to 7 leaves the label as it was and
// only sets the colour.
void cUiFlbLoadSave::SetTitle(int mode) {
    const char* label = nullptr;
    switch (mode) {
    case 1:
    case 7: label = "hcamp_str_table7"; break;
    case 2: label = "hcamp_str_table676"; break;
    case 3:
    case 6: label = "hcamp_str_table692"; break;
    case 4: label = "hcamp_str_table826"; break;
    case 5: label = "hcamp_str_table827"; break;
    default: break;
    }
    if (label != nullptr) SetInstanceLabel(kTitle, label);
    SetInstanceTextColour(kTitle, kUiLabelColour);
}

// Starts with the file list and the first button showing, and the second button, status panels and
// stars hidden. It changes visibility only; currentFile and the tap ids stay.
void cUiFlbLoadSave::ResetInstances() {
    for (const char* name : {"COMMON_Common_Bg_Ins0000", "IMG_Win_SaveLoad_00_Ins0000", "IMG_Btn_006_Df_Ins0000",
                             "MES_CC_hcamp_str_table_Ins0003", "MES_LT_hcamp_str_table_Ins0001",
                             "MES_CC_hcamp_str_table_Ins0000"}) {
        ShowInstance(name);
    }
    for (int k = 0; k < kFiles; ++k) {
        SetShown(this, Digit("IMG_Btn_001_Df_Ins000", k), true);
        SetShown(this, Digit("IMG_Btn_001_Ac_Ins000", k), true);
        // Here k is the last digit of the table name, not of the instance: k = 2 gives
        // MES_CC_hcamp_str_table822_Ins0000.
        SetShown(this, Digit("MES_CC_hcamp_str_table82", k) + "_Ins0000", true);  // the five file names
    }
    for (int k = 0; k < 4; ++k) SetShown(this, Digit("IMG_Btn_Face_00_Ins000", k), true);
    for (int k = 0; k < 3; ++k) SetShown(this, Digit("IMG_Line_00_Ins000", k), true);

    for (const char* name : {"COMMON_Common_BtmPanel_Ins0000", "IMG_Btn_006_Df_Ins0001", kButtonAnimations[0],
                             kButtonAnimations[1], "MES_CC_hcamp_str_table_Ins0005", "MES_CC_hcamp_str_table_Ins0004",
                             "MES_LT_hcamp_str_table_Ins0002", "COMMON_Common_Progress_Ins0000"}) {
        HideInstance(name);
    }
    for (int k = 0; k < 4; ++k) {
        SetShown(this, Digit("NULL_FACE_M_Ins000", k), false);
        SetShown(this, Digit("COMMON_Common_Status_Ins000", k), false);
    }
    for (int k = 0; k < 5; ++k) SetShown(this, Digit("NULL_STAR_Ins000", k), false);
    for (int k = 0; k < 8; ++k) SetShown(this, Digit("TAP_Ins000", k), false);
}

void cUiFlbLoadSave::OnTapDecide(int id) {
    // The base handling runs for every tap, including those that match no file.
    cUiFlbTapBase::OnTapDecide(id);
    for (int k = 0; k < kFiles; ++k) {
        // File taps begin at slot 3, so taps[5] belongs to file 2. A slot with a negative id is
        // skipped, even if the id passed in is negative too.
        if (taps[3 + k] < 0 || taps[3 + k] != id) continue;
        if (k == currentFile) return;
        // One pass shows the chosen file's Ac picture and hides the others, so a single file stays
        // marked.
        for (int other = 0; other < kFiles; ++other) SetShown(this, Digit("IMG_Btn_001_Ac_Ins000", other), other == k);
        currentFile = k;
        return;
    }
}

// ---------------------------------------------------------------------------- cloud

void cUiFlbLoadSaveCloud::SetTapIds(int32_t first, int32_t second, int32_t third) {
    taps[0] = first;
    taps[1] = second;
    taps[2] = third;
}

// State 0 is shown and tappable, 1 is shown in grey with the tap off, and 2 hides picture and
// label with the tap off. SetTapIds has to come first, since the tap id is read here. Out-of-range
// arguments change nothing.
void cUiFlbLoadSaveCloud::SetButtonState(int button, int state) {
    if (button < 0 || button > 1 || state < 0 || state > 2) return;
    SetShown(this, kButtonPictures[button], state != 2);
    SetShown(this, kButtonLabels[button], state != 2);
    // The animation is hidden in all three states, so a change of state does not leave it showing.
    HideInstance(kButtonAnimations[button]);
    if (state == 0) {
        UiEnableTap(tapScreen, taps[button]);
    } else {
        UiDisableTap(tapScreen, taps[button]);
    }
    SetInstanceTextColour(kButtonLabels[button], state == 0 ? kUiValueColour : kUiGreyColour);
    buttonStates[button] = state;
}

int cUiFlbLoadSaveCloud::GetButtonState(int button) const {
    return button >= 0 && button <= 1 ? buttonStates[button] : -1;
}

void cUiFlbLoadSaveCloud::SetButtonLabel(int button, const char* label) {
    if (button >= 0 && button <= 1) SetInstanceLabel(kButtonLabels[button], label);
}

void cUiFlbLoadSaveCloud::SetTitleText(int title, const char* label) {
    if (title >= 0 && title <= 1) SetInstanceLabel(kCloudTitles[title], label);
}

void cUiFlbLoadSaveCloud::SetTitleVisible(int title, bool shown) {
    if (title >= 0 && title <= 1) SetShown(this, kCloudTitles[title], shown);
}

// Value 0 shows the explanation, 1 and 2 the comparison with one arrow each. Titles and the
// per-group texts are hidden for every value, so a caller has to show the ones it needs after this
// call, for instance with SetTitleVisible.
void cUiFlbLoadSaveCloud::SetPage(int value) {
    page = value;
    // A value outside 0 to 2 is still stored, but leaves the explanation, comparison and arrows as
    // they were.
    if (value >= 0 && value <= 2) {
        const bool comparison = value != 0;
        for (const char* name : kComparison) SetShown(this, name, comparison);
        HideInstance("COMMON_Common_BtmPanel_Ins0000");
        for (const char* name : kButtonAnimations) HideInstance(name);
        for (const char* name : kExplanation) SetShown(this, name, !comparison);
        SetShown(this, "IMG_Arrow_Left_Ins0000", value == 2);
        SetShown(this, "IMG_Arrow_Right_Ins0000", value == 1);
    }
    for (const char* title : kCloudTitles) HideInstance(title);
    for (int g = 0; g < 4; ++g) {
        for (const char* prefix : {"MES_LC_hcamp_str_table10_Ins000", "MES_LC_num_Ins000", "MES_LC_num_Ins001",
                                   "MES_LC_hcamp_str_table905_Ins000", "MES_CC_hcamp_str_table906_Ins000"}) {
            SetShown(this, Digit(prefix, g), false);
        }
        for (int p = 0; p < 4; ++p) {
            // Group and position form the last two digits: g = 2 and p = 3 give 23, as in
            // MES_RC_num_lv_Ins0023.
            const std::string gp = std::to_string(g) + std::to_string(p);
            for (const char* prefix : {"MES_LC_h_cha_mes_Ins00", "MES_LC_hcamp_str_table100_Ins00", "MES_RC_num_lv_Ins00"}) {
                SetShown(this, prefix + gp, false);
            }
        }
    }
}

// Sets one label and fixed text colours without reading the page or the button states.
void cUiFlbLoadSaveCloud::SetColours() {
    SetInstanceLabel("MES_CC_hcamp_str_table889_Ins0000", "hcamp_str_table890");
    for (const char* name : {"MES_CC_hcamp_str_table889_Ins0000", "MES_LT_hcamp_str_table892_Ins0000",
                             "MES_LT_hcamp_str_table894_Ins0000"}) {
        SetInstanceTextColour(name, kUiLabelColour);
    }
    for (int g = 0; g < 4; ++g) {
        SetInstanceTextColour(Digit("MES_LC_hcamp_str_table10_Ins000", g).c_str(), kUiLabelColour);
        SetInstanceTextColour(Digit("MES_LC_hcamp_str_table905_Ins000", g).c_str(), kUiLabelColour);
        for (int p = 0; p < 4; ++p) {
            const std::string name = "MES_LC_hcamp_str_table100_Ins00" + std::to_string(g) + std::to_string(p);
            SetInstanceTextColour(name.c_str(), kUiLabelColour);
        }
    }
    for (const char* name : {"MES_LC_hcamp_str_table903_Ins0000", "MES_LC_hcamp_str_table903_Ins0001",
                             "MES_LC_hcamp_str_table904_Ins0000", "MES_LC_hcamp_str_table904_Ins0001"}) {
        SetInstanceTextColour(name, kUiRaisedColour);
    }
}

cUiFlbBase* UiNewLoadSave() { return new cUiFlbLoadSave(); }
cUiFlbBase* UiNewLoadSaveCloud() { return new cUiFlbLoadSaveCloud(); }
