/*
 * Drives the magic and command lists of the party as a state machine: Step runs the handler that
 * menuState selects, and the handler returns the next state. Taps, list reports and the back
 * request change menuState between handlers, while viewByte remembers which view is already set up
 * so that each is built once. A decided spell either casts at once or opens a target panel, whose
 * taps go through CastSpell. The first Step must run before the rest, since it loads the game
 * data, builds the learned-spell union and creates the screen. A state with bit 15 set ends the
 * run.
 */
#include "menus/special_menu.h"

#include <algorithm>
#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/common_chara_info.h"
#include "screens/common_item.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr int kSpellCount = 62;
// Table 12 starts at byte 617 + 64 * 12 = 1385 of the game data block. Only its first 62 bytes are
// written, so the last two of the 64 stay as they are.
constexpr int kScratchTable = 12;  // the learning table that holds the party's union
constexpr int kScratchBytes = 62;
constexpr int kSpellTables = 617;
constexpr int kSpellTableSize = 64;
constexpr int kWarp = 42;
constexpr int kSoundMove = 356;
constexpr int kSoundAllowed = 338;
constexpr int kSoundRefused = 358;
constexpr int kSubstituteFace = 15;
constexpr uint32_t kScreenPriority = 0x800000;

// The command-name message ids of command-table entries 0-6.
const MenuParamNode kCommandNodes[7] = {{48, nullptr},  {348, nullptr}, {353, nullptr}, {356, nullptr},
                                        {358, nullptr}, {362, nullptr}, {280, nullptr}};
// Used by the runner, and again by InitMemory when a run record carries no parameters of its own.
const MenuParamNode kRoot(0, kCommandNodes);

// The one special menu whose list reports arrive (the list's callbacks carry no object).
cSpecialMenu* g_listOwner = nullptr;

// Set by CreateScreens once the list exists and cleared by the destructor, so a report that
// arrives outside that span is dropped here.
void ListSelect(int code, int item, int, int32_t) {
    if (g_listOwner != nullptr) g_listOwner->OnListEvent(code, item);
}

void ListRefill(int, int, int firstItem, int32_t) {
    if (g_listOwner != nullptr) g_listOwner->OnListScroll(firstItem);
}

// Spells outside this set can be looked at in the lists but not cast from them: IsFieldCastable
// asks here first, whatever the usability of the spell says.
bool IsFieldSpell(int spell) {
    switch (spell) {
    case 34:
    case 35:
    case 42:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51: return true;
    default: return false;
    }
}

cBaseTexture* Face(const char* path) { return path != nullptr ? UiGetPngTexture(path) : nullptr; }

}  // namespace

// One record per character id. Slots 0 and 1 hold the top row and the entry index of magic kind 1,
// slots 2 and 3 the same for kind 2; -1 means nothing stored. Kind 0 has no slots and opens
// without memory.
int32_t SpecialMagicCursorMemory[kSpecialCursorRecords][4] = {
    {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
    {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
    {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
};

// After a reset the next CreateScreens fills the records of the party again through
// FillCursorDefaults, which replaces only the -1 slots.
void SpecialResetCursorMemory() {
    for (auto& record : SpecialMagicCursorMemory) std::fill(record, record + 4, -1);
}

// FirstFrame passes the length 12 as a plain number, so a record added or removed here needs the
// count changed there too.
const cReg16SetTask::Record SpecialRegisterSetup[12] = {
    {0x04000000, 0x1740}, {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000018, 0}, {0x0400001A, 0},
    {0x0400001C, 0},      {0x0400001E, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},
};

// ---------------------------------------------------------------------------- life

cSpecialMenu::cSpecialMenu(uint32_t word) : cGradation(0), characterPosition(static_cast<uint8_t>(word & 0xFF)) {}

// The list, the panels and the character panel hold raw pointers or callbacks back to the menu.
// They are cut while specialScreen is still set, and only then is the screen released and its
// handle destroyed; the other way round nothing would be left to reach them through.
cSpecialMenu::~cSpecialMenu() {
    if (g_listOwner == this) g_listOwner = nullptr;
    RemoveTouchGuard();
    if (specialScreen != nullptr) {
        specialScreen->listener = nullptr;
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* panel = Panel(which)) panel->listener = nullptr;
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->listener = nullptr;
        if (cUiFlbCommonItem* list = List()) {
            list->selectCallback = nullptr;
            list->refillCallback = nullptr;
        }
        specialScreen->Release();
        specialScreen = nullptr;
    }
    if (screenHandle >= 0) UiDestroyScreen(screenHandle);
    screenHandle = -1;
}

// Null without a screen, so callers test the result and the state machine can still run and leave
// when the screen could not be made.
cTapGroupCtrl* cSpecialMenu::Ctrl() const { return specialScreen != nullptr ? UiGetTapGroupCtrl() : nullptr; }

bool cSpecialMenu::CursorMemoryOn() const { return data != nullptr && data->GetOption(kMenuOptCursorMemory) == 1; }

// Answers -1 for a missing record and for ids from 14 up, which callers take as "no memory"; the
// id comes from save data and would otherwise index past the table.
int cSpecialMenu::CursorRecord() const {
    const int member = ShownMember();
    const uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    // Character ids from the game data index a table of 14.
    return record != nullptr && record[0] < kSpecialCursorRecords ? record[0] : -1;
}

// An unknown kind falls back to the view of kind 1, the one the menu also starts with.
uint16_t cSpecialMenu::MagicViewState(int kind) {
    return kind >= 0 && kind <= 2 ? static_cast<uint16_t>(kSpecialMagicView0 + kind) : static_cast<uint16_t>(kSpecialMagicView1);
}

// Entry 2 gives state 4 and entry 6 gives state 8. An empty slot, stored as -1, leads to magic
// kind 1 instead.
uint16_t cSpecialMenu::StateOfCommandSlot(int slot) {
    // Command-table entries 2-6 have the lists of states 4-8.
    return slot >= 2 && slot <= 6 ? static_cast<uint16_t>(slot + 2) : static_cast<uint16_t>(kSpecialOpenMagic1);
}

// ---------------------------------------------------------------------------- step

const cSpecialMenu::Handler* cSpecialMenu::HandlerTable() {
    // The position in the table is the state number, so the order is fixed: 4 to 8 open the
    // command lists, 10 is the target view, 13 to 15 are the magic views, 16 resumes and 17 to 19
    // open the magic lists. Moving an entry would send a state to the wrong handler.
    static const Handler table[kHandlers] = {
        &cSpecialMenu::ShowCharacterView, &cSpecialMenu::ShowCharacterView, &cSpecialMenu::NotEntered,
        &cSpecialMenu::NotEntered,        &cSpecialMenu::OpenCommandList,   &cSpecialMenu::OpenCommandList,
        &cSpecialMenu::OpenCommandList,   &cSpecialMenu::OpenCommandList,   &cSpecialMenu::OpenCommandList,
        &cSpecialMenu::NotEntered,        &cSpecialMenu::ShowTargetView,    &cSpecialMenu::NotEntered,
        &cSpecialMenu::NotEntered,        &cSpecialMenu::ShowMagicView,     &cSpecialMenu::ShowMagicView,
        &cSpecialMenu::ShowMagicView,     &cSpecialMenu::Resume,            &cSpecialMenu::OpenMagicList,
        &cSpecialMenu::OpenMagicList,     &cSpecialMenu::OpenMagicList,
    };
    return table;
}

// One frame. A back request takes the place of the handler in that frame, and states beyond the
// table, such as the leaving ones, run no handler at all. A result is given once bit 15 of the
// state is set: a state of 0x8001 would come back as 0x02010000 combined with auxWord0.
uint32_t cSpecialMenu::Step(const SpecialRunRecord& record) {
    if (setupDone == 0) FirstFrame(record);
    UpdateInputMode();
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    if (!HandleBackRequest() && menuState < kHandlers) menuState = (this->*HandlerTable()[menuState])();
    WaitFrame(true);
    // Checked after the handler and the frame, so an expired timer overrides whatever state they
    // left behind.
    const bool expired = MenuGameData::IsTimerExpired(0);
    if (expired) menuState = kSpecialLeaveAll;
    if ((menuState & 0x8000) == 0) return kRunning;
    if (expired) {
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    Leave();
    return 0x02000000u | static_cast<uint32_t>(menuState & 0x7DFF) << 16 | auxWord0;
}

// The order matters: InitMemory sets the data pointer that the other two read, and the spell union
// has to be in place before CreateScreens lays out the first list. The previous interrupt owner is
// kept for Leave.
void cSpecialMenu::FirstFrame(const SpecialRunRecord& record) {
    previousInterrupt = cInterrupt::SetCurrent(this);
    InitMemory(record);
    PreparePartyMagic();
    CreateScreens();
    regTask.records = SpecialRegisterSetup;
    regTask.count = 12;
    if (!regTask.IsQueued()) tasks.Append(&regTask);
    setupDone = 1;
}

void cSpecialMenu::InitMemory(const SpecialRunRecord& record) {
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    uint8_t* tiles = MenuHandheldTextTiles();
    if (tiles != nullptr) std::memset(tiles, 0, kMenuTextBufferSize);
    listPosition = 0;
    // Matches no state in the table, so the first view asked for counts as new and gets built.
    viewByte = 255;
    menuState = kSpecialOpenMagic1;
    data = MenuGameData::Get();
    params = record.params != nullptr ? record.params : &kRoot;
    optionTree = const_cast<MenuParamNode*>(params);
    Init(tiles, 15, 2);
    BuildMagicOrder(0);
}

// Builds the union of what the four party members have learned in the spare table 12. A spell
// counts only when its byte is 255; lower values are ignored, so one member at 255 is enough to
// mark it.
void cSpecialMenu::PreparePartyMagic() {
    SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    BindTextLayer(&tasks, palette);
    if (data == nullptr || data->Block() == nullptr) return;
    uint8_t* scratch = data->Block() + kSpellTables + kSpellTableSize * kScratchTable;
    // Cleared first, or spells of members who have since left the party would stay in the union.
    std::memset(scratch, 0, kScratchBytes);
    for (int p = 0; p < 4; ++p) {
        const uint8_t* record = data->Record(PartyMember(p));
        const uint8_t* table = record != nullptr ? data->GetSpellLearnTable(MenuCharacterRef(const_cast<uint8_t*>(record)).GetActor()) : nullptr;
        if (table == nullptr) continue;
        for (int s = 0; s < kScratchBytes; ++s)
            if (table[s] == 255) scratch[s] = 255;
    }
}

// Opens the screen, hooks the menu up as its listener, loads the faces of the party and lays out
// magic kind 1. Without a screen the state is set to leave and the rest is skipped, so the same
// Step already returns a result.
void cSpecialMenu::CreateScreens() {
    screenHandle = UiCreateScreen(cUiFlbFieldMenuSpecial::kScreenId, -1, nullptr, kScreenPriority);
    if (MenuScreenFailed(screenHandle, "special")) {
        // Nothing could be chosen: back to the main menu as the back button would.
        menuState = kSpecialToMain;
        return;
    }
    specialScreen = screenHandle >= 0 ? dynamic_cast<cUiFlbFieldMenuSpecial*>(UiGetScreen(screenHandle)) : nullptr;
    if (specialScreen != nullptr) {
        specialScreen->listener = this;
        specialScreen->Init(screenHandle);
        specialScreen->HideOffPictures();
        specialScreen->SetUpList(4, 3, 86, 3);
        if (cUiFlbCommonItem* list = List()) {
            // The callbacks get no object, so they depend on g_listOwner, set just below; without
            // it both do nothing.
            list->ShowRowTexts(11);
            list->selectCallback = ListSelect;
            list->refillCallback = ListRefill;
            g_listOwner = this;
        }
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* panel = Panel(which)) panel->listener = this;
        SetTouchGuard(screenHandle, "SCISSOR_Ins0001");
    }
    for (int p = 0; p < 4; ++p) {
        const int member = PartyMember(p);
        uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
        if (record == nullptr) continue;
        const int picture = MenuCharacterRef(record).GetGraphicIndex();
        mediumFaces[p] = Face(UiFacePathM(picture));
        smallFaces[p] = Face(UiFacePathS(picture));
        // One bit per filled position: members in positions 0 and 2 give 5. The target panel uses
        // the mask for the entries it allows and firstOccupied, here 0, as its starting entry.
        occupiedMask = static_cast<uint8_t>(occupiedMask | 1 << p);
        if (firstOccupied < 0) firstOccupied = p;
        // Ids 0 to 13 have a cursor record; positions remembered from an earlier visit are kept.
        if (record[0] <= 13) FillCursorDefaults(record[0], member);
    }
    substituteMedium = Face(UiFacePathM(kSubstituteFace));
    substituteSmall = Face(UiFacePathS(kSubstituteFace));
    for (int e = 0; e < 4; ++e) SetTargetFace(e);
    SetCharacterFace();
    if (specialScreen != nullptr)
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->listener = this;
    MenuResetUiState(0);
    // Run by hand ahead of OpenMagicList because it works out hasMagic, which decides whether that
    // list gets real rows. The state is then set again, since OpenMagicList reads its kind from
    // menuState.
    ShowCharacterView();
    menuState = kSpecialOpenMagic1;
    menuState = OpenMagicList();
    // The list stays inactive until ShowMagicView runs for the new state and switches it on
    // together with the buttons.
    if (cUiFlbCommonItem* list = List()) list->listActive = 0;
}

namespace {

// Index of the first entry whose usability is not 3, or -1 when there is none or no game data.
// Casting is stricter and asks for usability 0, so the cursor may stand on a spell that cannot be
// cast now.
int FirstUsable(MenuGameData* data, const cMenuStringSpecial& strings, int member, int kind, int count) {
    for (int i = 0; i < count && data != nullptr; ++i)
        if (data->GetSpellUsability(member, strings.GetListSpell(i, kind)) != 3) return i;
    return -1;
}

}  // namespace

// Fills only slots still at -1. For kind 2 the row comes from the index in rows of three, capped
// at 4: a first usable entry 7 gives row 2, entry 17 gives 17 / 3 = 5 and so row 4. Kind 1 starts
// at row 0. With nothing usable both slots stay at -1.
void cSpecialMenu::FillCursorDefaults(int character, int member) {
    if (character < 0 || character >= kSpecialCursorRecords) return;
    int32_t* record = SpecialMagicCursorMemory[character];
    if (record[1] == -1) record[1] = FirstUsable(data, *this, member, 1, 9);
    if (record[3] == -1) record[3] = FirstUsable(data, *this, member, 2, 22);
    if (record[0] == -1) record[0] = record[1] == -1 ? -1 : 0;
    if (record[2] == -1) record[2] = record[3] == -1 ? -1 : std::min(record[3] / 3, 4);
}

// The range test comes first because kind indexes kSpecialKindEntries; -1 also stands for a kind
// with nothing to stand on.
int cSpecialMenu::FirstMagicEntry(int kind) {
    if (kind < 0 || kind > 2) return -1;
    return FirstUsable(data, *this, ShownMember(), kind, kSpecialKindEntries[kind]);
}

int cSpecialMenu::FirstCommandEntry(int state) {
    const SpecialCommandList* table = SpecialCommandListOf(state);
    if (table == nullptr) return -1;
    for (int n = 0; n < table->entries; ++n)
        if (SpecialIsCommandEntryLearned(state, n)) return n;
    return -1;
}

// Kinds 0 to 2 are magic lists, 3 to 5 the three command slots. For a command list the entries are
// looked up by menuState, so the answer is meaningful only while that list is the current state.
bool cSpecialMenu::HasEntryToStandOn() {
    if (listKind >= 0 && listKind <= 2) return hasMagic != 0 && FirstMagicEntry(listKind) >= 0;
    if (listKind >= 3 && listKind <= 5) return FirstCommandEntry(menuState) >= 0;
    return false;
}

// Touch mode keeps the cursor of group 1, the buttons, hidden. If that group is still selected it
// is let go and the frame ends there, so a key press can switch to key mode only in a frame that
// finds it released. The cursor then starts in the list, group 0, when that has an entry to stand
// on, otherwise on the buttons.
void cSpecialMenu::UpdateInputMode() {
    cTapGroupCtrl* ctrl = Ctrl();
    if (ctrl == nullptr || AppIsKeyInputMode()) return;
    ctrl->SetGroupShowCursor(1, false);
    if (ctrl->GetCurrentGroup() == 1) {
        ctrl->SelectGroup(-1, -1);
        if (cUiFlbCommonItem* list = List()) list->SetLocked(true);
        return;
    }
    const ButtonState* buttons = AppGetButtonState();
    if (buttons == nullptr || (buttons->pressed & 0xF3) == 0) return;
    AppSetKeyInputMode(1);
    ctrl->SetGroupShowCursor(1, true);
    const int group = HasEntryToStandOn() ? 0 : 1;
    ctrl->SelectGroup(group, ctrl->GetGroupCursor(group));
}

// True means a request was there and answered, which makes Step skip its handler. Back is treated
// as a tap on button 0, and refused with 0 during a flick or while that button takes no taps. When
// the tap led to a leaving state with bit 0 set, the menu request is acknowledged as well.
bool cSpecialMenu::HandleBackRequest() {
    if (!AppIsBackRequested()) return false;
    if (flicking == 0 && specialScreen != nullptr && specialScreen->IsTapEnabled(0)) {
        OnButtonTap(0);
        SndPlaySoundById(kSoundMove);
        AppAckBackRequest(1);
        if ((menuState & 0x8001) == 0x8001) AppAckMenuRequest(1);
    } else {
        AppAckBackRequest(0);
    }
    return true;
}

// Wipes the union from table 12 so that it does not stay behind in the game data. The brightness
// overlay comes back on only for leaving states with bit 0 clear, and the interrupt goes back to
// the owner FirstFrame saved.
void cSpecialMenu::Leave() {
    StopGradation();
    if (data != nullptr && data->Block() != nullptr)
        std::memset(data->Block() + kSpellTables + kSpellTableSize * kScratchTable, 0, kScratchBytes);
    if ((menuState & 1) == 0) GfxEnableBrightnessOverlay();
    cInterrupt::SetCurrent(previousInterrupt);
}

// ---------------------------------------------------------------------------- views

uint16_t cSpecialMenu::ShowCharacterView() {
    // The body runs once, until another view changes viewByte. The return value always moves on to
    // opening magic kind 1, so states 0 and 1 last a single pass.
    if (viewByte != 1) {
        viewByte = 1;
        SetCharacterFace();
        // Button numbers are one above the list kind, so button 2 belongs to kind 1.
        if (specialScreen != nullptr) specialScreen->SelectButton(2);
        ShowCharacter(params, characterPosition);
        hasMagic = data != nullptr && data->HasCommand(ShownMember(), 1) ? 1 : 0;
    }
    return kSpecialOpenMagic1;
}

uint16_t cSpecialMenu::OpenCommandList() {
    // Once the list is laid out the state stays the same and later frames end here; a rebuild
    // needs viewByte to be changed first, as Resume does.
    if (viewByte == menuState) return menuState;
    viewByte = static_cast<uint8_t>(menuState);
    const SpecialCommandList* table = SpecialCommandListOf(menuState);
    cUiFlbCommonItem* list = List();
    cTapGroupCtrl* ctrl = Ctrl();
    if (table == nullptr) return menuState;
    if (list != nullptr) {
        list->SetListSize(4, 3, table->rows, 3);
        list->SetItemCount(table->entries);
        list->HideRowTexts(31);
        list->ShowRowTexts(table->textMask);
        list->listActive = 1;
        list->SetStoredRowTapSounds(kSoundMove, kSoundMove);
        list->RestoreRowTapSounds();
    }
    EnableButtons();
    ShowCommandList(menuState, characterPosition, listPosition);
    const int first = FirstCommandEntry(menuState);
    // A list with no learned entry is still shown, but without a cursor or help, and its group
    // cursor is set to -1.
    if (first >= 0) {
        // Laid out from its first row: a list chosen with the keys shows the cursor's row.
        if (AppIsKeyInputMode()) ScrollEntryIntoView(first);
        if (list != nullptr) list->SetCursor(first);
        if (menuState != 7) ShowCommandHelp(menuState, characterPosition, first);
        if (ctrl != nullptr) ctrl->SelectGroup(0, first);
    } else {
        if (list != nullptr) list->HideCursor();
        HideHelp();
    }
    // State 7 shows no entry help; its rows are refreshed on scrolling through OnListScroll
    // instead.
    if (menuState == 7) HideHelp();
    if (ctrl != nullptr) {
        ctrl->SetGroupCursor(0, first);
        ctrl->RefreshGroup(0, first, true);
    }
    if (list != nullptr) list->SetListKind(table->rowListKind);
    return menuState;
}

uint16_t cSpecialMenu::ShowTargetView() {
    if (viewByte != kSpecialTarget) {
        viewByte = kSpecialTarget;
        if (specialScreen != nullptr) {
            specialScreen->EnableButton(0);
            // OnMagicDecide sets the flag when it picks the panel, and only the closing button of
            // that panel is enabled. Both buttons end in CloseTargetView.
            specialScreen->EnableButton(targetPanelFlag != 0 ? 10 : 9);
            for (int j = 0; j < 3; ++j)
                if (commandSlots[j] == -1) specialScreen->SetButtonOff(4 + j, true);
        }
    }
    return menuState;
}

// Second half of opening a magic list: OpenMagicList lays it out, and here, once for the new
// state, the list and the buttons are made to respond. Coming back from the target view passes
// through here too, because viewByte then still holds the target state.
uint16_t cSpecialMenu::ShowMagicView() {
    if (viewByte != menuState) {
        viewByte = static_cast<uint8_t>(menuState);
        if (cUiFlbCommonItem* list = List()) {
            list->listActive = 1;
            list->RestoreRowTapSounds();
        }
        EnableButtons();
        magicKind = menuState - kSpecialMagicView0;
    }
    return menuState;
}

uint16_t cSpecialMenu::Resume() {
    // Makes viewByte differ from the pending state. When two characters use the same command list
    // the state would be equal before and after the switch, and OpenCommandList would return early
    // with the old character's rows still up.
    viewByte = kSpecialResume;
    return static_cast<uint16_t>(pendingState);
}

// Lays out one magic kind and answers with its view state. The cursor starts on the first usable
// entry, is replaced by the remembered one when the option is on, and drops to -1 when the
// character has no magic or the cursor is on the buttons.
uint16_t cSpecialMenu::OpenMagicList() {
    const int kind = menuState - kSpecialOpenMagic0;
    if (kind < 0 || kind > 2) return menuState;
    int cursor = FirstMagicEntry(kind);
    cUiFlbCommonItem* list = List();
    cTapGroupCtrl* ctrl = Ctrl();
    if (list != nullptr) {
        list->HideRowTexts(31);
        list->ShowRowTexts(11);
    }
    if (hasMagic != 0) {
        if (list != nullptr) {
            list->SetListSize(4, 3, kSpecialKindRows[kind], 3);
            list->SetItemCount(kSpecialKindEntries[kind]);
        }
        listPosition = 0;
        const int character = CursorRecord();
        // Kind 0 is left out because the memory has slots for kinds 1 and 2 only. Row and index
        // are restored separately, so the page looks as it did even when the entry is not in its
        // first row.
        if (kind != 0 && CursorMemoryOn() && character >= 0) {
            const int32_t* memory = SpecialMagicCursorMemory[character];
            const int row = memory[kind == 1 ? 0 : 2];
            if (list != nullptr) list->SetScrollPos(row < 0 ? 0 : row, 0);
            const int stored = memory[kind == 1 ? 1 : 3];
            if (stored != -1) {
                cursor = stored;
                listPosition = static_cast<uint16_t>(stored);
            }
        }
        ShowMagicList(characterPosition, listPosition, kind);
    } else {
        // Without the magic command the list shrinks to a single hidden row, and the cursor value
        // -1 steers the code below past help and selection.
        if (list != nullptr) {
            list->SetListSize(4, 3, 1, 3);
            list->SetItemCount(1);
            list->HideAllRows();
        }
        cursor = -1;
    }
    // On the first opening by touch the list group is selected beforehand, so that the test below
    // does not find the button group and hide the cursor.
    if (kind == 1 && firstView != 0 && !AppIsKeyInputMode() && cursor != -1 && ctrl != nullptr) ctrl->SelectGroup(0, cursor);
    if ((ctrl != nullptr && ctrl->GetCurrentGroup() == 1) || cursor == -1) {
        cursor = -1;
        if (list != nullptr) list->HideCursor();
        HideHelp();
    } else {
        // The list was laid out again from its first row: a cursor placed by the keys
        // (a magic tab chosen with them) is brought onto the page.
        if (AppIsKeyInputMode()) ScrollEntryIntoView(cursor);
        if (list != nullptr) list->SetCursor(cursor);
        ShowMagicHelpIfLearned(characterPosition, cursor, kind);
        if (ctrl != nullptr) ctrl->SelectGroup(0, cursor);
    }
    if (ctrl != nullptr) {
        if (kind != 1) ctrl->SetGroupCursor(0, cursor);
        ctrl->RefreshGroup(0, cursor, cursor != -1);
    }
    if (list != nullptr) {
        list->listActive = 1;
        list->SetListKind(2);
        // The three kinds share one order array, and the offset picks where this kind begins.
        list->SetData(magicOrder + kSpecialKindOffset[kind]);
        list->SetCharacter(ShownMember());
    }
    if (kind == 1) firstView = 0;
    return static_cast<uint16_t>(kSpecialMagicView0 + kind);
}

// ---------------------------------------------------------------------------- buttons

void cSpecialMenu::EnableButtons() {
    // Buttons 4 to 6 stand for command slots 0 to 2 and are enabled only where a command fills the
    // slot. Arrow buttons 7 and 8 are not touched here or in DisableButtons; the target view
    // switches them itself.
    if (specialScreen == nullptr) return;
    for (int b = 0; b <= 3; ++b) specialScreen->EnableButton(b);
    for (int j = 0; j < 3; ++j) {
        if (commandSlots[j] != -1)
            specialScreen->EnableButton(4 + j);
        else
            specialScreen->DisableButton(4 + j);
    }
}

void cSpecialMenu::DisableButtons() {
    if (specialScreen == nullptr) return;
    for (int b = 0; b <= 6; ++b) specialScreen->DisableButton(b);
    specialScreen->DisableButton(9);
    specialScreen->DisableButton(10);
}

void cSpecialMenu::SetCharacterFace() {
    // The position is checked before it is used as a shift and an index, and an empty position
    // keeps the face already shown.
    if (characterPosition > 3 || (occupiedMask >> characterPosition & 1) == 0) return;
    const uint8_t* record = data != nullptr ? data->Record(ShownMember()) : nullptr;
    // Bit 0x20 of status byte 20 swaps in the substitute face. A cast can change that bit, which
    // is why OnTargetTap calls here again when the shown character was a target.
    cBaseTexture* face = record != nullptr && (record[20] & 0x20) != 0 ? substituteMedium : mediumFaces[characterPosition];
    if (specialScreen != nullptr)
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->SetFace(face);
}

void cSpecialMenu::SetTargetFace(int entry) {
    // A position without a loaded face is left alone. Otherwise both panels get it, since either
    // of them can be the next one opened.
    if (entry < 0 || entry > 3 || smallFaces[entry] == nullptr) return;
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* panel = Panel(which))
            if (cUiFlbCommonCharaSelectStatus* status = panel->Panel(entry)) status->SetFace(smallFaces[entry]);
}

// Entry numbers mean different things per view, so the state decides which help is looked up; in
// state 7 and outside the lists nothing happens.
void cSpecialMenu::ShowEntryHelp(int index) {
    if (menuState >= kSpecialMagicView0 && menuState <= kSpecialMagicView2)
        ShowMagicHelpIfLearned(characterPosition, index, menuState - kSpecialMagicView0);
    else if (menuState >= 4 && menuState <= 8 && menuState != 7)
        ShowCommandHelp(menuState, characterPosition, index);
}

// Scrolls by the smallest step that shows the entry; ScrollToRow is given a distance from the top
// row. With 3 columns, 4 visible rows and top row 0, entry 14 lies in row 4, so the list moves by
// 4 - 3 - 0 = 1. A column count of zero is treated as one to avoid dividing by it.
void cSpecialMenu::ScrollEntryIntoView(int entry) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr || entry < 0) return;
    const int row = entry / (list->totalColumns > 0 ? list->totalColumns : 1);
    if (row < list->topRow)
        list->ScrollToRow(row - list->topRow);
    else if (row >= list->topRow + list->visibleRows)
        list->ScrollToRow(row - (list->visibleRows - 1) - list->topRow);
}

// Undoes what OnMagicDecide set up: panels closed, arrows and flicking back on. The list and the
// other buttons are left off on purpose, because ShowMagicView turns them on when it enters the
// state set at the end.
void cSpecialMenu::CloseTargetView() {
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* panel = Panel(which)) panel->Close();
    if (cUiFlbCommonItem* list = List()) list->listActive = 0;
    DisableButtons();
    if (specialScreen != nullptr) {
        specialScreen->EnableButton(7);
        specialScreen->EnableButton(8);
        specialScreen->HideOffPictures();
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->flickEnabled = 1;
        specialScreen->SetArrowGroupsEnabled(true);
    }
    menuState = MagicViewState(magicKind);
}

// Button 0 is back, 1 to 3 choose magic kinds 0 to 2, 4 to 6 the command slots, 7 and 8 the
// previous and next character, 9 and 10 close the target panel. The screen and HandleBackRequest
// both count on these numbers.
void cSpecialMenu::OnButtonTap(int index) {
    cTapGroupCtrl* ctrl = Ctrl();
    cUiFlbCommonItem* list = List();
    switch (index) {
    case 0:
        if (list != nullptr) list->listActive = 0;
        if (menuState == kSpecialTarget) {
            CloseTargetView();
            if (ctrl != nullptr) {
                ctrl->SelectGroup(0, -1);
                ctrl->SetGroupShowCursor(0, false);
            }
            break;
        }
        // Has to come before menuState changes, since StoreCursorMemory reads the state to know
        // which kind is on show.
        StoreCursorMemory(characterPosition);
        if (ctrl != nullptr && ctrl->GetGroupShowCursor(1) && ctrl->GetCurrentGroup() != 1) {
            // In key mode the first back only takes the cursor out of the list.
            if (list != nullptr) {
                list->HideCursor();
                list->SetLocked(false);
            }
            HideHelp();
            // The -1 also tells KeyModeFollowUp that back took the cursor out of this list.
            ctrl->SetGroupCursor(0, -1);
            ctrl->SelectGroup(1, ctrl->GetGroupCursor(1));
            if (list != nullptr) list->listActive = 1;
        } else {
            menuState = kSpecialToMain;
        }
        break;
    case 1:
    case 2:
    case 3: {
        const int k = index - 1;
        // A tap on the kind already shown opens nothing again; it only puts the cursor back in
        // place.
        if (listKind != k) {
            StoreCursorMemory(characterPosition);
            DisableButtons();
            menuState = static_cast<uint16_t>(kSpecialOpenMagic0 + k);
            if (list != nullptr) list->listActive = 0;
            listKind = k;
        }
        if (ctrl != nullptr) ctrl->SetGroupCursor(1, listKind);
        if (list != nullptr) list->listActive = 1;
        const int first = FirstMagicEntry(k);
        // With the keys, choosing a kind moves straight into its list when there is an entry to
        // stand on; otherwise the cursor stays on the button.
        if (AppIsKeyInputMode() && hasMagic != 0 && first >= 0 && ctrl != nullptr) {
            ctrl->SetGroupCursor(0, first);
            ctrl->SelectGroup(0, first);
            ScrollEntryIntoView(first);
            if (list != nullptr) list->SetCursor(first);
            ShowEntryHelp(first);
        } else if (ctrl != nullptr) {
            ctrl->SelectGroup(1, listKind);
        }
        break;
    }
    case 4:
    case 5:
    case 6: {
        const int k = index - 1;
        if (listKind != k) {
            StoreCursorMemory(characterPosition);
            // Button 5 reads slot 1; if that holds command entry 3, the next state is 5. listKind
            // becomes 4, one below the button number as with the magic kinds.
            menuState = StateOfCommandSlot(commandSlots[index - 4]);
            if (list != nullptr) list->listActive = 0;
            listKind = k;
        }
        if (ctrl != nullptr) ctrl->SetGroupCursor(1, listKind);
        break;
    }
    case 7:
    case 8: SwitchCharacter(index == 7 ? -1 : 1, true); break;
    case 9:
    case 10: CloseTargetView(); break;
    default: return;
    }
    if ((index >= 4 && index <= 8)) KeyModeFollowUp(index);
}

// With the keys, a command button also moves the cursor into its list. Nothing happens outside
// states 4 to 8 or when no entry is learned, so the cursor then stays on the button.
void cSpecialMenu::KeyModeFollowUp(int button) {
    if (!AppIsKeyInputMode() || menuState < 4 || menuState > 8) return;
    if (button < 4 || button > 8) return;
    const int first = FirstCommandEntry(menuState);
    if (first < 0) return;
    cUiFlbCommonItem* list = List();
    if (list != nullptr) list->listActive = 1;
    ShowEntryHelp(first);
    cTapGroupCtrl* ctrl = Ctrl();
    if (ctrl == nullptr) return;
    // The list shown is this button's and back took the cursor out of it: the cursor goes
    // back to the entry whose help is shown, on the page.
    if (viewByte == menuState && ctrl->GetGroupCursor(0) == -1) {
        ctrl->SetGroupCursor(0, first);
        ScrollEntryIntoView(first);
        if (list != nullptr) list->SetCursor(first);
    }
    ctrl->SelectGroup(0, ctrl->GetGroupCursor(0));
}

void cSpecialMenu::OnFlick(int argument) {
    if (argument == 0)
        SwitchCharacter(1, false);
    else if (argument == 1)
        SwitchCharacter(-1, false);
}

// While the character panel is flicked the touch guard swallows the taps on the screen.
void cSpecialMenu::OnFlickStart() {
    // Also makes HandleBackRequest refuse back until the flick is over, so the menu cannot leave
    // in the middle of one.
    flicking = 1;
    EnableTouchGuard();
}

void cSpecialMenu::OnFlickEnd() {
    DisableTouchGuard();
    UiResetAllTaps();
    flicking = 0;
}

// Tries up to four positions in the given direction and takes the first one with a record, an id
// below 13, none of the status bits 0xC2 and at least one command. If none fits, the character
// stays but the view is built again all the same.
void cSpecialMenu::SwitchCharacter(int direction, bool arrows) {
    int count = 0;
    int position = characterPosition;
    for (int attempt = 0; attempt < 4; ++attempt) {
        position = MenuWrapIndex(position, 4, direction, 1);
        const int member = PartyMember(position);
        const uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
        if (record == nullptr || record[0] >= 13 || (record[20] & 0xC2) != 0) continue;
        bool any = false;
        for (int e = 0; e <= 6 && !any; ++e) any = data->HasCommand(member, e);
        if (!any) continue;
        // Counts the command lists of the new character, which decides below whether the slot now
        // open exists there too.
        for (int e = 2; e <= 6; ++e) count += data->HasCommand(member, e) ? 1 : 0;
        // Stored before characterPosition changes, so the cursor is remembered for the character
        // being left.
        StoreCursorMemory(characterPosition);
        characterPosition = static_cast<uint8_t>(position);
        break;
    }
    DisableButtons();
    SetCharacterFace();
    ShowCharacter(params, characterPosition);
    hasMagic = data != nullptr && data->HasCommand(ShownMember(), 1) ? 1 : 0;
    if (listKind >= 0 && listKind <= 2) {
        pendingState = kSpecialOpenMagic0 + listKind;
    } else {
        // With listKind 4, j is 1 and the new character needs at least two command lists to stay
        // on that slot. With fewer the menu falls back to magic kind 1 and its button.
        const int j = listKind - 3;
        if (count > j) {
            pendingState = StateOfCommandSlot(commandSlots[j]);
            if (specialScreen != nullptr) specialScreen->SelectButton(listKind + 1);
        } else {
            pendingState = kSpecialOpenMagic1;
            if (specialScreen != nullptr) specialScreen->SelectButton(2);
            listKind = 1;
        }
    }
    if (arrows)
        if (cTapGroupCtrl* ctrl = Ctrl()) {
            ctrl->SetGroupCursor(1, listKind);
            ctrl->SelectGroup(1, -1);
        }
    // Going through Resume instead of setting the pending state directly forces the view to be
    // built again for the new character.
    menuState = kSpecialResume;
}

// ---------------------------------------------------------------------------- lists

void cSpecialMenu::OnListEvent(int event, int index) {
    // Event 0 shows the help of an entry, event 2 decides on it; other codes are ignored.
    if (event == 0)
        ShowEntryHelp(index);
    else if (event == 2)
        OnMagicDecide(index);
}

void cSpecialMenu::OnListScroll(int start) {
    if (menuState == 7) RefreshCommand16Rows(start);
}

bool cSpecialMenu::CanUseEntry(int index) {
    if (menuState < kSpecialMagicView0 || menuState > kSpecialMagicView2) return false;
    return IsFieldCastable(index, menuState - kSpecialMagicView0);
}

// Both tests are needed: the spell must belong to the field set and the shown character's
// usability for it must be exactly 0.
bool cSpecialMenu::IsFieldCastable(int position, int kind) {
    const int spell = GetListSpell(position, kind);
    return IsFieldSpell(spell) && data != nullptr && data->GetSpellUsability(ShownMember(), spell) == 0;
}

// Saves whether or not the cursor memory option is on; the option is looked at when a list opens.
// Only the views of kinds 1 and 2 have slots, so calls from other states do nothing.
void cSpecialMenu::StoreCursorMemory(int characterPositionArg) {
    if (menuState != kSpecialMagicView1 && menuState != kSpecialMagicView2) return;
    const int member = PartyMember(characterPositionArg);
    const uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    if (record == nullptr || record[0] >= kSpecialCursorRecords) return;
    int32_t* memory = SpecialMagicCursorMemory[record[0]];
    const int k = menuState == kSpecialMagicView1 ? 0 : 2;
    // An index of -1 means the character had nothing usable in this kind, and it is kept that way.
    if (memory[k + 1] == -1) return;
    if (const cUiFlbCommonItem* list = List()) {
        memory[k] = list->topRow;
        memory[k + 1] = list->cursorIndex;
    }
}

// Handles a chosen spell. Warp needs no target and is cast straight away; any other field spell
// opens the target panel and waits for OnTargetTap, which finds the spell again through
// listPosition and magicKind.
void cSpecialMenu::OnMagicDecide(int index) {
    if (menuState < kSpecialMagicView0 || menuState > kSpecialMagicView2) return;
    const int kind = menuState - kSpecialMagicView0;
    if (!IsFieldCastable(index, kind)) return;
    // The view's kind, also when the decide arrives in the frame the list opened.
    magicKind = kind;
    const int spell = GetListSpell(index, kind);
    cUiFlbCommonItem* list = List();
    if (spell == kWarp) {
        menuState = CastSpell(index, 0, kind);
        if (list != nullptr) {
            list->listActive = 0;
            list->MuteRowTapSounds();
        }
        DisableButtons();
        return;
    }
    const bool all = SpellDataRef(spell).CanTargetAll();
    listPosition = static_cast<uint16_t>(index);
    ShowTargets(characterPosition, index, kind);
    // Rows have three entries, so a remainder of 2 is the last column: entry 5 uses panel 0 and
    // tap group 4, entry 4 uses panel 1 and tap group 5.
    targetPanelFlag = index % 3 == 2 ? 1 : 0;
    cUiFlbCommonCharaSelect* panel = Panel(targetPanelFlag != 0 ? 0 : 1);
    if (list != nullptr) {
        list->listActive = 0;
        list->MuteRowTapSounds();
    }
    DisableButtons();
    if (specialScreen != nullptr) {
        specialScreen->DisableButton(7);
        specialScreen->DisableButton(8);
        specialScreen->ShowOffPictures();
        specialScreen->SetButtonOff(kind + 1, true);
    }
    menuState = kSpecialTarget;
    FillTargetStatuses(4);
    for (int e = 0; e < 4; ++e) SetTargetFace(e);
    // Positions come from the filled ones, and the entry for the whole party is added only if the
    // spell can reach everyone; otherwise it is greyed. Allowed entries are not all valid targets:
    // that is tested again at the tap.
    const uint32_t allowed = occupiedMask | (all ? cUiFlbCommonCharaSelect::kAllBit : 0u);
    const uint32_t greyed = all ? 0u : cUiFlbCommonCharaSelect::kAllBit;
    if (panel != nullptr) panel->Open(firstOccupied, allowed, greyed);
    if (cTapGroupCtrl* ctrl = Ctrl()) {
        ctrl->SetGroupShowCursor(0, true);
        const int group = targetPanelFlag != 0 ? 4 : 5;
        for (int e = 0; e < 5; ++e) ctrl->SetEntryEnabled(group, e, (allowed >> e & 1) != 0);
        ctrl->SelectGroup(group, firstOccupied);
    }
    if (specialScreen != nullptr) {
        // Flicking and the arrows are off while the panel is open, since they would change the
        // caster behind it.
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->flickEnabled = 0;
        specialScreen->SetArrowGroupsEnabled(false);
    }
}

// ---------------------------------------------------------------------------- targets and casting

bool cSpecialMenu::IsValidTarget(int spell, int character) {
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return false;
    const int s1 = record[20];
    // Byte 21 is the high half: 0x80 there and 0x10 in byte 20 make 0x8010. A character with bit
    // 0x80 of byte 20 can be reached by spells 48 and 49 only, and those two reach nobody else.
    const int s = record[21] << 8 | s1;
    if (s1 & 0x80) return spell == 48 || spell == 49;
    const MenuCharacterRef member(record);
    switch (spell) {
    case 34:
        if (s & 0x8000) return false;
        // Has to run before the next line, which reads the stat block this call works out for the
        // character.
        data->ComputeCharacterStats(character);
        return (MenuStatBlock().Byte(52) & 1) == 0;
    case 35: return true;
    case 44: return (s & 0x9010) != 0;
    case 45:
    case 46:
    // Refused at full HP, so no MP is spent on a cast that could restore nothing.
    case 47: return (s1 & 0xC2) == 0 && member.GetHp() < member.GetMaxHp();
    case 50: return (s1 & 0x04) != 0;
    case 51: return (s1 & 0x45) != 0;
    default: return false;
    }
}

namespace {

// Either of the two accessory slots is enough; the test applies to spell 35 and is made separately
// from IsValidTarget.
bool WearsWardOfSpell35(const uint8_t* record) {
    if (record == nullptr) return false;
    const MenuCharacterRef member(const_cast<uint8_t*>(record));
    for (int item : {member.GetAccessory0(), member.GetAccessory1()})
        if (item == 180 || item == 202) return true;
    return false;
}

}  // namespace

bool cSpecialMenu::CanTargetPosition(int, int targetPosition, int spell) {
    const int member = PartyMember(targetPosition);
    if (!IsValidTarget(spell, member)) return false;
    // The data pointer needs no test here, because IsValidTarget has already answered false
    // without game data or a record.
    return !(spell == 35 && WearsWardOfSpell35(data->Record(member)));
}

bool cSpecialMenu::CanTargetAll(int, int spell) {
    if (!SpellDataRef(spell).CanTargetAll()) return false;
    // One valid member is enough; CastSpell later skips the others one by one.
    for (int p = 0; p < 4; ++p)
        if (IsValidTarget(spell, PartyMember(p))) return true;
    return false;
}

void cSpecialMenu::RefreshTargetSounds(int casterPosition, int spell) {
    int sounds[5];
    for (int e = 0; e < 4; ++e) sounds[e] = CanTargetPosition(casterPosition, e, spell) ? kSoundAllowed : kSoundRefused;
    sounds[4] = CanTargetAll(casterPosition, spell) ? kSoundAllowed : kSoundRefused;
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* panel = Panel(which))
            for (int e = 0; e < 5; ++e) panel->SetSecondTapSound(e, sounds[e]);
}

void cSpecialMenu::OnTargetTap(int entry) {
    if (menuState != kSpecialTarget || entry < 0 || entry > 4) return;
    // Worked out before the cast, so the sound fits the state the tap found and not the one the
    // cast leaves.
    RefreshTargetSounds(characterPosition, GetListSpell(listPosition, magicKind));
    // Has to be set before CastSpell, which reads it to choose between the whole party and one
    // position. Entry 4 is the whole party.
    targetAll = entry == 4 ? 1 : 0;
    menuState = CastSpell(listPosition, entry, magicKind);
    RefreshTargets(characterPosition, savedListPosition, magicKind);
    ShowMagicList(characterPosition, listPosition, magicKind);
    if (cUiFlbCommonItem* list = List()) list->SetCursor(listPosition);
    if (entry < 4) {
        for (int which = 0; which < 2; ++which)
            if (cUiFlbCommonCharaSelect* panel = Panel(which))
                if (cUiFlbCommonCharaSelectStatus* status = panel->Panel(entry)) status->HighlightName();
        SetTargetFace(entry);
    } else {
        for (int e = 0; e < 4; ++e) SetTargetFace(e);
    }
    if ((entry == characterPosition || entry == 4) && characterPosition <= 3) SetCharacterFace();
}

// Casts and answers with the next state. Each refusal returns the current state with no MP spent,
// so the target panel stays open for another try.
uint16_t cSpecialMenu::CastSpell(int position, int targetEntry, int kind) {
    const int spell = GetListSpell(position, kind);
    savedListPosition = listPosition;
    const int caster = ShownMember();
    uint8_t* casterRecord = data != nullptr ? data->Record(caster) : nullptr;
    if (casterRecord == nullptr || spell == kNoSpell) return menuState;
    MenuCharacterRef casterRef(casterRecord);
    if (spell == kWarp) {
        if (CursorMemoryOn() && characterPosition <= 3) {
            uint8_t* memory = data->CursorMemory();
            // Three bytes per position starting at 8: position 2 writes bytes 14 and 15.
            memory[8 + 3 * characterPosition] = static_cast<uint8_t>(listPosition);
            memory[9 + 3 * characterPosition] = 0;
        }
        data->SetResultWord(0, 3);
        casterRef.AddMp(-GetCasterMpCost(caster, kWarp));
        return kSpecialLeaveAll;
    }
    // The cost is checked before anything is cast: a caster who cannot pay casts nothing.
    const int cost = GetCasterMpCost(caster, spell);
    if (casterRef.GetMp() < cost) {
        listPosition = savedListPosition;
        return menuState;
    }
    if (targetAll != 0) {
        bool any = false;
        for (int p = 0; p < 4; ++p) {
            const int member = PartyMember(p);
            // Members the spell cannot affect are skipped, and the cast counts if at least one was
            // reached. The cost is taken once below, however many that were.
            if (!IsValidTarget(spell, member)) continue;
            data->CastSpellInField(caster, member, spell, 1);
            any = true;
        }
        if (!any) return menuState;
    } else {
        if (targetEntry < 0 || targetEntry > 3) return menuState;
        const int member = PartyMember(targetEntry);
        if (!IsValidTarget(spell, member) || (spell == 35 && WearsWardOfSpell35(data->Record(member)))) return menuState;
        data->CastSpellInField(caster, member, spell, 0);
    }
    // A cast may change any member, so all filled positions are refreshed before the MP is taken
    // and the panels are drawn again.
    for (int p = 0; p < 4; ++p)
        if (data->Record(PartyMember(p)) != nullptr) data->RefreshCharacter(PartyMember(p));
    casterRef.AddMp(-cost);
    // With 12 MP and a cost of 6, 6 remain and the panel stays open; with 10 MP only 4 remain and
    // the code below closes it.
    if (casterRef.GetMp() >= cost) return menuState;
    // Too little MP left for another cast: back to the list.
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* panel = Panel(which)) panel->Close();
    if (cUiFlbCommonItem* list = List()) list->listActive = 0;
    DisableButtons();
    if (specialScreen != nullptr) {
        specialScreen->EnableButton(7);
        specialScreen->EnableButton(8);
        if (cUiFlbCommonCharaInfoSpecial* info = specialScreen->CharaInfo()) info->flickEnabled = 1;
        specialScreen->HideOffPictures();
    }
    // viewByte still holds the target state, so ShowMagicView runs afresh and turns the list and
    // buttons on again.
    menuState = MagicViewState(kind);
    ShowMagicList(characterPosition, listPosition, kind);
    if (specialScreen != nullptr) specialScreen->SetArrowGroupsEnabled(true);
    if (cTapGroupCtrl* ctrl = Ctrl()) ctrl->SelectGroup(0, -1);
    return menuState;
}

// ---------------------------------------------------------------------------- runner

uint32_t MenuRunSpecial(uint32_t word) {
    auto* menu = new cSpecialMenu(word);
    SpecialRunRecord record;
    record.params = &kRoot;
    uint32_t result = 0;
    // Step waits for the frame itself, so the loop keeps pace with the display. The running word
    // has 1 in its high byte; a 2 there ends it, with the lower bits naming the way out.
    do {
        result = menu->Step(record);
    } while ((result & 0xFF000000u) != 0x02000000u);
    delete menu;
    return result;
}
