// Connects the machine core to the layers above it.
#pragma once

// Fills the machine core's hooks (machine/machine_hooks.h) with the host frame, the
// sound bridge, the renderer, the field, the framework's screens and menus, and sets the
// game's top routine. The program calls it first thing at start; every test and
// benchmark program calls it before main, so that the machine they drive reaches the
// same code as the program's. Calling it again sets the same hooks again.
void InstallMachineBridges();
