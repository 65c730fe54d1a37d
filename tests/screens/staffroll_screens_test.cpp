// The staff roll's credit pages over a scripted timeline: the fade-in ends exactly at half
// the timeline, fully opaque, whatever its length (also one frame and more than 510
// frames); pages hold, fade out and follow each other to the end of the scene; page
// texts split into the type's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common_widget_fixture.h"
#include "screens/staffroll_screens.h"

namespace staffroll_screens_test {

namespace {

// A font screen over a scripted root timeline of `frames` frames that advances one frame
// a step while it plays.
class ScriptedFont : public cUiFlbStaffrollFont {
public:
    explicit ScriptedFont(int frameTotal) : frames(frameTotal) {}
    // The frame moves before Update runs, so Update sees the new frame in the same step. While
    // paused the frame stays put and Update alone goes on, which is how waits and holds pass.
    void Step() {
        // The cap keeps the frame on the last one, frames - 1. A one-frame timeline therefore
        // stays at frame 0 even when it plays.
        if (!paused && frame < frames - 1) ++frame;
        Update();
    }
    // The alpha is the top byte of the colour: 0xFFFFFFFF gives 255.
    uint32_t Alpha() const { return shownColour >> 24; }

    int frame = 0;
    int frames;
    // The frame stays at 0 until the screen calls PauseTimeline(false) for a page's fade-in.
    bool paused = true;

protected:
    // These four overrides stand in for the root timeline, so a test can drive the screen without
    // a layout and read the pause state directly.
    int TimelineFrame() const override { return frame; }
    int TimelineFrames() const override { return frames; }
    void PauseTimeline(bool value) override { paused = value; }
    void RewindTimeline() override { frame = 0; }
};

TEST(StaffrollScreens, FadeInEndsAtHalfTheTimelineAndTheScenePlaysToItsEnd) {
    ScriptedFont font(20);
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kFinished);
    font.StartScene(5);
    EXPECT_EQ(font.itemCount, 11);
    // Starting at 1 makes this 99 steps, one short of the page's delay of 100; the single step
    // after it must start the fade.
    for (int step = 1; step < 100; ++step) font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kWaiting) << "scene 5 waits 100 frames";
    font.Step();
    ASSERT_EQ(font.state, cUiFlbStaffrollFont::kFadingIn);
    EXPECT_EQ(font.pageType, 0) << "scene 5 uses the ten-line page";
    EXPECT_EQ(font.GetLineCount(), 10);
    EXPECT_EQ(font.lineCount, 10) << "the page takes its type's line count";
    EXPECT_FALSE(font.paused);

    // Nine steps bring the playing timeline from frame 0 to frame 9, the last one before half. 9 x
    // 25.5 is 229.5, and the fraction is dropped.
    for (int step = 1; step < 10; ++step) font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kFadingIn);
    EXPECT_EQ(font.Alpha(), 229u) << "frame 9 of a fade over half of 20 frames: 9 x 25.5";
    font.Step();  // frame 10 = 20 / 2
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kHolding);
    EXPECT_EQ(font.shownColour, 0xFFFFFFFFu);
    EXPECT_TRUE(font.paused);

    // The page holds for 180 steps: 179 leave it holding, and the next one starts the fade-out.
    for (int step = 1; step < 180; ++step) font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kHolding);
    font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kFadingOut);
    // The first step inside the fade-out must already lower the alpha. The exact value is left
    // open here.
    font.Step();
    EXPECT_LT(font.Alpha(), 255u);
    while (font.state == cUiFlbStaffrollFont::kFadingOut) font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kWaiting);
    EXPECT_EQ(font.currentItem, 1);

    // The remaining pages to the scene's end.
    for (int step = 0; step < 100000 && font.state != cUiFlbStaffrollFont::kFinished; ++step) font.Step();
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kFinished);
    // The index ends equal to itemCount, one past the last page, so it must not be used to read
    // items once the scene is finished.
    EXPECT_EQ(font.currentItem, 11);
    font.StartScene(7);
    EXPECT_EQ(font.state, cUiFlbStaffrollFont::kFinished) << "no scene 7";
}

TEST(StaffrollScreens, ShortAndLongTimelinesFadeWithoutFault) {
    struct Case {
        int frames, steps;
        uint32_t alpha;
        int state;
    };
    // One frame: no half to fade over, the page shows at once. 600 frames: half is 300,
    // beyond 255, and the page still fades in.
    for (const Case& c : {Case{1, 1, 255, cUiFlbStaffrollFont::kHolding}, Case{600, 150, 127, cUiFlbStaffrollFont::kFadingIn},
                          Case{600, 300, 255, cUiFlbStaffrollFont::kHolding}}) {
        // Each case needs a fresh font because the timeline length is fixed at construction. For
        // 600 frames, 150 steps reach frame 150 of the 300 in the fade: 150 x 255 / 300 = 127.5,
        // cut to 127.
        ScriptedFont font(c.frames);
        font.StartScene(0);
        // Scene 0 waits 45 steps before its first page, so the steps of the case are counted from
        // frame 0 of the fade.
        for (int step = 0; step < 45; ++step) font.Step();
        ASSERT_EQ(font.state, cUiFlbStaffrollFont::kFadingIn) << c.frames;
        for (int step = 0; step < c.steps; ++step) font.Step();
        EXPECT_EQ(font.Alpha(), c.alpha) << c.frames << " " << c.steps;
        EXPECT_EQ(font.state, c.state) << c.frames << " " << c.steps;
    }
}

TEST(StaffrollScreens, PageTypesNameTheirLinesAndTextsSplitIntoLines) {
    ScriptedFont font(2);
    font.StartScene(1);
    // The first page of scene 1 has a delay of 60, and pageType is read once that page has
    // started.
    for (int step = 0; step < 60; ++step) font.Step();
    EXPECT_EQ(font.pageType, 1);
    EXPECT_EQ(font.GetLineCount(), 13);
    // Types run from 0 to 3. The numbers just outside that range count no lines.
    for (int type : {-1, 4}) EXPECT_EQ(cUiFlbStaffrollFont::LineCountOf(type), 0) << type;
    EXPECT_EQ(cUiFlbStaffrollFont::LineCountOf(3), 25);

    // Both kinds of line break end a line, an empty line in the middle keeps its place, and the
    // break at the very end adds no fifth line.
    const std::vector<std::string> lines = UiStaffrollSplitLines("Crew\r\n\r\nLead\nArt\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"Crew", "", "Lead", "Art"}));
    std::string many;
    for (int i = 0; i < 30; ++i) many += "n" + std::to_string(i) + "\n";
    const std::vector<std::string> first = UiStaffrollSplitLines(many.c_str());
    ASSERT_EQ(first.size(), 25u) << "at most 25 lines are used";
    EXPECT_EQ(first[24], "n24");
    // A line beyond 255 bytes is cut between characters (two-byte characters here).
    std::string wide;
    // 150 characters of two bytes make 300 bytes. Byte 255 would fall inside the 128th character,
    // so 127 whole ones stay: 254 bytes.
    for (int i = 0; i < 150; ++i) wide += "\xC3\xA9";
    const std::vector<std::string> cut = UiStaffrollSplitLines(wide.c_str());
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), 254u);
    EXPECT_TRUE(UiStaffrollSplitLines(nullptr).empty());
}

TEST(StaffrollScreens, EachSceneHoldsItsPages) {
    const int counts[7] = {2, 11, 7, 9, 8, 11, 7};
    ScriptedFont font(2);
    for (int scene = 0; scene < 7; ++scene) {
        // Starting a scene replaces the page list of the one before, even though that one was
        // never played to its end.
        font.StartScene(scene);
        EXPECT_EQ(font.itemCount, counts[scene]) << scene;
    }
    // Delay and hold are counted in steps. In these rows the message rises by one per page and
    // runs on across scenes: scene 3 starts at 8793 with nine pages, so scene 4 starts at 8802.
    struct Case {
        int scene, item;
        uint32_t delay, type, message, hold;
    } const cases[] = {
        {0, 1, 45, 1, 5648, 150},  {1, 0, 60, 1, 5649, 180},  {1, 2, 60, 1, 5651, 180},  {1, 3, 120, 1, 5652, 180},
        {1, 4, 60, 1, 5653, 180},  {1, 10, 60, 1, 5659, 180}, {2, 6, 45, 1, 8792, 170},  {3, 0, 120, 1, 8793, 180},
        {3, 1, 90, 1, 8794, 180},  {4, 0, 130, 1, 8802, 190}, {4, 7, 110, 1, 8809, 190}, {5, 0, 100, 0, 8810, 180},
        {5, 10, 90, 0, 8820, 180}, {6, 0, 100, 1, 8821, 180}, {6, 6, 60, 1, 8827, 180},
    };
    for (const Case& c : cases) {
        font.StartScene(c.scene);
        // This must stop the test before an item past the scene's page count is read.
        ASSERT_LT(c.item, font.itemCount) << c.scene;
        const StaffrollItem& item = font.items[c.item];
        EXPECT_EQ(item.delay, c.delay) << c.scene << " " << c.item;
        EXPECT_EQ(item.type, c.type) << c.scene << " " << c.item;
        EXPECT_EQ(item.message, c.message) << c.scene << " " << c.item;
        EXPECT_EQ(item.hold, c.hold) << c.scene << " " << c.item;
    }
}

class StaffrollLayoutTest : public widgettest::WidgetTest {};

TEST_F(StaffrollLayoutTest, APageShowsExactlyItsTypesLines) {
    std::vector<screenlayout::Instance> names;
    // The ranges give 46 + 5 + 2 + 5 + 5 + 3 + 3 = 69 names, as many as the four types have lines
    // together: 10 + 13 + 21 + 25.
    const std::vector<std::pair<int, int>> ranges = {{0, 45}, {100, 104}, {120, 121}, {130, 134},
                                                     {140, 144}, {150, 152}, {160, 162}};
    for (const auto& [first, last] : ranges)
        for (int n = first; n <= last; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "MES_CC_num2_Ins%04d", n);
            names.push_back({name});
        }
    Layouts({{cUiFlbStaffrollFont::kScreenId, names}});
    auto* font = Make<cUiFlbStaffrollFont>(cUiFlbStaffrollFont::kScreenId);
    ASSERT_NE(font, nullptr);
    for (const auto& n : names) EXPECT_FALSE(Visible(font, n.name.c_str())) << n.name;
    font->Reset();
    EXPECT_EQ(font->offsetX, 1);
    EXPECT_EQ(font->textColour, 0u);

    font->StartScene(5);
    // Update is called directly because this font uses the layout's own timeline. The hundredth
    // call ends the delay and puts up the page.
    for (int step = 0; step < 100; ++step) font->Update();
    ASSERT_EQ(font->pageType, 0);
    // Counting over all names catches lines of other types left showing, which checks of single
    // names would miss.
    int shown = 0;
    for (const auto& n : names) shown += Visible(font, n.name.c_str()) ? 1 : 0;
    EXPECT_EQ(shown, 10);
    EXPECT_TRUE(Visible(font, "MES_CC_num2_Ins0121"));
    EXPECT_FALSE(Visible(font, "MES_CC_num2_Ins0000"));
    EXPECT_STREQ(font->GetLineName(2), "MES_CC_num2_Ins0010");
    EXPECT_EQ(font->GetLineName(10), nullptr);

    // Each type's lines in line order: the first, the one where the second range starts,
    // the last, and nothing past the type's count.
    struct Lines {
        int type, count, second;
        const char *first, *secondName, *last;
    } const types[] = {
        {0, 10, 8, "MES_CC_num2_Ins0008", "MES_CC_num2_Ins0120", "MES_CC_num2_Ins0121"},
        {1, 13, 8, "MES_CC_num2_Ins0000", "MES_CC_num2_Ins0100", "MES_CC_num2_Ins0104"},
        {2, 21, 8, "MES_CC_num2_Ins0031", "MES_CC_num2_Ins0150", "MES_CC_num2_Ins0162"},
        {3, 25, 8, "MES_CC_num2_Ins0016", "MES_CC_num2_Ins0130", "MES_CC_num2_Ins0144"},
    };
    for (const Lines& t : types) {
        // GetLineName goes by pageType alone here, so setting the field is enough and no scene has
        // to be played for each type.
        font->pageType = t.type;
        EXPECT_STREQ(font->GetLineName(0), t.first) << t.type;
        EXPECT_STREQ(font->GetLineName(t.second), t.secondName) << t.type;
        EXPECT_STREQ(font->GetLineName(t.count - 1), t.last) << t.type;
        EXPECT_EQ(font->GetLineName(t.count), nullptr) << t.type;
    }
}

}  // namespace

}  // namespace staffroll_screens_test
