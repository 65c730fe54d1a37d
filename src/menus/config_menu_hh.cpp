/*
 * Runs the configuration menu as a key-driven screen of tile layers and sprites. Start copies the
 * options, loads the graphics and draws the first texts; after that RunState hands each frame's
 * keys to the handler of stateWord, and Present turns the result into sprites, display registers
 * and a text upload. The handlers edit a local copy of the options, which Cleanup writes back,
 * while command orders are changed directly in the party records and colours are stored when the
 * colour editor is confirmed. stateWord also decides what PlaceSprites and QueueDisplay show, so a
 * new state has to be considered in those as well as in RunState.
 */
#include "menus/config_menu_hh.h"

#include <cstring>

#include "store/buttons.h"
#include "menus/menu_utils.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint32_t kDirections = kMenuKeyRight | kMenuKeyLeft | kMenuKeyUp | kMenuKeyDown;

constexpr int kSoundMove = 356;
constexpr uint32_t kTextColourEntry = 0x050001E2;  // background palette 15, colour 1
constexpr uint32_t kWindowColourEntries = 0x05000002;  // background palette 0, colours 1-7
constexpr uint32_t kPromptByte = 0x0200021F;
constexpr int kWindowLayout = 7;
constexpr int kWindowScreenBlock = 13;
// Twelve frames of 8 pixels make 96 pixels, exactly the height of the page band from y 24 to 119.
constexpr int kSlideFrames = 12;
// The place of the text colour in the palette copy: 15 palettes of 16 entries plus 1 is 241, and
// twice that is 0x1E2, the offset in kTextColourEntry.
constexpr int kPaletteTextEntry = 241;

// The layers: BG0 the text area (character block 2, map 15) with the pages and the
// full-screen texts; BG1 the same area's title bar, help and hints in place (character
// block 3, map 14, as the window layer's background control sets it); BG2 the windows.
constexpr int kTextCharacterBlock = 2;
constexpr int kTextScreenBlock = 15;
constexpr int kFixedCharacterBlock = 3;
constexpr int kFixedScreenBlock = 14;
constexpr uint32_t kDispcnt = 0x04000000, kWinin = 0x04000048, kWinout = 0x0400004A;
constexpr uint32_t kWin0h = 0x04000040, kWin0v = 0x04000044, kBg0vofs = 0x04000012;
// Mode 0, one-dimensional sprite tiles, BG0, BG1, BG2 and sprites; window 0 on while the
// pages show.
constexpr uint16_t kDisplay = 0x1740, kWindow0On = 0x2000;
// The page band: window 0 over the option rows (y 24-119), the only place BG0 shows while
// the pages show, so that sliding pages never cover the title bar or the help line.
constexpr uint16_t kBandH = 0 << 8 | 240, kBandV = 24 << 8 | 120;
// The two masks differ in bit 0 alone, the one for BG0.
constexpr uint16_t kInsideBand = 0x3F, kOutsideBand = 0x3E;

// Written at the first VBlank: BG0's control (priority 1, characters 2, map 15, mosaic),
// the other scroll offsets, the gradation's brightness decrease on BG2.
const cReg16SetTask::Record kStartRegisters[] = {
    {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000014, 0}, {0x04000016, 0}, {0x04000018, 0},
    {0x0400001A, 0},      {0x04000050, 0x00C4}, {0x04000054, 0}, {0x0400004C, 0},
};

// Sprite graphics of slot 0 (tile block 0, palette 0): the hand (frame 20) and the arrows
// (frames 3 and 5). The sliders are up arrows under their level, the colour cursor a down
// arrow over the chosen colour.
constexpr int kCursorSlot = 0;
constexpr int kHandFrame = 20, kSliderFrame = 3, kColourCursorFrame = 5;
// A slider's x: 3 pixels a level, right of its component's number.
constexpr int kSliderX = 72, kSliderStep = 3;

// A held direction as one of eight (diagonals included), 0 for none.
enum Direction : int { kNone = 0, kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft, kUpLeft };
constexpr int kHiddenSequence[cConfigMenu_Hh::kHiddenSequenceLength] = {kUp,   kUp,    kDown,  kDown,    kLeft,
                                                                        kRight, kLeft, kRight, kUpRight};

// Opposite keys cancel each other. Up, Down and Right together give kRight, and Up with both Left
// and Right gives kUp.
int DirectionOf(uint32_t held) {
    const bool up = (held & kMenuKeyUp) != 0, down = (held & kMenuKeyDown) != 0;
    const bool left = (held & kMenuKeyLeft) != 0, right = (held & kMenuKeyRight) != 0;
    if (up && !down) return right && !left ? kUpRight : left && !right ? kUpLeft : kUp;
    if (down && !up) return right && !left ? kDownRight : left && !right ? kDownLeft : kDown;
    if (right && !left) return kRight;
    if (left && !right) return kLeft;
    return kNone;
}

// The remainder of a negative number is negative in C++, hence the second addition of count.
// Wrap(0, 3, -1) goes from -1 to 2. A count of zero or less gives 0 instead of dividing by it.
int Wrap(int v, int count, int delta) {
    if (count <= 0) return 0;
    return ((v + delta) % count + count) % count;
}

void Play(int sound) { SndPlaySoundById(sound); }

// The text area and the page canvases: arena storage, since the uploads copy them with
// raw addresses. One menu at a time uses them.
struct ConfigBuffers {
    uint8_t* area;
    uint8_t* pages[2];
    uint8_t* magic;
};
constexpr uint32_t kRowBytes = MenuConfigTextArea::kRowBytes;
constexpr uint32_t kPageBytes = 15 * kRowBytes;
const ConfigBuffers& Buffers() {
    // Allocated on the first call and kept for the rest of the run. A later menu gets the same
    // memory with its old contents, which is why Start clears it.
    static const ConfigBuffers buffers = {EmuHostPtr(EmuArenaAlloc(MenuConfigTextArea::kBytes, 4)),
                                          {EmuHostPtr(EmuArenaAlloc(kPageBytes, 4)), EmuHostPtr(EmuArenaAlloc(kPageBytes, 4))},
                                          EmuHostPtr(EmuArenaAlloc(kPageBytes, 4))};
    return buffers;
}

// A row's y on its page.
int RowY(int row) { return 32 + 9 * (row >= 9 ? row - 9 : row); }

}  // namespace

// Seven 15-bit colours, red in the lowest five bits, from pure red 0x001F to white 0x7FFF.
// ColourEditor puts them in place of the window colours once the hidden sequence is complete.
const uint16_t kConfigHhHiddenColours[7] = {0x001F, 0x01FF, 0x03E0, 0x7FE0, 0x7C00, 0x7C1F, 0x7FFF};

cConfigMenu_Hh::cConfigMenu_Hh(int prompt) : prompt_(prompt) { stateWord = prompt != 0 ? kCfgPrompt : kCfgPage1; }

// Missing data and a position outside 0 to 3 give the same answer, kMenuNoCharacter, so callers
// need one test before they ask for a record.
int cConfigMenu_Hh::PartyMember(int position) const {
    if (data == nullptr || position < 0 || position > 3) return kMenuNoCharacter;
    return data->GetPartyMember(position);
}

// ---------------------------------------------------------------------------- start and end

void cConfigMenu_Hh::Start() {
    BeginScreen();
    const ConfigBuffers& b = Buffers();
    if (b.area != nullptr) std::memset(b.area, 0, MenuConfigTextArea::kBytes);
    for (uint8_t* canvas : {b.pages[0], b.pages[1], b.magic})
        if (canvas != nullptr) std::memset(canvas, 0, kPageBytes);
    std::memset(editBuffer, 0, sizeof editBuffer);
    rowCursor = 0;
    for (int n = 0; n < kMenuOptionCount; ++n) options[n] = static_cast<uint8_t>(data != nullptr ? data->GetOption(n) : 0);
    // The message-display option reads the other way round in the first language.
    if (MenuLanguage() == 0) options[kMenuOptMessageScript] ^= 1;
    windowLayer->QueueBgControl();
    ShowWindowPattern(options[kMenuOptWindowPattern]);
    windowLayer->Setup(kWindowLayout, kWindowScreenBlock, 0, 0, true);
    LoadSprites();
    strings.Init(b.area, kTextScreenBlock, kTextCharacterBlock);
    strings.SetCanvases(MenuConfigTextArea::Canvases(b.area, b.pages[0], b.pages[1], b.magic));
    strings.UploadTextArea(b.area, kTextCharacterBlock);
    MapFixedTexts();
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    if (stateWord == kCfgPrompt)
        strings.DrawPrompt(promptChoice);
    else
        DrawPages();
    // The first picture is queued before the fade shows it.
    Present();
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

void cConfigMenu_Hh::LoadSprites() {
    sprites->LoadObjectGraphics(kCursorSlot, 0, 0, true);
    sprites->SetObject(kHandObject, kCursorSlot, kHandFrame, 0, 255);
    sprites->SetObject(kMarkObject, kCursorSlot, kHandFrame, 0, 255);
    sprites->SetObject(kColourCursorObject, kCursorSlot, kColourCursorFrame, 0, 255);
    for (int i = 0; i < 3; ++i) sprites->SetObject(kFirstSliderObject + i, kCursorSlot, kSliderFrame, 0, 255);
    // The party's portraits for the command setup, in the 2 x 2 grid of positions.
    for (int p = 0; p < 4; ++p) {
        const int entry = kFirstPortraitObject + p;
        const int member = PartyMember(p);
        // The record is null for a position without a member. The slot then becomes -1 and the
        // test below skips the position.
        uint8_t* record = member != kMenuNoCharacter && data != nullptr ? data->Record(member) : nullptr;
        const int slot = record != nullptr ? 4 + MenuCharacterRef(record).GetGraphicIndex() : -1;
        if (slot < 4 || slot >= cAobAnmSys::kTableSlots) continue;
        // The four portraits take tile blocks 6, 8, 10 and 12 and palettes 1 to 4, which keeps
        // them apart from the cursor graphics in block 0 and palette 0.
        sprites->LoadObjectGraphics(slot, 2 * (p + 3), p + 1, true);
        sprites->SetObject(entry, slot, 0, 0, 255);
        // PlaceSprites touches a portrait's object only when this is set, so it must follow a
        // successful choice of slot.
        portraits_[p] = true;
    }
}

void cConfigMenu_Hh::MapFixedTexts() {
    // BG1's map: the title bar, help and hints of the text area in their screen places.
    // Every other cell shows the first tile of the "Back" hint row, which stays empty (the
    // hint starts at x 182).
    using A = MenuConfigTextArea;
    // The text area starts in character block 2 but BG1 counts its tiles from block 3, which
    // begins 512 tiles later. Area row 16, column 5 is tile 517 of the area and so tile 5 for BG1,
    // with the map entry 0xF005. Rows of the area before 16 cannot be reached from this layer.
    constexpr int kAreaTilesBefore = (kFixedCharacterBlock - kTextCharacterBlock) * 512;
    const auto tile = [](int areaRow, int column) {
        return static_cast<uint16_t>((areaRow * 32 + column - kAreaTilesBefore) | 0xF000);
    };
    // A screen block is 0x800 bytes, so map 14 starts at 0x7000 in video memory.
    uint8_t* map = EmuMemory::Vram() + 0x800u * kFixedScreenBlock;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
            uint16_t e = tile(A::kBackRow, 0);
            if (r == A::kTitleScreenRow) e = tile(A::kTitleRow, c);
            if (r >= A::kHelpScreenRow && r < A::kHelpScreenRow + 2) e = tile(A::kHelpRow + r - A::kHelpScreenRow, c);
            // Columns to the left of the hint keep the empty tile chosen above.
            if (r == A::kConfirmScreenRow && c >= A::kHintColumn) e = tile(A::kConfirmRow, c);
            if (r == A::kBackScreenRow) e = tile(A::kBackRow, c);
            // Map entries are halfwords with the low byte first.
            map[2 * (32 * r + c)] = static_cast<uint8_t>(e);
            map[2 * (32 * r + c) + 1] = static_cast<uint8_t>(e >> 8);
        }
}

// The slide counts as a page state, so the band window stays on while the text area moves. The
// remaining states use the whole screen for their texts.
bool cConfigMenu_Hh::PagesShown() const {
    return stateWord == kCfgPage1 || stateWord == kCfgEditPage1 || stateWord == kCfgPage2 || stateWord == kCfgEditPage2 ||
           stateWord == kCfgSlide;
}

void cConfigMenu_Hh::QueueDisplay() {
    // The vertical scroll follows from slideCounter: 0 shows the first page, 12 gives 96 and shows
    // the second. Outside the page states the scroll and the window are set to zero, whatever the
    // counter holds.
    const bool pages = PagesShown();
    const uint32_t addresses[6] = {kDispcnt, kWinin, kWinout, kWin0h, kWin0v, kBg0vofs};
    const uint16_t values[6] = {static_cast<uint16_t>(pages ? kDisplay | kWindow0On : kDisplay),
                                kInsideBand,
                                kOutsideBand,
                                static_cast<uint16_t>(pages ? kBandH : 0),
                                static_cast<uint16_t>(pages ? kBandV : 0),
                                static_cast<uint16_t>(pages ? 8 * slideCounter : 0)};
    for (int i = 0; i < 6; ++i) displayRegs[i] = {addresses[i], values[i]};
    displayTask.records = displayRegs;
    displayTask.count = 6;
    // A task that is still waiting is not appended again. Its records point at displayRegs, which
    // has just been refilled, so it carries the new values.
    if (!displayTask.IsQueued()) tasks.Append(&displayTask);
}

void cConfigMenu_Hh::PlaceSprites() {
    // The cursor objects are hidden first on each call, and the switch below places those the
    // state needs. A state therefore does not have to clear up after the one before it.
    for (int e : {kHandObject, kMarkObject, kColourCursorObject, kFirstSliderObject, kFirstSliderObject + 1,
                  kFirstSliderObject + 2})
        HideObject(e);
    const bool setup = stateWord == kCfgCommandSetup || stateWord == kCfgMember || stateWord == kCfgCommandOrder;
    // Bit 0 of the position is the column and bit 1 the row, as in MemberChoice. Position 3 is
    // placed at x 136, y 108.
    for (int p = 0; p < 4; ++p) {
        if (!portraits_[p]) continue;
        if (setup)
            PlaceObject(kFirstPortraitObject + p, 16 + 120 * (p & 1), 52 + 56 * (p >> 1));
        else
            HideObject(kFirstPortraitObject + p);
        // The portrait under the member cursor is highlighted.
        SetObjectBlink(kFirstPortraitObject + p, stateWord == kCfgMember && p == memberCursor);
    }
    switch (stateWord) {
    case kCfgPage1:
    case kCfgPage2:
        cursorX = 8;
        cursorY = RowY(rowCursor);
        break;
    case kCfgEditPage1:
    case kCfgEditPage2:
        // value is the choice being edited, not the stored option, so the hand moves before A
        // confirms it.
        cursorX = 104 + kMenuConfigTree.rows[rowCursor].step * value;
        cursorY = RowY(rowCursor);
        break;
    case kCfgColour: {
        cursorX = 16;
        cursorY = 48 + 24 * component;
        // The text colour uses entry 0 of the buffer whatever colourIndex holds.
        const uint16_t colour = editBuffer[ColourCount() > 1 ? colourIndex : 0];
        // Component i sits in bits 5i to 5i + 4 of the colour. Level 0 puts its slider at x 72 and
        // level 31 at x 165.
        for (int i = 0; i < 3; ++i)
            PlaceObject(kFirstSliderObject + i, kSliderX + kSliderStep * (colour >> (5 * i) & 31), 48 + 24 * i);
        if (ColourCount() > 1) PlaceObject(kColourCursorObject, 8 * (colourIndex + 9), 36);
        break;
    }
    case kCfgCommandSetup:
        cursorX = 72 * setupChoice;
        cursorY = 32;
        break;
    case kCfgMember:
        cursorX = 120 * (memberCursor & 1);
        cursorY = 60 + 56 * (memberCursor >> 1);
        break;
    case kCfgCommandOrder: {
        const int column = memberCursor & 1, row = memberCursor >> 1;
        cursorX = column != 0 ? 144 : 24;
        // The lower pair of members is 7 lines of 8 pixels further down. Command 2 of member 3
        // gives 66 + 8 * 9 = 138.
        cursorY = 66 + 8 * (commandCursor + 7 * row);
        // The mark lies two pixels to the right of and two above the place the hand has on the
        // same command.
        if (marked != 0) PlaceObject(kMarkObject, column != 0 ? 146 : 26, 8 * (7 * row + markedCommand + 8));
        break;
    }
    case kCfgPrompt:
        cursorX = 40;
        cursorY = 60 + 24 * promptChoice;
        break;
    default:
        // The hand waits out the slide.
        return;
    }
    PlaceObject(kHandObject, cursorX, cursorY);
}

void cConfigMenu_Hh::Present() {
    if (sprites == nullptr) return;
    PlaceSprites();
    QueueDisplay();
    // While an upload is still queued no second one is added. Text drawn in the meantime is not
    // lost, because a later call marks the canvas again.
    if (!strings.UploadTask().IsQueued()) {
        strings.MarkForUpload();
        strings.FlushUpload(&tasks);
    }
    sprites->BuildOam(frameCount);
    // Back from the colour editor the page comes in with the kept or stored colours.
    if (fadeInPending_) {
        fadeInPending_ = false;
        FadeInPalette();
    }
}

// The picture fades out before anything is taken down. The options go back into data before
// StoreConfig, so that the configuration is stored with the new values.
void cConfigMenu_Hh::Cleanup() {
    FadeOutPalette();
    StopGradation();
    // Undoes the flip made in Start. Without it, each visit to the menu in the first language
    // would reverse the stored option.
    if (MenuLanguage() == 0) options[kMenuOptMessageScript] ^= 1;
    if (data != nullptr) {
        for (int n = 0; n < kMenuOptionCount; ++n) data->SetOption(n, options[n]);
        if (options[kMenuOptCursorMemory] == 0) data->ResetCursorMemory();
    }
    ReleaseObjects();
    if (data != nullptr) data->StoreConfig();
    cInterrupt::SetCurrent(previousInterrupt);
}

void cConfigMenu_Hh::RunState(const MenuKeys& keys) {
    const uint32_t pressed = keys.pressed, repeat = keys.repeat, held = keys.held;
    switch (stateWord) {
    case kCfgPage1: Page1(pressed, repeat); break;
    case kCfgEditPage1: EditValue(pressed, repeat, false); break;
    case kCfgPage2: Page2(pressed, repeat); break;
    case kCfgEditPage2: EditValue(pressed, repeat, true); break;
    case kCfgColour: ColourEditor(pressed, repeat, held); break;
    case kCfgCommandSetup: CommandSetup(pressed, repeat); break;
    case kCfgMember: MemberChoice(pressed, repeat); break;
    case kCfgCommandOrder: CommandOrder(pressed, repeat); break;
    case kCfgPrompt: Prompt(pressed, repeat); break;
    case kCfgSlide: Slide(); break;
    default: break;
    }
    // Runs after the handler, so the cursor and texts already show the result of this frame's
    // keys.
    Present();
}

// ---------------------------------------------------------------------------- pages

void cConfigMenu_Hh::DrawPages() { strings.DrawPages(kMenuConfigTree, rowCursor, options); }

// The caller sets rowCursor to its row on the new page first; the slide itself leaves it alone.
// Going forward the counter runs from 0 to 12, going back from 12 to 0.
void cConfigMenu_Hh::StartSlide(int step) {
    slideStep = step;
    slideCounter = step > 0 ? 0 : kSlideFrames;
    stateWord = kCfgSlide;
}

void cConfigMenu_Hh::Slide() {
    // BG0 scrolls by 8 pixels a frame (QueueDisplay).
    slideCounter += slideStep;
    // Twelve calls complete a slide, and no key is read until then.
    if (slideCounter >= kSlideFrames) {
        slideCounter = kSlideFrames;
        stateWord = kCfgPage2;
    } else if (slideCounter <= 0) {
        slideCounter = 0;
        stateWord = kCfgPage1;
    }
}

// Handles rows 0 to 7. One key acts in a frame, in the order of the tests. Up on row 0 fails its
// test, so the other keys are still looked at.
void cConfigMenu_Hh::Page1(uint32_t pressed, uint32_t repeat) {
    if ((repeat & kMenuKeyUp) != 0 && rowCursor > 0) {
        Play(kSoundMove);
        --rowCursor;
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
    } else if ((repeat & kMenuKeyDown) != 0) {
        Play(kSoundMove);
        if (rowCursor < 7) {
            ++rowCursor;
            strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        } else {
            // Row 8 is the prompt's: the cursor goes from 7 straight to 9.
            rowCursor = 9;
            strings.DrawRowHelp(kMenuConfigTree, rowCursor);
            StartSlide(1);
        }
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        // Editing works on value, and the option keeps its old setting until A confirms.
        value = options[rowCursor];
        strings.DrawRowEdit(kMenuConfigTree, rowCursor, value, options);
        stateWord = kCfgEditPage1;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        stateWord = kCfgLeaveToMain;
    } else if ((pressed & (kMenuKeyL | kMenuKeyR)) != 0) {
        Play(kSoundMove);
        rowCursor = 9;
        // L and R change the page at once. The counter has to be set by hand, since QueueDisplay
        // scrolls by it and would otherwise go on showing the first page.
        slideCounter = kSlideFrames;
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        stateWord = kCfgPage2;
    }
}

// Handles rows 9 to 13: 9 and 10 edit a value, 11 opens the text colour and 12 the window colours,
// and 13 leaves the menu.
void cConfigMenu_Hh::Page2(uint32_t pressed, uint32_t repeat) {
    if ((repeat & kMenuKeyUp) != 0) {
        Play(kSoundMove);
        if (rowCursor > 9) {
            --rowCursor;
            strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        } else {
            rowCursor = 7;
            strings.DrawRowHelp(kMenuConfigTree, rowCursor);
            StartSlide(-1);
        }
    } else if ((repeat & kMenuKeyDown) != 0 && rowCursor < 13) {
        Play(kSoundMove);
        ++rowCursor;
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        if (rowCursor == 9 || rowCursor == 10) {
            value = options[rowCursor];
            strings.DrawRowEdit(kMenuConfigTree, rowCursor, value, options);
            stateWord = kCfgEditPage2;
        } else if (rowCursor == 11 || rowCursor == 12) {
            component = 0;
            colourIndex = 0;
            hiddenProgress = 0;
            holdLeft = holdRight = 0;
            // The set belongs to the pattern now chosen. StoreColours, RestoreColours and
            // ResetColours all use it, so it has to be set before the window colour editor opens.
            colourSet = MenuWindowSetOfPattern(options[kMenuOptWindowPattern]);
            // The colours are read from palette memory, so editing starts from what is on the
            // screen.
            if (rowCursor == 11)
                editBuffer[0] = static_cast<uint16_t>(EmuMapRead16(kTextColourEntry));
            else
                for (int k = 0; k < 7; ++k) editBuffer[k] = static_cast<uint16_t>(EmuMapRead16(kWindowColourEntries + 2u * k));
            strings.DrawColourEditor(kMenuConfigTree, rowCursor, editBuffer[0], rowCursor == 12);
            stateWord = kCfgColour;
        } else {
            stateWord = kCfgLeaveToBestiary;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        stateWord = kCfgLeaveToMain;
    } else if ((pressed & (kMenuKeyL | kMenuKeyR)) != 0) {
        Play(kSoundMove);
        rowCursor = 0;
        slideCounter = 0;
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        stateWord = kCfgPage1;
    }
}

void cConfigMenu_Hh::ShowWindowPattern(int pattern) {
    if (windowLayer == nullptr) return;
    LoadWindowColours(pattern);
    windowLayer->SetPalette(&palette[1], 14, 1, false);
}

void cConfigMenu_Hh::EditValue(uint32_t pressed, uint32_t repeat, bool page2) {
    const int count = kMenuConfigTree.rows[rowCursor].valueCount;
    // Left and Right together match neither value below and change nothing.
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        Play(kSoundMove);
        // The values form a ring: Left from 0 goes to the last one, Right from the last one to 0.
        value = static_cast<uint16_t>(Wrap(value, count, sideways == kMenuKeyRight ? 1 : -1));
        strings.DrawRowEdit(kMenuConfigTree, rowCursor, value, options);
        if (rowCursor == 10) {
            // The window pattern is shown at once.
            ShowWindowPattern(value);
            windowLayer->ComposeMap(kWindowLayout, 0, 0);
            windowLayer->UploadWindowTiles(0, 0, false);
        }
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        options[rowCursor] = static_cast<uint8_t>(value);
        // Value 1 on row 3 opens the command setup even if the option was 1 already. The option
        // itself has been set by then, so leaving the setup with B does not take it back.
        if (!page2 && rowCursor == 3 && value == 1) {
            setupChoice = 0;
            strings.DrawCommandSetup(kMenuConfigTree, kMenuConfigCommandRow);
            stateWord = kCfgCommandSetup;
        } else {
            DrawPages();
            stateWord = page2 ? kCfgPage2 : kCfgPage1;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        // The preview changed the window colours and tiles but not the option, so the old pattern
        // can be shown again from options.
        if (rowCursor == 10) {
            ShowWindowPattern(options[kMenuOptWindowPattern]);
            windowLayer->ComposeMap(kWindowLayout, 0, 0);
            windowLayer->UploadWindowTiles(0, 0, false);
        }
        // Redraws the rows from options, which drops the value that was being tried.
        DrawPages();
        stateWord = page2 ? kCfgPage2 : kCfgPage1;
    }
}

// ---------------------------------------------------------------------------- colour editor

void cConfigMenu_Hh::WriteLiveColour(int k) {
    // Writes palette memory directly so that a change is seen at once. The palette copy is not
    // touched here; it follows when the colours are stored or restored.
    if (rowCursor == 11)
        EmuMapWrite16(kTextColourEntry, editBuffer[0]);
    else
        EmuMapWrite16(kWindowColourEntries + 2u * static_cast<uint32_t>(k), editBuffer[k]);
}

// The level stops at 0 and 31 instead of wrapping, and the other two components keep their bits.
// With colour 0x7FFF, component 1 and a delta of -4, the level becomes 27 and the colour 0x7F7F.
void cConfigMenu_Hh::ChangeComponent(int delta) {
    const int k = rowCursor == 12 ? colourIndex : 0;
    const int shift = 5 * component;
    int level = editBuffer[k] >> shift & 31;
    level += delta;
    level = level < 0 ? 0 : level > 31 ? 31 : level;
    editBuffer[k] = static_cast<uint16_t>((editBuffer[k] & ~(31 << shift)) | level << shift);
    WriteLiveColour(k);
    strings.DrawComponents(kMenuConfigTree, rowCursor, editBuffer[k]);
}

// Writes the edited colours both to data and to the palette copy, so that the page fades back in
// with them. Window colours go to entries 1 to 7, leaving entry 0 alone.
void cConfigMenu_Hh::StoreColours() {
    if (data == nullptr) return;
    if (rowCursor == 11) {
        data->SetTextColour(editBuffer[0]);
        palette[kPaletteTextEntry] = editBuffer[0];
    } else {
        for (int k = 0; k < 7; ++k) {
            data->SetWindowSetColour(colourSet, k, editBuffer[k]);
            palette[1 + k] = editBuffer[k];
        }
    }
}

// Takes the colours from data again, because by now both the buffer and palette memory may hold
// edited ones. Without data the text becomes white and the window colours black.
void cConfigMenu_Hh::RestoreColours() {
    if (rowCursor == 11) {
        editBuffer[0] = data != nullptr ? data->GetTextColour() : 0x7FFF;
        palette[kPaletteTextEntry] = editBuffer[0];
    } else {
        for (int k = 0; k < 7; ++k) {
            editBuffer[k] = data != nullptr ? data->GetWindowSetColour(colourSet, k) : 0;
            palette[1 + k] = editBuffer[k];
        }
    }
}

void cConfigMenu_Hh::ResetColours() {
    if (rowCursor == 11) {
        editBuffer[0] = 0x7FFF;
        palette[kPaletteTextEntry] = editBuffer[0];
    } else {
        for (int k = 0; k < 7; ++k) {
            // Entry 0 of the ROM palette is skipped: colour 0 is read at offset 2, colour 6 at
            // offset 14. The set stored in data stays as it is until A confirms.
            editBuffer[k] = static_cast<uint16_t>(MenuRomHalf(MenuWindowPalette(colourSet) + 2u * static_cast<uint32_t>(k + 1)));
            palette[1 + k] = editBuffer[k];
        }
    }
}

void cConfigMenu_Hh::TrackHiddenSequence(uint32_t held) {
    // At most one step is gained per frame, and a wrong direction does not set the progress back.
    // As held keys are compared, Up held for two frames meets the first two steps.
    if (hiddenProgress < kHiddenSequenceLength && DirectionOf(held) == kHiddenSequence[hiddenProgress]) ++hiddenProgress;
}

void cConfigMenu_Hh::ColourEditor(uint32_t pressed, uint32_t repeat, uint32_t held) {
    TrackHiddenSequence(held);
    const bool windowColours = rowCursor == 12;
    const int shown = windowColours ? colourIndex : 0;
    // The hold counters of Left and Right: the step is taken before this frame counts.
    const int leftStep = 1 << (holdLeft / 16);
    // The step doubles with every 16 frames of holding: 1 for counts 0 to 15, 2 from 16, 4 from
    // 32. From a count of 80 it is at least 32, which covers the whole range, and ChangeComponent
    // clamps the result.
    const int rightStep = 1 << (holdRight / 16);
    const bool leftHeld = (held & kMenuKeyLeft) != 0, rightHeld = (held & kMenuKeyRight) != 0;
    // Letting go, or pressing the opposite key as well, sets the counter to zero and the step back
    // to 1. The limit of 255 keeps it from wrapping round to a small step.
    holdLeft = leftHeld && !rightHeld ? static_cast<uint8_t>(holdLeft < 255 ? holdLeft + 1 : 255) : 0;
    holdRight = rightHeld && !leftHeld ? static_cast<uint8_t>(holdRight < 255 ? holdRight + 1 : 255) : 0;

    const uint32_t direction = repeat & kDirections;
    // The direction must be a single key; a diagonal changes neither the component nor its level.
    if (direction == kMenuKeyUp || direction == kMenuKeyDown) {
        Play(kSoundMove);
        component = Wrap(component, 3, direction == kMenuKeyDown ? 1 : -1);
    } else if (windowColours && (pressed & (kMenuKeyL | kMenuKeyR)) != 0 && (held & (kMenuKeyL | kMenuKeyR)) != (kMenuKeyL | kMenuKeyR)) {
        Play(kSoundMove);
        colourIndex = Wrap(colourIndex, 7, (pressed & kMenuKeyR) != 0 ? 1 : -1);
        strings.DrawComponents(kMenuConfigTree, rowCursor, editBuffer[colourIndex]);
    } else if (direction == kMenuKeyLeft) {
        ChangeComponent(-leftStep);
    } else if (direction == kMenuKeyRight) {
        ChangeComponent(rightStep);
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        // With the sequence complete, A loads the hidden colours and stays in the editor. They are
        // still unconfirmed: a further A stores them and B brings back the old ones.
        if (windowColours && hiddenProgress >= kHiddenSequenceLength) {
            for (int k = 0; k < 7; ++k) {
                editBuffer[k] = kConfigHhHiddenColours[k];
                palette[1 + k] = editBuffer[k];
                WriteLiveColour(k);
            }
            hiddenProgress = 0;
            strings.DrawColourEditor(kMenuConfigTree, rowCursor, editBuffer[colourIndex], true);
            return;
        }
        hiddenProgress = 0;
        // The fade out comes first, so that the change of colours and the redrawing of the page
        // are not seen. The fade in is left to Present, which first places the page's sprites and
        // queues its display.
        FadeOutPalette();
        StoreColours();
        DrawPages();
        fadeInPending_ = true;
        stateWord = kCfgPage2;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        hiddenProgress = 0;
        // Takes the same way out as A, but the colours are read back from data instead of being
        // stored.
        FadeOutPalette();
        RestoreColours();
        DrawPages();
        fadeInPending_ = true;
        stateWord = kCfgPage2;
    } else if ((pressed & kMenuKeySelect) != 0) {
        Play(kSoundMove);
        hiddenProgress = 0;
        ResetColours();
        strings.DrawColourEditor(kMenuConfigTree, rowCursor, editBuffer[shown], windowColours);
    }
}

// ---------------------------------------------------------------------------- command setup

void cConfigMenu_Hh::CommandSetup(uint32_t pressed, uint32_t repeat) {
    // setupChoice is 0 for choosing a member, 1 for resetting the commands and 2 for returning to
    // the page.
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        Play(kSoundMove);
        setupChoice = Wrap(setupChoice, 3, sideways == kMenuKeyRight ? 1 : -1);
    } else if ((pressed & kMenuKeyStart) != 0) {
        Play(kSoundMove);
        // Start moves the hand to the last choice; A is still needed to leave.
        setupChoice = 2;
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        if (setupChoice == 0) {
            memberCursor = 0;
            stateWord = kCfgMember;
        } else if (setupChoice == 1) {
            // Every member's commands back to its actor's own.
            for (int p = 0; p < 4; ++p) {
                const int member = PartyMember(p);
                uint8_t* record = member != kMenuNoCharacter && data != nullptr ? data->Record(member) : nullptr;
                // Empty positions and records whose first byte is 12 keep their commands.
                if (record == nullptr || record[0] == 12) continue;
                const ActorDataRef actor(record[0]);
                // Bytes 22 to 25 of a record hold its four commands in order. They are written
                // directly, so B does not bring the old order back.
                for (int c = 0; c < 4; ++c) record[22 + c] = static_cast<uint8_t>(actor.GetDefaultCommand(c));
            }
            strings.DrawCommandSetup(kMenuConfigTree, kMenuConfigCommandRow);
            setupChoice = 0;
        } else {
            DrawPages();
            stateWord = kCfgPage1;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        DrawPages();
        stateWord = kCfgPage1;
    }
}

void cConfigMenu_Hh::MemberChoice(uint32_t pressed, uint32_t repeat) {
    const uint32_t move = repeat & kDirections;
    if (move != 0) {
        Play(kSoundMove);
        // Positions form a 2 by 2 grid, so flipping bit 1 changes the row and bit 0 the column.
        // From position 3, Left goes to 2 and Up from there to 0. Moving past an edge comes out on
        // the other side.
        if ((move & (kMenuKeyUp | kMenuKeyDown)) != 0) memberCursor ^= 2;
        if ((move & (kMenuKeyLeft | kMenuKeyRight)) != 0) memberCursor ^= 1;
    } else if ((pressed & kMenuKeyA) != 0) {
        // The cursor can stand on an empty position, but A is refused there, so CommandOrder is
        // entered with a member present.
        if (PartyMember(memberCursor) == kMenuNoCharacter) {
            Refuse();
        } else {
            Play(kSoundMove);
            commandCursor = 0;
            marked = 0;
            stateWord = kCfgCommandOrder;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        memberCursor = 0;
        stateWord = kCfgCommandSetup;
    }
}

void cConfigMenu_Hh::CommandOrder(uint32_t pressed, uint32_t repeat) {
    const int member = PartyMember(memberCursor);
    // The pointer leads into the party data itself, so a swap takes effect at once, without a
    // later confirmation.
    uint8_t* record = member != kMenuNoCharacter && data != nullptr ? data->Record(member) : nullptr;
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        Play(kSoundMove);
        commandCursor = Wrap(commandCursor, 4, vertical == kMenuKeyDown ? 1 : -1);
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        // The first A marks a command and the second swaps it with the one under the cursor. A
        // second A on the marked command just removes the mark.
        if (marked == 0) {
            marked = 1;
            markedCommand = commandCursor;
        } else {
            if (commandCursor != markedCommand && record != nullptr) {
                const uint8_t t = record[22 + commandCursor];
                record[22 + commandCursor] = record[22 + markedCommand];
                record[22 + markedCommand] = t;
                strings.DrawCommandSetup(kMenuConfigTree, kMenuConfigCommandRow);
            }
            marked = 0;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        // B goes back in two stages: it first drops a mark, and without one it returns to the
        // member choice.
        if (marked != 0) {
            marked = 0;
        } else {
            commandCursor = 0;
            stateWord = kCfgMember;
        }
    }
}

// ---------------------------------------------------------------------------- prompt

void cConfigMenu_Hh::Prompt(uint32_t pressed, uint32_t repeat) {
    if ((repeat & (kMenuKeyUp | kMenuKeyDown)) != 0) {
        Play(kSoundMove);
        promptChoice ^= 1;
        strings.DrawPromptHelp(promptChoice);
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        // The choice is kept in the menu's own reading. In the first language Cleanup flips it, so
        // choice 0 is stored as 1.
        options[kMenuOptMessageScript] = static_cast<uint8_t>(promptChoice);
        EmuMapWrite8(kPromptByte, 0);
        if (data != nullptr) data->SetResultWord(0, 0);
        stateWord = kCfgLeavePrompt;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        // The option is left alone here, so the flips in Start and Cleanup cancel out and the
        // stored value stays the same.
        if (data != nullptr) data->SetResultWord(0, 255);
        stateWord = kCfgLeavePrompt;
    }
}

uint32_t MenuRunConfigHh(int prompt) { return MenuRunToEnd<cConfigMenu_Hh>(prompt); }
