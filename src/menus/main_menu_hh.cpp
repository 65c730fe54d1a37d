/*
 * Runs the main menu as a state machine: each frame RunState sends stateWord to one handler, and
 * Refresh then redraws the play time, queues the texts and builds the sprite table. Handlers move
 * on by writing stateWord, where bit 15 means leaving and the low bits hold the next menu's id.
 * The separate field state records what is on screen, so the Show methods redraw just on a change.
 * Start has to run first, as it sets up texts, sprites and the window records that the swap
 * animation later fills. Row change and order swap take several frames, counted by animCounter,
 * and handle no keys meanwhile.
 */
#include "menus/main_menu_hh.h"

#include <cstring>
#include <initializer_list>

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
constexpr uint32_t kWin0h = 0x04000040, kWin0v = 0x04000044, kWin1h = 0x04000042, kWin1v = 0x04000046;
// Row numbers in the command list. A row that opens another menu leads to id row + 2, so row 8
// gives id 10; row 5 is handled inside this menu.
constexpr int kSaveCommand = 8;
constexpr int kOrderCommand = 5;
constexpr int kRequestSaveAllowed = 0x80;
constexpr uint32_t kComputedStatusByte = 0x020011D4;
constexpr int kCursorCommand = 0, kCursorMember = 1;  // cursor-memory bytes

const MenuParamNode kCommandNodes[cMenuStringMain::kCommands] = {{1, nullptr}, {2, nullptr},   {3, nullptr},
                                                                  {4, nullptr}, {5, nullptr},   {40, nullptr},
                                                                  {6, nullptr}, {161, nullptr}, {7, nullptr}};
const MenuParamNode kRoot(0, kCommandNodes);

// Display control 0x1540 shows backgrounds 0 and 2 and the sprites with both windows off; the
// scroll, mosaic and brightness registers start at 0.
const cReg16SetTask::Record kStartRegisters[] = {
    {kDispcnt, 0x1540},   {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000012, 0}, {0x04000014, 0}, {0x04000016, 0},
    {0x04000018, 0},      {0x0400001A, 0},      {0x04000050, 0x00C4}, {0x04000054, 0}, {0x0400004C, 0},
};

// The status word bit of each of the seven icons, in icon order.
constexpr uint16_t kIconMasks[7] = {0x8000, 0x0040, 0x0020, 0x0010, 0x0004, 0x0002, 0x0001};

uint8_t* TextTiles() { return MenuHandheldTextTiles(); }

// The text buffer has 32 tiles to a row and 32 bytes to a tile. ClearTiles(15, 19, 10) clears 320
// bytes from offset (15 * 32 + 19) * 32 = 15968. Nothing clips the run, so the caller must keep it
// inside the buffer.
void ClearTiles(int row, int column, int tiles) {
    if (uint8_t* t = TextTiles()) std::memset(t + (row * 32 + column) * 32, 0, static_cast<size_t>(32 * tiles));
}

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringMain::DrawCommandList(const MenuParamNode* commands) {
    if (commands == nullptr) return;
    const auto* nodes = static_cast<const MenuParamNode*>(commands->data);
    if (nodes == nullptr) return;
    // Without game data, saving counts as not allowed, the same answer CommandList gives when the
    // row is chosen.
    const bool saveAllowed = data_ != nullptr && data_->TestRequestFlags(kRequestSaveAllowed) != 0;
    for (int i = 0; i < kCommands; ++i) {
        drawer1_.SetColor(i == kSaveCommand && !saveAllowed ? 2 : 0);
        drawer1_.DrawMessage(nodes[i].id, 168, 8 * i + 6);
    }
    // The save row is drawn last and may leave colour 2 set, so the colour goes back to 0 for
    // later text.
    drawer1_.SetColor(0);
}

void cMenuStringMain::DrawSummary(int position) {
    if (data_ == nullptr) return;
    const int member = data_->GetPartyMember(position);
    // An empty position draws nothing, so old text there stays unless the caller has cleared its
    // tiles.
    if (data_->Record(member) == nullptr) return;
    // Positions are 38 pixels apart: position 2 has its two anchors at y 82 and 91. Figures,
    // cursors and swap windows use the same spacing.
    DrawCharacterSummary(member, 47, 38 * position + 6, 58, 38 * position + 15);
}

void cMenuStringMain::DrawPartySummaries() {
    for (int p = 0; p < 4; ++p) DrawSummary(p);
}

void cMenuStringMain::DrawTwoSummaries(int a, int b) {
    DrawSummary(a);
    DrawSummary(b);
}

void cMenuStringMain::DrawMainScreen(const MenuParamNode* commands) {
    DrawCommandList(commands);
    DrawLocationName(160, 90);
    DrawSteps(158, 132);
    DrawGold(158, 144);
    DrawPlayTime(158, 120, false);
    DrawPartySummaries();
}

// ---------------------------------------------------------------------------- party figures

void MenuHhDrawPartyFigures(cAobAnmSys* sprites, MenuGameData* data, bool atOnce) {
    if (sprites == nullptr || data == nullptr) return;
    const uint8_t* partyBytes = data->GetPartyBytes();
    for (int p = 0; p < 4; ++p) {
        const int member = data->GetPartyMember(p);
        uint8_t* record = data->Record(member);
        // Each position owns seven consecutive objects, so position 2 uses 50 to 56.
        const int firstIcon = 36 + 7 * p;
        // With bit 7 of record[20] set, no icon is shown, whatever the other status bits say; the
        // figure below is still drawn.
        if (record == nullptr || (record[20] & 0x80) != 0) {
            for (int k = 0; k < 7; ++k) sprites->objects[firstIcon + k].used = 0;
        } else {
            // Has to come before the icon loop, which reads kComputedStatusByte for this member.
            data->ComputeCharacterStats(member);
            // record[20] is the low byte, so mask 0x8000 tests bit 7 of record[21].
            const uint16_t status = static_cast<uint16_t>(record[20] | record[21] << 8);
            int shown = 0;
            for (int k = 0; k < 7; ++k) {
                cAobAnmSys::Object& icon = sprites->objects[firstIcon + k];
                // The first icon has two sources: its bit in the record, or bit 0 of the computed
                // status byte.
                const bool on = (status & kIconMasks[k]) != 0 || (k == 0 && (EmuMapRead8(kComputedStatusByte) & 1) != 0);
                if (!on) {
                    icon.used = 0;
                    continue;
                }
                sprites->SetObject(firstIcon + k, 1, k, 0, 255);
                // Visible icons close up to the left: if just icons 2 and 5 are on, they stand at
                // x 102 and 112. The object number still follows the icon, not its place.
                icon.x = static_cast<int16_t>(102 + 10 * shown++);
                icon.y = static_cast<int16_t>(38 * p + 6);
            }
        }
        cAobAnmSys::Object& figure = sprites->objects[26 + p];
        if (record == nullptr) {
            figure.used = 0;
            continue;
        }
        // Bit 0x20 of record[20] replaces the character's own graphics with slot 19; otherwise
        // graphic index 3 gives slot 7.
        const int slot = (record[20] & 0x20) != 0 ? 19 : 4 + MenuCharacterRef(record).GetGraphicIndex();
        // The second and third arguments differ for each position (6, 8, 10, 12 and 1 to 4) and
        // stay clear of the 0, 0 and 14, 5 that Start uses.
        sprites->LoadObjectGraphics(slot, 2 * (p + 3), p + 1, atOnce);
        sprites->SetObject(26 + p, slot, 0, 0, 255);
        // The row bit is in the party bytes, indexed by member and not by position. RowChange
        // slides the figure between these same two x values.
        const bool backRow = partyBytes != nullptr && (partyBytes[member] & 0x20) != 0;
        figure.x = static_cast<int16_t>(backRow ? 12 : 4);
        figure.y = static_cast<int16_t>(38 * p + 6);
    }
}

// ---------------------------------------------------------------------------- menu

const MenuParamNode* cMainMenuHh::DefaultParams() { return &kRoot; }

// A true result also proves that data is set, which RefusesMember relies on before it uses the
// pointer.
bool cMainMenuHh::Occupied(int position) const {
    return data != nullptr && data->Record(data->GetPartyMember(position)) != nullptr;
}

int cMainMenuHh::PickStart() const {
    const int remembered = Remembered(kCursorMember);
    // A remembered 0 takes the same way as an unusable value: the search picks the position, and
    // the mask keeps it within 0 to 3.
    if (remembered == 0 || remembered > 3 || !Occupied(remembered))
        return data != nullptr ? data->FindPartySlotWithStatus(0) & 3 : 0;
    return remembered;
}

void cMainMenuHh::Start() {
    BeginScreen();
    windowLayer->QueueBgControl();
    // The default tree is constant data; the cast just fits the field's type, so nothing may write
    // through optionTree.
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    stateWord = kMainCommands;
    pickPhase = memberCursor = firstPick = animCounter = allMembers = 0;
    // No Display value equals 0xFF, so the ShowCommandList call below is sure to draw everything.
    state = 0xFF;
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    sprites->LoadObjectGraphics(0, 0, 0, true);
    for (int e = 5; e <= 9; ++e) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    MenuHhDrawPartyFigures(sprites, data, true);
    // The remainder keeps a remembered byte inside the nine rows; 12 would become row 3.
    rowCursor = static_cast<uint16_t>(Remembered(kCursorCommand) % cMenuStringMain::kCommands);
    strings.Init(TextTiles(), 15, 2);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    ShowCommandList();
    // The order matters: SetWindows and OrderSwap address these records by index, and display
    // control comes first so that it can be sent alone.
    const uint32_t addresses[7] = {kDispcnt, kWinin, kWinout, kWin0h, kWin0v, kWin1h, kWin1v};
    for (int i = 0; i < 7; ++i) windowRegs[i] = {addresses[i], 0};
    windowTask.records = windowRegs;
    windowTask.count = 7;
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

void cMainMenuHh::Refresh() {
    // Clears row 15, columns 19 to 28 (x 152 to 231, y 120 to 127), so that new digits do not land
    // on the old ones.
    ClearTiles(15, 19, 10);
    strings.DrawPlayTime(158, 120, false);
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    if (sprites != nullptr) sprites->BuildOam(frameCount);
}

void cMainMenuHh::RunState(const MenuKeys& keys) {
    switch (stateWord) {
    case 0:
    case kMainCommands: CommandList(keys); break;
    case kMainPickMember:
    case kMainPickOrder: Pick(keys); break;
    case kMainRowChange: RowChange(); break;
    case kMainOrderSwap:
    case 6: OrderSwap(); break;
    // A leaving word, with bit 15 set, matches no case; the screen is still refreshed.
    default: break;
    }
    Refresh();
}

void cMainMenuHh::ShowCommandList() {
    if (state != kShowCommands) {
        // Coming back from picking or swapping keeps the window layer as it is; it is set up on
        // the first showing, when state is still 0xFF.
        const bool fromPick = state == kShowPick || state == kShowSwapClosing || state == kShowSwapOpening;
        if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
        if (!fromPick) windowLayer->Setup(1, 13, 0, 0, true);
        PlaceObject(5, 152, 8 * rowCursor + 6);
        SetObjectBlink(5, false);
        for (int e : {6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 22}) HideObject(e);
        strings.DrawMainScreen(Params());
        state = kShowCommands;
    }
}

void cMainMenuHh::ShowPick() {
    if (state != kShowPick) {
        // The command cursor blinks to mark the chosen row while object 6 points at the members.
        SetObjectBlink(5, true);
        PlaceMemberCursor();
        state = kShowPick;
    }
}

void cMainMenuHh::CommandList(const MenuKeys& keys) {
    ShowCommandList();
    // Everything but Up and Down counts as a decision, so A together with B, or a key with no use
    // here, matches no branch and also holds the cursor still.
    const uint32_t decision = keys.pressed & ~(kMenuKeyUp | kMenuKeyDown);
    if (decision == 0) {
        // Movement follows key repeat, while decisions need a fresh press. Up and Down together
        // cancel out.
        const uint32_t vertical = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if (vertical != kMenuKeyUp && vertical != kMenuKeyDown) return;
        rowCursor = static_cast<uint16_t>(MenuWrapIndex(rowCursor, cMenuStringMain::kCommands, vertical == kMenuKeyUp ? -1 : 1, 1));
        SndPlaySoundById(kSoundMove);
        PlaceObject(5, 152, 8 * rowCursor + 6);
    } else if (decision == kMenuKeyA) {
        if (rowCursor == kSaveCommand && (data == nullptr || data->TestRequestFlags(kRequestSaveAllowed) == 0)) {
            Refuse();
            return;
        }
        // Rows 1 to 5 first need a party position. The others leave at once: row 0 gives 0x8002
        // and row 6 gives 0x8008.
        if (rowCursor >= 1 && rowCursor <= kOrderCommand) {
            memberCursor = static_cast<uint8_t>(PickStart());
            stateWord = rowCursor == kOrderCommand ? kMainPickOrder : kMainPickMember;
        } else {
            stateWord = static_cast<uint16_t>((rowCursor + 2) | 0x8000);
        }
        SndPlaySoundById(kSoundMove);
        Remember(kCursorCommand, rowCursor);
    } else if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        Remember(kCursorCommand, rowCursor);
        stateWord = kMainLeaveAll;
    } else if (decision == kMenuKeyLeft) {
        // Left is a shortcut into the order pick from whichever row the cursor is on.
        SndPlaySoundById(kSoundMove);
        memberCursor = static_cast<uint8_t>(PickStart());
        rowCursor = kOrderCommand;
        PlaceObject(5, 152, 8 * kOrderCommand + 6);
        Remember(kCursorCommand, kOrderCommand);
        stateWord = kMainPickOrder;
    }
}

bool cMainMenuHh::RefusesMember() const {
    if (!Occupied(memberCursor)) return true;
    const int member = data->GetPartyMember(memberCursor);
    const uint8_t* record = data->Record(member);
    const int command = rowCursor;
    // Row 1 needs at least one of the commands 0 to 6 on the member.
    if (command == 1) {
        bool any = false;
        for (int e = 0; e <= 6 && !any; ++e) any = data->HasCommand(member, e);
        if (!any) return true;
    }
    // These status bits bar rows 1 to 3; row 4 asks only that the position is occupied.
    if (command >= 1 && command <= 3 && (record[20] & 0xC2) != 0) return true;
    // record[0] of 14 or more bars rows 2 and 3, while 13 bars row 2 alone.
    if ((command == 2 || command == 3) && record[0] >= 14) return true;
    return command == 2 && record[0] == 13;
}

// Undoes one level per call: first the all-member choice, then a first pick, and last the picking
// itself.
void cMainMenuHh::Back() {
    SndPlaySoundById(kSoundMove);
    if (allMembers != 0) {
        allMembers = 0;
        // Object 6 is not hidden, because it turns back into the single member cursor.
        for (int e = 7; e <= 9; ++e) {
            HideObject(e);
            SetObjectBlink(e, false);
        }
        SetObjectBlink(6, false);
        PlaceMemberCursor();
    } else if (pickPhase == 1) {
        HideObject(7);
        SetObjectBlink(7, false);
        pickPhase = 0;
        // With a first pick made, the cursor may stand on an empty position; it cannot stay there
        // once the pick is dropped.
        if (!Occupied(memberCursor)) memberCursor = firstPick;
        PlaceMemberCursor();
    } else {
        firstPick = 0;
        Remember(kCursorMember, memberCursor);
        stateWord = kMainCommands;
    }
}

void cMainMenuHh::OrderPick() {
    if (pickPhase == 0) {
        firstPick = memberCursor;
        pickPhase = 1;
        // The mark sits 4 pixels right of and 4 above the place of the cursor, so both can be seen
        // on one position.
        PlaceObject(7, 4, 38 * memberCursor + 14);
        SetObjectBlink(7, true);
        return;
    }
    SetObjectBlink(7, false);
    HideObject(7);
    // Picking the same position twice changes that member's row; two different positions trade
    // places.
    if (memberCursor == firstPick) {
        pickPhase = 2;
        stateWord = kMainRowChange;
    } else {
        pickPhase = 3;
        stateWord = kMainOrderSwap;
    }
}

void cMainMenuHh::Pick(const MenuKeys& keys) {
    ShowPick();
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyRight | kMenuKeyLeft);
    if (decision == 0) {
        const uint32_t vertical = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if ((vertical != kMenuKeyUp && vertical != kMenuKeyDown) || allMembers != 0) return;
        SndPlaySoundById(kSoundMove);
        const int step = vertical == kMenuKeyUp ? -1 : 1;
        int p = memberCursor;
        // Tries at most four steps, passing over empty positions: with 0 and 2 occupied, Down from
        // 0 lands on 2. After a first pick, empty positions count too, so a member can move into
        // one.
        for (int n = 0; n < 4; ++n) {
            p = MenuWrapIndex(p, 4, step, 1);
            if (pickPhase == 1 || Occupied(p)) break;
        }
        memberCursor = static_cast<uint8_t>(p);
        PlaceMemberCursor();
    } else if (decision == kMenuKeyA) {
        if (stateWord == kMainPickOrder) {
            SndPlaySoundById(kSoundMove);
            OrderPick();
        } else if (allMembers != 0) {
            SndPlaySoundById(kSoundMove);
            Remember(kCursorMember, memberCursor);
            // Operand 4, one past the last position, stands for all members. Rows 2 and 3 both go
            // to id 4 from here.
            operand = 4;
            stateWord = 0x8004;
        } else if (RefusesMember()) {
            Refuse();
        } else {
            SndPlaySoundById(kSoundMove);
            Remember(kCursorMember, memberCursor);
            operand = memberCursor;
            stateWord = static_cast<uint16_t>((rowCursor + 2) | 0x8000);
        }
    } else if (decision == kMenuKeyB) {
        Back();
    } else if (decision == kMenuKeyRight) {
        // Right goes back from the order pick or the all-member choice, but does not cancel a
        // first pick.
        if ((stateWord == kMainPickOrder || allMembers != 0) && pickPhase != 1) Back();
    } else if (decision == kMenuKeyLeft) {
        if (stateWord != kMainPickMember || allMembers != 0 || (rowCursor != 2 && rowCursor != 3)) return;
        SndPlaySoundById(kSoundMove);
        // Objects 6 to 9 become one blinking cursor per occupied position, with object 6 taken
        // from the member cursor to position 0.
        for (int p = 0; p < 4; ++p) {
            SetObjectBlink(6 + p, true);
            if (Occupied(p))
                PlaceObject(6 + p, 0, 38 * p + 18);
            else
                HideObject(6 + p);
        }
        allMembers = 1;
    }
}

void cMainMenuHh::RowChange() {
    const int member = data != nullptr ? data->GetPartyMember(memberCursor) : kMenuNoCharacter;
    const uint8_t* partyBytes = data != nullptr ? data->GetPartyBytes() : nullptr;
    // Read before the toggle, so it names the row the member is leaving for the whole slide.
    const bool backRow = partyBytes != nullptr && member < kMenuCharacters && (partyBytes[member] & 0x20) != 0;
    cAobAnmSys::Object& figure = sprites->objects[26 + memberCursor];
    if (animCounter < 5) {
        // Moves 2 pixels a frame: a front figure goes through x 4, 6, 8, 10 and 12. The fifth call
        // also falls into the block below, which switches the row.
        figure.x = static_cast<int16_t>(backRow ? 12 - 2 * animCounter : 4 + 2 * animCounter);
        ++animCounter;
    }
    if (animCounter >= 5) {
        animCounter = 0;
        pickPhase = 0;
        if (data != nullptr) data->ToggleRow(memberCursor);
        figure.x = static_cast<int16_t>(backRow ? 4 : 12);
        stateWord = kMainPickOrder;
    }
}

void cMainMenuHh::QueueWindowRegisters(int count) {
    windowTask.records = windowRegs;
    windowTask.count = static_cast<uint8_t>(count);
    // The task is linked into the list once; while it is still queued, only its records and count
    // are updated.
    if (!windowTask.IsQueued()) tasks.Append(&windowTask);
}

void cMainMenuHh::SetWindows(int top0, int bottom0, int top1, int bottom1) {
    // The vertical window registers hold the top line in the high byte and the bottom in the low
    // one: 6 and 46 give 0x062E.
    windowRegs[4].value = static_cast<uint16_t>((top0 & 0xFF) << 8 | (bottom0 & 0xFF));
    windowRegs[6].value = static_cast<uint16_t>((top1 & 0xFF) << 8 | (bottom1 & 0xFF));
}

// Frames 0 to 19 close a window over each of the two positions, frame 20 exchanges the contents
// behind them, frames 20 to 39 open them again, and the next call ends the swap. u is the upper
// position, v the lower.
void cMainMenuHh::OrderSwap() {
    const int u = firstPick < memberCursor ? firstPick : memberCursor;
    const int v = firstPick < memberCursor ? memberCursor : firstPick;
    const int n = animCounter;
    if (n >= 40) {
        animCounter = 0;
        pickPhase = 0;
        // Switches both windows off; with that done the other six registers have no effect, so one
        // record is enough.
        windowRegs[0].value = 0x1540;
        QueueWindowRegisters(1);
        if (!Occupied(memberCursor)) memberCursor = firstPick;
        PlaceMemberCursor();
        stateWord = kMainPickOrder;
        return;
    }
    if (n < 20) {
        if (n == 0) {
            state = kShowSwapClosing;
            // Adds both windows to 0x1540. Inside them 0x2424 shows only background 2 and the
            // colour effect, so texts and figures vanish there; 0x0498 spans x 4 to 152.
            windowRegs[0].value = 0x7540;
            windowRegs[1].value = 0x2424;
            windowRegs[2].value = 0x1E3F;
            windowRegs[3].value = windowRegs[5].value = 0x0498;
            HideObject(6);
        }
        SetWindows(38 * u + 6, 38 * u + 6 + 2 * n, 38 * v + 44 - 2 * n, 38 * v + 44);
    } else {
        if (n == 20) {
            // Both positions are fully covered now. Five tile rows from column 5 to 18 are cleared
            // for each; position 1 starts at row 44 / 8 = 5.
            for (int p : {u, v})
                for (int r = 0; r < 5; ++r) ClearTiles((38 * p + 6) / 8 + r, 5, 14);
            // The exchange comes before the two draws, which read the party order again.
            if (data != nullptr) data->SwapPartyPositions(u, v);
            MenuHhDrawPartyFigures(sprites, data, false);
            strings.DrawTwoSummaries(u, v);
            state = kShowSwapOpening;
        }
        const int m = n - 20;
        SetWindows(38 * u + 6, 38 * u + 44 - 2 * m, 38 * v + 6 + 2 * m, 38 * v + 44);
    }
    QueueWindowRegisters(7);
    ++animCounter;
}

uint32_t MenuRunMainHh() { return MenuRunHhToEnd<cMainMenuHh>(cMainMenuHh::DefaultParams()); }
