// The touch item menu.
#include "menus/item_menu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "store/rom_views.h"
#include "screens/shop_widgets.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

// An id's place in this table is its rank in a sorted inventory. MenuArrangeInventory writes the
// full count of an id each time it meets it here, so an id listed twice would be handed out twice.
// Ids index arrays of kItemIds entries and must stay below 512. Entries equal to kMenuEmptyItem
// are skipped, and held ids missing from the table go behind the listed ones.
extern "C" const uint16_t ItemArrangeOrder[288] = {
    232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 251, 244, 248, 245, 249, 250, 252, 253,
    254, 246, 247, 231, 65,  66,  67,  171, 172, 173, 174, 175, 0,   1,   2,   3,   4,   5,   6,   7,
    8,   257, 9,   37,  38,  39,  40,  41,  42,  259, 270, 10,  13,  14,  15,  18,  22,  21,  24,  27,
    26,  28,  11,  12,  16,  17,  19,  20,  23,  25,  256, 262, 29,  30,  31,  32,  33,  34,  35,  266,
    260, 36,  43,  44,  45,  46,  47,  48,  49,  50,  258, 52,  53,  54,  55,  56,  57,  58,  59,  60,
    263, 51,  61,  62,  63,  64,  264, 68,  69,  70,  71,  73,  72,  74,  75,  76,  268, 77,  78,  80,
    79,  265, 81,  82,  83,  84,  85,  86,  87,  88,  89,  261, 102, 90,  91,  92,  93,  95,  96,  97,
    98,  94,  99,  100, 103, 104, 101, 105, 107, 109, 110, 113, 114, 120, 115, 119, 125, 123, 267, 106,
    108, 117, 112, 121, 127, 128, 111, 116, 118, 122, 124, 126, 129, 130, 131, 141, 142, 146, 134, 138,
    144, 150, 147, 162, 139, 153, 156, 133, 136, 145, 151, 157, 158, 159, 160, 161, 132, 135, 137, 140,
    143, 148, 149, 152, 154, 155, 170, 169, 168, 166, 164, 165, 163, 167, 202, 205, 217, 226, 176, 227,
    195, 225, 215, 177, 179, 229, 180, 188, 192, 218, 203, 213, 184, 196, 199, 200, 207, 208, 209, 210,
    212, 223, 269, 178, 181, 182, 183, 185, 187, 189, 193, 194, 198, 201, 219, 221, 190, 197, 204, 206,
    211, 214, 216, 220, 222, 228, 186, 191, 224, 230, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255,
};

namespace {

// The top byte 0x01 keeps the loop of MenuRunToEnd going, which stops on 0x02.
constexpr uint32_t kRunning = 0x01000000;
constexpr int kItemIds = 512;  // 9-bit item ids
constexpr int kMaxCount = 99;
constexpr int kColumns = 3;
constexpr int kVisibleRows = 6;
constexpr int kFadeFrames = 16;
// A fade that never reports its end (no fade manager) holds the menu no longer than this.
constexpr int kFadeWaitLimit = 4 * kFadeFrames;
constexpr int kSoundMove = 356, kSoundRefused = 358, kSoundUsed = 338;
constexpr int kSubstituteFace = 15;
constexpr uint32_t kPadWakeMask = 0xF3;
constexpr const char* kHelpLine = "MES_LT_h_itm2_mes_Ins0000";
constexpr int kListGroup = cUiFlbFieldMenuItem::kListGroup;
constexpr int kTabGroup = cUiFlbFieldMenuItem::kTabGroup;
constexpr int kTabSwitchGroup = cUiFlbFieldMenuItem::kTabSwitchGroup;
constexpr int kLeftPanelGroup = 3, kRightPanelGroup = 4;
// Cursor-memory bytes: list column, list row, list top row, rare-list position.
constexpr int kMemColumn = 3, kMemRow = 4, kMemTop = 5, kMemRare = 6;

// The top row a list opens at so that the entry's row shows: the first page, or for an entry
// below it the page whose last row holds the entry, as the pad going down brings it there.
int TopRowShowing(int entry) { return std::max(0, entry / kColumns - (kVisibleRows - 1)); }

// The status that each item cures, for the target the panel proposes first.
int TargetStatusMask(int item) {
    // These masks must agree with the status tests in PreviewOnTarget for the same items, or the
    // panel would propose a member the item does nothing for. The 0x65 of item 245 is 0x40, 0x20,
    // 0x04 and 0x01 together, so it covers what items 244, 248, 242 and 243 cure one by one.
    switch (item) {
    case 240: return 0x80;
    case 241: return 0x02;
    case 242: return 0x04;
    case 243: return 0x01;
    case 244: return 0x40;
    case 245: return 0x65;
    case 248: return 0x20;
    default: return 0;
    }
}

// An answer of -1 stands for no item found. The menu then hides the list cursor and puts the pad
// on the tabs.
bool InventoryHoldsItems() { return cUiFlbCommonSellItem::FirstSellable() != -1; }

// Writes one id as stacks of at most 99 from position next on: a total of 150 gives 99 and 51 and
// moves next by two. The caller's next is advanced by reference, so the runs of successive ids
// join without gaps. A total of 0 writes nothing, and writing stops at the end of the inventory.
void WriteRun(int& next, int item, int total) {
    while (total > 0 && next < kMenuInventorySlots) {
        const int n = std::min(total, kMaxCount);
        AppSetInventoryEntry(next++, item, n);
        total -= n;
    }
}

}  // namespace

// ---------------------------------------------------------------------------- inventory

extern "C" void MenuArrangeInventory() {
    // Counts by 9-bit id, added together: one id held in several positions is kept whole.
    int counts[kItemIds] = {};
    std::vector<int> unlisted;  // held ids the order does not list, as first held
    bool listed[kItemIds] = {};
    for (uint16_t id : ItemArrangeOrder)
        if (id != kMenuEmptyItem) listed[id] = true;
    for (int p = 0; p < kMenuInventorySlots; ++p) {
        // The mask keeps the id inside the two arrays of 512 entries.
        const int id = AppGetInventoryItem(p) & (kItemIds - 1);
        const int count = AppGetInventoryCount(p);
        if (id == kMenuEmptyItem || count == 0) continue;
        // The count is still 0 the first time an id turns up, so an unlisted id enters the vector
        // once however many positions hold it.
        if (!listed[id] && counts[id] == 0) unlisted.push_back(id);
        counts[id] += count;
    }
    // Splitting at 99 never needs more positions than the counts came from.
    int next = 0;
    // Writing starts after the whole inventory has been counted, since the runs overwrite the
    // positions just read. Stacks of 60 and 50 of one id add up to 110 and come back as 99 and 11.
    for (uint16_t id : ItemArrangeOrder)
        if (id != kMenuEmptyItem) WriteRun(next, id, counts[id]);
    for (int id : unlisted) WriteRun(next, id, counts[id]);
    // The positions behind the last run still hold their old entries, so they are emptied;
    // otherwise merged or moved items would show twice.
    for (; next < kMenuInventorySlots; ++next) AppSetInventoryEntry(next, kMenuEmptyItem, 0);
}

// Searches from the end, so gaps inside the inventory still count as rows. With position 7 the
// last one filled, the answer is 7 / 3 + 1 = 3. An empty inventory gives 0, which the callers
// raise to at least the six visible rows.
extern "C" int MenuInventoryRowCount() {
    for (int p = kMenuInventorySlots - 1; p >= 0; --p)
        if (InventorySlotRef(p).GetCount() != 0) return p / kColumns + 1;
    return 0;
}

// Blocks until the menu ends and answers its end word. Mode 1 opens the wager list; other values
// open the normal item list.
extern "C" uint32_t MenuRunItem(int mode) { return MenuRunToEnd<cItemMenu>(mode); }

extern "C" void MenuClearVram5400() {
    // One zero word in arena storage is the source of the whole fill. It is allocated on the first
    // call and used again on later ones.
    static uint32_t* const zero = static_cast<uint32_t*>(static_cast<void*>(EmuHostPtr(EmuArenaAlloc(4, 4))));
    *zero = 0;
    constexpr uint32_t kBytes = 0x600;
    // The fill counts in 32-bit units, so 0x600 bytes are 384 words and the cleared range is
    // 0x5400 to 0x59FF. The fill flag makes the copy read the same source word throughout; without
    // it the copy would run past the single word allocated.
    MenuHostCpuSet(EmuHostAddress(zero), EmuHostAddress(EmuMemory::Vram() + 0x5400),
                   kEmuCpuSetFill | kEmuCpuSet32 | kBytes / 4);
}

// The colosseum opponent's picture of the handheld-style item menu, on background 1:
// its screen map (0x06007000), its tiles from tile 384 of its character block
// (0x0600C000) and palette 14 of the current menu's palette buffer.
extern "C" void MenuDrawMonsterPicture(int picture) {
    constexpr uint32_t kRecords = 0x086E7004;      // 6 bytes a picture
    constexpr uint32_t kPaletteBase = 0x086E7002;  // halfword: palettes' offset from kRecords
    constexpr uint32_t kRowMasks = 0x086EAA90;
    constexpr uint32_t kTiles = 0x0858FF64;
    constexpr uint32_t kMap = 0x06007000, kFirstTile = 0x0600C000 + 384 * 32;
    constexpr int kMapEntries = 1024;
    // A negative number leaves map, tiles, palette and scroll as they were.
    if (picture < 0) return;
    // The whole 32 by 32 map is reset first, so cells left over from an earlier picture and cells
    // the row masks leave out hold the same entry.
    for (int e = 0; e < kMapEntries; ++e) EmuMapWrite16(kMap + 2u * static_cast<uint32_t>(e), 0x00DF);

    const uint32_t record = kRecords + 6u * static_cast<uint32_t>(picture);
    const int tile = MenuRomHalf(record);
    // Several values share this halfword: bit 0 chooses the 16-column form, bit 1 a palette of 8
    // colours, and the bits from 4 up give the palette's byte offset.
    const int word = MenuRomHalf(record + 2);
    const int maskOffset = MenuRomHalf(record + 4);
    const bool wide = (word & 1) != 0;
    const int rows = wide ? 16 : 8;
    int n = 0;
    int widest = 0;
    int nonEmpty = 0;
    for (int row = 0; row < rows; ++row) {
        const uint32_t at = kRowMasks + static_cast<uint32_t>(maskOffset) + static_cast<uint32_t>(wide ? 2 * row : row);
        // A narrow picture has one mask byte a row, moved to the upper half so that the column
        // loop serves both forms. A byte of 0xC0 becomes 0xC000 and marks columns 0 and 1.
        const int mask = wide ? MenuRomHalf(at) : MenuRomByte(at) << 8;
        if (mask != 0) ++nonEmpty;
        int bits = 0;
        for (int column = 0; column < 16; ++column) {
            if ((mask >> (15 - column) & 1) == 0) continue;
            // Tiles are numbered in the order the set bits are met, so the stored picture needs no
            // tiles for its gaps. The third set bit has n = 2 and writes 386 with palette 14,
            // which is 0xE182.
            EmuMapWrite16(kMap + 2u * static_cast<uint32_t>(32 * row + column), static_cast<uint32_t>((384 + n) | 0xE000));
            ++n;
            ++bits;
        }
        // A row whose first column is empty counts one more, since its tiles begin further right:
        // mask 0x7800 has four bits and measures 5. The widest row sets the horizontal scroll
        // below.
        widest = std::max(widest, bits + ((mask & 0x8000) == 0 ? 1 : 0));
    }
    // Exactly the n tiles placed in the map are copied, 32 bytes each. The record's tile number
    // counts in units of 16 bytes, unlike the tile numbers in the map.
    for (int k = 0; k < 32 * n; ++k)
        EmuMapWrite8(kFirstTile + static_cast<uint32_t>(k), static_cast<uint32_t>(MenuRomByte(kTiles + 16u * static_cast<uint32_t>(tile) + static_cast<uint32_t>(k))));

    // The colours go into the buffer of the object that is current now, so the menu must have made
    // itself current first. With no such object or buffer the picture is drawn without its palette
    // being set.
    if (auto* menu = dynamic_cast<cBase*>(cInterrupt::Current()); menu != nullptr && menu->palette != nullptr) {
        // Dividing and multiplying by 16 drops the flag bits from the offset: 0x0123 gives 0x0120.
        // Entry 224 below is the first of palette 14, at 16 colours a palette.
        const uint32_t source = kRecords + static_cast<uint32_t>(MenuRomHalf(kPaletteBase)) + static_cast<uint32_t>(word / 16 * 16);
        const int colours = (word & 2) != 0 ? 8 : 16;
        for (int c = 0; c < colours; ++c) menu->palette[224 + c] = static_cast<uint16_t>(MenuRomHalf(source + 2u * static_cast<uint32_t>(c)));
    }
    // Some pictures need their own vertical correction; a larger value raises the picture on the
    // screen.
    int adjust = 0;
    switch (picture) {
    case 43:
    case 236: adjust = 24; break;
    case 188:
    case 247: adjust = 8; break;
    case 220:
    case 251: adjust = 16; break;
    case 242: adjust = -2; break;
    default: break;
    }
    // Scroll grows by half a tile for each column and a full tile for each row. For a picture
    // starting at the corner of a 256-pixel map, this holds its centre at x = 60 (256 - 196) and
    // its lower edge at y = 104 (256 - 152), whatever its size; adjust then shifts that edge.
    EmuMapWrite16(0x04000014, static_cast<uint32_t>(widest * 4 + 196) & 0xFFFF);
    EmuMapWrite16(0x04000016, static_cast<uint32_t>(nonEmpty * 8 + 152 + adjust) & 0xFFFF);
}

// ---------------------------------------------------------------------------- life cycle

cItemMenu::cItemMenu(int mode) : gameData_(MenuGameData::Get()), mode_(mode == 1 ? 1 : 0) {
    // The starting state also tells CreateScreens which kind of screen to build, so it must be set
    // before the first Step.
    SetStateWord(mode_ == 1 ? kItemMenuWager : kItemMenuOpenList);
    // The wager list answers back requests from the start, while the normal menu begins to do so
    // in EnterUseList.
    backRequest_ = mode_ == 1 ? 1 : 0;
}

cItemMenu::~cItemMenu() {
    if (cUiFlbFieldMenuItem* screen = Screen()) {
        // List reports find the menu through this pointer (see OfScreen), so with it null a late
        // report does nothing. It must be cleared while the screen still exists.
        screen->listener = nullptr;
        // A selector that meanwhile reports to another object keeps its listener.
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which); select != nullptr && select->listener == this)
                select->listener = nullptr;
        if (cUiFlbCommonItem* list = screen->ItemList()) {
            list->selectCallback = nullptr;
            list->refillCallback = nullptr;
            list->windowCallback = nullptr;
        }
        screen->Release();
    }
    SetScreen(nullptr);
    // The handle is -1 when no screen was made or when CreateScreens gave it up.
    if (screenHandle_ >= 0) UiDestroyScreen(screenHandle_);
    HideTitleText();
    // Leave has already put the previous object back at a normal end. This covers a menu deleted
    // while it is still running, which would otherwise leave a dangling current object.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
}

// Runs one frame through a chain of phases: 0 and 1 fade the wager list in, 2 runs the states, 3
// and 4 fade out and 5 leaves. A state sets bit 15 of the state word to leave; phase 2 turns that
// into the right closing phase. Each call waits for one frame, including the last.
uint32_t cItemMenu::Step() {
    if (setupDone == 0) {
        setupDone = 1;
        Start();
    }
    AppUpdateKeyRepeat();
    // The cancel button takes the same path as a tap on the back tab, so both follow the rules in
    // OnTab.
    if (InputDevices* input = InputDevicesGet(); input != nullptr && input->IsButtonDown(UiCancelInputSlot(), true) != 0)
        OnTab(0);
    UpdatePadMode();

    switch (fadePhase_) {
    case 0:
        GfxFadeIn(0, kFadeFrames);
        OpenWagerList(position_, 0);
        if (cUiFlbCommonItem* list = List()) {
            list->SetCursor(0);
            list->SetLocked(true);
        }
        fadeFrames_ = 0;
        fadePhase_ = 1;
        break;
    case 1:
        if (cUiFlbCommonItem* list = List()) list->SetLocked(false);
        // The counter moves on only while the fade is unfinished. With the limit at 64, the 65th
        // unfinished check ends the wait.
        if (GfxIsFadeFinished() != 0 || ++fadeFrames_ > kFadeWaitLimit) fadePhase_ = 2;
        break;
    case 2:
        // A back request uses up the frame's turn, answered or refused, so a state it has just set
        // first runs in the next frame.
        if (!HandleBackRequest()) RunState();
        // The wager list fades out before it leaves, except for an ending state whose low seven
        // bits are 12, which goes to phase 5 at once. The normal menu skips the fade as well.
        if ((StateWord() & 0x8000) != 0)
            fadePhase_ = mode_ == 1 && (StateWord() & 0x7F) != 12 ? 3 : 5;
        break;
    case 3:
        GfxFadeOut(0, kFadeFrames);
        fadeFrames_ = 0;
        fadePhase_ = 4;
        break;
    case 4:
        if (GfxIsFadeFinished() != 0 || ++fadeFrames_ > kFadeWaitLimit) fadePhase_ = 5;
        break;
    default: break;
    }

    WaitFrame(true);
    // Read after the frame wait and applied last, so a run-out timer overrides whatever the state
    // chose in this frame.
    const bool timer = MenuGameData::IsTimerExpired(0);
    if (timer) {
        SetStateWord(kItemMenuLeaveAll);
        fadePhase_ = 5;
    }
    if (fadePhase_ != 5) return kRunning;
    return Leave(timer);
}

// Undoes what Start set up and builds the end word. Screen and title text stay until the
// destructor, which the runner reaches after it has the word.
uint32_t cItemMenu::Leave(bool timerExpired) {
    if (timerExpired) {
        FadeOutScreen(0, kFadeFrames);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    StopGradation();
    if ((StateWord() & 1) == 0) GfxEnableBrightnessOverlay();
    cInterrupt::SetCurrent(previousInterrupt);
    if (mode_ == 1) {
        GfxSetBrightnessRegister(1);
        GfxEnableBrightnessOverlay();
    }
    // Packed as in cHandheldMenu::Step: a state word of 0x8005 becomes 0x0205 and the answer
    // 0x02050000 plus the operand. The top byte must come out as 0x02, or MenuRunToEnd keeps
    // stepping.
    return static_cast<uint32_t>((StateWord() & 0x7DFF) | 0x200) << 16 | Operand();
}

void cItemMenu::Start() {
    // Becoming current has to precede the first frame wait, since the VBlank dispatch clears the
    // wait flag of the current object alone.
    previousInterrupt = cInterrupt::SetCurrent(this);
    GfxDisableBrightnessOverlay();
    GfxCancelFade();
    if (mode_ == 1) {
        GfxSetFadeColor(0, 0, 0, 1.0f);
        // Only mode 1 is sent through the fade-in here; the other mode keeps the phase it already
        // has.
        fadePhase_ = 0;
    }
    // Bind goes first because CreateScreens needs its results: the game data for the party faces
    // and the rare list for the number of rows to make.
    Bind();
    CreateScreens();
    static constexpr cReg16SetTask::Record kRegisters[12] = {
        {0x04000000, 0x1740}, {0x04000008, 0x0F49}, {0x0400000E, 0x0B43}, {0x04000010, 0},
        {0x04000014, 0},      {0x04000016, 0},      {0x04000018, 0},      {0x0400001A, 0},
        {0x0400001C, 0},      {0x0400001E, 12},     {0x04000050, 0x00C4}, {0x04000054, 0},
    };
    std::copy(std::begin(kRegisters), std::end(kRegisters), registers_);
    // The task holds a pointer to the member array, so the records must stay unchanged until it
    // has run. The count has to match the twelve entries of the table.
    regTask.records = registers_;
    regTask.count = 12;
    // A task still in the list is not appended a second time.
    if (!regTask.IsQueued()) tasks.Append(&regTask);
}

void cItemMenu::Bind() {
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    // This buffer is shared with the handheld-style menus, so text from an earlier menu has to be
    // wiped before Init takes it.
    uint8_t* tiles = MenuHandheldTextTiles();
    std::memset(tiles, 0, kMenuTextBufferSize);
    rowCursor = 0;
    gameData_ = MenuGameData::Get();
    Init(tiles, 15, 2);
    BuildRareList();
}

void cItemMenu::CreateScreens() {
    const bool wager = StateWord() == kItemMenuWager;
    screenHandle_ = UiCreateScreen(cUiFlbFieldMenuItem::kScreenId, -1, nullptr, 0x800000);
    if (MenuScreenFailed(screenHandle_, "item")) {
        // With the handle at -1 the destructor has no screen to destroy. The early return also
        // skips faces and tap groups, as the leaving state set below ends the menu without them.
        screenHandle_ = -1;
        // Nothing could be chosen: leave as the back tab would.
        if (wager && gameData_ != nullptr) gameData_->SetResultWord(0, 255);
        SetStateWord(wager ? kItemMenuLeaveWager : kItemMenuLeaveToMain);
        return;
    }
    // A screen of another type is destroyed again and the menu goes on without one, which is why
    // the methods below test Screen() and List() for null.
    auto* screen = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(screenHandle_));
    if (screen == nullptr) {
        if (screenHandle_ >= 0) UiDestroyScreen(screenHandle_);
        screenHandle_ = -1;
    } else {
        screen->Init(screenHandle_, wager);
        SetScreen(screen);
        // The list makes its row screens once, here: enough for the Rare page as well, whose
        // items would otherwise share rows with others or have none.
        const int rareRows = wager ? 0 : RareRows();
        screen->SetUpList(kVisibleRows, kColumns, std::max({kVisibleRows, MenuInventoryRowCount(), rareRows}), kColumns);
        screen->listener = this;
        if (cUiFlbCommonItem* list = screen->ItemList()) {
            list->ShowRowTexts(kUiItemTextName | kUiItemTextNumber);
            list->HideRowTexts(kUiItemTextRareName | kUiItemTextFixedLabel);
            list->selectCallback = OnListSelect;
            // Callbacks carry the screen handle, not the menu's address. OfScreen looks the menu
            // up at the time of the report and finds none once the destructor has cleared the
            // listener.
            list->selectUser = screenHandle_;
            list->refillCallback = OnListRefill;
            list->refillUser = screenHandle_;
            list->windowCallback = OnListWindow;
            list->windowUser = screenHandle_;
            // Row taps stay silent until a list state is entered; EnterUseList and the wager state
            // bring the sounds back.
            list->MuteRowTapSounds();
        }
        for (int button = 1; button <= 3; ++button) screen->SetButtonOff(button, true);
    }

    if (!wager) {
        if (screen != nullptr)
            for (int which = 0; which < 2; ++which)
                if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which)) select->listener = this;
        // Bit p stands for party position p. With members at positions 0, 1 and 3 the mask is 1 +
        // 2 + 8 = 11 and firstMember_ is 0; with nobody it is 0 and firstMember_ stays -1. The
        // target panel takes its selectable entries from this mask.
        partyMask_ = 0;
        firstMember_ = -1;
        for (int p = 0; p < 4; ++p) {
            uint8_t* record = gameData_ != nullptr ? gameData_->Record(MemberAt(p)) : nullptr;
            if (record == nullptr) continue;
            faces_[p] = UiGetPngTexture(UiFacePathS(MenuCharacterRef(record).GetGraphicIndex()));
            partyMask_ |= 1 << p;
            if (firstMember_ < 0) firstMember_ = p;
        }
        // Loaded along with the party's own faces, as DrawFaces swaps it in for a member with
        // status bit 0x20.
        substituteFace_ = UiGetPngTexture(UiFacePathS(kSubstituteFace));
        DrawFaces();
        DrawPartyNames();
    }

    if (screenHandle_ >= 0) SetTitleText(screenHandle_, "SCISSOR_Ins0001");
    MenuResetUiState(0);

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cUiFlbCommonItem* list = List();
    // The wager list puts the pad on its rows straight away. The normal menu starts on the tabs
    // with the list cursor hidden, and OpenUseList moves the pad to the list in the first frame if
    // there are items and the pad is in use.
    if (wager) {
        if (ctrl != nullptr) {
            ctrl->RefreshGroup(kListGroup, position_, false);
            ctrl->SelectGroup(kListGroup, position_);
        }
        if (list != nullptr) list->SetListKind(0);
    } else {
        if (list != nullptr) list->SetLocked(false);
        if (ctrl != nullptr) ctrl->SelectGroup(kTabGroup, ctrl->GetGroupCursor(kTabGroup));
        if (list != nullptr) list->HideCursor();
    }
}

// ---------------------------------------------------------------------------- frame

void cItemMenu::UpdatePadMode() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Everything below applies while the player is using touch; in pad mode the groups are left
    // alone.
    if (ctrl == nullptr || AppIsKeyInputMode() != 0) return;
    const bool wager = StateWord() == kItemMenuWager;
    cUiFlbCommonItem* list = List();
    if (!wager) {
        ctrl->SetGroupShowCursor(kTabGroup, false);
        // The pad was on the tabs when touch took over, so the list is made the active part. The
        // current group becomes -1 just after, which keeps this from running again on the next
        // frame.
        if (ctrl->GetCurrentGroup() == kTabGroup && list != nullptr) {
            list->SetLocked(true);
            if (InventoryHoldsItems()) list->ShowCursor();
        }
        ctrl->SetCurrentGroup(-1);
    } else {
        ctrl->SetCurrentGroup(kListGroup);
    }
    const ButtonState* buttons = AppGetButtonState();
    // One of these buttons switches back to pad mode; without one the frame ends here.
    if (buttons == nullptr || (buttons->pressed & kPadWakeMask) == 0) return;
    AppSetKeyInputMode(1);
    if (wager) return;
    ctrl->SetGroupShowCursor(kTabGroup, true);
    // The pad returns to the list, even an empty one when the tab cursor is at entry 2, the one
    // OnTab sets for the Rare tab. With no items and another tab it returns to the tabs, as the
    // list would offer nothing to stand on.
    const int group = !InventoryHoldsItems() && ctrl->GetGroupCursor(kTabGroup) != 2 ? kTabGroup : kListGroup;
    ctrl->SelectGroup(group, ctrl->GetGroupCursor(group));
}

// Answers true when there was a request, even a refused one, and Step then skips RunState for that
// frame.
bool cItemMenu::HandleBackRequest() {
    if (backRequest_ == 0 || AppIsBackRequested() == 0) return false;
    cUiFlbFieldMenuItem* screen = Screen();
    // OnTab switches all taps off when it starts a change, and the next state switches its own on
    // again. A request arriving in between finds tap 0 off and is refused.
    if (screen != nullptr && screen->IsTapEnabled(0)) {
        OnTab(0);
        SndPlaySoundById(kSoundMove);
        AppAckBackRequest(1);
        // The state is read again because OnTab may just have changed it.
        if ((StateWord() & 0x8001) != 0) AppAckMenuRequest(1);
    } else {
        AppAckBackRequest(0);
    }
    return true;
}

void cItemMenu::RunState() {
    const uint16_t s = StateWord();
    // A state counts as entered on the first frame its value differs from the last one run. The
    // member keeps the low byte only, so a state that has entry work must be below 256, or it
    // would be entered anew every frame.
    const bool entering = state != s;
    state = static_cast<uint8_t>(s);
    // The switch uses the word read at the top, so a state set by a case starts on the next frame.
    // A Sort therefore passes through arrange, open list and use list on three successive frames.
    switch (s) {
    case kItemMenuOpenList: OpenUseList(); break;
    case kItemMenuUseList:
        if (entering) EnterUseList();
        UpdateUseList();
        break;
    case kItemMenuArrange:
        // The open-list state must follow, because sorting moves the items while the rows still
        // show the old order.
        MenuArrangeInventory();
        rowCursor = 0;
        if (cUiFlbFieldMenuItem* screen = Screen()) screen->SelectTab(cUiFlbFieldMenuItem::kUseTab);
        SetStateWord(kItemMenuOpenList);
        break;
    case kItemMenuRareList:
        if (entering) EnterRareList();
        break;
    case kItemMenuTarget:
        if (entering) EnterTargetChoice();
        break;
    case kItemMenuDetail:
        if (entering) EnterDetail();
        break;
    case kItemMenuWager:
        if (entering) {
            if (cUiFlbCommonItem* list = List()) {
                list->SetLocked(true);
                list->RestoreRowTapSounds();
            }
        }
        if (AppIsBackRequested() != 0) {
            cUiFlbFieldMenuItem* screen = Screen();
            if (screen != nullptr && screen->IsTapEnabled(0)) {
                if (gameData_ != nullptr) gameData_->SetResultWord(0, 255);
                SndPlaySoundById(kSoundMove);
                AppAckBackRequest(1);
                AppAckMenuRequest(1);
                SetStateWord(kItemMenuLeaveWager);
            } else {
                AppAckBackRequest(0);
            }
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------- use list

void cItemMenu::OpenUseList() {
    cUiFlbCommonItem* list = List();
    // Short inventories still get six rows, so the page is filled with empty entries.
    const int rows = std::max(kVisibleRows, MenuInventoryRowCount());
    if (list != nullptr) {
        list->SetListSize(kVisibleRows, kColumns, rows, kColumns);
        list->SetItemCount(rows * kColumns);
        list->ShowRowTexts(kUiItemTextNumber);
    }
    int position = 0;
    int firstRow = 0;
    const int first = cUiFlbCommonSellItem::FirstSellable();
    if (CursorMemoryOn()) {
        // The memory is read before the list moves: a scroll drags the list's cursor onto
        // the page it shows and reports it, which rewrites the memory. One scroll then takes
        // the list to its row, or to the first item's page when the remembered entry is
        // empty now (the last of an item used, a Sort).
        int top = Remembered(kMemTop);
        // Column and row are joined into one position: row 4 and column 2 give 4 * 3 + 2 = 14.
        position = Remembered(kMemRow) * kColumns + Remembered(kMemColumn);
        if (InventorySlotRef(position).GetCount() == 0) {
            position = first < 0 ? 0 : first;
            top = TopRowShowing(position);
        }
        // ScrollToRow takes a distance, not a row. From top row 2 to top row 5 it gets 3, and a
        // negative value goes up.
        if (list != nullptr) list->ScrollToRow(top - list->topRow);
        // The fill covers the list's whole window of rows, which starts above the top row.
        firstRow = WindowFirstRow();
    } else {
        position = first < 0 ? 0 : first;
        // A first item below the first page opens the list at a page that shows it.
        if (list != nullptr && TopRowShowing(position) > 0) {
            // A first item at position 20 lies in row 6, so TopRowShowing gives 6 - 5 = 1 and the
            // page shows rows 1 to 6.
            list->ScrollToRow(TopRowShowing(position) - list->topRow);
            firstRow = WindowFirstRow();
        }
    }
    // The clamp keeps the stored position inside the inventory, whatever the memory or the search
    // gave.
    position_ = static_cast<uint16_t>(std::clamp(position, 0, kMenuInventorySlots - 1));
    OpenList(position_, firstRow);
    // The memory holds the entry and the top row shown now, not an emptied entry or one
    // the scroll passed over.
    Remember(kMemColumn, position_ % kColumns);
    Remember(kMemRow, position_ / kColumns);
    Remember(kMemTop, ShownTopRow());

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (list != nullptr) {
        if (first < 0) {
            list->HideCursor();
        } else {
            list->SetCursor(position_);
            if (ctrl != nullptr) ctrl->SetGroupCursor(kListGroup, position_);
        }
    }
    if (ctrl != nullptr) {
        ctrl->RefreshGroup(kListGroup, position_, false);
        if (AppIsKeyInputMode() != 0) {
            // With nothing to choose in the list, the pad goes to the tabs, from where Sort, Rare
            // and leaving can still be reached.
            const int group = first < 0 ? kTabGroup : kListGroup;
            ctrl->SelectGroup(group, ctrl->GetGroupCursor(group));
        }
    }
    if (list != nullptr) list->SetListKind(0);
    // Set again even when the use list is already running: UpdateUseList calls this method
    // directly, and as the state then stays the same, EnterUseList is not repeated.
    SetStateWord(kItemMenuUseList);
}

void cItemMenu::EnterUseList() {
    cUiFlbFieldMenuItem* screen = Screen();
    cUiFlbCommonItem* list = List();
    if (screen != nullptr) screen->SelectTab(cUiFlbFieldMenuItem::kUseTab);
    if (list != nullptr) {
        // SetLocked(true) goes with the list being in use here: the list states set it on entry,
        // and it is set to false when the pad moves to the tabs, a character panel or the detail
        // view.
        list->SetLocked(true);
        list->RestoreRowTapSounds();
    }
    if (screen != nullptr) {
        for (int button = 1; button <= 3; ++button) screen->SetButtonOff(button, true);
        // Tap 1 is left out here, while EnterRareList leaves out tap 3 instead. Enabling tap 0
        // again also lets back requests through.
        SetTabsEnabled({0, 2, 3});
        screen->ShowScrollBar();
    }
    // The character panel takes Select and Start from the list while it is open; every way
    // back to the list (Back, a close button, the last item used) gives them back here.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupEnabled(kTabSwitchGroup, true);
    backRequest_ = 1;
}

void cItemMenu::UpdateUseList() {
    cUiFlbCommonItem* list = List();
    // Without this test an empty inventory would reopen the list on every frame, as no entry could
    // be enabled.
    if (list == nullptr || !InventoryHoldsItems()) return;
    // The entry under the cursor has become empty, for example after its last item was used.
    // Opening the list again picks a filled position and refreshes the rows.
    if (!list->IsItemEnabled(list->cursorIndex)) OpenUseList();
}

// ---------------------------------------------------------------------------- rare list

void cItemMenu::EnterRareList() {
    cUiFlbFieldMenuItem* screen = Screen();
    cUiFlbCommonItem* list = List();
    const int count = RareCount();
    // A remembered entry past the rare items held (or none held) gives the last one (or 0).
    const int position = CursorMemoryOn() ? std::clamp(Remembered(kMemRare), 0, std::max(count - 1, 0)) : 0;
    if (list != nullptr) {
        // Adding 2 before the division rounds up: 7 rare items need 9 / 3 = 3 rows, which the
        // minimum then raises to 6.
        list->SetListSize(kVisibleRows, kColumns, std::max(kVisibleRows, (count + 2) / kColumns), kColumns);
        list->SetItemCount(count);
        list->ScrollToRow(TopRowShowing(position) - list->topRow);
        list->SetLocked(true);
        // Rare entries show no number; OpenUseList turns the numbers on again.
        list->HideRowTexts(kUiItemTextNumber);
        list->SetStoredRowTapSounds(kSoundMove, kSoundMove);
    }
    if (screen != nullptr) {
        SetTabsEnabled({0, 1, 2});
        screen->SetButtonOff(2, true);
    }
    position_ = static_cast<uint16_t>(position);
    ShowRareList(position, count);
    if (list != nullptr) list->SetCursor(position);
    if (screen != nullptr) screen->ShowScrollBar();
    // Every rare entry is enabled before the pad's cursor is put on one: under the Use list's
    // kind an entry whose inventory position is empty would push it on to the last entry.
    if (list != nullptr) list->SetListKind(1);
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        ctrl->RefreshGroup(kListGroup, position, false);
        ctrl->SetGroupShowCursor(kListGroup, true);
        ctrl->SetGroupCursor(kListGroup, position);
    }
}

// ---------------------------------------------------------------------------- tabs

void cItemMenu::SetTabsEnabled(std::initializer_list<int> tabs) {
    cUiFlbFieldMenuItem* screen = Screen();
    if (screen == nullptr) return;
    // All taps go off first, so afterwards exactly the listed ones are on and a caller need not
    // know what the last state had enabled.
    screen->DisableAllTaps();
    for (int tab : tabs) screen->SetTabEnabled(tab, true);
}

void cItemMenu::ActivateTabGroup(int entry) {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupCtrl::cTapGroup* tabs = ctrl != nullptr ? ctrl->Group(kTabGroup) : nullptr;
    if (tabs == nullptr) return;
    tabs->Activate(entry);
    tabs->Deactivate();
}

void cItemMenu::OnTapDecide(int, int index) { OnTab(index); }

// Handles a tap on a tab, the cancel button and an accepted back request alike. What tab 0 does
// depends on the state at the time of the call, and s keeps that state while the branches set a
// new one. Taps are switched off before a change and come back when the next state is entered, so
// a second tap cannot start another change in between.
void cItemMenu::OnTab(int tab) {
    if (tab < 0 || tab >= cUiFlbFieldMenuItem::kTaps) return;
    cUiFlbFieldMenuItem* screen = Screen();
    cUiFlbCommonItem* list = List();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const uint16_t s = StateWord();
    switch (tab) {
    case 0:
        if (s == kItemMenuTarget) {
            if (screen != nullptr) screen->DisableAllTaps();
            CloseCharacterPanels();
            if (ctrl != nullptr) {
                // The tab switch stays off here only until EnterUseList, which runs on the next
                // frame and enables it.
                ctrl->SetGroupEnabled(kTabSwitchGroup, false);
                ctrl->SelectGroup(kListGroup, -1);
                ctrl->SetGroupEnabled(kListGroup, true);
            }
            if (list != nullptr) list->SetLocked(true);
            SetStateWord(kItemMenuUseList);
        } else if (s == kItemMenuDetail) {
            if (screen != nullptr) screen->DisableAllTaps();
            CloseDetail();
            if (list != nullptr) {
                // The list returns to the top row that OpenDetail saved. Its rows were hidden
                // there, so they are filled again before the cursor is put back.
                list->ScrollToRow(listTop_ - list->topRow);
                list->Open(false);
            }
            FillRows(false, WindowFirstRow(), 0);
            if (list != nullptr) list->SetCursor(position_);
            if (ctrl != nullptr) {
                ctrl->SetGroupEnabled(kTabSwitchGroup, true);
                ctrl->SetGroupEnabled(kListGroup, true);
            }
            busy = 0;
            if (list != nullptr) list->SetLocked(false);
            SetStateWord(kItemMenuUseList);
        } else if (s == kItemMenuWager) {
            if (screen != nullptr) screen->DisableAllTaps();
            // Word 0 holds the wagered item's id after a choice, and 255 tells the caller that the
            // player left without one.
            if (gameData_ != nullptr) gameData_->SetResultWord(0, 255);
            if (list != nullptr) list->SetLocked(false);
            SetStateWord(kItemMenuLeaveWager);
        } else if (s == kItemMenuUseList || s == kItemMenuRareList) {
            StoreCursorMemory();
            // Back works in two steps: from the list it moves the pad to the tabs, and from the
            // tabs it leaves the menu.
            const int group = ctrl != nullptr ? ctrl->GetCurrentGroup() : -1;
            if (group == kListGroup) {
                if (list != nullptr) list->SetLocked(false);
                ctrl->SelectGroup(kTabGroup, ctrl->GetGroupCursor(kTabGroup));
                ctrl->SetGroupShowCursor(kTabGroup, true);
                if (list != nullptr) list->HideCursor();
                if (screen != nullptr) {
                    screen->DisableAllTaps();
                    screen->HideInstance(kHelpLine);
                }
            } else if (group == kTabGroup) {
                SetStateWord(kItemMenuLeaveToMain);
            }
        }
        break;
    case cUiFlbFieldMenuItem::kUseTab:
        if (screen != nullptr) screen->DisableAllTaps();
        // Goes through the open-list state rather than straight to the use list, so size, scroll
        // position and rows are set up again after the Rare page.
        SetStateWord(kItemMenuOpenList);
        if (screen != nullptr) screen->SelectTab(cUiFlbFieldMenuItem::kUseTab);
        if (InventoryHoldsItems()) {
            ActivateTabGroup(0);
            if (list != nullptr) list->ShowCursor();
        } else if (list != nullptr) {
            list->HideCursor();
        }
        if (ctrl != nullptr) ctrl->SetGroupCursor(kTabGroup, 0);
        break;
    case cUiFlbFieldMenuItem::kSortIndex:
        if (screen != nullptr) screen->DisableAllTaps();
        // The sort itself runs in RunState on a later turn; here only the state is set.
        SetStateWord(kItemMenuArrange);
        if (InventoryHoldsItems()) ActivateTabGroup(0);
        break;
    case cUiFlbFieldMenuItem::kRareTab:
        if (screen != nullptr) screen->DisableAllTaps();
        if (s == kItemMenuDetail) {
            // The pad gets the list and the tab switch back with the list.
            CloseDetail();
            if (ctrl != nullptr) {
                ctrl->SetGroupEnabled(kTabSwitchGroup, true);
                ctrl->SetGroupEnabled(kListGroup, true);
            }
        }
        SetStateWord(kItemMenuRareList);
        if (screen != nullptr) screen->SelectTab(cUiFlbFieldMenuItem::kRareTab);
        // The list may have been closed by OpenDetail, so it is opened again before the rare items
        // go in.
        if (list != nullptr) list->Open(false);
        ActivateTabGroup(2);
        if (ctrl != nullptr) ctrl->SetCurrentGroup(kListGroup);
        if (list != nullptr) list->ShowCursor();
        if (ctrl != nullptr) ctrl->SetGroupCursor(kTabGroup, 2);
        break;
    default:  // the close buttons of the two character panels
        if (screen != nullptr) screen->DisableAllTaps();
        // EnterUseList follows on the next frame and restores what the panel took away: the list's
        // lock, the row sounds and the tab switch.
        SetStateWord(kItemMenuUseList);
        CloseCharacterPanels();
        if (list != nullptr) list->SetLocked(false);
        if (ctrl != nullptr) ctrl->SelectGroup(kListGroup, ctrl->GetGroupCursor(kListGroup));
        break;
    }
}

void cItemMenu::StoreCursorMemory() {
    // position_ serves both lists, so the state decides which bytes it belongs to. In other states
    // nothing is stored, and Remember itself ignores the call while the setting is off.
    if (StateWord() == kItemMenuUseList) {
        Remember(kMemColumn, position_ % kColumns);
        Remember(kMemRow, position_ / kColumns);
        Remember(kMemTop, ShownTopRow());
    } else if (StateWord() == kItemMenuRareList) {
        Remember(kMemRare, position_);
    }
}

// ---------------------------------------------------------------------------- list reports

void cItemMenu::OnRowFocused(int index) {
    if (index < 0 || index >= kMenuInventorySlots) return;
    const uint16_t s = StateWord();
    // Reports in other states are dropped. While a character panel is open, position_ must stay on
    // the item being used, whatever the list reports.
    if (s == kItemMenuUseList || s == kItemMenuWager) {
        ShowHelp(index);
        position_ = static_cast<uint16_t>(index);
        Remember(kMemColumn, index % kColumns);
        Remember(kMemRow, index / kColumns);
        Remember(kMemTop, ShownTopRow());
    } else if (s == kItemMenuRareList) {
        position_ = static_cast<uint16_t>(index);
        Remember(kMemRare, index);
        ShowRareHelp(index);
    }
}

void cItemMenu::OnRowDecided(int index) {
    if (index < 0 || index >= kMenuInventorySlots) return;
    position_ = static_cast<uint16_t>(index);
    const uint16_t s = StateWord();
    // A wager is settled at once, without the checks for use in the field.
    if (s == kItemMenuWager) {
        DecideWager(index);
        return;
    }
    if (s != kItemMenuUseList) return;
    // Call this once for each decision: for items 247 and 253 it can already take the item away.
    // An answer equal to the current state means that nothing happens.
    const uint16_t next = ClassifyForUse(index);
    if (next == kItemMenuTarget)
        OpenTargetChoice(index);
    else if (next == kItemMenuDetail)
        OpenDetail(index);
    else
        SetStateWord(next);
}

void cItemMenu::OnListScrolled(int count, int first) {
    const uint16_t s = StateWord();
    // The Rare page fills its own rows, so reports about it are ignored.
    if (s != kItemMenuUseList && s != kItemMenuWager) return;
    const bool wager = s == kItemMenuWager;
    cUiFlbCommonItem* list = List();
    // Indexes outside the inventory show nothing; the ones inside are filled as ever.
    for (int i = first; i < first + count; ++i) {
        if (i >= 0 && i < kMenuInventorySlots) continue;
        if (list != nullptr) {
            list->SetItemEnabled(i, false);
            list->SetRowInputEnabled(i, false);
        }
    }
    // A report of 6 entries from -3 switches off -3 to -1 above and fills 0 to 2 here. A range
    // wholly outside the inventory leaves nothing to fill.
    const int from = std::max(first, 0);
    const int to = std::min(first + count, kMenuInventorySlots);
    if (to > from) FillRange(wager, from, to - from);
}

cItemMenu* cItemMenu::OfScreen(int32_t handle) {
    auto* screen = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(handle));
    return screen != nullptr ? dynamic_cast<cItemMenu*>(screen->listener) : nullptr;
}

void cItemMenu::OnListSelect(int code, int item, int, int32_t user) {
    cItemMenu* menu = OfScreen(user);
    if (menu == nullptr) return;
    // Code 0 reports the focused row and code 2 the chosen one; other codes are ignored.
    if (code == 0)
        menu->OnRowFocused(item);
    else if (code == 2)
        menu->OnRowDecided(item);
}

void cItemMenu::OnListRefill(int, int columns, int firstItem, int32_t user) {
    if (cItemMenu* menu = OfScreen(user)) menu->OnListScrolled(columns, firstItem);
}

void cItemMenu::OnListWindow(int ringBase, int rows, int32_t user) {
    if (cItemMenu* menu = OfScreen(user)) {
        // The report counts in entries, so dividing by three gives a row. It serves as the
        // fallback for the two row getters when no list exists.
        menu->reportTop_ = ringBase / kColumns;
        menu->reportSecond_ = rows;
    }
}

// ---------------------------------------------------------------------------- using items

uint16_t cItemMenu::ClassifyForUse(int position) {
    // The current state is the default answer, so an empty position or an item without a use here
    // leaves the menu as it is.
    uint16_t answer = StateWord();
    const InventorySlotRef slot(position);
    const int count = slot.GetCount();
    const int item = slot.GetItemId();
    if (count != 0) {
        const ItemDataRef ref(item);
        const int kind = ref.GetKind();
        // Kinds 1 to 5 open the detail view. Kind 6 also needs bit 0x40 of the record's first byte
        // before it can be used.
        const bool fieldUse = (ref.GetByte(0) & 0x40) != 0;
        const bool flag80 = gameData_ != nullptr && gameData_->TestRequestFlags(0x80) != 0;
        const bool flag02 = gameData_ != nullptr && gameData_->TestRequestFlags(0x02) != 0;
        if (kind >= 1 && kind <= 5) {
            answer = kItemMenuDetail;
        } else if (kind == 6 && fieldUse) {
            switch (item) {
            case 246:
                if (flag80) answer = kItemMenuTarget;
                break;
            case 247:
            case 253:
                // These two items work on no single member: where the request flag allows it, the
                // item is spent here and the menu leaves with result 2 for item 247 or 3 for item
                // 253. Without the flag nothing is spent.
                if (item == 247 ? flag80 : flag02) {
                    if (gameData_ != nullptr) {
                        gameData_->RemoveItemAt(position, 1);
                        gameData_->SetResultWord(0, item == 247 ? 2 : 3);
                    }
                    answer = kItemMenuLeaveAll;
                }
                break;
            default: answer = kItemMenuTarget; break;
            }
        }
    }
    // Looks for a member with a status this item cures, to be proposed first; 255 means none, and
    // position 0 is taken instead.
    const int found = gameData_ != nullptr ? gameData_->FindPartySlotWithStatus(TargetStatusMask(item)) : 255;
    target_ = static_cast<uint8_t>(found == 255 ? 0 : found);
    return answer;
}

int cItemMenu::MemberAt(int partyPosition) const {
    // Positions outside 0 to 3 and missing game data give kMenuNoCharacter; the callers then test
    // the record for null before using it.
    return gameData_ != nullptr && partyPosition >= 0 && partyPosition < 4 ? gameData_->GetPartyMember(partyPosition)
                                                                          : kMenuNoCharacter;
}

// Tells what the item would do to the member without changing anything: 0 it works, 1 it has no
// effect, 2 it leads to the rename screen. UpdateTargetSounds uses the answer as a table index, so
// a new value needs a new entry there.
int cItemMenu::PreviewOnTarget(int partyPosition, int position) const {
    const int member = MemberAt(partyPosition);
    uint8_t* record = gameData_ != nullptr ? gameData_->Record(member) : nullptr;
    if (record == nullptr) return 1;
    const MenuCharacterRef c(record);
    const int item = InventorySlotRef(position).GetItemId();
    const int s = c.GetStatusWord();
    const int l = s & 0xFF;
    const bool hpShort = c.GetHp() < c.GetMaxHp();
    // MP counts as missing only for a member who can use magic.
    auto restoresMp = [&]() { return c.GetMp() < c.GetMaxMp() && gameData_->CanUseMagic(member); };
    auto used = [](bool on) { return on ? 0 : 1; };
    // While status bit 0x80 is set nothing but item 240 works, so this must come before the
    // switch. It is also why item 240 has no case below: on a member without the bit it falls to
    // the default and is refused.
    if ((l & 0x80) != 0) return used(item == 240);
    switch (item) {
    case 231: return 2;
    case 232:
    case 233:
    case 234:
    // The mask 0xC2 also bars bits 0x40 and 0x02, so a member with either gets nothing from these
    // items, even when HP is short.
    case 254: return used((l & 0xC2) == 0 && hpShort);
    case 235:
    case 236:
    case 237: return used((l & 0xC2) == 0 && restoresMp());
    case 238: return used((l & 0xC2) == 0 && (hpShort || restoresMp()));
    case 241: return used((l & 0x02) != 0);
    case 242: return used((l & 0x04) != 0);
    case 243: return used((l & 0x01) != 0);
    case 244: return used((l & 0x40) != 0);
    case 245: return used((l & 0x65) != 0);
    // Item 246 tests the whole status word, including bit 15, and leaves out bit 0x08. A member
    // with only that bit and full HP and MP gets the answer 1.
    case 246: return used((s & 0x80F7) != 0 || hpShort || restoresMp());
    case 248: return used((l & 0x20) != 0);
    default: return 1;
    }
}

int cItemMenu::UseOnTarget(int position) {
    // Checked again at the moment of use, so a refused item changes no member. Answer 2 is passed
    // on for ApplyToTarget to act on.
    const int answer = PreviewOnTarget(target_, position);
    if (answer == 0) MenuUseItemInField(MemberAt(target_), InventorySlotRef(position).GetItemId());
    return answer;
}

void cItemMenu::UpdateTargetSounds() {
    cUiFlbFieldMenuItem* screen = Screen();
    if (screen == nullptr) return;
    // Indexed by the answer of PreviewOnTarget: used, refused, then the plain move sound for the
    // rename item. The sound is attached to a member before the tap, so it has to be set again
    // when the item or the party's condition changes.
    static constexpr int kSoundOfAnswer[3] = {kSoundUsed, kSoundRefused, kSoundMove};
    for (int p = 0; p < 4; ++p) {
        if ((partyMask_ >> p & 1) == 0) continue;
        const int sound = kSoundOfAnswer[PreviewOnTarget(p, position_)];
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which)) select->SetSecondTapSound(p, sound);
    }
}

void cItemMenu::OpenTargetChoice(int index) {
    cUiFlbFieldMenuItem* screen = Screen();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // The panel opens on the side away from the row's column.
    const int which = index % kColumns == 2 ? 0 : 1;
    SetPanelSide(which == 0 ? 1 : 0);
    if (screen != nullptr)
        if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which))
            select->Open(firstMember_, static_cast<uint32_t>(partyMask_), static_cast<uint32_t>(partyMask_));
    if (cUiFlbCommonItem* list = List()) {
        list->SetLocked(false);
        list->MuteRowTapSounds();
    }
    if (screen != nullptr) screen->DisableAllTaps();
    DrawPartyStatus(4);
    DrawFaces();
    // Reads position_, which OnRowDecided has already moved to the chosen item.
    UpdateTargetSounds();
    if (ctrl != nullptr) {
        ctrl->SetGroupCursor(kListGroup, index);
        const int group = which == 0 ? kLeftPanelGroup : kRightPanelGroup;
        // The loop runs to 4 although the mask has bits for positions 0 to 3 only, so entry 4 is
        // switched off in every case, together with the empty party positions.
        for (int p = 0; p <= 4; ++p)
            if ((partyMask_ >> p & 1) == 0) ctrl->SetEntryEnabled(group, p, false);
        ctrl->SelectGroup(group, firstMember_);
        ctrl->SetGroupEnabled(kTabSwitchGroup, false);
    }
    SetStateWord(kItemMenuTarget);
}

void cItemMenu::EnterTargetChoice() {
    // The side chosen in OpenTargetChoice decides which close button works; the other panel is not
    // open.
    SetTabsEnabled({0, PanelSide() != 0 ? 4 : 5});
    if (cUiFlbFieldMenuItem* screen = Screen()) {
        screen->SetButtonOff(2, false);
        screen->SetButtonOff(3, false);
    }
}

void cItemMenu::OpenDetail(int index) {
    cUiFlbFieldMenuItem* screen = Screen();
    ShowDetail(index);
    if (cUiFlbCommonItemInfo* info = screen != nullptr ? screen->ItemInfo() : nullptr) {
        info->Show();
        info->EnableInput(false);
    }
    if (cUiFlbCommonItem* list = List()) {
        list->Close();
        list->HideAllRows();
        list->SetLocked(false);
    }
    if (screen != nullptr) {
        screen->DisableAllTaps();
        screen->HideScrollBar();
    }
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        // Both groups stay off while the details show. OnTab turns them on again on its two ways
        // out, tab 0 and the Rare tab.
        ctrl->SetGroupEnabled(kTabSwitchGroup, false);
        ctrl->SetGroupEnabled(kListGroup, false);
    }
    // Kept for the way back, where OnTab scrolls the list to this row again.
    listTop_ = static_cast<uint16_t>(ShownTopRow());
    busy = 1;
    SetStateWord(kItemMenuDetail);
}

void cItemMenu::EnterDetail() {
    SetTabsEnabled({0, 3});
    if (cUiFlbFieldMenuItem* screen = Screen()) screen->SetButtonOff(2, false);
}

// Hides the details and clears busy, but leaves the tap groups and the list to the caller, since
// the two ways out restore them differently.
void cItemMenu::CloseDetail() {
    cUiFlbFieldMenuItem* screen = Screen();
    if (cUiFlbCommonItemInfo* info = screen != nullptr ? screen->ItemInfo() : nullptr) {
        info->Hide();
        info->DisableInput(false);
    }
    busy = 0;
}

void cItemMenu::CloseCharacterPanels() {
    cUiFlbFieldMenuItem* screen = Screen();
    if (screen == nullptr) return;
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which)) select->Close();
}

void cItemMenu::OnCharacterChosen(int position) {
    if (StateWord() != kItemMenuTarget || position < 0 || position >= 4) return;
    UpdateTargetSounds();
    // Must be set before ApplyToTarget, because UseOnTarget reads the member from target_ and not
    // from an argument.
    target_ = static_cast<uint8_t>(position);
    ApplyToTarget(position);
}

void cItemMenu::ApplyToTarget(int p) {
    const int member = MemberAt(p);
    if (gameData_ == nullptr || gameData_->Record(member) == nullptr) return;
    const int answer = UseOnTarget(position_);
    // Both a used item and the rename item cost one piece; a refused one stays in the inventory.
    // For a rename, the member goes to the next screen in auxWord0 with bit 0x80 added.
    if (answer == 0 || answer == 2) {
        gameData_->RemoveItemAt(position_, 1);
        if (answer == 2) {
            auxWord0 = static_cast<uint16_t>(member | 0x80);
            SetStateWord(kItemMenuLeaveToRename);
        }
    }
    // Read after the removal, so this is what remains at the position; 0 means the last piece has
    // just gone.
    const int count = InventorySlotRef(position_).GetCount();
    if (answer == 0 && count == 0) SetStateWord(kItemMenuUseList);

    cUiFlbFieldMenuItem* screen = Screen();
    cUiFlbCommonItem* list = List();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Run again after the second status redraw, so that the chosen member's name is marked in both
    // cases.
    auto highlightName = [&]() {
        if (screen == nullptr) return;
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which))
                if (cUiFlbCommonCharaSelectStatus* panel = select->Panel(p)) panel->HighlightName();
    };
    DrawPartyStatus(p);
    if (list != nullptr) {
        list->SetRowNumber(position_, count);
        list->SetRowHighlighted(position_);
    }
    highlightName();
    // With the last piece gone there is nothing left to aim at: the row is switched off, the
    // panels close and the pad goes to the first filled position, or to the tabs when the
    // inventory is empty. While pieces remain the panel stays open for another use.
    if (count == 0) {
        if (list != nullptr) {
            list->SetRowInputEnabled(position_, false);
            list->SetItemEnabled(position_, false);
        }
        CloseCharacterPanels();
        const int first = cUiFlbCommonSellItem::FirstSellable();
        if (ctrl != nullptr) {
            ctrl->SetGroupShowCursor(kListGroup, false);
            if (first >= 0)
                ctrl->SelectGroup(kListGroup, first);
            else
                ctrl->SelectGroup(kTabGroup, -1);
        }
        if (list != nullptr) {
            list->HideCursor();
            list->SetLocked(false);
        }
        if (screen != nullptr) {
            screen->DisableAllTaps();
            screen->HideInstance(kHelpLine);
        }
        // A rename already chosen must survive here, or using up the last rename item would lead
        // back to the list.
        if (StateWord() != kItemMenuLeaveToRename) SetStateWord(kItemMenuUseList);
    }
    DrawPartyStatus(4);
    DrawFaces();
    if (ctrl != nullptr && ctrl->GetCurrentGroup() == kTabGroup) {
        if (list != nullptr) list->ShowCursor();
        return;
    }
    highlightName();
    // A rename leaves the menu even when pieces remain, so the panels have to close here, as the
    // branch for a count of 0 did not run.
    if (StateWord() == kItemMenuLeaveToRename) CloseCharacterPanels();
}

void cItemMenu::DrawFaces() {
    cUiFlbFieldMenuItem* screen = Screen();
    if (screen == nullptr || gameData_ == nullptr) return;
    for (int p = 0; p < 4; ++p) {
        uint8_t* record = gameData_->Record(MemberAt(p));
        if (record == nullptr) continue;
        // Status bit 0x20 replaces the member's own face by the shared one. Both panels get the
        // result, as either may be the next to open.
        cBaseTexture* face = (MenuCharacterRef(record).GetStatusWord() & 0x20) != 0 ? substituteFace_ : faces_[p];
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* select = screen->CharaSelect(which))
                if (cUiFlbCommonCharaSelectStatus* panel = select->Panel(p)) panel->SetFace(face);
    }
}

// ---------------------------------------------------------------------------- wager

void cItemMenu::DecideWager(int index) {
    const int item = InventorySlotRef(index).GetItemId();
    // The item id itself selects the entry with opponent and prize.
    const ColosseumEntryRef entry(item);
    if (gameData_ != nullptr) {
        // Words 0, 2, 3 and 4 carry item, opponent, prize and the hidden-prize mark; word 1 is not
        // written here.
        gameData_->SetResultWord(0, static_cast<uint16_t>(item));
        gameData_->SetResultWord(2, static_cast<uint16_t>(entry.GetOpponent()));
        gameData_->SetResultWord(3, static_cast<uint16_t>(entry.GetPrize()));
        gameData_->SetResultWord(4, static_cast<uint16_t>(entry.IsPrizeHidden()));
        // The character opponent goes with the wagered item, whatever monster its record names.
        if (gameData_->IsCharacterOpponent(item)) gameData_->SetRequestFlag();
    }
    SetStateWord(kItemMenuLeaveToChallenger);
}

// ---------------------------------------------------------------------------- helpers

cUiFlbCommonItem* cItemMenu::List() const {
    cUiFlbFieldMenuItem* screen = Screen();
    return screen != nullptr ? screen->ItemList() : nullptr;
}

// The pad and the finger scroll the list without a scroll-position report, so the top row
// the player sees is read from the list itself.
int cItemMenu::ShownTopRow() const {
    const cUiFlbCommonItem* list = List();
    return list != nullptr ? list->topRow : reportTop_;
}

// The list reports the first row of its window of row screens, which stands two rows
// above the top row once the list is longer than that window.
int cItemMenu::WindowFirstRow() const {
    const cUiFlbCommonItem* list = List();
    // ringBase counts entries, so 6 means that the window starts at row 2.
    return list != nullptr ? list->ringBase / kColumns : reportTop_;
}

bool cItemMenu::CursorMemoryOn() const { return gameData_ != nullptr && gameData_->GetOption(kMenuOptCursorMemory) == 1; }

int cItemMenu::Remembered(int n) const {
    // Reads without asking whether the setting is on, so callers test CursorMemoryOn first. An
    // index out of range gives 0.
    return gameData_ != nullptr && n >= 0 && n < kMenuCursorMemorySize ? gameData_->CursorMemory()[n] : 0;
}

void cItemMenu::Remember(int n, int value) {
    if (CursorMemoryOn() && n >= 0 && n < kMenuCursorMemorySize)
        gameData_->CursorMemory()[n] = static_cast<uint8_t>(value);
}
