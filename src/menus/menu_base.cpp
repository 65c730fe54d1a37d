// The menu base and its gradation, fades, waits and touch guard.
#include "menus/menu_base.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "store/buttons.h"
#include "store/display.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "sound/sound_bridge.h"
#include "ui/ui_mgr.h"

extern "C" {
uint32_t MenuFieldMenuPriority = 0x800002;

void MenuResetUiState(int flag) {
    if (flag == 0) AppResetMenuRequest();
}
}

namespace {

constexpr uint32_t kDma0Source = 0x040000B0;
constexpr uint32_t kDma0Dest = 0x040000B4;
constexpr uint32_t kDma0Count = 0x040000B8;
constexpr uint32_t kDma0Control = 0x040000BA;
constexpr uint32_t kBldy = 0x04000054;
constexpr uint32_t kGradationDma = 0xA2400001;  // on, repeat, at each HBlank, 16-bit, fixed destination, 1 unit
constexpr uint32_t kDispstat = 0x04000004;
// Bounds the fade and sound waits, so one that never reports its end cannot hold the menu for
// good.
constexpr int kWaitLimit = 600;
constexpr uint32_t kGuardPriority = 0x8003E8;
constexpr int kSilent = 0xFFFFFF;
constexpr int kMenuSounds[] = {356, 358, 359, 360};

// Every menu's palettes and gradation blocks: one slot of arena storage (the BIOS copy,
// the tasks and DMA0 reach them by raw address). Menus coexist (a kept menu under the
// one running), so slots are reused, never freed, and made only when all are in use.
constexpr uint32_t kGradationTableBytes = 1024;
constexpr uint32_t kLineLevelBytes = 512;
// A slot holds two palettes, the gradation table and the line levels, 3584 bytes in this order.
// The constructors of cBase and cGradation cut it up the same way, so a size change has to fit
// both.
constexpr uint32_t kSlotBytes = 2 * kMenuPaletteBytes + kGradationTableBytes + kLineLevelBytes;

std::vector<uint8_t*>& FreeSlots() {
    static std::vector<uint8_t*> slots;
    return slots;
}

uint8_t* AcquireSlot() {
    std::vector<uint8_t*>& slots = FreeSlots();
    uint8_t* slot = nullptr;
    if (!slots.empty()) {
        slot = slots.back();
        slots.pop_back();
    } else {
        slot = EmuHostPtr(EmuArenaAlloc(kSlotBytes, 64));
    }
    // A reused slot still holds the last menu's colours and levels, so it is cleared every time.
    if (slot != nullptr) std::memset(slot, 0, kSlotBytes);
    return slot;
}

void SwitchDma0Off() {
    uint32_t control = EmuMapRead16(kDma0Control);
    // The two masks together clear the repeat, start timing and enable bits before the single
    // write: 0xA240 becomes 0x0040.
    control &= 0xC5FF;
    control &= 0x45FF;
    EmuMapWrite16(kDma0Control, control);
}

bool AnyMenuSoundPlaying() {
    for (int id : kMenuSounds)
        if (SndIsSoundPlaying(id) != 0) return true;
    return false;
}

}  // namespace

cBase::cBase() : slot_(AcquireSlot()) {
    // Without a slot the buffers stay null; the gradation and palette fade methods test for that
    // and do nothing to them.
    if (slot_ == nullptr) return;
    palette = reinterpret_cast<uint16_t*>(slot_);
    fadedPalette = reinterpret_cast<uint16_t*>(slot_ + kMenuPaletteBytes);
}

cBase::~cBase() {
    // The tasks may point into the slot, so they leave the queue before it returns to the pool.
    paletteTask.Unlink();
    regTask.Unlink();
    tasks.Clear();
    if (slot_ != nullptr) FreeSlots().push_back(slot_);
}

void cBase::OnVBlank() {
    SndUpdateWarble();
    if (waitFlag != 0) tasks.Run();
}

cGradation::cGradation(int requestValue) {
    if (palette != nullptr) {
        uint8_t* tail = SlotTail();
        gradationTable = reinterpret_cast<uint16_t*>(tail);
        lineLevel = reinterpret_cast<uint16_t*>(tail + kGradationTableBytes);
        // Copies 512 bytes, the 256 entries of the back half, over the front half that DMA0 reads.
        gradationTask.Set(gradationTable, gradationTable + 256, 512);
    }
    MenuResetUiState(requestValue);
    AppClearTouches();
}

cGradation::~cGradation() {
    // The slot goes back to the pool: a DMA0 left reading it would show the next menu's
    // data as brightness.
    if (gradationTable != nullptr && EmuMapRead32(kDma0Source) == EmuHostAddress(gradationTable)) {
        SwitchDma0Off();
        EmuMapWrite32(kDma0Source, 0);
    }
    // Done here because this task belongs to the derived class and is gone by the time the base
    // destructor runs.
    gradationTask.Unlink();
}

void cGradation::OnVBlank() {
    ++frameCount;
    MenuGameData::TickTimers();
    MenuGameData::TickPlayTime();
    RearmGradation();
    if (waitFlag != 0) tasks.Run();
}

void cGradation::RearmGradation() {
    // A DMA channel takes in its source address when its enable bit goes from 0 to 1, so it must
    // be off before it is set again. The count is written last, as its upper half switches the
    // channel on.
    SwitchDma0Off();
    if (gradationOn != 1 || gradationTable == nullptr) return;
    EmuMapWrite32(kDma0Source, EmuHostAddress(gradationTable));
    EmuMapWrite32(kDma0Dest, kBldy);
    EmuMapWrite32(kDma0Count, kGradationDma);
}

void cGradation::StartGradation() {
    gradationOn = 1;
    if (lineLevel != nullptr)
        for (int i = 0; i < 160; ++i) EmuStoreLe16(reinterpret_cast<uint8_t*>(lineLevel + i), 32 * i / 160);
    for (int n = 0; n < 32; ++n) levelValue[n] = static_cast<uint16_t>(n / 3);
    BuildGradation();
    EmuMapWrite16(kDispstat, EmuMapRead16(kDispstat) | 0x7800u);
    WaitFrame(true);
}

void cGradation::SetGradationRamp(int firstLine, int lineCount) {
    const int first = firstLine & 0xFF, count = lineCount & 0xFF;
    if (lineLevel == nullptr) return;
    for (int i = 0; i < count && first + i < 256; ++i)
        EmuStoreLe16(reinterpret_cast<uint8_t*>(lineLevel + first + i), 32 * i / count);
}

void cGradation::BuildGradation() {
    if (gradationTable == nullptr) return;
    for (int i = 0; i < 256; ++i) {
        // The mask keeps the index inside the 128 entries of levelValue. Writing to the back half
        // leaves the front one whole while DMA0 reads it.
        const int level = EmuLoadLe16(reinterpret_cast<const uint8_t*>(lineLevel + i)) & 127;
        EmuStoreLe16(reinterpret_cast<uint8_t*>(gradationTable + 256 + i), levelValue[level]);
    }
    // Built twice before a blank: the queued copy takes the newer table.
    if (!gradationTask.IsQueued()) tasks.Append(&gradationTask);
}

void cGradation::StopGradation() {
    gradationOn = 0;
    SwitchDma0Off();
    EmuMapWrite32(kDma0Source, 0);
    EmuMapWrite32(kDma0Dest, 0);
    EmuMapWrite16(kDma0Count, 0);
}

void cGradation::FadeInPalette() {
    if (palette == nullptr) return;
    for (int level = -32; level <= 0; level += 4) {
        MenuFadeColours(fadedPalette, palette, 512, level);
        paletteTask.Set(EmuMemory::Palette(), fadedPalette, kMenuPaletteBytes);
        if (!paletteTask.IsQueued()) tasks.Append(&paletteTask);
        // One step per frame: the copy has to reach the screen before fadedPalette is filled for
        // the next level.
        WaitFrame(true);
    }
}

void cGradation::FadeOutPalette() {
    if (palette == nullptr) return;
    // Takes the 256 words on screen as the starting point, which overwrites the composed colours
    // in palette.
    MenuHostCpuSet(EmuHostAddress(EmuMemory::Palette()), EmuHostAddress(palette), 256 | kEmuCpuSet32);
    for (int level = 0; level >= -32; level -= 4) {
        MenuFadeColours(fadedPalette, palette, 512, level);
        paletteTask.Set(EmuMemory::Palette(), fadedPalette, kMenuPaletteBytes);
        if (!paletteTask.IsQueued()) tasks.Append(&paletteTask);
        WaitFrame(true);
    }
}

void cGradation::WaitFadeFinished() {
    const uint16_t kept = auxWord1;
    for (int n = 0; n < kWaitLimit && GfxIsFadeFinished() == 0; ++n) WaitFrame(true);
    // Reached after the time limit too, so an unfinished fade is dropped.
    GfxCancelFade();
    auxWord1 = kept;
}

void cGradation::FadeInScreen(int colour, int frames) {
    GfxFadeIn(colour, frames);
    WaitFadeFinished();
}

void cGradation::FadeOutScreen(int colour, int frames) {
    GfxFadeOut(colour, frames);
    WaitFadeFinished();
}

void cGradation::FadeScreen(int direction, int steps) {
    if (direction == 0)
        FadeOutScreen(0, steps);
    else
        FadeInScreen(0, steps);
}

void cGradation::SetTitleText(int screen, const char* instance) {
    titleScreen = screen;
    // A name longer than 63 characters is cut, and null becomes an empty name.
    std::snprintf(titleInstance, sizeof titleInstance, "%s", instance != nullptr ? instance : "");
}

void cGradation::HideTitleText() {
    titleScreen = -1;
    titleInstance[0] = '\0';
}

void cGradation::WaitSoundEffects(bool disableGuardAfter) {
    const uint16_t kept = auxWord1;
    EnableTouchGuard();
    int n = 0;
    // Waits one frame before the first test, so a sound requested just before has time to start.
    do {
        WaitFrame(true);
    } while (++n < kWaitLimit && AnyMenuSoundPlaying());
    if (disableGuardAfter) DisableTouchGuard();
    auxWord1 = kept;
}

void cGradation::SetTouchGuard(int screen, const char* instance) {
    // Without a place for it no tap is made and guardTap stays -1, which turns the other guard
    // calls into no-ops.
    if (screen == -1 || instance == nullptr || instance[0] == '\0') return;
    guardScreen = screen;
    std::snprintf(guardName, sizeof guardName, "%s", instance);
    guardTap = UiAddTap(screen, guardName, -1, -1);
    UiSetTapPriority(screen, guardTap, kGuardPriority);
    UiSetTapSounds(screen, guardTap, kSilent, kSilent, kSilent);
    // The guard starts switched off, so taps reach the menu until a wait enables it.
    UiDisableTap(screen, guardTap);
}

void cGradation::EnableTouchGuard() {
    if (guardTap != -1) UiEnableTap(guardScreen, guardTap);
}

void cGradation::DisableTouchGuard() {
    if (guardTap != -1) UiDisableTap(guardScreen, guardTap);
}

void cGradation::RemoveTouchGuard() {
    if (guardTap != -1) UiRemoveTap(guardScreen, guardTap);
}
