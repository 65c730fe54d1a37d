// The staff roll's credit pages and face picture.
#include "screens/staffroll_screens.h"

#include <algorithm>
#include <cstdio>

#include "screens/common_item.h"
#include "screens/screen_factories.h"
#include "ui/mes_mgr.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// Both ends are inclusive, so {8, 15} stands for the eight instances 8 to 15.
struct LineRange {
    int first, last;  // instance numbers of "MES_CC_num2_Ins"
};
// The line instances of each page type, in line order.
const std::vector<LineRange> kLineRanges[cUiFlbStaffrollFont::kPageTypes] = {
    {{8, 15}, {120, 121}},
    {{0, 7}, {100, 104}},
    {{31, 38}, {150, 152}, {39, 45}, {160, 162}},
    {{16, 23}, {130, 134}, {24, 30}, {140, 144}},
};

// Scene tables: a first page and then a run of pages over consecutive messages.
struct SceneRun {
    // `type` and `hold` serve every page of the run, while `firstDelay` is the wait of the first
    // page alone.
    uint32_t firstDelay, type, firstMessage, hold;
    uint32_t delay, lastMessage;  // the pages after the first
};
constexpr SceneRun kSceneRuns[cUiFlbStaffrollFont::kScenes] = {
    {45, 1, 5647, 150, 45, 5648},  {60, 1, 5649, 180, 60, 5659}, {45, 1, 8786, 170, 45, 8792},
    {120, 1, 8793, 180, 90, 8801}, {130, 1, 8802, 190, 110, 8809}, {100, 0, 8810, 180, 90, 8820},
    {100, 1, 8821, 180, 60, 8827},
};

// Scene 1 waits 120 frames before its fourth page.
constexpr uint32_t kSceneOneFourthDelay = 120;

// Expands each run into one item per page. StartScene keeps a bare pointer into these vectors, so
// they must not change once the constructor is done.
struct SceneTables {
    std::vector<StaffrollItem> scenes[cUiFlbStaffrollFont::kScenes];
    SceneTables() {
        for (int s = 0; s < cUiFlbStaffrollFont::kScenes; ++s) {
            const SceneRun& r = kSceneRuns[s];
            scenes[s].push_back({r.firstDelay, r.type, r.firstMessage, r.hold});
            // Scene 3 gets nine pages, messages 8793 to 8801: the first waits 120 frames, the
            // other eight 90, and all hold for 180.
            for (uint32_t m = r.firstMessage + 1; m <= r.lastMessage; ++m) scenes[s].push_back({r.delay, r.type, m, r.hold});
        }
        // Must follow the loop, which creates the element. Scene 1 runs from 5649 to 5659, so
        // index 3 is the page of message 5652.
        scenes[1][3].delay = kSceneOneFourthDelay;
    }
};

// Built at the first call and kept until the program ends, which keeps the `items` pointer of
// every font screen valid.
const SceneTables& Scenes() {
    static const SceneTables tables;
    return tables;
}

}  // namespace


cUiFlbBase* UiNewStaffrollFont() { return new cUiFlbStaffrollFont(); }
cUiFlbBase* UiNewStaffrollFace() { return new cUiFlbStaffrollFace(); }

std::vector<std::string> UiStaffrollSplitLines(const char* text) {
    std::vector<std::string> lines;
    if (text == nullptr) return lines;
    std::string line;
    const auto finish = [&] {
        // Cuts the line to the whole characters that fit in the byte limit, so that a multi-byte
        // character is not split.
        line.resize(static_cast<size_t>(UiWholeCharsPrefix(line.c_str(), cUiFlbStaffrollFont::kLineBytes)));
        lines.push_back(line);
        line.clear();
    };
    // Text after the 25th line is dropped. An empty line between two line feeds is kept, so
    // "A\n\nB" gives "A", "" and "B".
    for (const char* p = text; *p != '\0' && lines.size() < cUiFlbStaffrollFont::kMaxLines; ++p) {
        if (*p == '\n')
            finish();
        else if (*p != '\r')
            line += *p;
    }
    // Takes a last line that has no line feed of its own; text that ends in a line feed gains no
    // extra empty line.
    if (!line.empty() && lines.size() < cUiFlbStaffrollFont::kMaxLines) finish();
    return lines;
}

// The counts must equal the sums of kLineRanges: type 0 has 8 + 2 = 10 lines, type 2 has 8 + 3 + 7
// + 3 = 21.
int cUiFlbStaffrollFont::LineCountOf(int type) {
    static constexpr int kCounts[kPageTypes] = {10, 13, 21, 25};
    return type >= 0 && type < kPageTypes ? kCounts[type] : 0;
}

int32_t cUiFlbStaffrollFont::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    for (int type = 0; type < kPageTypes; ++type) {
        // Emptied first, so that loading again does not append the names a second time.
        lineNames_[type].clear();
        for (const LineRange& range : kLineRanges[type])
            for (int n = range.first; n <= range.last; ++n) {
                char name[32];
                // Four digits padded with zeros: 8 becomes "MES_CC_num2_Ins0008".
                std::snprintf(name, sizeof name, "MES_CC_num2_Ins%04d", n);
                lineNames_[type].push_back(name);
            }
        for (const std::string& name : lineNames_[type]) {
            SetInstanceAlign(name.c_str(), 1);
            SetInstanceNoLoop(name.c_str());
            HideInstance(name.c_str());
        }
    }
    return result;
}

void cUiFlbStaffrollFont::StartScene(int scene) {
    if (scene < 0 || scene >= kScenes) return;
    const std::vector<StaffrollItem>& table = Scenes().scenes[scene];
    // Points into the static table, so nothing is copied or freed here.
    items = table.data();
    itemCount = static_cast<int32_t>(table.size());
    currentItem = 0;
    state = kWaiting;
}

void cUiFlbStaffrollFont::Reset() {
    SetPosition(1, 1);
    // Only the low 24 bits are used: Update puts the fade alpha above them. With 0 here, later
    // pages fade in as black text.
    textColour = 0;
    for (const std::vector<std::string>& names : lineNames_)
        for (const std::string& name : names) SetInstanceTextColour(name.c_str(), 0);
}

// The pointer belongs to lineNames_ and is good until LoadLayout builds the names again.
const char* cUiFlbStaffrollFont::GetLineName(int line) const {
    if (pageType < 0 || pageType >= kPageTypes) return nullptr;
    const std::vector<std::string>& names = lineNames_[pageType];
    return line >= 0 && line < static_cast<int>(names.size()) ? names[line].c_str() : nullptr;
}

int cUiFlbStaffrollFont::GetLineCount() const { return LineCountOf(pageType); }

void cUiFlbStaffrollFont::HideAllLines() {
    for (const std::vector<std::string>& names : lineNames_)
        for (const std::string& name : names) HideInstance(name.c_str());
}

// Needs pageType and lineCount set for the new page, since both choose the instances that are
// filled and shown.
void cUiFlbStaffrollFont::ShowPage(uint32_t message) {
    char text[1024] = {};
    UiMesGetTextLines(static_cast<int>(message), text, sizeof text);
    const std::vector<std::string> lines = UiStaffrollSplitLines(text);
    for (int i = 0; i < lineCount; ++i) {
        if (const char* name = GetLineName(i))
            SetInstanceText(name, i < static_cast<int>(lines.size()) ? lines[i].c_str() : "");
    }
    // Covers the lines of every page type, as the page before may have used another set of
    // instances.
    HideAllLines();
    for (int i = 0; i < lineCount; ++i)
        if (const char* name = GetLineName(i)) ShowInstance(name);
    // The frame count and the timeline start together, because the fade takes its alpha from one
    // and its end from the other.
    frameCount = 0;
    RewindTimeline();
}

void cUiFlbStaffrollFont::ColourShownLines(uint32_t colour) {
    shownColour = colour;
    for (int i = 0; i < lineCount; ++i)
        if (const char* name = GetLineName(i)) SetInstanceTextColour(name, colour);
}

// A timeline of fewer than two frames has no half to fade over: the page shows at once.
uint32_t cUiFlbStaffrollFont::FadeAlpha(int c, int h) {
    // After 15 frames of a half of 60 the alpha is 15 * 255 / 60 = 63. The lower bound of 1 on `h`
    // prevents a division by zero.
    const int64_t a = static_cast<int64_t>(c) * 255 / std::max(h, 1);
    return static_cast<uint32_t>(std::clamp<int64_t>(a, 0, 255));
}

// Takes each page through waiting, fading in, holding and fading out. The timeline runs during the
// two fades and is paused at its middle while the page holds; frameCount restarts at each change
// of state.
void cUiFlbStaffrollFont::Update() {
    cUiFlbBase::Update();
    ++frameCount;
    const int frames = TimelineFrames();
    const int half = frames / 2;
    // Null before any scene has started; the waiting and holding states then stay as they are.
    const StaffrollItem* item = items != nullptr && currentItem < itemCount ? &items[currentItem] : nullptr;
    switch (state) {
    case kWaiting:
        if (item == nullptr || frameCount < static_cast<int32_t>(item->delay)) return;
        frameCount = 0;
        PauseTimeline(false);
        // The order matters: GetLineCount reads pageType, and ShowPage uses both values.
        pageType = static_cast<int32_t>(item->type);
        lineCount = GetLineCount();
        ShowPage(item->message);
        state = kFadingIn;
        return;
    case kFadingIn:
        if (TimelineFrame() < half) {
            ColourShownLines(FadeAlpha(frameCount, half) << 24 | textColour);
            return;
        }
        // Sets full alpha outright, as the last fade step may have fallen short of 255.
        ColourShownLines(0xFFu << 24 | textColour);
        PauseTimeline(true);
        frameCount = 0;
        state = kHolding;
        return;
    case kHolding:
        if (item == nullptr || frameCount < static_cast<int32_t>(item->hold)) return;
        frameCount = 0;
        state = kFadingOut;
        PauseTimeline(false);
        return;
    case kFadingOut:
        // frameCount restarted when the hold ended, so the alpha falls from 255: 15 frames into a
        // half of 60 it is 255 - 63 = 192.
        ColourShownLines((255 - FadeAlpha(frameCount, half)) << 24 | textColour);
        if (TimelineFrame() < frames - 1) return;
        frameCount = 0;
        PauseTimeline(true);
        // Done before the next page replaces pageType and lineCount, which still name the lines
        // shown now.
        for (int i = 0; i < lineCount; ++i)
            if (const char* name = GetLineName(i)) HideInstance(name);
        ++currentItem;
        // After the last page the state matches no case above, so nothing more happens until
        // StartScene is called.
        state = currentItem < itemCount ? kWaiting : kFinished;
        return;
    default: return;
    }
}

void cUiFlbStaffrollFace::SetFace(int screenHandle, int number) {
    // A number without a path gives a null texture, which is still passed on to the instance.
    const char* path = UiFacePathL(number);
    face = path != nullptr ? UiGetPngTexture(path) : nullptr;
    UiSetInstanceTexture(screenHandle, "NULL_FACE_L_Ins0000", face);
}
