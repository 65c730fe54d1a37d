#include "menus/handheld_menu.h"

#include <cstring>

#include "host/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_game_data.h"
#include "menus/menu_string.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "sound/sound_bridge.h"

namespace {
constexpr uint32_t kRunning = 0x01000000;
constexpr int kSoundRefused = 358;
}  // namespace

uint8_t* MenuHandheldTextTiles() {
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(kMenuTextBufferSize, 4));
    return tiles;
}

cHandheldMenu::~cHandheldMenu() {
    delete windowLayer;
    delete sprites;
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
    if ((stateWord & 0x8000) == 0) RunState(keys);
    WaitFrame(true);
    if (MenuGameData::IsTimerExpired(0)) stateWord = 0x8000;
    if ((stateWord & 0x8000) == 0) return kRunning;
    Cleanup();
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
    LoadWindowColours(data != nullptr ? data->GetOption(kMenuOptWindowPattern) : 0);
}

void cHandheldMenu::LoadWindowColours(int pattern) {
    const int set = MenuWindowSetOfPattern(pattern);
    for (int k = 0; k < 7; ++k) palette[1 + k] = data != nullptr ? data->GetWindowSetColour(set, k) : 0;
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
    SndPlaySoundById(kSoundRefused);
    PulseMosaic();
}
