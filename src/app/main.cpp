// QX7, the game program.
#include <SDL.h>

#include "app/app.h"

int main(int argc, char* argv[]) { return AppMain(argc, argv); }
