// The state of the running program that the frame sets and the layers below it read.
#include "store/run_state.h"

extern "C" {

int32_t AppRunningFlag = 1;
int32_t AppFocusState = kAppFocusHeld;
int32_t AppQuitRequest = 0;
uint32_t AppDrawnFrameCounter = 0;

}  // extern "C"

namespace {

int g_playState = 0;

bool IsPlayState(int state) { return state == 0 || state == 1 || (state >= 3 && state <= 5); }

}  // namespace

extern "C" {

void AppSetPlayState(int state) {
    // 2 is not a state the host takes; setting the current one changes nothing.
    if (!IsPlayState(state) || state == g_playState) return;
    g_playState = state;
}

int AppGetPlayState() { return g_playState; }

}  // extern "C"
