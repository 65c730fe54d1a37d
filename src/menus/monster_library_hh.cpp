// The handheld-style bestiary: its list, its three detail pages, marks and arrows, the
// music of the chosen row, and the screen layouts of list and detail.
#include "menus/monster_library_hh.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint16_t kSoundCursor = 356;
constexpr uint16_t kSoundRefuse = 358;

// Bit positions of the Game Boy Advance key register, in which the repeating and pressed key words
// are read.
constexpr uint32_t kKeyA = 0x001, kKeyB = 0x002, kKeyRight = 0x010, kKeyLeft = 0x020, kKeyUp = 0x040,
                   kKeyDown = 0x080, kKeyR = 0x100, kKeyL = 0x200;

constexpr uint32_t kDispcnt = 0x04000000;
constexpr uint32_t kBgCnt = 0x04000008;  // BG0CNT; BG1CNT to BG3CNT follow
constexpr uint32_t kDispstat = 0x04000004;

// Background maps are 2 KB blocks counted from 0x06000000. Block 30 is kTextMap, chosen by the
// 0x1E in BG0CNT, and block 29 is kFrameMap, chosen by the 0x1D in BG1CNT. The two stage maps are
// built off screen and copied over by queued tasks.
constexpr uint32_t kTextMap = 0x0600F000;
constexpr uint32_t kFrameMapStage = 0x0600E000;
constexpr uint32_t kFrameMap = 0x0600E800;
constexpr uint32_t kListMapStage = 0x0600D800;
constexpr uint32_t kWindowTiles = 0x06005400;
// Turns the frame's own tile numbers into those of kWindowTiles: 0x5400 bytes at 32 bytes a tile
// is 672. The 21 text rows of 32 tiles take up exactly the tiles before it.
constexpr int kFrameTileOffset = 672;

// Monster data and names.
constexpr uint32_t kMonsterRecords = 0x087379A6;
constexpr int kNameMessage = 1039;
constexpr int kDetailNameMessage = 5670;
constexpr int kHiddenValue = 2515;
constexpr int kNone = 2497;

// Still frames of entries 0-2 and the animations of entries 3-8.
constexpr int kStillFrames[3] = {3, 5, 20};
constexpr int kAnimations[6] = {4, 5, 6, 7, 13, 12};

// Takes an address of the emulated machine and gives the host pointer; the address must lie in
// video memory, as nothing checks it.
uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

void FillMap(uint32_t address, int count, uint16_t entry) {
    for (int i = 0; i < count; ++i) EmuStoreLe16(Vram(address) + 2 * i, entry);
}

// Records are 32 bytes apart, so monster 2 at offset 8 is read 72 bytes after the table's start.
uint8_t RecordByte(int monster, int offset) { return EmuMapRead8(kMonsterRecords + 32u * monster + offset); }
uint16_t RecordWord(int monster, int offset) { return EmuMapRead16(kMonsterRecords + 32u * monster + offset); }

}  // namespace

// The three music fields start equal, so SoundStep changes nothing until a row is chosen. The
// canvas may come back null, and the code that writes to it directly tests for that.
cMonsterLib::cMonsterLib(uint16_t music) : entryMusic(music), wantedMusic(music), currentMusic(music) {
    canvas_ = static_cast<uint8_t*>(MenuArenaTake(kMenuTextBufferSize));
}

cMonsterLib::~cMonsterLib() { MenuArenaGive(canvas_); }

// A task that is still waiting is not appended twice. Tasks such as layoutTask point at member
// arrays, so new records written meanwhile are what the waiting task will use.
void cMonsterLib::Queue(cTask* task) {
    if (task != nullptr && !task->IsQueued()) tasks.Append(task);
}

// Tenths come from a separate division by ten-thousandths. If there were 200 rows and 33 were
// seen, 3300 / 200 gives 16, and 330000 / 200 = 1650 leaves 50, which gives 5: 16.5 percent.
void cMonsterLib::Completion(int seen, int* percent, int* tenths) {
    int p = seen * 100 / kBestiaryRows;
    if (p == 0 && seen > 0) p = 1;
    *percent = p;
    *tenths = ((seen * 10000 / kBestiaryRows) % 100) / 10;
}

void cMonsterLib::Init() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    FadeOutPalette();

    savedRegisters[0] = EmuMapRead16(kDispcnt);
    for (int k = 0; k < 4; ++k) savedRegisters[1 + k] = EmuMapRead16(kBgCnt + 2u * k);
    const cReg16SetTask::Record display[14] = {
        {kDispcnt, 0x1F40},   {kBgCnt, 0x1E40},     {kBgCnt + 2, 0x1D40}, {kBgCnt + 4, 0x1F46},
        {kBgCnt + 6, 0x1A0B}, {0x04000050, 0x00C2}, {0x04000010, 0},      {0x04000012, 0},
        {0x04000014, 0},      {0x04000016, 0},      {0x04000018, 0},      {0x0400001A, 0},
        {0x0400001C, 0},      {0x0400001E, 0}};
    // The task runs after Init has moved on, so its records are copied from the local array into a
    // member that outlives this call.
    std::memcpy(displayRecords_, display, sizeof display);
    displayTask.records = displayRecords_;
    displayTask.count = 14;
    Queue(&displayTask);

    AppResetKeyRepeat();
    running = 1;
    pendingSound = kNoSound;
    wantedMusic = currentMusic = entryMusic;
    cursor = top = 0;
    layoutMode = 0;
    // 0xFF matches no layout mode and 5 no page, so the first LogicStep is bound to call
    // EnterList, and QueueLayout to build the frame map.
    shownLayoutMode = 0xFF;
    previousPage = 5;
    page = 0;
    seenCount = 0;
    // Counted once here; EnterList reuses the number whenever the list comes back.
    for (int r = 0; r < kBestiaryRows; ++r) seenCount += BestiaryDefeatCount(r) != 0 ? 1 : 0;

    StartGradation();

    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    FillMap(0x0600F800, 1024, 0x00DF);
    FillMap(0x0600D000, 1024, 0x00FF);
    MenuGameData* data = MenuGameData::Get();
    // Window styles are capped at 7, and without game data style 0 is used.
    const int style = data != nullptr ? std::min<int>(data->GetWindowColour(), 7) : 0;
    if (const uint8_t* tiles = MenuWindowLayer::GetStyleTiles(style)) {
        const cAcg set(tiles);
        // The size limit stops the copy at 0x06008000, where the next block of tiles begins, so at
        // most 352 tiles of 32 bytes are taken.
        std::memcpy(Vram(kWindowTiles), set.GetTile(0) != nullptr ? set.GetTile(0) : tiles,
                    std::min<uint32_t>(set.GetSize(0), 0x06008000 - kWindowTiles));
    }
    if (palette != nullptr && data != nullptr)
        for (int k = 0; k < 7; ++k) palette[1 + k] = data->GetWindowSetColour(style, k);
    if (canvas_ != nullptr) {
        std::memset(canvas_, 0, kMenuTextBufferSize);
        cMenuString::Init(canvas_, 30, 0);
    }
    if (palette != nullptr) SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    // Rows 7 to 16 of this second text map point at the same canvas tiles as the list rows; row 7
    // starts with tile 224, entry 0xF0E0. It must follow the fill of the whole map above, which
    // would overwrite it.
    for (int r = 7; r <= 16; ++r)
        for (int c = 0; c < 32; ++c) EmuStoreLe16(Vram(0x0600F800) + 2 * (32 * r + c), static_cast<uint16_t>(0xF000 | (32 * r + c)));
    layoutTask.records = layoutRecords_;
    layoutTask.count = 7;

    // Sprite graphics: two tile sheets one after the other, their palettes likewise.
    uint32_t bytes = 0;
    uint32_t tileOffset = 0;
    for (const char* name : {"bestiary_sprite_acg0", "bestiary_sprite_acg1"}) {
        const cAcg sheet(MenuProgramData(name, &bytes), bytes);
        const uint8_t* first = sheet.GetTile(0);
        // The second sheet lands directly behind the first. The limit shrinks as the 32 KB of
        // sprite tiles fill up, so a sheet that does not fit is cut short and the copy is skipped
        // at size 0.
        const uint32_t size = std::min<uint32_t>(sheet.GetSize(0), 0x8000 - tileOffset);
        if (first != nullptr && size != 0) std::memcpy(Vram(0x06010000) + tileOffset, first, size);
        tileOffset += size;
    }
    int colourOffset = 0;
    for (const char* name : {"bestiary_sprite_acl0", "bestiary_sprite_acl1"}) {
        const cAcl colours(MenuProgramData(name, &bytes), bytes);
        const uint8_t* first = colours.GetColour(0);
        // Offsets count colours and sizes count bytes, hence the factor of two. Sprite colours are
        // the 256 entries (512 bytes) after the background's 256.
        const uint32_t size = std::min<uint32_t>(colours.GetSize(0), 512 - 2u * colourOffset);
        if (first != nullptr && palette != nullptr && size != 0) std::memcpy(palette + 256 + colourOffset, first, size);
        colourOffset += static_cast<int>(size / 2);
    }
    const uint8_t* frames = MenuProgramData("bestiary_sprite_aob", &bytes);
    newMark.Load(frames, bytes);
    newMark.Play(0, cAobAnm::kPlaying | cAobAnm::kLoop);
    sprites.frames.Load(frames, bytes);
    // Objects 0 to 2 get their frame once; objects 3 to 8 take theirs from the animations in
    // UpdateSprites.
    for (int k = 0; k < 3; ++k) sprites.objects[k].sprites = sprites.frames.GetFrame(kStillFrames[k]);
    for (int k = 0; k < 6; ++k) {
        sprites.animations[k].Load(frames, bytes);
        sprites.animations[k].Play(static_cast<uint16_t>(kAnimations[k]), cAobAnm::kPlaying | cAobAnm::kLoop);
        sprites.animations[k].speed = 3;
    }
    picture.taskList = &tasks;
    picture.paletteBuffer = palette;

    // One pass without keys builds the list and draws it before the fade in, so the screen does
    // not appear empty. The picture needs its task list and palette by then, since EnterList
    // already calls it.
    LogicStep(0, 0);
    DrawStep();
    FadeInPalette();
}

void cMonsterLib::Main() {
    while (running != 0) {
        const uint32_t repeating = AppUpdateKeyRepeat();
        const KeyRepeatState* keys = AppGetKeyRepeatState();
        MenuKeyFlags();
        LogicStep(repeating, keys != nullptr ? keys->pressed : 0);
        DrawStep();
        WaitFrame(true);
    }
    SoundStep();
}

void cMonsterLib::Cleanup() {
    FadeOutPalette();
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
}

// ---------------------------------------------------------------------------- logic

void cMonsterLib::LogicStep(uint32_t repeating, uint32_t pressed) {
    if (page != previousPage) {
        if (page == 0)
            EnterList();
        else
            EnterDetail();
        previousPage = page;
    } else if (page == 0) {
        ListInput(repeating, pressed);
    } else {
        DetailInput(repeating, pressed);
    }
    SoundStep();
    UpdateSprites();
}

// Changing music takes two calls: one pauses the current piece and the next starts the wanted one.
// If the choice changes in between, the later choice is started. Effects go through pendingSound,
// so of several set in one frame the last is heard.
void cMonsterLib::SoundStep() {
    if (pendingSound != kNoSound) {
        SndPlaySoundById(pendingSound);
        pendingSound = kNoSound;
    }
    if (switchingMusic != 0) {
        SndPlayIfNotCurrent(wantedMusic);
        currentMusic = wantedMusic;
        switchingMusic = 0;
    } else if (wantedMusic != currentMusic) {
        SndPauseSoundById(currentMusic);
        switchingMusic = 1;
    }
}

// Packs a row into 16 bits: the defeat count below and the new mark in bit 15, so 12 defeats on a
// new row is 0x800C. Readers must mask with 0x7FFF. It has to be called again whenever top moves.
void cMonsterLib::RefreshRowCache() {
    for (int i = 0; i < kVisibleRows; ++i) {
        const int row = top + i;
        if (row >= kBestiaryRows) {
            rowCache[i] = 0;
            continue;
        }
        rowCache[i] = static_cast<uint16_t>(BestiaryDefeatCount(row) | (BestiaryRowIsNew(row) ? 0x8000 : 0));
    }
}

// Bits of redraw tell DrawList how much to do: 1 draws everything, 4 means the window went down a
// row and 8 up a row. With nine visible rows, top 4 and cursor 12, a step down gives cursor 13,
// top 5 and bit 4. A step inside the window needs no new text, as the cursor is a sprite.
void cMonsterLib::MoveCursor(int delta) {
    const int next = cursor + delta;
    if (next < 0 || next >= kBestiaryRows) {
        cursor = static_cast<uint16_t>(next < 0 ? kBestiaryRows - 1 : 0);
        top = static_cast<uint16_t>(cursor == 0 ? 0 : cursor - (kVisibleRows - 1));
        redraw |= 1;
    } else {
        cursor = static_cast<uint16_t>(next);
        if (cursor < top) {
            top = cursor;
            redraw |= 8;
        } else if (cursor > top + kVisibleRows - 1) {
            top = static_cast<uint16_t>(cursor - (kVisibleRows - 1));
            redraw |= 4;
        }
    }
    RefreshRowCache();
}

void cMonsterLib::ChooseRow(int row) {
    // The music follows the row when SelectRow reports success; otherwise the earlier choice
    // stays.
    if (picture.SelectRow(static_cast<uint16_t>(row)) != 0) wantedMusic = kBestiaryTable[row].music;
}

void cMonsterLib::ListInput(uint32_t repeating, uint32_t pressed) {
    if ((repeating & kKeyDown) != 0) {
        MoveCursor(1);
        pendingSound = kSoundCursor;
    } else if ((repeating & kKeyUp) != 0) {
        MoveCursor(-1);
        pendingSound = kSoundCursor;
    } else if ((repeating & kKeyL) != 0) {
        if (cursor == 0) {
            cursor = kBestiaryRows - 1;
            top = kLastTop;
        } else {
            // Cursor and top move back by nine together, each stopping at 0: cursor 12 with top 5
            // becomes 3 and 0. The cursor therefore stays inside the window.
            cursor = static_cast<uint16_t>(cursor >= 9 ? cursor - 9 : 0);
            top = static_cast<uint16_t>(top >= 9 ? top - 9 : 0);
        }
        redraw |= 1;
        RefreshRowCache();
        pendingSound = kSoundCursor;
    } else if ((repeating & kKeyR) != 0) {
        if (cursor == kBestiaryRows - 1) {
            cursor = top = 0;
        } else {
            cursor = static_cast<uint16_t>(cursor + 9 < kBestiaryRows ? cursor + 9 : kBestiaryRows - 1);
            // top + 18 is one past the last row of the next window. Once that reaches the end of
            // the table the last full window is taken, so no empty lines appear below the final
            // row.
            top = static_cast<uint16_t>(top + 18 >= kBestiaryRows ? kLastTop : top + 9);
        }
        redraw |= 1;
        RefreshRowCache();
        pendingSound = kSoundCursor;
    } else if ((pressed & kKeyA) != 0) {
        const int line = cursor - top;
        // Rows without defeats have no detail page. The line check protects the cache index, and
        // the mask keeps the new mark from counting as a defeat.
        if (line >= 0 && line < kVisibleRows && (rowCache[line] & 0x7FFF) != 0) {
            page = 1;
            layoutMode = 1;
            ChooseRow(cursor);
            redraw |= 1;
            pendingSound = kSoundCursor;
        } else {
            SndPlaySoundById(kSoundRefuse);
            PulseMosaic();
        }
    } else if ((pressed & kKeyB) != 0) {
        running = 0;
        pendingSound = kSoundCursor;
    }
}

void cMonsterLib::DetailInput(uint32_t repeating, uint32_t pressed) {
    const bool left = (repeating & kKeyL) != 0;
    if (left || (repeating & kKeyR) != 0) {
        // The next row with defeats that way, round the list; none: nothing happens.
        const int step = left ? -1 : 1;
        for (int n = 1; n < kBestiaryRows; ++n) {
            // Adding the row count before the remainder keeps the value from going negative: with
            // 100 rows, cursor 2 and five steps back give 97. n stops short of a full round, so
            // the current row is never chosen again. top is left alone here and is put right by
            // EnterList.
            const int row = (cursor + step * n + kBestiaryRows) % kBestiaryRows;
            if (BestiaryDefeatCount(row) == 0) continue;
            cursor = static_cast<uint16_t>(row);
            ChooseRow(row);
            redraw |= 1;
            pendingSound = kSoundCursor;
            break;
        }
    } else if ((pressed & kKeyB) != 0) {
        page = 0;
        layoutMode = 0;
        pendingSound = kSoundCursor;
    } else if ((pressed & kKeyA) != 0) {
        // Cycles 1, 2, 3 and back to 1; 0 is the list and is reached by B.
        page = page % 3 + 1;
        layoutMode = 1;
        pendingSound = kSoundCursor;
        redraw |= 1;
    } else if ((repeating & (kKeyLeft | kKeyRight)) != 0) {
        if (picture.ChangeForm((repeating & kKeyLeft) != 0 ? -1 : 1) != 0) {
            redraw |= 1;
            pendingSound = kSoundCursor;
        }
    }
}

void cMonsterLib::EnterList() {
    wantedMusic = entryMusic;
    picture.SelectRow(MenuBestiaryPicture::kNoRow);
    // The cursor may have moved on the detail pages: keep it in the window.
    if (cursor < top || cursor > top + kVisibleRows - 1)
        top = static_cast<uint16_t>(cursor > kLastTop ? kLastTop : cursor);
    ClearText(0, 21);
    drawer1_.DrawMessage(6093, 8, 8);
    drawer1_.DrawMessage(6094, 8, 36);
    drawer1_.DrawMessage(6095, 220, 36);
    int percent = 0, tenths = 0;
    Completion(seenCount, &percent, &tenths);
    drawer1_.DrawNumber(static_cast<uint32_t>(percent), 184, 36, 3, false, 0);
    drawer1_.DrawNumber(static_cast<uint32_t>(tenths), 242, 36, 1, false, 0);
    drawer1_.DrawMessage(2514, 26, 145);
    drawer1_.DrawMessage(2483, 198, 145);
    // Must come after top has been corrected, because the cache is filled from top onwards.
    RefreshRowCache();
    for (int k = 0; k < MenuBestiarySprites::kEntries; ++k) sprites.shown[k] = k <= 4;
    layoutMode = 0;
    QueueLayout();
    ClearText(7, 10);
    redraw |= 1;
    MarkForUpload();
}

void cMonsterLib::EnterDetail() {
    for (int k = 0; k < MenuBestiarySprites::kEntries; ++k) sprites.shown[k] = k == 0 || k == 1 || k == 3 || k == 4;
    ClearText(0, 21);
    drawer1_.DrawMessage(2484, 22, 145);
    drawer1_.DrawMessage(2483, 86, 145);
    layoutMode = 1;
    QueueLayout();
    redraw |= 1;
    MarkForUpload();
}

// Writes the stage maps at once but leaves registers and visible maps to queued tasks. The list
// text is split: rows 0 to 6 and 18 stay on BG0, while rows 7 to 16 are blanked there (0x280 bytes
// are ten map rows) and shown by BG2. Detail pages put all 20 rows on BG0 and switch BG2 off.
void cMonsterLib::QueueLayout() {
    const bool list = layoutMode == 0;
    const cReg16SetTask::Record records[7] = {
        {kDispcnt, static_cast<uint16_t>(list ? 0x3F40 : 0x1B40)},
        {0x04000048, static_cast<uint16_t>(list ? 0x3F3F : 0)},
        {0x0400004A, static_cast<uint16_t>(list ? 0x003B : 0)},
        {0x04000040, static_cast<uint16_t>(list ? 0x00F0 : 0)},
        {0x04000044, static_cast<uint16_t>(list ? 0x3C84 : 0)},
        {kBgCnt + 2, static_cast<uint16_t>(list ? 0x1D42 : 0x1D40)},
        {kBgCnt + 4, static_cast<uint16_t>(list ? 0x1F40 : 0x1F46)}};
    std::memcpy(layoutRecords_, records, sizeof records);
    if (list) {
        listClear.Set(EmuHostAddress(Vram(0x0600D9C0)), 0, 0x280);
        Queue(&listClear);
        for (int i = 0; i < 224; ++i) EmuStoreLe16(Vram(kListMapStage) + 2 * i, static_cast<uint16_t>(0xF000 | i));
        for (int i = 576; i < 608; ++i) EmuStoreLe16(Vram(kListMapStage) + 2 * i, static_cast<uint16_t>(0xF000 | i));
    } else {
        for (int i = 0; i < 640; ++i) EmuStoreLe16(Vram(kListMapStage) + 2 * i, static_cast<uint16_t>(0xF000 | i));
    }
    Queue(&layoutTask);
    listMapCopy.Set(EmuHostAddress(Vram(kTextMap)), EmuHostAddress(Vram(kListMapStage)), 0x500);
    Queue(&listMapCopy);
    // The frame differs between list and detail but not among the detail pages, so it is rebuilt
    // on a change of mode. The resource holds both screens one above the other, 20 rows each.
    if (shownLayoutMode != layoutMode) {
        uint32_t bytes = 0;
        const cAsc frame(MenuProgramData("bestiary_frame_asc", &bytes), bytes);
        const int width = frame.Width();
        const int first = list ? 0 : 20;
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 30 && c < width; ++c) {
                const uint8_t* e = frame.GetMapEntry(static_cast<uint32_t>((first + r) * width + c));
                if (e == nullptr) continue;
                const uint16_t v = static_cast<uint16_t>(e[0] | e[1] << 8);
                // Shifts the tile number and keeps the two flip bits, dropping the palette bits so
                // that palette 0 with the window colours is used. Entry 0x0405 becomes tile 677
                // with its flip bit, 0x06A5.
                const uint16_t tile = static_cast<uint16_t>(((v & 0x3FF) + kFrameTileOffset) & 0x3FF);
                EmuStoreLe16(Vram(kFrameMapStage) + 2 * (32 * r + c), static_cast<uint16_t>((v & 0x0C00) | tile));
            }
        }
        frameMapCopy.Set(EmuHostAddress(Vram(kFrameMap)), EmuHostAddress(Vram(kFrameMapStage)), 0x800);
        Queue(&frameMapCopy);
        shownLayoutMode = layoutMode;
    }
}

// Runs in each frame after the input, so it overrides the shown flags of objects 2 and 5 to 8 that
// the Enter methods set. Position 240, 160 lies just outside the screen. The list cursor uses the
// same 60 + 8 * line as DrawRow.
void cMonsterLib::PlaceSprites() {
    auto place = [&](int k, int x, int y) {
        sprites.objects[k].x = static_cast<int16_t>(x);
        sprites.objects[k].y = static_cast<int16_t>(y);
    };
    if (page == 0) {
        place(0, 12, 142);
        place(1, 184, 142);
        place(2, 32, 60 + 8 * (cursor - top));
        place(3, 0, 56);
        place(4, 224, 56);
        place(5, 188, 52);
        place(6, 188, 132);
        place(7, 240, 160);
        place(8, 240, 160);
        sprites.shown[2] = true;
        sprites.shown[5] = top > 0;
        sprites.shown[6] = top < kLastTop;
        sprites.shown[7] = sprites.shown[8] = false;
    } else {
        place(0, 8, 142);
        place(1, 72, 142);
        place(2, picture.markerX, picture.markerY);
        place(3, 0, 24);
        place(4, 104, 24);
        place(7, 4, 80);
        place(8, 100, 80);
        sprites.shown[2] = picture.markerShown;
        sprites.shown[5] = sprites.shown[6] = false;
        // The side arrows show whether there is a form before or after the current one; with a
        // single form both are hidden.
        sprites.shown[7] = picture.form > 0;
        sprites.shown[8] = picture.form + 1 < picture.formCount;
    }
}

void cMonsterLib::UpdateSprites() {
    for (int k = 0; k < 6; ++k) sprites.objects[3 + k].sprites = sprites.animations[k].Advance();
    PlaceSprites();
}

// ---------------------------------------------------------------------------- drawing

void cMonsterLib::ClearText(int firstRow, int rows) {
    if (canvas_ == nullptr) return;
    // A canvas row is 32 tiles of 32 bytes, 1024 bytes, so row 7 begins at 7168. firstRow must lie
    // inside the buffer, or the subtraction below would wrap round.
    const uint32_t from = static_cast<uint32_t>(firstRow) * 32 * 32;
    const uint32_t bytes = std::min<uint32_t>(static_cast<uint32_t>(rows) * 32 * 32, kMenuTextBufferSize - from);
    std::memset(canvas_ + from, 0, bytes);
}

// Takes a line of the window, not a table row, and reads the count from rowCache, which must
// already match top. The area has to be empty beforehand, since clearing is left to the caller.
void cMonsterLib::DrawRow(int i) {
    const int row = top + i;
    if (row >= kBestiaryRows) return;
    const int y = 60 + 8 * i;
    drawer1_.DrawNumber(static_cast<uint32_t>(row + 1), 48, y, 3, false, 0);
    const int count = rowCache[i] & 0x7FFF;
    if (count == 0) {
        drawer1_.DrawMessage(2513, 80, y);
        return;
    }
    drawer1_.DrawMessage(kNameMessage + BestiaryRowMonster(row), 80, y);
    drawer1_.DrawNumber(static_cast<uint32_t>(count > 999 ? 999 : count), 160, y, 4, false, 0);
    drawer1_.DrawMessage(2468, 184, y);
}

void cMonsterLib::DrawList() {
    if ((redraw & 1) != 0) {
        ClearText(7, 10);
        for (int i = 0; i < kVisibleRows; ++i) DrawRow(i);
    } else if ((redraw & 0x0C) != 0 && canvas_ != nullptr) {
        // The window moved by one row: move the other eight rows' text, draw the new one.
        // The rows stand half a tile row off the canvas grid (y = 60 + 8i), so the nine
        // of them cover the ten tile rows 7-16: nine tile rows move, the one left empties.
        const uint32_t rowBytes = 32 * 32;
        uint8_t* first = canvas_ + (60 / 8) * rowBytes;
        if ((redraw & 4) != 0) {
            std::memmove(first, first + rowBytes, 9 * rowBytes);
            std::memset(first + 9 * rowBytes, 0, rowBytes);
            DrawRow(8);
        } else {
            std::memmove(first + rowBytes, first, 9 * rowBytes);
            std::memset(first, 0, rowBytes);
            DrawRow(0);
        }
    }
    if (redraw != 0) MarkForUpload();
    redraw = 0;
    // New marks are sprites and have to be added again in each frame, even when the text is
    // unchanged. A row without defeats gets no mark.
    for (int i = 0; i < kVisibleRows; ++i) {
        if ((rowCache[i] & 0x7FFF) == 0 || (rowCache[i] & 0x8000) == 0) continue;
        OamObject mark;
        mark.x = 12;
        mark.y = static_cast<int16_t>(60 + 8 * i);
        mark.sprites = newMark.frameData;
        oam.AddSprites(mark);
    }
}

void cMonsterLib::DrawPage1(uint32_t flags) {
    const int monster = picture.entryMonster;
    drawer1_.SetColor(3);
    const int labelY[14] = {4, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 108, 132};
    for (int k = 0; k < 14; ++k) drawer1_.DrawMessage(2469 + k, 128, labelY[k]);
    drawer1_.SetColor(0);
    drawer1_.DrawNumber(static_cast<uint32_t>(BestiaryDefeatCount(cursor)), 208, 4, 4, false, 0);
    // The value at y 24 has a flag of its own, so it is settled before the branch that hides the
    // rest and returns.
    if ((flags & (kBestiaryValueLineHidden | kBestiaryAllHidden)) != 0)
        drawer1_.DrawMessage(kHiddenValue, 215, 24);
    else
        drawer1_.DrawNumber(RecordWord(monster, 0x08), 202, 24, 5, false, 0);
    if ((flags & kBestiaryAllHidden) != 0) {
        drawer1_.DrawMessage(kHiddenValue, 215, 16);
        // Covers the nine lines from 32 to 96 that the number calls below would otherwise fill, so
        // the two must be changed together.
        for (int y = 32; y <= 96; y += 8) drawer1_.DrawMessage(kHiddenValue, 215, y);
        drawer1_.DrawMessage(kHiddenValue, 144, 116);
        drawer1_.DrawMessage(kHiddenValue, 144, 140);
        return;
    }
    drawer1_.DrawNumber(RecordByte(monster, 0x10), 214, 16, 3, false, 0);
    drawer1_.DrawNumber(RecordWord(monster, 0x0A), 202, 32, 5, false, 0);
    const int bytes[6] = {1, 5, 3, 7, 6, 4};
    for (int k = 0; k < 6; ++k) drawer1_.DrawNumber(RecordByte(monster, bytes[k]), 214, 40 + 8 * k, 3, false, 0);
    drawer1_.DrawNumber(RecordWord(monster, 0x0E), 202, 88, 5, false, 0);
    drawer1_.DrawNumber(RecordWord(monster, 0x0C), 202, 96, 5, false, 0);
    for (int pair = 0; pair < 2; ++pair) {
        const int y = pair == 0 ? 116 : 140;
        const uint16_t a = picture.items[2 * pair], b = picture.items[2 * pair + 1];
        // 255 stands for no item. A pair of two empties, or a hidden one, becomes a single line; a
        // pair of equal items is named once.
        if ((flags & kBestiaryItemsHidden) != 0 || (a == 255 && b == 255)) {
            drawer1_.DrawMessage(kNone, 144, y);
            continue;
        }
        // The second of a pair keeps its own line, also below a first that is none.
        if (a != 255) drawer1_.DrawMessage(ItemDataRef(a).GetNameMessageId(), 136, y);
        if (b != 255 && b != a) drawer1_.DrawMessage(ItemDataRef(b).GetNameMessageId(), 136, y + 8);
    }
}

void cMonsterLib::DrawPage2(uint32_t flags) {
    const int monster = picture.entryMonster;
    drawer1_.SetColor(3);
    drawer1_.DrawMessage(2485, 128, 8);
    drawer1_.DrawMessage(2486, 128, 20);
    drawer1_.DrawMessage(2487, 128, 64);
    drawer1_.DrawMessage(2488, 128, 108);
    drawer1_.SetColor(0);
    if ((flags & (kBestiaryAllHidden | kBestiaryElementsHidden)) != 0) {
        for (int y : {28, 72, 116}) drawer1_.DrawMessage(kHiddenValue, 132, y);
        return;
    }
    const uint8_t b17 = RecordByte(monster, 0x17), b18 = RecordByte(monster, 0x18), b19 = RecordByte(monster, 0x19);
    // Splits three bit sets so that a bit appears in one list at most: byte 0x17 wins over 0x18,
    // and both win over 0x19. With 0x01, 0x03 and 0x06 the lists become 0x02, 0x04 and 0x01.
    const uint8_t lists[3] = {static_cast<uint8_t>(b18 & ~b17), static_cast<uint8_t>(b19 & ~(b17 | b18)), b17};
    const int firstY[3] = {28, 72, 116};
    for (int l = 0; l < 3; ++l) {
        int n = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((lists[l] >> bit & 1) == 0) continue;
            // Entries fill two columns from left to right: the fourth (n = 3) goes to x 184, one
            // line down. Message numbers run backwards as the bit rises.
            drawer1_.DrawMessage(2496 - bit, n % 2 == 0 ? 132 : 184, firstY[l] + 8 * (n / 2));
            ++n;
        }
        if (n == 0) drawer1_.DrawMessage(kNone, 132, firstY[l]);
    }
}

void cMonsterLib::DrawPage3(uint32_t flags) {
    const int monster = picture.entryMonster;
    drawer1_.SetColor(3);
    drawer1_.DrawMessage(2498, 128, 8);
    drawer1_.DrawMessage(2501, 128, 40);
    drawer1_.SetColor(0);
    if ((flags & kBestiaryAllHidden) != 0) {
        drawer1_.DrawMessage(kHiddenValue, 132, 16);
        drawer1_.DrawMessage(kHiddenValue, 132, 48);
        return;
    }
    int y = 16;
    const uint8_t b12 = RecordByte(monster, 0x12);
    if ((b12 & 0x80) != 0) {
        drawer1_.DrawMessage(2500, 132, y);
        y += 8;
    }
    if ((b12 & 0x10) != 0) {
        drawer1_.DrawMessage(2499, 132, y);
        y += 8;
    }
    if (y == 16) drawer1_.DrawMessage(kNone, 132, 16);
    // Joins three record bytes, lowest first, so bit 11 is bit 3 of byte 0x15. Bits missing from
    // the table are not shown, and a monster with no listed bit gets the "none" message because y
    // has not moved.
    const uint32_t mask = RecordByte(monster, 0x14) | RecordByte(monster, 0x15) << 8 | RecordByte(monster, 0x16) << 16;
    struct Bit {
        int bit, message;
    } const bits[11] = {{0, 2502},  {2, 2503},  {5, 2504},  {6, 2505},  {8, 2506},  {11, 2507},
                        {12, 2508}, {13, 2509}, {15, 2510}, {18, 2511}, {20, 2512}};
    y = 48;
    for (const Bit& b : bits) {
        if ((mask >> b.bit & 1) == 0) continue;
        drawer1_.DrawMessage(b.message, 132, y);
        y += 8;
    }
    if (y == 48) drawer1_.DrawMessage(kNone, 132, 48);
}

void cMonsterLib::DrawDetail() {
    if (redraw != 0 && picture.row != MenuBestiaryPicture::kNoRow) {
        ClearText(0, 18);
        // The pages' last lines (the second item of the second pair at y 148, the fourth
        // line of an element list at y 140) reach tile rows 18 and 19, where the key
        // labels stand left of column 16: the page's side of those rows is cleared too.
        if (canvas_ != nullptr)
            for (int row = 18; row < 20; ++row) std::memset(canvas_ + (32 * row + 16) * 32, 0, 16 * 32);
        const int name = kDetailNameMessage + picture.entryMonster;
        // Centres the name on x 60 by its measured width: one 50 wide starts at 35.
        drawer1_.DrawMessage(name, 60 - drawer1_.LineWidth(name, 0, 0) / 2, 6);
        const uint32_t flags = kBestiaryTable[picture.row].flags;
        if (page == 1)
            DrawPage1(flags);
        else if (page == 2)
            DrawPage2(flags);
        else
            DrawPage3(flags);
        MarkForUpload();
    }
    redraw = 0;
    // The picture's sprites are added in each frame, whether or not the text was redrawn.
    picture.AddSprites(oam);
}

void cMonsterLib::DrawStep() {
    for (int k = 0; k < MenuBestiarySprites::kEntries; ++k)
        if (sprites.shown[k] && sprites.objects[k].sprites != nullptr) oam.AddSprites(sprites.objects[k]);
    if (page == 0)
        DrawList();
    else
        DrawDetail();
    newMark.Advance();
    const uint32_t bytes = oam.Finish();
    // While the previous sprite copy is still waiting, this frame's is dropped, because one task
    // object cannot stand in the list twice. The text upload comes last so that it takes in what
    // the page drawing has just marked.
    if (bytes != 0 && !oamCopy.IsQueued()) {
        oamCopy.Set(EmuMemory::Oam(), oam.Entries(), bytes);
        tasks.Append(&oamCopy);
    }
    FlushUpload(&tasks);
}

// The first argument is ignored and the music number is cut to 16 bits. It becomes the piece that
// is restored whenever the list is entered.
extern "C" uint32_t MenuRunMonsterLibHh(int, int music) {
    cMonsterLib* menu = new cMonsterLib(static_cast<uint16_t>(music));
    menu->Init();
    menu->Main();
    menu->Cleanup();
    delete menu;
    return 0;
}
