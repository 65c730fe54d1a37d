// The cloud save menu over host frames, the real cloud screen and the store stand-in's
// remote storage: the offer page, Upload and Download with their confirmations and
// failures, the way back to the connect page, and the end towards the title logo.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/save/save_packing.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "menus/cloud_save_menu.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "platform/store_client.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "screens/load_save_screens.h"
#include "sound/sound_bridge.h"
#include "support/store_sandbox.h"
#include "ui/tap_group.h"
#include "list_player_input.h"
#include "touch_menu_fixture.h"

namespace cloud_save_menu_test {
namespace {

using screenlayout::Names;

constexpr int kUpload = 0, kDownload = 1;
constexpr uint32_t kRunning = 0x01000000;

// Marks slot n of the live image as holding a game.
void MarkSlot(int n) {
    SaveContainer& c = SaveContainer::Instance();
    uint8_t* mark = c.Slot(static_cast<uint32_t>(n)) + save::kSlotExt1Offset + save::kExt1MarkOffset;
    mark[0] = 'G';
    mark[1] = 'M';
    c.UpdateSlotCrc(static_cast<uint32_t>(n));
}

// Marks the quicksave of the live image as holding a game.
void MarkQuicksave() {
    SaveContainer& c = SaveContainer::Instance();
    uint8_t* mark = c.Global() + save::kGlobalGameOffset + save::kGlobalMarkOffset;
    mark[0] = 'G';
    mark[1] = 'M';
    c.UpdateGlobalCrc();
}

std::vector<uint8_t> LiveImage() {
    const uint8_t* image = SaveContainer::Instance().Image();
    return std::vector<uint8_t>(image, image + save::kImageSize);
}

class CloudSaveMenuTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        ASSERT_TRUE(sandbox_.Ok());
        Layouts({{cUiFlbLoadSaveCloud::kScreenId,
                  Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_BtmPanel_Ins0000", "COMMON_Common_anime_Btn_006_On_Ons0000",
                         "COMMON_Common_anime_Btn_006_On_Ons0001", "COMMON_Common_anime_Connect_Ins0000",
                         "IMG_Btn_006_Df_Ins0000", "IMG_Btn_006_Df_Ins0001", "MES_CC_hcamp_str_table898_Ins0000",
                         "MES_CC_hcamp_str_table899_Ins0000", "MES_LT_hcamp_str_table_Ins0001",
                         "MES_LT_hcamp_str_table_Ins0002"})},
                 {204, {}},
                 {183, {}},
                 {224, {}},
                 {UiGetBackgroundScreenId(), {}}});
        SaveDeviceKind = 1;
        SaveContainer::Instance().Reset(false);
        GfxClearBlackStartPending();
        style_ = AppGetConfirmStyle();
        AppSetConfirmStyle(2);  // the back key is the cancel button
    }
    void TearDown() override {
        menu_.reset();
        listinput::HoldKeys({});
        AppSetConfirmStyle(style_);
        SaveContainer::Instance().Reset(false);
        GfxClearBlackStartPending();
        MenuTouchTest::TearDown();
    }

    uint32_t Open() {
        menu_ = std::make_unique<cCloudSaveMenu>();
        return menu_->Step(nullptr);
    }
    // Upload or Download (0, 1) tapped with a finger, then the menu's next frame; or Back
    // (2) pressed with the back key through one frame of the menu, then the menu's frames
    // until it answers (at most 20).
    uint32_t Tap(int button) {
        if (button != 2) {
            TouchTap(menu_->cloudHandle, menu_->buttonTaps[button]);
            return menu_->Step(nullptr);
        }
        // The passive button decides Back once the key's press time has run.
        const uint16_t before = State();
        listinput::HoldKeys({listinput::keys::kBack});
        uint32_t word = menu_->Step(nullptr);
        listinput::HoldKeys({});
        for (int n = 0; n < 20 && word == kRunning && State() == before; ++n) word = menu_->Step(nullptr);
        return word;
    }
    // The menu dropped before its end, and its screens with their taps, which would lie
    // under the next opening's finger.
    void Drop() {
        menu_.reset();
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        while (!mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
    }
    uint16_t State() const { return menu_->auxWord1; }
    int ButtonState(int b) const { return menu_->cloud->GetButtonState(b); }
    bool ConnectShown() const { return UiIsScreenShown(menu_->connectAnimation) != 0; }
    std::filesystem::path Remote() const { return std::filesystem::path(sandbox_.Folder()) / "remote" / "data"; }
    std::filesystem::path Local() const { return std::filesystem::path(sandbox_.Folder()) / "data"; }
    static std::vector<uint8_t> Read(const std::filesystem::path& path) {
        std::vector<uint8_t> bytes(save::kImageSize);
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return {};
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        return bytes;
    }

    // Through the confirmation of a button to its question state.
    void Confirm(int button) {
        ASSERT_EQ(Tap(button), kRunning);
        ASSERT_EQ(menu_->Step(nullptr), kRunning);
        ASSERT_EQ(State(), button == kUpload ? kCloudUploadAsk : kCloudDownloadAsk);
    }

    StoreSandbox sandbox_{"cloudmenu"};
    std::unique_ptr<cCloudSaveMenu> menu_;
    int style_ = 0;
};

TEST_F(CloudSaveMenuTest, TheOfferPageReplacesTheConnectPageInItsFrame) {
    CloudSaveOperation::Instance().result = 5;
    ASSERT_EQ(Open(), kRunning);
    ASSERT_NE(menu_->cloud, nullptr);
    EXPECT_EQ(State(), kCloudChoice);
    // The background under the page, the Back panel over it.
    ASSERT_NE(UiGetScreen(menu_->background), nullptr);
    EXPECT_EQ(UiGetScreen(menu_->background)->priority, 0x7FFFFDu);
    ASSERT_NE(UiGetScreen(menu_->backScreen), nullptr);
    EXPECT_EQ(UiGetScreen(menu_->backScreen)->priority, 0x7FFFFFu);
    EXPECT_FALSE(ConnectShown());
    EXPECT_EQ(CloudSaveOperation::Instance().operation, 1);
    EXPECT_EQ(CloudSaveOperation::Instance().result, -1) << "asked again, never completed";
    // No file and no quicksave: Upload grey and out of the cursor group.
    EXPECT_EQ(ButtonState(kUpload), 1);
    EXPECT_EQ(ButtonState(kDownload), 0);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    EXPECT_FALSE(ctrl->Group(0)->IsEntryEnabled(0));
    EXPECT_TRUE(ctrl->Group(0)->IsEntryEnabled(1));
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    EXPECT_EQ(ctrl->Group(0)->focusSound, kUiGroupNoSound) << "a silent cursor while one button is grey";
    menu_.reset();

    // Any file, the last one too, or the quicksave alone is something to upload.
    for (int saved : {3, 4, -1}) {
        SCOPED_TRACE(saved);
        SaveContainer::Instance().Reset(false);
        if (saved >= 0) {
            MarkSlot(saved);
        } else {
            MarkQuicksave();
        }
        Open();
        EXPECT_EQ(ButtonState(kUpload), 0);
        EXPECT_EQ(UiGetTapGroupCtrl()->Group(0)->focusSound, 356);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(0), 1);
        menu_.reset();
    }
}

TEST_F(CloudSaveMenuTest, UploadWritesTheImageToRemoteStorageAndTheMenuEndsAtTheTitle) {
    MarkSlot(0);
    Open();
    Confirm(kUpload);
    EXPECT_EQ(menu_->cloud->page, 1);
    EXPECT_EQ(ButtonState(kUpload), 0);
    EXPECT_EQ(ButtonState(kDownload), 0) << "Cancel";
    EXPECT_FALSE(std::filesystem::exists(Remote())) << "nothing before the answer";
    EXPECT_EQ(Tap(kUpload), kRunning);
    EXPECT_EQ(State(), kCloudUploaded);
    EXPECT_EQ(ButtonState(kUpload), 1);
    EXPECT_TRUE(ConnectShown()) << "\"Uploading...\"";
    EXPECT_FALSE(std::filesystem::exists(Remote())) << "written the frame after";
    EXPECT_EQ(menu_->Step(nullptr), kRunning);
    EXPECT_EQ(State(), kCloudUploadDone);
    EXPECT_STREQ(menu_->resultLabel, "hcamp_str_table911");
    EXPECT_EQ(ButtonState(kDownload), 2);
    EXPECT_FALSE(ConnectShown());
    EXPECT_EQ(Read(Remote()), LiveImage());

    const int32_t screen = menu_->cloudHandle;
    EXPECT_EQ(Tap(kUpload), kRunning);  // "Return to Title Screen"
    EXPECT_EQ(State(), kCloudToTitle);
    EXPECT_EQ(menu_->Step(nullptr), kRunning);
    EXPECT_EQ(FadeDirection(), 1);
    EXPECT_EQ(FadeFrames(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(menu_->Step(nullptr), kRunning) << "the fade runs";
    EXPECT_EQ(GfxIsBlackStartPending(), 0);
    EndFadeAsDrawn();
    EXPECT_EQ(menu_->Step(nullptr), 0x02170000u);
    EXPECT_NE(GfxIsBlackStartPending(), 0) << "the title starts on black";
    EXPECT_EQ(UiGetScreen(screen), nullptr) << "the screens are gone";
}

TEST_F(CloudSaveMenuTest, AFailedUploadIsNotReportedAsASuccess) {
    MarkSlot(0);
    for (bool unavailable : {false, true}) {
        SCOPED_TRACE(unavailable);
        store::SetRemoteWritesFail(!unavailable);
        store::SetRemoteAvailable(!unavailable);
        Open();
        Confirm(kUpload);
        Tap(kUpload);
        menu_->Step(nullptr);
        EXPECT_EQ(State(), kCloudUploadDone);
        EXPECT_STREQ(menu_->resultLabel, kCloudFailureLabel);
        EXPECT_EQ(ButtonState(kUpload), 0) << "back to the title remains";
        Drop();
    }
}

TEST_F(CloudSaveMenuTest, CancelOrBackInTheQuestionsConnectsAgain) {
    MarkSlot(0);
    Open();
    for (int button : {kUpload, kDownload}) {
        for (int answer : {1, 2}) {  // Cancel, Back
            SCOPED_TRACE(::testing::Message() << button << " " << answer);
            Confirm(button);
            CloudSaveOperation::Instance().result = 5;
            EXPECT_EQ(Tap(answer), kRunning);
            EXPECT_EQ(State(), kCloudConnect);
            EXPECT_EQ(menu_->Step(nullptr), kRunning);
            EXPECT_EQ(State(), kCloudChoice);
            EXPECT_EQ(CloudSaveOperation::Instance().result, -1);
            EXPECT_EQ(menu_->cloud->page, 0);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Remote()));
}

TEST_F(CloudSaveMenuTest, DownloadTakesAnAcceptedRemoteImageAndWritesItHere) {
    MarkSlot(2);
    SaveContainer::Instance().UpdateImageCrc();
    const std::vector<uint8_t> remote = LiveImage();
    ASSERT_TRUE(store::Remote()->FileWrite("data", remote.data(), static_cast<int32_t>(remote.size())));
    SaveContainer::Instance().Reset(false);
    ASSERT_EQ(SaveCheckSlot(2), 1);

    Open();
    Confirm(kDownload);
    EXPECT_EQ(menu_->cloud->page, 2);
    EXPECT_EQ(Tap(kUpload), kRunning);  // "Download"
    EXPECT_EQ(State(), kCloudDownloadDone);
    EXPECT_STREQ(menu_->resultLabel, "hcamp_str_table913");
    EXPECT_EQ(SaveCheckSlot(2), 0) << "the remote image is the live one";
    const std::vector<uint8_t> local = Read(Local());
    ASSERT_EQ(local.size(), save::kImageSize);
    EXPECT_EQ(local, LiveImage()) << "and written here";
}

TEST_F(CloudSaveMenuTest, ARefusedOrMissingRemoteImageWritesNothing) {
    for (bool damaged : {true, false}) {
        SCOPED_TRACE(damaged);
        std::error_code ignored;
        std::filesystem::remove(Remote(), ignored);
        if (damaged) {
            std::vector<uint8_t> junk(save::kImageSize, 0x5A);
            ASSERT_TRUE(store::Remote()->FileWrite("data", junk.data(), static_cast<int32_t>(junk.size())));
        }
        MarkSlot(1);
        const std::vector<uint8_t> before = LiveImage();
        Open();
        Confirm(kDownload);
        Tap(kUpload);
        EXPECT_EQ(State(), kCloudDownloadDone);
        EXPECT_STREQ(menu_->resultLabel, kCloudFailureLabel);
        EXPECT_EQ(LiveImage(), before);
        EXPECT_FALSE(std::filesystem::exists(Local()));
        Drop();
    }
}

// Once in each frame of the runner, at its pacing sleep: the back key goes down for one
// frame once the cloud screen is there (the next frame reads it and the screen's passive
// button decides the Back tap), a fade ended as drawn, and what the runner holds back
// meanwhile.
constexpr int kBackKeySlot = 1;
int g_backs = 0;
uint8_t g_pendingDuring = 0;
uint8_t g_reportingDuring = 1;
void PressBack() {
    InputState& keys = InputDevicesGet()->Keyboard().State();
    keys.Set(kBackKeySlot, false);
    for (const auto& record : UiGetMgr()->Records()) {
        if (dynamic_cast<cUiFlbLoadSaveCloud*>(UiGetScreen(record.handle)) == nullptr || g_backs != 0) continue;
        keys.Set(kBackKeySlot, true);
        ++g_backs;
        g_pendingDuring = SaveLoadPending;
        if (AchievementTracker* tracker = AchievementTracker::Get()) g_reportingDuring = tracker->enabled;
    }
    if (cFadeMgr* fade = GfxGetFadeManager(); fade != nullptr && fade->currentFrame >= fade->frameCount)
        fade->finishCounter = 2;
}

TEST_F(CloudSaveMenuTest, TheRunnerEndsAtTheTitleLogoAndClearsThePendingQuickLoad) {
    SaveLoadPending = 1;
    g_backs = 0;
    g_reportingDuring = 1;
    AppAchievementsInit();
    const int style = AppGetConfirmStyle();
    AppSetConfirmStyle(2);  // the back key is the cancel button
    SetFrameAction(PressBack);
    SndSetMusicVolume(0.25f);
    MenuDispatch(28, 0);  // then the title logo, which without its screen times out
    EXPECT_EQ(g_backs, 1);
    EXPECT_EQ(g_pendingDuring, 1);
    EXPECT_EQ(g_reportingDuring, 0) << "reports held back";
    EXPECT_EQ(SaveLoadPending, 0);
    ASSERT_NE(AchievementTracker::Get(), nullptr);
    EXPECT_EQ(AchievementTracker::Get()->enabled, 1);
    EXPECT_FLOAT_EQ(SndGetMusicVolume(), AppVolumeFactor(0)) << "the title logo came next and opened its menu";
    SetFrameAction(nullptr);
    InputDevicesGet()->Keyboard().State().Set(kBackKeySlot, false);
    AppSetConfirmStyle(style);
    AppAchievementsShutdown();
}

}  // namespace
}  // namespace cloud_save_menu_test
