/*
 * Runs the event album, a list of entries that unlock with game progress, each opening a page with
 * title, text and picture. MenuRunEventAlbum creates the menu and calls Step once per frame until
 * the returned word lies in the 0x02 range; the first Step clears video memory and builds the
 * screen. The list's callbacks reach the menu through g_album, which the constructor sets and the
 * destructor clears. An entry stays new until the user moves on from it or leaves, when its album
 * flag is set.
 */
#include "menus/event_album.h"

#include <cstdio>

#include "store/controllers.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "bridges/ui_bridges.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/vblank_tasks.h"
#include "render/fade_controls.h"
#include "screens/common_equ.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// Lies below the range that ends the loop in MenuRunEventAlbum, so returning it means another
// frame.
constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kNever = 0xFFFF;
// These two conditions, used by entries 27 and 64 of the table, are decided here from flags A and
// B and the latch byte instead of by EmuEvalAlbumEntryConditions.
constexpr int kEitherFlagCondition = 91;
constexpr int kBothFlagsCondition = 292;
constexpr int kFlagA = 164, kFlagB = 763;
constexpr uint8_t kLatchEither = 0x01, kLatchBoth = 0x02;
constexpr int kLatchByteOffset = 150;  // in the flag area
// Bases to which the entry number is added: entry 3 has title 8449 and content 8524. The bases
// themselves are the texts shown for a locked entry.
constexpr int kTitleMessage = 8446, kContentMessage = 8521;
constexpr int kRowTapSound = 356;
constexpr uint32_t kScreenPriority = 0x800000;

// Row n for entry n (row 0 unused): condition A, condition B (kNever: none), the small
// face of the list row.
struct AlbumEntry {
    // Either condition is enough to unlock the entry. Only entry 54 has two, 234 and 240; row 0
    // has none and so stays locked.
    uint32_t conditionA, conditionB, face;
};

const AlbumEntry AlbumEntryTable[cEventAlbumMenu::kEntries + 1] = {
    {kNever, kNever, 0}, {1, kNever, 0},    {3, kNever, 0},    {4, kNever, 0},    {7, kNever, 1},
    {10, kNever, 1},     {11, kNever, 4},   {14, kNever, 4},   {20, kNever, 0},   {24, kNever, 5},
    {26, kNever, 0},     {29, kNever, 0},   {32, kNever, 0},   {39, kNever, 1},   {44, kNever, 6},
    {49, kNever, 1},     {55, kNever, 0},   {57, kNever, 5},   {61, kNever, 2},   {63, kNever, 5},
    {65, kNever, 5},     {74, kNever, 2},   {76, kNever, 2},   {79, kNever, 5},   {82, kNever, 2},
    {87, kNever, 5},     {88, kNever, 5},   {91, kNever, 11},  {96, kNever, 5},   {97, kNever, 0},
    {100, kNever, 0},    {104, kNever, 0},  {117, kNever, 0},  {121, kNever, 1},  {131, kNever, 6},
    {141, kNever, 9},    {147, kNever, 1},  {157, kNever, 6},  {160, kNever, 6},  {172, kNever, 0},
    {178, kNever, 0},    {183, kNever, 0},  {186, kNever, 0},  {188, kNever, 0},  {189, kNever, 0},
    {195, kNever, 6},    {202, kNever, 7},  {206, kNever, 7},  {208, kNever, 0},  {211, kNever, 0},
    {217, kNever, 0},    {224, kNever, 6},  {227, kNever, 6},  {230, kNever, 6},  {234, 240, 6},
    {245, kNever, 5},    {251, kNever, 0},  {254, kNever, 4},  {263, kNever, 4},  {267, kNever, 9},
    {269, kNever, 9},    {272, kNever, 9},  {280, kNever, 0},  {289, kNever, 2},  {292, kNever, 11},
    {303, kNever, 3},    {319, kNever, 8},  {321, kNever, 7},  {325, kNever, 10}, {334, kNever, 13},
    {340, kNever, 1},    {343, kNever, 12}, {396, kNever, 6},  {406, kNever, 6},  {415, kNever, 0},
};

// The register writes of the album's display, queued once.
const cReg16SetTask::Record kDisplayRecords[8] = {
    {0x04000000, 0x3740}, {0x04000008, 0x0F09}, {0x04000010, 0},      {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},
};

// The album being shown: the list's callbacks carry no pointer.
cEventAlbumMenu* g_album = nullptr;

MobileFlagView& AlbumFlags() { return cMobileAdditionalParam::GetInstance()->Flags(); }

// Indexes count from 0 as in the list and the album flags; the table, messages and pictures use
// entry number index + 1.
bool ValidIndex(int index) { return (index & 0x8000) == 0 && index >= 0 && index < cEventAlbumMenu::kEntries; }

void SelectCallback(int code, int item, int, int32_t) { MenuEventAlbumSelect(code, item); }
// Fills one item per column from firstItem on. The list is set up with one column, so firstItem 5
// refills item 5 alone.
void RefillCallback(int, int columns, int firstItem, int32_t) {
    for (int item = firstItem; item < firstItem + columns; ++item) MenuEventAlbumFillRow(item);
}

}  // namespace

extern "C" {

// Null while the flag area is absent; callers then read the latches as clear and write nothing.
uint8_t* MenuAlbumLatchByte() {
    uint8_t* area = AlbumFlags().area;
    return area != nullptr ? area + kLatchByteOffset : nullptr;
}

int MenuTestEventFlag(int n) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(static_cast<uint32_t>(n), &address, &mask);
    // An address still 0 after the lookup means there is no bit to read, and the flag counts as
    // clear.
    return address != 0 && (EmuMapRead8(address) & mask) != 0 ? 1 : 0;
}

// A latch bit makes its condition hold even after the event flags have been cleared again; without
// it the flags are tested live.
int MenuAlbumConditionHolds(int condition) {
    const uint8_t* latch = MenuAlbumLatchByte();
    const uint8_t bits = latch != nullptr ? *latch : 0;
    switch (condition) {
    case static_cast<int>(kNever): return 0;
    case kEitherFlagCondition:
        return (bits & kLatchEither) != 0 || MenuTestEventFlag(kFlagA) != 0 || MenuTestEventFlag(kFlagB) != 0;
    case kBothFlagsCondition:
        return (bits & kLatchBoth) != 0 || (MenuTestEventFlag(kFlagA) != 0 && MenuTestEventFlag(kFlagB) != 0);
    // Zero and negative results both count as not holding.
    default: return EmuEvalAlbumEntryConditions(condition) > 0 ? 1 : 0;
    }
}

int MenuAlbumEntryUnlocked(int n) {
    // n is the entry number, and the upper bound is inclusive because the table has one row more
    // than there are entries.
    if (n < 0 || n > cEventAlbumMenu::kEntries) return 0;
    const AlbumEntry& entry = AlbumEntryTable[n];
    return MenuAlbumConditionHolds(static_cast<int>(entry.conditionA)) != 0 ||
                   MenuAlbumConditionHolds(static_cast<int>(entry.conditionB)) != 0
               ? 1
               : 0;
}

// Bits are only ever added. With flag A alone the byte gains 0x01; with A and B set at the same
// time it gains 0x01 and 0x02.
void MenuAlbumLatchFlags() {
    uint8_t* latch = MenuAlbumLatchByte();
    if (latch == nullptr) return;
    const bool a = MenuTestEventFlag(kFlagA) != 0, b = MenuTestEventFlag(kFlagB) != 0;
    if (a || b) *latch |= kLatchEither;
    if (a && b) *latch |= kLatchBoth;
}

// Only flag 0 opens the entry, but the row's tap sound is set for each flag value. Calls made
// while no album exists are ignored.
void MenuEventAlbumSelect(int flag, int index) {
    if (g_album == nullptr) return;
    if (flag == 0) g_album->ShowEntry(index);
    if (g_album->screen != nullptr && g_album->screen->List() != nullptr && ValidIndex(index))
        g_album->screen->List()->SetRowTapSound(index, kRowTapSound);
}

void MenuEventAlbumFillRow(int index) {
    if (g_album != nullptr) g_album->FillRow(index);
}

}  // extern "C"

cEventAlbumMenu::cEventAlbumMenu() { g_album = this; }

cEventAlbumMenu::~cEventAlbumMenu() {
    // Step has normally restored the previous interrupt already; this covers a menu deleted while
    // it is still the current one.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
    // Leaving counts as moving on from the entry shown.
    if (shownIndex >= 0) AlbumFlags().SetAlbumFlag(static_cast<uint32_t>(shownIndex), true);
    // The stored pointer is used only if the handle still leads to the same screen. The listener
    // is cleared first so that no tap is reported to a menu being destroyed.
    if (screen != nullptr && UiGetScreen(screenHandle) == screen) {
        screen->listener = nullptr;
        screen->Release();
    }
    RemoveTouchGuard();
    if (screenHandle > 0 && UiGetScreen(screenHandle) != nullptr) UiDestroyScreen(screenHandle);
    // Another album may have registered itself since, and its pointer must stay.
    if (g_album == this) g_album = nullptr;
}

void cEventAlbumMenu::OnTapExtra(int index) {
    // Bit 15 makes Step leave and the low bits go into its result, so 0x8001 ends up as 0x0201 in
    // the upper half.
    if (index == 0) auxWord1 = 0x8001;
}

void cEventAlbumMenu::FillRow(int index) {
    if (!ValidIndex(index) || screen == nullptr || screen->List() == nullptr) return;
    cUiFlbCommonEventAlbum* list = screen->List();
    const int n = index + 1;
    if (MenuAlbumEntryUnlocked(n) == 0) {
        list->SetRowLocked(index, n);
        return;
    }
    const char* facePath = UiFacePathS(static_cast<int>(AlbumEntryTable[n].face));
    cBaseTexture* face = facePath != nullptr ? UiGetPngTexture(facePath) : nullptr;
    // The album flag means viewed, so a clear flag marks the row as new.
    const bool isNew = AlbumFlags().TestAlbumFlag(static_cast<uint32_t>(index)) == 0;
    list->SetRow(index, n, UiMesLabelById(kTitleMessage + n, 1), face, isNew);
}

// Sets the stored flag even without a screen; the row's mark is updated only if the list exists.
void cEventAlbumMenu::MarkViewed(int index) {
    AlbumFlags().SetAlbumFlag(static_cast<uint32_t>(index), true);
    if (screen != nullptr && screen->List() != nullptr) screen->List()->SetRowNew(index, false);
}

void cEventAlbumMenu::ShowEntry(int index) {
    // Album flags go up to entry 74: anything else is no entry.
    if (!ValidIndex(index)) return;
    const int n = index + 1;
    const bool unlocked = MenuAlbumEntryUnlocked(n) != 0;
    // A locked entry keeps its number n on the page but gets the texts at offset 0 and no picture.
    const int shown = unlocked ? n : 0;
    if (screen != nullptr) {
        cBaseTexture* picture = nullptr;
        if (unlocked) {
            char path[64];
            // Padded to two digits: entry 3 loads SS_03.png.
            std::snprintf(path, sizeof path, "Graphic/Ui/EventAlbum/SS_%02d.png", n);
            picture = UiGetPngTexture(path);
        }
        screen->ShowPage(n, UiMesLabelById(kTitleMessage + shown, 1), UiMesLabelById(kContentMessage + shown, 1),
                         picture);
    }
    // The entry being left is marked, not the one just opened. A locked entry is remembered as -1,
    // so neither this line nor the destructor ever marks it as viewed.
    if (shownIndex >= 0) MarkViewed(shownIndex);
    shownIndex = unlocked ? index : -1;
}

void cEventAlbumMenu::SetupScreens() {
    screenHandle = UiCreateScreen(kScreenId, -1, nullptr, kScreenPriority);
    // The exit request set here is noticed by the same Step call that ran the set-up.
    if (MenuScreenFailed(screenHandle, "event album")) {
        // Nothing could be viewed: back to the main menu as the back button would.
        OnTapExtra(0);
        return;
    }
    screen = dynamic_cast<cUiFlbFieldMenuEventAlbum*>(UiGetScreen(screenHandle));
    if (screen == nullptr) return;
    screen->Init(screenHandle);
    screen->SetUpList(kVisibleRows, 1, kEntries, 1);
    // Fills each row once up front; later refills come through the callback installed below.
    for (int i = 0; i < kEntries; ++i) FillRow(i);
    if (cUiFlbCommonEventAlbum* list = screen->List()) {
        list->selectCallback = SelectCallback;
        list->refillCallback = RefillCallback;
        list->SetSelectMode(2);
        list->SetRowHighlighted(0);
    }
    // Opens the first entry so the page has content from the start. If it is locked, shownIndex
    // stays -1.
    ShowEntry(0);
    SetTouchGuard(screenHandle, "SCISSOR_Ins0001");
    screen->listener = this;
    screen->SetBackEnabled(0, true);
}

void cEventAlbumMenu::Init() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    // The fill value lives in arena storage: the BIOS service reads it by raw address.
    static uint8_t* const zero = EmuHostPtr(EmuArenaAlloc(4, 4));
    const uint32_t source = EmuHostAddress(zero);
    // The count is in 32-bit units, hence the division by 4 of the region's size in bytes.
    MenuHostCpuSet(source, EmuHostAddress(EmuMemory::Vram()),
                   kEmuCpuSetFill | kEmuCpuSet32 | (EmuMemory::Size(EmuRegion::Vram) / 4));
    MenuHostCpuSet(source, EmuHostAddress(EmuMemory::Palette()),
                   kEmuCpuSetFill | kEmuCpuSet32 | (EmuMemory::Size(EmuRegion::Palette) / 4));
    // Must precede SetupScreens, which may request the exit through this very word; clearing it
    // afterwards would lose that request.
    auxWord1 = 0;
    SetupScreens();
    // The task keeps a pointer to the table, which is static and so outlives the queued writes.
    regTask.records = kDisplayRecords;
    regTask.count = 8;
    if (!regTask.IsQueued()) tasks.Append(&regTask);
}

// Runs one frame and returns kRunning or the final word. paramRecord is read in the first call
// only.
uint32_t cEventAlbumMenu::Step(const void* paramRecord) {
    if (setupDone == 0) {
        optionTree = const_cast<void*>(paramRecord);
        Init();
        setupDone = 1;
    }
    if (InputDevicesGet()->IsButtonDown(UiCancelInputSlot(), false) != 0) OnTapExtra(0);
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    WaitFrame(true);
    bool timedOut = false;
    if (MenuGameData::IsTimerExpired(0)) {
        // Replaces a back request made in the same frame, so the expired timer decides the result,
        // and only this way out fades the screen.
        auxWord1 = 0x8000;
        timedOut = true;
    }
    if ((auxWord1 & 0x8000) == 0) return kRunning;
    if (timedOut) {
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    // Bit 15 is dropped and 0x200 forced on, which puts the result in the 0x02 range: 0x8001 with
    // auxWord0 0 gives 0x02010000, and a timeout's 0x8000 gives 0x02000000.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

extern "C" uint32_t MenuRunEventAlbum() {
    cEventAlbumMenu* menu = new cEventAlbumMenu();
    uint32_t next = 0;
    do {
        next = menu->Step(nullptr);
    } while (next < 0x02000000 || next > 0x02FFFFFF);
    // Deleting the menu also marks the last shown entry as viewed and destroys the screen, so it
    // has to wait until the loop is over.
    delete menu;
    return next;
}
