// The small common screens.
#include "screens/screen_panels.h"

#include <cstdio>
#include <string>

#include "store/menu_game_data.h"
#include "screens/common_item.h"
#include "screens/field_overlays.h"
#include "screens/screen_factories.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace {

// The three captions get this colour each time their number is written, so a summary that sets all
// values also colours all captions.
constexpr uint32_t kLabelColour = 0xFF58D8E0;
constexpr const char* kTimeLabel = "MES_LC_hcamp_str_table10_Ins0000";
constexpr const char* kStepsLabel = "MES_LC_hcamp_str_table12_Ins0000";
constexpr const char* kGoldLabel = "MES_LC_hcamp_str_table13_Ins0000";
// The index is the choice given to Play, and 1 minus it is the other button.
constexpr const char* kQuestionButtons[2] = {"IMG_Btn_020_Df_Ins0000", "IMG_Btn_020_Df_Ins0001"};

}  // namespace

// Each factory call makes a separate object. Starting values that depend on the layout are set
// later, in the LoadLayout of the classes that have one.
cUiFlbBase* UiNewCommonBg() { return new cUiFlbCommonBg(); }
cUiFlbBase* UiNewCommonBtmPanel() { return new cUiFlbCommonBtmPanel(); }
cUiFlbBase* UiNewCommonBtmPanelS() { return new cUiFlbCommonBtmPanelS(); }
cUiFlbBase* UiNewCommonTopPanel() { return new cUiFlbCommonTopPanel(); }
cUiFlbBase* UiNewCommonCurYubi() { return new cUiFlbCommonCurYubi(); }
cUiFlbBase* UiNewCommonProgress() { return new cUiFlbCommonProgress(); }
cUiFlbBase* UiNewCommonQuestion() { return new cUiFlbCommonQuestion(); }
cUiFlbBase* UiNewCommonSaveDataDamage() { return new cUiFlbCommonSaveDataDamage(); }
cUiFlbBase* UiNewCommonNaviMapPoint() { return new cUiFlbCommonNaviMapPoint(); }
cUiFlbBase* UiNewCommonSlot() { return new cUiFlbCommonSlot(); }

// ---- bottom panel --------------------------------------------------------------------------

int32_t cUiFlbCommonBtmPanel::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    // The base class loads first and its result is passed on unchanged. The style is reset
    // whatever that result is, so a style set before loading is forgotten.
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    backStyle = 0;
    return result;
}

// Style 0 pairs the button with its icon and style 1 with its text, each removing the other. Any
// other style is stored and still brings in the button, but leaves icon and text as they were.
void cUiFlbCommonBtmPanel::SetBackStyle(int style) {
    backStyle = style;
    IncludeInstance("IMG_Btn_Back_Df_Ins0000");
    if (style == 0) {
        IncludeInstance("IMG_Ico_Back_00_Ins0000");
        ExcludeInstance("MES_CC_hcamp_str_table655_Ins0000");
    } else if (style == 1) {
        IncludeInstance("MES_CC_hcamp_str_table655_Ins0000");
        ExcludeInstance("IMG_Ico_Back_00_Ins0000");
    }
}

// ---- finger cursor -------------------------------------------------------------------------

int32_t cUiFlbCommonCurYubi::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    direction = 0;
    return result;
}

// Only 0 (left) and 1 (right) change the picture; another value is stored and nothing is redrawn.
// Inclusion and visibility are separate settings, so both are set on both pictures, and a picture
// hidden by an earlier call comes back.
void cUiFlbCommonCurYubi::SetDirection(int value) {
    direction = value;
    const char* shown = value == 0 ? "IMG_Cur_M_Left_00_Ins0000" : value == 1 ? "IMG_Cur_M_Right_00_Ins0000" : nullptr;
    const char* gone = value == 0 ? "IMG_Cur_M_Right_00_Ins0000" : "IMG_Cur_M_Left_00_Ins0000";
    if (shown == nullptr) return;
    IncludeInstance(shown);
    ShowInstance(shown);
    ExcludeInstance(gone);
    HideInstance(gone);
}

// ---- progress summary ----------------------------------------------------------------------

int cUiFlbCommonProgress::RemapLocation(MenuGameData* game, int map) {
    // With flag 164 set, maps 146 and 153 take the label of map 143, so map 153 shows
    // h_location_disp143. Without game data the map number is returned unchanged.
    if ((map == 153 || map == 146) && game != nullptr && game->TestFlagAt2176(164)) return 143;
    return map;
}

void cUiFlbCommonProgress::SetLocationLabel(const char* label) {
    if (label != nullptr) SetInstanceLabel("MES_LC_h_location_disp_Ins0000", label);
}

// The pair is hours and minutes for play time, or minutes and seconds for a running timer. Each is
// padded to two digits, so 7 and 5 give 07:05, while 100 and 5 give 100:05 without being cut.
void cUiFlbCommonProgress::SetTime(int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", a, b);
    SetInstanceText("MES_LC_num_Ins0000", text);
    SetInstanceTextColour(kTimeLabel, kLabelColour);
}

void cUiFlbCommonProgress::SetSteps(int value) {
    SetInstanceText("MES_LC_num_hosu_Ins0000", std::to_string(value).c_str());
    SetInstanceTextColour(kStepsLabel, kLabelColour);
}

void cUiFlbCommonProgress::SetGold(int value) {
    SetInstanceText("MES_LC_num_gold_Ins0000", std::to_string(value).c_str());
    SetInstanceTextColour(kGoldLabel, kLabelColour);
}

// Without game data nothing is written and the former texts stay. A running timer goes before the
// play time, but a requested timer that is not active falls through to the live or stored time.
void cUiFlbCommonProgress::ShowSummary(bool timer, bool live) {
    MenuGameData* game = MenuGameData::Get();
    if (game == nullptr) return;
    data = game;
    char label[40];
    std::snprintf(label, sizeof label, "h_location_disp%03d", RemapLocation(game, game->GetMapId()));
    SetLocationLabel(label);
    if (timer && MenuIsTimerActive(0)) {
        // The timer counts 60 to the second. A count of 5430 gives 90 seconds, shown as 01:30.
        const int seconds = MenuGameData::GetTimerCount(0) / 60;
        SetTime(seconds / 60, seconds % 60);
    } else if (live) {
        SetTime(MenuGameData::GetLiveHours(), MenuGameData::GetLiveMinutes());
    } else {
        SetTime(game->GetStoredHours(), game->GetStoredMinutes());
    }
    SetSteps(static_cast<int>(game->GetSteps()));
    SetGold(static_cast<int>(game->GetGold()));
}

// ---- question bubble -----------------------------------------------------------------------

int32_t cUiFlbCommonQuestion::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbAnimeBase::LoadLayout(file, size, path);
    // Loading leaves the bubble stopped on frame 0 with both buttons hidden until Play or
    // ShowSecondButton. The target is cleared too, so it has to be set after loading.
    GotoAndStop(0);
    playing = 0;
    target = -1;
    choice = 0;
    for (const char* button : kQuestionButtons) HideInstance(button);
    return result;
}

void cUiFlbCommonQuestion::Play(int value) {
    // The value indexes the two-entry button table, so anything else is refused before the state
    // changes. A valid call in the middle of an animation starts it again from frame 0.
    if (value != 0 && value != 1) return;
    choice = value;
    playing = 1;
    GotoAndPlay(0);
    SetInstanceLoop(kQuestionButtons[value]);
    ShowInstance(kQuestionButtons[value]);
    HideInstance(kQuestionButtons[1 - value]);
}

void cUiFlbCommonQuestion::ShowSecondButton() { ShowInstance(kQuestionButtons[1]); }

// The base update runs first, so the frame tested is the one it has just reached. With 40 frames
// the end is frame 39; clearing the playing mark there makes the steps below run once for each
// Play.
void cUiFlbCommonQuestion::Update() {
    cUiFlbAnimeBase::Update();
    if (playing == 0) return;
    const int frames = GetFrameCount();
    if (GetCurrentFrame() + 1 != frames) return;
    GotoAndStop(frames - 1);
    playing = 0;
    // The target is looked up only now, since the hint screen may have closed during the
    // animation. A missing screen or one of another class is passed over; otherwise the choice
    // sets its taps, and choice 0 also shows the hint text.
    if (auto* hint = dynamic_cast<cUiFlbFieldQuestion*>(UiGetScreen(target))) {
        hint->SetTaps(choice);
        if (choice == 0) hint->ShowHintText();
    }
    // This ends the loop that Play started. Both buttons are treated alike, so it does not matter
    // which one was chosen.
    for (const char* button : kQuestionButtons) SetInstanceNoLoop(button);
}

// ---- save-data notice ----------------------------------------------------------------------

int32_t cUiFlbCommonSaveDataDamage::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // The first line keeps this text until SetKind replaces it.
    SetInstanceText("MES_LT_S000M_Ins0000", "TEST");
    return result;
}

// Each kind has one message, whose first three lines go to three separate text instances. A kind
// outside 0 to 2, or a label that is not found, falls back to message 0.
void cUiFlbCommonSaveDataDamage::SetKind(int kind) {
    static constexpr const char* kTexts[3] = {"hcamp_str_table885", "hcamp_str_table886", "hcamp_str_table887"};
    static constexpr const char* kLines[3] = {"MES_LT_S000M_Ins0000", "MES_LT_S000M_Ins0001", "MES_LT_S000M_Ins0002"};
    int index = kind >= 0 && kind < 3 ? UiMesFindLabel(kTexts[kind]) : 0;
    if (index < 0) index = 0;
    for (int line = 0; line < 3; ++line) {
        // The buffer is zeroed anew for each line, so text from the line before cannot carry over.
        char text[1024] = {};
        UiMesGetTextLine(index, text, sizeof text, line);
        // A line longer than the layout's text takes is cut between characters.
        text[UiWholeCharsPrefix(text, kLineBytes)] = '\0';
        SetInstanceText(kLines[line], text);
    }
}

// ---- navigation-map markers ----------------------------------------------------------------

void cUiFlbCommonNaviMapPoint::Open() { SetInstanceNoLoop("IMG_Navimap_Plus_00_Ins0000"); }

// The heading is used directly as a frame number, and stopping there keeps the marker from turning
// through the other frames.
void cUiFlbCommonNaviMapPoint::SetHeading(int frame) { GotoAndStop(frame); }

void cUiFlbCommonNaviMapPoint::SetPos(int px, int py) {
    // The position is kept in unscaled map units, and only the screen position depends on the map
    // size. After a size change the marker moves when this is called again.
    x = px;
    y = py;
    switch (UiNaviMapGetSize()) {
    // Size 1 scales by 145/256, multiplying before dividing to keep precision, while size 2 uses
    // the position as it is. Point (128, 128) lands at (80, 122) in size 1 and at (136, 178) in
    // size 2. For other sizes the marker is put at the origin.
    case 1: SetPosition(px * 145 / 256 + 8, py * 145 / 256 + 50); break;
    case 2: SetPosition(px + 8, py + 50); break;
    default: SetPosition(0, 0); break;
    }
}

// An idle map hides the marker and returns at once, leaving its input setting alone. Otherwise
// input is enabled and the marker shown, so this has to be called again whenever the map's state
// changes.
void cUiFlbCommonNaviMapPoint::Refresh() {
    if (UiNaviMapIsIdle() == 1) {
        Hide();
        return;
    }
    EnableInput(false);
    Show();
}
