// The ending's entry and its loop.
#include "game/ending/ending_run.h"

#include "bridges/scene_floor.h"
#include "bridges/screen_setup.h"
#include "game/ending/ending_display.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_scene_machine.h"
#include "game/ending/ending_staff.h"
#include "game/ending/ending_startup.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "game/ending/scene_registers.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/ending_fog.h"
#include "render/field_picture.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"
#include "render/texture_slots.h"
#include "screens/staffroll_flash.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// Plays the ending from its entry to its return. EndRunEnding saves the registers and a work
// block, prepares display, tasks and video memory, and takes the first scene from the menu
// operand; after the loop it puts the saved state back. EndRunEndingLoop then runs scene, tasks
// and frame step once per pass until the scene index is 0xFF.
constexpr uint32_t kWramPortBank = 0x03007183;
constexpr int kFloorSlots[] = {160, 161};
constexpr int kFirstPictureSlot = 162;
constexpr int kPictureSlots = 32;

}  // namespace

extern "C" {

uint8_t EndFloorActive = 0;
uint8_t EndLineTableFlag = 1;

void EndRunEnding() {
    scene::PushRegisters();
    scene::SetDataBank(0);
    emu::CallNative(EmuSetupEndingScreen);
    cEndingStaff::Open();
    // EndUploadPalette, EndFadePaletteRow and EndClearScrollWords read their zero from this word,
    // so it must be set before they run.
    wram::kZeroWord.Set(0);
    EmuMapWrite8(kWramPortBank, 0x7E);
    EndResetWork();
    emu::CallNative(GfxResetColorEffects);
    kEndRiserDelay.Set(300);
    kEndCreditPaletteSet.Set(0);
    EndClearVramTransfers();
    EndBlankAndStopDisplay();
    EndSetStartRegisters();
    emu::CallNative(FldSetUpButtonMap);
    EndInitTasks();
    EndClearVideoMemory();
    EndSaveWorkBlock();
    kEndSceneIndex.Set(wram::kMenuOperand.Get());
    EndRunEndingLoop();
    EndRestoreWorkBlock();
    EndBlankAndStopDisplay();
    cEndingStaff::Close();
    scene::PullRegisters();
}

void EndRunEndingLoop() {
    EmuEndingFloor.state = 0;
    for (;;) {
        const uint32_t index = kEndSceneIndex.Get();
        // The test comes before the scene step, so the pass in which a scene stores 0xFF still
        // runs its tasks and its frame step.
        if (index == 0xFF) break;
        // X is a byte offset in steps of two: scene 3 gives 6.
        EmuSetX(index * 2);
        EndRunScene();
        EndRunTasks();
        EndFrameStep();
        GfxStepEndingFog();
        UiStaffrollFlashHoldEnd();
    }
    if (EndFloorActive == 1) {
        // The floor goes before the texture slots it was set up with, then the object pictures'
        // slots follow.
        GfxDestroyMode7Floor();
        for (int slot : kFloorSlots) GfxReleaseTextureSlot(slot);
        for (int i = 0; i < kPictureSlots; ++i) GfxReleaseTextureSlot(kFirstPictureSlot + i);
        EndFloorActive = 0;
        GfxSetMode7FloorEnabled(0);
        // One more frame is stepped with the floor switched off, before the caller blanks the
        // display.
        EndFrameStep();
    }
    UiStaffrollFlashClose();
    GfxDestroyEndingFog();
    EndLineTableFlag = 1;
}

}  // extern "C"
