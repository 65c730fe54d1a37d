// The ending's scene table and its dispatch.
#include "game/ending/ending_scene_machine.h"

#include <array>

#include "bridges/scene_floor.h"
#include "game/ending/ending_backdrop_hdma.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_scene_tasks.h"
#include "game/ending/ending_shots.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Plus1 adds to the index word as it stands after the work has run, while To replaces it. Keep
// leaves the index to the work itself.
enum class Next : uint8_t { Keep, Plus1, To };
enum class Work : uint8_t {
    None,
    Shot,            // the scene's own shot work
    FadeOut,         // closing chain A: the brightness goes down
    Walkers,         // four walkers on the grassland
    WalkerBody,      // the walker's body run with the scene's X
    ZoomBody,        // the airship camera's body run with the scene's X
    CreditPalettes,  // rows 0 and 9 fade in
    RowsToBlack,     // rows 1, 2 and 0 fade to black
};
constexpr uint8_t kNoEffect = 0xFF;

// The wait and the next scene take effect after the work, so a wait stored here delays the scene
// that follows and not the one that stores it.
struct Scene {
    // While this is set and the scene wait is not 0, the step returns before any work, so the work
    // of a guarded scene runs once, when the wait has run out.
    bool guard = false;
    Next next = Next::Keep;
    uint8_t to = 0;
    // Signed, so that -1 can mean "leave the wait alone" while 0 stays a value that can be stored.
    int16_t wait = -1;  // frames stored into the scene wait; -1 none
    Work work = Work::None;
    bool shotStart = false;
    uint8_t effect = kNoEffect;  // line kind after the shot start
};

// Scene 4 stores next scene 3 and wait 120. Scene 3 sits out the 120 and goes to 0 without a new
// wait, so scene 0 acts on its first step, starts the fade-out and stores 15. Scene 1 sits that
// out and stores kEndSceneOver.
constexpr Scene Waits(Next next, uint8_t to, int16_t wait, Work work = Work::None) {
    return {true, next, to, wait, work};
}
// No guard: the shot is built on the first step that reaches it. Its wait is the time the shot
// stands, since the scene after it is the one that holds until 0.
constexpr Scene ShotStart(Next next, uint8_t to, int16_t wait, uint8_t effect = kNoEffect) {
    return {false, next, to, wait, Work::Shot, true, effect};
}
// Neither index nor wait is touched, so the work repeats on each step until it, or something it
// calls, moves the index on.
constexpr Scene EveryFrame(Work work) { return {false, Next::Keep, 0, -1, work}; }

constexpr std::array<Scene, kEndSceneCount> BuildTable() {
    std::array<Scene, kEndSceneCount> t{};
    const Scene cloudFloor = ShotStart(Next::Plus1, 0, 960);
    const Scene seaFog = ShotStart(Next::Plus1, 0, 1200, 16);
    const Scene grassFog = ShotStart(Next::To, 3, 2220, 16);
    t[0] = Waits(Next::To, 1, 15, Work::FadeOut);
    t[1] = t[18] = t[19] = Waits(Next::To, kEndSceneOver, -1);
    t[2] = ShotStart(Next::Plus1, 0, 240);
    t[3] = Waits(Next::To, 0, -1);
    t[4] = ShotStart(Next::To, 3, 120);
    t[5] = ShotStart(Next::To, 3, 540, 1);
    t[6] = t[7] = t[8] = EveryFrame(Work::Shot);
    // SharesCloudFloor in ending_shots.cpp lists the same scenes, and the two must agree. A scene
    // added only here would start a fade-in without having its picture built.
    for (int i : {9, 37, 38, 39, 44, 49, 54, 55, 57, 58, 59, 78, 107, 108, 109}) t[i] = cloudFloor;
    for (int first : {84, 94, 114, 124})
        for (int i = first; i < first + 6; ++i) t[i] = cloudFloor;
    t[10] = Waits(Next::Plus1, 0, 2160, Work::Shot);
    t[11] = Waits(Next::To, 3, 120, Work::Shot);
    t[12] = ShotStart(Next::Plus1, 0, 1080);
    t[13] = Waits(Next::To, 0, 720, Work::Shot);
    t[14] = t[15] = t[16] = seaFog;
    t[17] = Waits(Next::To, 3, 1800, Work::Shot);
    t[20] = ShotStart(Next::Plus1, 0, 1200, 16);
    t[21] = Waits(Next::To, 3, 1800, Work::Walkers);
    t[22] = t[23] = EveryFrame(Work::WalkerBody);
    t[24] = ShotStart(Next::To, 3, 3600);
    t[25] = t[26] = t[27] = t[28] = grassFog;
    t[29] = t[30] = t[31] = EveryFrame(Work::Shot);
    t[32] = EveryFrame(Work::Shot);  // the airship shot steps on and starts itself
    t[33] = Waits(Next::To, 0, 120, Work::RowsToBlack);
    t[34] = t[35] = t[36] = EveryFrame(Work::ZoomBody);
    // Credit shot openers: they run at once, whatever wait the scene before left, and set
    // their wait and next scene themselves around the frame they show at brightness 1.
    for (int i : {40, 45, 50, 60, 64, 70, 74, 80, 90, 100, 110, 120, 130, 135}) t[i] = EveryFrame(Work::Shot);
    for (int i : {41, 51, 61, 65, 71, 81, 91, 101, 111, 121, 131}) t[i] = Waits(Next::Plus1, 0, 240, Work::CreditPalettes);
    t[42] = Waits(Next::Plus1, 0, 240, Work::Shot);
    for (int i : {52, 62, 66, 72, 102, 122, 132, 137}) t[i] = Waits(Next::Plus1, 0, 360, Work::Shot);
    t[112] = Waits(Next::Plus1, 0, 300, Work::Shot);
    t[82] = t[92] = Waits(Next::Plus1, 0, 360);
    t[46] = Waits(Next::Plus1, 0, 480);
    t[47] = t[75] = t[136] = Waits(Next::Plus1, 0, 240);
    // These credit chains share one tail: scene 56 waits out the 120 stored here, fades sprite row
    // 8, stores 60 and passes to scene 1, which ends the run.
    for (int i : {43, 63, 48, 53, 73, 83}) t[i] = Waits(Next::To, 56, 120, Work::Shot);
    for (int i : {79, 123, 93, 106, 113, 138}) t[i] = Waits(Next::To, 56, 60, Work::Shot);
    t[56] = Waits(Next::To, 1, 60, Work::Shot);
    // The chain from 64 takes a longer way than most: 65, 66, 67, 68, 69, then 79 and the shared
    // tail at 56. The one from 100 runs on through 103, 104, 105 and 106 to 56.
    t[67] = t[103] = Waits(Next::Plus1, 0, 180, Work::Shot);
    t[68] = t[104] = Waits(Next::Plus1, 0, 180, Work::Shot);
    t[69] = Waits(Next::To, 79, 120, Work::Shot);
    t[105] = Waits(Next::Plus1, 0, 180, Work::Shot);
    // The wait of 1 lets scene 77 follow almost at once. It stores the 540 for which the row faded
    // in here stays up before scene 56 fades it out.
    t[76] = Waits(Next::Plus1, 0, 1, Work::Shot);
    t[77] = Waits(Next::To, 56, 540);
    t[133] = Waits(Next::Plus1, 0, 120, Work::Shot);
    t[134] = Waits(Next::To, 1, 120, Work::Shot);
    return t;
}

// Evaluated at compile time, so a scene number outside the array in BuildTable stops the build.
constexpr std::array<Scene, kEndSceneCount> kScenes = BuildTable();

constexpr uint16_t kFadeOutTag = 0xFAD0;
// Where the scene puts its four walkers (pixel x, y).
constexpr uint8_t kWalkerPlaces[4][2] = {{0, 80}, {24, 64}, {64, 104}, {16, 72}};

// The index picks the shot work. The raw X value is needed only by the two task bodies, which read
// their slot from X.
void RunWork(Work work, uint32_t index, uint32_t x) {
    switch (work) {
        case Work::None: break;
        case Work::Shot: EndRunShotWork(index); break;
        case Work::FadeOut:
            // EndCreateTask takes its arguments from registers: the group in A, the tag in Y and
            // the body in EmuContinuation, so the three are set before the call.
            EmuSetA(0);
            EmuSetY(kFadeOutTag);
            EmuContinuation = &EndBrightnessDownTask;
            EndCreateTask();
            break;
        case Work::Walkers:
            for (const auto& place : kWalkerPlaces) {
                EndStartPathSprite();
                const uint32_t slot = EmuGetX();
                // With no free slot X is 0xFFFF, and adding it to the field addresses would write
                // far outside the task's fields. That walker is left out and the loop goes on with
                // the next place.
                if (slot == kNoTaskSlot) continue;
                EmuMapWrite8(kEndTaskPosX + slot + 1, place[0]);
                EmuMapWrite8(kEndTaskPosY + slot + 1, place[1]);
            }
            break;
        case Work::WalkerBody:
            // The body uses X as its slot offset; here that is the scene's own value, 44 in scene
            // 22.
            EmuSetX(x);
            EndPathSpriteTask();
            break;
        case Work::ZoomBody:
            EmuSetX(x);
            EndZoomOutTask();
            break;
        case Work::CreditPalettes: EndStartRow0And9Fades(); break;
        case Work::RowsToBlack:
            EndFadeRowsToBlackB();
            EndFadeRowToBlackC();
            break;
    }
}

}  // namespace

extern "C" {

// The order is guard, work, index, wait, fade-in, line kind. The table entry is picked before the
// work runs, so a work that changes the scene index does not change which entry finishes the step.
void EndRunScene() {
    const uint32_t x = EmuGetX();
    uint32_t index = (x / 2) & 0xFF;
    // X = 0x114 gives 138, the last scene. X = 0x1FE gives 255, past the table, and is run as
    // scene 0.
    if (index >= kEndSceneCount) index = 0;
    const Scene& s = kScenes[index];
    if (s.guard && kEndSceneWait.Get() != 0) return;
    // Openers and the airship shot write the index and the wait in here. Their entries hold Keep
    // and -1, so the lines below leave those values as they are.
    RunWork(s.work, index, x);
    switch (s.next) {
        case Next::Keep: break;
        case Next::Plus1: kEndSceneIndex.Set(kEndSceneIndex.Get() + 1); break;
        case Next::To: kEndSceneIndex.Set(s.to); break;
    }
    if (s.wait >= 0) kEndSceneWait.Set(static_cast<uint32_t>(s.wait));
    if (s.shotStart) EndStartFadeIn();
    // This must follow EndStartFadeIn, which resets the line tables to kind 0 and would wipe out
    // an earlier value.
    if (s.effect != kNoEffect) EmuEndingFloor.state = s.effect;
}

}  // extern "C"
