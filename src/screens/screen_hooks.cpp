// Hooks through which game code, the start-up routine, the ending and the menus open,
// poll and close their screens: the staff-roll flashes and face, the event flash, the
// title menu and its corner, the start-up notice, the shop, the maker logo and two
// battle-interface switches. Each keeps its screen in module state; a hook on a screen
// that is not open does nothing and answers 0.
#include "screens/screen_hooks.h"

#include <cstdint>

#include "bridges/ui_bridges.h"
#include "common/hook.h"
#include "store/display.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "render/fade_controls.h"
#include "render/palette_effects.h"
#include "screens/battle_switches.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/logo.h"
#include "screens/notice.h"
#include "screens/screen_factories.h"
#include "screens/screen_panels.h"
#include "screens/shop_screen.h"
#include "screens/staffroll_flash.h"
#include "screens/staffroll_screens.h"
#include "screens/title_screens.h"
#include "sound/sound_bridge.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// Flash n opens row 278 + n, so the fifteen flashes take rows 278 to 292 in a row and share their
// numbering with kFlashNames.
constexpr int kFirstStaffrollFlashRow = 278;
constexpr int kStaffrollFlashCount = 15;
constexpr int kStaffrollNameMessage = 6117;
constexpr int kNameBytes = 27;  // a character name entry
constexpr int kStaffrollFaceRow = 144;
constexpr int kEventFlashRow = 275;
constexpr int kNoticeFrameRow = 37;
constexpr int kNoticeRow = 260;
constexpr int kLogoRow = 64;
constexpr uint32_t kNoticePriority = 0x800003;
constexpr uint32_t kTitlePriority = 0x801000;
constexpr int kTitleGroup = 1;
constexpr uint32_t kTitleRequestBits = 0x02000201;  // the menu request's operand byte
constexpr uint32_t kShopPriority = 0x818002;

// A handle of -1 means no flash is kept. The names point at the literals of kFlashNames, so
// nothing here is owned or freed.
struct StaffrollFlash {
    int handle = -1;
    const char* names[2] = {};
} staffrollFlash;
int staffrollFaceHandle = -1;
int eventFlashHandle = -1;
// The text screen is a child of the frame, so both handles are kept and closed together. The kind
// outlives them: UiNoticeClose leaves it, and it goes back to 0 in UiResetScreenHookState.
struct Notice {
    int frame = -1;
    int screen = -1;
    int kind = 0;
} notice;
int logoHandle = -1;
int titleHandle = -1;
int shopHandle = -1;
// constinit makes the hook ready before any start-up code runs, so the list object below can refer
// to it whatever the order of initialisation.
constinit Hook<void(int on)> battleTutorialRequestSink{"UiSetBattleTutorialRequestSink"};
const HookList kBattleTutorialRequestHook{battleTutorialRequestSink};
// The corner screen the corner hooks work on; nothing in the program sets it.
cUiFlbTitleRightBottomCorner* titleCorner = nullptr;

// The name labels of staff-roll flash n: none, one or two.
struct FlashNames {
    const char* first;
    const char* second;
};
// The index is the flash number and the array length is fixed to kStaffrollFlashCount, so an added
// flash needs both a row here and a higher count. Flashes 0, 13 and 14 have no label.
constexpr FlashNames kFlashNames[kStaffrollFlashCount] = {
    {nullptr, nullptr},
    {"MES_CC_ENDING_NAME08_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME06_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME02_Ins0000", "MES_CC_ENDING_NAME03_Ins0000"},
    {"MES_CC_ENDING_NAME09_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME13_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME07_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME01_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME00_Ins0000", "MES_CC_ENDING_NAME05_Ins0000"},
    {"MES_CC_ENDING_NAME04_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME12_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME11_Ins0000", nullptr},
    {"MES_CC_ENDING_NAME10_Ins0000", nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};

// The lookup turns a flag number into the address of a byte and a mask within it. The flag counts
// as set when the masked byte is not zero.
bool EventFlagSet(uint32_t flag) {
    uint32_t address = 0;
    uint32_t mask = 0;
    EmuGetEventFlagBit(flag, &address, &mask);
    return (EmuMapRead8(address) & mask) != 0;
}

// Names 12 and 13 take the ending's name text until their event flag is set.
void TakeEndingName(int kind) {
    // Other kinds return before any text is read, so only names 12 and 13 can change here: 12 is
    // guarded by flag 764 and 13 by flag 765.
    uint32_t flag = 0;
    if (kind == 12)
        flag = 764;
    else if (kind == 13)
        flag = 765;
    else
        return;
    char text[128] = {};
    UiMesGetText(kStaffrollNameMessage, text, sizeof text);
    // SetName cuts at the last whole UTF-8 character that fits the 27-byte entry.
    if (!EventFlagSet(flag)) cMobileAdditionalParam::GetInstance()->Names().SetName(kind, text, kNameBytes);
}

// A kept handle counts while its screen lives: a screen destroyed by anyone else is closed.
bool Alive(int handle) { return handle > 0 && UiGetScreen(handle) != nullptr; }

// A screen can be without a drawer, so both pointers are tested before the request is stored on
// the drawer.
void ClearDepthBeforeDrawing(cUiFlbBase* screen) {
    if (screen != nullptr && screen->Drawer() != nullptr) screen->Drawer()->clearDepth = 1;
}

// The screen is looked up again on each call instead of keeping a pointer, so a title destroyed
// elsewhere gives null and not a dangling pointer. Null also answers a screen of another class,
// which is how callers notice that creation failed.
cUiFlbTitleMenu* Title() { return Alive(titleHandle) ? dynamic_cast<cUiFlbTitleMenu*>(UiGetScreen(titleHandle)) : nullptr; }
cUiFlbShop* Shop() { return Alive(shopHandle) ? dynamic_cast<cUiFlbShop*>(UiGetScreen(shopHandle)) : nullptr; }

// The added entries in a one-column pad group, the cursor on the first. The entries stand
// one above the other and the title presentation takes left and right for its own groups,
// so up and down walk them.
void SelectTitleEntries(const cUiFlbTitleMenu& title) {
    // Until SetGroup takes it, the new group belongs to this function. When there is no controller
    // it must be deleted here, and deleting a null group is harmless.
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupTable* group = UiNewTapGroupTable(1, 1);
    if (ctrl == nullptr || group == nullptr) {
        delete group;
        return;
    }
    // Slots holding -1 have no tap and are passed over, so cursor positions run without gaps. A
    // position is therefore a place among the shown entries, not an entry number.
    for (int32_t tap : title.taps)
        if (tap != -1) group->AddEntry(title.handle, tap);
    // The group has to be stored under its number before that number can be selected with the
    // cursor at 0.
    ctrl->SetGroup(kTitleGroup, group);
    ctrl->SelectGroup(kTitleGroup, 0);
}

}  // namespace

extern "C" {

// While one flash lives, a further open does nothing, even for another n, so the current one has
// to be closed first. The kind is separate from n: it only chooses whether an ending name is
// stored, and that happens after the screen has been made.
void UiStaffrollFlashOpen(int n, int kind) {
    if (Alive(staffrollFlash.handle)) return;
    // Rows past the last flash are other screens.
    if (n < 0 || n >= kStaffrollFlashCount) return;
    // Success is judged by finding the screen, not by the handle's value. The handle is stored
    // only after that, so a failed open leaves the kept state as it was.
    int handle = EmuOpenUiScreen(kFirstStaffrollFlashRow + n);
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return;
    staffrollFlash.handle = handle;
    ClearDepthBeforeDrawing(screen);
    staffrollFlash.names[0] = kFlashNames[n].first;
    staffrollFlash.names[1] = kFlashNames[n].second;
    screen->SetScale(1.0f, 1.0f);
    TakeEndingName(kind);
    // Null entries are skipped: flash 3 marks two labels, flash 1 marks one and flash 0 marks
    // none.
    for (const char* name : staffrollFlash.names)
        if (name != nullptr && screen->Layout() != nullptr) screen->Layout()->SetInstanceTextFollowsColour(name, 1);
    // The layouts of these five flashes hold a Japanese and a US name picture. Exactly one is
    // shown, by language 0 or any other, and both are set each time so that the layout's own
    // default does not matter.
    if (n == 2 || n == 3 || n == 7 || n == 8 || n == 11) {
        bool japanese = UiMesLanguage() == 0;
        if (japanese) {
            screen->ShowInstance("IMG_JPNname_Ins0000");
            screen->HideInstance("IMG_USname_Ins0000");
        } else {
            screen->HideInstance("IMG_JPNname_Ins0000");
            screen->ShowInstance("IMG_USname_Ins0000");
        }
    }
}

// This has to be called repeatedly while the flash plays, as it acts only once the last frame is
// reached. With 60 frames, numbered 0 to 59, it pauses at frame 59, so the final picture stays
// until the flash is closed.
void UiStaffrollFlashHoldEnd() {
    cUiFlbBase* screen = staffrollFlash.handle >= 0 ? UiGetScreen(staffrollFlash.handle) : nullptr;
    if (screen == nullptr) return;
    if (screen->GetCurrentFrame() >= screen->GetFrameCount() - 1) screen->SetPaused(true);
}

// The labels are forgotten at once, but the handle is kept when the close call answers 0. A later
// call can then try again, and a flash that still lives keeps blocking a new open.
void UiStaffrollFlashClose() {
    if (staffrollFlash.handle < 0) return;
    int closed = EmuCloseUiScreen(staffrollFlash.handle);
    staffrollFlash.names[0] = staffrollFlash.names[1] = nullptr;
    if (closed != 0) staffrollFlash.handle = -1;
}

void UiStaffrollFaceOpen(int face) {
    if (Alive(staffrollFaceHandle)) return;
    int handle = UiCreateScreen(kStaffrollFaceRow, -1, nullptr, 0x800000);
    if (handle <= 0) return;
    // The handle is kept before the class is checked, so UiStaffrollFaceClose can destroy the
    // screen even if the cast gives null and no face is set.
    staffrollFaceHandle = handle;
    if (auto* screen = dynamic_cast<cUiFlbStaffrollFace*>(UiGetScreen(handle))) screen->SetFace(handle, face);
}

void UiStaffrollFaceClose() {
    if (staffrollFaceHandle < 0) return;
    UiDestroyScreen(staffrollFaceHandle);
    staffrollFaceHandle = -1;
}

// The overlay colour is read once, at opening. Later changes reach the flash through
// UiEventFlashSetColor, and both give it full alpha of 255.
void UiEventFlashOpen() {
    if (Alive(eventFlashHandle)) return;
    int handle = EmuOpenUiScreen(kEventFlashRow);
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return;
    eventFlashHandle = handle;
    ClearDepthBeforeDrawing(screen);
    // The flash takes the renderer's event colour: overlay colour A.
    const uint8_t* colourA = GfxGetOverlayColours();
    screen->SetColour(colourA[0], colourA[1], colourA[2], 255);
}

// The caller must pass at least three bytes; a null pointer or a closed flash leaves the colour
// alone.
void UiEventFlashSetColor(const uint8_t* rgb) {
    cUiFlbBase* screen = eventFlashHandle >= 0 ? UiGetScreen(eventFlashHandle) : nullptr;
    if (screen == nullptr || rgb == nullptr) return;
    screen->SetColour(rgb[0], rgb[1], rgb[2], 255);
}

void UiEventFlashSetPos(int x, int y) {
    cUiFlbBase* screen = eventFlashHandle >= 0 ? UiGetScreen(eventFlashHandle) : nullptr;
    // The screen's origin lies 48 left of and 96 above the given point, so (160, 120) places it at
    // (112, 24).
    if (screen != nullptr) screen->SetPosition(x - 48, y - 96);
}

void UiEventFlashClose() {
    if (eventFlashHandle < 0) return;
    EmuCloseUiScreen(eventFlashHandle);
    eventFlashHandle = -1;
}

// The frame comes first because the text screen hangs on one of its instances. If the text screen
// fails, the frame is still kept and UiNoticeClose removes it. Either one alive is enough to
// refuse a second open.
void UiNoticeOpen() {
    if (Alive(notice.frame) || Alive(notice.screen)) return;
    int frame = UiCreateScreen(kNoticeFrameRow, -1, nullptr, kNoticePriority);
    if (frame <= 0) return;
    notice.frame = frame;
    int screen = UiCreateScreen(kNoticeRow, frame, "COMMON_Common_Field_Win_Mes_Ins0005", kNoticePriority);
    if (screen > 0) notice.screen = screen;
}

// The kind is stored even without a screen, but the texts are written only to an open one, and
// UiNoticeOpen does not write them. Call this after opening. The static cast relies on kNoticeRow
// making a cUiFlbCommonSaveDataDamage.
void UiNoticeSetKind(int kind) {
    notice.kind = kind;
    cUiFlbBase* screen = notice.screen >= 0 ? UiGetScreen(notice.screen) : nullptr;
    if (screen != nullptr) static_cast<cUiFlbCommonSaveDataDamage*>(screen)->SetKind(kind);
}

int UiNoticeGetKind() { return notice.kind; }

// Bit 0 of the touch state confirms the notice, except for kind 2, which answers 0 whatever is
// touched. Whether a notice is open is not tested, so the answer has meaning only while one is
// shown.
int UiNoticeIsConfirmed() {
    return (AppGetTouchState(0) & 1) != 0 && notice.kind != kUiNoticeNotWritten ? 1 : 0;
}

// The text screen is destroyed before the frame it hangs on, and both handles are cleared so that
// a second close does nothing.
void UiNoticeClose() {
    if (notice.screen >= 0) UiDestroyScreen(notice.screen);
    if (notice.frame >= 0) UiDestroyScreen(notice.frame);
    notice.screen = notice.frame = -1;
}

// Creation, entries and volumes are handled only when no title lives. The fade, map and hint
// resets and the tap group are done on each call, so opening again keeps the screen but puts the
// cursor back on the first entry.
void UiTitleOpen() {
    GfxDisableFadeLayer();
    UiNaviMapResetSize();
    UiNaviHintResetMode();
    if (Title() == nullptr) {
        UiDropWindowLayouts();
        UiSetColourSource(2);
        titleHandle = UiCreateScreen(cUiFlbTitleMenu::kScreenId, -1, nullptr, kTitlePriority);
        if (cUiFlbTitleMenu* title = Title()) {
            // Bit 1 adds entry 0 and bit 0 adds entry 2, while 1 and 3 are always added. A request
            // of 3 gives entries 0, 1, 2, 3 and a request of 0 gives 1, 3. The calls go in rising
            // order, which is the order of the menu.
            const uint8_t request = EmuMapRead8(kTitleRequestBits);
            title->ShowFooter();
            if (request & 2) title->AddEntry(0);
            title->AddEntry(1);
            if (request & 1) title->AddEntry(2);
            title->AddEntry(3);
        }
        SndSetMusicVolume(AppVolumeFactor(0));
        SndSetEffectVolume(AppVolumeFactor(0));
    }
    if (const cUiFlbTitleMenu* title = Title()) SelectTitleEntries(*title);
}

// The screen and its handle are read before titleHandle is cleared, because Title() depends on it.
// The handle is cleared even if the screen is already gone. Tap groups go before the screen whose
// taps they hold, and Release must come before the destroy, after which the pointer is dead.
void UiTitleClose() {
    cUiFlbTitleMenu* title = Title();
    const int handle = titleHandle;
    titleHandle = -1;
    if (title == nullptr) return;
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    UiTitleCornerClose();
    title->Release();
    UiDestroyScreen(handle);
    UiDropWindowLayouts();
}

int UiTitleGetChoice() {
    const cUiFlbTitleMenu* title = Title();
    return title != nullptr ? title->GetVisibleRow() : 0;
}

int UiTitleGetState() {
    const cUiFlbTitleMenu* title = Title();
    return title != nullptr ? title->state : 0;
}

void UiTitleSetCursor(int entry) {
    if (Title() != nullptr) UiTitleMenuSetCursor(entry);
}

void UiTitleEnableInput() {
    if (cUiFlbTitleMenu* title = Title()) title->EnableInput(false);
}

void UiTitleDisableInput() {
    if (cUiFlbTitleMenu* title = Title()) title->DisableInput(false);
}

void UiTitleCornerClose() {
    if (titleCorner == nullptr) return;
    titleCorner->Release();
    // The handle is read from the screen itself, so the pointer is cleared only after the destroy
    // call.
    UiDestroyScreen(titleCorner->handle);
    titleCorner = nullptr;
}

int UiTitleCornerSelected() { return titleCorner != nullptr && titleCorner->lastDecided >= 0 ? 1 : 0; }

int UiTitleCornerIsFirst() {
    // A cleared selection is -1. Testing for 0 or more first keeps it from matching a tap slot
    // that also holds -1.
    return titleCorner != nullptr && titleCorner->lastDecided >= 0 && titleCorner->lastDecided == titleCorner->taps[0] ? 1 : 0;
}

int UiTitleCornerIsSecond() {
    return titleCorner != nullptr && titleCorner->lastDecided >= 0 && titleCorner->lastDecided == titleCorner->taps[1] ? 1 : 0;
}

void UiTitleCornerClearSelection() {
    if (titleCorner != nullptr) titleCorner->lastDecided = -1;
}

void UiTitleCornerSetButton(int enabled, int index) {
    if (titleCorner != nullptr) titleCorner->SetButtonState(enabled, index);
}

// A shop that is already open keeps its own number, but the menu icon and the navigation hint are
// closed on each call. The number is stored before Init so that Init can use it.
void UiShopOpen(int shop) {
    if (Shop() == nullptr) {
        shopHandle = UiCreateScreen(cUiFlbShop::kScreenId, -1, nullptr, kShopPriority);
        if (cUiFlbShop* screen = Shop()) {
            screen->shopNumber = static_cast<uint32_t>(shop);
            screen->Init();
        }
    }
    UiFieldMenuIconClose();
    UiNaviHintClose();
}

void UiShopSetData(const cShopMenu* record) {
    if (cUiFlbShop* shop = Shop()) shop->SetShopRecord(record);
}

// A closed shop also answers 0, so 0 alone does not prove that the player is still shopping;
// UiShopHandle tells the two apart.
int UiShopGetResult() {
    const cUiFlbShop* shop = Shop();
    return shop != nullptr ? shop->closeRequest : 0;
}

int UiShopHandle() { return Shop() != nullptr ? shopHandle : -1; }

// As with the title, the pointer is taken before the handle is cleared, and the screen is released
// before it is destroyed.
void UiShopClose() {
    cUiFlbShop* shop = Shop();
    const int handle = shopHandle;
    shopHandle = -1;
    if (shop == nullptr) return;
    shop->Release();
    UiDestroyScreen(handle);
}

// Each call makes a new screen and replaces the kept handle without closing the earlier one. The
// handle also stays here after the screen is destroyed, so call this once for each destroy.
void UiLogoOpen() { logoHandle = UiCreateScreen(kLogoRow, -1, nullptr, 1); }

int UiLogoGetHandle() { return logoHandle; }

void UiSetBattleTutorialRequest(int flag) {
    battleTutorialRequestSink(flag != 0 ? 1 : 0);
}

void UiSetBattleTutorialRequestSink(void (*sink)(int on)) { battleTutorialRequestSink = sink; }

// This forgets handles and destroys nothing, so a screen still alive would be left without an
// owner here. The tutorial request sink is not touched.
void UiResetScreenHookState() {
    staffrollFlash = {};
    staffrollFaceHandle = eventFlashHandle = logoHandle = titleHandle = shopHandle = -1;
    titleCorner = nullptr;
    notice = {};
}

int UiIsNewBattleLayout() {
    return cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout() != 0 ? 1 : 0;
}

}  // extern "C"
