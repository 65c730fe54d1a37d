// What the game program's start does before anything runs, done once in every benchmark
// program before it runs: the upper layers fill the machine core's hooks, the screen
// table and the hooks of the layout framework.
#include "app/app.h"

namespace {

const bool g_registered = (AppRegisterLayers(), true);

}  // namespace
