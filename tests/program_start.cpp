// What the game program's start does before any screen is made, done once in every test
// program before its tests run: the upper layers fill the screen table and the hooks of
// the layout framework.
#include "host/app.h"

namespace program_start {

namespace {

const bool g_registered = (AppRegisterLayers(), true);

}  // namespace

}  // namespace program_start
