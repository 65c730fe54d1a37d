// The battle list window and its flick list widget.
#include "battle_ui/parts/battle_list_window.h"

#include <algorithm>
#include <cstring>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/screen_factories.h"
#include "game/battle/battle_menu_dispatch.h"
#include "store/buttons.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"

namespace {

// Rows of the screen table, passed to UiCreateScreen in SetUp: this one yields the flick list
// widget, the next one the glow on a hand button.
constexpr int kListRow = 16;
constexpr int kHandEffectRow = 185;
// Shared by the tab, hand, back and row taps; the fingers of the tab and hand strips attach one
// step higher.
constexpr uint32_t kTapPriority = 0x800300;
constexpr int kSoundDecide = 356;
constexpr int kSoundRefused = 358;
// Slots in the shared tap group controller. SetUp fills the first three; Close makes the fourth
// current so that the pad leaves this window's groups, and Open switches the fifth off.
constexpr int kListGroup = 0;
constexpr int kTabGroup = 1;
constexpr int kHandGroup = 2;
constexpr int kClosedGroup = 3;
constexpr int kAutoGroup = 4;
// Left and right step through the magic tabs and the two hands.
constexpr uint32_t kKeyPrevious = kButtonLeft;
constexpr uint32_t kKeyNext = kButtonRight;
// Confirm, cancel and the four directions bring the pad's cursors back.
constexpr uint32_t kKeyModeButtons = kButtonConfirm | kButtonCancel | kButtonUp | kButtonDown | kButtonLeft | kButtonRight;
// Entries in the display inventory, five bytes each. The widget is set up for 96 rows of three,
// which is the same 288.
constexpr int kItemEntries = 288;
// Byte offset of the four slots' first-hand entries. It equals 288 * 5, so they start right behind
// the inventory in the work area.
constexpr int kHandOffsetA = 1440;
constexpr int kSummonTab = 3;
// The last tab shows the single record in entries[0], while the other tabs share entries 1 to 58.
constexpr int kKind1First = 65;
// Kind 1 reads its 24 records from entries 65 to 88 of the same copied block that feeds the magic
// tabs.
constexpr int kKind1Entries = 24;
// Added to a kind 1 record id to reach its name in the spell data: id 2 is looked up as spell 141.
constexpr int kKind1SpellBase = 139;
constexpr uint32_t kMpRed = 0xFFFF0000u;
constexpr uint32_t kMpYellow = 0xFFF8D800u;
constexpr uint32_t kMpWhite = 0xFFFFFFFFu;
constexpr int kEquipKind = 6;
constexpr int kShownRows = 3;  // rows of three entries the list shows at once

// Loaded at run time in SetUp and put on the fourth tab's two icon instances.
constexpr const char* kPicture = "Graphic/Ui/ICON/Icon_Battle_Masic_03.png";
constexpr const char* kListArea = "AREA_Ins0000";
constexpr const char* kMaxMp = "MES_RC_maxmp";
constexpr const char* kMp = "MES_RC_mp";
constexpr const char* kSlash = "MES_CC_hcamp_str_table557";
constexpr const char* kMpLabel = "MES_LC_hcamp_str_table103";
constexpr const char* kHandLabelA = "MES_LC_h_itm_mes_Ins0000";
constexpr const char* kHandLabelB = "MES_LC_h_itm_mes_Ins0001";

// The first four belong to one tab each, and only the current tab's is shown. The fifth goes with
// the MP header of kinds 0 and 1.
const char* const kTabFrames[5] = {"IMG_Win_Battle_Masic_00_Ins0000", "IMG_Win_Battle_Masic_01_Ins0000",
                                   "IMG_Win_Battle_Masic_02_Ins0000", "IMG_Win_Battle_Masic_03_Ins0000",
                                   "IMG_Win_Battle_Masic_04_Ins0000"};
const char* const kTabIconsOn[4] = {"IMG_Icon_Battle_Masic_00_Ins0001", "IMG_Icon_Battle_Masic_01_Ins0001",
                                    "IMG_Icon_Battle_Masic_02_Ins0001", "NULL_IMG_Icon_Battle_Masic_03_Ins0001"};
const char* const kTabIconsOff[4] = {"IMG_Icon_Battle_Masic_00_Ins0000", "IMG_Icon_Battle_Masic_01_Ins0000",
                                     "IMG_Icon_Battle_Masic_02_Ins0000", "NULL_IMG_Icon_Battle_Masic_03_Ins0000"};
// Everything outside the tab strip that some kind may show. HideAllHeaders walks this table, so an
// instance newly shown in ShowKindHeaders must be listed here too or it stays visible when another
// kind opens.
const char* const kOtherHeaders[] = {kMaxMp,
                                     kMp,
                                     kSlash,
                                     kMpLabel,
                                     "IMG_Ico_BattleCom_Original_00_Ins0000",
                                     "IMG_Win_Battle_Item_00_Ins0000",
                                     "IMG_Ico_BattleCom_Item_00_Ins0000",
                                     "IMG_Ico_BattleCom_Equip_00_Ins0000",
                                     "IMG_Win_Battle_Equip_00_Ins0000",
                                     "MES_RC_hcamp_str_table590_Ins0000",
                                     "MES_RC_hcamp_str_table591_Ins0000",
                                     kHandLabelA,
                                     kHandLabelB,
                                     "IMG_Btn_008_Df_Ins0000",
                                     "IMG_Btn_008_Df_Ins0001"};

// Kind 4's target bytes by entry.
constexpr uint8_t kKind4Targets[8] = {0x43, 0x43, 0x43, 0x6A, 0x03, 0x6A, 0x43, 0x43};
// The kind 4 ids offered to every character other than 0; character 0 gets ids 0 to 7 instead.
constexpr uint8_t kKind4Others[4] = {0, 1, 2, 4};
// The memory slot of each kind (kind 0 uses its tab, kind 6 its hand).
constexpr int kKindMemory[9] = {0, 4, 5, 6, 7, 8, 10, 11, 12};
// The list widget's kind of each list kind.
constexpr int kWidgetKind[9] = {9, 12, 8, 14, 15, 13, 16, 11, 10};
// Positions per magic tab.
constexpr int kTabSize[4] = {26, 9, 22, 1};

// Cursor memories live outside the window, by character and memory slot, so they outlast a window
// that is unloaded. Slots 0 to 3 are the magic tabs, 4 to 8 kinds 1 to 5, 9 and 10 the second and
// first hand, 11 and 12 kinds 7 and 8.
BCmdListMemory g_memory[kListMemoryCharacters][kListMemorySlots];
int32_t g_memoryTab[kListMemoryCharacters];
uint8_t g_memoryHand[kListMemoryCharacters];

uint8_t* WorkArea() { return EmuHostPtr(EmuGetWorkArea()); }
uint8_t* InventoryEntry(int n) { return WorkArea() + 5 * n; }
int ItemId(const uint8_t* e) { return BCmdItemId(e); }
// The low seven bits of byte 3 are the count. The top bit is separate and has to survive each
// change of the count.
int Count(const uint8_t* e) { return e[3] & 0x7F; }
// Hand 0 is the A entry and any other value the B entry. The pointer leads to the live bytes, so
// writing through it changes what the slot holds.
uint8_t* HandEntryOf(int slot, int hand) { return hand == 0 ? BCmdHandItemA(slot) : BCmdHandItemB(slot); }

int ItemByte(int id, int offset) { return ItemDataRef(id).GetByte(offset); }

// The tab and position of a spell id; -1 when it is in no tab.
int TabOf(int id, int* position) {
    // Tab 0 has 26 positions: ids 0 to 23 keep their number, and 54 and 55 follow at 24 and 25.
    if (id <= 23) {
        *position = id;
        return 0;
    }
    if (id == 54 || id == 55) {
        *position = 24 + id - 54;
        return 0;
    }
    // Tab 1 has nine positions; id 47, for example, lands at position 2.
    if (id >= 45 && id <= 53) {
        *position = id - 45;
        return 1;
    }
    // Tab 2 has 22 positions: ids 24 to 44 take 0 to 20, and id 56 below takes the last one, 21.
    // The ranges must stay in step with kTabSize, which Fill returns as the list length.
    if (id >= 24 && id <= 44) {
        *position = id - 24;
        return 2;
    }
    if (id == 56) {
        *position = 21;
        return 2;
    }
    // An empty record (0xFF) also ends here. The position is left unwritten, so callers compare
    // the tab before using it.
    return -1;
}

const char* Label(int messageId) { return UiMesLabelById(messageId, 1); }

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

// Callbacks carry a screen handle instead of a pointer and resolve it here on each call. A handle
// that is not positive, or whose screen is of another class, gives null, which every caller
// checks.
cUiFlbBattleCommonWindowList* WindowOf(int32_t handle) {
    return handle > 0 ? dynamic_cast<cUiFlbBattleCommonWindowList*>(UiGetScreen(handle)) : nullptr;
}

// Finds the display inventory entry of a 9-bit id; null when no entry holds it.
uint8_t* FindInventory(int id) {
    for (int n = 0; n < kItemEntries; ++n) {
        uint8_t* e = InventoryEntry(n);
        // The first byte 0xFF marks a free entry and must be tested before the id is compared,
        // because the id is read from the same bytes.
        if (e[0] != 0xFF && ItemId(e) == id) return e;
    }
    return nullptr;
}

// Takes one item off the entry's count. The last one turns the entry into the empty pattern, so no
// entry stays behind with a count of zero. A byte 3 of 0x83 becomes 0x82, keeping the top bit.
void LowerInventory(int id) {
    uint8_t* e = FindInventory(id);
    if (e == nullptr) return;  // an id no entry holds changes nothing
    const int count = Count(e);
    if (count <= 1) {
        const uint8_t empty[5] = {0xFF, 0x80, 0, 0, 0xFF};
        std::memcpy(e, empty, 5);
        return;
    }
    e[3] = static_cast<uint8_t>((e[3] & 0x80) | (count - 1));
}

// Adds one item: onto the entry already holding the id, else into the first free entry. An
// existing count stops at 127, since one more would spill into the top bit.
void RaiseInventory(const uint8_t* item) {
    const int id = ItemId(item);
    if (uint8_t* e = FindInventory(id)) {
        if (Count(e) < 0x7F) e[3] = static_cast<uint8_t>((e[3] & 0x80) | (Count(e) + 1));
        return;
    }
    for (int n = 0; n < kItemEntries; ++n) {
        uint8_t* e = InventoryEntry(n);
        if (e[0] != 0xFF) continue;
        std::memcpy(e, item, 5);
        // The copied entry brings its own count along; only one item is being added, so the count
        // is set to 1 and just the top bit is kept.
        e[3] = static_cast<uint8_t>((item[3] & 0x80) | 1);
        return;
    }
}

// The tab and hand finger groups: a focus plays the decide sound, a decide chooses.
bool TabGroupEvent(int32_t user, int code, int index, int, int) {
    // Code 0 is the focus and code 2 the decide. Only a decide is reported as handled, even if the
    // window has meanwhile moved to a kind without tabs, in which case nothing is selected.
    cUiFlbBattleCommonWindowList* w = WindowOf(user);
    if (w == nullptr) return false;
    if (code == 0 && UiTapSoundMute == 0) SndPlaySoundById(kSoundDecide);
    if (code != 2) return false;
    if (w->kind == 0) {
        w->SelectTab(index);
        w->tabChanged = 1;
    }
    return true;
}

// Works as TabGroupEvent does, for the two hand buttons, whose entry index is the hand number
// because SetUp adds the A tap first.
bool HandGroupEvent(int32_t user, int code, int index, int, int) {
    cUiFlbBattleCommonWindowList* w = WindowOf(user);
    if (w == nullptr) return false;
    if (code == 0 && UiTapSoundMute == 0) SndPlaySoundById(kSoundDecide);
    if (code != 2) return false;
    if (w->kind == kEquipKind) {
        w->SelectHand(index);
        w->tabChanged = 1;
    }
    return true;
}

}  // namespace

// ---- cursor memories ------------------------------------------------------------------------

BCmdListMemory* BCmdListMemoryOf(int character, int memorySlot) {
    // Both indices are checked here, so callers may pass a character or memory slot outside the
    // table; they get null and must test for it.
    if (character < 0 || character >= kListMemoryCharacters || memorySlot < 0 || memorySlot >= kListMemorySlots)
        return nullptr;
    return &g_memory[character][memorySlot];
}

int32_t* BCmdListMemoryTab(int character) {
    return character >= 0 && character < kListMemoryCharacters ? &g_memoryTab[character] : nullptr;
}

uint8_t* BCmdListMemoryHand(int character) {
    return character >= 0 && character < kListMemoryCharacters ? &g_memoryHand[character] : nullptr;
}

// Zero is tested first, so it is red even when the maximum is zero too. Yellow covers up to an
// eighth of the maximum: with 400, an MP of 50 gives 400 <= 400 and is yellow, while 51 gives 408
// and is white.
uint32_t BCmdListMpColour(int mp, int maxMp) { return mp == 0 ? kMpRed : 8 * mp <= maxMp ? kMpYellow : kMpWhite; }

void BCmdClearListMemories() {
    std::memset(g_memory, 0, sizeof g_memory);
    std::memset(g_memoryTab, 0, sizeof g_memoryTab);
    std::memset(g_memoryHand, 0, sizeof g_memoryHand);
}

// ---- list widget ----------------------------------------------------------------------------

bool cUiFlbCommonMultiFlickItem::IsItemEnabled(int n) const {
    // The owner is looked up again on each call. If it cannot be found, the kinds that need the
    // window's tables report their entries as disabled.
    const cUiFlbBattleCommonWindowList* w = WindowOf(ownerHandle);
    // These are widget kinds, translated from the window's list kinds by kWidgetKind: 8 is list
    // kind 2, 9 is kind 0, 10 is kind 8, 11 is kind 7, 12 is kind 1, 13 is kind 5 and 15 is kind
    // 4. The throw and equipment lists (14 and 16) have no gaps and fall to the default.
    switch (GetListKind()) {
    case 8: return n >= 0 && n < kItemEntries && BCmdItemEntry(n)[0] != 0xFF;
    case 9: return w != nullptr && w->RowEntry(n) != -1;
    case 10: return n >= 0 && n < 8 && EmuMapRead8(wram::kAbilitySetDList + static_cast<uint32_t>(n)) != 0xFF;
    case 11: return n >= 0 && n < 256 && EmuMapRead8(wram::kCommand10Kinds + static_cast<uint32_t>(n)) != 0xFF;
    case 12: return w != nullptr && n >= 0 && n < kKind1Entries && w->RecordId(kKind1First + n) != 0xFF;
    case 13: return w != nullptr && w->Kind5Id(n) != 0xFF;
    case 15: return w != nullptr && w->Kind4Id(n) != 0xFF;
    default: return true;
    }
}

// Tests the point against each queued area in turn by making it the widget's hit rectangle. The
// loop goes on after a hit, so the base test runs for every usable area. The queue is emptied at
// the end, which is why the window's Update queues the areas afresh.
bool cUiFlbCommonMultiFlickItem::HitTest(int x, int y) {
    bool hit = false;
    for (const auto& [screen, instance] : areas_) {
        if (instance == nullptr || instance[0] == '\0') continue;
        SetHitRectFromInstance(screen, instance);
        if (CPartsMultiList::HitTest(x, y)) hit = true;
    }
    areas_.clear();
    return hit;
}

// ---- window: lifetime -----------------------------------------------------------------------

cUiFlbBattleCommonWindowList::~cUiFlbBattleCommonWindowList() {
    equipCandidates.clear();
    throwList.clear();
}

// The cursor memory setting is read once, when the layout loads; Open, Rebuild and PlaceCursor
// then use this copy.
int32_t cUiFlbBattleCommonWindowList::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    cursorMemory = MenuConfigRef::IsCursorMemoryOn() ? 1 : 0;
    return result;
}

void cUiFlbBattleCommonWindowList::UnloadLayout() {
    // Taps go first, while the layout they belong to is still loaded. Setting each handle to -1
    // makes a second unload pass over it.
    for (int32_t* tap : {&tabTaps[0], &tabTaps[1], &tabTaps[2], &tabTaps[3], &backTap, &handTapB, &handTapA}) {
        if (*tap != -1) RemoveTapArea(*tap);
        *tap = -1;
    }
    if (list != nullptr) list->RemoveAllItems();
    // The list pointer refers to the screen behind listHandle, which the loop below destroys, so
    // it has to be dropped before that.
    list = nullptr;
    for (int32_t* h : {&handEffectA, &handEffectB, &listHandle}) {
        if (*h > 0) UiDestroyScreen(*h);
        *h = -1;
    }
    cUiFlbTapBase::UnloadLayout();
}

// Builds everything that hangs on the window once its handle is known: hand effects, taps, the
// list widget with its callbacks, and the three pad groups. The taps must exist before the finger
// groups are made from them, and the list before the table group binds to it. It ends in Close, so
// the window waits hidden until an Open.
void cUiFlbBattleCommonWindowList::SetUp(int handle) {
    cUiFlbTapBase::Update();
    screen = handle;
    handEffectA = UiCreateScreen(kHandEffectRow, handle, "COMMON_Common_anime_Btn_008_On_Ins0000", priority + 1);
    handEffectB = UiCreateScreen(kHandEffectRow, handle, "COMMON_Common_anime_Btn_008_On_Ins0001", priority + 1);
    for (int i = 0; i < 4; ++i) {
        // Spells TAP_Ins0000 to TAP_Ins0003, one for each magic tab.
        const char name[] = {'T', 'A', 'P', '_', 'I', 'n', 's', '0', '0', '0', static_cast<char>('0' + i), '\0'};
        tabTaps[static_cast<size_t>(i)] = UiAddTapEx(handle, 0, name, -1, -1, -1, nullptr, 0);
    }
    backTap = UiAddTapEx(handle, 0, "TAP_Ins0004", -1, -1, -1, nullptr, 0);
    UiSetTapSounds(handle, backTap, kUiNoSound, kUiNoSound, kUiNoSound);
    handTapA = UiAddTapAt(handle, "TAP_Ins0010", -1, -1, "IMG_Btn_008_Df_Ins0000");
    handTapB = UiAddTapAt(handle, "TAP_Ins0011", -1, -1, "IMG_Btn_008_Df_Ins0001");
    for (int32_t tap : {tabTaps[0], tabTaps[1], tabTaps[2], tabTaps[3], backTap, handTapA, handTapB})
        UiSetTapPriority(handle, tap, kTapPriority);

    const int h = UiCreateScreen(kListRow, handle, "COMMON_Common_Item_Ins0000", priority + 1);
    // The created screen is checked to really be the flick list. If it is not, it is destroyed
    // again and list stays null, so the other methods test list before using it and the window can
    // still show its headers.
    list = h > 0 ? dynamic_cast<cUiFlbCommonMultiFlickItem*>(UiGetScreen(h)) : nullptr;
    if (list == nullptr && h > 0) UiDestroyScreen(h);
    listHandle = list != nullptr ? h : -1;
    if (list != nullptr) {
        UiCommonItemSetup setup;
        // Both the touch area and the scroll bar are instances of this window's own layout, not of
        // the widget's.
        setup.areaScreen = handle;
        setup.barScreen = handle;
        setup.visibleRows = kShownRows;
        setup.visibleColumns = 3;
        setup.rows = 96;
        setup.columns = 3;
        list->SetUpList(this, listHandle, setup);
        // IsItemEnabled uses this handle to get back to the window's tables, so it must be set
        // before a list is filled.
        list->ownerHandle = handle;
        list->selectUser = list->refillUser = handle;
        // A row touch is only noted here. Decide picks the pair up later and clears decidedBy, so
        // the choice is not acted on inside the widget's callback.
        list->selectCallback = [](int code, int item, int, int32_t user) {
            if (cUiFlbBattleCommonWindowList* w = WindowOf(user)) {
                w->decidedBy = code;
                w->decidedRow = item;
            }
        };
        // Fills the entries of one row again when the widget asks for it. With firstItem 9 and
        // three columns these are entries 9, 10 and 11; those past the end of the list are
        // skipped.
        list->refillCallback = [](int, int columns, int firstItem, int32_t user) {
            cUiFlbBattleCommonWindowList* w = WindowOf(user);
            if (w == nullptr || !w->IsOpen()) return;
            for (int n = firstItem; n < firstItem + columns; ++n)
                if (n >= 0 && n < w->itemCount) w->FillRow(n);
        };
        // While the list moves, scrolling is 1 and OnTapDown ignores the tabs and hands.
        list->SetScrollCallback([](bool atRest, int32_t user) {
            if (cUiFlbBattleCommonWindowList* w = WindowOf(user)) w->scrolling = atRest ? 0 : 1;
        }, handle);
        list->SetRowsTapPriority(kTapPriority);
        list->SetSelectMode(3);
    }

    if (cTapGroupCtrl* g = Groups()) {
        // The pad's way into the list. Unlike a touch, a confirm here decides the row at once
        // through DecideRow and leaves keyDecided set as the sign of success.
        cTapGroupListTable* table = UiNewTapGroupListTable(3, 1);
        table->rowInstanceName = "TAP_Ins0000";
        if (list != nullptr) table->BindList(list);
        table->callbackUser = handle;
        table->callback = [](int32_t user, int code, int index, int, int) {
            cUiFlbBattleCommonWindowList* w = WindowOf(user);
            // Only a decide on an open window is handled. A refused row still returns true, but
            // without the sound and without keyDecided.
            if (w == nullptr || code != 2 || !w->IsOpen()) return false;
            if (w->DecideRow(index)) {
                w->keyDecided = 1;
                if (UiTapSoundMute == 0) SndPlaySoundById(kSoundDecide);
            }
            return true;
        };
        g->SetGroup(kListGroup, table);
        // Makes one strip of buttons for the pad: left and right step through the taps in the
        // order given, and that order becomes the index the callback receives. The other two
        // button masks are zero, so up and down do not step here.
        const auto finger = [&](int slotId, std::initializer_list<int32_t> taps, cTapGroupCtrl::Callback callback) {
            cTapGroupFinger* group = UiNewTapGroupFinger(static_cast<int>(taps.size()), 1);
            group->SetButtonMasks(0, 0, kKeyPrevious, kKeyNext);
            for (int32_t tap : taps) group->AddEntry(handle, tap);
            group->callbackUser = handle;
            group->callback = callback;
            group->AttachFinger(handle, nullptr, kTapPriority + 1);
            g->SetGroup(slotId, group);
        };
        // Tap order is tab order, since TabGroupEvent hands the index straight to SelectTab.
        finger(kTabGroup, {tabTaps[0], tabTaps[1], tabTaps[2], tabTaps[3]}, TabGroupEvent);
        finger(kHandGroup, {handTapA, handTapB}, HandGroupEvent);
    }

    tabIcon_ = UiGetPngTexture(kPicture);
    // Without the texture the two instances keep the image they have.
    if (tabIcon_ != nullptr) {
        SetInstanceImage(kTabIconsOn[3], tabIcon_);
        SetInstanceImage(kTabIconsOff[3], tabIcon_);
    }
    // Leaves the window in the same state as after use: hidden, input off, kind -1 and the pad on
    // the closed group.
    Close();
}

// ---- window: opening ------------------------------------------------------------------------

void cUiFlbBattleCommonWindowList::OpenKind(int k, int s, int c, int fresh) { Open(k, s, c, fresh, false); }

// Opens the magic list and counts the pick. Once the counter is above zero, IsUsable refuses the
// summon tab's entry.
void cUiFlbBattleCommonWindowList::OpenTwoPickMagic(int s, int c, int fresh) { Open(0, s, c, fresh, true); }

// Common path of both openings. It resets the choice state, copies the records and picks the tab
// or hand, then shows the headers, fills the list and places the cursor. A kind outside 0 to 8
// returns before anything has changed.
void cUiFlbBattleCommonWindowList::Open(int k, int s, int c, int fresh, bool countPick) {
    if (k < 0 || k > 8) return;
    // Must come before the pick is counted: a fresh two-pick opening then starts at 1, while a
    // later one that is not fresh goes on from the old value.
    if (fresh == 1) {
        repeat = 0;
        restoreCursor = 0;
    }
    if (countPick) repeat += 1;
    // Set before all that follows, because the MP, hand, record and memory lookups depend on the
    // slot or the character.
    slot = s;
    character = c;
    Show();
    EnableInput(false);
    if (list != nullptr) list->Open(false);
    if (cTapGroupCtrl* g = Groups()) g->SetGroupEnabled(kAutoGroup, false);

    // Clears what the previous opening decided, so that a stale row or id cannot be taken for a
    // choice in the new list.
    decidedId = decidedTarget = 0;
    decidedRow = 0;
    fillLock = 0;
    scrolling = 0;
    decidedBy = -1;
    cursorDecided_ = 0;
    // Needed before the rows are filled, as IsUsable reads it for the magic list.
    statusFlag = BCmdSlotStatusA5(slot) ? 1 : 0;
    keyDecided = tabChanged = 0;
    HideListCursor();
    if (list != nullptr) list->SetStoredRowTapSounds(kSoundDecide, kSoundDecide);

    kind = k;
    openFresh_ = fresh;
    // The window is reused for all kinds, so whatever the last one showed is taken away before the
    // new headers go up.
    HideAllHeaders();
    if (k == 0) {
        const int32_t* tab = BCmdListMemoryTab(character);
        // The remembered tab is used when reopening after a Close or when cursor memory is on, and
        // only if it lies within 0 to 3; otherwise the first tab opens.
        magicTab = (restoreCursor || cursorMemory) && tab != nullptr && *tab >= 0 && *tab < 4 ? *tab : 0;
        // Copies the slot's records of four bytes each: byte 0 is the id, byte 2 the target and
        // byte 3 the MP cost. Slots are 356 bytes apart, so record 65 of slot 1 starts at 356 +
        // 260 = 616. Kind 0 works on this copy until the next opening.
        for (size_t i = 0; i < entries.size(); ++i)
            for (size_t b = 0; b < 4; ++b)
                entries[i][b] = static_cast<uint8_t>(
                    EmuMapRead8(wram::kBattleMemberListBlock + 356 * static_cast<uint32_t>(slot) + 4 * i + b));
        // HideAllHeaders has just disabled the tab taps, so the magic list has to enable them
        // again.
        for (int32_t tap : tabTaps) EnableTap(tap);
        // A fresh opening on a tab without spells moves to the first tab that has some. If all
        // four are empty, the chosen tab stays.
        if (TabCount(magicTab) == 0 && fresh == 1)
            for (int t = 0; t < 4; ++t)
                if (TabCount(t) != 0) {
                    magicTab = t;
                    break;
                }
        memorySlot = magicTab;
    } else if (k == kEquipKind) {
        const uint8_t* remembered = BCmdListMemoryHand(character);
        // The hand comes back only with cursor memory on; restoreCursor is not asked here, unlike
        // for the magic tab. A stored value other than 0 or 1 falls back to the first hand.
        hand = cursorMemory && remembered != nullptr && *remembered < 2 ? *remembered : 0;
        memorySlot = hand == 0 ? 10 : 9;
        EnableTap(handTapA);
        EnableTap(handTapB);
    } else {
        memorySlot = kKindMemory[k];
    }
    ShowKindHeaders();
    if (list == nullptr) return;  // without a list widget only the headers show
    // The widget kind comes before Rebuild and PlaceCursor, since IsItemEnabled chooses its test
    // by it.
    list->SetListKind(kWidgetKind[k]);
    Rebuild(false);
    // Comes last because it needs the new item count and the filled tables to find a row that is
    // shown.
    PlaceCursor(fresh == 1, true);
}

// Takes down the headers, taps, hand effects and row texts of all kinds, so ShowKindHeaders only
// has to add what the current kind wants.
void cUiFlbBattleCommonWindowList::HideAllHeaders() {
    for (const char* name : kTabFrames) HideInstance(name);
    for (int t = 0; t < 4; ++t) {
        HideInstance(kTabIconsOn[t]);
        HideInstance(kTabIconsOff[t]);
    }
    for (const char* name : kOtherHeaders) HideInstance(name);
    for (int32_t tap : {tabTaps[0], tabTaps[1], tabTaps[2], tabTaps[3], handTapA, handTapB})
        if (tap != -1) DisableTap(tap);
    UiHideScreen(handEffectA);
    UiHideScreen(handEffectB);
    if (list == nullptr) return;
    list->HideRowTexts(kUiItemTextNumber | kUiItemTextName | kUiItemTextRareName | kUiItemTextFixedLabel |
                       kUiItemTextSecondNumber);
    list->HideAllRows();
}

// Shows the header instances of the current kind and picks the text fields its rows use. Fields
// not in the mask stay hidden, as HideAllHeaders left them.
void cUiFlbBattleCommonWindowList::ShowKindHeaders() {
    const auto show = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) ShowInstance(name);
    };
    // The usual row has a name and a number. The cases adjust this: kinds 0 and 1 add the fixed
    // label, kinds 4, 7 and 8 use only the rare name, and equipment only the name.
    uint32_t texts = kUiItemTextNumber | kUiItemTextName;
    switch (kind) {
    case 0:
        show({kMaxMp, kMp, kSlash, kMpLabel, kTabFrames[4]});
        ShowTabIcons();
        ShowMp();
        texts |= kUiItemTextFixedLabel;
        break;
    case 1:
        show({"IMG_Ico_BattleCom_Original_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000", kMaxMp, kMp, kSlash, kMpLabel,
              kTabFrames[4]});
        ShowMp();
        texts |= kUiItemTextFixedLabel;
        break;
    case 2:
    case 3: show({"IMG_Ico_BattleCom_Item_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000"}); break;
    case 5: show({"IMG_Ico_BattleCom_Original_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000"}); break;
    case 4:
    case 7:
    case 8:
        show({"IMG_Ico_BattleCom_Original_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000"});
        texts = kUiItemTextRareName;
        break;
    case kEquipKind:
        show({"IMG_Ico_BattleCom_Equip_00_Ins0000", "IMG_Win_Battle_Equip_00_Ins0000", "MES_RC_hcamp_str_table590_Ins0000",
              "MES_RC_hcamp_str_table591_Ins0000", kHandLabelA, kHandLabelB, "IMG_Btn_008_Df_Ins0000",
              "IMG_Btn_008_Df_Ins0001"});
        ShowHands();
        texts = kUiItemTextName;
        break;
    default: break;
    }
    if (list != nullptr) list->ShowRowTexts(texts);
}

// Gives the current tab its frame and lit icon and the other three their unlit icon. Each instance
// is set either way, so a call after any change of tab leaves no old frame behind.
void cUiFlbBattleCommonWindowList::ShowTabIcons() {
    for (int t = 0; t < 4; ++t) {
        const bool current = t == magicTab;
        if (current) {
            ShowInstance(kTabFrames[t]);
            ShowInstance(kTabIconsOn[t]);
            HideInstance(kTabIconsOff[t]);
        } else {
            HideInstance(kTabFrames[t]);
            HideInstance(kTabIconsOn[t]);
            ShowInstance(kTabIconsOff[t]);
        }
    }
}

int cUiFlbBattleCommonWindowList::Mp() const {
    // The displayed values are 16 bits wide, one per slot, so slot 3 is read at offset 6. A slot
    // outside 0 to 3 counts as 0 MP.
    return slot >= 0 && slot < 4 ? EmuMapRead16(wram::kDisplayCurrentMp.address + 2 * static_cast<uint32_t>(slot)) : 0;
}

int cUiFlbBattleCommonWindowList::MaxMp() const {
    return slot >= 0 && slot < 4 ? EmuMapRead16(wram::kDisplayMaximumMp.address + 2 * static_cast<uint32_t>(slot)) : 0;
}

void cUiFlbBattleCommonWindowList::ShowMp() {
    const int mp = Mp();
    SetInstanceLabelValue(kMaxMp, MaxMp());
    SetInstanceLabelValue(kMp, mp);
    SetInstanceText(kSlash, "/");
    SetInstanceText(kMpLabel, "MP");
    SetInstanceTextColour(kMp, BCmdListMpColour(mp, MaxMp()));
    // Kept so that Update can tell when the value on screen is out of date.
    mpShown = mp;
}

// Writes both hands' item names, blank for an empty hand, and lets the effect glow on the chosen
// hand only. It reads the live hand entries, so it is called again after an exchange.
void cUiFlbBattleCommonWindowList::ShowHands() {
    const uint8_t* a = BCmdHandItemA(slot);
    const uint8_t* b = BCmdHandItemB(slot);
    SetInstanceLabel(kHandLabelA, a[0] == 0xFF ? "" : Label(ItemDataRef(ItemId(a)).GetNameMessageId()));
    SetInstanceLabel(kHandLabelB, b[0] == 0xFF ? "" : Label(ItemDataRef(ItemId(b)).GetNameMessageId()));
    if (hand == 0) {
        UiShowScreen(handEffectA);
        UiHideScreen(handEffectB);
    } else {
        UiShowScreen(handEffectB);
        UiHideScreen(handEffectA);
    }
}

// Counts the filled positions of a tab, not its size. It looks at the same entries as Fill does:
// record 0 for the last tab and records 1 to 58 for the others.
int cUiFlbBattleCommonWindowList::TabCount(int t) const {
    if (t == kSummonTab) return entries[0][0] != 0xFF ? 1 : 0;
    int n = 0;
    for (int i = 1; i <= 58; ++i) {
        int position = 0;
        if (TabOf(entries[static_cast<size_t>(i)][0], &position) == t) ++n;
    }
    return n;
}

// ---- window: filling ------------------------------------------------------------------------

void cUiFlbBattleCommonWindowList::Rebuild(bool keepScroll, bool restoreScroll) {
    // Refills the list for the current kind, slot and tab, then redraws its rows. With keepScroll
    // the view and cursor stay as near as possible to where they were; without it the scroll comes
    // from the memory or starts at the top. PlaceCursor is left to the caller.
    if (list == nullptr || kind == -1) return;
    // Read before Fill and SizeList, because resizing the widget may move both.
    const int top = list->topRow;
    const int cursor = list->cursorIndex;
    const int n = Fill();
    SizeList(n);
    if (keepScroll) {
        // The list may have become shorter. If the old top row was 3 and 10 entries remain, they
        // make 4 rows, the last top row is 1, and the view moves there.
        const int kept = std::min(top, LastTopRow());
        if (kept > 0) list->SetScrollPos(kept, 0);
        scrollBase = list->topRow * 3;
        // An empty list keeps the cursor at 0; the upper bound must not drop to -1, since
        // std::clamp requires it to be no lower than the lower bound.
        list->cursorIndex = list->currentIndex = std::clamp(cursor, 0, n > 0 ? n - 1 : 0);
    } else {
        ScrollToRemembered(restoreScroll || restoreCursor || cursorMemory);
    }
    // Rows are filled only after the list has its new size, because FillRow rejects positions from
    // itemCount on.
    for (int i = 0; i < n; ++i) FillRow(i);
    if (kind == 0) ShowTabIcons();
    if (kind == 0 || kind == 1) ShowMp();
    statusFlag = BCmdSlotStatusA5(slot) ? 1 : 0;
}

// Prepares the table behind the current kind and returns how many positions the list has. For
// kinds 0, 1, 2, 7 and 8 this includes gaps, which FillRow later disables, so the result is not a
// count of things to choose.
int cUiFlbBattleCommonWindowList::Fill() {
    switch (kind) {
    case 0: {
        // Maps a position on the tab to its record, with -1 for a gap. A record 5 with spell id 46
        // belongs to tab 1, position 1, so rowEntry[1] becomes 5. Spells thus keep their place
        // whichever others are known.
        rowEntry.fill(-1);
        for (int i = 1; i <= 58; ++i) {
            int position = 0;
            if (TabOf(entries[static_cast<size_t>(i)][0], &position) == magicTab) rowEntry[static_cast<size_t>(position)] = i;
        }
        if (magicTab == kSummonTab && entries[0][0] != 0xFF) rowEntry[0] = 0;
        return kTabSize[magicTab];
    }
    case 1:
        // Kind 1 copies the records anew on each rebuild, whereas kind 0 uses the copy Open made.
        for (size_t i = 0; i < entries.size(); ++i)
            for (size_t b = 0; b < 4; ++b)
                entries[i][b] = static_cast<uint8_t>(
                    EmuMapRead8(wram::kBattleMemberListBlock + 356 * static_cast<uint32_t>(slot) + 4 * i + b));
        return kKind1Entries;
    case 2: return kItemEntries;
    case 3:
        BuildThrowList();
        return static_cast<int>(throwList.size());
    case 4: {
        kind4Ids.fill(0xFF);
        const int n = character == 0 ? 8 : 4;
        for (int i = 0; i < n; ++i)
            kind4Ids[static_cast<size_t>(i)] = character == 0 ? static_cast<uint8_t>(i) : kKind4Others[i];
        return n;
    }
    case 5: {
        kind5Ids.fill(0xFF);
        size_t stored = 0;
        // Keeps the first byte of each inventory item whose data byte 0 has its low four bits
        // clear. The table is packed without gaps, and the scan ends once it is full.
        for (int n = 0; n < kItemEntries && stored < kind5Ids.size(); ++n) {
            const uint8_t* e = BCmdItemEntry(n);
            if (e[0] == 0xFF || (ItemByte(ItemId(e), 0) & 0x0F) != 0) continue;
            kind5Ids[stored++] = e[0];
        }
        return static_cast<int>(stored);
    }
    case kEquipKind:
        BuildCandidates();
        return static_cast<int>(equipCandidates.size());
    case 7:
    case 8: {
        // Both kinds mirror a byte table from memory, 256 entries for kind 7 and 8 for kind 8,
        // with 0xFF as a gap.
        const bool seven = kind == 7;
        const uint32_t base = seven ? wram::kCommand10Kinds : wram::kAbilitySetDList;
        const int size = seven ? 256 : 8;
        int n = 0;
        for (int i = 0; i < size; ++i) {
            const auto id = static_cast<uint8_t>(EmuMapRead8(base + static_cast<uint32_t>(i)));
            if (seven) kind7Ids[static_cast<size_t>(i)] = id;
            else kind8Ids[static_cast<size_t>(i)] = id;
            if (id != 0xFF) n = i + 1;  // up to the last id; gaps show as unusable rows
        }
        return n;
    }
    default: return 0;
    }
}

// Collects copies of the inventory entries whose item data has bit 0x10 set in byte 0. List
// positions index this packed copy, not the inventory, so it has to be rebuilt once the inventory
// changes.
void cUiFlbBattleCommonWindowList::BuildThrowList() {
    throwList.clear();
    for (int n = 0; n < kItemEntries; ++n) {
        const uint8_t* e = BCmdItemEntry(n);
        if (e[0] == 0xFF || (ItemByte(ItemId(e), 0) & 0x10) == 0) continue;
        throwList.push_back({e[0], e[1], e[2], e[3], e[4]});
    }
}

// Lists what the chosen hand of the slot may take: fitting inventory items, then items found only
// in a slot's first hand, sorted, with a blank row on top for emptying the hand. What the other
// hand holds limits the choice.
void cUiFlbBattleCommonWindowList::BuildCandidates() {
    equipCandidates.clear();
    const uint8_t* other = HandEntryOf(slot, hand == 0 ? 1 : 0);
    const bool otherEmpty = other[0] == 0xFF;
    const bool otherWeapon = !otherEmpty && (ItemByte(ItemId(other), 0) & 3) == 1;
    const bool slotFlag = slot >= 0 && slot < 4 && (EmuMapRead8(wram::kSlotStatBit4.address + static_cast<uint32_t>(slot)) & 0x10) != 0;
    const auto fits = [&](const uint8_t* e) {
        if (e[0] == 0xFF) return false;
        // A set bit in byte 4 bars the slot of that number: with 0x04, slot 2 is refused and the
        // rest may use the item. The shift binds tighter than the mask here.
        if (slot >= 0 && slot < 4 && (e[4] >> slot & 1) != 0) return false;
        const int flags = ItemByte(ItemId(e), 1);
        // Item flag 0x08 rules the item out beside a weapon in the other hand. Flag 0x10 rules it
        // out while the other hand is empty, unless the slot has its own bit 0x10 set.
        if ((flags & 0x08) != 0 && otherWeapon) return false;
        if ((flags & 0x10) != 0 && !slotFlag && otherEmpty) return false;
        return true;
    };
    for (int n = 0; n < kItemEntries; ++n) {
        const uint8_t* e = BCmdItemEntry(n);
        if (fits(e)) equipCandidates.push_back({e[0], e[1], e[2], e[3], e[4]});
    }
    // Adds items from the first hands of the ready slots, leaving out characters 32 and 33, if the
    // inventory does not hold the same id.
    for (int s = 0; s < 4; ++s) {
        const uint8_t* e = WorkArea() + kHandOffsetA + 5 * s;
        const int c = BCmdSlotCharacter(s);
        if (!BCmdIsSlotReady(s) || c == 32 || c == 33 || !fits(e)) continue;
        if (FindInventory(ItemId(e)) != nullptr) continue;
        bool earlier = false;
        // Keeps an item carried by two slots from being listed twice; the lower slot's entry
        // counts.
        for (int t = 0; t < s; ++t) earlier = earlier || ItemId(WorkArea() + kHandOffsetA + 5 * t) == ItemId(e);
        if (!earlier) equipCandidates.push_back({e[0], e[1], e[2], e[3], e[4]});
    }
    // Sorts by the first byte only. A stable sort leaves entries with the same byte in the order
    // they were found.
    std::stable_sort(equipCandidates.begin(), equipCandidates.end(),
                     [](const ItemEntry& a, const ItemEntry& b) { return a[0] < b[0]; });
    // Inserted after sorting, because its first byte 0xFF would otherwise send it to the end.
    // Deciding this row empties the hand.
    equipCandidates.insert(equipCandidates.begin(), ItemEntry{0xFF, 0x80, 0, 0, 0xFF});
}

// Brings the window, the pad's table and the widget to the same length. All three must agree, or
// the pad could step onto positions the list does not have.
void cUiFlbBattleCommonWindowList::SizeList(int n) {
    itemCount = n;
    // The pad moves over the entries the list has now.
    if (cTapGroupCtrl* g = Groups())
        if (auto* table = dynamic_cast<cTapGroupListTable*>(g->Group(kListGroup))) {
            // Negative counts are cut to zero, and clipDirty marks the table's clipping as out of
            // date after the change.
            table->itemCount = n > 0 ? n : 0;
            table->clipDirty = 1;
        }
    if (n <= 0) {
        // An empty list keeps one row of three, so the widget has a valid size, but it holds no
        // items and shows no cursor.
        list->SetListSize(3, 3, 1, 3);
        list->SetItemCount(0);
        list->HideCursor();
        return;
    }
    // Rounds up to whole rows: 7 entries give (7 + 2) / 3 = 3 rows, and 3 entries give 1.
    // LastTopRow uses the same sum, so change both together.
    const int rows = n < 3 ? 1 : (n + 2) / 3;
    list->SetListSize(3, 3, rows, 3);
    list->SetItemCount(n);
}

// Scrolls to the row stored for this character and memory slot, or to the top if restore is off or
// there is no memory. The stored row is clamped, since the list may be shorter than when it was
// saved.
void cUiFlbBattleCommonWindowList::ScrollToRemembered(bool restore) {
    const BCmdListMemory* memory = BCmdListMemoryOf(character, memorySlot);
    int top = 0;
    if (restore && memory != nullptr) top = memory->scroll;
    top = std::clamp(top, 0, LastTopRow());
    list->SetScrollPos(top, 0);
    scrollBase = top * 3;
}

int cUiFlbBattleCommonWindowList::LastTopRow() const {
    const int rows = itemCount < 3 ? 1 : (itemCount + 2) / 3;
    // The highest row that can stand at the top with the view still full. 288 entries make 96
    // rows, so it is 93; lists of up to nine entries give 0.
    return std::max(0, rows - kShownRows);
}

// Shown is weaker than usable: a spell that costs too much MP is shown greyed and may hold the
// cursor, while a gap may not.
bool cUiFlbBattleCommonWindowList::IsShown(int n) const {
    return list != nullptr && n >= 0 && n < itemCount && list->IsItemEnabled(n);
}

// The first usable entry, else the first shown one, else 0, which is also the answer for an empty
// list.
int cUiFlbBattleCommonWindowList::FirstCursorRow() const {
    for (int n = 0; n < itemCount; ++n)
        if (IsUsable(n)) return n;
    // Nothing can be chosen now (too little MP): the cursor still rests on a shown entry.
    for (int n = 0; n < itemCount; ++n)
        if (IsShown(n)) return n;
    return 0;
}

// Puts the cursor on the remembered row or on the default one and scrolls it into view. A fresh
// opening trusts the memory only if cursor memory is on. With takeKeys false the pad's current
// group is left alone, so a strip being stepped through keeps the keys.
void cUiFlbBattleCommonWindowList::PlaceCursor(bool fresh, bool takeKeys) {
    // A remembered row holding nothing now (a member that never opened the list, a tab
    // never visited, an item used up, a list that shrank) is hidden, and the pad never
    // rests there: the cursor goes where an opening without memory puts it. A remembered
    // entry shown greyed keeps it.
    const BCmdListMemory* memory = BCmdListMemoryOf(character, memorySlot);
    const bool remembered = (cursorMemory || !fresh) && memory != nullptr && IsShown(memory->row);
    int row = remembered ? memory->row : FirstCursorRow();
    row = std::clamp(row, 0, itemCount > 0 ? itemCount - 1 : 0);
    MoveCursorInView(row);
    fillLock = 1;
    if (!takeKeys) return;
    if (cTapGroupCtrl* g = Groups()) {
        g->SelectGroup(kListGroup, row);
        // The list becomes the current group in touch mode too, but its cursor is drawn only while
        // keys are in use.
        g->SetGroupShowCursor(kListGroup, AppIsKeyInputMode() != 0);
    }
}

void cUiFlbBattleCommonWindowList::MoveCursorInView(int n) {
    // A cursor on a row the list does not show would leave the pad's finger on another
    // entry than the one its confirm takes: the list scrolls the least that shows it.
    const int row = n / 3;
    const int top = list->topRow;
    // With top row 2 the list shows rows 2 to 4. Entry 17 is in row 5, so the top becomes 5 - 3 +
    // 1 = 3; entry 4 is in row 1, which becomes the top itself.
    const int shown = row < top ? row : row >= top + kShownRows ? row - kShownRows + 1 : top;
    if (shown != top) {
        list->SetScrollPos(shown, 0);
        scrollBase = list->topRow * 3;
    }
    // Both indices move together, because Decide and StoreMemory read cursorIndex and must see the
    // row the widget treats as current.
    list->cursorIndex = list->currentIndex = n;
}

// Sets the look and the tap sound of a row together, so that a greyed row also sounds refused when
// touched.
void cUiFlbBattleCommonWindowList::SetRowUsable(int n, bool usable) {
    if (usable) {
        list->SetRowNormal(n);
        list->SetRowTapSound(n, kSoundDecide);
    } else {
        list->SetRowDisabled(n);
        list->SetRowTapSound(n, kSoundRefused);
    }
}

// Draws one position from the tables that Fill prepared. Widget rows are reused across kinds and
// tabs, so the row is first enabled again; a gap then disables it and returns before any text is
// set.
void cUiFlbBattleCommonWindowList::FillRow(int n) {
    if (list == nullptr || n < 0 || n >= itemCount) return;
    list->SetItemEnabled(n, true);
    list->SetRowInputEnabled(n, true);
    switch (kind) {
    case 0: {
        const int e = RowEntry(n);
        if (e == -1) {
            list->SetItemEnabled(n, false);
            return;
        }
        const RecordEntry& entry = entries[static_cast<size_t>(e)];
        // Ids on the summon tab count in a table of their own, so the name must not be looked up
        // among the spells.
        const int name = magicTab == kSummonTab ? PhantomBeastDataRef(entry[0]).GetNameMessageId()
                                                : SpellDataRef(entry[0]).GetNameMessageId();
        list->SetRowItemName(n, Label(name));
        list->SetRowNumber(n, entry[3]);
        break;
    }
    case 1: {
        const RecordEntry& entry = entries[static_cast<size_t>(kKind1First + n)];
        if (entry[0] == 0xFF) {
            list->SetItemEnabled(n, false);
            return;
        }
        list->SetRowItemName(n, Label(SpellDataRef(entry[0] + kKind1SpellBase).GetNameMessageId()));
        list->SetRowNumber(n, entry[3]);
        break;
    }
    case 2:
    case 3:
    case 5: {
        // Kind 2 positions index the inventory itself, kind 3 the packed copy, and kind 5 only has
        // an id, whose entry is looked up again for its current count.
        const uint8_t* e = kind == 2 ? BCmdItemEntry(n)
                         : kind == 3 ? throwList[static_cast<size_t>(n)].data()
                                     : BCmdFindItem(kind5Ids[static_cast<size_t>(n)]);
        if (e[0] == 0xFF) {
            list->SetItemEnabled(n, false);
            return;
        }
        list->SetRowItemName(n, Label(ItemDataRef(ItemId(e)).GetNameMessageId()));
        list->SetRowNumber(n, Count(e));
        break;
    }
    // Message numbers run in step with the ids: id 2 shows message 2688. The case below works
    // alike from 1039 for kind 7 and 2002 for kind 8.
    case 4: list->SetRowRareName(n, Label(2686 + kind4Ids[static_cast<size_t>(n)])); break;
    case 7:
    case 8: {
        const int id = kind == 7 ? kind7Ids[static_cast<size_t>(n)] : kind8Ids[static_cast<size_t>(n)];
        if (id == 0xFF) {
            list->SetItemEnabled(n, false);
            return;
        }
        list->SetRowRareName(n, Label((kind == 7 ? 1039 : 2002) + id));
        break;
    }
    case kEquipKind: {
        const ItemEntry& e = equipCandidates[static_cast<size_t>(n)];
        // The blank row that empties the hand gets an empty name but stays selectable.
        list->SetRowItemName(n, e[0] == 0xFF ? "" : Label(ItemDataRef(ItemId(e.data())).GetNameMessageId()));
        break;
    }
    default: break;
    }
    SetRowUsable(n, IsUsable(n));
}

// ---- window: choosing -----------------------------------------------------------------------

bool cUiFlbBattleCommonWindowList::IsUsable(int n) const {
    // The one test of whether a position may be chosen now. FillRow uses it for the look and
    // DecideRow for the choice, so a greyed row and a refused row agree. Its range check also
    // protects the table accesses below.
    if (n < 0 || n >= itemCount) return false;
    // MP equal to the cost is enough.
    const auto mpCovers = [this](const RecordEntry& e) { return Mp() >= e[3]; };
    switch (kind) {
    case 0: {
        const int e = RowEntry(n);
        if (e == -1) return false;
        const RecordEntry& entry = entries[static_cast<size_t>(e)];
        if (entry[0] == 0xFF) return false;
        // The summon entry is refused once the slot has used it, and also for any counted pick of
        // a two-pick opening. Masking the slot keeps the index within the four flags.
        if (magicTab == kSummonTab && (usedSummon[static_cast<size_t>(slot & 3)] != 0 || repeat > 0)) return false;
        // With the status set, spell 35 on tab 2 is the single entry that can be chosen, and the
        // MP comparison below is not reached.
        if (statusFlag != 0) return magicTab == 2 && entry[0] == 35;
        return mpCovers(entry);
    }
    case 1: {
        const RecordEntry& entry = entries[static_cast<size_t>(kKind1First + n)];
        return entry[0] != 0xFF && mpCovers(entry);
    }
    case 2: {
        const uint8_t* e = BCmdItemEntry(n);
        // Bit 0x20 of the item's first data byte decides whether it can be chosen here; other
        // items are listed but greyed.
        return e[0] != 0xFF && (ItemByte(ItemId(e), 0) & 0x20) != 0;
    }
    case 3: return throwList[static_cast<size_t>(n)][0] != 0xFF;
    case 4: return kind4Ids[static_cast<size_t>(n)] != 0xFF;
    case 5: return kind5Ids[static_cast<size_t>(n)] != 0xFF;
    // BuildCandidates has already dropped what does not fit, and the blank row counts as a choice
    // too.
    case kEquipKind: return true;
    case 7: return kind7Ids[static_cast<size_t>(n)] != 0xFF;
    case 8: return kind8Ids[static_cast<size_t>(n)] != 0xFF;
    default: return false;
    }
}

// Turns a position into decidedId and decidedTarget for whoever reads the result. Equipment is
// different: the exchange is carried out at once and neither field is written. A false return
// leaves both as they were.
bool cUiFlbBattleCommonWindowList::DecideRow(int n) {
    if (list == nullptr || !IsUsable(n)) return false;
    // Kinds 7 and 8 have no target in their tables and keep this default of 2.
    uint16_t id = 0, target = 2;
    switch (kind) {
    case 0: {
        const RecordEntry& e = entries[static_cast<size_t>(RowEntry(n))];
        id = e[0];
        target = e[2];
        break;
    }
    case 1: {
        const RecordEntry& e = entries[static_cast<size_t>(kKind1First + n)];
        id = e[0];
        target = e[2];
        break;
    }
    case 2: {
        const uint8_t* e = BCmdItemEntry(n);
        id = e[0];
        target = e[2];
        break;
    }
    case 3: {
        const ItemEntry& e = throwList[static_cast<size_t>(n)];
        id = static_cast<uint16_t>(ItemId(e.data()));
        target = e[2];
        break;
    }
    case 4:
        id = kind4Ids[static_cast<size_t>(n)];
        // The mask holds the index within the eight targets.
        target = kKind4Targets[id & 7];
        break;
    case 5:
        id = kind5Ids[static_cast<size_t>(n)];
        // Kind 5 stores only ids, so the target comes from byte 14 of the item data.
        target = static_cast<uint16_t>(ItemByte(id, 14));
        break;
    case kEquipKind: DecideCandidate(n); return true;
    case 7: id = kind7Ids[static_cast<size_t>(n)]; break;
    case 8: id = kind8Ids[static_cast<size_t>(n)]; break;
    default: return false;
    }
    if (id == 0xFF) return false;
    decidedId = id;
    decidedTarget = target;
    return true;
}

// Carries out a pending choice, from a touched row or from TakeCursorRow; the touch wins if both
// are waiting. Both marks are cleared before the row is tried, so a refused choice is not tried
// again on the next call.
bool cUiFlbBattleCommonWindowList::Decide() {
    if (list == nullptr || kind == -1) return false;
    int row = -1;
    if (decidedBy == 1) row = decidedRow;
    else if (cursorDecided_) row = list->cursorIndex;
    decidedBy = -1;
    cursorDecided_ = 0;
    return row >= 0 && row < itemCount && DecideRow(row);
}

// Only marks that the cursor row is wanted. Decide reads cursorIndex itself later, so it takes the
// row the cursor is on at that time.
void cUiFlbBattleCommonWindowList::TakeCursorRow() {
    if (list == nullptr || kind == -1) return;
    const int row = list->cursorIndex;
    if (row >= 0 && row < itemCount) cursorDecided_ = 1;
}

bool cUiFlbBattleCommonWindowList::IsCursorRowUsable() {
    if (list == nullptr || kind == -1) return false;
    const int row = list->cursorIndex;
    // For these three kinds a position within the list is enough; the others go through the full
    // test with MP, status and gaps.
    if (kind == 4 || kind == 5 || kind == kEquipKind) return row >= 0 && row < itemCount;
    return IsUsable(row);
}

// Swaps the chosen candidate with what the hand holds: the old item returns to the inventory, the
// new one leaves it, and then the headers and the list are drawn anew.
void cUiFlbBattleCommonWindowList::DecideCandidate(int n) {
    if (n < 0 || n >= static_cast<int>(equipCandidates.size()) || slot < 0 || slot > 3) return;
    // Copied by value, like the old hand entry, because Rebuild refills equipCandidates and the
    // writes to held overwrite the hand's bytes.
    const ItemEntry candidate = equipCandidates[static_cast<size_t>(n)];
    uint8_t* held = HandEntryOf(slot, hand);
    const ItemEntry old = {held[0], held[1], held[2], held[3], held[4]};
    // The old item goes back before the new one is taken. If both are the same id and the
    // inventory has none left, the entry is created and removed again; in the other order the
    // lowering would find nothing and one item too many would remain.
    if (old[0] != 0xFF) RaiseInventory(old.data());
    if (candidate[0] != 0xFF) LowerInventory(ItemId(candidate.data()));
    held[0] = candidate[0];
    held[1] = candidate[1];
    held[2] = candidate[2];
    // A hand holds one item, so the inventory count is replaced by 1 and only the top bit is
    // carried over.
    held[3] = static_cast<uint8_t>((candidate[3] & 0x80) | 1);
    held[4] = candidate[4];
    // Marks this slot's equipment as changed, one byte per slot.
    EmuMapWrite8(wram::kItemSlotChange.address + static_cast<uint32_t>(slot), 1);
    ShowHands();
    Rebuild(true);
    // The cursor follows the item that left the hand.
    for (size_t i = 0; i < equipCandidates.size(); ++i)
        if (equipCandidates[i][0] == old[0]) {
            // If the hand was empty before, its 0xFF matches the blank row, so the cursor goes to
            // position 0.
            MoveCursorInView(static_cast<int>(i));
            if (cTapGroupCtrl* g = Groups()) g->SetGroupCursor(kListGroup, static_cast<int>(i));
            break;
        }
}

void cUiFlbBattleCommonWindowList::SelectTab(int t, bool takeKeys) {
    if (kind != 0 || t < 0 || t > 3 || list == nullptr) return;
    // Must run before memorySlot changes, or the old tab's cursor would be stored under the new
    // tab.
    StoreMemory();
    lastMagicTab = magicTab;
    magicTab = t;
    memorySlot = t;
    // The tab comes back with its remembered cursor, so with the scroll row kept beside it.
    Rebuild(false, true);
    PlaceCursor(false, takeKeys);
}

void cUiFlbBattleCommonWindowList::SelectHand(int h, bool takeKeys) {
    if (kind != kEquipKind || h < 0 || h > 1 || list == nullptr) return;
    // Saves the cursor under the hand being left, so it has to precede the change of memorySlot,
    // as in SelectTab.
    StoreMemory();
    hand = static_cast<uint8_t>(h);
    memorySlot = h == 0 ? 10 : 9;
    // Moves the glow to the new hand. The rebuild after it is needed because the candidates depend
    // on what the opposite hand holds.
    ShowHands();
    Rebuild(false, true);
    PlaceCursor(false, takeKeys);
}

// Saves the cursor and the top row together, so that a list comes back with the same view and not
// just the same entry.
void cUiFlbBattleCommonWindowList::StoreMemory() {
    if (list == nullptr) return;
    if (BCmdListMemory* memory = BCmdListMemoryOf(character, memorySlot)) {
        memory->row = list->cursorIndex;
        memory->scroll = list->topRow;
    }
}

// ---- window: closing, per frame -------------------------------------------------------------

void cUiFlbBattleCommonWindowList::Close() {
    cTapGroupCtrl* g = Groups();
    // The memory is stored only for an open list and before kind is reset. Closing twice therefore
    // does not overwrite it.
    if (kind != -1) {
        StoreMemory();
        if (kind == 0) {
            if (g != nullptr) g->SetGroupShowCursor(kTabGroup, false);
            if (int32_t* tab = BCmdListMemoryTab(character)) *tab = magicTab;
        } else if (kind == kEquipKind) {
            if (g != nullptr) g->SetGroupShowCursor(kHandGroup, false);
            if (uint8_t* remembered = BCmdListMemoryHand(character)) *remembered = hand;
        }
    }
    // Lets the next opening that is not fresh return to the remembered tab and scroll, even with
    // cursor memory off.
    restoreCursor = 1;
    kind = -1;
    decidedBy = -1;
    cursorDecided_ = 0;
    Hide();
    DisableInput(false);
    if (list != nullptr) list->Close();
    // Takes the pad away from the list and strips, which stay registered for the next opening.
    if (g != nullptr) g->SetCurrentGroup(kClosedGroup);
}

void cUiFlbBattleCommonWindowList::ShowListCursor() {
    if (list != nullptr) list->ShowCursor();
}

void cUiFlbBattleCommonWindowList::HideListCursor() {
    if (list != nullptr) list->HideCursor();
}

void cUiFlbBattleCommonWindowList::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    // Tabs and hands do not react while the list is moving or the window is closed, and the back
    // tap has no part in choosing them.
    if (scrolling || id == backTap || kind == -1) return;
    // The pad's finger stepping onto a tab or hand shows it as a touch would, but the keys
    // stay on the strip: its confirm is what hands them to the list.
    const cUiMgr* mgr = UiGetMgr();
    const bool takeKeys = mgr == nullptr || mgr->cursorEvent == 0;
    if (kind == 0) {
        // A touch on the current tab is ignored, which spares a rebuild and keeps the cursor where
        // it is. The hands below behave the same.
        for (int t = 0; t < 4; ++t)
            if (id == tabTaps[static_cast<size_t>(t)] && t != magicTab) SelectTab(t, takeKeys);
    } else if (kind == kEquipKind) {
        if (id == handTapA && hand != 0) SelectHand(0, takeKeys);
        if (id == handTapB && hand != 1) SelectHand(1, takeKeys);
    }
}

void cUiFlbBattleCommonWindowList::Update() {
    cUiFlbTapBase::Update();
    cTapGroupCtrl* g = Groups();
    if (kind == 0 || kind == kEquipKind) {
        const int group = kind == 0 ? kTabGroup : kHandGroup;
        // In touch mode a press of one of the pad's buttons switches back to key mode. Otherwise
        // the strip's cursor is hidden, and if the strip held the keys they return to the list.
        if (AppIsKeyInputMode() == 0) {
            if ((AppGetButtonState()->pressed & kKeyModeButtons) != 0) {
                AppSetKeyInputMode(1);
            } else if (g != nullptr) {
                g->SetGroupShowCursor(group, false);
                if (g->GetCurrentGroup() == group) g->SetCurrentGroup(kListGroup);
            }
        }
    }
    if ((kind == 0 || kind == 1) && list != nullptr) {
        const uint8_t status = BCmdSlotStatusA5(slot) ? 1 : 0;
        // Runs during play because MP can change while the list is open. Passing true keeps the
        // view and cursor, so the list does not jump under the player.
        if (Mp() != mpShown || status != statusFlag) Rebuild(true);
    }
    // The strips' callbacks raise this flag on a decide; it lasts until the next Update.
    tabChanged = 0;
    if (list != nullptr) {
        // HitTest empties the queue after use, so the areas are put in again on every Update,
        // starting from a clean queue.
        list->ClearTouchAreas();
        // The sixth place is reserved for the list's own area; SetExtraArea can fill only the
        // first five.
        touchAreas[5] = {handle, kListArea};
        for (const auto& [areaScreen, instance] : touchAreas) list->QueueTouchArea(areaScreen, instance);
    }
    // The battle menu drew into its list meanwhile: merge the items it set aside once.
    if (wram::kReturnSet.Get() != 0) {
        // Remembers that the value was set. The merge then runs on the first Update that finds it
        // zero again, and only once.
        battleMenuDirty = 1;
    } else if (battleMenuDirty != 0) {
        battleMenuDirty = 0;
        BMenuMergePendingItemsFromHost();
    }
}

// ---- inventory bookkeeping ------------------------------------------------------------------

void cUiFlbBattleCommonWindowList::UseItem(int command, int argument) {
    // Takes one item away after a command, but only if the list belonging to that command holds
    // it. Command 1 looks in the inventory, 8 in the throwable items and 30 among the equipment
    // candidates; any other command leaves the id at -1 and changes nothing.
    int id = -1;
    if (command == 1) {
        if (const uint8_t* e = FindInventory(argument)) id = ItemId(e);
    } else if (command == 8) {
        // Built afresh, as the list from the last opening may be out of date or belong to a
        // different state of the inventory.
        BuildThrowList();
        for (const ItemEntry& e : throwList)
            if (ItemId(e.data()) == argument) id = argument;
    } else if (command == 30) {
        // Uses the candidates as last built and passes over the blank row, which stands for no
        // item.
        for (const ItemEntry& e : equipCandidates)
            if (e[0] != 0xFF && ItemId(e.data()) == argument) id = argument;
    }
    if (id >= 0) LowerInventory(id);
}

void cUiFlbBattleCommonWindowList::SetSummonUsed(bool used) {
    // Kept per slot and read by IsUsable for the summon tab. A slot outside 0 to 3 is ignored.
    if (slot >= 0 && slot < 4) usedSummon[static_cast<size_t>(slot)] = used ? 1 : 0;
}

// Adds a further touch area for the list, possibly on another screen. It takes effect when Update
// next queues the areas, and a null or empty instance name is skipped in HitTest.
void cUiFlbBattleCommonWindowList::SetExtraArea(int index, int areaScreen, const char* instance) {
    if (index < 0 || index > 4) return;
    touchAreas[static_cast<size_t>(index)] = {areaScreen, instance};
}

// Both factories return a new object as its base class; ownership passes to the caller.
cUiFlbBase* BCmdNewBattleCommonWindowList() { return new cUiFlbBattleCommonWindowList(); }
cUiFlbBase* UiNewCommonMultiFlickItem() { return new cUiFlbCommonMultiFlickItem(); }
