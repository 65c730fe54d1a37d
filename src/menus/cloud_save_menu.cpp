/*
 * Offers upload or download of the whole save image as a series of pages, advanced once per frame.
 * MenuRunCloudSave calls Step until the top byte of its result is 0x02. Step builds the screens on
 * its first call, then lets RunState act on auxWord1, which holds the current page and, once bit
 * 15 is set, the order to leave. Decided taps move from the offer to a confirmation, then to a
 * result page. The transfers work synchronously on the shared SaveContainer image. Leaving fades
 * out, then Teardown releases everything, so Step must not be called again afterwards.
 */
#include "menus/cloud_save_menu.h"

#include <cstring>
#include <vector>

#include "game/save/save_packing.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/load_save_screens.h"
#include "screens/title_screens.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// The top byte 0x01 means "call again"; MenuRunCloudSave stops on a top byte of 0x02.
constexpr uint32_t kRunning = 0x01000000;
constexpr int kBackScreenRow = 204;     // UI_COMMON_ANIME_BTN_BACK_ON
constexpr int kButtonEffectRow = 183;   // UI_COMMON_ANIME_BTN_006_ON
constexpr int kConnectRow = 224;        // UI_COMMON_ANIME_CONNECT
constexpr int kSoundMove = 356;
constexpr int kSoundFailed = 358;
constexpr int kSilent = 0xFFFFFF;
constexpr int kButtonGroup = 0;
constexpr int kBackGroup = 7;
constexpr uint32_t kBackMask = 0x02;
constexpr int kBack = 2;  // DecidedButton's answer for the Back tap
constexpr int kConnectCode = 1;

constexpr const char* kUploadLabel = "hcamp_str_table898";
constexpr const char* kDownloadLabel = "hcamp_str_table899";
constexpr const char* kCancelLabel = "hcamp_str_table900";
constexpr const char* kReturnLabel = "hcamp_str_table828";

cTapGroupCtrl* Ctrl() { return UiGetTapGroupCtrl(); }

// Whether any of the five files or the quicksave holds something (damaged included).
bool AnySaveData() {
    for (int n = 0; n < 5; ++n)
        if (SaveCheckSlot(n) != 1) return true;
    return SaveCheckGlobal() != 1;
}

// The confirm style the title menu saved from its last decide, when there is one.
void TakeTitleChoice() {
    const int choice = UiTitleMenuGetChoice();
    if (choice != -1) AppSetConfirmStyle(choice);
}

// Assembles the counter byte by byte, lowest first, so neither the host's byte order nor the
// alignment of the image matters. Bytes 10 02 00 00 (hex) give 0x210, which is 528. The image must
// reach at least four bytes past kCounterOffset.
uint32_t CounterOf(const std::vector<uint8_t>& image) {
    const uint8_t* p = image.data() + save::kCounterOffset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

cCloudSaveMenu::cCloudSaveMenu() : cGradation(0) {
    UiResetAllTaps();
    auxWord1 = kCloudConnect;
    MenuResetUiState(0);
}

cCloudSaveMenu::~cCloudSaveMenu() {
    // A menu deleted before its end must not stay the frame object.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
}

void cCloudSaveMenu::OnVBlank() {
    RearmGradation();
    if (waitFlag != 0) tasks.Run();
}

void cCloudSaveMenu::BuildScreens() {
    cloudHandle = UiCreateScreen(cUiFlbLoadSaveCloud::kScreenId, -1, nullptr, kPriority);
    // Without the main screen the remaining handles keep their -1 and no tap groups are made.
    // RunState has no case for kCloudToTitle, so the first Step goes straight on to the fade, and
    // Teardown skips the unset handles.
    if (MenuScreenFailed(cloudHandle, "cloud save")) {
        // Nothing could be chosen: back to the title as Back would.
        auxWord1 = kCloudToTitle;
        return;
    }
    // The cast can give null even when the handle is valid, which is why every later use of cloud
    // is guarded and the state machine runs on without it.
    cloud = dynamic_cast<cUiFlbLoadSaveCloud*>(UiGetScreen(cloudHandle));
    if (cloud != nullptr) {
        cloud->tapScreen = cloudHandle;
        cloud->SetColours();
    }
    background = UiCreateScreen(UiGetBackgroundScreenId(), cloudHandle, "COMMON_Common_Bg_Ins0000", 0x7FFFFD);
    backScreen = UiCreateScreen(kBackScreenRow, cloudHandle, "COMMON_Common_BtmPanel_Ins0000", 0x7FFFFF);
    UiHideScreen(backScreen);
    backTap = UiAddTapEx(cloudHandle, 2, "TAP_Ins0002", backScreen, -1, -1, nullptr, 0);
    const char* anchors[2] = {"COMMON_Common_anime_Btn_006_On_Ons0001", "COMMON_Common_anime_Btn_006_On_Ons0000"};
    const char* taps[2] = {"TAP_Ins0000", "TAP_Ins0001"};
    for (int b = 0; b < 2; ++b) {
        buttonEffects[b] = UiCreateScreen(kButtonEffectRow, cloudHandle, anchors[b], 0x800001);
        UiHideScreen(buttonEffects[b]);
        buttonTaps[b] = UiAddTapEx(cloudHandle, 2, taps[b], buttonEffects[b], -1, -1, nullptr, 0);
        UiSetTapSounds(cloudHandle, buttonTaps[b], kSoundMove, kSilent, kSilent);
    }
    connectAnimation = UiCreateScreen(kConnectRow, cloudHandle, "COMMON_Common_anime_Connect_Ins0000", 0x800001);
    UiHideScreen(connectAnimation);
    if (cloud != nullptr) cloud->SetTapIds(buttonTaps[0], buttonTaps[1], backTap);
    UiSetColourSource(0);

    cTapGroupCtrl* ctrl = Ctrl();
    if (ctrl == nullptr) return;
    ctrl->SetGroup(kBackGroup, UiNewTapPassiveButton(cloudHandle, backTap, kBackMask));
    // The order of the two AddEntry calls fixes the entry numbers: 0 is the first button and 1 the
    // second. SetEntries, SelectButtons and DecidedButton rely on the same numbering.
    cTapGroupTable* buttons = UiNewTapGroupTable(1, 1);
    buttons->AddEntry(cloudHandle, buttonTaps[0]);
    buttons->AddEntry(cloudHandle, buttonTaps[1]);
    buttons->SetSounds(kSoundMove, kUiGroupNoSound);
    ctrl->SetGroup(kButtonGroup, buttons);
}

// Runs once, from the last Step. Handles and tap ids go back to -1 as they are released, and the
// frame object is restored here, so the destructor normally finds nothing left to undo.
void cCloudSaveMenu::Teardown() {
    // Bit 0 of the leaving word decides about the overlay. kCloudToTitle is 0x8017, which has it
    // set, so the overlay stays disabled on the way to the title.
    if ((auxWord1 & 1) == 0) GfxEnableBrightnessOverlay();
    UiResetAllTaps();
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    if (cTapGroupCtrl* ctrl = Ctrl()) ctrl->DeleteAllGroups();
    // Taps go before the screens because UiRemoveTap needs the cloud screen they were registered
    // on.
    for (int32_t* tap : {&backTap, &buttonTaps[0], &buttonTaps[1]}) {
        if (*tap > 0) UiRemoveTap(cloudHandle, *tap);
        *tap = -1;
    }
    // The cloud screen is the parent of the others and therefore comes last. The UiGetScreen test
    // skips a handle whose screen is already gone.
    for (int32_t* handle : {&backScreen, &buttonEffects[0], &buttonEffects[1], &connectAnimation, &background,
                            &cloudHandle}) {
        if (*handle > 0 && UiGetScreen(*handle) != nullptr) UiDestroyScreen(*handle);
        *handle = -1;
    }
    cloud = nullptr;
    // A download may have replaced the local save, so the slots are scanned again before the title
    // menu comes back.
    AppScanSaveSlots();
}

// Ids of zero or below are rejected before the comparisons, so an unset tap id of -1 can never
// match. Taps on other screens and events that are not decisions give -1 as well.
int cCloudSaveMenu::DecidedButton() const {
    int screen = -1, tap = -1;
    if ((UiGetActiveTap(&screen, &tap) & kUiTapEventDecided) == 0 || screen != cloudHandle || tap <= 0) return -1;
    if (tap == buttonTaps[0]) return 0;
    if (tap == buttonTaps[1]) return 1;
    if (tap == backTap) return kBack;
    return -1;
}

// State 0 is what RunState gives to a usable button. The move sound is on only while both buttons
// are usable, since otherwise there is no second button to move to. It reads the states back from
// the screen, so call it after they have been set.
void cCloudSaveMenu::ApplySoundRule() {
    if (cloud == nullptr || Ctrl() == nullptr) return;
    const bool both = cloud->GetButtonState(0) == 0 && cloud->GetButtonState(1) == 0;
    Ctrl()->SetGroupSounds(kButtonGroup, both ? kSoundMove : kUiGroupNoSound, kUiGroupNoSound);
}

void cCloudSaveMenu::SetEntries(bool first, bool second) {
    if (cTapGroupCtrl* ctrl = Ctrl()) {
        ctrl->SetEntryEnabled(kButtonGroup, 0, first);
        ctrl->SetEntryEnabled(kButtonGroup, 1, second);
    }
}

void cCloudSaveMenu::SelectButtons(int cursor) {
    if (cTapGroupCtrl* ctrl = Ctrl()) ctrl->SelectGroup(kButtonGroup, cursor);
}

// Shared end of both transfers. The first button becomes the return button and the second entry is
// disabled, so the page can only be left through button 0 or Back. The caller's next state must be
// one that handles exactly those two answers.
void cCloudSaveMenu::ShowResultPage(const char* successLabel, bool succeeded, uint16_t next) {
    if (!succeeded) SndPlaySoundById(kSoundFailed);
    resultLabel = succeeded ? successLabel : kCloudFailureLabel;
    if (cloud != nullptr) {
        cloud->SetButtonLabel(0, kReturnLabel);
        cloud->SetButtonState(0, 0);
        cloud->SetButtonState(1, 2);
        cloud->SetTitleText(0, resultLabel);
        cloud->SetTitleVisible(0, true);
        cloud->SetTitleVisible(1, false);
    }
    UiHideScreen(connectAnimation);
    SetEntries(true, false);
    SelectButtons(0);
    ApplySoundRule();
    auxWord1 = next;
}

// The checksum is refreshed first so that both remote copies carry one matching the image. A
// failed first copy does not stop the second from being sent, but either failure makes the result
// false.
bool cCloudSaveMenu::Upload() {
    SaveContainer& container = SaveContainer::Instance();
    container.UpdateImageCrc();
    bool written = true;
    for (int copy = 0; copy < 2; ++copy)
        if (AppSaveDeviceUpload(container.Image(), save::kImageSize, copy) != 0) written = false;
    return written;
}

// Reads both remote copies, tries them newest first and stores the first one the container
// accepts. One unreadable or refused copy is survivable; false comes back when neither is usable
// or a local write fails.
bool cCloudSaveMenu::Download() {
    std::vector<uint8_t> copies[2];
    bool read[2] = {false, false};
    for (int n = 0; n < 2; ++n) {
        copies[n].assign(save::kImageSize, 0);
        read[n] = AppSaveDeviceDownload(copies[n].data(), save::kImageSize, n) == 0;
    }
    // The newer remote copy first.
    int order[2] = {0, 1};
    // Counters are compared only if both copies were read, since a failed read may leave its
    // buffer meaningless. With counters 7 and 9 the order becomes copy 1, then copy 0; equal
    // counters keep copy 0 first.
    if (read[0] && read[1] && CounterOf(copies[1]) > CounterOf(copies[0])) {
        order[0] = 1;
        order[1] = 0;
    }
    SaveContainer& container = SaveContainer::Instance();
    // Kept because an import attempt may alter the container's image before it is refused, and the
    // next attempt must start from the original contents.
    const std::vector<uint8_t> before(container.Image(), container.Image() + save::kImageSize);
    bool accepted = false;
    for (int n : order) {
        if (!read[n]) continue;
        if (SaveImportImage(copies[n].data()) == 1) {
            accepted = true;
            break;
        }
        // Refused: the image stays as it was.
        std::memcpy(container.Image(), before.data(), save::kImageSize);
    }
    if (!accepted) return false;
    // Both results are stored before they are tested, so the second write takes place even when
    // the first one fails.
    const int first = container.Write();
    const int second = container.Write();
    return first == 0 && second == 0;
}

// Called once per frame until bit 15 of auxWord1 is set. Entry states build their page and call
// RunState again, so the state they hand over to acts in the same frame; the others just set
// auxWord1 and take effect on the next frame.
void cCloudSaveMenu::RunState() {
    switch (auxWord1) {
    // Also the way back from a cancelled confirmation, so it resets page, labels, states and
    // entries completely instead of relying on their first-time values.
    case kCloudConnect:
        UiResetAllTaps();
        if (cloud != nullptr) {
            cloud->SetPage(0);
            cloud->SetButtonLabel(0, kUploadLabel);
            cloud->SetButtonState(0, 1);
            cloud->SetButtonLabel(1, kDownloadLabel);
            cloud->SetButtonState(1, 1);
        }
        SetEntries(false, false);
        if (cTapGroupCtrl* ctrl = Ctrl()) ctrl->SelectGroup(-1, -1);
        CloudSaveOperation::Instance().Start(kConnectCode);
        UiShowScreen(connectAnimation);
        if (cloud != nullptr) {
            cloud->SetTitleText(0, "hcamp_str_table896");
            cloud->SetTitleVisible(0, true);
        }
        auxWord1 = kCloudOffer;
        RunState();
        break;
    case kCloudOffer: {
        if (cloud != nullptr) cloud->SetTitleVisible(0, false);
        UiHideScreen(connectAnimation);
        cTapGroupCtrl* ctrl = Ctrl();
        // Upload only when there is something to upload; Download always.
        if (AnySaveData()) {
            if (cloud != nullptr) cloud->SetButtonState(0, 0);
            if (ctrl != nullptr) {
                ctrl->SetEntryEnabled(kButtonGroup, 0, true);
                ctrl->SetGroupCursor(kButtonGroup, 0);
            }
        }
        if (cloud != nullptr) cloud->SetButtonState(1, 0);
        if (ctrl != nullptr) {
            ctrl->SetEntryEnabled(kButtonGroup, 1, true);
            ctrl->SetGroupCursor(kButtonGroup, 1);
            ctrl->SelectGroup(kButtonGroup, ctrl->GetGroupCursor(kButtonGroup));
        }
        // Must follow the SetButtonState calls above: with no save data the first button is still
        // in state 1, and the move sound is switched off.
        ApplySoundRule();
        auxWord1 = kCloudChoice;
        break;
    }
    case kCloudChoice:
        switch (DecidedButton()) {
        case 0: auxWord1 = kCloudUploadConfirm; break;
        case 1: auxWord1 = kCloudDownloadConfirm; break;
        case kBack: auxWord1 = kCloudToTitle; break;
        default: break;
        }
        break;
    case kCloudUploadConfirm:
    case kCloudDownloadConfirm: {
        // Read before auxWord1 is overwritten below; it is all that tells the two confirmations
        // apart.
        const bool upload = auxWord1 == kCloudUploadConfirm;
        if (cloud != nullptr) {
            cloud->SetPage(upload ? 1 : 2);
            cloud->SetTitleText(0, upload ? "hcamp_str_table908" : "hcamp_str_table917");
            cloud->SetTitleText(1, upload ? "hcamp_str_table909" : "hcamp_str_table910");
            cloud->SetTitleVisible(0, true);
            cloud->SetTitleVisible(1, true);
            cloud->SetButtonLabel(0, upload ? kUploadLabel : kDownloadLabel);
            cloud->SetButtonState(0, 0);
            cloud->SetButtonLabel(1, kCancelLabel);
            cloud->SetButtonState(1, 0);
        }
        SetEntries(true, true);
        // The cursor starts on button 1, Cancel, so deciding at once without moving changes no
        // save data.
        SelectButtons(1);
        TakeTitleChoice();
        ApplySoundRule();
        auxWord1 = upload ? kCloudUploadAsk : kCloudDownloadAsk;
        RunState();
        break;
    }
    case kCloudUploadAsk:
        switch (DecidedButton()) {
        case 0:
            if (cloud != nullptr) {
                cloud->SetButtonState(0, 1);
                cloud->SetButtonState(1, 1);
                cloud->SetTitleText(0, "hcamp_str_table897");
                cloud->SetTitleVisible(0, true);
                cloud->SetTitleVisible(1, false);
            }
            UiShowScreen(connectAnimation);
            TakeTitleChoice();
            // No nested RunState here: the frame wait in Step has to pass first, so that the
            // progress text and animation can appear before the blocking upload.
            auxWord1 = kCloudUploaded;
            break;
        case 1:
        case kBack: auxWord1 = kCloudConnect; break;
        default: break;
        }
        break;
    case kCloudUploaded:
    case kCloudUploadedAgain:
        // "Uploading..." has been on screen for a frame: the writes happen now.
        ShowResultPage("hcamp_str_table911", Upload(), kCloudUploadDone);
        break;
    case kCloudUploadDone:
    case kCloudDownloadDone: {
        const int button = DecidedButton();
        if (button == 0 || button == kBack) auxWord1 = kCloudToTitle;
        break;
    }
    case kCloudUnused:
        if (DecidedButton() == kBack) auxWord1 = kCloudConnect;
        break;
    case kCloudDownloadAsk:
        switch (DecidedButton()) {
        case 0: {
            // Unlike the upload, the download runs in the frame of the decision and goes directly
            // to its result page.
            const bool downloaded = Download();
            TakeTitleChoice();
            ShowResultPage("hcamp_str_table913", downloaded, kCloudDownloadDone);
            break;
        }
        case 1:
        case kBack: auxWord1 = kCloudConnect; break;
        default: break;
        }
        break;
    default: break;
    }
}

// Phase 0 runs the pages, 1 starts the fade, 2 waits for it and 3 lets the menu end. RunState is
// no longer called once phase has left 0, so taps during the fade are ignored.
uint32_t cCloudSaveMenu::Step(const void* paramRecord) {
    if (setupDone == 0) {
        previousInterrupt = cInterrupt::SetCurrent(this);
        optionTree = const_cast<void*>(paramRecord);
        shownScreen = 0xFF;
        BuildScreens();
        GfxDisableBrightnessOverlay();
        GfxCancelFade();
        GfxUnfreezeScreen();
        setupDone = 1;
    }
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    switch (phase) {
    case 0:
        RunState();
        if ((auxWord1 & 0x8000) != 0) phase = 1;
        break;
    case 1:
        GfxFadeOut(0, kFadeFrames);
        phase = 2;
        break;
    case 2:
        if (GfxIsFadeFinished() != 0) {
            phase = 3;
            GfxSetBlackStartPending();
        }
        break;
    default: break;
    }
    WaitFrame(true);
    // The cancel button cuts the fade short, but only once the menu is already leaving; on a
    // normal page it has no effect here.
    const bool finishing = (auxWord1 & 0x8000) != 0;
    if (finishing && (phase == 3 || InputDevicesGet()->IsButtonDown(UiCancelInputSlot(), false) != 0)) {
        Teardown();
        // Clears bits 15 and 9 of the state, then sets bit 9 as the end mark. 0x8017 becomes
        // 0x0017, then 0x0217, and after the shift 0x02170000.
        return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16;
    }
    return kRunning;
}

extern "C" uint32_t MenuRunCloudSave() {
    AppAchievementSetEnabled(0);
    cCloudSaveMenu* menu = new cCloudSaveMenu();
    uint32_t next = 0;
    do {
        next = menu->Step(nullptr);
    } while ((next >> 24) != 0x02);
    delete menu;
    SaveLoadPending = 0;
    // Reports are enabled again before AppReportAchievements, so that whatever was held back
    // during the menu can go out.
    AppAchievementSetEnabled(1);
    AppReportAchievements();
    return next;
}
