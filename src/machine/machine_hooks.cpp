// The hooks into the layers above the machine core.
#include "machine/machine_hooks.h"

constinit EmuUpperHooks EmuUpper;
