// Timeline playing: frame order, loops, speed, jumps, pauses, frame actions and the
// name passes, observed through "call" actions and the drawer.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "common/pending_call.h"
#include "flb_test_support.h"
#include "ui/crc_sha.h"

namespace flb_player_test {

namespace {

using flbtest::CallLog;
using flbtest::FakeTexManager;
using flbtest::Layout;
using flbtest::RecordingDrawer;
using ::testing::ElementsAre;

// Base fixture for the timeline tests: Load builds a layout from a named file with a log on its
// "Frame" calls, Steps turns each later step into one string, and BoxX tells which frame's
// placement is in force. A derived fixture that overrides SetUp has to call this one first and
// Load afterwards.
class FlbPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { PendingReset(); }

    // Loads a layout with "Frame" calls logged from the first step on.
    void Load(const char* name) {
        // Kept in a member, not a local, so the pointer handed to the layout stays valid after
        // this helper returns.
        file = Layout(name);
        // Registered ahead of the load because loading already runs one step; any later and the
        // log would miss frame 0's call.
        layout.rootTimeline.RegisterCallHandler("Frame", &frames, false);
        // A failed ASSERT leaves only this helper, so the test that called it still goes on.
        ASSERT_EQ(layout.Load(file.data(), file.size(), &drawer, 1), 0);
    }

    // What each of `count` steps ran: the frame calls, or "-" for none.
    std::vector<std::string> Steps(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            // Emptied before each step so that an entry belongs to that step alone; the first pass
            // also drops what the step inside Load logged.
            frames.calls.clear();
            layout.Step();
            // Only the first call of a step is kept, so a second one in the same step would not
            // show.
            out.push_back(frames.calls.empty() ? "-" : frames.calls.front());
        }
        return out;
    }

    // The x of the frames layout's box in pixels (its record's first screen corner).
    float BoxX() {
        // Object 0 has to be a shape with a record for this to work. Frames 2, 3 and 4 put the box
        // at x 20, 30 and 40, so the value identifies the frame.
        auto* shape = dynamic_cast<CFlbShape*>(layout.GetObjectManager().GetObject(0));
        return shape->records[0]->screenCorners[0];
    }

    FakeTexManager textures;
    RecordingDrawer drawer;
    CallLog frames;
    std::vector<uint8_t> file;
    // Declared last and so destroyed first: the drawer, the frame log and the file bytes it was
    // given outlive it.
    CFlb layout;
};

TEST_F(FlbPlayerTest, FirstFrameLastsTwoStepsAndLoopsComeBackTheSameWay) {
    Load("frames");
    EXPECT_THAT(frames.calls, ElementsAre("Frame:0"));  // the step inside Load
    // Load's step ran frame 0, so the first "-" is that frame's second step. Frame 0 gets the same
    // extra step after the loop, which makes a full round of 5 frames take 6 steps.
    EXPECT_THAT(Steps(8), ElementsAre("-", "Frame:1", "Frame:2", "Frame:3", "Frame:4", "Frame:0", "-", "Frame:1"));
}

TEST_F(FlbPlayerTest, WithoutLoopTheLastFrameStays) {
    Load("frames");
    // Cleared after loading, when frame 0 has already run, so only the behaviour at the end
    // changes.
    layout.rootTimeline.flags &= ~CFlbPlayer::kLoop;
    EXPECT_THAT(Steps(8), ElementsAre("-", "Frame:1", "Frame:2", "Frame:3", "Frame:4", "-", "-", "-"));
    EXPECT_EQ(BoxX(), 40.0f);  // frame 4's place
}

TEST_F(FlbPlayerTest, ATimelineRestingPastItsEndNeverComesBack) {
    Load("frames");
    layout.rootTimeline.flags &= ~CFlbPlayer::kLoop;
    // Five steps reach frame 4 and the sixth is the first empty one, so the timeline is already
    // resting when the long run starts.
    Steps(6);
    frames.calls.clear();
    // The log is not cleared inside this loop, so a call from any of the steps would be caught.
    // 40000 steps are also more than a signed 16-bit counter can hold (32767).
    for (int i = 0; i < 40000; ++i) layout.Step();
    EXPECT_TRUE(frames.calls.empty());
    EXPECT_EQ(BoxX(), 40.0f);
}

TEST_F(FlbPlayerTest, HalfSpeedRunsEachLaterFrameEverySecondStep) {
    Load("frames");
    layout.rootTimeline.speed = 0.5f;
    // Each step is worth half a frame. Frame 0 uses up its extra step first, then steps 2 and 3
    // together make one frame, so frame 1 comes on step 3, frame 2 on step 5 and frame 3 on step
    // 7.
    EXPECT_THAT(Steps(7), ElementsAre("-", "-", "Frame:1", "-", "Frame:2", "-", "Frame:3"));
}

TEST_F(FlbPlayerTest, ALayoutThatPlacesOnlyOnItsFirstFrameHasALongestLengthOf0) {
    Load("pictures");  // one picture, placed on frame 0, and no sprites
    // The length counts from 0: a placement on frame 0 with nothing after it gives 0, not 1.
    EXPECT_EQ(layout.rootTimeline.longestLength, 0);
}

TEST_F(FlbPlayerTest, GotoFrameWrapsAndLastsTwoSteps) {
    Load("frames");
    layout.rootTimeline.GotoFrame(7);  // 5 frames: frame 2
    // The jump only records where to go: the target waits in nextFrame and no frame counts as
    // current until the next step runs it.
    EXPECT_EQ(layout.rootTimeline.nextFrame, 2);
    EXPECT_EQ(layout.rootTimeline.currentFrame, CFlbPlayer::kNoFrame);
    // A frame entered by a jump is held for an extra step, just as frame 0 is after loading.
    EXPECT_THAT(Steps(3), ElementsAre("Frame:2", "-", "Frame:3"));
}

TEST_F(FlbPlayerTest, GotoAndStopKeepsTheFrameOnScreen) {
    Load("frames");
    // Runs up to frame 2, which leaves frame 3 as the next one, the very frame the stop below asks
    // for.
    Steps(3);
    drawer.Take();
    EXPECT_TRUE(layout.GotoAndStop(3));
    // A stopped frame is placed without running its actions: the box moves on to 30, yet no
    // "Frame:3" is logged.
    EXPECT_THAT(Steps(4), ElementsAre("-", "-", "-", "-"));
    EXPECT_EQ(BoxX(), 30.0f);
    EXPECT_EQ(layout.rootTimeline.nextFrame, 3);
    EXPECT_TRUE(layout.rootTimeline.flags & CFlbPlayer::kPaused);
    // Away from the frame on screen, and past the end (5 frames): frame 2.
    EXPECT_TRUE(layout.GotoAndStop(7));
    Steps(2);
    EXPECT_EQ(BoxX(), 20.0f);
    EXPECT_EQ(layout.rootTimeline.nextFrame, 2);
}

TEST_F(FlbPlayerTest, GotoAndPlayGoesOnFromThatFrame) {
    Load("frames");
    layout.GotoAndStop(1);
    Steps(2);
    // Has to undo the pause left by GotoAndStop as well as jump, or the frames after 3 would not
    // come.
    EXPECT_TRUE(layout.GotoAndPlay(3));
    // Frame 3 is held for two steps because it was jumped to, then play goes on at one frame a
    // step and loops from 4 to 0.
    EXPECT_THAT(Steps(4), ElementsAre("Frame:3", "-", "Frame:4", "Frame:0"));
}

TEST_F(FlbPlayerTest, PausedAfterSetNextFrameRebuildsThatFrameEveryStep) {
    Load("frames");
    layout.rootTimeline.SetPaused(true);
    layout.rootTimeline.SetNextFrame(2);
    // Drops what loading queued, so each Take in the loop shows the commands of one step only.
    drawer.Take();
    for (int i = 0; i < 3; ++i) {
        frames.calls.clear();
        layout.Step();
        EXPECT_TRUE(frames.calls.empty());
        // The frame's placement is applied again: the box's corners go out each step.
        EXPECT_THAT(drawer.Take(), ElementsAre("1/-1 corners 20,0 21,0 21,1 20,1"));
        // The pause keeps the frame number from moving on, which is why the same placement comes
        // round each time.
        EXPECT_EQ(layout.rootTimeline.nextFrame, 2);
    }
    layout.rootTimeline.SetPaused(false);
    // A stopped timeline has speed 0, as the action tests check, so lifting the pause has to bring
    // the speed back too.
    EXPECT_EQ(layout.rootTimeline.speed, 1.0f);
}

TEST_F(FlbPlayerTest, FrameOperationsOnAnEmptyTimelineDoNothing) {
    CFlbPlayer player;
    // With no frames there is nothing to wrap the number into (3 modulo 0 has no answer), so these
    // calls have to leave the starting state as it is.
    player.GotoFrame(3);
    player.SeekFrame(3);
    player.SetNextFrame(3);
    EXPECT_EQ(player.nextFrame, 0);
    EXPECT_EQ(player.currentFrame, CFlbPlayer::kNoFrame);
    EXPECT_EQ(player.Start(nullptr, nullptr, nullptr, nullptr, 0), -1);
}

// ---------------------------------------------------------------------------- actions

class FlbActionTest : public FlbPlayerTest {
protected:
    void SetUp() override {
        FlbPlayerTest::SetUp();
        // What the handler writes to context.target decides whether the actions after it run: -2
        // makes them be skipped, and a name's index ties them to that instance being shown.
        target.onCall = [this](FlbActionContext& context, const char*, int count, char** arguments) {
            if (count > 0 && std::string(arguments[0]) == "skip") {
                context.target = -2;
            } else if (count > 0) {
                context.target = layout.GetObjectManager().FindNameIndex(arguments[0]);
            }
        };
        // Both handlers go in before Load for the same reason as the frame log: loading runs a
        // step.
        layout.rootTimeline.RegisterCallHandler("Open", &open, false);
        layout.rootTimeline.RegisterCallHandler("SetTarget", &target, false);
        Load("actions");
    }

    // Gives one string per step. SetTarget calls are listed before Open calls whatever order they
    // ran in, and a space follows each call, which is why the expected strings end in one.
    std::vector<std::string> Calls(int steps) {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i) {
            open.calls.clear();
            target.calls.clear();
            layout.Step();
            std::string line;
            for (auto& c : target.calls) line += c + " ";
            for (auto& c : open.calls) line += c + " ";
            out.push_back(line.empty() ? "-" : line);
        }
        return out;
    }

    CallLog open, target;
};

TEST_F(FlbActionTest, CallsReachTheirHandlerAndSetTargetSteersTheRest) {
    // Frame 1: Open with two arguments; frame 2: "calls" is no call; frame 3: the target
    // is set to -2, so its Stop is skipped; frame 4: the target is a shown instance, so
    // Open:4 and the Stop run and frame 5 never comes.
    EXPECT_THAT(Calls(7), ElementsAre("-", "Open:1,2 ", "-", "SetTarget:skip ", "SetTarget:Box_Ins0000 Open:4 ", "-",
                                      "-"));
    EXPECT_TRUE(layout.rootTimeline.flags & CFlbPlayer::kPaused);
    // Stop sets the speed to 0 besides raising the paused flag.
    EXPECT_EQ(layout.rootTimeline.speed, 0.0f);
}

TEST_F(FlbActionTest, ActionsAimedAtAHiddenInstanceAreSkipped) {
    // The fourth step runs frame 3, so the next one is frame 4, the frame that aims at the box.
    Calls(4);
    CFlbObject* box = layout.GetObjectManager().FindObject(layout.GetObjectManager().FindNameIndex("Box_Ins0000"));
    ASSERT_NE(box, nullptr);
    box->SetVisible(0);
    box->Update();  // its world values, as the next step would have them
    // The SetTarget call itself still runs. Open:4 and the Stop after it are dropped, so the
    // timeline goes on to frame 5 and its Open.
    EXPECT_THAT(Calls(3), ElementsAre("SetTarget:Box_Ins0000 ", "Open:5 ", "-"));
    EXPECT_FALSE(layout.rootTimeline.flags & CFlbPlayer::kPaused);
}

TEST_F(FlbActionTest, CallStringsSplitAtColons) {
    FlbActionContext context{&layout, -1};
    CFlbPlayer& root = layout.rootTimeline;
    // Empty pieces between or after colons are dropped rather than passed on as empty arguments,
    // so only 1 and 2 arrive.
    EXPECT_TRUE(root.CallHandler(context, "Open:1::2:"));
    EXPECT_THAT(open.calls, ElementsAre("Open:1,2"));
    std::string many = "Open";
    for (int i = 0; i < 20; ++i) many += ":" + std::to_string(i);
    // Of 20 arguments the last four are cut off, and the call still goes through.
    EXPECT_TRUE(root.CallHandler(context, many.c_str()));
    EXPECT_EQ(open.calls.back(), "Open:0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");  // 16 arguments kept
    EXPECT_FALSE(root.CallHandler(context, "Missing:1"));
    // Colons alone give no token and so no name to look up; without a default handler nothing
    // takes the call.
    EXPECT_FALSE(root.CallHandler(context, "::"));
    EXPECT_FALSE(root.CallHandler(context, nullptr));

    CallLog fallback;
    root.SetDefaultCallHandler(&fallback);
    EXPECT_TRUE(root.CallHandler(context, "::"));  // no token: the whole string names the call
    EXPECT_TRUE(root.CallHandler(context, "Missing:1"));
    EXPECT_THAT(fallback.calls, ElementsAre("::", "Missing:1"));
    // The fallback log is local to this test while the layout lives on in the fixture, so it is
    // taken out before it goes out of scope.
    root.SetDefaultCallHandler(nullptr);

    FlbAction setTarget{kFlbActionGetUrl, 0, "x:call", "SetTarget:a"};
    EXPECT_TRUE(CFlbPlayer::IsSetTargetCall(setTarget));
    // One letter more is enough to fail: the name up to the colon has to match whole, not just as
    // a prefix.
    setTarget.target = "SetTargets:a";
    EXPECT_FALSE(CFlbPlayer::IsSetTargetCall(setTarget));
    // Put back to the matching value so that the url is the only difference in the last check.
    setTarget.target = "SetTarget:a";
    setTarget.url = "x:calls";
    EXPECT_FALSE(CFlbPlayer::IsSetTargetCall(setTarget));
}

// ---------------------------------------------------------------------------- names

class FlbNamePassTest : public FlbPlayerTest {
protected:
    void SetUp() override {
        FlbPlayerTest::SetUp();
        Load("text");
    }
    // Looks up the name's index first and then the object; the name has to be in the loaded
    // layout, since callers use the result directly.
    CFlbObject* Named(const char* name) {
        CFlbObjectManager& m = layout.GetObjectManager();
        return m.FindObject(m.FindNameIndex(name));
    }
    // The first record of the first shown shape inside a timeline object.
    CFlbShapeRecord* Content(const char* name) {
        // Works only for an object with its own player whose first active entry is a shape. The
        // shape keeps ownership of the record, so the pointer is good only while that shape
        // exists.
        CFlbPlayer* player = Named(name)->GetPlayer();
        return dynamic_cast<CFlbShape*>(player->activeList.front().pointer)->records[0].get();
    }
};

TEST_F(FlbNamePassTest, HideAndShowByName) {
    CFlbShapeRecord* content = Content("Plain_Ins0000");
    drawer.Take();
    // Hiding only changes the instance's override here; the drawer hears of it in the step that
    // follows.
    EXPECT_TRUE(layout.rootTimeline.HideByName("Plain_Ins0000"));
    layout.Step();
    // The drawer numbers primitives as they are made, so the expected prefix is built from the
    // record's actual id. The -1 is the texture slot field of the command.
    const std::string id = std::to_string(content->primitive) + "/-1 ";
    EXPECT_THAT(drawer.Take(), ElementsAre(id + "visible 0"));
    EXPECT_EQ(Named("Plain_Ins0000")->overrides.visible, 0);

    // Shown again with its whole state: the drawer let the hidden primitive go.
    EXPECT_TRUE(layout.rootTimeline.ShowByName("Plain_Ins0000"));
    layout.Step();
    EXPECT_THAT(drawer.Take(), ElementsAre(id + "colour ffffffff add 00000000", id + "corners 0,0 100,0 100,20 0,20",
                                           id + "visible 1", id + "path 1,3,1,1,0,0,0,0", id + "blend 0", id + "clip 0",
                                           id + "clipped 0"));
    EXPECT_FALSE(layout.rootTimeline.HideByName(nullptr));
    EXPECT_FALSE(layout.rootTimeline.ShowByName(nullptr));
}

TEST_F(FlbNamePassTest, TapAndCommonInstancesAreReachedByName) {
    // Their name keys are the ones their initialisers stored, so the name passes find them.
    CFlbObject* tap = Named("TAP_Ins0010");
    CFlbObject* common = Named("COMMON_Common_Status_Ins0003");
    // The length leaves out the terminator: 11 characters here and 28 for the name below.
    EXPECT_EQ(tap->GetNameKey(), UiCrc32Seeded(FlbFixedNameSeed, "TAP_Ins0010", 11));
    EXPECT_EQ(common->GetNameKey(), UiCrc32Seeded(FlbFixedNameSeed, "COMMON_Common_Status_Ins0003", 28));
    EXPECT_TRUE(layout.rootTimeline.HideByName("TAP_Ins0010"));
    layout.Step();
    EXPECT_EQ(tap->world.visible, 0);
    EXPECT_EQ(common->world.visible, 1);
    EXPECT_TRUE(layout.rootTimeline.ShowByName("TAP_Ins0010"));
    layout.Step();
    EXPECT_EQ(tap->world.visible, 1);

    // Excluding goes further than hiding: the instance's world visibility drops without a step in
    // between, and its own player loses the active flag.
    EXPECT_TRUE(layout.rootTimeline.ExcludeName("COMMON_Common_Status_Ins0003"));
    EXPECT_EQ(common->world.visible, 0);
    EXPECT_FALSE(common->GetPlayer()->flags & CFlbPlayer::kActive);
    EXPECT_TRUE(layout.rootTimeline.IncludeName("COMMON_Common_Status_Ins0003"));
    layout.Step();
    EXPECT_EQ(common->world.visible, 1);
    EXPECT_EQ(common->GetPlayer()->flags, CFlbPlayer::kActive | CFlbPlayer::kLoop);
}

TEST_F(FlbNamePassTest, ExcludeTwiceThenIncludeRestartsTheSprite) {
    CFlbObject* walker = Named("Walker_Ins0000");
    CFlbPlayer* inner = walker->GetPlayer();
    Steps(2);
    // The sprite's own timeline also holds its frame 0 for two steps: one in Load and one here,
    // then frame 1, which leaves 2 as the next.
    EXPECT_EQ(inner->nextFrame, 2);
    CFlbData* data = layout.GetData();
    uint32_t key = data->HashName("Walker_Ins0000");

    EXPECT_TRUE(layout.rootTimeline.ExcludeName("Walker_Ins0000"));
    EXPECT_TRUE(layout.rootTimeline.ExcludeName("Walker_Ins0000"));
    // The lists hold name hashes, and a name excluded twice is stored once, so a single include is
    // enough to undo it.
    EXPECT_EQ(layout.rootTimeline.excludeList, std::vector<uint32_t>{key});
    EXPECT_TRUE(layout.rootTimeline.IsExcluded("Walker_Ins0000"));
    EXPECT_EQ(walker->overrides.visible, 0);
    EXPECT_EQ(walker->world.visible, 0);  // updated at once

    EXPECT_TRUE(layout.rootTimeline.IncludeName("Walker_Ins0000"));
    EXPECT_TRUE(layout.rootTimeline.excludeList.empty());
    // Including moves the key from one list to the other instead of only deleting it.
    EXPECT_EQ(layout.rootTimeline.includeList, std::vector<uint32_t>{key});
    EXPECT_EQ(walker->overrides.visible, 1);
    // The sprite starts over from frame 0 instead of resuming at frame 2, where it was when it was
    // excluded.
    EXPECT_EQ(inner->nextFrame, 0);
    EXPECT_EQ(inner->currentFrame, CFlbPlayer::kNoFrame);
    EXPECT_EQ(inner->flags, CFlbPlayer::kActive | CFlbPlayer::kLoop);
    EXPECT_FALSE(layout.rootTimeline.ExcludeName(nullptr));
    EXPECT_FALSE(layout.rootTimeline.IncludeName(nullptr));
}

TEST_F(FlbNamePassTest, OnceANameIsIncludedOtherPlacementsStop) {
    EXPECT_TRUE(layout.rootTimeline.IncludeName("Walker_Ins0000"));
    Steps(3);  // frames 1 and 2 place AREA_Ins0000 at depths 9 and 10
    // A list of included names with an entry in it shuts out names that are not on it, so these
    // two depths stay empty (-1) though their frames have run.
    EXPECT_EQ(layout.rootTimeline.depthMap[9], -1);
    EXPECT_EQ(layout.rootTimeline.depthMap[10], -1);
}

TEST_F(FlbNamePassTest, RebuildWithNamesMakesOnlyThoseInstances) {
    CFlb only;
    // Both layouts work from the same data. The fixture's layout owns the longer life, so the data
    // is still there when this local one goes.
    only.dataInUse = layout.GetData();
    const char* names[] = {"Walker_Ins0000", nullptr};
    ASSERT_EQ(only.Rebuild(&drawer, names, 1), 0);
    CFlbObjectManager& m = only.GetObjectManager();
    ASSERT_EQ(m.names.size(), 1u);
    EXPECT_EQ(m.names[0].name, "Walker_Ins0000");
    EXPECT_EQ(m.objects.size(), 2u);  // the sprite and its shape
    // With only the sprite built, the root's frame count comes from the longest length among what
    // was made.
    EXPECT_EQ(only.rootTimeline.frameCount, only.rootTimeline.longestLength);
    EXPECT_EQ(only.rootTimeline.longestLength, 3);  // the sprite's own 3 frames
    CFlb none;  // no data to build from
    EXPECT_EQ(none.Rebuild(&drawer, names, 1), -1);
}

}  // namespace

}  // namespace flb_player_test
