/*
 * Runs a two-column inventory list and its side screens as a state machine: each RunState call
 * lets stateWord choose a handler, which reads the keys and may set the next stateWord, and then
 * registers, text and sprites are queued. The separate state field names the display already
 * drawn, so the Show methods compose only on a change and 0xFF forces a redraw. List, scroll and
 * detail pages share cursor, top, targetTop and phase. At rest phase is (top & 3) * 2; rows are
 * drawn 5 * phase pixels low and BG0 is scrolled equally, so both must change together. Start has
 * to run before RunState.
 */
#include "menus/item_menu_hh.h"

#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356;
constexpr uint32_t kDispcnt = 0x04000000, kWinin = 0x04000048, kWinout = 0x0400004A;
constexpr uint32_t kWin0h = 0x04000040, kWin0v = 0x04000044, kBg0vofs = 0x04000012;
constexpr uint32_t kBg1hofs = 0x04000014, kBg1vofs = 0x04000016;
constexpr uint32_t kBg1Map = 0x06007000, kBg0Map = 0x06007800;
constexpr uint32_t kHeaderShown = 0x0600EC00, kHelpShown = 0x0600F400;
constexpr uint32_t kHelpRows = 0x06005000;
// Cursor-memory bytes.
constexpr int kMemCommand = 2, kMemColumn = 3, kMemRow = 4, kMemTop = 5, kMemRare = 6;
// The wager list keeps its place in bytes of its own, so moving in one list leaves the other's
// remembered position alone.
constexpr int kMemWagerColumn = 19, kMemWagerRow = 20, kMemWagerTop = 21;
// The list's text rows reach down to row 20: a row entering or leaving during a scroll is
// drawn below the window's last row. The screens without the list window show the text
// layer unclipped, so they clear those rows along with their own.
constexpr int kSpareTextRowLast = 20;

// The nodes stand in rowCursor order, 0 to 2. ShowCommands reaches them through the root's data
// pointer, so the root, header and commands nesting has to stay as it is.
const MenuParamNode kCommandNodes[3] = {{45, nullptr}, {46, nullptr}, {47, nullptr}};
const MenuParamNode kHeader[1] = {{1, kCommandNodes}};
const MenuParamNode kRoot(0, kHeader);

const cReg16SetTask::Record kStartRegisters[] = {
    {kDispcnt, 0x1740},   {0x04000008, 0x0F49}, {0x0400000E, 0x0B43}, {0x04000010, 0}, {0x04000014, 0},
    {0x04000016, 0},      {0x04000018, 0},      {0x0400001A, 0},      {0x0400001C, 0}, {0x0400001E, 0x000C},
    {0x04000050, 0x00C4}, {0x04000054, 0},
};

uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// Writes 32 consecutive tile numbers into one map row. The 0xF000 part selects palette 15 in a GBA
// map entry, which leaves ten bits for the tile, so firstTile + 31 must stay below 1024.
void PutMapRow(uint32_t map, int row, int firstTile) {
    for (int c = 0; c < 32; ++c) EmuMapWrite16(map + 64u * static_cast<uint32_t>(row) + 2u * c, static_cast<uint32_t>((firstTile + c) | 0xF000));
}

// The status bits the item cures: the use screen starts on the first member with one.
int CureMask(int item) {
    // Item 245 combines several cures: 0x65 is 0x40 | 0x20 | 0x04 | 0x01, the masks of 244, 248,
    // 242 and 243. It does not contain those of 240 and 241. An item outside the table gives 0, so
    // the search is made without a status bit.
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

}  // namespace

const MenuParamNode* cItemMenuHh::DefaultParams() { return &kRoot; }

// The operand settles the first state here, and Start reads stateWord to decide which list to draw
// and which remembered position to use.
cItemMenuHh::cItemMenuHh(int operand) : operandMode(operand) { stateWord = operand != 0 ? kItemWager : kItemList; }

void cItemMenuHh::Start() {
    BeginScreen();
    windowLayer->QueueBgControl();
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    // 0xFF matches no Display value, so the ShowList call at the end of Start cannot take its
    // early return.
    state = 0xFF;
    uint8_t* text = MenuHandheldTextTiles();
    if (text != nullptr) std::memset(text, 0, kMenuTextBufferSize);
    windowLayer->Setup(2, 13, 0, 0, true);
    sprites->LoadObjectGraphics(0, 0, 0, true);
    for (int e = 5; e <= 7; ++e) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->SetObject(10, 0, 12, 6, 255);
    PlaceObject(10, 112, 24);
    sprites->SetObject(11, 0, 14, 7, 255);
    PlaceObject(11, 112, 120);
    sprites->SetObject(14, 0, 3, 0, 255);
    sprites->SetObject(15, 0, 5, 0, 255);
    for (int e : {10, 11, 14, 15}) HideObject(e);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    strings.Init(text, 15, 2);
    targetTexts.Init(text, 15, 2);
    // These tiles are rows 1, 3 and 4 of the copied header canvas, at 32 tiles a row: 448 - 384 =
    // 64 tiles, which is two rows further on.
    PutMapRow(kBg1Map, 1, 384);
    PutMapRow(kBg1Map, 17, 448);
    PutMapRow(kBg1Map, 18, 480);
    // On BG0 the tile number equals the map position, 9 * 32 = 288 and 10 * 32 = 320, so text
    // drawn at a given height in the buffer appears at that height before scrolling.
    PutMapRow(kBg0Map, 9, 288);
    PutMapRow(kBg0Map, 10, 320);
    std::memset(Vram(kBg0Map + 64 * 28), 0, 64 * 4);
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 32 * 32 * kMenuItemHeaderRows);
    strings.BuildRareList();

    // Text set-up.
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    // Each party place owns tile set p and object 64 + p. A place without a record gets picture -1
    // and uploads nothing, but its object is still positioned and hidden.
    for (int p = 0; p < 4 && data != nullptr; ++p) {
        uint8_t* record = data->Record(data->GetPartyMember(p));
        const int picture = record != nullptr ? MenuCharacterRef(record).GetGraphicIndex() : -1;
        if (picture >= 0) {
            sprites->UploadTileSet(picture, p);
            sprites->SetObject(64 + p, cAobAnmSys::kFirstFigureSlot + picture, 0, 0, 255);
        }
        PlaceObject(64 + p, 52 * p + 32, 124);
        HideObject(64 + p);
    }
    sprites->LoadPalettes(palette);
    const bool wager = stateWord == kItemWager;
    const int column = Remembered(wager ? kMemWagerColumn : kMemColumn) & 1;
    // Remembered values are clamped before use, since they index the inventory and set the scroll
    // position. The column needs only its low bit.
    const int row = std::min(Remembered(wager ? kMemWagerRow : kMemRow), kMenuInventorySlots / 2 - 1);
    top = targetTop = static_cast<uint16_t>(std::min(Remembered(wager ? kMemWagerTop : kMemTop), kLastTop));
    cursor = static_cast<uint16_t>(2 * row + column);
    // The remembered row and top are separate bytes and need not agree. With row 140 and top 0 the
    // row is out of view, so top becomes min(140, 135) = 135 and rows 135 to 143 are shown.
    if (row < top || row >= top + kShownRows) top = targetTop = static_cast<uint16_t>(std::min(row, kLastTop));
    // Two phase units make one 10-pixel row, and the value repeats every four rows: top 135 gives
    // (135 & 3) * 2 = 6, a 30-pixel offset.
    phase = static_cast<uint8_t>((top & 3) * 2);
    rowCursor = 0;
    // The order here must match the value arrays in ListWindow. Entry 5, the BG0 vertical offset,
    // is also written by index in MovePage, List and Scroll.
    const uint32_t addresses[6] = {kDispcnt, kWinin, kWinout, kWin0h, kWin0v, kBg0vofs};
    for (int i = 0; i < 6; ++i) windowRegs[i] = {addresses[i], 0};
    windowTask.records = windowRegs;
    windowTask.count = 6;
    // The two copies join up: 2048 bytes are canvas rows 0 and 1, and the help copy takes the 3072
    // bytes of rows 2 to 4, placed directly behind them.
    headerTask.Set(Vram(kHeaderShown), cMenuStringItemHh::HeaderCanvas(), 2048);
    helpTask.Set(Vram(kHelpShown), Vram(kHelpRows), 3072);
    if (wager)
        ShowList(true);
    else
        ShowList(false);
    QueueWindowRegisters();
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

void cItemMenuHh::RunState(const MenuKeys& keys) {
    // State 0 shares the command row's handler. The leave states have no case, so with one of them
    // set no handler runs and only the queueing below happens.
    switch (stateWord) {
    case 0:
    case kItemCommands: Commands(keys); break;
    case kItemList: List(keys, false); break;
    case kItemSort: Sort(); break;
    case kItemRare: Rare(keys); break;
    case kItemUse: Use(keys); break;
    case kItemDetail6:
    case kItemDetail7: Detail(keys); break;
    case kItemWager: List(keys, true); break;
    case kItemFighter: Fighter(keys); break;
    case kItemScroll: Scroll(); break;
    default: break;
    }
    // Queued after the handler, so a change it makes to the window values, text or sprites goes
    // out with the same call.
    QueueWindowRegisters();
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    // The opponent's picture lies in the BG1 tiles the canvas copies fill: they wait while
    // the fighter screen is up.
    if (state != kShowFighter && stateWord != kItemFighter) {
        // Both words are tested above because they change at different times. A on the wager list
        // sets stateWord to kItemFighter while state is still kShowWager, and on the way back
        // state stays kShowFighter until ShowList has redrawn.
        if (!headerTask.IsQueued()) tasks.Append(&headerTask);
        if (!helpTask.IsQueued()) tasks.Append(&helpTask);
    }
    if (sprites != nullptr) sprites->BuildOam(frameCount);
}

// ---------------------------------------------------------------------------- helpers

void cItemMenuHh::ListWindow(bool on) {
    // The window covers scanlines 0x20 to 0x77, 32 to 119, which is where the list rows are shown.
    // Bit 0 is clear in the outside value 0x003E, so BG0 is hidden beyond it and rows entering or
    // leaving the text buffer do not show.
    const uint16_t values[6] = {0x3740, 0x3F3F, 0x003E, 0x00F0, 0x2078, static_cast<uint16_t>(5 * phase)};
    const uint16_t off[6] = {0x1740, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) windowRegs[i].value = on ? values[i] : off[i];
}

void cItemMenuHh::QueueWindowRegisters() {
    // The menu owns a single task object for these registers, so it is appended only when it is
    // not already waiting in the queue.
    if (!windowTask.IsQueued()) tasks.Append(&windowTask);
}

void cItemMenuHh::FadeInComposed() {
    // RunState queues the same pieces only after the handler returns, which is too late for a fade
    // started from inside ShowList.
    QueueWindowRegisters();
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    if (sprites != nullptr) sprites->BuildOam(frameCount);
    FadeInPalette();
}

// Positions count across the two columns: the low bit is the column and half the value is the row.
// Cursor 21 with top 8 is the right column of row 10, so x is 116 and y is 2 * 10 + 32 = 52.
void cItemMenuHh::PlaceCursor() { PlaceObject(6, (cursor & 1) != 0 ? 116 : 0, (cursor / 2 - top) * 10 + 32); }

// Keeps the mark of the first picked item on its row while the list moves. During a scroll top is
// still the old value, so each step shifts the mark 5 pixels against the direction. For row 6
// going from top 3 to 4, y runs 60, 55, 50.
void cItemMenuHh::PlaceMarker() {
    const int row = firstPick / 2;
    if (pickCount == 0 || row < top || row >= top + kShownRows) {
        HideObject(7);
        return;
    }
    const int d = targetTop > top ? 1 : targetTop < top ? -1 : 0;
    PlaceObject(7, (firstPick & 1) != 0 ? 118 : 2, (row - top + 3) * 10 - 5 * d * scrollStep);
}

// An arrow is shown only while there are rows beyond that edge; 135 is the last top because 135 +
// 9 = 144 rows.
void cItemMenuHh::PlaceArrows() {
    if (top > 0)
        PlaceObject(10, 112, 24);
    else
        HideObject(10);
    if (top < kLastTop)
        PlaceObject(11, 112, 120);
    else
        HideObject(11);
}

// Both ends are inclusive tile rows of 1024 bytes, so 2 to 20 clears 19 * 1024 = 19456 bytes. The
// text canvas has 21 rows, which makes 20 the highest valid last row. Without a text buffer
// nothing happens.
void cItemMenuHh::ClearTextRows(int first, int last) {
    if (uint8_t* t = MenuHandheldTextTiles()) std::memset(t + first * 32 * 32, 0, static_cast<size_t>((last - first + 1) * 32 * 32));
}

void cItemMenuHh::ClearHelp() { MenuClearVram5400(); }

void cItemMenuHh::RedrawRows() { RedrawRows(phase); }

// Draws from targetTop rather than top, so callers need the two to agree or must want the new
// page. The mode comes from stateWord, which rules this out while a scroll is running.
void cItemMenuHh::RedrawRows(int atPhase) {
    ClearTextRows(2, kSpareTextRowLast);
    strings.DrawRows(WagerMode(), targetTop, atPhase);
}

void cItemMenuHh::CancelPick() {
    HideObject(7);
    SetObjectBlink(7, false);
    firstPick = 0;
    pickCount = 0;
}

void cItemMenuHh::RememberListCursor() {
    // operandMode is tested too, so a menu opened for a wager stores into the wager bytes even
    // when another state is current.
    const bool wager = stateWord == kItemWager || operandMode != 0;
    Remember(wager ? kMemWagerColumn : kMemColumn, cursor & 1);
    Remember(wager ? kMemWagerRow : kMemRow, cursor / 2);
    Remember(wager ? kMemWagerTop : kMemTop, top);
}

// ---------------------------------------------------------------------------- command row

void cItemMenuHh::ShowCommands() {
    if (state == kShowCommands) return;
    ListWindow(false);
    if (state == kShowList) {
        // The list's text stays in view here, unclipped and unscrolled: lay its rows out
        // again at phase 0, where the list showed them, without the spare rows.
        RedrawRows(0);
    }
    ClearHelp();
    PlaceObject(5, 48 * rowCursor + 4, 8);
    SetObjectBlink(5, false);
    for (int e : {6, 7, 10, 11, 14, 15, 22}) HideObject(e);
    // Two canvas rows hold the command bar; the rows from 2 on belong to the help copy and are
    // left to ClearHelp.
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 2 * 32 * 32);
    const auto* header = Params() != nullptr ? static_cast<const MenuParamNode*>(Params()->data) : nullptr;
    strings.DrawCommandBar(header, 3, cMenuStringItemHh::HeaderCanvas());
    state = kShowCommands;
}

void cItemMenuHh::Commands(const MenuKeys& keys) {
    ShowCommands();
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB);
    const uint32_t sideways = keys.repeat & (kMenuKeyLeft | kMenuKeyRight);
    // Moves only for exactly one of left and right and with neither A nor B pressed. A and B
    // together match no branch, so that press is ignored.
    if (decision == 0 && (sideways == kMenuKeyLeft || sideways == kMenuKeyRight)) {
        SndPlaySoundById(kSoundMove);
        rowCursor = static_cast<uint16_t>(MenuWrapIndex(rowCursor, 3, sideways == kMenuKeyLeft ? -1 : 1, 1));
        PlaceObject(5, 48 * rowCursor + 4, 8);
    } else if (decision == kMenuKeyA) {
        SndPlaySoundById(kSoundMove);
        if (rowCursor == 2) {
            rareCursor = static_cast<uint8_t>(std::min(Remembered(kMemRare), 2 * kShownRows - 1));
            phase = 0;
        } else {
            const int row = std::min(Remembered(kMemRow), kMenuInventorySlots / 2 - 1);
            cursor = static_cast<uint16_t>(2 * row + (Remembered(kMemColumn) & 1));
            // With cursor memory on, the list reopens at the remembered row, column and top. With
            // it off, top stays where it was and the cursor goes to the left cell of the first
            // visible row: top 5 gives cursor 10 and phase 2.
            if (CursorMemoryOn())
                top = targetTop = static_cast<uint16_t>(std::min(Remembered(kMemTop), kLastTop));
            else
                cursor = static_cast<uint16_t>(2 * top);
            if (cursor / 2 < top || cursor / 2 >= top + kShownRows) top = targetTop = static_cast<uint16_t>(std::min(cursor / 2, kLastTop));
            phase = static_cast<uint8_t>((top & 3) * 2);
        }
        Remember(kMemCommand, rowCursor);
        // The command order is tied to the state numbers: 0, 1 and 2 become kItemList, kItemSort
        // and kItemRare.
        stateWord = static_cast<uint16_t>(rowCursor + 2);
    } else if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        Remember(kMemCommand, rowCursor);
        stateWord = kItemLeaveToMain;
    }
}

void cItemMenuHh::Sort() {
    MenuItemSort();
    rowCursor = 0;
    // Setting 0xFF makes ShowCommands draw again and also skips its kShowList branch, so the rows
    // are not laid out a second time just before they are cleared.
    state = 0xFF;
    ShowCommands();
    ClearTextRows(2, 20);
    stateWord = kItemCommands;
}

// ---------------------------------------------------------------------------- item list

void cItemMenuHh::ShowList(bool wager) {
    const Display display = wager ? kShowWager : kShowList;
    // A page move shows its page at once (MovePage).
    if (state == display) return;
    const bool fromScreen = state == kShowUse || state == kShowFighter;
    if (fromScreen) {
        FadeOutPalette();
        windowLayer->Setup(2, 13, 0, 0, true);
        for (int e = 26; e <= 29; ++e) HideObject(e);
        for (int e = 36; e <= 69; ++e) HideObject(e);
        if (state == kShowFighter) {
            std::memset(Vram(kBg1Map), 0, 64 * 20);
            // The opponent's picture scrolled BG1; the header and help rows sit unscrolled.
            EmuMapWrite16(kBg1hofs, 0);
            EmuMapWrite16(kBg1vofs, 0);
            std::memset(Vram(kMenuItemBackdropMap), 0, kMenuItemBackdropMapBytes);
            SetGradationRamp(0, 160);
            BuildGradation();
            PutMapRow(kBg1Map, 1, 384);
            PutMapRow(kBg1Map, 17, 448);
            PutMapRow(kBg1Map, 18, 480);
            // The fighter screen pointed four entries of each of these rows at its symbols.
            PutMapRow(kBg0Map, 9, 288);
            PutMapRow(kBg0Map, 10, 320);
        }
    }
    std::memset(Vram(kBg0Map + 64 * 28), 0, 64 * 4);
    top = targetTop;
    ListWindow(true);
    // Starts at row 0, unlike the row redraws that start at 2, because the use screen writes its
    // heading into the text buffer at y 8, which is tile row 1.
    ClearTextRows(0, 20);
    ClearHelp();
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 2 * 32 * 32);
    if (wager) {
        HideObject(5);
    } else {
        PlaceObject(5, 48 * rowCursor + 4, 8);
        SetObjectBlink(5, true);
    }
    PlaceCursor();
    for (int e : {7, 14, 15}) HideObject(e);
    // Has to follow the loop above, which hides object 7: a pick that is still pending gets its
    // mark back here.
    PlaceMarker();
    PlaceArrows();
    if (wager)
        strings.DrawWagerListScreen(Params(), cursor, top, phase, nullptr);
    else
        strings.DrawListScreen(Params(), cursor, top, phase, nullptr);
    state = display;
    if (fromScreen) {
        FadeInComposed();
    }
}

void cItemMenuHh::ShowPage() {
    // The rows, cursor, marker and arrows follow the new top.
    top = targetTop;
    RedrawRows();
    PlaceCursor();
    PlaceMarker();
    PlaceArrows();
}

// A true answer means the page keys were consumed, even if nothing moved, and keeps List from also
// trying a cursor step. Holding both shoulder keys, or pressing one while the start registers are
// queued, is swallowed this way.
bool cItemMenuHh::MovePage(const MenuKeys& keys, bool& moved) {
    moved = false;
    const uint32_t shoulder = keys.repeat & (kMenuKeyR | kMenuKeyL);
    if (shoulder != kMenuKeyR && shoulder != kMenuKeyL) return false;
    if ((keys.held & (kMenuKeyR | kMenuKeyL)) == (kMenuKeyR | kMenuKeyL) || StartupRegistersQueued()) return true;
    if (MenuPageListCursor(&cursor, &top, &targetTop, kPositions, shoulder == kMenuKeyR ? kShownRows : -kShownRows, 2) != 0) {
        moved = true;
        SndPlaySoundById(kSoundMove);
        // The phase and the register value must be set before ShowPage, because RedrawRows places
        // the text by phase.
        phase = static_cast<uint8_t>((targetTop & 3) * 2);
        windowRegs[5].value = static_cast<uint16_t>(5 * phase);
        // The new page shows in this frame, under the new offset: the cursor's row is on
        // it, and not nine rows below the page left behind.
        ShowPage();
    }
    return true;
}

bool cItemMenuHh::MoveCursor(const MenuKeys& keys) {
    const uint32_t direction = keys.repeat & (kMenuKeyRight | kMenuKeyLeft | kMenuKeyUp | kMenuKeyDown);
    int delta = 0;
    switch (direction) {
    case kMenuKeyRight: delta = 1; break;
    case kMenuKeyLeft: delta = -1; break;
    case kMenuKeyUp: delta = -2; break;
    case kMenuKeyDown: delta = 2; break;
    default: return false;
    }
    // Up from 1 aims at -1 and down from 286 aims at 288, both outside 0 to 287. They are refused
    // here so that a vertical key cannot end in the other column.
    if (StartupRegistersQueued() || (delta == -2 && cursor == 1) || (delta == 2 && cursor == 286)) return false;
    const int next = MenuWrapIndex(cursor, kPositions, delta, 0);
    if (next == cursor) return false;
    SndPlaySoundById(kSoundMove);
    cursor = static_cast<uint16_t>(next);
    const int row = next / 2;
    if (row >= top + kShownRows || row < top) {
        // A step changes the row by one at most, so moving one row is enough. Right from cursor 17
        // with top 0 gives 18, row 9, and targetTop 1. The result stays within 0 to 135 because
        // next is itself a valid position.
        targetTop = static_cast<uint16_t>(row < top ? top - 1 : top + 1);
        savedState = stateWord;
        scrollStep = 0;
        stateWord = kItemScroll;
        // Answers false although the cursor moved: Scroll places the cursor and draws the help
        // line once the row has arrived.
        return false;
    }
    PlaceCursor();
    return true;
}

void cItemMenuHh::List(const MenuKeys& keys, bool wager) {
    ShowList(wager);
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB);
    bool moved = false;
    if (decision == kMenuKeyA) {
        if (wager) {
            if (InventorySlotRef(cursor).GetItemId() == kMenuEmptyItem) {
                Refuse();
            } else {
                SndPlaySoundById(kSoundMove);
                // The & 3 keeps the index inside the four party places whatever the search
                // answers; -1 would become 3. The use path below falls back to 0 instead.
                memberPosition = static_cast<uint8_t>(data != nullptr ? data->FindPartySlotWithStatus(0) & 3 : 0);
                backdrop = 28;
                RememberListCursor();
                stateWord = kItemFighter;
            }
        } else {
            const uint16_t next = PickItem();
            if (next == kItemUse) {
                const int found = data != nullptr ? data->FindPartySlotWithStatus(CureMask(InventorySlotRef(cursor).GetItemId())) : 0;
                memberPosition = static_cast<uint8_t>(found >= 0 && found < 4 ? found : 0);
            }
            stateWord = next;
        }
    } else if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        if (wager) {
            // Leaving with B reports the empty item as the result, so the caller can tell it from
            // a chosen stake.
            if (data != nullptr) data->SetResultWord(0, kMenuEmptyItem);
            // In the normal list B works in two stages: the first press drops a pending pick, and
            // only a press without one goes back to the command row.
            stateWord = kItemLeaveWager;
        } else if (pickCount != 0) {
            CancelPick();
        } else {
            RememberListCursor();
            stateWord = kItemCommands;
        }
    } else if (decision == 0 && !MovePage(keys, moved)) {
        moved = MoveCursor(keys);
    }
    // A page moves the cursor to another item as a step does: the help line follows it.
    if (moved) {
        ClearHelp();
        strings.DrawHelpLine(cursor, nullptr);
    }
    if (stateWord == kItemList || stateWord == kItemWager) windowRegs[5].value = static_cast<uint16_t>(5 * phase);
}

// Moves the list by one row in two calls of 5 pixels each. It takes no keys, so input waits until
// the row has settled and savedState is restored.
void cItemMenuHh::Scroll() {
    // stateWord is kItemScroll here, so WagerMode would answer use mode even for the wager list;
    // the mode has to come from savedState.
    const int mode = savedState == kItemWager ? cMenuStringItemHh::kWagerMode : cMenuStringItemHh::kUseMode;
    const int d = targetTop > top ? 1 : targetTop < top ? -1 : 0;
    // Shifts the text and the offset by the same 40 pixels, so the picture stays still. This is
    // needed because the buffer is 168 pixels high: a row entering below at phase 8 would start at
    // 90 + 40 + 32 = 162 and not fit.
    const auto rebase = [&](int newPhase) {
        phase = static_cast<uint8_t>(newPhase);
        ClearTextRows(2, 20);
        strings.DrawRows(mode, top, phase);
    };
    if (d != 0) {
        if (scrollStep == 0) {
            if (d > 0 && phase >= 8) rebase(0);
            // An upward step from phase 0 would take the unsigned phase below zero. From top 4 it
            // becomes 8 first, then 7 and 6, and 6 is the resting phase of top 3.
            if (d < 0 && phase == 0) rebase(8);
            strings.DrawScrollRow(mode, top, d, phase);
        }
        phase = static_cast<uint8_t>(phase + d);
        if (++scrollStep == 2) {
            scrollStep = 0;
            top = static_cast<uint16_t>(top + d);
            // Runs after top has advanced, so the redraw starts from the new first row. From top
            // 3, phase goes 6, 7, 8 and then back to 0 with top 4.
            if (phase >= 8 && d > 0) rebase(0);
        }
        windowRegs[5].value = static_cast<uint16_t>(5 * phase);
        PlaceMarker();
    }
    if (top == targetTop && scrollStep == 0) {
        stateWord = savedState;
        PlaceCursor();
        PlaceMarker();
        PlaceArrows();
        ClearHelp();
        strings.DrawHelpLine(cursor, nullptr);
    }
}

// ---------------------------------------------------------------------------- rare items

void cItemMenuHh::ShowRare() {
    if (state == kShowRare) return;
    ClearTextRows(3, kSpareTextRowLast);
    ListWindow(false);
    PlaceObject(5, 48 * rowCursor + 4, 8);
    SetObjectBlink(5, true);
    PlaceObject(6, (rareCursor & 1) != 0 ? 116 : 0, rareCursor / 2 * 10 + 32);
    HideObject(10);
    HideObject(11);
    ClearHelp();
    // The rare list does not scroll, so its cursor is placed as in PlaceCursor with a top of 0,
    // and both arrows stay hidden.
    strings.DrawRareScreen(rareCursor, nullptr);
    state = kShowRare;
}

void cItemMenuHh::Rare(const MenuKeys& keys) {
    ShowRare();
    if ((keys.pressed & (kMenuKeyA | kMenuKeyB)) == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        Remember(kMemRare, rareCursor);
        // The position is stored before it is reset; Commands reads it back, limited to 17, when
        // the rare list is opened again.
        rareCursor = 0;
        stateWord = kItemCommands;
        return;
    }
    const uint32_t direction = keys.repeat & (kMenuKeyRight | kMenuKeyLeft | kMenuKeyUp | kMenuKeyDown);
    int column = rareCursor & 1, row = rareCursor / 2;
    if (direction == kMenuKeyRight || direction == kMenuKeyLeft)
        column ^= 1;
    else if (direction == kMenuKeyUp || direction == kMenuKeyDown)
        row = MenuWrapIndex(row, kShownRows, direction == kMenuKeyUp ? -1 : 1, 1);
    else
        return;
    SndPlaySoundById(kSoundMove);
    rareCursor = static_cast<uint8_t>(2 * row + column);
    PlaceObject(6, column != 0 ? 116 : 0, row * 10 + 32);
    ClearHelp();
    strings.DrawRareHelp(rareCursor, nullptr);
}

// ---------------------------------------------------------------------------- detail pages

void cItemMenuHh::ShowDetail() {
    const Display display = stateWord == kItemDetail6 ? kShowDetail6 : kShowDetail7;
    if (state == display) return;
    ListWindow(false);
    ClearTextRows(3, kSpareTextRowLast);
    ClearHelp();
    if (display == kShowDetail6) {
        for (int e : {6, 7, 10, 11}) HideObject(e);
        PlaceObject(14, 140, 108);
        strings.DrawDetailPage6(cursor, nullptr);
    } else {
        strings.DrawDetailPage7(Params(), cursor, nullptr);
    }
    state = display;
}

void cItemMenuHh::Detail(const MenuKeys& keys) {
    ShowDetail();
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB);
    if (decision == kMenuKeyA) {
        SndPlaySoundById(kSoundMove);
        stateWord = stateWord == kItemDetail6 ? kItemDetail7 : kItemDetail6;
        return;
    }
    if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        HideObject(14);
        stateWord = kItemList;
        return;
    }
    const uint32_t shoulder = keys.repeat & (kMenuKeyR | kMenuKeyL);
    if ((shoulder != kMenuKeyR && shoulder != kMenuKeyL) || (keys.held & (kMenuKeyR | kMenuKeyL)) == (kMenuKeyR | kMenuKeyL)) return;
    const int step = shoulder == kMenuKeyR ? 1 : -1;
    int found = -1;
    // Looks past the cursor in one direction for the next held item of kind 1 to 5 and does not
    // wrap, so without a match the page stays. The kind is looked up only for a slot that is not
    // empty.
    for (int p = cursor + step; p >= 0 && p < kPositions; p += step) {
        const int item = InventorySlotRef(p).GetItemId();
        const int kind = item != kMenuEmptyItem ? ItemDataRef(item).GetKind() : 0;
        if (kind >= 1 && kind <= 5) {
            found = p;
            break;
        }
    }
    if (found < 0) return;
    SndPlaySoundById(kSoundMove);
    cursor = static_cast<uint16_t>(found);
    // Keeps the list in step so that B returns to a view containing the item. Position 281 is row
    // 140, which gives top 135 and phase 6.
    top = targetTop = static_cast<uint16_t>(std::min(found / 2, kLastTop));
    phase = static_cast<uint8_t>((top & 3) * 2);
    // The page number has not changed, so without this ShowDetail would return early and leave the
    // previous item on screen.
    state = 0xFF;
    ShowDetail();
}

uint32_t MenuRunItemHh(int operand) { return MenuRunHhToEnd<cItemMenuHh>(cItemMenuHh::DefaultParams(), operand); }
