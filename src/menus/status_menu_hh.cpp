/*
 * Runs the handheld-style status menu as a state machine: a status page, an equipment page and,
 * for a member whose commands can change, a slot cursor, a command list and its scrolling.
 * stateWord picks the handler for the frame and takes the word that handler returns, while state
 * names the panel now drawn. When the two disagree, a page, slot or list handler draws its panel
 * and leaves the keys for the next frame, so setting state to 0xFF forces a redraw. A chosen
 * command is written into the character record itself.
 */
#include "menus/status_menu_hh.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356;
constexpr int kWindowMap = 6;
constexpr int kCommandChanger = 12;  // the picture index whose commands can change
constexpr int kUnchangeable = 18;
constexpr int kFirstCommand = 22;  // record bytes 22-25
constexpr uint32_t kCanvas = 0x06003800;
constexpr uint32_t kScratch = 0x06000C00, kListShown = 0x0600CC00;
// One canvas row is 32 tiles of 32 bytes, 0x400. So 0x3000 is the full 12 rows, 0x2C00 the 11 rows
// that survive a one-row scroll, and 448 the first 14 tiles of a row.
constexpr uint32_t kCanvasBytes = 0x3000, kShiftBytes = 0x2C00, kRowClearBytes = 448;
constexpr uint32_t kComputedStatusByte = 0x020011D4;  // computed-stat byte 52

const cReg16SetTask::Record kStartRegisters[] = {
    {0x04000000, 0x3740}, {0x04000008, 0x0F09}, {0x04000010, 0},      {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},
    {0x04000048, 0x3F3F}, {0x0400004A, 0x003D}, {0x04000040, 0x0064}, {0x04000044, 0x4898},
};

// Of the five nodes the fifth alone carries an id, message 5, which DrawTitle reads as top[4].
const MenuParamNode kTopNodes[5] = {{0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {5, nullptr}};
const MenuParamNode kRoot(0, kTopNodes);

uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

uint8_t* TextTiles() { return MenuHandheldTextTiles(); }

// Both ends are inclusive: rows 8 to 20 clear 13 * 1024 bytes starting at byte 8192.
void ClearTextRows(int first, int last) {
    if (uint8_t* t = TextTiles()) std::memset(t + first * 32 * 32, 0, static_cast<size_t>((last - first + 1) * 32 * 32));
}

// A null record gives -1, which matches no picture, so comparisons with kCommandChanger simply
// fail.
int PictureOf(const uint8_t* record) { return record != nullptr ? MenuCharacterRef(const_cast<uint8_t*>(record)).GetGraphicIndex() : -1; }

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringStatusHh::DrawTitle(const MenuParamNode* root) {
    // The root's data is read as an array of at least five nodes. A null root or null data draws
    // no title.
    const auto* top = root != nullptr ? static_cast<const MenuParamNode*>(root->data) : nullptr;
    if (top == nullptr) return;
    drawer1_.SetAlignment(2);
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(top[4].id, 198, 12);
    // Colour and alignment go back to 0 because the same drawer draws the texts that follow.
    drawer1_.SetColor(0);
    drawer1_.SetAlignment(0);
}

void cMenuStringStatusHh::DrawHeader(const MenuParamNode* root, int member) {
    DrawTitle(root);
    DrawCharacterSummary(member, 16, 8, 56, 17);
    DrawExperience(member, 56, 42);
}

void cMenuStringStatusHh::DrawStatusPage(const MenuParamNode* root, int position) {
    const int member = PartyMember(position);
    DrawHeader(root, member);
    DrawStatTable(root, member, 12, 72, 92, 72);
    DrawStatRowMarks(92, 72);
    DrawCommandList(member, 136, 71);
    // The slot page puts message 213 at this same spot, so the text changes with the mode.
    if (data_ != nullptr && PictureOf(data_->Record(member)) == kCommandChanger) drawer1_.DrawMessage(212, 160, 133);
    drawer1_.DrawMessage(210, 178, 144);
}

void cMenuStringStatusHh::DrawEquipmentPage(const MenuParamNode* root, int position) {
    const int member = PartyMember(position);
    DrawHeader(root, member);
    DrawEquipmentBlock(member, 40, 76);
    drawer1_.DrawMessage(210, 178, 144);
}

void cMenuStringStatusHh::DrawCommandSlots(const MenuParamNode*, int position, int top, const uint8_t* list, int count,
                                           uint8_t* canvas) {
    const int member = PartyMember(position);
    DrawCommandList(member, 136, 71);
    if (data_ != nullptr && PictureOf(data_->Record(member)) == kCommandChanger) drawer1_.DrawMessage(213, 160, 133);
    // Without a canvas the four slots are drawn but no list rows.
    if (canvas == nullptr) return;
    SetCanvas(canvas, 32, 12);
    DrawCommandRows(member, top, list, count);
    // Back to the 21-row text buffer. Left on the list canvas, later page texts would land among
    // the list rows.
    SetCanvas(tiles_, 32, 21);
}

// ---------------------------------------------------------------------------- menu

const MenuParamNode* cStatusMenuHh::DefaultParams() { return &kRoot; }

cStatusMenuHh::cStatusMenuHh(uint32_t word) {
    // Only positions 0-3 exist: any other shows the first.
    position = static_cast<uint8_t>((word & 0xFF) < 4 ? (word & 0xFF) : 0);
    std::memset(commands, 255, sizeof commands);
}

int cStatusMenuHh::Member() const { return data != nullptr ? data->GetPartyMember(position) : kMenuNoCharacter; }

bool cStatusMenuHh::MemberIsCommandChanger() const {
    return data != nullptr && PictureOf(data->Record(Member())) == kCommandChanger;
}

// Entry 0 is 255, the empty command, so picking the first row clears a slot. After the fixed four
// come the commands in record bytes 22-25 of the 14 characters, without 255, 0-3, 18 and those
// whose flag is clear. Bytes 0, 5, 255, 2 add just 5, if its flag is set.
void cStatusMenuHh::BuildCommandList() {
    std::memset(commands, 255, sizeof commands);
    static constexpr uint8_t kAlways[4] = {255, 0, 1, 2};
    std::memcpy(commands, kAlways, sizeof kAlways);
    count = 4;
    for (int c = 0; c < 14 && data != nullptr; ++c) {
        const uint8_t* record = data->Record(c);
        if (record == nullptr || MenuTestCharacterFlag(c) == 0 || record[0] == kCommandChanger) continue;
        for (int i = 0; i < 4; ++i) {
            const int command = record[kFirstCommand + i];
            if (command == 255 || command <= 3 || command == kUnchangeable || MenuCommandFlag(command) == 0) continue;
            // Repeats are kept, as many as the list holds.
            if (count < kListSize) commands[count++] = static_cast<uint8_t>(command);
        }
    }
}

void cStatusMenuHh::Start() {
    BeginScreen();
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    stateWord = kStatusHhPage1;
    // 0xFF matches no panel, so DrawPage1 below does not return early, and it also skips
    // recomposing the window that Setup prepares here.
    state = 0xFF;
    rowCursor = 0;
    windowLayer->QueueBgControl();
    windowLayer->Setup(kWindowMap, 13, 0, 0, false);
    sprites->LoadObjectGraphics(0, 0, 0, true);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    for (int e : {5, 6}) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->SetObject(10, 0, 12, 6, 255);
    sprites->SetObject(11, 0, 14, 7, 255);
    sprites->SetObject(14, 0, 3, 0, 255);
    sprites->SetObject(16, 0, 6, 4, 255);
    sprites->SetObject(17, 0, 8, 5, 255);
    sprites->SetObject(19, 0, 11, 0, 255);
    for (int e : {10, 11, 16, 17}) sprites->objects[e].player.playFlags |= 3;
    PlaceObject(10, 48, 64);
    PlaceObject(11, 48, 152);
    PlaceObject(14, 164, 142);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    PlaceObject(19, 156, 124);
    for (int k = 0; k < 7; ++k) {
        sprites->SetObject(36 + k, 1, k, 0, 255);
        HideObject(36 + k);
    }
    for (int p = 0; p < 4 && data != nullptr; ++p) {
        const uint8_t* record = data->Record(data->GetPartyMember(p));
        if (record == nullptr) continue;
        // The same choice of graphics as in PlaceStatusIcons: 19 when bit 0x20 of byte 20 is set,
        // otherwise 4 plus the picture. The two must stay in step, or the face shown may not be
        // one loaded here.
        const int slot = (record[20] & 0x20) != 0 ? 19 : 4 + PictureOf(record);
        sprites->LoadObjectGraphics(slot, 6 + 2 * p, p + 1, true);
    }
    BuildCommandList();

    // The strings need their buffer and list canvas before DrawPage1 draws through them.
    strings.Init(TextTiles(), 15, 2);
    strings.SetListCanvas(Vram(kCanvas));
    // The list layer's map: tiles 96-479 in palette 15 from rows 8 to 19 of screen block 14.
    for (uint32_t i = 0; i < 384; ++i) EmuMapWrite16(0x06007200 + 2 * i, (96 + i) | 0xF000);
    // 0x06007CC0 is row 19 of screen block 15, so this blanks its rows 19 to 31.
    std::memset(Vram(0x06007CC0), 0, 0x06008000 - 0x06007CC0);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    DrawPage1();
    // 0x3000 bytes are the 384 tiles the map above names, and kListShown lies 96 tiles past
    // 0x0600C000, matching the map's first tile number.
    listUploadTask.Set(Vram(kListShown), Vram(kCanvas), kCanvasBytes);
    rowShiftTask.Set(Vram(kCanvas), Vram(kScratch), kShiftBytes);
    // The task keeps a pointer to scrollRecord, so HandleScroll only changes the value there and
    // queues the task again.
    scrollTask.records = &scrollRecord;
    scrollTask.count = 1;
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

// A word without a case, such as kStatusHhToMain, is left as it is. FinishListFrame runs after the
// handler, so it sees what was drawn in this frame.
void cStatusMenuHh::RunState(const MenuKeys& keys) {
    switch (stateWord) {
    case 0:
    case kStatusHhPage1: stateWord = HandlePage1(keys); break;
    case kStatusHhPage2: stateWord = HandlePage2(keys); break;
    case kStatusHhSlots: stateWord = HandleCommandSlots(keys); break;
    case kStatusHhList: stateWord = HandleCommandList(keys); break;
    case kStatusHhScroll: stateWord = HandleScroll(); break;
    default: break;
    }
    FinishListFrame(keys, strings, listUploadTask);
}


// ---------------------------------------------------------------------------- handlers

uint16_t cStatusMenuHh::HandlePage1(const MenuKeys& keys) {
    if (state != kShowPage1) {
        DrawPage1();
        return stateWord;
    }
    // The whole masked set is compared, so two of these keys pressed together match no case and do
    // nothing.
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeySelect | kMenuKeyR | kMenuKeyL)) {
    case kMenuKeyA: SndPlaySoundById(kSoundMove); return kStatusHhPage2;
    case kMenuKeyB: SndPlaySoundById(kSoundMove); return kStatusHhToMain;
    case kMenuKeySelect:
        if (!MemberIsCommandChanger()) break;
        SndPlaySoundById(kSoundMove);
        return kStatusHhSlots;
    case kMenuKeyR:
    case kMenuKeyL:
        SndPlaySoundById(kSoundMove);
        ChangeMember((keys.pressed & kMenuKeyR) != 0 ? 1 : -1);
        break;
    default: break;
    }
    return stateWord;
}

uint16_t cStatusMenuHh::HandlePage2(const MenuKeys& keys) {
    if (state != kShowPage2) {
        DrawPage2();
        return stateWord;
    }
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyR | kMenuKeyL)) {
    case kMenuKeyA: SndPlaySoundById(kSoundMove); return kStatusHhPage1;
    case kMenuKeyB: SndPlaySoundById(kSoundMove); return kStatusHhToMain;
    case kMenuKeyR:
    case kMenuKeyL:
        SndPlaySoundById(kSoundMove);
        ChangeMember((keys.pressed & kMenuKeyR) != 0 ? 1 : -1);
        break;
    default: break;
    }
    return stateWord;
}

// Tries the next positions in the given direction and wraps round: from 0 with -1 the first try is
// ((0 - 1) % 4 + 4) % 4 = 3. The added 4 is needed because % keeps the sign in C++. Positions
// without a record are passed over.
void cStatusMenuHh::ChangeMember(int direction) {
    const int before = position;
    for (int step = 1; step <= 4; ++step) {
        const int p = ((before + direction * step) % 4 + 4) % 4;
        if (data != nullptr && data->Record(data->GetPartyMember(p)) != nullptr) {
            position = static_cast<uint8_t>(p);
            break;
        }
    }
    // The fourth step comes back to the start, so a lone member keeps the position and nothing is
    // redrawn.
    if (position != before) state = 0xFF;
}

uint16_t cStatusMenuHh::HandleCommandSlots(const MenuKeys& keys) {
    if (state != kShowSlots) {
        DrawCommandSlotPanel();
        return stateWord;
    }
    uint8_t* record = data != nullptr ? data->Record(Member()) : nullptr;
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeySelect)) {
    // The cursor moves only in a frame without A, B or Select. B has no case of its own here, so
    // it merely holds the cursor still.
    case 0: {
        const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if (d != kMenuKeyUp && d != kMenuKeyDown) break;
        SndPlaySoundById(kSoundMove);
        // Adding 3 modulo 4 is one row up with wrap: row 0 goes to 3, and the cursor to y = 84 +
        // 24 = 108.
        rowCursor = static_cast<uint16_t>((rowCursor + (d == kMenuKeyDown ? 1 : 3)) % 4);
        PlaceObject(5, 128, 84 + 8 * rowCursor);
        break;
    }
    case kMenuKeyA:
        // Command 18 cannot be replaced, and BuildCommandList does not offer it either.
        if (record == nullptr || record[kFirstCommand + rowCursor] == kUnchangeable) {
            Refuse();
            break;
        }
        SndPlaySoundById(kSoundMove);
        return kStatusHhList;
    case kMenuKeySelect:
        SndPlaySoundById(kSoundMove);
        rowCursor = 0;
        return kStatusHhPage1;
    default: break;
    }
    return stateWord;
}

uint16_t cStatusMenuHh::HandleCommandList(const MenuKeys& keys) {
    if (state != kShowList) {
        DrawCommandListPanel();
        return stateWord;
    }
    const uint32_t decide = keys.pressed & (kMenuKeyA | kMenuKeyB);
    if (decide == kMenuKeyA || decide == kMenuKeyB) {
        // B skips the write and leaves the slot as it was; both keys then go back to the slots.
        if (decide == kMenuKeyA) {
            // The chosen command goes straight into the member's record; 255 clears the slot.
            if (uint8_t* record = data != nullptr ? data->Record(Member()) : nullptr)
                record[kFirstCommand + rowCursor] = listCursor < count ? commands[listCursor] : 255;
        }
        SndPlaySoundById(kSoundMove);
        // The list position is reset before leaving because the slot panel draws the list from
        // listTop, and the next visit starts at its first row.
        listTop = targetTop = listCursor = 0;
        return kStatusHhSlots;
    }
    // A nonzero decide here means A and B together. Cursor movement also waits while the startup
    // registers are still queued.
    if (decide != 0 || StartupRegistersQueued()) return stateWord;
    const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
    if (d != kMenuKeyUp && d != kMenuKeyDown) return stateWord;
    // Unlike the slots, the list stops at its ends. A press against an end leaves the cursor
    // unchanged and returns below without a sound.
    const int cursor = std::clamp(listCursor + (d == kMenuKeyDown ? 1 : -1), 0, std::max(count - 1, 0));
    if (cursor == listCursor) return stateWord;
    listCursor = static_cast<uint16_t>(cursor);
    SndPlaySoundById(kSoundMove);
    if (listCursor >= listTop + kShownRows) {
        // Only targetTop moves here; listTop follows in HandleScroll once the canvas has shifted,
        // and the difference between them gives the scroll direction.
        ++targetTop;
        return kStatusHhScroll;
    }
    if (listCursor < listTop) {
        --targetTop;
        return kStatusHhScroll;
    }
    // The first visible row is at y = 72. With listCursor 5 and listTop 3 the cursor goes to 8 *
    // 11 = 88.
    PlaceObject(6, 8, 8 * (listCursor - listTop + 9));
    return stateWord;
}

uint16_t cStatusMenuHh::HandleScroll() {
    // The incoming row is drawn on the first frame alone, as state then equals kShowScroll. It
    // must come before listTop changes below, since the row and direction are worked out from
    // listTop and targetTop.
    DrawScrollPanel();
    const bool down = targetTop > listTop;
    if (down) {
        ++scrollStep;
        scrollRecord.value = static_cast<uint16_t>(4 * scrollStep);
    } else {
        --scrollStep;
        // Stepping up from 0 wraps scrollStep to 255, which gives 251 for the first frame.
        scrollRecord.value = static_cast<uint16_t>(scrollStep == 255 ? 251 : 4 * scrollStep);
    }
    // One row takes two frames. Going down, step 1 sets the value to 4 and stays in this state;
    // step 2 shifts the canvas by a row, moves listTop and returns the value to 0.
    if (scrollStep % 2 == 0) {
        ShiftListCanvas(rowShiftTask, kCanvas, kScratch, kShiftBytes, kRowClearBytes, down);
        listTop = static_cast<uint16_t>(listTop + (down ? 1 : -1));
        scrollStep = 0;
        scrollRecord.value = 0;
    }
    // The same task object is used each frame, so it is not appended again while still queued.
    if (!scrollTask.IsQueued()) tasks.Append(&scrollTask);
    if (listTop != targetTop) return kStatusHhScroll;
    // The shifted canvas already holds the new rows, so marking the list as drawn avoids a full
    // redraw by HandleCommandList.
    state = kShowList;
    PlaceObject(6, 8, 8 * (listCursor - listTop + 9));
    return kStatusHhList;
}

// ---------------------------------------------------------------------------- panels

void cStatusMenuHh::PlaceStatusIcons() {
    const int member = Member();
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    // All seven icons are hidden first, or a member with fewer of them would keep some from the
    // member shown before.
    for (int k = 0; k < 7; ++k) HideObject(36 + k);
    if (record == nullptr) {
        HideObject(26);
        return;
    }
    if ((record[20] & 0x80) == 0) {
        // The stats are computed for this member before the byte at kComputedStatusByte is tested,
        // since that byte lies in the computed stats and not in the record.
        data->ComputeCharacterStats(member);
        static constexpr uint8_t kStatusBits[6] = {0x40, 0x20, 0x10, 0x04, 0x02, 0x01};
        int shown = 0;
        // Icons are packed from the left, 10 pixels apart, whichever bits are set. With only 0x40
        // and 0x10 in byte 20, object 37 goes to x = 96 and object 39 to x = 106.
        if ((record[21] & 0x80) != 0 || (EmuMapRead8(kComputedStatusByte) & 1) != 0) PlaceObject(36, 96 + 10 * shown++, 4);
        for (int k = 0; k < 6; ++k)
            if ((record[20] & kStatusBits[k]) != 0) PlaceObject(37 + k, 96 + 10 * shown++, 4);
    }
    const int slot = (record[20] & 0x20) != 0 ? 19 : 4 + PictureOf(record);
    sprites->SetObject(26, slot, 0, 0, 255);
    const uint8_t* partyBytes = data->GetPartyBytes();
    // Bit 0x20 of the member's party byte moves the face 8 pixels to the right.
    PlaceObject(26, partyBytes != nullptr && (partyBytes[member] & 0x20) != 0 ? 16 : 8, 23);
}

// One window map serves several panels, each from its own row: 8 for the status page, 20 for the
// slots, 32 for equipment. scrollY is borrowed to pick the row while composing and then returned
// to 0.
void cStatusMenuHh::RecomposeWindow(int mapRow) {
    windowLayer->scrollY = static_cast<uint8_t>(mapRow);
    windowLayer->ComposeMap(kWindowMap, 8, 0x3000);
    windowLayer->UploadWindowTiles(8, 0x3000, false);
    windowLayer->scrollY = 0;
}

void cStatusMenuHh::ClearCanvas() {
    // Rows lie 0x400 bytes apart but just the first 14 tiles of each are cleared; the rest of the
    // row is not touched.
    for (uint32_t row = 0; row < 12; ++row) std::memset(Vram(kCanvas + 0x400 * row), 0, kRowClearBytes);
}

// Object 10 shows when rows lie above the window, object 11 when some lie below. With count equal
// to kShownRows and top 0 neither appears.
void cStatusMenuHh::PlaceListArrows(int top) {
    if (top != 0)
        PlaceObject(10, 48, 64);
    else
        HideObject(10);
    if (top + kShownRows < count)
        PlaceObject(11, 48, 152);
    else
        HideObject(11);
}

void cStatusMenuHh::DrawPage1() {
    if (state == kShowPage1) return;
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    ClearCanvas();
    // On this page 0xFF follows Start or a change of member, when the status page's window is
    // already in place. Coming from another panel it has to be composed again.
    if (state != 0xFF) RecomposeWindow(8);
    for (int e : {5, 6, 7, 10, 11}) HideObject(e);
    PlaceObject(14, 164, 142);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    if (MemberIsCommandChanger())
        PlaceObject(19, 156, 124);
    else
        HideObject(19);
    PlaceStatusIcons();
    strings.DrawStatusPage(Params(), position);
    state = kShowPage1;
}

void cStatusMenuHh::DrawPage2() {
    if (state == kShowPage2) return;
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    RecomposeWindow(32);
    // This page is entered from the status page, so objects 14, 16 and 17 are already placed and
    // object 19 is the one to remove.
    HideObject(19);
    PlaceStatusIcons();
    strings.DrawEquipmentPage(Params(), position);
    state = kShowPage2;
}

void cStatusMenuHh::DrawCommandSlotPanel() {
    if (state == kShowSlots) return;
    // Rows 0 to 7 keep the title and character summary, which DrawCommandSlots does not draw
    // again.
    ClearTextRows(8, 20);
    ClearCanvas();
    RecomposeWindow(20);
    PlaceObject(5, 128, 84 + 8 * rowCursor);
    // Ends the blinking that DrawCommandListPanel starts.
    SetObjectBlink(5, false);
    for (int e : {6, 14, 16, 17, 10, 11}) HideObject(e);
    PlaceObject(19, 156, 124);
    strings.DrawCommandSlots(Params(), position, listTop, commands, count, Vram(kCanvas));
    state = kShowSlots;
}

void cStatusMenuHh::DrawCommandListPanel() {
    if (state == kShowList) return;
    ClearTextRows(8, 20);
    ClearCanvas();
    // The slot cursor blinks in place to mark the slot being filled while object 6 moves through
    // the list. The window is not recomposed, as the list opens from the slot panel and uses the
    // same one.
    SetObjectBlink(5, true);
    PlaceObject(6, 8, 8 * (listCursor - listTop + 9));
    PlaceListArrows(listTop);
    for (int e : {14, 16, 17, 19}) HideObject(e);
    strings.DrawCommandPage(Member(), listTop, commands, count);
    state = kShowList;
}

void cStatusMenuHh::DrawScrollPanel() {
    if (state == kShowScroll) return;
    // The arrows are set for targetTop, so they already fit the list as it will stand after the
    // scroll.
    PlaceListArrows(targetTop);
    const int direction = targetTop > listTop ? 1 : -1;
    // Going down, the row just below the window comes in; going up, the row just above it, listTop
    // - 1.
    const int incoming = direction > 0 ? listTop + kShownRows : listTop - 1;
    strings.DrawScrollPage(Member(), incoming, direction, commands, count);
    state = kShowScroll;
}

uint32_t MenuRunStatusHh(uint32_t word) { return MenuRunHhToEnd<cStatusMenuHh>(cStatusMenuHh::DefaultParams(), word); }
