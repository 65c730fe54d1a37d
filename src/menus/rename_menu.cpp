/*
 * Lets the player type a new name for one character, driven by a state machine that Step advances
 * once per frame. MenuRunRename creates the menu, calls Step until it returns an end word, then
 * deletes it. Typed text, the default name and the store's gamepad text all meet in the
 * application's text input; Edit polls that each frame, shows a shortened copy, and on Confirm has
 * StoreName write the name. The two globals at the top mark an edit in progress and must be set
 * before StoreName will do anything.
 */
#include "menus/rename_menu.h"

#include <algorithm>
#include <cstring>

#include "store/buttons.h"
#include "store/param_record.h"
#include "store/text_input.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/input_screens.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

extern "C" {
// The character being renamed, -1 for none. BuildScreen sets it together with MenuRenameEditing,
// and StoreName resets both once the name is written.
int32_t MenuRenameCharacter = -1;
uint8_t MenuRenameEditing = 0;
}

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kScreenPriority = 0x800000;
constexpr uint32_t kNameColour = 0xFF000000;
constexpr const char* kNameInstance = "MES_LC_h_cha_mes_Ins0000";
constexpr uint8_t kQuietBit = 0x80;
constexpr int kRecordStatus = 20;
constexpr uint8_t kStatusBit = 0x20;  // the status that shows face 15
constexpr int kStatusFace = 15;
constexpr uint32_t kDirectionLeftRight = 0xC0;
constexpr int kSoundMove = 356;
constexpr int kFadeFrames = 16;
constexpr int kFieldGroup = 1;    // the name field
constexpr int kButtonGroup = 0;   // Default Setting and Confirm
constexpr int kTapDefault = 1, kTapConfirm = 2, kTapField = 3;

// States with bit 0x8000 are exits: the switch in Step has no case for them, and Step turns them
// into its end word in the same call.
enum RenameState : uint16_t {
    kOpen = 0,
    kFadingIn = 1,
    kEditing = 2,
    kClose = 3,
    kFadingOut = 4,
    kLeave = 5,
    kToField = 0x8000,
    kToMainMenu = 0x8001,
};

// The length of the first `length` bytes of a UTF-8 text cut to at most `limit` bytes
// without splitting a character.
int CutAtCharacter(const char* text, int length, int limit) {
    // Past this test text[limit] lies inside the text, so the loop may read it. It is the first
    // byte dropped: while it is a continuation byte (10xxxxxx) the cut would split a character and
    // moves back. With limit 32 and a three-byte character at bytes 31 to 33, the cut goes from 32
    // to 31 and the whole character is dropped.
    if (length <= limit) return length;
    int cut = limit;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// Slot -1 with cursor -1 leaves no group current. Without a group controller this does nothing,
// and CurrentGroup answers -1 just as it does when no group is selected.
void SelectGroup(int slot, int cursor) {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(slot, cursor);
}

int CurrentGroup() {
    const cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    return ctrl != nullptr ? ctrl->GetCurrentGroup() : -1;
}

}  // namespace

// The low seven bits of the operand are the character and bit 0x80 is the quiet flag, so 0x83
// means character 3, quiet. Quiet skips both fades, starts from the current name instead of the
// default one and returns to the main menu. The dismissal callback points at this object, so the
// destructor has to unregister it.
cReNameMenu::cReNameMenu(uint32_t operand)
    : cGradation(0), character(static_cast<uint8_t>(operand & 0x7F)), quiet((operand & kQuietBit) != 0 ? 1 : 0) {
    dismissed.Bind(this, &cReNameMenu::OnGamepadTextDismissed);
    store::RegisterCallback(&dismissed, store::kGamepadTextInputDismissed);
    auxWord1 = kOpen;
    MenuResetUiState(0);
}

cReNameMenu::~cReNameMenu() {
    // Step already restores the previous interrupt on a finished run; the test keeps this from
    // replacing an object made current since then.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
    AppAckMenuRequest(0);
    // The handle is looked up again so that only the screen this menu created is torn down.
    if (screen != nullptr && UiGetScreen(screenHandle) == screen) {
        // The screen's two cursor groups hold finger screens under it: they go first, so
        // that no group keeps the handle of a screen that is gone.
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
            if (ctrl->GetCurrentGroup() == kButtonGroup || ctrl->GetCurrentGroup() == kFieldGroup) ctrl->SelectGroup(-1, -1);
            ctrl->DeleteGroup(kButtonGroup);
            ctrl->DeleteGroup(kFieldGroup);
        }
        screen->RemoveTaps();
        UiDestroyScreen(screenHandle);
    }
    if (dismissed.IsRegistered()) store::UnregisterCallback(&dismissed);
}

void cReNameMenu::OnGamepadTextDismissed(const store::GamepadTextInputDismissed* result) {
    // A cancelled entry leaves the text input as it was. A submitted one goes into the text input,
    // where the next Edit finds it like typed text.
    if (result == nullptr || !result->submitted) return;
    store::Utils* utils = store::Utilities();
    if (utils == nullptr) return;
    char text[kGamepadTextBytes] = {};
    const uint32_t length = utils->GetEnteredGamepadTextLength();
    if (!utils->GetEnteredGamepadTextInput(text, sizeof text)) return;
    // A text of 128 bytes or more fills the buffer without a terminator: keep 127.
    text[std::min<uint32_t>(length, kGamepadTextBytes - 1)] = '\0';
    AppSetTextInput(text);
}

void cReNameMenu::StoreName() {
    // Does nothing unless BuildScreen has opened an edit, and clearing both globals below makes a
    // second call harmless to the stored name.
    if (MenuRenameEditing == 0 || MenuRenameCharacter < 0) return;
    char text[kTextInputCapacity] = {};
    AppGetTextInput(text, kTextInputCapacity - 1);
    const int length = static_cast<int>(strnlen(text, sizeof text));
    char entry[kParamNameEntrySize] = {};
    // The entry starts zeroed, so the bytes after the cut name stay zero.
    std::memcpy(entry, text, static_cast<size_t>(CutAtCharacter(text, length, kStoredNameBytes)));
    cMobileAdditionalParam::GetInstance()->Names().SetName(MenuRenameCharacter, entry, kParamNameEntrySize);
    MenuRenameEditing = 0;
    MenuRenameCharacter = -1;
}

// Default names are consecutive messages indexed by character. The last byte is forced to zero, so
// size must be at least 1.
void cReNameMenu::DefaultName(char* text, int size) const {
    std::memset(text, 0, static_cast<size_t>(size));
    UiMesGetText(kDefaultNameMessage + character, text, size);
    text[size - 1] = '\0';
}

// Without quiet the player starts from the default name; with it, from the character's present
// name, or an empty text when there is none.
void cReNameMenu::StartingText(char* text, int size) const {
    if (quiet == 0) {
        DefaultName(text, size);
        return;
    }
    std::memset(text, 0, static_cast<size_t>(size));
    const char* name = data != nullptr ? data->Name(character) : "";
    std::strncpy(text, name != nullptr ? name : "", static_cast<size_t>(size - 1));
}

void cReNameMenu::BuildScreen() {
    screenHandle = UiCreateScreen(cUiFlbInput::kScreenId, -1, nullptr, kScreenPriority);
    if (MenuScreenFailed(screenHandle, "name input")) {
        // No name could be typed or confirmed: leave at once, the name as it was.
        auxWord1 = kLeave;
        return;
    }
    screen = dynamic_cast<cUiFlbInput*>(UiGetScreen(screenHandle));
    if (screen != nullptr) screen->Init(screenHandle);
    if (AppIsKeyInputMode() != 0) SelectGroup(kFieldGroup, 0);

    const uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    const int faceIndex = record != nullptr && (record[kRecordStatus] & kStatusBit) != 0 ? kStatusFace : character;
    const char* facePath = UiFacePathL(faceIndex);
    face = facePath != nullptr ? UiGetPngTexture(facePath) : nullptr;
    if (screen != nullptr) screen->SetFace(face);

    MenuRenameEditing = 1;
    MenuRenameCharacter = character;
    // Cleared so that the first Edit sees a difference from any non-empty text and replaces the
    // uncut text set below with the cut one.
    std::memset(shownText, 0, sizeof shownText);

    char text[kGamepadTextBytes];
    StartingText(text, sizeof text);
    AppSetTextInput(text);
    UiSetInstanceText(screenHandle, kNameInstance, text);
    UiSetInstanceTextColour(screenHandle, kNameInstance, kNameColour);

    // The store's text entry is optional: without its utilities, the ordinary text input started
    // next still works.
    if (store::Utils* utils = store::Utilities()) utils->ShowGamepadTextInput(0, 0, "ReName", kNameCharacters, text);
    AppStartTextInput();
}

void cReNameMenu::Edit() {
    // Key groups: the direction keys move between the name field and the buttons; in
    // touch mode no group is current and any button press turns key mode on.
    const ButtonState* buttons = AppGetButtonState();
    const uint32_t pressed = buttons != nullptr ? buttons->pressed : 0;
    if (AppIsKeyInputMode() != 0) {
        // The group is read once, so one press moves a single time and cannot jump to the buttons
        // and straight back.
        const int current = CurrentGroup();
        if (current == -1) {
            SelectGroup(kFieldGroup, 0);
        } else if (current == kFieldGroup && (pressed & kDirectionLeftRight) != 0) {
            SelectGroup(kButtonGroup, 0);
            SndPlaySoundById(kSoundMove);
        } else if (current == kButtonGroup && (pressed & kDirectionLeftRight) != 0) {
            SelectGroup(kFieldGroup, 0);
            SndPlaySoundById(kSoundMove);
        }
    } else {
        if (CurrentGroup() != -1) SelectGroup(-1, -1);
        if (pressed != 0) AppSetKeyInputMode(1);
    }

    // What the player typed reaches the screen once it changed; a long text is shown up
    // to the last whole character of its first 32 bytes.
    char typed[kTextInputCapacity] = {};
    AppGetTextInput(typed, kTextInputCapacity - 1);
    char shown[kShownTextBytes + 1] = {};
    const int typedLength = static_cast<int>(strnlen(typed, sizeof typed));
    std::memcpy(shown, typed, static_cast<size_t>(CutAtCharacter(typed, typedLength, kShownTextBytes)));
    // Comparing whole buffers works because both are zero after the text.
    if (std::memcmp(shown, shownText, sizeof shown) != 0) {
        UiSetInstanceText(screenHandle, kNameInstance, shown);
        UiSetInstanceTextColour(screenHandle, kNameInstance, kNameColour);
        std::memcpy(shownText, shown, sizeof shownText);
    }

    int tapScreen = -1, tap = -1;
    if ((UiGetActiveTap(&tapScreen, &tap) & kUiTapEventDecided) != 0 && screen != nullptr &&
        tapScreen == screenHandle) {
        // The text input was already read for this frame, so the default name appears on screen at
        // the next Edit.
        if (tap == screen->GetTapId(kTapDefault)) {
            char name[kGamepadTextBytes];
            DefaultName(name, sizeof name);
            AppSetTextInput(name);
            SelectGroup(kFieldGroup, 0);
        } else if (tap == screen->GetTapId(kTapField)) {
            if (CurrentGroup() == kFieldGroup) SelectGroup(-1, -1);
            AppSetTextInputMax(kNameCharacters);
            AppStartTextInput();
            AppClearInputState();
        } else if (tap == screen->GetTapId(kTapConfirm)) {
            if (shownText[0] != '\0') {
                StoreName();
                SelectGroup(-1, -1);
                auxWord1 = kClose;
            } else {
                // An empty name cannot be taken: back to the field.
                SelectGroup(kFieldGroup, 0);
            }
        }
    }
    // Catches the flag cleared by StoreName, and also by any other code, since the flag is a
    // global.
    if (MenuRenameEditing == 0) auxWord1 = kClose;
}

uint32_t cReNameMenu::Step(const void* paramRecord) {
    if (setupDone == 0) {
        previousInterrupt = cInterrupt::SetCurrent(this);
        // Must come before BuildScreen, which sets kLeave when the screen fails; the switch below
        // then handles that in this same call.
        auxWord1 = kOpen;
        data = MenuGameData::Get();
        optionTree = const_cast<void*>(paramRecord);
        BuildScreen();
        setupDone = 1;
    }
    switch (auxWord1) {
    case kOpen:
        if (quiet != 0) {
            GfxDisableBrightnessOverlay();
            auxWord1 = kEditing;
        } else {
            GfxFadeIn(0, kFadeFrames);
            GfxDisableBrightnessOverlay();
            auxWord1 = kFadingIn;
        }
        break;
    case kFadingIn:
        if (GfxIsFadeFinished() != 0) {
            GfxCancelFade();
            auxWord1 = kEditing;
        }
        break;
    case kEditing: Edit(); break;
    case kClose:
        if (quiet != 0) {
            auxWord1 = kLeave;
        } else {
            GfxFadeOut(0, kFadeFrames);
            auxWord1 = kFadingOut;
        }
        break;
    case kFadingOut:
        if (GfxIsFadeFinished() != 0) auxWord1 = kLeave;
        break;
    case kLeave:
        GfxEnableBrightnessOverlay();
        auxWord1 = quiet != 0 ? kToMainMenu : kToField;
        break;
    default: break;
    }
    WaitFrame(true);
    // Time is up for the whole game: leave at once, the name as it was.
    if (MenuGameData::IsTimerExpired(0)) auxWord1 = kToField;
    // An expired timer overrides every state, quiet included, so it skips the fade-out and returns
    // to the field.
    if ((auxWord1 & 0x8000) == 0) return kRunning;
    cInterrupt::SetCurrent(previousInterrupt);
    AppStopTextInput();
    // Masking drops bit 0x8000 and 0x200 marks the end: kToField gives 0x02000000 and kToMainMenu
    // gives 0x02010000.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16;
}

extern "C" uint32_t MenuRunRename(uint32_t word) {
    cReNameMenu* menu = new cReNameMenu(word & 0xFFFF);
    // The rename menu's parameter record is not read by anything it runs.
    uint32_t next = 0;
    // kRunning, 0x01000000, lies below the accepted range and keeps the loop going; both end words
    // lie inside it. Step waits for a frame itself, which paces the loop.
    do {
        next = menu->Step(nullptr);
    } while (next < 0x02000000 || next > 0x02FFFFFF);
    delete menu;
    return next;
}
