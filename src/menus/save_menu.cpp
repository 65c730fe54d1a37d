// The touch save and load menu: its states and what each choice writes, and the LoadSave
// screen it builds and arranges for each state.
#include "menus/save_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "menus/character_panel.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "render/picture.h"
#include "screens/field_win_screens.h"
#include "screens/load_save_screens.h"
#include "screens/screen_panels.h"
#include "screens/title_screens.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/tap_screen.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// Phase 3 of Step waits for these four sounds by name before the menu closes, so a new sound given
// to a button here must join that list too, or closing the menu may cut it off.
constexpr int kSoundCursor = 356;
constexpr int kSoundRefuse = 358;
constexpr int kSoundWritten = 359;
constexpr int kSoundRemoved = 360;
// Written by HandleYes as cursorFile + 1, so files 0 to 4 are stored as 1 to 5 and 0 is left to
// mean that no file was used. Setup undoes the offset.
constexpr uint32_t kLastFileByte = 0x02000224;     // the last file used + 1
constexpr uint32_t kTitleReturnKind = 0x02001305;  // 2 after "Return to Title Screen"
// JudgeSlot and ShowStars clear this many bytes of the shared image buffer before a read, so the
// buffer must never be smaller.
constexpr int kImageBytes = 4096;
constexpr int kExtensionFlag = 2570;  // byte 10 of the first extension block
constexpr int kFadeFrames = 16;
// Counted in frames of Step's fade phase, one for each call.
constexpr int kWaitLimit = 600;
constexpr int kStarIcon = 42;
constexpr int kNoFaceStatus = 0x20;
constexpr int kPlainFace = 15;

// Screen-table rows.
constexpr int kProgressRow = 11;
constexpr int kStatusRow = 10;
constexpr int kPressEffectRow = 183;
constexpr int kBackButtonRow = 204;
constexpr int kClearDataRow = 259;

// Cursor groups.
constexpr int kButtons = 0;
// This group is built only on the pages that list the files. Code that also runs on the quicksave
// pages must test GroupEnabled first, as SelectFilesInKeyMode does.
constexpr int kFiles = 1;
constexpr int kClearWindow = 2;
constexpr int kBack = 7;

// Instances of the LoadSave layout.
constexpr const char* kStateText = "MES_CC_hcamp_str_table_Ins0005";
constexpr const char* kLines[3] = {"MES_LT_hcamp_str_table_Ins0001", "MES_LT_hcamp_str_table_Ins0002",
                                   "MES_LT_hcamp_str_table_Ins0003"};
constexpr const char* kYesPicture = "IMG_Btn_006_Df_Ins0000";
constexpr const char* kYesLabel = "MES_CC_hcamp_str_table_Ins0003";
constexpr const char* kNoPicture = "IMG_Btn_006_Df_Ins0001";
constexpr const char* kNoLabel = "MES_CC_hcamp_str_table_Ins0004";
// The press-effect instances pair the other way round from the effect screens' anchors.
constexpr const char* kYesPressInstance = "COMMON_Common_anime_Btn_006_On_Ons0000";
constexpr const char* kNoPressInstance = "COMMON_Common_anime_Btn_006_On_Ons0001";
constexpr const char* kYesEffectAnchor = "COMMON_Common_anime_Btn_006_On_Ons0001";
constexpr const char* kNoEffectAnchor = "COMMON_Common_anime_Btn_006_On_Ons0000";

// Message labels.
constexpr const char* kEmpty = "hcamp_str_table777";
constexpr const char* kCorrupt = "hcamp_str_table690";
constexpr const char* kYes = "hcamp_str_table400";
constexpr const char* kNo = "hcamp_str_table401";
constexpr const char* kReturnToTitle = "hcamp_str_table828";
constexpr const char* kQuicksaveWillBeErased = "hcamp_str_table679";
constexpr const char* kLoadThisData = "hcamp_str_table682";
constexpr const char* kCloudHint = "hcamp_str_table915";

// The number is appended without padding, so the leading zeros belong to the prefix and n must be
// a single digit: "TAP_Ins000" with 4 gives "TAP_Ins0004".
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Byte 16 of the marker block is taken as a file number counted from 1. The buffer starts at zero,
// and Setup treats 0 as no file and starts on the first.
int LastSavedFileOfMarker() {
    uint8_t marker[32] = {};
    SaveGetMarkerBlock(marker, 32);
    return marker[16];
}

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

// A created screen's handle, or -1 (no screen) for the error code of one not created.
int32_t Created(int handle) { return handle > 0 ? handle : -1; }

bool KeyMode() { return AppIsKeyInputMode() != 0; }

// Answers -1 both when there is no group controller and when no group is selected, so callers can
// compare against a slot without testing the controller first.
int CurrentGroup() {
    cTapGroupCtrl* g = Groups();
    return g != nullptr ? g->GetCurrentGroup() : -1;
}

void SelectGroup(int slot, int cursor) {
    if (cTapGroupCtrl* g = Groups()) g->SelectGroup(slot, cursor);
}

void ShowGroupCursor(int slot, bool on) {
    if (cTapGroupCtrl* g = Groups()) g->SetGroupShowCursor(slot, on);
}

bool GroupEnabled(int slot) {
    cTapGroupCtrl* g = Groups();
    return g != nullptr && g->IsGroupEnabled(slot);
}

// A second decide of the cursor file while the keys are on the files moves them to the
// buttons, on the first.
void KeysToButtons() {
    // Does nothing for touch, or when the keys are already on the buttons, so a repeated tap on
    // the chosen file is silent there. Entry 0 of the button group is Yes.
    if (!KeyMode() || CurrentGroup() != kFiles) return;
    SelectGroup(kButtons, 0);
    SndPlaySoundById(kSoundCursor);
}

void Shown(int handle, const char* name, bool on) {
    if (on)
        UiShowInstance(handle, name);
    else
        UiHideInstance(handle, name);
}

void Shown(int handle, const std::string& name, bool on) { Shown(handle, name.c_str(), on); }

}  // namespace

// The entries are filled by position, so their order has to follow the field order of
// SaveMenuStore.
SaveMenuStore SaveMenuRealStore() {
    return {&AppCheckGlobalSave, &AppReadSlotParams, &LastSavedFileOfMarker, &AppClearGlobalSave,
            &AppClearSaveSlot,   &AppSaveGameToSlot, &AppPackGlobalData};
}

// The menu checks, reads, writes and clears saves through this table and not by calling the App
// functions directly. Replacing an entry therefore redirects storage for the whole menu, and new
// storage calls should go through it as well.
SaveMenuStore MenuSaveStore = SaveMenuRealStore();

int32_t cSaveMenu::settleCounter = 0;

// ---------------------------------------------------------------------------- the menu

cSaveMenu::cSaveMenu(int m) : cGradation(0), mode(m) {
    UiResetAllTaps();
    previousState = 0;
    // auxWord1 is the menu's current page and, at the end, its exit code. The mode picks the first
    // page by being one less than its number, so the order of the page constants and of the
    // callers' modes must stay in step.
    auxWord1 = static_cast<uint16_t>(mode + 1);
    // Becomes the low 16 bits of the word that Step returns when the menu finishes.
    auxWord0 = 0;
    // The file screens tint their windows with the colours of the file shown.
    if (auxWord1 == kFileSave || auxWord1 == kContinue || auxWord1 == kClearDataSave) UiSetColourSource(1);
    // The colour source set above stays in force until BuildScreens puts it back to 0, so the
    // windows created in between are the ones it affects.
    MenuResetUiState(0);
}

// After a normal end Teardown has already set the handles to -1 and the stars to null, so this
// finds nothing left to destroy. The work below is for a menu deleted while its screens are still
// up.
cSaveMenu::~cSaveMenu() {
    // A menu dropped before its teardown still gives its screens and textures back.
    if (loadSave != -1 || clearData != -1) {
        // Must run before loadSave is destroyed and set to -1, because the taps are removed
        // through that handle and ReleaseTaps skips them without it.
        ReleaseTaps();
        DestroyPanels();
        // loadSave comes last because the others in this list were created attached to it.
        for (int32_t* h : {&backButton, &yesEffect, &noEffect, &background, &loadSave}) {
            if (*h != -1) UiDestroyScreen(*h);
            *h = -1;
        }
        if (auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(clearData))) window->Close();
        if (clearData != -1) UiDestroyScreen(clearData);
        clearData = -1;
    }
    for (cBaseTexture*& star : stars) {
        delete star;
        star = nullptr;
    }
    // While a file is being previewed, data points at that file and not at the running game.
    // Loading null puts it back on the live block, so that code running after the menu does not
    // read the preview.
    if (data != nullptr && !data->IsLiveBlock()) data->Load(nullptr, nullptr);
}

// Returns 0 for an empty file, 1 for one that holds a game and 2 for a damaged one. For the file
// pages it also has a lasting effect: the file is left in the image buffer, record and params, and
// data is switched to it, which is what the preview then draws from. The quicksave pages only ask
// for the quicksave's check; any answer but -1 counts as 1, so a missing quicksave is not told
// apart here.
int cSaveMenu::JudgeSlot(int file, int kind) {
    if (kind == kQuicksave || kind == kContinue || kind == kNewGame)
        return MenuSaveStore.checkGlobal() == -1 ? 2 : 1;
    uint8_t* image = cSaveMenuHh::ImageBuffer();
    // The file screens open only with the buffer (Enter), which stays once taken; without
    // it nothing is read, and the file keeps the judgement it had rather than look empty.
    if (image == nullptr) return judgement;
    // Both buffers are cleared first because they are reused for file after file. Otherwise a read
    // that fills little or nothing would leave the previous file's bytes behind.
    std::memset(image, 0, kImageBytes);
    std::memset(record, 0, sizeof record);
    const int read = MenuSaveStore.readSlotParams(file, image, record, kParamRecordSize);
    params.Assign(record);
    if (data == nullptr) data = MenuGameData::Get();
    if (read == 1) {
        if (data != nullptr) data->Load(image, const_cast<uint8_t*>(params.Record()));
        return 1;
    }
    // No game was read, so the window colours of the file shown before must not stay on: the plain
    // default look replaces them.
    if (data != nullptr) {
        uint16_t colours[7];
        MenuSaveDefaultColours(colours);
        data->SetPlainWindowLook(colours);
    }
    return read == 0 ? 0 : 2;
}

// Runs one frame. Phase 0 handles input and shows the page, 1 starts a fade-out, 2 waits for it, 3
// lets the sounds end and 4 tears down. Phases 1 and 2 are skipped when the exit needs no fade.
// After the call that returns the final word the screens are gone, so the menu must not be stepped
// again.
uint32_t cSaveMenu::Step(void*) {
    // Done on the first call and not in the constructor. The same call then goes on to phase 0, so
    // a menu that could not open is already on its way out in its first frame.
    if (setupDone == 0) {
        Setup();
        setupDone = 1;
    }
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    // Has to come before the page is handled: it moves the selection between touch and keys, and
    // the handlers below choose what a button does by the current mode and group.
    UpdateCursorGroups();

    switch (phase) {
    case 0:
        // HandleState returns the page to be on next, or a value with the kLeave bit. Show then
        // compares it with the page on screen, so an unchanged page costs nothing.
        auxWord1 = HandleState(auxWord1);
        if ((auxWord1 & kLeave) != 0) {
            phase = 3;
            // The taps go as soon as leaving is decided, so nothing can be pressed during the fade
            // and the wait for sounds.
            ReleaseTaps();
            // Outcome 1 means the page's offer was accepted and 2 that it was declined or the
            // title screen was chosen. Modes 1 to 4 fade out only when accepted; mode 0 fades only
            // for outcome 2, after noting the title return for the game.
            if (mode >= 1 && mode <= 4 && outcome == 1) phase = 1;
            if (mode == 0 && outcome == 2) {
                EmuMapWrite8(kTitleReturnKind, 2);
                phase = 1;
            }
        } else {
            Show(auxWord1);
        }
        break;
    case 1:
        GfxFadeOut(0, kFadeFrames);
        fadeFrames = 0;
        phase = 2;
        break;
    case 2:
        settleCounter = 0;
        // A fade that never reports its end is not waited for beyond the menus' limit.
        if (GfxIsFadeFinished() != 0 || ++fadeFrames >= kWaitLimit) {
            phase = 3;
            if (mode == 0 || mode == 1) GfxSetBlackStartPending();
        }
        break;
    case 3: {
        bool playing = false;
        for (int id : {kSoundCursor, kSoundRefuse, kSoundWritten, kSoundRemoved})
            playing = playing || SndIsSoundPlaying(id) != 0;
        // The counter is tested before it is raised. From the 0 set in phase 2, the calls that
        // find 0 to 15 keep waiting while a sound plays, and the one that finds 16 goes on
        // regardless, so a long or stuck sound holds the menu for 16 frames at most.
        if (!playing || settleCounter > 15) {
            phase = 4;
            // The volumes are taken while data still refers to the block chosen in the menu;
            // Teardown switches it back to the live one.
            if ((mode == 2 || mode == 3) && outcome == 1 && data != nullptr) {
                SndSetMusicVolume(AppVolumeFactor(data->GetOption(kMenuOptMusicVolume)));
                SndSetEffectVolume(AppVolumeFactor(data->GetOption(kMenuOptEffectVolume)));
            }
        }
        ++settleCounter;
        break;
    }
    default: break;
    }

    WaitFrame(true);
    if (phase == 4 && (auxWord1 & kLeave) != 0) {
        Teardown();
        // Bits 15 and 9 of the exit code are dropped and bit 9 is set again, which puts the word
        // in the 0x02000000 range that ends MenuRunSave's loop. For instance 0x8001 becomes
        // 0x0201, and with auxWord0 at 0 the result is 0x02010000.
        return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
    }
    // Gives 0x01000000 while the menu runs, which is below the range that MenuRunSave stops at.
    return static_cast<uint32_t>(setupDone) << 24;
}

void cSaveMenu::Setup() {
    // The former interrupt object is kept because Teardown has to put it back.
    previousInterrupt = cInterrupt::SetCurrent(this);
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    std::memset(EmuMemory::Palette(), 0, kEmuPaletteSize);
    // 0xFF stands for no page shown yet, so the first Show is not taken for a repeat and skipped.
    state = 0xFF;
    int last = 0;
    if (auxWord1 == kFileSave || auxWord1 == kNewGame || auxWord1 == kClearDataSave)
        last = EmuMapRead8(kLastFileByte);
    else if (auxWord1 == kFileLoad || auxWord1 == kFileLoadAlt)
        last = MenuSaveStore.lastSavedFile();
    // Only a file number 1-5 names a file; anything else starts on the first.
    cursorFile = static_cast<uint16_t>(last >= 1 && last <= 5 ? last - 1 : 0);
    data = MenuGameData::Get();
    if (data != nullptr && palette != nullptr) {
        // The colour set is capped at 7. Its seven colours go into palette entries 1 to 7, leaving
        // entry 0 as it was.
        const int style = std::min<int>(data->GetWindowColour(), 7);
        for (int k = 0; k < 7; ++k) palette[1 + k] = data->GetWindowSetColour(style, k);
    }
    Enter();
    if (auxWord1 == kFileSave || auxWord1 == kFileLoad || auxWord1 == kContinue || auxWord1 == kNewGame ||
        auxWord1 == kClearDataSave) {
        PassTitleChoice();
    } else {
        UiTitleMenuClearChoice();
    }
    GfxDisableBrightnessOverlay();
    GfxCancelFade();
    GfxUnfreezeScreen();
}

// The order matters: the file is judged first because BuildScreens draws the preview from
// judgement and data, and the page is arranged last because Show works on the instances and taps
// that BuildScreens made.
void cSaveMenu::Enter() {
    if (!QuickState(auxWord1) && cSaveMenuHh::ImageBuffer() == nullptr) {
        // Without the file image no file can be read: every file would look empty, and
        // one holding a game could be written over as empty. The quicksave screens read
        // no file and run without it.
        MenuSaveReportNoStorage("file image");
        CloseUnopened();
        return;
    }
    // While this is set RefreshPreview does not rebuild the panels, since BuildScreens has just
    // made them for the same file.
    entering = 1;
    judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, auxWord1));
    BuildScreens();
    if (loadSave == -1) {
        // Without its screen nothing could ever be tapped: leave as Back would rather
        // than wait for ever.
        std::fprintf(stderr, "[menu] the save screen could not be created; leaving the save menu\n");
        CloseUnopened();
        return;
    }
    if (judgement == 2) {
        // The page that was asked for is kept in previousState: the damaged page takes its texts
        // from it, and a file tapped there is judged for it and, if sound, returns to it.
        previousState = auxWord1;
        auxWord1 = kDamaged;
    }
    Show(auxWord1);
    entering = 0;
}

// Both exit values used here must carry the kLeave bit, as that is what HandleState and Step look
// for. With it, phase 0 passes straight to the closing phases without touching the screen that was
// never built.
void cSaveMenu::CloseUnopened() {
    // No file chosen (255): the saves opened from the main menu go back to it, the
    // others leave the menu system, as their Back or No does.
    Leave(255);
    auxWord1 = mode <= 1 ? kToMain : kLeave;
    entering = 0;
}

void cSaveMenu::PassTitleChoice() {
    const int choice = UiTitleMenuGetChoice();
    if (choice != -1) AppSetConfirmStyle(choice);
}

// The result is a file index from 0 to 4, or 255 for no file. It is lost without a word if data is
// null, in which case Teardown reads the result as 0.
void cSaveMenu::Leave(uint16_t result) {
    if (data != nullptr) data->SetResultWord(0, result);
}

void cSaveMenu::Teardown() {
    // Read first, because further down data is switched back to the live block and the result word
    // belongs to the block in use now.
    const uint16_t result = data != nullptr ? data->GetResultWord(0) : 0;
    // An exit code with its lowest bit set keeps the brightness overlay off, as Setup left it; the
    // other exits turn it back on.
    if ((auxWord1 & 1) == 0) GfxEnableBrightnessOverlay();
    if (mode >= 2 && mode <= 4) GfxFreezeScreen();
    if ((previousState == kFileLoad || previousState == kContinue || previousState == kNewGame) && result == 0)
        UiTitleMenuSetCursor(-1);
    // The music is stopped in two cases: a file was chosen for loading, or the player saved and
    // then chose to return to the title screen. The second is recognised by result 255 together
    // with SaveQuickSaved, which HandleNo sets for that choice.
    if ((previousState == kFileLoad && result != 255) ||
        (previousState == kFileSave && result == 255 && SaveQuickSaved != 0)) {
        // The map number must also be read before data is switched back, since it decides whether
        // the current music is reset.
        const int map = data != nullptr ? data->GetMapId() : 0;
        if (map >= 104 && map <= 107) SndSetCurrentMusic(0xFFFF);
        for (int channel = 0; channel < 7; ++channel) SndStopChannel(SndGetChannel(channel), 4);
    }
    StopGradation();
    if (data != nullptr) data->Load(nullptr, nullptr);
    cInterrupt::SetCurrent(previousInterrupt);
    // Step has already released the taps when leaving was decided. Repeating it does no harm,
    // because released taps are marked -1 and passed over.
    ReleaseTaps();
    // The screens go before the star pictures they show.
    for (int32_t* h : {&backButton, &yesEffect, &noEffect}) {
        if (*h != -1) UiDestroyScreen(*h);
        *h = -1;
    }
    if (auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(clearData))) window->Close();
    if (clearData != -1) UiDestroyScreen(clearData);
    clearData = -1;
    DestroyPanels();
    for (int32_t* h : {&background, &loadSave}) {
        if (*h != -1) UiDestroyScreen(*h);
        *h = -1;
    }
    for (cBaseTexture*& star : stars) {
        delete star;
        star = nullptr;
    }
}

void cSaveMenu::ReleaseTaps() {
    // The groups refer to the taps, so they go first, even when there is no screen and the
    // function ends early.
    if (cTapGroupCtrl* g = Groups()) g->DeleteAllGroups();
    UiResetAllTaps();
    if (loadSave == -1) return;
    for (int32_t* tap : {&backTap, &yesTap, &noTap}) {
        if (*tap >= 0) UiRemoveTap(loadSave, *tap);
        *tap = -1;
    }
    for (int32_t& tap : fileTaps) {
        if (tap >= 0) UiRemoveTap(loadSave, tap);
        tap = -1;
    }
}

// Touch mode keeps no group selected, and a button press switches to keys. The group itself is
// picked on the next call, when key mode finds none selected: the clear-data window first if its
// group is enabled, then the files, then the buttons.
void cSaveMenu::UpdateCursorGroups() {
    cTapGroupCtrl* g = Groups();
    if (g == nullptr) return;
    if (!KeyMode()) {
        if (g->GetCurrentGroup() != -1) {
            g->SelectGroup(-1, -1);
            g->SetGroupShowCursor(kFiles, false);
        }
        const ButtonState* buttons = AppGetButtonState();
        if (buttons != nullptr && buttons->pressed != 0) AppSetKeyInputMode(1);
        return;
    }
    if (g->GetCurrentGroup() != -1) return;
    if (g->IsGroupEnabled(kClearWindow)) {
        // The group's own cursor is used again, so returning from touch to keys lands where the
        // keys were before.
        g->SelectGroup(kClearWindow, g->GetGroupCursor(kClearWindow));
        SndPlaySoundById(kSoundCursor);
        return;
    }
    g->SetGroupShowCursor(kFiles, true);
    if (g->IsGroupEnabled(kFiles)) {
        g->SelectGroup(kFiles, g->GetGroupCursor(kFiles));
        SndPlaySoundById(kSoundCursor);
    } else {
        g->SelectGroup(kButtons, g->GetGroupCursor(kButtons));
    }
}

int cSaveMenu::FileOfTap(int tap) const {
    // The test for 0 or more matters because unused file taps are -1, and a tap of -1 would
    // otherwise be taken for file 0.
    for (int i = 0; i < 5; ++i)
        if (fileTaps[i] >= 0 && fileTaps[i] == tap) return i;
    return -1;
}

void cSaveMenu::KeyCursorRule() {
    if (KeyMode()) {
        ShowGroupCursor(kFiles, true);
        // On an empty file the preview has switched off both Yes and No, so keys standing on the
        // buttons would have nothing to press; they are sent back to the file list.
        if (judgement == 0 && CurrentGroup() == kButtons) SelectGroup(kFiles, cursorFile);
    } else if (CurrentGroup() == kFiles) {
        ShowGroupCursor(kFiles, false);
        SelectGroup(kButtons, 0);
    }
}

// Returns the page for the next frame, and returns s itself when nothing was decided. An exit code
// is passed through unchanged, which keeps a menu that is already leaving from taking more input.
uint16_t cSaveMenu::HandleState(uint16_t s) {
    if ((s & kLeave) != 0) return s;
    if (s == kFailed) {
        // The failure page ignores taps and goes away by itself: it stays while the count is at
        // most kFailureFrames and leaves on the frame after. The count is then cleared for the
        // next failure.
        if (++failureFrames <= kFailureFrames) return s;
        failureFrames = 0;
        // A delete that could not be written goes back to the damaged page it came from.
        if (deleteFailed != 0) {
            deleteFailed = 0;
            return kDamaged;
        }
        // previousState is the page the write was tried from. The quicksave and clear-data pages
        // are returned to as they are, and other cases go to the file save page.
        return previousState == kQuicksave || previousState == kClearDataSave ? previousState : static_cast<uint16_t>(kFileSave);
    }
    if (s == kFileLoad || s == kFileLoadAlt) KeyCursorRule();

    int handle = -1, tap = -1;
    const uint32_t event = UiGetActiveTap(&handle, &tap);
    if ((event & kUiTapEventDecided) == 0) return s;
    // The clear-data window is a screen of its own with its own tap numbers, so its taps must be
    // told apart by handle before any number is compared with those of loadSave.
    if (s == kClearDataSave && clearData != -1 && handle == clearData) return HandleClearData(s, handle, tap);
    if (handle != loadSave || loadSave == -1) return s;
    // The decided tap is used up here, so that it is not reported again on the page it leads to.
    UiResetAllTaps();

    const int file = FileOfTap(tap);
    if (file >= 0) return HandleFileTap(s, file);
    if (tap == yesTap) return HandleYes(s);
    if (tap == noTap) return HandleNo(s, false);
    if (tap == backTap) return HandleNo(s, true);
    return s;
}

uint16_t cSaveMenu::HandleClearData(uint16_t s, int handle, int tap) {
    auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(handle));
    // Taps that arrive before the window reports itself ready are ignored, and not cleared.
    if (window == nullptr || !window->IsReady()) return s;
    UiResetAllTaps();
    const int choice = window->ChoiceOfTap(tap);
    if (choice == 0) {
        // Leave without saving.
        window->DisableTaps();
        Leave(255);
        return kLeave;
    }
    // The player wants to save: the window steps aside without being destroyed, since HandleNo can
    // bring it back. Its group is disabled as well, or UpdateCursorGroups would keep preferring it
    // to the files.
    if (choice == 1) {
        window->DisableTaps();
        window->Deactivate();
        if (cTapGroupCtrl* g = Groups()) {
            g->SetGroupEnabled(kClearWindow, false);
            g->SetGroupShowCursor(kFiles, true);
            g->SelectGroup(kFiles, cursorFile);
            g->SetGroupEnabled(kBack, true);
        }
        AppResetMenuRequest();
    }
    return s;
}

uint16_t cSaveMenu::HandleFileTap(uint16_t s, int file) {
    // Compared before cursorFile is overwritten below; the test near the end still needs to know
    // whether the tap was on the file already chosen.
    const bool same = file == cursorFile;
    if (s == kDamaged || s == kDone) {
        if (same) {
            // On the damaged page that reaches Yes, which deletes the file.
            if (s == kDamaged) KeysToButtons();
            return s;
        }
        // On these pages tapping another file drops the message and judges that file for the page
        // the player came from.
        cursorFile = static_cast<uint16_t>(file);
        SndPlaySoundById(kSoundCursor);
        if (s == kDone) fileChanged = 1;
        judgement = static_cast<uint8_t>(JudgeSlot(file, previousState));
        // A damaged file is never offered for loading or overwriting: it stays on the
        // damaged page, whichever page was up when it was tapped.
        return judgement == 2 ? static_cast<uint16_t>(kDamaged) : previousState;
    }
    if (s != kFileSave && s != kFileLoad && s != kFileLoadAlt && s != kClearDataSave) return s;
    UiResetTaps(1, 2);
    uint16_t next = s;
    if (!same) {
        // Only a change of file is judged again and marked in fileChanged. The page number stays
        // the same, so without that mark Show would see nothing new and leave the old file's
        // preview up.
        cursorFile = static_cast<uint16_t>(file);
        fileChanged = 1;
        SndPlaySoundById(kSoundCursor);
        previousState = s;
        judgement = static_cast<uint8_t>(JudgeSlot(file, s));
        PassTitleChoice();
        if (judgement == 2) {
            previousState = s;
            next = kDamaged;
        }
    }
    // The key cursor follows the tapped file, so that keys used afterwards start from it and not
    // from the file they were last on.
    if (cTapGroupCtrl* g = Groups()) {
        g->SetGroupCursor(kFiles, file);
        if (KeyMode()) g->SetGroupShowCursor(kFiles, true);
    }
    if (same) KeysToButtons();
    return next;
}

// Each case sets previousState before it can answer kDone or kFailed, because both of those pages
// choose their texts and their way back from it.
uint16_t cSaveMenu::HandleYes(uint16_t s) {
    switch (s) {
    case kFileSave:
    case kClearDataSave: {
        previousState = s;
        // The file is written first: the quicksave goes only once the game is safe in a file.
        if (MenuSaveStore.saveToSlot(cursorFile) != 0) {
            SndPlaySoundById(kSoundRefuse);
            return kFailed;
        }
        // Remembered so that Back on the clear-data page leaves with the saved file as the result
        // and does not bring the question window up again.
        if (s == kClearDataSave) savedHere = 1;
        EmuMapWrite8(kLastFileByte, static_cast<uint8_t>(cursorFile + 1));
        // The game is safe in its file whatever this write answers: the cleared quicksave
        // stays cleared in the image and goes out with its next write.
        MenuSaveStore.clearGlobal();
        SndPlaySoundById(kSoundWritten);
        return kDone;
    }
    case kQuicksave: {
        const int written = MenuSaveStore.packGlobal();
        previousState = kQuicksave;
        // Set whether or not the write worked. After a failure the page comes back, and No then
        // changes it to 2.
        outcome = 1;
        if (written == 0) {
            SndPlaySoundById(kSoundWritten);
            return kDone;
        }
        SndPlaySoundById(kSoundRefuse);
        return kFailed;
    }
    case kFileLoad:
    case kFileLoadAlt:
        // An empty file cannot be loaded: the menu refuses with a sound and a mosaic pulse and
        // stays on the page. For a file with a game, the index from 0 to 4 becomes the result
        // while the last-file byte gets the number from 1 to 5.
        if (judgement != 0) {
            UiDropWindowLayouts();
            SndPlaySoundById(kSoundCursor);
            SndPlaySoundById(kSoundCursor);
            previousState = s;
            EmuMapWrite8(kLastFileByte, static_cast<uint8_t>(cursorFile + 1));
            Leave(cursorFile);
            outcome = 1;
            return kLeave;
        }
        SndPlaySoundById(kSoundRefuse);
        PulseMosaic();
        outcome = 1;
        return s;
    case kContinue:
        SndPlaySoundById(kSoundCursor);
        previousState = kContinue;
        Leave(0);
        outcome = 1;
        return kLeave;
    case kNewGame:
        SndPlaySoundById(kSoundCursor);
        UiDropWindowLayouts();
        outcome = 1;
        return judgement == 1 ? kLeave : s;
    case kDamaged: {
        // The page that led here tells what is damaged: from a quicksave page the quicksave is
        // cleared, otherwise the file under the cursor.
        const bool quick = QuickState(previousState);
        const int written = quick ? MenuSaveStore.clearGlobal() : MenuSaveStore.clearSlot(cursorFile);
        if (written != 0) {
            // Nothing was deleted: say so rather than report the file gone.
            SndPlaySoundById(kSoundRefuse);
            deleteFailed = 1;
            return kFailed;
        }
        SndPlaySoundById(kSoundWritten);
        return kDone;
    }
    default: return s;
    }
}

// Serves both No and Back, which differ only on the page after a file save: there No carries the
// label for returning to the title screen, while Back goes to the main menu.
uint16_t cSaveMenu::HandleNo(uint16_t s, bool back) {
    switch (s) {
    case kFileSave:
        SndPlaySoundById(kSoundCursor);
        // With keys, backing out takes two steps: from the buttons to the file list, and only from
        // there out of the menu. A touch leaves at once.
        if (!KeyMode() || CurrentGroup() != kButtons) return kToMain;
        SelectGroup(kFiles, cursorFile);
        return s;
    case kClearDataSave:
        SndPlaySoundById(kSoundCursor);
        if (KeyMode() && CurrentGroup() == kButtons) {
            SelectGroup(kFiles, cursorFile);
            return s;
        }
        if (savedHere != 0) {
            Leave(cursorFile);
            return kLeave;
        }
        // Nothing was saved yet, so the question window returns instead of the menu closing.
        if (auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(clearData))) window->Activate();
        AppAckMenuRequest(0);
        return s;
    case kQuicksave:
        SndPlaySoundById(kSoundCursor);
        outcome = 2;
        return kToMain;
    case kFileLoad:
    case kFileLoadAlt:
        SndPlaySoundById(kSoundCursor);
        if (KeyMode() && CurrentGroup() == kButtons) {
            SelectGroup(kFiles, cursorFile);
            return s;
        }
        Leave(255);
        outcome = 2;
        return kLeave;
    case kContinue:
    case kNewGame:
        SndPlaySoundById(kSoundCursor);
        Leave(255);
        outcome = 2;
        return kLeave;
    case kDamaged:
        SndPlaySoundById(kSoundCursor);
        Leave(255);
        return kLeave;
    case kDone:
        SndPlaySoundById(kSoundCursor);
        switch (previousState) {
        case kFileSave:
            if (back) return kToMain;
            // Together with the result 255 and the outcome 2 below, this makes Teardown stop the
            // music and Step record the return to the title screen.
            SaveQuickSaved = 1;  // the title-return flag
            Leave(255);
            outcome = 2;
            return kLeave;
        case kQuicksave:
        case kFileLoad:
        case kContinue:
            if (judgement == 1) {
                Leave(255);
                SndSetChannelVolume(SndGetChannel(0), 0);
                return kLeave;
            }
            judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, previousState));
            if (previousState == kQuicksave) return kToMain;
            Leave(255);
            return kLeave;
        case kClearDataSave:
            Leave(cursorFile);
            return kLeave;
        default: return kToMain;
        }
    default: return s;
    }
}

// ---------------------------------------------------------------------------- the screen

void cSaveMenu::BuildScreens() {
    // The screens are layered around this priority: the background at 3 below, the press effects
    // at 1 above, the status panels at 3 above, the clear-data window at 10 above and the key
    // cursors at 16 above, so that the cursor stays visible over the window.
    const uint32_t p = MenuFieldMenuPriority;
    const uint16_t s = auxWord1;
    const bool fileList = !QuickState(s);
    if (loadSave == -1) {
        const int h = UiCreateScreen(cUiFlbLoadSave::kScreenId, -1, nullptr, p);
        loadSave = h > 0 ? h : -1;
    }
    auto* screen = dynamic_cast<cUiFlbLoadSave*>(UiGetScreen(loadSave));
    if (screen == nullptr) return;
    screen->handle = loadSave;
    screen->ResetInstances();
    screen->SetTitle(s);
    if (judgement == 2) {
        SetStateText(kCorrupt);
    } else if (judgement == 1) {
        UiHideInstance(loadSave, kStateText);
    } else {
        SetStateText(kEmpty);
        SetMessages(nullptr, nullptr, nullptr);
    }

    for (int k = 0; k < 5; ++k) {
        if (stars[k] == nullptr) stars[k] = GfxLoadPng(UiIconPath(kStarIcon));
        UiSetInstanceTexture(loadSave, Numbered("NULL_STAR_Ins000", k).c_str(), stars[k]);
    }

    if (background == -1) background = Created(UiCreateScreen(UiGetBackgroundScreenId(), loadSave, "COMMON_Common_Bg_Ins0000", p - 3));
    // The press effects only decorate their buttons: a button whose effect screen could not
    // be made (its layout missing) still takes taps, without the effect.
    backButton = Created(UiCreateScreen(kBackButtonRow, loadSave, "COMMON_Common_BtmPanel_Ins0000", p - 1));
    UiHideScreen(backButton);
    // The back button's screen is handed to the tap as its press picture, so it starts hidden; the
    // two effects below work the same way.
    backTap = UiAddTapEx(loadSave, kUiTapButtonReleaseOnLeave, "TAP_Ins0007", backButton, -1, -1, nullptr, 0);
    yesEffect = Created(UiCreateScreen(kPressEffectRow, loadSave, kYesEffectAnchor, p + 1));
    UiHideScreen(yesEffect);
    yesTap = UiAddTapEx(loadSave, kUiTapButtonReleaseOnLeave, "TAP_Ins0005", yesEffect, -1, -1, nullptr, 0);
    noEffect = Created(UiCreateScreen(kPressEffectRow, loadSave, kNoEffectAnchor, p + 1));
    UiHideScreen(noEffect);
    noTap = UiAddTapEx(loadSave, kUiTapButtonReleaseOnLeave, "TAP_Ins0006", noEffect, -1, -1, nullptr, 0);
    // The usual tap sounds are switched off because the handlers play their own, depending on
    // whether the choice was accepted or refused.
    for (int32_t tap : {backTap, yesTap, noTap}) UiSetTapSounds(loadSave, tap, kUiNoSound, kUiNoSound, kUiNoSound);
    // The Yes button starts on, with its label; the preview below may switch it off.
    SetYesButton(true);

    clearData = UiCreateScreen(kClearDataRow, -1, nullptr, p + 10);
    if (auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(clearData))) {
        window->ownHandle = clearData;
        window->Open();
    }

    for (int k = 0; k < 5; ++k) {
        if (fileList) {
            fileTaps[k] = UiAddTapEx(loadSave, kUiTapButton, Numbered("TAP_Ins000", k).c_str(), -1, -1, -1, nullptr, 0);
            UiSetTapSounds(loadSave, fileTaps[k], kUiNoSound, kUiNoSound, kUiNoSound);
            UiSetTapGroupKey(loadSave, fileTaps[k], 1);
        }
        Shown(loadSave, Numbered("IMG_Btn_001_Df_Ins000", k), fileList);
        // The digit completes the label number: for k = 3 the instance is
        // "MES_CC_hcamp_str_table823_Ins0000".
        Shown(loadSave, Numbered("MES_CC_hcamp_str_table82", k) + "_Ins0000", fileList);
        Shown(loadSave, Numbered("IMG_Btn_001_Ac_Ins000", k), fileList && k == cursorFile);
    }
    screen->currentFile = cursorFile;
    // The order is fixed by position: Yes, No, Back, then the five files. On the quicksave pages
    // the file entries are still -1.
    const int32_t ids[cUiFlbLoadSave::kTaps] = {yesTap,      noTap,       backTap,     fileTaps[0],
                                                fileTaps[1], fileTaps[2], fileTaps[3], fileTaps[4]};
    screen->SetTapIds(ids);

    ShowPreview();
    // Ends the colour source that the constructor chose for the file pages, once the screens that
    // use it exist.
    UiSetColourSource(0);

    cTapGroupCtrl* g = Groups();
    if (g == nullptr) return;
    cTapGroupFinger* buttons = UiNewTapGroupFinger(2, 1);
    // Yes is entry 0 and No is entry 1; SelectGroup and SetEntryEnabled calls elsewhere rely on
    // these numbers.
    buttons->AddEntry(loadSave, yesTap);
    buttons->AddEntry(loadSave, noTap);
    buttons->AttachFinger(-1, nullptr, p + 16);
    buttons->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
    g->SetGroup(kButtons, buttons);
    // A button switched off before its group existed stays off in the group.
    g->SetEntryEnabled(kButtons, 0, UiIsTapEnabled(loadSave, yesTap) != 0);
    g->SetEntryEnabled(kButtons, 1, UiIsTapEnabled(loadSave, noTap) != 0);
    if (fileList) {
        cTapGroupFinger* files = UiNewTapGroupFinger(5, 1);
        for (int32_t tap : fileTaps) files->AddEntry(loadSave, tap);
        files->AttachFinger(-1, nullptr, p + 16);
        files->SetShowCursor(true);
        files->SetFingerAlpha(128);
        files->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
        files->SetSounds(kSoundCursor, kUiGroupNoSound);
        files->SetCursor(cursorFile);
        g->SetGroup(kFiles, files);
    }
    g->SetGroup(kBack, UiNewTapPassiveButton(loadSave, backTap, 2));
    // Without a file list the keys can only start on the buttons. On the file pages
    // SelectFilesInKeyMode makes the choice once the page is arranged.
    if (!fileList) g->SelectGroup(kButtons, 0);
}

void cSaveMenu::SetStateText(const char* label) {
    UiShowInstance(loadSave, kStateText);
    UiSetInstanceLabel(loadSave, kStateText, label);
}

// A null label hides its line, so a page states all three lines and no text of the page before is
// left standing.
void cSaveMenu::SetMessages(const char* line1, const char* line2, const char* line3) {
    const char* labels[3] = {line1, line2, line3};
    for (int k = 0; k < 3; ++k) {
        Shown(loadSave, kLines[k], labels[k] != nullptr);
        if (labels[k] != nullptr) UiSetInstanceLabel(loadSave, kLines[k], labels[k]);
    }
}

void cSaveMenu::DestroyPanels() {
    for (int32_t& panel : status) {
        if (panel != -1) UiDestroyScreen(panel);
        panel = -1;
    }
    if (progress != -1) UiDestroyScreen(progress);
    progress = -1;
}

// Draws the file that data refers to, judged by judgement. Panels that exist already are kept and
// not filled for a new file, so a change of file needs DestroyPanels first, which is what
// RefreshPreview does.
void cSaveMenu::ShowPreview() {
    if (loadSave == -1) return;
    const uint32_t p = MenuFieldMenuPriority;
    if (judgement == 1) {
        if (progress == -1) {
            progress = UiCreateScreen(kProgressRow, loadSave, "COMMON_Common_Progress_Ins0000", p + 1);
            if (auto* panel = dynamic_cast<cUiFlbCommonProgress*>(UiGetScreen(progress)))
                panel->ShowSummary(QuickState(auxWord1), auxWord1 == kQuicksave);
        }
        for (int k = 0; k < 4; ++k) {
            if (status[k] == -1)
                status[k] = UiCreateScreen(kStatusRow, loadSave, Numbered("COMMON_Common_Status_Ins000", k).c_str(), p + 3);
        }
        // 255 marks an empty place in the party. Starting with it means that without data no
        // member is shown.
        uint8_t members[4] = {255, 255, 255, 255};
        if (data != nullptr) data->GetPartyMembers(members);
        for (int k = 0; k < 4; ++k) {
            const std::string face = Numbered("NULL_FACE_M_Ins000", k);
            const std::string frame = Numbered("IMG_Btn_Face_00_Ins000", k);
            uint8_t* member = members[k] != 255 && data != nullptr ? data->Record(members[k]) : nullptr;
            if (member == nullptr) {
                UiHideInstance(loadSave, face.c_str());
                UiHideInstance(loadSave, frame.c_str());
                UiHideScreen(status[k]);
                continue;
            }
            MenuFillCharacterPanelOnce(status[k], members[k], false);
            // A character whose byte 20 has the 0x20 bit gets picture 15 in place of their own.
            const int picture = (member[20] & kNoFaceStatus) != 0 ? kPlainFace : MenuCharacterRef(member).GetGraphicIndex();
            UiSetInstanceTexture(loadSave, face.c_str(), UiGetPngTexture(UiFacePathM(picture)));
            UiShowInstance(loadSave, face.c_str());
            UiShowInstance(loadSave, frame.c_str());
            UiShowScreen(status[k]);
        }
        for (int k = 0; k < 3; ++k) UiShowInstance(loadSave, Numbered("IMG_Line_00_Ins000", k).c_str());
        UiHideInstance(loadSave, kStateText);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        UiHideInstance(loadSave, Numbered("NULL_FACE_M_Ins000", k).c_str());
        UiHideInstance(loadSave, Numbered("IMG_Btn_Face_00_Ins000", k).c_str());
    }
    for (int k = 0; k < 3; ++k) UiHideInstance(loadSave, Numbered("IMG_Line_00_Ins000", k).c_str());
    // Runs for empty and damaged files alike. Yes is switched off only for an empty one, since on
    // a damaged file it is the button that deletes. The page's arrangement comes after this and
    // may turn either button on again.
    SetNoButton(false);
    if (judgement == 0) {
        SetYesButton(false);
        SetMessages(nullptr, nullptr, nullptr);
        SetStateText(kEmpty);
    } else {
        SetStateText(kCorrupt);
    }
    DestroyPanels();
}

void cSaveMenu::RefreshPreview() {
    // The statistics are worked out for the members of the loaded file before the panels are made,
    // because the panels show what the records hold at that time.
    if (judgement == 1 && data != nullptr) {
        uint8_t members[4] = {255, 255, 255, 255};
        data->GetPartyMembers(members);
        for (uint8_t member : members)
            if (member != 255) data->ComputeCharacterStats(member);
    }
    if (entering != 0) return;
    DestroyPanels();
    ShowPreview();
}

void cSaveMenu::ShowStars() {
    if (loadSave == -1) return;
    for (int k = 0; k < 5; ++k) UiHideInstance(loadSave, Numbered("NULL_STAR_Ins000", k).c_str());
    UiResetAllTaps();
    uint8_t* image = cSaveMenuHh::ImageBuffer();
    if (image == nullptr) return;
    // A damaged file shows no star, whatever its image holds.
    if (judgement == 1 && image[kExtensionFlag] == 1)
        UiShowInstance(loadSave, Numbered("NULL_STAR_Ins000", cursorFile).c_str());
    for (int file = 0; file < 5; ++file) {
        if (file == cursorFile) continue;
        std::memset(image, 0, kImageBytes);
        std::memset(record, 0, sizeof record);
        const int read = MenuSaveStore.readSlotParams(file, image, record, kParamRecordSize);
        params.Assign(record);
        if (read == 1 && image[kExtensionFlag] == 1) UiShowInstance(loadSave, Numbered("NULL_STAR_Ins000", file).c_str());
    }
    // The loop has left another file in the shared buffers. The cursor's file is read once more so
    // that the image, record and params match the preview again.
    std::memset(image, 0, kImageBytes);
    std::memset(record, 0, sizeof record);
    MenuSaveStore.readSlotParams(cursorFile, image, record, kParamRecordSize);
    params.Assign(record);
}

// Keeps four things in agreement: the tap, the pictures, the label and the key group's entry.
// Switching one alone would leave a button that is seen but dead, or pressed but unseen.
void cSaveMenu::SetYesButton(bool on) {
    if (loadSave == -1) return;
    if (on)
        UiEnableTap(loadSave, yesTap);
    else
        UiDisableTap(loadSave, yesTap);
    Shown(loadSave, kYesPicture, on);
    Shown(loadSave, kYesLabel, on);
    Shown(loadSave, kYesPressInstance, on);
    if (on) UiSetInstanceLabel(loadSave, kYesLabel, kYes);
    if (cTapGroupCtrl* g = Groups()) {
        g->SetEntryEnabledByKey(-1, loadSave, yesTap, on);
        // With a single enabled entry the cursor has nowhere to go, so its move sound is removed;
        // with two it is put back. The group may not exist yet while the screens are being built,
        // hence the test.
        if (cTapGroupCtrl::cTapGroup* buttons = g->Group(kButtons))
            g->SetGroupSounds(kButtons, g->CountEnabledEntries(kButtons) == 1 ? kUiGroupNoSound : kSoundCursor,
                              buttons->decideSound);
    }
}

void cSaveMenu::SetNoButton(bool on) {
    if (loadSave == -1) return;
    if (on)
        UiEnableTap(loadSave, noTap);
    else
        UiDisableTap(loadSave, noTap);
    Shown(loadSave, kNoPicture, on);
    Shown(loadSave, kNoLabel, on);
    Shown(loadSave, kNoPressInstance, on);
    // Switching the button on always restores the plain No text, so a page that wants another
    // label has to set it afterwards.
    if (on) UiSetInstanceLabel(loadSave, kNoLabel, kNo);
    if (cTapGroupCtrl* g = Groups()) {
        g->SetEntryEnabledByKey(-1, loadSave, noTap, on);
        if (cTapGroupCtrl::cTapGroup* buttons = g->Group(kButtons))
            g->SetGroupSounds(kButtons, g->CountEnabledEntries(kButtons) == 1 ? kUiGroupNoSound : kSoundCursor,
                              buttons->decideSound);
    }
}

// Called every frame with the current page, but arranges only on a change of page, or when a file
// page was given another file.
void cSaveMenu::Show(uint16_t s) {
    const bool fileScreen = s == kFileSave || s == kClearDataSave || s == kFileLoad || s == kFileLoadAlt;
    if (state == s && !(fileScreen && fileChanged != 0)) return;
    shownBefore = state;
    state = static_cast<uint8_t>(s);
    if (fileScreen) fileChanged = 0;
    Arrange(s);
}

// Moves to the files when their group can be used and otherwise to Yes. In touch mode nothing is
// selected, which is the state UpdateCursorGroups keeps.
void cSaveMenu::SelectFilesInKeyMode() {
    if (!KeyMode()) return;
    if (GroupEnabled(kFiles)) {
        ShowGroupCursor(kFiles, true);
        SelectGroup(kFiles, cursorFile);
    } else {
        SelectGroup(kButtons, 0);
    }
}

void cSaveMenu::Arrange(uint16_t s) {
    switch (s) {
    case kFileSave:
    case kClearDataSave:
        if (shownBefore != kDone) RefreshPreview();
        ShowStars();
        SetMessages("hcamp_str_table674", nullptr, nullptr);
        // Must follow the preview, which switches Yes off for an empty file: here an empty file is
        // a valid place to save.
        SetYesButton(true);
        SetNoButton(false);
        SelectFilesInKeyMode();
        break;
    case kFileLoad:
    case kFileLoadAlt:
        RefreshPreview();
        ShowStars();
        // For an empty file the preview's arrangement stands: no buttons, no messages and the
        // empty text.
        if (judgement != 0) {
            UiHideInstance(loadSave, kStateText);
            SetYesButton(true);
            SetNoButton(false);
            // Loading costs the player the quicksave, so the warning line is added only when one
            // exists.
            if (MenuSaveStore.checkGlobal() == 1)
                SetMessages(kQuicksaveWillBeErased, kLoadThisData, nullptr);
            else
                SetMessages(kLoadThisData, nullptr, nullptr);
        }
        SelectFilesInKeyMode();
        break;
    case kQuicksave:
        RefreshPreview();
        SetYesButton(true);
        SetNoButton(true);
        SetMessages("hcamp_str_table677", nullptr, nullptr);
        break;
    case kContinue:
        RefreshPreview();
        SetYesButton(true);
        SetNoButton(true);
        SetMessages(kQuicksaveWillBeErased, "hcamp_str_table680", nullptr);
        break;
    case kNewGame:
        RefreshPreview();
        // Without a quicksave there is nothing to warn of, and the page gets no message of its
        // own.
        if (MenuSaveStore.checkGlobal() == 1) {
            SetYesButton(true);
            SetNoButton(true);
            SetMessages(kQuicksaveWillBeErased, "hcamp_str_table681", nullptr);
        }
        break;
    case kDamaged:
        RefreshPreview();
        if (previousState == kContinue) {
            SetStateText(kCorrupt);
            SetYesButton(true);
            SetNoButton(true);
            SetMessages("hcamp_str_table684", nullptr, nullptr);
        } else if (previousState == kFileLoad) {
            SetStateText(kCorrupt);
            SetYesButton(true);
            SetNoButton(false);
            SetMessages("hcamp_str_table683", nullptr, nullptr);
        } else if (shownBefore != previousState && (previousState == kFileSave || previousState == kClearDataSave)) {
            // The save screen's damaged page is its file page with the Yes button, which
            // then deletes; entered from another page (set-up, after a save or a delete)
            // that page is put back first.
            SetMessages("hcamp_str_table674", nullptr, nullptr);
            SetYesButton(true);
            SetNoButton(false);
        }
        // Back from a failed delete, the keys are still on the buttons, whose Yes the
        // failure page switched off and this page on again: they stand on Yes.
        if (shownBefore == kFailed && KeyMode() && CurrentGroup() == kButtons) SelectGroup(kButtons, 0);
        break;
    case kFailed:
        // Yes is off while the failure is shown. The page that HandleState returns to turns it on
        // again.
        SetYesButton(false);
        if (previousState == kQuicksave) {
            SetMessages("hcamp_str_table688", nullptr, nullptr);
            SetNoButton(false);
        } else {
            SetMessages("hcamp_str_table687", nullptr, nullptr);
        }
        UiHideInstance(loadSave, kStateText);
        break;
    case kDone: ArrangeDone(); break;
    default: break;
    }
}

void cSaveMenu::ArrangeDone() {
    const uint16_t p = previousState;
    if ((p == kFileSave || p == kClearDataSave) && judgement != 2) {
        // The file has just been written, so it is judged anew. That loads its new contents into
        // data, and the preview and stars drawn next show the saved game and not what the file
        // held before.
        judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, p));
        RefreshPreview();
        ShowStars();
        SetMessages("hcamp_str_table675", nullptr, kCloudHint);
        if (p == kFileSave) {
            UiResetAllTaps();
            UiHideInstance(loadSave, kStateText);
        }
    } else if (p == kQuicksave) {
        SetMessages("hcamp_str_table678", nullptr, kCloudHint);
    } else if (p == kFileLoad) {
        SetStateText(kEmpty);
        SetMessages("hcamp_str_table685", nullptr, nullptr);
    } else if (p == kContinue) {
        SetStateText(kEmpty);
        SetMessages("hcamp_str_table686", nullptr, nullptr);
    } else {
        return;
    }
    SetYesButton(false);
    SetNoButton(true);
    // Has to come after SetNoButton(true), which writes the plain No label.
    UiSetInstanceLabel(loadSave, kNoLabel, kReturnToTitle);
    if (cTapGroupCtrl* g = Groups()) {
        g->SetEntryEnabled(kButtons, 0, false);
        g->SetEntryEnabled(kButtons, 1, true);
        g->SetGroupSounds(kButtons, kUiGroupNoSound, kUiGroupNoSound);
        // Only No can be used on this page, so the keys are put on entry 1 and the group makes no
        // sounds of its own.
        g->SelectGroup(kButtons, 1);
    }
}

// Runs the menu to its end and returns its final word. Each Step waits for a frame, so this call
// blocks until the player leaves; 0x01000000 keeps the loop going and a word from 0x02000000 to
// 0x02FFFFFF ends it.
extern "C" uint32_t MenuRunSave(int mode) {
    cSaveMenu* menu = new cSaveMenu(mode);
    uint32_t word = 0;
    do {
        word = menu->Step(nullptr);
    } while (word < 0x02000000 || word > 0x02FFFFFF);
    delete menu;
    return word;
}
