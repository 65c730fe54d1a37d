// QX7, the game program.
//
// For now the program sets up the emulated machine and runs its reset; the host start
// (window, OpenGL context, frame loop, data files, saves) is not built yet, so the
// program reports what it cannot do and exits with a non-zero code.
#include <cstdio>

#include "common/pending_call.h"
#include "machine/cpu_state.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("QX7: setting up the emulated machine\n");
    EmuReset();
    std::printf("QX7: the game cannot run yet: the window, the frame loop, the data files and the\n"
                "     game's top routine are not built; %d calls reached unfinished parts (listed\n"
                "     above with [pending]).\n",
                static_cast<int>(PendingCallLog().size()));
    return 2;
}
