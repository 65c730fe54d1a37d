/*
 * Drives the handheld special menu as a state machine: each run of a state calls one handler with
 * the keys, and the handler's return value becomes the next state. Two values must be kept apart:
 * stateWord picks the handler, while state records which screen is drawn, 0xFF meaning none. A
 * handler that finds another screen drawn redraws its own first. Setup must fill the text, palette
 * and register records before the first draw. Frames queue their video memory copies as tasks, and
 * cursor positions outlive a screen through remembered bytes kept per party position.
 */
#include "menus/special_menu_hh.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/main_menu_hh.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356;
constexpr int kCommands = 7;
constexpr int kWindowMap = 3;
// Cursor-memory bytes of party position p: command cursor, magic cursor, magic top row.
constexpr int CommandByte(int p) { return 7 + 3 * p; }
// Three consecutive bytes belong to each position, so position 2 uses bytes 13, 14 and 15. A
// fourth value per position would need the stride in all three functions changed.
constexpr int MagicCursorByte(int p) { return 8 + 3 * p; }
constexpr int MagicTopByte(int p) { return 9 + 3 * p; }

constexpr uint32_t kDispcnt = 0x04000000, kWinin = 0x04000048, kWinout = 0x0400004A;
constexpr uint32_t kWin0h = 0x04000040, kWin0v = 0x04000044, kBg0Vofs = 0x04000012;
const cReg16SetTask::Record kStartRegisters[12] = {
    {kDispcnt, 0x1740}, {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000012, 0}, {0x04000014, 0}, {0x04000016, 0},
    {0x04000018, 0},    {0x0400001A, 0},      {0x0400001C, 0}, {0x0400001E, 0}, {0x04000050, 0x00C4}, {0x04000054, 0},
};

// One node per command, in the same order as the command cursor. The nodes must be defined before
// kRoot, which is built from them.
const MenuParamNode kCommandNodes[kCommands] = {{48, nullptr},  {348, nullptr}, {353, nullptr}, {356, nullptr},
                                                {358, nullptr}, {362, nullptr}, {280, nullptr}};
const MenuParamNode kRoot(0, kCommandNodes);

// Indexed by state minus 2, because choosing command row r enters state r + 2. The second row is
// the magic list: 62 entries in 2 columns give 31 rows, of which 5 show.
constexpr SpecialHhListGeometry kGeometry[7] = {
    {33, 3, 5}, {62, 2, 5}, {8, 2, 4}, {8, 2, 3}, {24, 3, 5}, {256, 2, 5}, {8, 2, 4},
};

// The status word bit of each of the seven icons, in icon order.
constexpr uint16_t kIconMasks[7] = {0x8000, 0x0040, 0x0020, 0x0010, 0x0004, 0x0002, 0x0001};

uint8_t* TextTiles() { return MenuHandheldTextTiles(); }

// v & (v - 1) clears the lowest set bit, so a remainder means several keys: 0x30 & 0x2F leaves
// 0x20 and the answer is false. Zero is also false.
bool OneBit(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

// Returns null for states outside 2-8, which have no list grid, so callers must test the result.
const SpecialHhListGeometry* SpecialHhGeometryOf(int state) {
    return state >= 2 && state <= 8 ? &kGeometry[state - 2] : nullptr;
}

// ---------------------------------------------------------------------------- object

const MenuParamNode* cSpecialMenuHh::DefaultParams() { return &kRoot; }

// Only the low byte of the word is used, as the starting party position.
cSpecialMenuHh::cSpecialMenuHh(uint32_t word) : partyPosition(static_cast<uint8_t>(word & 0xFF)) {}

// The tasks are members of this object and are queued by address, so they must be out of the queue
// before their memory goes away.
cSpecialMenuHh::~cSpecialMenuHh() {
    helpCopyTask.Unlink();
    headerCopyTask.Unlink();
    scrollCopyTask.Unlink();
    windowTask.Unlink();
}

int cSpecialMenuHh::ShownCharacter() const { return strings.ShownCharacter(partyPosition); }

// Filled on the first call and shared by all later ones. States 0 and 1 use the same handler, and
// entries 2-8 follow the command rows, so the order here must match kGeometry.
const cSpecialMenuHh::Handler* cSpecialMenuHh::StateTable() {
    static Handler table[kStates];
    static bool filled = false;
    if (!filled) {
        table[0] = table[1] = &cSpecialMenuHh::OnCommandList;
        table[2] = &cSpecialMenuHh::OnBeastList;
        table[3] = &cSpecialMenuHh::OnMagicList;
        table[4] = &cSpecialMenuHh::OnCommand7List;
        table[5] = &cSpecialMenuHh::OnCommand10List;
        table[6] = &cSpecialMenuHh::OnCommand12List;
        table[7] = &cSpecialMenuHh::OnCommand16List;
        table[8] = &cSpecialMenuHh::OnCommand19List;
        table[9] = &cSpecialMenuHh::OnBeastDetail;
        table[10] = &cSpecialMenuHh::OnTargetSelect;
        table[11] = &cSpecialMenuHh::OnBeastTaken;
        table[12] = &cSpecialMenuHh::OnListScroll;
        filled = true;
    }
    return table;
}

// The order matters: SetUp prepares the strings and cursor that SetUpText draws with, and
// SetUpText draws the command screen before the start registers are handed over.
void cSpecialMenuHh::Start() {
    SetUp();
    SetUpText();
    StartScreen(kStartRegisters, 12);
}

void cSpecialMenuHh::SetUp() {
    BeginScreen();
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    // The default tree is a const object, so nothing may write through optionTree despite the
    // cast.
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    targetTop = listCursor = shownTop = 0;
    stateWord = kSpecialHhCommands;
    // Marks that nothing is drawn yet, which makes ShowCommandScreen do a full draw and load the
    // character sprite at once.
    state = 0xFF;
    windowLayer->QueueBgControl();
    sprites->ClearObjects();

    sprites->LoadObjectGraphics(0, 0, 0, true);
    for (int e : {5, 6, 7, 8}) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->SetObject(10, 0, 12, 6, 255);
    sprites->SetObject(11, 0, 14, 7, 255);
    sprites->SetObject(16, 0, 6, 4, 255);
    sprites->SetObject(17, 0, 8, 5, 255);
    for (int e : {10, 11, 16, 17}) sprites->objects[e].player.playFlags |= 3;
    PlaceObject(10, 116, 56);
    PlaceObject(11, 116, 120);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    sprites->SetObject(14, 0, 3, 0, 255);
    sprites->SetObject(15, 0, 5, 0, 255);
    PlaceObject(14, 160, 126);
    PlaceObject(15, 160, 142);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    // The remembered byte may exceed the last row; a stored 200 becomes 6.
    rowCursor = static_cast<uint16_t>(std::min(Remembered(CommandByte(partyPosition)), kCommands - 1));
    strings.Init(TextTiles(), 15, 2);
    strings.BuildSpellOrder(data != nullptr ? data->GetOption(kMenuOptMagicOrder) & 7 : 0);
}

void cSpecialMenuHh::SetUpText() {
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    if (data != nullptr) {
        // Builds the party's combined spell table in the pooled character's slot. It is zeroed
        // first, then a spell gets 255 if at least one member has exactly 255 there; lower values
        // don't count. A member whose table is the pooled one is skipped, as it would only read
        // back the result. Leave clears the slot again.
        if (auto* pooled = const_cast<uint8_t*>(data->GetSpellLearnTable(kPooledCharacter))) {
            std::memset(pooled, 0, kSpells);
            uint8_t members[4];
            data->GetPartyMembers(members);
            for (uint8_t member : members) {
                uint8_t* record = data->Record(member);
                const uint8_t* table = record != nullptr ? data->GetSpellLearnTable(MenuCharacterRef(record).GetActor()) : nullptr;
                for (int s = 0; table != nullptr && table != pooled && s < kSpells; ++s)
                    if (table[s] == 255) pooled[s] = 255;
            }
        }
    }
    uint8_t* vram = EmuMemory::Vram();
    scrollCopyTask.Set(vram + 0xC00, vram + 0xC00, 0);
    // The sizes follow the text map: 7 rows of 32 tiles at 32 bytes make 0x1C00, and the 3 help
    // rows make 0xC00.
    headerCopyTask.Set(vram + 0xD800, vram + 0x4000, 0x1C00);
    helpCopyTask.Set(vram + 0xF400, vram + 0x5C00, 0xC00);
    // SetListWindow fills the values by index, so this order must match its values array. The
    // addresses must be set before ShowCommandScreen, which queues the records.
    static constexpr uint32_t kWindowAddresses[6] = {kDispcnt, kWinin, kWinout, kWin0h, kWin0v, kBg0Vofs};
    for (int i = 0; i < 6; ++i) windowRecords[i].address = kWindowAddresses[i];
    windowTask.records = windowRecords;
    windowTask.count = 6;
    ShowCommandScreen();
}

void cSpecialMenuHh::RunState(const MenuKeys& keys) {
    // A state word beyond the table runs no handler and is left as it is.
    if (stateWord >= kStates) return;
    const Handler handler = StateTable()[stateWord];
    stateWord = (this->*handler)(keys);
}

void cSpecialMenuHh::Cleanup() { Leave(); }

// The fade comes first, while the objects still exist. The pooled spell table is emptied because
// SetUpText filled it for this menu only, and the interrupt handler in place before is restored
// last.
void cSpecialMenuHh::Leave() {
    FadeOutPalette();
    StopGradation();
    if (data != nullptr)
        if (auto* pooled = const_cast<uint8_t*>(data->GetSpellLearnTable(kPooledCharacter))) std::memset(pooled, 0, kSpells);
    ReleaseObjects();
    cInterrupt::SetCurrent(previousInterrupt);
}

// ---------------------------------------------------------------------------- frame pieces

void cSpecialMenuHh::UpdateFrame() {
    const KeyRepeatState* keyState = AppGetKeyRepeatState();
    const uint32_t held = keyState != nullptr ? keyState->held : 0;
    if ((held & kMenuKeyR) != 0) sprites->objects[17].player.playFlags |= 1;
    if ((held & kMenuKeyL) != 0) sprites->objects[16].player.playFlags |= 1;
    // Text is marked before it is flushed into the task queue. The IsQueued tests keep one task
    // from being linked twice when an earlier copy is still waiting.
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    if (!headerCopyTask.IsQueued()) tasks.Append(&headerCopyTask);
    if (!helpCopyTask.IsQueued()) tasks.Append(&helpCopyTask);
    sprites->BuildOam(frameCount);
}

void cSpecialMenuHh::SetListWindow(bool on) {
    const uint16_t values[6] = {static_cast<uint16_t>(on ? 0x3740 : 0x1740),
                                static_cast<uint16_t>(on ? 0x3F3F : 0),
                                static_cast<uint16_t>(on ? 0x003E : 0),
                                static_cast<uint16_t>(on ? 240 : 0),
                                static_cast<uint16_t>(on ? 0x4078 : 0),
                                static_cast<uint16_t>(on ? scrollPhase * 6 : 0)};
    for (int i = 0; i < 6; ++i) windowRecords[i].value = values[i];
    if (!windowTask.IsQueued()) tasks.Append(&windowTask);
}

// The parameter hides the member of the same name. Rows are rounded up so a partly filled last row
// counts. With 62 entries in 2 columns there are 31 rows and 5 show, so the down arrow stays until
// top reaches 26.
void cSpecialMenuHh::UpdateScrollArrows(int top, int state) {
    const SpecialHhListGeometry* g = SpecialHhGeometryOf(state);
    if (g == nullptr) return;
    const int rows = g->entries / g->columns + (g->entries % g->columns != 0 ? 1 : 0);
    if (top != 0)
        PlaceObject(10, 116, 56);
    else
        HideObject(10);
    if (top < rows - g->visibleRows)
        PlaceObject(11, 116, 120);
    else
        HideObject(11);
}

void cSpecialMenuHh::SetUpTextMap() {
    uint8_t* map = EmuMemory::Vram() + 0x7000;
    auto put = [&](int index, uint16_t value) {
        map[2 * index] = static_cast<uint8_t>(value);
        map[2 * index + 1] = static_cast<uint8_t>(value >> 8);
    };
    // Tiles 192-415 fill screen rows 0-6 and 416-511 fill rows 17-19, so header and help text
    // never share a tile. The 0xF000 bits select palette 15.
    for (int i = 0; i < 7 * 32; ++i) put(i, static_cast<uint16_t>((192 + i) | 0xF000));
    for (int i = 0; i < 3 * 32; ++i) put(17 * 32 + i, static_cast<uint16_t>((416 + i) | 0xF000));
    std::memset(EmuMemory::Vram() + 0x7D80, 0, 0x140 * 2);
}

// The cleared range ends at 0x5C00, where the help canvas begins; that one is cleared separately.
void cSpecialMenuHh::ClearHeaderCanvas() { std::memset(EmuMemory::Vram() + 0x4000, 0, 0x1C00); }

void cSpecialMenuHh::ClearTextBuffer() {
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
}

void cSpecialMenuHh::ComposeWindowFrame() {
    // The offset of 20 applies only while the map is composed and must be back at 0 afterwards.
    windowLayer->scrollY = 20;
    windowLayer->ComposeMap(kWindowMap, 0, 0x4000);
    windowLayer->scrollY = 0;
    windowLayer->UploadWindowTiles(0, 0x4000, false);
}

// ---------------------------------------------------------------------------- command list

void cSpecialMenuHh::ShowCharacterSprite(bool immediate) {
    // Hides the faces and icons of all four positions first, so an early return leaves nothing of
    // the previous member. Each position owns one face object and seven icon objects; position 3
    // uses icons 57-63.
    for (int e = 26; e < 30; ++e) HideObject(e);
    for (int e = 36; e < 64; ++e) HideObject(e);
    const int p = partyPosition & 3;
    const int member = ShownCharacter();
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    if (record == nullptr) return;
    const int slot = (record[20] & 0x20) != 0 ? 19 : 4 + MenuCharacterRef(record).GetGraphicIndex();
    sprites->LoadObjectGraphics(slot, 2 * p + 6, p + 1, immediate);
    sprites->SetObject(26 + p, slot, 0, 0, 255);
    PlaceObject(26 + p, 88, 16);
    if ((record[20] & 0x80) != 0) return;
    // Must run before MenuStatBlock is read below, so that the block holds this member's numbers.
    data->ComputeCharacterStats(member);
    const uint16_t status = static_cast<uint16_t>(record[20] | record[21] << 8);
    const bool extra = (MenuStatBlock().Byte(52) & 1) != 0;
    int shown = 0;
    for (int k = 0; k < 7; ++k) {
        // Icon 0 also appears without its status bit when the computed stats ask for it. Only
        // drawn icons advance shown, so icons 2 and 5 alone stand at x 180 and 190 without a gap.
        if ((status & kIconMasks[k]) == 0 && !(k == 0 && extra)) continue;
        sprites->SetObject(36 + 7 * p + k, 1, k, 0, 255);
        PlaceObject(36 + 7 * p + k, 180 + 10 * shown++, 16);
    }
}

void cSpecialMenuHh::ShowCommandScreen() {
    // The full draw happens only on a change of screen; with state 1 just the cursor and the
    // uploads run. The sprite is reloaded only from 0xFF, so coming back from a list keeps the one
    // already loaded.
    if (state != 1) {
        const bool fresh = state == 0xFF;
        ClearTextBuffer();
        ClearHeaderCanvas();
        MenuClearVram5C00();
        SetListWindow(false);
        SetUpTextMap();
        windowLayer->Setup(kWindowMap, 13, 0, 0, false);
        SetObjectBlink(5, false);
        for (int e : {6, 7, 8, 10, 11, 14, 15}) HideObject(e);
        PlaceObject(16, 0, 0);
        PlaceObject(17, 224, 0);
        if (fresh) ShowCharacterSprite(true);
        strings.DrawCommandScreen(Params(), partyPosition);
        state = 1;
    }
    const int c = rowCursor;
    // Rows 0 and 1 sit at y 16 and 32, the others 12 pixels apart from 64, so row 6 is at 112.
    PlaceObject(5, 0, c < 2 ? (c + 1) * 16 : c * 12 + 40);
    UpdateFrame();
}

bool cSpecialMenuHh::MemberQualifies(int position) const {
    if (data == nullptr) return false;
    const int member = data->GetPartyMember(position);
    const uint8_t* record = data->Record(member);
    if (member == kMenuNoCharacter || record == nullptr || record[0] > 12 || (record[20] & 0xC2) != 0) return false;
    for (int i = 0; i < kCommands; ++i)
        if (data->HasCommand(member, i)) return true;
    return false;
}

// Tries the other three positions in turn and the current one last; adding 4 keeps the step from 0
// to 3 positive. If nobody qualifies, the position stays.
void cSpecialMenuHh::ChangeMember(int direction) {
    int p = partyPosition & 3;
    for (int step = 0; step < 4; ++step) {
        p = (p + direction + 4) & 3;
        if (MemberQualifies(p)) {
            partyPosition = static_cast<uint8_t>(p);
            return;
        }
    }
}

// Must be called before partyPosition changes, since the position selects the byte written.
void cSpecialMenuHh::StoreCommandCursor() { Remember(CommandByte(partyPosition & 3), rowCursor); }

uint16_t cSpecialMenuHh::OnCommandList(const MenuKeys& keys) {
    // Coming from another screen, this call only draws; keys are ignored until the next one.
    if (state != 1) {
        ShowCommandScreen();
        return stateWord;
    }
    uint16_t next = stateWord;
    const int p = partyPosition & 3;
    const uint32_t decisive = keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyR | kMenuKeyL);
    if (decisive != 0) {
        // Tests all pressed keys, not just the decisive ones, so A together with Up does nothing
        // at all.
        if (OneBit(keys.pressed)) {
            switch (decisive) {
            case kMenuKeyA:
                if (data != nullptr && data->HasCommand(ShownCharacter(), rowCursor)) {
                    SndPlaySoundById(kSoundMove);
                    if (rowCursor == 1) {
                        // Remembered bytes outside the list start it at its top.
                        const int cursor = Remembered(MagicCursorByte(p));
                        const int top = Remembered(MagicTopByte(p));
                        // The cursor's row must lie among the 5 shown, and 26 is the last top of
                        // 31 rows. Cursor 61 with top 26 fits, as row 30 is below 31; cursor 10
                        // with top 6 does not, as row 5 is above the page.
                        const bool fits = cursor < kSpells && top <= 26 && cursor / 2 >= top && cursor / 2 < top + 5;
                        listCursor = static_cast<uint16_t>(fits ? cursor : 0);
                        shownTop = targetTop = static_cast<uint16_t>(fits ? top : 0);
                        // The phase repeats every 4 rows: top 5 gives phase 2, a 12-pixel offset.
                        scrollPhase = static_cast<uint8_t>((shownTop % 4) * 2);
                    }
                    StoreCommandCursor();
                    next = static_cast<uint16_t>(rowCursor + 2);
                } else {
                    Refuse();
                }
                break;
            case kMenuKeyB:
                SndPlaySoundById(kSoundMove);
                StoreCommandCursor();
                next = kSpecialHhToMain;
                break;
            default: {
                SndPlaySoundById(kSoundMove);
                StoreCommandCursor();
                sprites->objects[decisive == kMenuKeyR ? 17 : 16].player.playFlags |= 1;
                // Sprites are built here so the arrow's change is passed on before the fade, ahead
                // of the next UpdateFrame.
                sprites->BuildOam(frameCount);
                FadeOutPalette();
                ChangeMember(decisive == kMenuKeyR ? 1 : -1);
                // Forces a full draw with the new member's sprite while the palette is faded out.
                state = 0xFF;
                rowCursor = static_cast<uint16_t>(std::min(Remembered(CommandByte(partyPosition & 3)), kCommands - 1));
                ShowCommandScreen();
                FadeInPalette();
                break;
            }
            }
        }
    } else {
        const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        // Up and Down together match neither value, so the cursor stays put.
        if (d == kMenuKeyUp || d == kMenuKeyDown) {
            rowCursor = static_cast<uint16_t>(MenuWrapIndex(rowCursor, kCommands, d == kMenuKeyUp ? -1 : 1, 1));
            SndPlaySoundById(kSoundMove);
        }
    }
    ShowCommandScreen();
    return next;
}

// Leaves state untouched, so OnCommandList sees a foreign screen and redraws. List positions
// return to 0 for the next list; the magic list reloads its own from the remembered bytes when
// opened.
uint16_t cSpecialMenuHh::BackToCommands() {
    SndPlaySoundById(kSoundMove);
    rowCursor = static_cast<uint16_t>(std::min(Remembered(CommandByte(partyPosition & 3)), kCommands - 1));
    listCursor = shownTop = targetTop = 0;
    scrollPhase = 0;
    return kSpecialHhCommands;
}

uint32_t MenuRunSpecialHh(uint32_t word) {
    return MenuRunHhToEnd<cSpecialMenuHh>(cSpecialMenuHh::DefaultParams(), word);
}
