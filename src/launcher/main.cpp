// QX7_Launcher, the settings dialog that starts the game program.
#include <SDL.h>

#include "launcher/launcher_main.h"

int main(int argc, char* argv[]) {
    SDL_SetMainReady();
    return LauncherMain(argc, argv);
}
