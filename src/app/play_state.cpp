// The host play state that the title presentation and the configuration widget's music
// player set.
#include "app/frame.h"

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
