// Bare areas of the battle picture as taps: the tree's five tap regions (four over the
// party rows, one over the whole field) and their background controls, which turn a short
// tap into a repeat of the remembered command and a long horizontal swipe into the escape
// button; and the region selects, which absorb taps on the two halves of the picture
// while a target is being chosen.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_ui/battle_command.h"
#include "store/display.h"

namespace {

constexpr int kRegionRows[5] = {109, 110, 111, 112, 108};
constexpr int kPlainRegion = 4;
constexpr float kShortTap = 4.0f;
constexpr int kSwipe = 200;

// The region select of each formation side type: its screen and the two digits of its
// party-side and monster-side areas ("AREA_Ins00" + digits).
struct RegionSelectLayout {
    int row;
    std::vector<const char*> party;
    std::vector<const char*> monster;
};
const RegionSelectLayout kRegionSelects[4] = {
    {113, {"01"}, {"00"}},
    {114, {"10"}, {"11"}},
    {115, {"21"}, {"20", "22"}},
    {116, {"30", "32"}, {"31"}},
};
constexpr uint32_t kRegionSelectPriority = 0x800080;

// The logical point of a window point.
void ToLogical(int& x, int& y) {
    int lx = 0, ly = 0;
    AppWindowToLogical(&lx, &ly, x, y);
    x = lx, y = ly;
}

}  // namespace

cBattleCommand::cTapRegion::cTapRegion(cBattleCommand* owner, int priorityValue)
    : cBattleClassAccessor<cBattleCommand>(owner),
      model(new cBattleClassAccessor<cTapRegion>(this)),
      view(new cView(this, priorityValue)),
      control(new cBattleClassAccessor<cTapRegion>(this)) {}

cBattleCommand::cTapRegion::~cTapRegion() {
    delete model;
    delete control;
    delete view;
}

bool cBattleCommand::cTapRegion::cView::Create() {
    if (layoutIndex < 0 || layoutIndex > kPlainRegion) layoutIndex = kPlainRegion;
    const uint32_t priority = 0x800000u + static_cast<uint32_t>(priorityValue);
    if (!CreateScreen(kRegionRows[layoutIndex], -1, nullptr, priority)) return false;
    cBattleCommandUi* s = Screen();
    s->Update();
    s->Close();
    const int style = layoutIndex == kPlainRegion ? kUiTapToggle : kUiTapButton;
    tapId = UiAddTapEx(handle, style, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
    UiSetTapSounds(handle, tapId, kUiNoSound, kUiNoSound, kUiNoSound);
    UiSetTapPriority(handle, tapId, priority);
    s->HideInstance("IMG_DEBUG_Window_00_Ins0000");
    return true;
}

cBattleCommand::cRegionSelect::~cRegionSelect() {
    if (handle == -1) return;
    if (cBattleCommandUi* s = Screen()) s->listener = nullptr;
    for (int32_t id : partyTaps) UiRemoveTap(handle, id);
    for (int32_t id : monsterTaps) UiRemoveTap(handle, id);
}

bool cBattleCommand::cRegionSelect::Create() {
    if (sideType < 0 || sideType > 3) return false;
    const RegionSelectLayout& layout = kRegionSelects[sideType];
    if (!CreateScreen(layout.row, -1, nullptr, kRegionSelectPriority)) return false;
    cBattleCommandUi* s = Screen();
    auto add = [&](const char* digits, std::vector<int32_t>& ids) {
        const std::string area = std::string("AREA_Ins00") + digits;
        const int id = UiAddTap(handle, area.c_str(), -1, -1);
        if (id >= 0) {
            UiSetTapPriority(handle, id, kRegionSelectPriority);
            UiSetTapSounds(handle, id, kUiNoSound, kUiNoSound, kUiNoSound);
            ids.push_back(id);
        }
        s->HideInstance((std::string("IMG_DEBUG_Window_00_Ins00") + digits).c_str());
    };
    for (const char* d : layout.party) add(d, partyTaps);
    for (const char* d : layout.monster) add(d, monsterTaps);
    s->listener = &tapEvent;
    Close();
    return true;
}

void cBattleCommand::cBackGroundTapControl::OnTapDown(int) {
    int x = 0, y = 0;
    AppGetTouchPress(0, &x, &y);
    ToLogical(x, y);
    startX = x, startY = y;
    greatestMeasure = 0.0f;
}

void cBattleCommand::cBackGroundTapControl::TrackDrag() {
    int x = 0, y = 0;
    if (AppGetTouchDrag(0, &x, &y) != 2) return;
    ToLogical(x, y);
    const float dx = static_cast<float>(x - startX), dy = static_cast<float>(y - startY);
    greatestMeasure = std::fmax(greatestMeasure, dx * dx + dy * dy);
}

void cBattleCommand::cBackGroundTapControl::CheckTouchCount() {
    int touching = 0;
    for (int slot = 0; slot < 4; ++slot) touching += AppGetTouchState(slot) != 0 ? 1 : 0;
    if (touching > 1) singleTouch = 0;
}

int cBattleCommand::cBackGroundTapControl::OnTapDecide(int) {
    cBattleCommand& tree = *owner;
    for (cCharMenu* menu : tree.model->charMenus)
        if (menu->IsListScrolling()) return 0;
    int x = 0, y = 0;
    AppGetTouchRelease(0, &x, &y);
    ToLogical(x, y);
    const float dx = static_cast<float>(x - startX), dy = static_cast<float>(y - startY);
    greatestMeasure = std::fmax(greatestMeasure, dx * dx + dy * dy);
    if (std::sqrt(greatestMeasure) <= kShortTap) {
        if (tree.view->IsShownWithInput()) tree.ShortBackgroundTap();
        return 0;
    }
    if (!swipeEnabled) return 0;
    cButtonEscape& escape = *tree.model->escapeButton;
    if (singleTouch && escape.available && escape.view->IsShownWithInput() && std::abs(x - startX) > kSwipe) escape.Toggle();
    singleTouch = 1;
    return 0;
}
