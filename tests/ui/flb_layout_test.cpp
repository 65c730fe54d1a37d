// Layouts stepped against a recording drawer: the commands each step queues, the placed
// objects and their world values, instances found and changed by name.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/pending_call.h"
#include "flb_test_support.h"
#include "ui/crc_sha.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "mes_test_support.h"

namespace flb_layout_test {

namespace {

using flbtest::FakeTexManager;
using flbtest::Layout;
using flbtest::RecordingDrawer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FlbLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { PendingReset(); }
    void TearDown() override { PendingReset(); }

    void Load(const char* name, int depth = 1) {
        file = Layout(name);
        layout = std::make_unique<CFlb>();
        ASSERT_EQ(layout->Load(file.data(), file.size(), &drawer, depth), 0);
    }
    CFlbObject* Named(const char* name) {
        CFlbObjectManager& m = layout->GetObjectManager();
        return m.FindObject(m.FindNameIndex(name));
    }
    CFlbShapeRecord* RecordOf(int32_t objectIndex, size_t n = 0) {
        auto* shape = dynamic_cast<CFlbShape*>(layout->GetObjectManager().GetObject(objectIndex));
        return shape ? shape->records[n].get() : nullptr;
    }
    // Commands of one primitive.
    std::vector<std::string> Of(const std::vector<std::string>& commands, int primitive) {
        std::vector<std::string> out;
        std::string prefix = std::to_string(primitive) + "/";
        for (const std::string& c : commands) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }

    FakeTexManager textures;
    RecordingDrawer drawer;
    std::vector<uint8_t> file;
    std::unique_ptr<CFlb> layout;
};

TEST_F(FlbLayoutTest, QuadCommandStreamFrameByFrame) {
    // Frame 0 places the quad at (10, 20) px, frame 1 moves it and tints it, frame 2
    // removes it; then the timeline loops.
    Load("quad", 7);
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 3264c8ff add 00000000",
                                           "1/-1 corners 10,20 30,20 30,30 10,30",
                                           "1/-1 visible 1",
                                           "1/-1 path 7,1,1,0,0,0,0,0",
                                           "1/-1 blend 0",
                                           "1/-1 clip 0",
                                           "1/-1 clipped 0"));
    layout->Step();  // frame 0 again: nothing changed
    EXPECT_THAT(drawer.Take(), IsEmpty());
    layout->Step();  // frame 1
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 326464ff add 00000a00",
                                           "1/-1 corners 30,20 50,20 50,30 30,30", "1/-1 blend 3"));
    layout->Step();  // frame 2
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 visible 0"));
    layout->Step();  // frame 0, shown again: the whole state, as the drawer let the primitive go
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 326464ff add 00000a00",
                                           "1/-1 corners 10,20 30,20 30,30 10,30",
                                           "1/-1 visible 1",
                                           "1/-1 path 7,1,1,0,0,0,0,0",
                                           "1/-1 blend 3",
                                           "1/-1 clip 0",
                                           "1/-1 clipped 0"));
    layout->Step();
    EXPECT_THAT(drawer.Take(), IsEmpty());
    EXPECT_THAT(drawer.lastUv, ElementsAre(0, 0, 1, 0, 0, 1, 1, 1));

    layout.reset();
    EXPECT_THAT(drawer.removed, ElementsAre(1));
}

// A hidden screen's records give their primitives back to the drawer (which makes a new,
// plain white one when they are shown again), so showing them again queues all they hold.
TEST_F(FlbLayoutTest, ARecordShownAgainQueuesItsWholeState) {
    Load("quad", 7);
    drawer.Take();
    layout->SetVisible(0);
    layout->Step();  // frame 0 again, hidden
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 visible 0"));
    layout->SetVisible(1);
    layout->Step();  // frame 1, shown: moved and tinted, and all the rest again
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 326464ff add 00000a00",
                                           "1/-1 corners 30,20 50,20 50,30 30,30",
                                           "1/-1 visible 1",
                                           "1/-1 path 7,1,1,0,0,0,0,0",
                                           "1/-1 blend 3",
                                           "1/-1 clip 0",
                                           "1/-1 clipped 0"));
}

TEST_F(FlbLayoutTest, LayoutPositionAndDepthReachEveryRecord) {
    Load("quad");
    drawer.Take();
    layout->SetPosition(5, 0);
    layout->SetDepth(128);
    layout->Step();
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 corners 15,20 35,20 35,30 15,30", "1/-1 path 128,1,1,0,0,0,0,0"));
}

TEST_F(FlbLayoutTest, EmptyRootCannotLoad) {
    file = Layout("empty_root");
    CFlb empty;
    EXPECT_EQ(empty.Load(file.data(), file.size(), &drawer, 1), -1);
    file = Layout("sections3");
    CFlb noRoot;
    EXPECT_EQ(noRoot.Load(file.data(), file.size(), &drawer, 1), -1);
    CFlb none;
    EXPECT_EQ(none.AttachData(nullptr, &drawer, 1), -1);
}

TEST_F(FlbLayoutTest, ALayoutLoadsOnce) {
    Load("quad");
    std::vector<uint8_t> other = Layout("clip");
    EXPECT_EQ(layout->Load(other.data(), other.size(), &drawer, 1), -1);
    CFlbData data;
    ASSERT_EQ(data.Load(other.data(), other.size()), 0);
    EXPECT_EQ(layout->AttachData(&data, &drawer, 1), -1);
    drawer.Take();
    layout->Step();
    layout->Step();  // frame 1 of the quad, as before
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 326464ff add 00000a00", "1/-1 corners 30,20 50,20 50,30 30,30",
                                           "1/-1 blend 3"));
}

TEST_F(FlbLayoutTest, AttachedDataIsSharedNotOwned) {
    file = Layout("quad");
    CFlbData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), 0);
    {
        CFlb a, b;
        ASSERT_EQ(a.AttachData(&data, &drawer, 1), 0);
        ASSERT_EQ(b.AttachData(&data, &drawer, 2), 0);
        EXPECT_THAT(Of(drawer.Take(), 2), ::testing::Contains("2/-1 path 2,1,1,0,0,0,0,0"));
    }
    EXPECT_EQ(data.FindShape(2)->entries.size(), 1u);  // still there
}

TEST_F(FlbLayoutTest, ClipLayersCarryTheirPathAndClipWhatLiesBelow) {
    // A sprite at depth 2 holds a clip layer at depth 3 (clip depth 5) and quads at
    // depths 4 and 6.
    Load("clip", 128);
    ASSERT_EQ(drawer.rects.size(), 1u);
    EXPECT_THAT(drawer.rects[0], ElementsAre(128, 2, 5, 0, 0, 0, 0, 0));
    std::vector<std::string> first = drawer.Take();
    EXPECT_THAT(Of(first, 1), ElementsAre("1/-1 colour ffffffff add 00000000", "1/-1 corners 0,0 10,0 10,10 0,10",
                                          "1/-1 visible 1", "1/-1 path 128,2,3,1,0,0,0,0", "1/-1 blend 0",
                                          "1/-1 clip 100", "1/-1 clipped 1"));
    EXPECT_THAT(Of(first, 2), ::testing::Contains("2/-1 clip 0"));
    EXPECT_THAT(Of(first, 2), ::testing::Contains("2/-1 clipped 1"));
    EXPECT_THAT(Of(first, 3), ::testing::Contains("3/-1 clipped 0"));
    layout->Step();
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 clipped 1", "2/-1 clipped 1"));
    layout.reset();
    EXPECT_THAT(drawer.removedRects, ElementsAre(100u));
}

TEST_F(FlbLayoutTest, WithoutAClipPrimitiveNothingIsClipped) {
    drawer.failRect = true;
    Load("clip", 128);
    std::vector<std::string> first = drawer.Take();
    EXPECT_THAT(Of(first, 1), ::testing::Contains("1/-1 clip 0"));
    EXPECT_THAT(Of(first, 1), ::testing::Contains("1/-1 clipped 0"));
    EXPECT_EQ(layout->GetObjectManager().GetObject(0)->clipPrimitive, 0u);
}

TEST_F(FlbLayoutTest, ButtonsShowTheirUpStateAndKeepBoundsInPixels) {
    Load("buttons");
    auto* button = dynamic_cast<CFlbButton*>(layout->GetObjectManager().GetObject(2));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->records.size(), 2u);  // the hit-test-only state makes none
    EXPECT_EQ(button->records[0]->depth, 1);
    EXPECT_EQ(button->records[1]->depth, 3);
    EXPECT_EQ(button->left, -5);
    EXPECT_EQ(button->right, 1);
    EXPECT_EQ(button->top, 0);
    EXPECT_EQ(button->bottom, 10);
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour 0000ffff add 00000000", "1/-1 corners 2,0 3,0 3,1 2,1",
                                           "1/-1 visible 1", "1/-1 path 1,1,1,1,1,0,0,0", "1/-1 blend 0",
                                           "1/-1 clip 0", "1/-1 clipped 0", "2/-1 visible 0"));
    layout->SetPosition(10, 20);
    layout->Step();
    EXPECT_EQ(button->left, 5);
    EXPECT_EQ(button->right, 11);
    EXPECT_EQ(button->top, 20);
    EXPECT_EQ(button->bottom, 30);
}

TEST_F(FlbLayoutTest, ObjectKindsFollowTheInstanceNamePrefix) {
    Load("text");
    struct Case {
        const char* name;
        int32_t kind;
    } cases[] = {{"MES_LC_h_cha_mes_Ins0000", kFlbKindMes}, {"TAP_Ins0010", kFlbKindTap},
                 {"Plain_Ins0000", kFlbKindSprite},          {"TAP_Ins0011", kFlbKindShape},
                 {"NULL_Pic_Ins0000", kFlbKindNull},         {"AREA_POS_TYPE_Ins0000", kFlbKindArea},
                 {"COMMON_Common_Status_Ins0003", kFlbKindCommon}, {"SCISSOR_Ins0001", kFlbKindScissor},
                 {"AREA_Ins0000", kFlbKindArea}};
    for (const Case& c : cases) {
        CFlbObject* object = Named(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->kind, c.kind) << c.name;
        EXPECT_EQ(object->instanceName, c.name);
    }
    EXPECT_EQ(dynamic_cast<CFlbArea*>(Named("AREA_POS_TYPE_Ins0000"))->positionType, 1);
    EXPECT_EQ(dynamic_cast<CFlbArea*>(Named("AREA_Ins0000"))->positionType, 0);

    // Two placements of one name in different frames: one entry, two objects, the first
    // made is found.
    CFlbObjectManager& m = layout->GetObjectManager();
    const FlbNameEntry& area = m.names[m.FindNameIndex("AREA_Ins0000")];
    ASSERT_EQ(area.objects.size(), 2u);
    EXPECT_EQ(Named("AREA_Ins0000"), m.GetObject(area.objects[0]));
    EXPECT_EQ(Named("AREA_Ins0000")->depth, 9);
    EXPECT_EQ(m.GetObject(-1), nullptr);
    EXPECT_EQ(m.GetObject(static_cast<int32_t>(m.objects.size())), nullptr);
    EXPECT_EQ(m.FindNameIndex("Nobody_Ins0000"), -1);
    EXPECT_EQ(m.FindObject(-1), nullptr);
    EXPECT_EQ(m.CreateObject(999, 1, layout.get(), &layout->rootTimeline, layout.get(), nullptr), -1);

    // Name keys from the fixed seed; content shapes carry their owner's key as instance
    // key when the owner set it before starting its timeline.
    uint32_t mesKey = UiCrc32Seeded(FlbFixedNameSeed, "MES_LC_h_cha_mes_Ins0000", 24);
    EXPECT_EQ(Named("MES_LC_h_cha_mes_Ins0000")->GetNameKey(), mesKey);
    EXPECT_EQ(m.GetObject(0)->GetInstanceKey(), mesKey);
    EXPECT_EQ(m.GetObject(2)->GetInstanceKey(), 0u);  // under TAP_Ins0010
    EXPECT_EQ(m.GetObject(4)->GetInstanceKey(), Named("Plain_Ins0000")->GetNameKey());
    EXPECT_NE(Named("TAP_Ins0010")->GetNameKey(), 0u);
}

TEST_F(FlbLayoutTest, AnchorObjectsKeepTheirLastContentRecord) {
    Load("text");
    auto* tap = dynamic_cast<CFlbAnchorObject*>(Named("TAP_Ins0010"));
    auto* null = dynamic_cast<CFlbAnchorObject*>(Named("NULL_Pic_Ins0000"));
    EXPECT_EQ(tap->record, RecordOf(2));
    EXPECT_EQ(null->record, RecordOf(8));  // the second of its two shapes
    EXPECT_EQ(tap->record->kind, kFlbRecordTap);
    EXPECT_EQ(null->record->kind, kFlbRecordNull);
    // Nothing is drawn for them, but their corners follow: the tap area sits at (50, 100).
    EXPECT_THAT(Of(drawer.Take(), tap->record->primitive), IsEmpty());
    EXPECT_EQ(tap->record->screenCorners[0], 50.0f);
    EXPECT_EQ(tap->record->screenCorners[5], 120.0f);
}

TEST_F(FlbLayoutTest, FailedObjectsLeaveNothingBehind) {
    // A tap area whose second shape cannot be drawn: the shape goes, and the area does
    // not keep the record the shape had made (it was the last one made under it).
    Load("text");
    auto* broken = dynamic_cast<CFlbAnchorObject*>(Named("TAP_Broken_Ins0000"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->record, nullptr);
    EXPECT_EQ(broken->GetPlayer()->displayList.size(), 1u);

    // A button whose second state names no character: the button and the child its
    // first state made are both gone.
    std::vector<uint8_t> buttons = Layout("buttons");
    RecordingDrawer other;
    CFlb layoutWithButtons;
    ASSERT_EQ(layoutWithButtons.Load(buttons.data(), buttons.size(), &other, 1), 0);
    EXPECT_EQ(layoutWithButtons.GetObjectManager().objects.size(), 3u);
    EXPECT_THAT(other.removed, ElementsAre(3));
    EXPECT_EQ(layoutWithButtons.rootTimeline.displayList.size(), 1u);
}

// Text fields against the real message manager over the message fixtures, whose labels
// include "h_cha_mes", "title", "name", "other" and "RB_other".
class FlbTextTest : public FlbLayoutTest {
protected:
    void SetUp() override {
        FlbLayoutTest::SetUp();
        mes_test::SetLanguage(1);
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
    }
    void TearDown() override {
        layout.reset();
        UiMesMgrShutdown();
        mes_test::Unregister();
        FlbLayoutTest::TearDown();
    }
    static std::string TextCommand(int primitive, int message, const char* at) {
        return std::to_string(primitive) + "/-1 text " + std::to_string(message) + " at " + at + " 1";
    }
    static std::string ShownText(int handle) {
        cSpMessage* m = UiMesPeekMessage(handle);
        return m ? m->Template().Text() : "<none>";
    }
};

TEST_F(FlbTextTest, TextFieldsDrawTheirMessageAnchoredInTheBox) {
    Load("text");
    CFlbShapeRecord* text = RecordOf(0);
    EXPECT_STREQ(text->label, "MES_LC_h_cha_mes");
    EXPECT_EQ(text->anchor, kFlbAnchorLeftCentre);
    const int first = text->message;
    EXPECT_GE(first, 0);
    EXPECT_EQ(text->kind, kFlbRecordLabel);
    EXPECT_EQ(UiMesLiveCount(), 1);
    // Box (10, 20, 100, 20), text 0 x 0 (no font) anchored left-centre.
    std::vector<std::string> commands = Of(drawer.Take(), text->primitive);
    EXPECT_THAT(commands, ::testing::Contains(TextCommand(text->primitive, first, "10,30")));
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](auto& c) { return c.find("corners") != std::string::npos; }),
              0);

    EXPECT_TRUE(layout->SetInstanceText("MES_LC_h_cha_mes_Ins0000", "Hello"));
    const int second = text->message;
    EXPECT_NE(second, first);
    EXPECT_EQ(ShownText(second), "Hello");
    EXPECT_EQ(text->kind, kFlbRecordText);
    EXPECT_STREQ(text->instanceName, "MES_LC_Hello");
    EXPECT_STREQ(text->label, "MES_LC_h_cha_mes");
    EXPECT_EQ(UiMesLiveCount(), 1);  // the replaced message is destroyed
    layout->Step();
    EXPECT_THAT(Of(drawer.Take(), text->primitive), ElementsAre(TextCommand(text->primitive, second, "10,30")));

    // The same text again changes nothing; over 120 characters is refused.
    EXPECT_TRUE(layout->SetInstanceText("MES_LC_h_cha_mes_Ins0000", "Hello"));
    EXPECT_EQ(text->message, second);
    EXPECT_FALSE(layout->SetInstanceText("MES_LC_h_cha_mes_Ins0000", std::string(121, 'x').c_str()));
    EXPECT_STREQ(text->instanceName, "MES_LC_Hello");
    EXPECT_TRUE(layout->SetInstanceText("MES_LC_h_cha_mes_Ins0000", std::string(120, 'x').c_str()));

    EXPECT_TRUE(layout->SetInstanceLabel("MES_LC_h_cha_mes_Ins0000", "RB_other"));
    EXPECT_EQ(text->kind, kFlbRecordLabel);
    EXPECT_STREQ(text->label, "MES_LC_RB_other");
    EXPECT_TRUE(layout->SetInstanceLabelValue("MES_LC_h_cha_mes_Ins0000", 12));
    EXPECT_EQ(text->kind, kFlbRecordText);
    EXPECT_TRUE(layout->SetInstanceAlign("MES_LC_h_cha_mes_Ins0000", kFlbAnchorRightBottom));
    EXPECT_EQ(text->anchor, kFlbAnchorRightBottom);
    EXPECT_EQ(UiMesLiveCount(), 1);

    layout.reset();
    EXPECT_EQ(UiMesLiveCount(), 0);  // every replaced message, then the last one
}

TEST_F(FlbTextTest, TextFieldCommandStreamFrameByFrame) {
    // Two text fields: "MES_title_Ins0000" (no anchor code: centred) in a 100 x 20 box at
    // (10, 20), and "MES_RB_name_Ins0001" (right-bottom) in the same box at (10, 100).
    // Frame 1 moves the first by 10 px, frame 2 removes the second; then the loop.
    Load("labels");
    const std::string a = std::to_string(RecordOf(0)->message), b = std::to_string(RecordOf(2)->message);
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 colour ffffffff add 00000000", "1/-1 text " + a + " at 60,30 1",
                                           "1/-1 visible 1", "1/-1 path 1,1,1,1,0,0,0,0", "1/-1 blend 0",
                                           "1/-1 clip 0", "1/-1 clipped 0",
                                           "2/-1 colour ffffffff add 00000000", "2/-1 text " + b + " at 110,120 1",
                                           "2/-1 visible 1", "2/-1 path 1,2,1,1,0,0,0,0", "2/-1 blend 0",
                                           "2/-1 clip 0", "2/-1 clipped 0"));
    layout->Step();  // frame 0 again
    EXPECT_THAT(drawer.Take(), IsEmpty());
    layout->Step();  // frame 1
    EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 text " + a + " at 70,30 1"));
    layout->Step();  // frame 2
    EXPECT_THAT(drawer.Take(), ElementsAre("2/-1 visible 0"));
    layout->Step();  // frame 0: the first goes back, the second is shown again with all it holds
    std::vector<std::string> loop = drawer.Take();
    EXPECT_THAT(loop, ElementsAre("1/-1 text " + a + " at 60,30 1", "2/-1 colour ffffffff add 00000000",
                                  "2/-1 text " + b + " at 110,120 1", "2/-1 visible 1", "2/-1 path 1,2,1,1,0,0,0,0",
                                  "2/-1 blend 0", "2/-1 clip 0", "2/-1 clipped 0"));
    layout->Step();
    EXPECT_THAT(drawer.Take(), IsEmpty());
}

TEST_F(FlbTextTest, TextNamesWithoutAnAnchorKeepTheirWholeLabel) {
    // A name without an anchor code has its label part right after "MES_"; cutting 7
    // characters there would keep "tit" of "title" in every replaced text.
    Load("labels");
    CFlbShapeRecord* title = RecordOf(0);
    CFlbShapeRecord* named = RecordOf(2);
    EXPECT_STREQ(title->label, "MES_title");
    EXPECT_EQ(title->anchor, kFlbAnchorCentre);
    EXPECT_STREQ(named->label, "MES_RB_name");
    EXPECT_EQ(named->anchor, kFlbAnchorRightBottom);
    EXPECT_EQ(UiMesLiveCount(), 2);
    const int titleMessage = title->message, namedMessage = named->message;

    // The text that the name already holds: true, and no new message.
    EXPECT_TRUE(layout->SetInstanceLabel("MES_title_Ins0000", "title_Ins0000"));
    EXPECT_TRUE(layout->SetInstanceLabel("MES_RB_name_Ins0001", "name_Ins0001"));
    EXPECT_EQ(title->message, titleMessage);
    EXPECT_EQ(named->message, namedMessage);

    EXPECT_TRUE(layout->SetInstanceText("MES_title_Ins0000", "LT_Hello"));
    EXPECT_STREQ(title->instanceName, "MES_LT_Hello");
    EXPECT_STREQ(title->label, "MES_title");
    EXPECT_EQ(title->anchor, kFlbAnchorCentre);  // a text is no anchor code
    EXPECT_EQ(ShownText(title->message), "LT_Hello");
    const int textMessage = title->message;
    EXPECT_TRUE(layout->SetInstanceText("MES_title_Ins0000", "LT_Hello"));
    EXPECT_EQ(title->message, textMessage);

    EXPECT_TRUE(layout->SetInstanceLabel("MES_title_Ins0000", "other"));
    EXPECT_STREQ(title->instanceName, "MES_other");
    EXPECT_STREQ(title->label, "MES_other");
    EXPECT_EQ(title->anchor, kFlbAnchorCentre);
    EXPECT_NE(title->message, textMessage);

    // With an anchor code the code stays and only the rest is replaced.
    EXPECT_TRUE(layout->SetInstanceLabel("MES_RB_name_Ins0001", "other"));
    EXPECT_STREQ(named->instanceName, "MES_RB_other");
    EXPECT_STREQ(named->label, "MES_RB_other");
    EXPECT_EQ(named->anchor, kFlbAnchorRightBottom);
    EXPECT_TRUE(layout->SetInstanceText("MES_RB_name_Ins0001", std::string(120, 'x').c_str()));
    EXPECT_EQ(std::strlen(named->instanceName), 7u + 120u);
    EXPECT_TRUE(layout->SetInstanceText("MES_title_Ins0000", std::string(120, 'x').c_str()));
    EXPECT_EQ(std::strlen(title->instanceName), 4u + 120u);
    EXPECT_FALSE(layout->SetInstanceText("MES_title_Ins0000", std::string(121, 'y').c_str()));
}

TEST_F(FlbTextTest, TextOperationsAnswerByWhatTheNameFinds) {
    Load("text");
    // A TAP_ instance: nothing done; a text given to it is refused (it would be lost),
    // the other operations answer true as they always have. A name nobody has: false.
    EXPECT_FALSE(layout->SetInstanceText("TAP_Ins0010", "x"));
    EXPECT_FALSE(layout->SetInstanceText("Plain_Ins0000", "x"));
    EXPECT_TRUE(layout->SetInstanceLabel("TAP_Ins0010", "x"));
    EXPECT_TRUE(layout->ClearInstanceAlphaFlag("TAP_Ins0010"));
    EXPECT_EQ(UiMesLiveCount(), 1);
    EXPECT_FALSE(layout->SetInstanceText("Nobody_Ins0000", "x"));
    EXPECT_FALSE(layout->SetInstanceText(nullptr, "x"));
    EXPECT_FALSE(layout->SetInstanceTextFollowsColour("Plain_Ins0000", 1));
    EXPECT_TRUE(layout->SetInstanceTextFollowsColour("MES_LC_h_cha_mes_Ins0000", 1));

    // Argument and colour setters answer what the message manager answers.
    const int message = RecordOf(0)->message;
    EXPECT_TRUE(layout->PushInstanceTextArg("MES_LC_h_cha_mes_Ins0000", "9"));
    EXPECT_TRUE(layout->PushInstanceMessageArg("MES_LC_h_cha_mes_Ins0000", 40));
    EXPECT_EQ(UiMesPeekMessage(message)->ArgCount(), 2);
    EXPECT_TRUE(layout->ClearInstanceTextArgs("MES_LC_h_cha_mes_Ins0000"));
    EXPECT_EQ(UiMesPeekMessage(message)->ArgCount(), 0);
    EXPECT_TRUE(layout->SetInstanceTextColour("MES_LC_h_cha_mes_Ins0000", 0xFF102030));
    EXPECT_EQ(UiMesPeekMessage(message)->Template().Colour(), static_cast<int32_t>(0xFF102030));
    UiMesDestroy(message);  // the field's message is dropped behind its back
    EXPECT_FALSE(layout->PushInstanceTextArg("MES_LC_h_cha_mes_Ins0000", "9"));
    EXPECT_FALSE(layout->SetInstanceTextColour("MES_LC_h_cha_mes_Ins0000", 0xFF102030));
}

TEST_F(FlbLayoutTest, AFieldWithoutAKnownLabelHasNoMessage) {
    Load("text");  // no message manager exists
    CFlbShapeRecord* text = RecordOf(0);
    EXPECT_EQ(text->message, -1);
    EXPECT_THAT(Of(drawer.Take(), text->primitive), ::testing::Not(::testing::Contains(::testing::HasSubstr("text"))));
    EXPECT_FALSE(layout->SetInstanceTextColour("MES_LC_h_cha_mes_Ins0000", 0));
    EXPECT_FALSE(layout->PushInstanceTextArg("MES_LC_h_cha_mes_Ins0000", "x"));
}

TEST_F(FlbTextTest, TextFollowsTheColourOfItsField) {
    Load("text");
    ASSERT_TRUE(layout->SetInstanceTextFollowsColour("MES_LC_h_cha_mes_Ins0000", 1));
    CFlbObject* field = Named("MES_LC_h_cha_mes_Ins0000");
    field->SetColour(256, 256, 256, 128);
    field->SetPosition(1, 0);
    layout->Step();
    EXPECT_EQ(UiMesPeekMessage(RecordOf(0)->message)->Template().Colour(), 0x7FFFFFFF);
}

TEST_F(FlbLayoutTest, ClearedAlphaFlagDrawsOpaqueWhateverTheFade) {
    Load("quad");
    layout->GotoAndStop(0);
    CFlbShapeRecord* record = RecordOf(0);
    layout->SetAlpha(0);
    layout->Step();
    EXPECT_THAT(drawer.Take(), ::testing::Contains("1/-1 colour 3264c800 add 00000000"));
    record->alphaFlag = 0;
    layout->SetAlpha(10);
    layout->Step();
    EXPECT_THAT(drawer.Take(), ::testing::Contains("1/-1 colour 3264c8ff add 00000000"));
}

TEST_F(FlbLayoutTest, InstancesMoveScaleAndLoopByName) {
    Load("text");
    int x = 0, y = 0;
    EXPECT_TRUE(layout->GetInstancePos("MES_LC_h_cha_mes_Ins0000", &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_TRUE(layout->SetInstancePos("MES_LC_h_cha_mes_Ins0000", 3, 4));
    layout->Step();
    EXPECT_TRUE(layout->GetInstancePos("MES_LC_h_cha_mes_Ins0000", &x, &y));
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 24);
    EXPECT_TRUE(layout->SetInstanceScale("MES_LC_h_cha_mes_Ins0000", 2, 2));
    layout->Step();
    EXPECT_EQ(RecordOf(0)->screenCorners[2], 10 + 3 + 200.0f);  // 100 px wide, doubled

    EXPECT_FALSE(layout->GetInstancePos("TAP_Ins0011", &x, &y));  // a shape has no timeline
    EXPECT_FALSE(layout->GetInstancePos("Nobody_Ins0000", &x, &y));
    EXPECT_FALSE(layout->SetInstancePos("Nobody_Ins0000", 1, 1));

    EXPECT_TRUE(layout->SetInstanceNoLoop("Walker_Ins0000"));
    EXPECT_FALSE(layout->rootTimeline.flags & CFlbPlayer::kLoop);
    EXPECT_TRUE(layout->SetInstanceLoop("Walker_Ins0000"));
    EXPECT_TRUE(layout->rootTimeline.flags & CFlbPlayer::kLoop);
    EXPECT_FALSE(layout->SetInstanceLoop("Nobody_Ins0000"));
}

struct Picture {
    std::vector<uint8_t> pixels;
    int width = 2, height = 2;
    const uint8_t* GetData(int) const { return pixels.data(); }
    int GetWidth(int) const { return width; }
    int GetHeight(int) const { return height; }
    size_t GetSize(int) const { return pixels.size(); }
};

TEST_F(FlbLayoutTest, RuntimePicturesReplaceANullRecordAndKeepARing) {
    Load("text");
    CFlbShapeRecord* record = dynamic_cast<CFlbAnchorObject*>(Named("NULL_Pic_Ins0000"))->record;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SetPicture(static_cast<Picture*>(nullptr)), 0);
    EXPECT_EQ(record->kind, kFlbRecordNull);
    Picture rgb;  // three bytes a pixel: too small to be read as RGBA
    rgb.pixels.assign(2 * 2 * 3, 0x7F);
    EXPECT_EQ(record->SetPicture(&rgb), -1);
    EXPECT_EQ(record->kind, kFlbRecordNull);
    Picture one{std::vector<uint8_t>(16, 1)};
    EXPECT_EQ(RecordOf(0)->SetPicture(&one), -1);  // a text field takes no picture
    // A picture that gets no texture changes nothing: the record keeps drawing nothing.
    textures.full = true;
    drawer.Take();
    EXPECT_EQ(record->SetPicture(&one), -1);
    EXPECT_EQ(record->SetPictureSized(&one), -1);
    EXPECT_EQ(record->kind, kFlbRecordNull);
    layout->Step();
    EXPECT_THAT(Of(drawer.Take(), record->primitive), IsEmpty());
    textures.full = false;

    drawer.Take();
    for (int i = 0; i < 31; ++i) {
        Picture picture{std::vector<uint8_t>(16, static_cast<uint8_t>(i))};
        ASSERT_EQ(record->SetPicture(&picture), 0);
    }
    EXPECT_EQ(record->kind, kFlbRecordPicture);
    EXPECT_EQ(textures.Live(), 29);
    ASSERT_FALSE(drawer.textures.empty());
    EXPECT_EQ(drawer.textures.back(), std::make_pair(record->primitive, record->textureSlot));
    layout->Step();
    // Now it draws: its whole state goes out, its corners those of the 2 x 2 picture.
    std::string id = std::to_string(record->primitive) + "/" + std::to_string(record->textureSlot) + " ";
    EXPECT_THAT(Of(drawer.Take(), record->primitive), ::testing::Contains(id + "corners 5,0 5.1,0 5.1,0.1 5,0.1"));
    Picture sized{std::vector<uint8_t>(16, 99)};
    EXPECT_EQ(record->SetPictureSized(&sized), -1);

    CFlbShapeRecord* other = RecordOf(7);  // the NULL_ object's first record
    for (int i = 0; i < 4; ++i) {
        Picture picture{std::vector<uint8_t>(16, static_cast<uint8_t>(100 + i))};
        ASSERT_EQ(other->SetPictureSized(&picture), 0);
    }
    EXPECT_EQ(other->kind, kFlbRecordPictureSized);
    EXPECT_EQ(textures.Live(), 29 + 2);
    layout.reset();
    EXPECT_EQ(textures.Live(), 0);
}

TEST_F(FlbLayoutTest, PictureShapesUseTheirPictureTexture) {
    Load("pictures");
    CFlbShapeRecord* record = RecordOf(0);
    int32_t slot = layout->GetData()->FindImage(1)->textureSlot;
    EXPECT_EQ(record->textureSlot, slot);
    EXPECT_EQ(drawer.live[record->primitive], slot);
    std::string id = "1/" + std::to_string(slot) + " ";
    EXPECT_THAT(drawer.Take(), ::testing::Contains(id + "corners 0,0 2,0 2,2 0,2"));
}

TEST_F(FlbLayoutTest, SpritesThatPlaceThemselvesStopNesting) {
    Load("selfnest");
    // Each level holds a quad and the next level; the last level makes neither.
    const auto& objects = layout->GetObjectManager().objects;
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](CFlbObject* o) { return o->kind == kFlbKindSprite; }),
              CFlbObjectManager::kMaxNesting);
    EXPECT_EQ(objects.size(), 2u * CFlbObjectManager::kMaxNesting - 1);
    for (int i = 0; i < 3; ++i) layout->Step();
}

TEST_F(FlbLayoutTest, APrimitiveTheDrawerRefusesLeavesThePlacementEmpty) {
    drawer.failNew = true;
    file = Layout("quad");
    CFlb refused;
    // The only placement makes nothing, but it was placed: the layout loads empty.
    ASSERT_EQ(refused.Load(file.data(), file.size(), &drawer, 1), 0);
    EXPECT_TRUE(refused.GetObjectManager().objects.empty());
    EXPECT_THAT(drawer.Take(), IsEmpty());
}

// ---------------------------------------------------------------------------- world values

TEST(FlbObjectWorld, ColourCompositionTruncatesAndAddsWithoutClamping) {
    FlbColourTransform a{{255, 256, -256, 512}, {200, 0, -5, 0}};
    FlbColourTransform b{{255, 128, 100, 128}, {100, 0, -5, 0}};
    FlbColourTransform c = CFlbBaseParam::ComposeColour(a, b);
    EXPECT_EQ(c.mul[0], 254);
    EXPECT_EQ(c.mul[1], 128);
    EXPECT_EQ(c.mul[2], -100);
    EXPECT_EQ(c.mul[3], 256);
    EXPECT_EQ(c.add[0], 300);
    EXPECT_EQ(c.add[2], -10);
}

TEST(FlbObjectWorld, AHiddenParentHidesItsChildUntilShownAgain) {
    CFlbBaseParam parent, child;
    child.parent = &parent;
    parent.SetLocalVisible(0);
    parent.ComputeWorld();
    child.ComputeWorld();
    EXPECT_EQ(child.world.visible, 0);
    parent.dirty = child.dirty = 0;
    parent.SetLocalVisible(1);
    parent.ComputeWorld();
    child.ComputeWorld();  // the child itself was not touched
    EXPECT_EQ(child.world.visible, 1);
    child.SetVisible(0);
    child.ComputeWorld();
    EXPECT_EQ(child.world.visible, 0);
}

TEST(FlbObjectWorld, OverrideScaleNeedsBothValues) {
    CFlbBaseParam p;
    p.ComputeWorld();
    EXPECT_EQ(p.world.matrix.flags & 1, 1);  // the identity override scale is flagged from the start
    p.SetScale(2, 3);
    p.ComputeWorld();
    EXPECT_EQ(p.world.matrix.sx, 2.0f);
    EXPECT_EQ(p.world.matrix.sy, 3.0f);
    p.SetScale(0, 2);
    p.ComputeWorld();
    EXPECT_EQ(p.world.matrix.sx, 2.0f);  // untouched
    p.SetScale(1, 1);
    p.ComputeWorld();
    EXPECT_EQ(p.world.matrix.sx, 1.0f);
    EXPECT_EQ(p.world.matrix.flags & 1, 1);
}

TEST(FlbObjectWorld, MatricesComposeWithTruncatedTranslations) {
    CFlbBaseParam parent, child;
    child.parent = &parent;
    // A quarter turn: x goes to y, y to -x.
    parent.SetMatrix(FlbMatrix{2, 0.0f, 0.0f, 1.0f, -1.0f, 1000, 0});
    child.SetMatrix(FlbMatrix{1, 2.0f, 3.0f, 0.0f, 0.0f, 100, 7});
    parent.ComputeWorld();
    child.ComputeWorld();
    const FlbMatrix& w = child.world.matrix;
    EXPECT_EQ(w.tx, 1000 - 7);
    EXPECT_EQ(w.ty, 100);
    EXPECT_EQ(w.sx, 0.0f);
    EXPECT_EQ(w.r1, -3.0f);
    EXPECT_EQ(w.r0, 2.0f);
    EXPECT_EQ(w.sy, 0.0f);

    CFlbBaseParam half, moved;
    moved.parent = &half;
    half.SetScale(1.5f, 1.5f);
    moved.SetMatrix(FlbMatrix{0, 1, 1, 0, 0, 3, -3});
    half.ComputeWorld();
    moved.ComputeWorld();
    EXPECT_EQ(moved.world.matrix.tx, 4);   // 4.5 truncated
    EXPECT_EQ(moved.world.matrix.ty, -4);  // -4.5 truncated toward zero
}

TEST(FlbObjectWorld, ClearedAlphaFlagForcesTheAlphaMultipliers) {
    CFlbBaseParam parent, child;
    child.parent = &parent;
    child.alphaFlag = 0;
    parent.SetAlpha(0);
    child.SetAlpha(0);
    parent.ComputeWorld();
    child.ComputeWorld();
    EXPECT_EQ(child.overrides.colour.mul[3], 255);
    EXPECT_EQ(child.world.colour.mul[3], 254);  // 255 x 255 / 256: no fade left
    EXPECT_EQ(parent.world.colour.mul[3], 0);
}

TEST_F(FlbLayoutTest, DrawnColoursClampAndAnchorsPlaceText) {
    Load("quad");
    CFlbShapeRecord* record = RecordOf(0);  // entry red 200
    uint32_t colour, add;
    record->world.colour = FlbColourTransform{{384, 256, 256, 256}, {300, -5, 0, 0}};
    record->ShapeColour(&colour, &add);
    EXPECT_EQ(colour & 0xFF00, 0xFF00u);
    EXPECT_EQ(add, 0x0000FF00u);
    record->world.colour.mul[0] = -256;
    record->ShapeColour(&colour, &add);
    EXPECT_EQ(colour & 0xFF00, 0u);

    EXPECT_EQ(record->AnchorFromName("MES_RB_x"), kFlbAnchorRightBottom);
    EXPECT_EQ(record->AnchorFromName("MES_CT_x"), kFlbAnchorCentreTop);
    EXPECT_EQ(record->AnchorFromName("MES_XX_x"), kFlbAnchorCentre);
    EXPECT_EQ(record->AnchorFromName("MES"), kFlbAnchorCentre);
    // The label follows "MES_" and the anchor code, which a name may leave out.
    struct LabelCase {
        const char* name;
        size_t start;
    } labels[] = {{"MES_LC_h_cha_mes", 7}, {"MES_RB_", 7}, {"MES_title", 4}, {"MES_XX_x", 7},
                  {"MES_CC_x", 7},         {"MES_", 4},    {"MES", 3},       {nullptr, 0}};
    for (const LabelCase& c : labels) EXPECT_EQ(FlbMesLabelStart(c.name), c.start) << (c.name ? c.name : "null");
    int x = -1, y = -1;
    record->AnchorPosition(&x, &y, kFlbAnchorCentre, 10, 20, 101, 51, 20, 10);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 40);
    record->AnchorPosition(&x, &y, kFlbAnchorRightBottom, 10, 20, 101, 51, 20, 10);
    EXPECT_EQ(x, 91);
    EXPECT_EQ(y, 61);
    record->AnchorPosition(&x, &y, 9, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(x, 91);  // unknown code: unchanged
}

}  // namespace

}  // namespace flb_layout_test
