// The cinematics' scene loop and their closing fade.
#include "game/demos/demo_scene_loop.h"

#include "game/demos/demo_frame.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/sky_island.h"
#include "game/demos/world_destruction.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/demos.h"

using namespace wram::demo;

namespace {

constexpr uint32_t kFadeOutFrames = 15;

}  // namespace

void DemoRunSceneLoop(void (*sceneStep)()) {
    for (;;) {
        const uint32_t state = kDemoSceneState.Get();
        // Bit 7 is tested only here, so the frame in which a step sets it still runs its tasks and
        // frame step.
        if (state & 0x80) break;
        EmuSetX((state << 1) & 0xFF);
        sceneStep();
        DemoRunTasks();
        DemoFrameStep();
    }
    DemoRunFadeOut();
}

void DemoRunFadeOut() {
    // The timer, not the task, ends the loop, so it is set first. DemoVBlank lowers it once per
    // pass: the first pass shows brightness 15 and leaves 14, the fifteenth shows 1 and leaves 0.
    kDemoFrameTimer.Set(kFadeOutFrames);
    DemoCreateTaskIn(0, kDemoFadeOutTag, &DemoFadeOutTask);
    while (kDemoFrameTimer.Get() != 0) {
        DemoRunTasks();
        DemoFrameStep();
    }
}

extern "C" {

void DemoSkyIslandLoop() { DemoRunSceneLoop(&DemoSkyIslandScene); }

void DemoWorldDestructionLoop() { DemoRunSceneLoop(&DemoWorldDestructionScene); }

void DemoFadeOutTask() {
    const uint32_t slot = EmuGetX();
    // The fade draws no sprite, so its position byte is free to hold the next brightness.
    const uint32_t step = kDemoTaskPosX + slot + 1;  // the high byte of its position word
    // A's low byte is 0 on the first run; raising the state keeps this start from repeating.
    if ((EmuGetA() & 0xFF) == 0) {
        EmuMapWrite8(kDemoTaskState + slot, EmuMapRead8(kDemoTaskState + slot) + 1);
        EmuMapWrite8(step, 15);
    }
    if (kDemoFrameTimer.Get() == 0) {
        kDemoBrightness.Set(0x80);
        scene::SetCarry(false);
        return;
    }
    kDemoBrightness.Set(EmuMapRead8(step));
    EmuMapWrite8(step, (EmuMapRead8(step) - 1) & 0xFF);
    scene::SetCarry(true);
}

}  // extern "C"
