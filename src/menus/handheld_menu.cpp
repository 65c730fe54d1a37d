/*
 * Steps a handheld-style menu one frame at a time and supplies the screen set-up, list scrolling,
 * sprite and cursor-memory helpers its states use. The first Step runs Start; each frame then
 * reads the keys, lets RunState act on stateWord and waits one frame. Bit 15 of stateWord ends the
 * menu: Cleanup runs and the end word goes to the runner. BeginScreen must come before the helpers
 * that draw, since it makes the window layer and the sprites and points both at one task list and
 * palette buffer.
 */
#include "menus/handheld_menu.h"

#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_string.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "sound/sound_bridge.h"

namespace {
constexpr uint32_t kRunning = 0x01000000;
constexpr int kSoundRefused = 358;
}  // namespace

uint8_t* MenuHandheldTextTiles() {
    // Allocated on the first call and kept from then on, so a menu may find the text of the one
    // before it here.
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(kMenuTextBufferSize, 4));
    return tiles;
}

cHandheldMenu::~cHandheldMenu() {
    delete windowLayer;
    delete sprites;
}

uint32_t cHandheldMenu::Step(const MenuHhStepRecord& record) {
    if (started == 0) {
        // The pointer is kept, not a copy, so the tree must outlive the menu. Records handed in
        // after the first frame are ignored.
        optionTree = const_cast<MenuParamNode*>(record.params);
        rowCursor = record.listCursor;
    }
    return Step();
}

uint32_t cHandheldMenu::Step() {
    if (started == 0) {
        started = 1;
        Start();
    }
    MenuKeys keys;
    keys.repeat = AppUpdateKeyRepeat();
    if (const KeyRepeatState* state = AppGetKeyRepeatState()) {
        keys.pressed = state->pressed;
        keys.held = state->held;
    }
    // A Start that already set bit 15 skips its state but still gets one frame wait before
    // Cleanup.
    if ((stateWord & 0x8000) == 0) RunState(keys);
    WaitFrame(true);
    if (EndsOnTimer() && MenuGameData::IsTimerExpired(0)) stateWord = 0x8000;
    if ((stateWord & 0x8000) == 0) return kRunning;
    Cleanup();
    // stateWord 0x8003 becomes 0x0203, and the answer 0x02030000 plus operand. The runners stop on
    // a top byte of 0x02, so an ending state must keep bits 8 and 10 to 14 clear.
    return (static_cast<uint32_t>((stateWord & 0x7DFF) | 0x200) << 16) | operand;
}

void cHandheldMenu::BeginScreen() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    windowLayer = new MenuWindowLayer();
    sprites = new cAobAnmSys();
    windowLayer->taskList = sprites->taskList = &tasks;
    windowLayer->paletteBuffer = sprites->paletteBuffer = palette;
    data = MenuGameData::Get();
    // Needs data and windowLayer set above: it reads the colours from one and writes the style to
    // the other.
    LoadWindowColours(data != nullptr ? data->GetOption(kMenuOptWindowPattern) : 0);
}

void cHandheldMenu::LoadWindowColours(int pattern) {
    const int set = MenuWindowSetOfPattern(pattern);
    for (int k = 0; k < 7; ++k) palette[1 + k] = data != nullptr ? data->GetWindowSetColour(set, k) : 0;
    // The raw pattern is kept as the style: pattern 12 takes the colours of set 0 but stays style
    // 12.
    if (windowLayer != nullptr) windowLayer->windowStyle = static_cast<uint8_t>(pattern);
}

void cHandheldMenu::ReleaseObjects() {
    if (sprites != nullptr) {
        sprites->ClearObjects();
        sprites->taskList = nullptr;
        sprites->paletteBuffer = nullptr;
    }
    if (windowLayer != nullptr) {
        windowLayer->taskList = nullptr;
        windowLayer->paletteBuffer = nullptr;
    }
}

void cHandheldMenu::EndScreen() {
    FadeOutPalette();
    StopGradation();
    ReleaseObjects();
    cInterrupt::SetCurrent(previousInterrupt);
}

void cHandheldMenu::Refuse() {
    // PulseMosaic waits ten frames, so the caller goes on ten frames later.
    SndPlaySoundById(kSoundRefused);
    PulseMosaic();
}

void cHandheldMenu::StartScreen(const cReg16SetTask::Record* registers, int count) {
    StartGradation();
    regTask.records = registers;
    regTask.count = static_cast<uint8_t>(count);
    if (registers != nullptr && count > 0 && !regTask.IsQueued()) tasks.Append(&regTask);
    FadeInPalette();
}

void cHandheldMenu::ShiftListCanvas(cDma32CpyTask& task, uint32_t canvas, uint32_t scratch, uint32_t shiftBytes,
                                    uint32_t clearBytes, bool down) {
    constexpr uint32_t kRowBytes = 32 * 32;
    const auto vram = [](uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); };
    // The copy to scratch must come before the clear, which wipes part of its source. Going down
    // with shiftBytes 5120, bytes 1024 to 6143 are saved and return to 0 to 5119 at the VBlank,
    // while the clear starts at 5120.
    std::memmove(vram(scratch), vram(down ? canvas + kRowBytes : canvas), shiftBytes);
    task.Set(vram(down ? canvas : canvas + kRowBytes), vram(scratch), shiftBytes);
    std::memset(vram(down ? canvas + shiftBytes : canvas), 0, clearBytes);
    if (!task.IsQueued()) tasks.Append(&task);
}

void cHandheldMenu::FinishListFrame(const MenuKeys& keys, cMenuString& texts, cDma32CpyTask& listUpload) {
    if (sprites != nullptr) {
        if ((keys.held & kMenuKeyL) != 0) sprites->objects[16].player.playFlags |= 1;
        if ((keys.held & kMenuKeyR) != 0) sprites->objects[17].player.playFlags |= 1;
    }
    texts.MarkForUpload();
    texts.FlushUpload(&tasks);
    if (!listUpload.IsQueued()) tasks.Append(&listUpload);
    if (sprites != nullptr) sprites->BuildOam(frameCount);
}

void cHandheldMenu::PlaceObject(int entry, int x, int y) {
    if (sprites == nullptr || entry < 0 || entry >= cAobAnmSys::kObjects) return;
    cAobAnmSys::Object& o = sprites->objects[entry];
    o.used = 1;
    o.x = static_cast<int16_t>(x);
    o.y = static_cast<int16_t>(y);
}

void cHandheldMenu::HideObject(int entry) {
    if (sprites != nullptr && entry >= 0 && entry < cAobAnmSys::kObjects) sprites->objects[entry].used = 0;
}

void cHandheldMenu::SetObjectBlink(int entry, bool blink) {
    if (sprites == nullptr || entry < 0 || entry >= cAobAnmSys::kObjects) return;
    uint16_t& flags = sprites->objects[entry].player.playFlags;
    flags = static_cast<uint16_t>(blink ? flags | cAobAnmSys::kBlink : flags & ~cAobAnmSys::kBlink);
}

bool cHandheldMenu::CursorMemoryOn() const { return data != nullptr && data->GetOption(kMenuOptCursorMemory) == 1; }

int cHandheldMenu::Remembered(int n) const {
    return data != nullptr && n >= 0 && n < kMenuCursorMemorySize ? data->CursorMemory()[n] : 0;
}

void cHandheldMenu::Remember(int n, int value) {
    if (CursorMemoryOn() && n >= 0 && n < kMenuCursorMemorySize) data->CursorMemory()[n] = static_cast<uint8_t>(value);
}
