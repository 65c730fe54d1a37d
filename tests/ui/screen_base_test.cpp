// Screens on layouts written by tools/flb_writer.py: loading, the states passed down the
// screen tree, anchoring, clipping and the pictures a screen holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "flb_test_support.h"
#include "app/app.h"
#include "store/display.h"
#include "render/picture.h"
#include "ui/flb_gl_drawer.h"
#include "ui/hash_container.h"
#include "ui/ui_mgr.h"

namespace screen_base_test {

namespace {

using flbtest::Layout;

// A reference-counted picture of 2 x 2 RGBA pixels.
class TestPicture : public cBaseTexture {
public:
    TestPicture() : cBaseTexture(true) {
        data_[0] = pixels;
        size_[0] = sizeof pixels;
        width_[0] = 2;
        height_[0] = 2;
        levelCount_ = 1;
    }
    int Load(const char*) override { return 1; }
    uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        UiPrimitivePoolInit();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        screenFile = Layout("screen");
        ASSERT_FALSE(screenFile.empty());
    }
    void TearDown() override {
        screens.clear();
        UiMgrShutdown();  // when a test made one
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
    }

    // A cache entry of the UI manager (made for the test) standing for a layout file.
    UiLayoutCacheEntry& CachedFile() {
        UiMgrInit();
        return *UiGetMgr()->CacheLayout("p", static_cast<uint8_t*>(std::malloc(1)), 1);
    }
    int CachedUses() { return UiGetMgr()->LayoutCache().front().useCount; }

    // A screen (owned by the test's list) with the layout loaded, under `parent` if given.
    cUiFlbBase* Make(cUiFlbBase* parent = nullptr, bool withLayout = false) {
        screens.push_back(std::make_unique<cUiFlbDummy>());
        cUiFlbBase* s = screens.back().get();
        if (parent) parent->AddChild(s, cJetNode::kAppend);
        if (withLayout) {
            UiLayoutFile file{7, screenFile.data()};
            EXPECT_EQ(s->LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), "Flb/Ui/screen.flb.gz"), 0);
        }
        return s;
    }

    flbtest::FakeTexManager textures;  // before the screens: they take it as the texture manager
    std::vector<uint8_t> screenFile;
    std::vector<std::unique_ptr<cUiFlbBase>> screens;
};

TEST_F(ScreenTest, NewScreenIsShownAnimatingAndTakesInput) {
    cUiFlbBase* s = Make();
    EXPECT_EQ(s->flags, 0x13u);
    EXPECT_EQ(s->partsKind, 3);
    EXPECT_EQ(s->handle, -1);
    EXPECT_FALSE(s->Show());  // already shown
    int x, y, w, h;
    s->GetViewport(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 480, 320}));

    AppSetGeometryWindowSize(1000, 500);  // letterboxed: 750 x 500 at 125
    AppComputeViewSize();
    s->Draw();
    s->GetViewport(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({125, 0, 750, 500}));
}

TEST_F(ScreenTest, LoadLayoutAnswersSuccessOrRefusalAndKeepsThePath) {
    cUiFlbBase* s = Make(nullptr, true);
    ASSERT_NE(s->Layout(), nullptr);
    EXPECT_EQ(std::string(s->Path()), "Flb/Ui/screen.flb.gz");
    EXPECT_EQ(s->PathKey(), UiCrc32(0, "Flb/Ui/screen.flb.gz", 0));
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->Layout()->depth, 128);

    std::vector<uint8_t> bad = flbtest::ReadFile(flbtest::kFlbData / "damaged" / "wrong_magic.flb");
    UiLayoutFile badFile{8, bad.data()};
    cUiFlbBase* failed = Make();
    EXPECT_EQ(failed->LoadLayout(&badFile, static_cast<uint32_t>(bad.size()), "Flb/bad.flb.gz"), kUiLayoutLoadFailed);
    EXPECT_EQ(failed->Layout(), nullptr);

    // Paths of 128 characters or more do not fit the path field: refused, nothing loaded.
    UiLayoutFile file{9, screenFile.data()};
    const std::string fits(127, 'p'), tooLong(128, 'p');
    cUiFlbBase* longPath = Make();
    EXPECT_EQ(longPath->LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), tooLong.c_str()), kUiLayoutLoadFailed);
    EXPECT_EQ(longPath->Layout(), nullptr);
    EXPECT_STREQ(longPath->Path(), "");
    EXPECT_EQ(longPath->LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), fits.c_str()), 0);
    EXPECT_EQ(std::string(longPath->Path()), fits);

    cUiFlbAnimeBase anime;
    EXPECT_EQ(anime.LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), "a"), 0);
    EXPECT_EQ(anime.kind, 1);
}

TEST_F(ScreenTest, ShowAndHidePassSeveralLevelsDownAndSparesStayHidden) {
    // root - a - a1 - a11, root - b (stays hidden) - b1
    cUiFlbBase* root = Make(nullptr, true);
    cUiFlbBase* a = Make(root);
    cUiFlbBase* a1 = Make(a);
    cUiFlbBase* a11 = Make(a1, true);
    cUiFlbBase* b = Make(root);
    cUiFlbBase* b1 = Make(b);
    b->SetFlag200(false);

    EXPECT_TRUE(root->Hide());
    for (cUiFlbBase* s : {root, a, a1, a11, b, b1}) EXPECT_EQ(s->flags & kUiScreenShown, 0u);
    EXPECT_EQ(a11->Layout()->overrides.visible, 0);
    EXPECT_FALSE(root->Hide());

    for (cUiFlbBase* s : {root, a, a1, a11, b, b1}) s->SetFreshlyShown(false);
    EXPECT_TRUE(root->Show());
    for (cUiFlbBase* s : {root, a, a1, a11, b1}) EXPECT_EQ(s->flags & 0x22u, 0x22u);
    EXPECT_EQ(b->flags & kUiScreenShown, 0u);  // b kept hidden; b1 was still reached
    EXPECT_EQ(a11->Layout()->overrides.visible, 1);
    EXPECT_EQ(root->Layout()->overrides.visible, 1);

    root->Hide();
    b->SetFlag200(true);
    root->Show();
    EXPECT_NE(b->flags & kUiScreenShown, 0u);
}

TEST_F(ScreenTest, InputAndAnimationPassDown) {
    cUiFlbBase* root = Make();
    cUiFlbBase* child = Make(root);
    cUiFlbBase* grandchild = Make(child);
    EXPECT_TRUE(root->DisableAnimation());
    EXPECT_EQ(grandchild->flags & kUiScreenAnimating, 0u);
    EXPECT_TRUE(root->EnableAnimation());
    EXPECT_NE(grandchild->flags & kUiScreenAnimating, 0u);
    EXPECT_TRUE(root->DisableInput(false));
    EXPECT_EQ(grandchild->flags, 0x12u);  // input off, still shown
    EXPECT_TRUE(root->EnableInput(false));
    EXPECT_EQ(grandchild->flags, 0x13u);
}

TEST_F(ScreenTest, DisableInputWithSaveHidesAndEnableInputRestores) {
    cUiFlbBase* root = Make(nullptr, true);
    cUiFlbBase* child = Make(root, true);
    root->SetFreshlyShown(false);
    child->SetFreshlyShown(false);

    EXPECT_TRUE(root->DisableInput(true));
    EXPECT_EQ(root->savedFlags, 0x13u);
    EXPECT_EQ(root->flags, 0x10u);  // hidden, input off
    EXPECT_EQ(child->flags, 0x10u);
    EXPECT_EQ(root->Layout()->overrides.visible, 0);

    // Input already off: only the flag goes down the tree, nothing saved or hidden.
    root->savedFlags = 0x13;
    child->flags |= kUiScreenShown;
    EXPECT_TRUE(root->DisableInput(true));
    EXPECT_EQ(root->savedFlags, 0x13u);
    EXPECT_NE(child->flags & kUiScreenShown, 0u);
    child->Hide();

    EXPECT_TRUE(root->EnableInput(true));
    EXPECT_EQ(root->flags, 0x33u);  // saved flags, shown again and freshly shown
    EXPECT_EQ(child->flags, 0x33u);
    EXPECT_EQ(root->Layout()->overrides.visible, 1);
    EXPECT_EQ(child->Layout()->overrides.visible, 1);
}

TEST_F(ScreenTest, PropagationStopsAtTheEighthNestingLevel) {
    // A chain of ten screens below the root.
    std::vector<cUiFlbBase*> chain{Make()};
    for (int i = 0; i < 10; ++i) chain.push_back(Make(chain.back()));
    chain[0]->Hide();
    for (cUiFlbBase* s : chain) ASSERT_EQ(s->flags & kUiScreenShown, 0u);

    // A call made at level 7 cannot go one deeper.
    UiPropagationLevel = 7;
    EXPECT_FALSE(chain[9]->Show());
    EXPECT_NE(chain[9]->flags & kUiScreenShown, 0u);  // itself changed
    EXPECT_EQ(chain[10]->flags & kUiScreenShown, 0u);  // not reached
    // A child that stays hidden still takes the next level.
    chain[9]->Hide();
    chain[10]->SetFlag200(false);
    EXPECT_FALSE(chain[9]->Show());
    chain[10]->SetFlag200(true);
    UiPropagationLevel = 0;
    chain[9]->Hide();

    // From the root, the deep calls fail but the callers' lists reach every screen.
    EXPECT_TRUE(chain[0]->Show());
    for (cUiFlbBase* s : chain) EXPECT_NE(s->flags & kUiScreenShown, 0u);
    EXPECT_EQ(UiPropagationLevel, 0);
}

TEST_F(ScreenTest, AnchoredScreenFollowsItsInstanceEachUpdate) {
    cUiFlbBase* anchor = Make(nullptr, true);
    cUiFlbBase* follower = Make(nullptr, true);
    EXPECT_EQ(follower->AnchorTo(anchor, "Nobody_Ins0000"), kUiAnchorMissing);
    ASSERT_EQ(follower->AnchorTo(anchor, "Anchor_Ins0000"), 0);
    int x = 0, y = 0;
    ASSERT_TRUE(anchor->GetInstancePos("Anchor_Ins0000", &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    follower->SetPosition(5, 6);  // an offset from the instance
    follower->Update();
    ASSERT_TRUE(follower->GetInstancePos("Anchor_Ins0000", &x, &y));
    EXPECT_EQ(x, 100 + 5 + 100);
    EXPECT_EQ(y, 50 + 6 + 50);

    anchor->SetPosition(30, -20);
    anchor->Update();
    follower->Update();
    follower->GetInstancePos("Anchor_Ins0000", &x, &y);
    EXPECT_EQ(x, 130 + 5 + 100);
    EXPECT_EQ(y, 30 + 6 + 50);

    // Anchored: the scale stays the layout's.
    follower->SetScale(2.0f, 2.0f);
    EXPECT_EQ(follower->Layout()->overrideScaleX, 1.0f);

    // Anchored to a screen alone: its offset is added.
    EXPECT_EQ(follower->AnchorTo(anchor, nullptr), 0);
    follower->Update();
    follower->GetInstancePos("Anchor_Ins0000", &x, &y);
    EXPECT_EQ(x, 30 + 5 + 100);
    EXPECT_EQ(y, -20 + 6 + 50);
}

TEST_F(ScreenTest, ScissorGroupsQueueClipRectangles) {
    cUiFlbBase* s = Make(nullptr, true);
    EXPECT_EQ(s->SetScissorGroupA(500, nullptr, "Nobody"), kUiScissorGroupAMissing);
    EXPECT_EQ(s->SetScissorGroupB(501, nullptr, "Nobody"), kUiScissorGroupBMissing);
    EXPECT_EQ(s->flags & 0xCu, 0u);

    // Group A clips to its start instance: the sprite at (20, 30), 10 pixels square.
    ASSERT_EQ(s->SetScissorGroupA(900001, nullptr, "Member_Ins0000"), 0);
    EXPECT_NE(s->flags & kUiScreenScissorA, 0u);
    s->Update();
    UiPrimitive* a = s->Drawer()->Find(900001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, kUiPrimitiveScissor);
    EXPECT_EQ(std::vector<int>(a->rect, a->rect + 4), std::vector<int>({20, 30, 10, 10}));

    // Option 0x2: clip rectangle B is the whole logical screen whatever its source.
    EXPECT_FALSE(s->SetScissor(-1, nullptr, -1, nullptr, 0, kUiScissorWholeScreen));
    EXPECT_NE(s->flags & kUiScreenScissorSources, 0u);
    ASSERT_EQ(s->SetScissorGroupB(900002, nullptr, "Member_Ins0000"), 0);
    s->Update();
    UiPrimitive* b = s->Drawer()->Find(900002);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<int>(b->rect, b->rect + 4), std::vector<int>({0, 0, 480, 320}));

    // Sources named through screen handles.
    cUiFlbBase* other = Make(nullptr, true);
    UiMgrInit();
    const int h = UiGetMgr()->AddScreenRecord(other, -1, nullptr);
    other->handle = h;
    EXPECT_TRUE(s->SetScissor(h, "Anchor_Ins0000", h, "SCISSOR_clip", 0, kUiScissorWholeScreen));
    EXPECT_FALSE(s->SetScissor(h, "Anchor_Ins0000", h, "Nobody", 0, 0));
    EXPECT_TRUE(s->SetScissor(h, "Nobody", h, "SCISSOR_clip", 0, 0));  // source A missing, B found
    EXPECT_FALSE(s->SetScissor(h, "Anchor_Ins0000", -1, nullptr, 0, 0));
    EXPECT_FALSE(s->SetScissor(h, "Anchor_Ins0000", h + 1, "SCISSOR_clip", 0, 0));  // no such screen
}

TEST_F(ScreenTest, NextFrameAnswersFalseAndInstancesNeedALayout) {
    cUiFlbBase* bare = Make();
    EXPECT_FALSE(bare->SetAlpha(128));
    EXPECT_FALSE(bare->SetPaused(true));
    EXPECT_FALSE(bare->GetInstanceBounds("Anchor_Ins0000", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(bare->GetFrameCount(), 0);
    bare->Update();  // no layout: the drawer still flushes

    cUiFlbBase* s = Make(nullptr, true);
    EXPECT_FALSE(s->SetNextFrame(0));
    EXPECT_TRUE(s->SetPaused(true));
    EXPECT_EQ(s->GetFrameCount(), 1);
    int left, top, right, bottom;
    ASSERT_TRUE(s->GetInstanceBounds("Anchor_Ins0000", &left, &top, &right, &bottom));
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({100, 50, 110, 60}));
}

TEST_F(ScreenTest, IPhone5InfoIsUpdatedButNeverDrawn) {
    cUiFlbiPhone5Info info;
    UiLayoutFile file{0, screenFile.data()};
    info.counter = 5;
    EXPECT_EQ(info.LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), "i"), 0);
    EXPECT_EQ(info.counter, 0);
    info.ownedA = new CPartsBase();
    info.Update();
    EXPECT_EQ(info.drawEnabled, 0);
    info.UnloadLayout();
    EXPECT_EQ(info.ownedA, nullptr);
    EXPECT_EQ(info.Layout(), nullptr);
    info.ownedB = new CPartsBase();  // the destructor deletes it (the leak checker watches)
}

TEST_F(ScreenTest, AttachedPicturesAreGivenBackByTheDestructor) {
    TestPicture picture;
    UiLayoutFile file{CachedFile().id, screenFile.data()};
    {
        auto s = std::make_unique<cUiFlbDummy>();
        ASSERT_EQ(s->LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), "p"), 0);
        EXPECT_TRUE(s->SetInstanceImage("NULL_Pic_Ins0000", nullptr));  // nothing to do
        EXPECT_FALSE(s->SetInstanceImage("Anchor_Ins0000", &picture));  // not a picture holder
        EXPECT_TRUE(s->SetInstanceImage("NULL_Pic_Ins0000", &picture));
        EXPECT_TRUE(s->SetInstanceImage("NULL_Pic_Ins0000", &picture));  // the same picture twice: two uses
        EXPECT_FALSE(s->SetInstanceImageFrame("NULL_Pic_Ins0000", &picture));  // a ring picture is there
        EXPECT_EQ(picture.GetRefCount(), 2);
        EXPECT_EQ(s->AttachedPictures().size(), 2u);
        EXPECT_EQ(CachedUses(), 1);
    }
    EXPECT_EQ(picture.GetRefCount(), 0);
    EXPECT_EQ(CachedUses(), 0);  // the layout file's use given back
}

TEST_F(ScreenTest, NothingIsFreedWhileTheProgramQuits) {
    TestPicture picture;
    const int poolBefore = UiPrimitivePoolAvailable();
    auto s = std::make_unique<cUiFlbDummy>();
    UiLayoutFile file{CachedFile().id, screenFile.data()};
    ASSERT_EQ(s->LoadLayout(&file, static_cast<uint32_t>(screenFile.size()), "q"), 0);
    ASSERT_TRUE(s->SetInstanceImage("NULL_Pic_Ins0000", &picture));
    s->Update();
    const int poolInUse = UiPrimitivePoolAvailable();
    EXPECT_LT(poolInUse, poolBefore);
    CFlb* layout = s->Layout();
    PendingReset();

    AppRunningFlag = 0;
    s.reset();
    EXPECT_EQ(picture.GetRefCount(), 1);
    EXPECT_EQ(CachedUses(), 1);
    EXPECT_EQ(UiPrimitivePoolAvailable(), poolInUse);  // the drawer kept its primitives
    AppRunningFlag = 1;

    // The test's own clean-up of what the quit path leaves to the process end.
    layout->drawer = nullptr;
    delete layout;
}

}  // namespace

}  // namespace screen_base_test
