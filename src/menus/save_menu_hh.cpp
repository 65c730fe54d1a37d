// The handheld-style save menu and its string provider.
#include "menus/save_menu_hh.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "menus/handheld_graphics.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint16_t kSoundCursor = 356;
constexpr uint16_t kSoundRefuse = 358;
constexpr uint16_t kSoundWritten = 359;
constexpr uint32_t kLastFileByte = 0x02000224;    // file + 1 of the last confirmed choice
constexpr uint32_t kDefaultColours = 0x086ED1B2;  // colours 1-7 of the first window palette
constexpr uint32_t kCanvasBytes = 0x5400;
constexpr int kExtensionFlag = 2570;              // byte 10 of the first extension block

// Each record is a display register address and the halfword written to it. Step passes the length
// to regTask as a literal 16, so adding or removing a record means changing that count too.
constexpr cReg16SetTask::Record kRegisters[16] = {
    {0x04000000, 0x3D40}, {0x04000008, 0x0F49}, {0x0400000A, 0x0E42}, {0x0400000E, 0x1F4E},
    {0x04000010, 0},      {0x04000012, 0},      {0x04000018, 0},      {0x0400001A, 0},
    {0x0400001C, 0},      {0x0400001E, 0},      {0x04000050, 0x00CC}, {0x04000054, 0},
    {0x04000048, 0x3F2F}, {0x0400004A, 0x003F}, {0x04000040, 0xC8DA}, {0x04000044, 0x0628},
};

// Entries of the sprite system.
constexpr int kFinger = 5;
constexpr int kBusyMark = 9;
constexpr int kFileArrowUp = 14;
constexpr int kFileArrowDown = 15;
constexpr int kStar = 34;
constexpr int kFirstFigure = 26;
constexpr int kFirstIcon = 36;
// The position in this table is also the icon number given to SetObject and the offset into a
// member's seven sprite entries, so reordering the masks changes which picture each status bit
// shows.
constexpr uint16_t kIconMasks[7] = {0x8000, 0x0040, 0x0020, 0x0010, 0x0004, 0x0002, 0x0001};

// Turns an address of the emulated video memory into a host pointer. Nothing checks the range, so
// the address must lie at or above kEmuVramBase and the access must end inside video memory.
uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// Without a game-data view the style is 0; a window colour above 7 is held at 7.
int StyleOf(MenuGameData* data) { return data == nullptr ? 0 : std::min<int>(data->GetWindowColour(), 7); }

}  // namespace

// The array starts at colour 1, not colour 0: colours[0] is palette colour 1 and colours[6] is
// colour 7.
void MenuSaveDefaultColours(uint16_t colours[7]) {
    for (int k = 0; k < 7; ++k) colours[k] = EmuMapRead16(kDefaultColours + 2u * k);
}

void MenuSaveReportNoStorage(const char* what) {
    std::fprintf(stderr, "[menu] the save menu has no storage for its %s: it closes without showing the files\n", what);
}

// The frame count, play time and gradation advance on each blank, but the queued copies run only
// while waitFlag is set, so a page still being drawn is not copied half finished.
void MenuSaveMenuVBlank(cGradation& menu) {
    ++menu.frameCount;
    MenuGameData::TickPlayTime();
    menu.RearmGradation();
    if (menu.waitFlag != 0) menu.tasks.Run();
}

// ---- texts ---------------------------------------------------------------------------

int cMenuStringSave::MainMessage(int kind, int flags, int* y) {
    // The low seven bits of flags carry the judgement and bit 7 marks the variant of the page. A
    // damaged file overrides the kind: flags 0x82 gives message 169 at y 8, flags 0x02 gives
    // message 168 at y 24.
    if ((flags & 0x7F) == 2) {
        *y = (flags & 0x80) != 0 ? 8 : 24;
        return (flags & 0x80) != 0 ? 169 : 168;
    }
    switch (kind) {
        case 1:
        case 7: *y = 24; return 159;
        case 2: *y = 8; return 162;
        case 3: *y = (flags & 0x80) == 0 ? 24 : 8; return 167;
        case 6: *y = 24; return 167;
        case 4: *y = 8; return 165;
        case 5: *y = 8; return 166;
        // Message 0 means that there is no main line; DrawMain tests for it and draws nothing.
        default: *y = 8; return 0;
    }
}

void cMenuStringSave::DrawMain(int kind, int flags) {
    int y = 8;
    const int m = MainMessage(kind, flags, &y);
    drawer1_.SetColor(3);
    // With bit 7 set, message 164 comes first and pushes the main line down by 28. For kind 5 with
    // flags 0x81, message 164 lands at y 8 and message 166 at y 36. Kind 6 and damaged files keep
    // a single line.
    if (kind != 6 && (flags & 0x80) != 0 && (flags & 0x7F) != 2) {
        DrawMessage(164, 160, y);
        y += 28;
    }
    if (m != 0) DrawMessage(m, 160, y);
    drawer1_.SetColor(0);
}

// Row 0 is the file list's position at y 32; any other row puts the line at the top, at y 8. The
// file counts from zero and is shown one higher, so file 2 reads as 3, followed by message 42 and
// the total of 5.
void cMenuStringSave::DrawFileLine(int row, int file) {
    const int y = row == 0 ? 32 : 8;
    DrawMessage(174, 160, y);
    drawer1_.DrawNumber(file + 1, 200, y, 1, 0, 0);
    DrawMessage(42, 208, y);
    drawer1_.DrawNumber(5, 216, y, 1, 0, 0);
}

// The kind uses the values of a judgement: 1 draws the party and its location, steps and money, 0
// draws message 262 and 2 draws message 175. That lets the file pages pass their judgement
// straight in.
void cMenuStringSave::DrawPanel(int kind, int) {
    if (kind == 1) {
        // Slots start at 255, the mark for an empty place, so no summary is drawn if there is no
        // view to fill them.
        uint8_t members[4] = {255, 255, 255, 255};
        if (MenuGameData* data = MenuGameData::Get()) data->GetPartyMembers(members);
        for (int i = 0; i < 4; ++i)
            if (members[i] != 255) DrawCharacterSummary(members[i], 47, 6 + 38 * i, 58, 15 + 38 * i);
        DrawLocationName(160, 88);
        DrawSteps(158, 132);
        DrawGold(158, 144);
        return;
    }
    drawer1_.SetAlignment(2);
    DrawMessage(kind == 0 ? 262 : 175, 76, 72);
    drawer1_.SetAlignment(0);
}

// Kind 5 has no title: m stays 0 and only the colour and alignment are set and put back.
void cMenuStringSave::DrawTitle(int kind) {
    int m = 0;
    if (kind == 1 || kind == 7) m = 176;
    else if (kind == 2) m = 161;
    else if (kind == 3 || kind == 6) m = 177;
    else if (kind == 4) m = 111;
    drawer1_.SetColor(1);
    drawer1_.SetAlignment(2);
    if (m != 0) DrawMessage(m, 196, 8);
    drawer1_.SetAlignment(0);
    drawer1_.SetColor(0);
}

void cMenuStringSave::DrawQuestion(int kind, int flags, int) {
    DrawMain(kind, flags);
    // The two answers stand at y 56 and 64, the same heights PlaceFinger gives for yesNo 0 and 1.
    // Moving them here means moving the finger, and DrawConfirm's answers, as well.
    DrawMessage(32, 176, 56);
    DrawMessage(33, 176, 64);
    if ((flags & 0x80) != 0) {
        DrawSavedPlayTime(158, 120, false);
        DrawPanel(1, 0);
    } else {
        DrawPanel(0, 0);
    }
}

void cMenuStringSave::DrawConfirm(int kind, int flags, int file) {
    // Bit 7 marks a quicksave page, which has no file number to show.
    if ((flags & 0x80) == 0) DrawFileLine(1, file);
    DrawMain(kind, flags);
    DrawMessage(32, 176, 56);
    DrawMessage(33, 176, 64);
}

void cMenuStringSave::DrawDamaged(int kind, int flags, int file) {
    if ((flags & 0x80) == 0) DrawFileLine(1, file);
    DrawMain(kind, flags);
    DrawPanel(2, file);
}

void cMenuStringSave::DrawDone(int kind, int flags, int file) {
    if (kind != 2 && kind != 4 && kind != 5) DrawFileLine(1, file);
    int m = 0, y = 8;
    // A judgement of 2 on this page means that a damaged save has just been deleted: HandleState
    // goes from state 9 to 11 without judging again. The page therefore shows the deletion message
    // and, at the end, the panel of an empty file.
    if ((flags & 0x7F) == 2) {
        m = (flags & 0x80) != 0 ? 171 : 170;
        y = (flags & 0x80) != 0 ? 8 : 24;
    } else if (kind == 1 || kind == 7) {
        m = 160;
        y = 24;
    } else if (kind == 2) {
        m = 163;
    } else if (kind == 5) {
        m = 166;
    }
    drawer1_.SetColor(3);
    if (m != 0) DrawMessage(m, 160, y);
    drawer1_.SetColor(0);
    if ((flags & 0x7F) == 2) DrawPanel(0, file);
}

void cMenuStringSave::DrawFileHeader(int kind, int judgement, int file) {
    DrawTitle(kind);
    drawer1_.SetColor(4);
    DrawFileLine(0, file);
    DrawMessage(213, 174, 48);
    DrawMessage(225, 174, 64);
    drawer1_.SetColor(0);
    if (judgement == 1) DrawSavedPlayTime(158, 120, false);
    DrawPanel(judgement, file);
}

// Draws just what changes when the cursor moves to another file. It relies on Show having cleared
// those tiles first, and what it draws must match DrawFileHeader, or the list would look different
// after a move.
void cMenuStringSave::DrawFileUpdate(int judgement, int file) {
    drawer1_.SetColor(4);
    DrawFileLine(0, file);
    drawer1_.SetColor(0);
    if (judgement == 1) DrawSavedPlayTime(158, 120, false);
    DrawPanel(judgement, file);
}

// ---- the menu ------------------------------------------------------------------------

namespace {
// Shared by every menu object and kept after a menu closes. The game-data view points into it
// while a file is shown, until Teardown unbinds it.
uint8_t* g_imageBuffer = nullptr;
}  // namespace

uint8_t* cSaveMenuHh::ImageBuffer() {
    // Taken once for the run; when the arena could not serve it, it is asked for again
    // the next time.
    if (g_imageBuffer == nullptr) g_imageBuffer = static_cast<uint8_t*>(MenuArenaTake(kImageBytes));
    return g_imageBuffer;
}

void cSaveMenuHh::ReleaseImageBufferForTest() {
    MenuArenaGive(g_imageBuffer);
    g_imageBuffer = nullptr;
}

cSaveMenuHh::cSaveMenuHh(int m) : mode(m) {
    // States are numbered one above the modes: mode 4 opens on state 5 and mode 5 on state 6.
    auxWord1 = static_cast<uint16_t>(mode + 1);
    // The 32 bytes after the canvas serve as the scratch palette, room for 16 colours, so one
    // block covers both and giving back the canvas gives back scratch too.
    canvas = static_cast<uint8_t*>(MenuArenaTake(kCanvasBytes + 32));
    if (canvas != nullptr) scratch = reinterpret_cast<uint16_t*>(canvas + kCanvasBytes);
}

cSaveMenuHh::~cSaveMenuHh() {
    delete layer;
    delete sprites;
    MenuArenaGive(canvas);
}

void cSaveMenuHh::Refuse() {
    SndPlaySoundById(kSoundRefuse);
    PulseMosaic();
}

// Returns 0 for empty, 1 for valid and 2 for damaged. For kinds 2, 4 and 5 the quicksave is
// checked instead of a file, and anything but -1 counts as valid, even an empty one. For the other
// kinds a valid file also binds the view to the shared image.
int cSaveMenuHh::JudgeSlot(int file, int kind) {
    if (kind == 2 || kind == 4 || kind == 5) {
        if (kind == 4) {
            savedStyle = 0;
            MenuSaveDefaultColours(savedColours);
        }
        return AppCheckGlobalSave() == -1 ? 2 : 1;
    }
    uint8_t* image = ImageBuffer();
    if (image == nullptr) return 0;
    // PlaceStar reads this buffer on the file list whatever the judgement, so bytes left from the
    // file shown before could light a star on an empty one.
    std::memset(image, 0, kImageBytes);
    const int read = AppReadSlotImage(file, image);
    if (data == nullptr) data = MenuGameData::Get();
    if (read == 1) {
        if (data != nullptr) data->Load(image, nullptr);
        return 1;
    }
    // An empty or damaged file has no window look of its own, so the default colours replace those
    // of the file shown before.
    if (data != nullptr) {
        uint16_t colours[7];
        MenuSaveDefaultColours(colours);
        data->SetPlainWindowLook(colours);
    }
    return read == 0 ? 0 : 2;
}

void cSaveMenuHh::Setup() {
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    std::memset(EmuMemory::Palette(), 0, kEmuPaletteSize);
    // Step sets the menu up only with its canvas and its file image.
    std::memset(canvas, 0, kCanvasBytes);
    // No state has this value, so the first call of Show draws the whole page.
    shownState = 0xFF;
    if (auxWord1 == 6) {
        uint8_t marker[32] = {};
        SaveGetMarkerBlock(marker, 32);
        // The marker holds the file number plus one. A 3 puts the cursor on file 2; 0 or anything
        // above 5 falls back to file 0, which keeps the cursor inside the five files.
        cursorFile = static_cast<uint16_t>(marker[16] != 0 && marker[16] <= 5 ? marker[16] - 1 : 0);
    } else if (auxWord1 == 5) {
        // Holds what state 10 wrote when a file was last confirmed, also as file plus one and with
        // the same fallback to file 0.
        const uint8_t v = EmuMapRead8(kLastFileByte);
        cursorFile = static_cast<uint16_t>(v != 0 && v <= 5 ? v - 1 : 0);
    }
    layer = new MenuWindowLayer();
    sprites = new cAobAnmSys();
    data = MenuGameData::Get();
    // The earlier task lists are kept for Teardown to put back. In between, copies asked for by
    // the layer and the sprites go through this menu's own list, which its blank handler runs.
    previousLayerList = layer->taskList;
    previousSpriteList = sprites->taskList;
    layer->taskList = &tasks;
    sprites->taskList = &tasks;
    layer->paletteBuffer = palette;
    sprites->paletteBuffer = palette;
    layer->QueueBgControl();

    // The look must be recorded before Enter judges a file, because JudgeSlot can bind the view to
    // that file and its colours. DrawWindow uses this record for the right-hand frame.
    savedStyle = static_cast<uint8_t>(StyleOf(data));
    for (int k = 0; k < 7; ++k) {
        savedColours[k] = data != nullptr ? data->GetWindowSetColour(savedStyle, k) : 0;
        if (palette != nullptr) palette[1 + k] = savedColours[k];
    }
    layer->windowStyle = savedStyle;
    layer->Setup(8, 13, 0, 0, true);

    sprites->LoadObjectGraphics(0, 0, 0, true);
    sprites->LoadObjectGraphics(3, 5, 6, true);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    sprites->SetObject(kFinger, 0, 20, 0, 255);
    sprites->SetObject(kFileArrowUp, 0, 3, 0, 255);
    sprites->objects[kFileArrowUp].x = 160;
    sprites->objects[kFileArrowUp].y = 45;
    sprites->SetObject(kFileArrowDown, 0, 5, 0, 255);
    sprites->objects[kFileArrowDown].x = 160;
    sprites->objects[kFileArrowDown].y = 61;
    sprites->objects[kBusyMark].player.playFlags = 3;
    sprites->SetObject(kBusyMark, 0, 2, 1, 255);
    sprites->objects[kBusyMark].x = 224;
    sprites->objects[kBusyMark].y = 66;
    sprites->objects[kStar].player.playFlags = 3;
    sprites->SetObject(kStar, 3, 0, 0, 255);
    // The star is prepared but stays hidden until PlaceStar finds the flag in a save.
    sprites->objects[kStar].used = 0;

    strings.Init(canvas, 15, 2);
    uint8_t* map = Vram(0x06000800);
    // Fills 32 columns by 21 rows with consecutive tiles from 0x80 up, all in palette 15, low byte
    // first. The first entry is 0xF080 and the last, for i = 671, is 0xF31F.
    for (int i = 0; i < 672; ++i) {
        const uint16_t e = static_cast<uint16_t>((0x80 + i) | 0xF000);
        map[2 * i] = static_cast<uint8_t>(e);
        map[2 * i + 1] = static_cast<uint8_t>(e >> 8);
    }
    std::memset(Vram(0x06007D40), 0, 2 * 0x160);
}

void cSaveMenuHh::Enter() {
    if (palette != nullptr) {
        strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
        palette[253] = data != nullptr ? data->GetTextColour() : 0;
        palette[254] = 0;
    }
    judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, auxWord1));
    // A damaged save opens straight on the deletion page. previousState keeps the state that was
    // meant to open, which later tells state 9 whether to clear the quicksave or a file.
    if (judgement == 2) {
        previousState = auxWord1;
        auxWord1 = 9;
    }
    Show(auxWord1);
    canvasTask.Set(Vram(0x06008000), canvas, kCanvasBytes);
    mapCopyTask.Set(Vram(0x06007000), Vram(0x06000800), 0x540);
    // Show above can already have queued frameMapTask through DrawWindow, so the task list must
    // not run before these addresses are set.
    frameMapTask.Set(Vram(0x0600F800), Vram(0x0600F000), 0x280);
    tasks.Append(&mapCopyTask);
}

// Fades out while the menu's interrupt and sprites are still in place, then undoes what Setup and
// Step took over. The view is unbound from the shared image, and the interrupt saved by the first
// Step is put back last.
void cSaveMenuHh::Teardown() {
    FadeOutPalette();
    StopGradation();
    sprites->ClearObjects();
    layer->taskList = previousLayerList;
    sprites->taskList = previousSpriteList;
    if (data != nullptr) data->Load(nullptr, nullptr);
    cInterrupt::SetCurrent(previousInterrupt);
}

uint32_t cSaveMenuHh::Step(void*) {
    // Checked before anything is taken over, so this exit needs no Teardown.
    if (setupDone == 0 && (canvas == nullptr || ImageBuffer() == nullptr)) {
        // Without its text canvas the pages say nothing, and without the image buffer no
        // file can be read: every file would look empty. The menu closes as B would.
        MenuSaveReportNoStorage(canvas == nullptr ? "texts" : "file image");
        if (MenuGameData* view = MenuGameData::Get()) view->SetResultWord(0, 255);
        auxWord1 = kFinished;
        return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
    }
    if (setupDone == 0) {
        // The interrupt is taken once, on the first call, and the old one kept for Teardown. The
        // setup block must not run twice, or the saved interrupt would be this menu itself.
        previousInterrupt = cInterrupt::SetCurrent(this);
        Setup();
        Enter();
        StartGradation();
        regTask.records = kRegisters;
        regTask.count = 16;
        tasks.Append(&regTask);
        FadeInPalette();
        setupDone = 1;
    }
    const uint32_t repeating = AppUpdateKeyRepeat();
    const KeyRepeatState* keys = AppGetKeyRepeatState();
    // A and B come from the fresh presses and the directions from the repeating keys, so holding a
    // direction keeps moving the cursor while holding A does not confirm page after page.
    auxWord1 = HandleState(auxWord1, keys != nullptr ? keys->pressed : 0, repeating & 0xF0);
    QueueFrame();
    WaitFrame(true);
    if ((auxWord1 & kFinished) == 0) return kRunning;
    Teardown();
    // Bits 15 and 9 are dropped from the state and bit 9 is set again, which marks a finished menu
    // in the upper half. A state of 0x8001, for instance, gives 0x0201 there, inside the range
    // that ends the loop in MenuRunSaveHh.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

void cSaveMenuHh::QueueFrame() {
    // The canvas is sent again each frame, but the same task object must not be appended while it
    // still waits in the list.
    if (!canvasTask.IsQueued()) tasks.Append(&canvasTask);
    sprites->BuildOam(frameCount);
}

uint16_t cSaveMenuHh::HandleState(uint16_t state, uint32_t pressed, uint32_t directions) {
    // A and B pressed together count as neither. In the same way a diagonal such as 0x50 is no up
    // or down move, since the directions must match one bit exactly.
    const bool a = (pressed & 3) == 1, b = (pressed & 3) == 2;
    const bool upDown = directions == 0x40 || directions == 0x80;
    // Ends the menu with a result in word 0: a file number, or 255 when no file was chosen.
    auto leave = [&](uint16_t result) {
        if (data != nullptr) data->SetResultWord(0, result);
        return kFinished;
    };
    auto toggle = [&] {
        SndPlaySoundById(kSoundCursor);
        yesNo ^= 1;
        PlaceFinger();
    };
    // Drawing comes before the keys are looked at, so a state returned by this call appears on the
    // next frame, with the judgement and cursor set here.
    Show(state);
    switch (state) {
        case 5:
            // Yes finishes without writing a result word, unlike No and B, which report 255.
            if (a && yesNo == 0 && judgement == 1) {
                SndPlaySoundById(kSoundCursor);
                return kFinished;
            }
            if (a || b) {
                SndPlaySoundById(kSoundCursor);
                return leave(255);
            }
            if (upDown) toggle();
            return state;
        case 6: {
            if (b) {
                SndPlaySoundById(kSoundCursor);
                return leave(255);
            }
            if (a) {
                if (judgement == 0) {
                    Refuse();
                    return state;
                }
                SndPlaySoundById(kSoundCursor);
                previousState = 6;
                return 10;
            }
            // Right and down go to the next file, left and up to the previous one; a combination
            // of directions does not move.
            const int step = directions == 0x10 || directions == 0x80 ? 1 : directions == 0x20 || directions == 0x40 ? -1 : 0;
            if (step == 0) return state;
            SndPlaySoundById(kSoundCursor);
            cursorFile = static_cast<uint16_t>(MenuWrapIndex(cursorFile, 5, step, 1));
            previousState = 6;
            // The state stays 6 after a move, so this is what tells Show to redraw the file's part
            // of the page.
            lastMove = static_cast<int8_t>(step);
            judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, 6));
            if (judgement == 2) {
                previousState = 6;
                return 9;
            }
            return state;
        }
        case 9:
            if (a) {
                // Only A deletes; a write that fails leaves as No would.
                const bool quick = previousState == 2 || previousState == 4 || previousState == 5;
                if ((quick ? AppClearGlobalSave() : AppClearSaveSlot(cursorFile)) != 0) {
                    Refuse();
                    return leave(255);
                }
                SndPlaySoundById(kSoundWritten);
                return 11;
            }
            if (b) {
                SndPlaySoundById(kSoundCursor);
                return leave(255);
            }
            return state;
        case 10:
            if (a && yesNo == 0) {
                SndPlaySoundById(kSoundCursor);
                // Stored as file plus one, so that 0 can mean no choice: file 2 is written as 3,
                // and Setup turns it back into 2.
                EmuMapWrite8(kLastFileByte, static_cast<uint8_t>(cursorFile + 1));
                yesNo = 1;
                return leave(cursorFile);
            }
            if (a || b) {
                SndPlaySoundById(kSoundCursor);
                const uint16_t back = previousState;
                previousState = 0;
                // The answer goes back to No, so the next question does not open on Yes.
                yesNo = 1;
                PlaceFinger();
                return back;
            }
            if (upDown) toggle();
            return state;
        case 11: {
            if (!a && !b) return state;
            SndPlaySoundById(kSoundCursor);
            if (judgement == 1) {
                if (previousState == 7) return leave(cursorFile);
                if (previousState == 2) return leave(255);
                return 1;
            }
            // After a deletion the save is read again, so the page that follows shows its present
            // condition instead of the old judgement of 2.
            judgement = static_cast<uint8_t>(JudgeSlot(cursorFile, previousState));
            // A file that still reads damaged is offered for deletion again: back on the
            // list it could be confirmed and handed to the game.
            const bool quick = previousState == 2 || previousState == 4 || previousState == 5;
            if (judgement == 2 && !quick) return 9;
            if (previousState == 2) return kFinished | 1;
            if (previousState == 4 || previousState == 5) return leave(255);
            return previousState;
        }
        default:
            // The pages of the other modes are the touch menu's: leave as B would rather
            // than wait for keys no page takes.
            return leave(255);
    }
}

void cSaveMenuHh::Show(uint16_t state) {
    if (shownState != state) {
        Arrange(state);
        shownState = static_cast<uint8_t>(state);
    } else if (state == 6 && lastMove != 0) {
        // Only the file's part of the page: the file line (columns 19-30 of rows 4-5), the
        // play time, location, steps and money (columns 19-30 of rows 10-20) and the party
        // panel (columns 4-18). The title and the key hints stay as the list drew them.
        ClearCanvasTiles(4, 2, 19, 12);
        ClearCanvasTiles(10, 11, 19, 12);
        ClearCanvasTiles(0, 21, 4, 15);
        PlacePartySprites();
        PlaceStar(state);
        DrawWindow(state);
        strings.DrawFileUpdate(judgement, cursorFile);
        lastMove = 0;
    }
}

// The canvas is 32 tiles wide with 32 bytes to a tile, stored row by row. Row 4, column 19 starts
// at (128 + 19) * 32 = 4704. The rectangle must stay within 32 columns and 21 rows, as nothing
// checks it.
void cSaveMenuHh::ClearCanvasTiles(int row, int rows, int column, int columns) {
    for (int r = row; r < row + rows; ++r) std::memset(canvas + (32 * r + column) * 32, 0, 32u * static_cast<uint32_t>(columns));
}

void cSaveMenuHh::Arrange(uint16_t state) {
    std::memset(canvas, 0, kCanvasBytes);
    auto& objects = sprites->objects;
    objects[kFinger].used = state == 5 || state == 10 ? 1 : 0;
    objects[kFileArrowUp].used = objects[kFileArrowDown].used = state == 6 ? 1 : 0;
    objects[kBusyMark].used = state == 9 || state == 11 ? 1 : 0;
    PlaceFinger();
    PlacePartySprites();
    PlaceStar(state);
    DrawWindow(state);
    const int p = previousState;
    switch (state) {
        // A valid quicksave becomes 0x81, and bit 7 makes DrawQuestion show its play time and
        // party; otherwise the empty panel is drawn.
        case 5: strings.DrawQuestion(5, judgement | (judgement == 1 ? 0x80 : 0), cursorFile); break;
        case 6: strings.DrawFileHeader(6, judgement, cursorFile); break;
        case 9: strings.DrawDamaged(p, judgement | (p == 2 || p == 4 || p == 5 ? 0x80 : 0), cursorFile); break;
        case 10: strings.DrawConfirm(p, judgement, cursorFile); break;
        case 11:
            strings.DrawDone(p, judgement | (p == 4 || ((p == 2 || p == 5) && judgement == 2) ? 0x80 : 0), cursorFile);
            break;
        default: break;
    }
}

void cSaveMenuHh::PlaceFinger() {
    sprites->objects[kFinger].x = 160;
    // yesNo 0 gives y 56 and 1 gives y 64, level with the two answers drawn by the string
    // provider.
    sprites->objects[kFinger].y = static_cast<int16_t>((yesNo + 7) * 8);
}

void cSaveMenuHh::PlacePartySprites() {
    auto& objects = sprites->objects;
    for (int i = 0; i < 4; ++i) {
        // All figures and icons are hidden first, so a smaller party or an empty file does not
        // keep sprites of the one before.
        objects[kFirstFigure + i].used = 0;
        for (int k = 0; k < 7; ++k) objects[kFirstIcon + 7 * i + k].used = 0;
    }
    if (judgement != 1 || data == nullptr) return;
    uint8_t members[4] = {255, 255, 255, 255};
    data->GetPartyMembers(members);
    for (int i = 0; i < 4; ++i) {
        const int c = members[i];
        const uint8_t* record = c == 255 ? nullptr : data->Record(c);
        if (record == nullptr) continue;
        const uint16_t status = static_cast<uint16_t>(record[20] | record[21] << 8);
        // Bit 0x20 of the status selects figure 19 in place of the character's own graphic, whose
        // slots start at 4.
        const int slot = (record[20] & 0x20) != 0 ? 19 : MenuCharacterRef(const_cast<uint8_t*>(record)).GetGraphicIndex() + 4;
        // The same 38-pixel spacing as the summaries in DrawPanel, which keeps each figure beside
        // its text: 6, 44, 82 and 120.
        const int y = 6 + 38 * i;
        sprites->SetObject(kFirstFigure + i, slot, 0, 0, 255);
        const uint8_t partyByte = data->Block() != nullptr ? data->Block()[592 + c] : 0;
        objects[kFirstFigure + i].x = static_cast<int16_t>((partyByte & 0x20) != 0 ? 11 : 4);
        objects[kFirstFigure + i].y = static_cast<int16_t>(y);
        // A member with this bit keeps the figure but gets no status icons.
        if ((record[20] & 0x80) != 0) continue;
        // The stats are computed for this member just before byte 52 is read; without that, the
        // bit could belong to another character. It lights icon 0 even when the status halfword
        // does not.
        data->ComputeCharacterStats(c);
        const bool statBit = (MenuStatBlock().Byte(52) & 1) != 0;
        int x = 102;
        for (int k = 0; k < 7; ++k) {
            if ((status & kIconMasks[k]) == 0 && !(k == 0 && statBit)) continue;
            const int entry = kFirstIcon + 7 * i + k;
            sprites->SetObject(entry, 1, k, 0, 255);
            objects[entry].x = static_cast<int16_t>(x);
            objects[entry].y = static_cast<int16_t>(y);
            // The position advances only for icons that are shown, so they close up from the left:
            // with masks 0x0040 and 0x0004 set, icon 1 stands at 102 and icon 4 at 112.
            x += 10;
        }
    }
}

void cSaveMenuHh::PlaceStar(uint16_t state) {
    auto& star = sprites->objects[kStar];
    // These pages read the flag from the block bound to the view, the others straight from the
    // file image. The star also sits 24 pixels higher here, at y 7 instead of 31.
    const bool bound = state == 5 || state == 8 || state == 10 || state == 11;
    const uint8_t* source = bound ? (data != nullptr ? data->Block() : nullptr) : ImageBuffer();
    star.used = source != nullptr && source[kExtensionFlag] == 1 ? 1 : 0;
    star.x = 191;
    star.y = static_cast<int16_t>(bound ? 7 : 31);
}

// Draws two windows with separate looks: the main one in the style of the view's present data, the
// right-hand frame in the one recorded by Setup. Each has its own seven colours, loaded at 1 and
// 33.
void cSaveMenuHh::DrawWindow(uint16_t state) {
    const int style = StyleOf(data);
    for (int k = 0; k < 7; ++k) scratch[k] = data != nullptr ? data->GetWindowSetColour(style, k) : 0;
    layer->SetPalette(scratch, 14, 1, true);
    std::copy(savedColours, savedColours + 7, scratch);
    layer->SetPalette(scratch, 14, 33, true);

    // The right-hand frame keeps the look the game had when the menu opened.
    layer->windowStyle = savedStyle;
    layer->scrollY = static_cast<uint8_t>(state == 6 ? 0 : 20);
    layer->SetupOffsetLayout(8, 3, 160, false);
    layer->scrollY = 0;
    uint8_t* frame = Vram(0x0600F000);
    // Takes ten map rows of 64 bytes, then blanks columns 0 to 18 of each, so only the right-hand
    // part of the frame remains. frameMapTask later copies the same 640 bytes to their final
    // place.
    std::memcpy(frame, layer->mapBuffer, 640);
    for (int r = 0; r < 10; ++r) std::memset(frame + 64 * r, 0, 2 * 19);
    if (!frameMapTask.IsQueued()) tasks.Append(&frameMapTask);

    // The main window takes the look of the file under the cursor.
    layer->windowStyle = static_cast<uint8_t>(style);
    layer->ComposeMap(8, 0, 0);
    layer->UploadWindowTiles(0, 0, false);
}

// Runs the menu to its end, one frame per Step, and returns the last word. The loop ends when the
// top byte is 0x02, which is also the case when Step closes for lack of storage.
extern "C" uint32_t MenuRunSaveHh(int mode) {
    cSaveMenuHh* menu = new cSaveMenuHh(mode);
    uint8_t parameters[144] = {};
    uint32_t word = 0;
    do {
        word = menu->Step(parameters);
    } while (word < 0x02000000 || word > 0x02FFFFFF);
    delete menu;
    return word;
}
