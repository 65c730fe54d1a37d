#include "menus/config_menu_hh.h"

#include <cstring>

#include "store/buttons.h"
#include "menus/menu_utils.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint32_t kDirections = kMenuKeyRight | kMenuKeyLeft | kMenuKeyUp | kMenuKeyDown;

constexpr int kSoundMove = 356;
constexpr uint32_t kTextColourEntry = 0x050001E2;  // background palette 15, colour 1
constexpr uint32_t kWindowColourEntries = 0x05000002;  // background palette 0, colours 1-7
constexpr uint32_t kPromptByte = 0x0200021F;
constexpr uint32_t kBg0VerticalOffset = 0x04000012;
constexpr int kWindowLayout = 7;
constexpr int kWindowRows = 13;
constexpr int kSlideFrames = 12;
constexpr int kPaletteTextEntry = 241;

// A held direction as one of eight (diagonals included), 0 for none.
enum Direction : int { kNone = 0, kUp, kUpRight, kRight, kDownRight, kDown, kDownLeft, kLeft, kUpLeft };
constexpr int kHiddenSequence[cConfigMenu_Hh::kHiddenSequenceLength] = {kUp,   kUp,    kDown,  kDown,    kLeft,
                                                                        kRight, kLeft, kRight, kUpRight};

int DirectionOf(uint32_t held) {
    const bool up = (held & kMenuKeyUp) != 0, down = (held & kMenuKeyDown) != 0;
    const bool left = (held & kMenuKeyLeft) != 0, right = (held & kMenuKeyRight) != 0;
    if (up && !down) return right && !left ? kUpRight : left && !right ? kUpLeft : kUp;
    if (down && !up) return right && !left ? kDownRight : left && !right ? kDownLeft : kDown;
    if (right && !left) return kRight;
    if (left && !right) return kLeft;
    return kNone;
}

int Wrap(int v, int count, int delta) {
    if (count <= 0) return 0;
    return ((v + delta) % count + count) % count;
}

void Play(int sound) { SndPlaySoundById(sound); }

// The text tiles and the canvases of the texts: arena storage, since the uploads copy
// them with raw addresses. One menu at a time uses them.
struct ConfigBuffers {
    uint8_t* menu;
    uint8_t* title;
    uint8_t* help;
    uint8_t* confirm;
    uint8_t* back;
    uint8_t* pages[2];
    uint8_t* magic;
};
constexpr uint32_t kRowBytes = 32 * 32;  // one row of 32 tiles
const ConfigBuffers& Buffers() {
    static const ConfigBuffers buffers = {
        MenuHandheldTextTiles(),                          EmuHostPtr(EmuArenaAlloc(kRowBytes, 4)),
        EmuHostPtr(EmuArenaAlloc(2 * kRowBytes, 4)),      EmuHostPtr(EmuArenaAlloc(kRowBytes, 4)),
        EmuHostPtr(EmuArenaAlloc(kRowBytes, 4)),          {EmuHostPtr(EmuArenaAlloc(15 * kRowBytes, 4)),
                                                           EmuHostPtr(EmuArenaAlloc(15 * kRowBytes, 4))},
        EmuHostPtr(EmuArenaAlloc(15 * kRowBytes, 4))};
    return buffers;
}

}  // namespace

const uint16_t kConfigHhHiddenColours[7] = {0x001F, 0x01FF, 0x03E0, 0x7FE0, 0x7C00, 0x7C1F, 0x7FFF};

cConfigMenu_Hh::cConfigMenu_Hh(int prompt) : prompt_(prompt) { stateWord = prompt != 0 ? kCfgPrompt : kCfgPage1; }

int cConfigMenu_Hh::PartyMember(int position) const {
    if (data == nullptr || position < 0 || position > 3) return kMenuNoCharacter;
    return data->GetPartyMember(position);
}

// ---------------------------------------------------------------------------- start and end

void cConfigMenu_Hh::Start() {
    BeginScreen();
    const ConfigBuffers& b = Buffers();
    if (b.menu != nullptr) std::memset(b.menu, 0, kMenuTextBufferSize);
    std::memset(editBuffer, 0, sizeof editBuffer);
    rowCursor = 0;
    for (int n = 0; n < kMenuOptionCount; ++n) options[n] = static_cast<uint8_t>(data != nullptr ? data->GetOption(n) : 0);
    // The message-display option reads the other way round in the first language.
    if (MenuLanguage() == 0) options[kMenuOptMessageScript] ^= 1;
    windowLayer->QueueBgControl();
    ShowWindowPattern(options[kMenuOptWindowPattern]);
    windowLayer->Setup(kWindowLayout, kWindowRows, 0, 0, true);
    MenuConfigCanvases canvases;
    canvases.menu = b.menu;
    canvases.titleBar = b.title;
    canvases.help = b.help;
    canvases.confirmHint = b.confirm;
    canvases.backHint = b.back;
    canvases.pages[0] = b.pages[0];
    canvases.pages[1] = b.pages[1];
    canvases.magicOrder = b.magic;
    strings.Init(b.menu, 15, 2);
    strings.SetCanvases(canvases);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    if (stateWord == kCfgPrompt)
        strings.DrawPrompt(promptChoice);
    else
        DrawPages();
    StartGradation();
    FadeInPalette();
}

void cConfigMenu_Hh::Cleanup() {
    FadeOutPalette();
    StopGradation();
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
}

// ---------------------------------------------------------------------------- pages

void cConfigMenu_Hh::DrawPages() { strings.DrawPages(kMenuConfigTree, rowCursor, options); }

void cConfigMenu_Hh::PlaceValueCursor() {
    const int row = rowCursor;
    cursorX = 104 + kMenuConfigTree.rows[row].step * value;
    cursorY = 32 + 9 * (row >= 9 ? row - 9 : row);
}

void cConfigMenu_Hh::StartSlide(int step) {
    slideStep = step;
    slideCounter = step > 0 ? 0 : kSlideFrames;
    stateWord = kCfgSlide;
}

void cConfigMenu_Hh::Slide() {
    slideCounter += slideStep;
    EmuMapWrite16(kBg0VerticalOffset, static_cast<uint32_t>(slideCounter * 8));
    if (slideCounter >= kSlideFrames) {
        slideCounter = kSlideFrames;
        stateWord = kCfgPage2;
    } else if (slideCounter <= 0) {
        slideCounter = 0;
        stateWord = kCfgPage1;
    }
}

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
        value = options[rowCursor];
        PlaceValueCursor();
        strings.DrawRowEdit(kMenuConfigTree, rowCursor, value, options);
        stateWord = kCfgEditPage1;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        stateWord = kCfgLeaveToMain;
    } else if ((pressed & (kMenuKeyL | kMenuKeyR)) != 0) {
        Play(kSoundMove);
        rowCursor = 9;
        slideCounter = kSlideFrames;
        EmuMapWrite16(kBg0VerticalOffset, kSlideFrames * 8);
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        stateWord = kCfgPage2;
    }
    if (stateWord == kCfgPage1 || stateWord == kCfgPage2) cursorY = 32 + 9 * (rowCursor >= 9 ? rowCursor - 9 : rowCursor);
}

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
            PlaceValueCursor();
            strings.DrawRowEdit(kMenuConfigTree, rowCursor, value, options);
            stateWord = kCfgEditPage2;
        } else if (rowCursor == 11 || rowCursor == 12) {
            component = 0;
            colourIndex = 0;
            hiddenProgress = 0;
            holdLeft = holdRight = 0;
            colourSet = MenuWindowSetOfPattern(options[kMenuOptWindowPattern]);
            if (rowCursor == 11)
                editBuffer[0] = static_cast<uint16_t>(EmuMapRead16(kTextColourEntry));
            else
                for (int k = 0; k < 7; ++k) editBuffer[k] = static_cast<uint16_t>(EmuMapRead16(kWindowColourEntries + 2u * k));
            cursorX = 16;
            cursorY = 48;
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
        EmuMapWrite16(kBg0VerticalOffset, 0);
        strings.DrawRowHelp(kMenuConfigTree, rowCursor);
        stateWord = kCfgPage1;
    }
    if (stateWord == kCfgPage1 || stateWord == kCfgPage2) cursorY = 32 + 9 * (rowCursor >= 9 ? rowCursor - 9 : rowCursor);
}

void cConfigMenu_Hh::ShowWindowPattern(int pattern) {
    if (windowLayer == nullptr) return;
    LoadWindowColours(pattern);
    windowLayer->SetPalette(&palette[1], 14, 1, false);
}

void cConfigMenu_Hh::EditValue(uint32_t pressed, uint32_t repeat, bool page2) {
    const int count = kMenuConfigTree.rows[rowCursor].valueCount;
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        Play(kSoundMove);
        value = static_cast<uint16_t>(Wrap(value, count, sideways == kMenuKeyRight ? 1 : -1));
        PlaceValueCursor();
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
        if (!page2 && rowCursor == 3 && value == 1) {
            setupChoice = 0;
            cursorX = 0;
            cursorY = 32;
            strings.DrawCommandSetup(kMenuConfigTree, nullptr);
            stateWord = kCfgCommandSetup;
        } else {
            DrawPages();
            stateWord = page2 ? kCfgPage2 : kCfgPage1;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        if (rowCursor == 10) {
            ShowWindowPattern(options[kMenuOptWindowPattern]);
            windowLayer->ComposeMap(kWindowLayout, 0, 0);
            windowLayer->UploadWindowTiles(0, 0, false);
        }
        DrawPages();
        stateWord = page2 ? kCfgPage2 : kCfgPage1;
    }
}

// ---------------------------------------------------------------------------- colour editor

void cConfigMenu_Hh::WriteLiveColour(int k) {
    if (rowCursor == 11)
        EmuMapWrite16(kTextColourEntry, editBuffer[0]);
    else
        EmuMapWrite16(kWindowColourEntries + 2u * static_cast<uint32_t>(k), editBuffer[k]);
}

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
            editBuffer[k] = static_cast<uint16_t>(MenuRomHalf(MenuWindowPalette(colourSet) + 2u * static_cast<uint32_t>(k + 1)));
            palette[1 + k] = editBuffer[k];
        }
    }
}

void cConfigMenu_Hh::TrackHiddenSequence(uint32_t held) {
    if (hiddenProgress < kHiddenSequenceLength && DirectionOf(held) == kHiddenSequence[hiddenProgress]) ++hiddenProgress;
}

void cConfigMenu_Hh::ColourEditor(uint32_t pressed, uint32_t repeat, uint32_t held) {
    TrackHiddenSequence(held);
    const bool windowColours = rowCursor == 12;
    const int shown = windowColours ? colourIndex : 0;
    // The hold counters of Left and Right: the step is taken before this frame counts.
    const int leftStep = 1 << (holdLeft / 16);
    const int rightStep = 1 << (holdRight / 16);
    const bool leftHeld = (held & kMenuKeyLeft) != 0, rightHeld = (held & kMenuKeyRight) != 0;
    holdLeft = leftHeld && !rightHeld ? static_cast<uint8_t>(holdLeft < 255 ? holdLeft + 1 : 255) : 0;
    holdRight = rightHeld && !leftHeld ? static_cast<uint8_t>(holdRight < 255 ? holdRight + 1 : 255) : 0;

    const uint32_t direction = repeat & kDirections;
    if (direction == kMenuKeyUp || direction == kMenuKeyDown) {
        Play(kSoundMove);
        component = Wrap(component, 3, direction == kMenuKeyDown ? 1 : -1);
        cursorX = 16;
        cursorY = 48 + 24 * component;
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
        FadeOutPalette();
        StoreColours();
        DrawPages();
        stateWord = kCfgPage2;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        hiddenProgress = 0;
        FadeOutPalette();
        RestoreColours();
        DrawPages();
        stateWord = kCfgPage2;
    } else if ((pressed & kMenuKeySelect) != 0) {
        Play(kSoundMove);
        hiddenProgress = 0;
        ResetColours();
        strings.DrawColourEditor(kMenuConfigTree, rowCursor, editBuffer[shown], windowColours);
    }
    if (windowColours) {
        cursorX = 8 * (colourIndex + 9);
    }
}

// ---------------------------------------------------------------------------- command setup

void cConfigMenu_Hh::CommandSetup(uint32_t pressed, uint32_t repeat) {
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        Play(kSoundMove);
        setupChoice = Wrap(setupChoice, 3, sideways == kMenuKeyRight ? 1 : -1);
    } else if ((pressed & kMenuKeyStart) != 0) {
        Play(kSoundMove);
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
                if (record == nullptr || record[0] == 12) continue;
                const ActorDataRef actor(record[0]);
                for (int c = 0; c < 4; ++c) record[22 + c] = static_cast<uint8_t>(actor.GetDefaultCommand(c));
            }
            strings.DrawCommandSetup(kMenuConfigTree, nullptr);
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
    if (stateWord == kCfgCommandSetup) {
        cursorX = 72 * setupChoice;
        cursorY = 32;
    }
}

void cConfigMenu_Hh::MemberChoice(uint32_t pressed, uint32_t repeat) {
    const uint32_t move = repeat & kDirections;
    if (move != 0) {
        Play(kSoundMove);
        if ((move & (kMenuKeyUp | kMenuKeyDown)) != 0) memberCursor ^= 2;
        if ((move & (kMenuKeyLeft | kMenuKeyRight)) != 0) memberCursor ^= 1;
    } else if ((pressed & kMenuKeyA) != 0) {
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
    if (stateWord == kCfgMember) {
        cursorX = 120 * (memberCursor & 1);
        cursorY = 60 + 56 * (memberCursor >> 1);
    }
}

void cConfigMenu_Hh::CommandOrder(uint32_t pressed, uint32_t repeat) {
    const int member = PartyMember(memberCursor);
    uint8_t* record = member != kMenuNoCharacter && data != nullptr ? data->Record(member) : nullptr;
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        Play(kSoundMove);
        commandCursor = Wrap(commandCursor, 4, vertical == kMenuKeyDown ? 1 : -1);
    } else if ((pressed & kMenuKeyA) != 0) {
        Play(kSoundMove);
        if (marked == 0) {
            marked = 1;
            markedCommand = commandCursor;
        } else {
            if (commandCursor != markedCommand && record != nullptr) {
                const uint8_t t = record[22 + commandCursor];
                record[22 + commandCursor] = record[22 + markedCommand];
                record[22 + markedCommand] = t;
                strings.DrawCommandSetup(kMenuConfigTree, nullptr);
            }
            marked = 0;
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        if (marked != 0) {
            marked = 0;
        } else {
            commandCursor = 0;
            stateWord = kCfgMember;
        }
    }
    if (stateWord == kCfgCommandOrder) {
        cursorX = (memberCursor & 1) != 0 ? 144 : 24;
        cursorY = 66 + 8 * (commandCursor + 7 * (memberCursor >> 1));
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
        options[kMenuOptMessageScript] = static_cast<uint8_t>(promptChoice);
        EmuMapWrite8(kPromptByte, 0);
        if (data != nullptr) data->SetResultWord(0, 0);
        stateWord = kCfgLeavePrompt;
    } else if ((pressed & kMenuKeyB) != 0) {
        Play(kSoundMove);
        if (data != nullptr) data->SetResultWord(0, 255);
        stateWord = kCfgLeavePrompt;
    }
    cursorY = 60 + 24 * promptChoice;
}

uint32_t MenuRunConfigHh(int prompt) { return MenuRunToEnd<cConfigMenu_Hh>(prompt); }
