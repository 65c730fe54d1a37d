// What the game program's start does before any screen is made, done once in every
// benchmark program before it runs: the upper layers fill the screen table and the hooks
// of the layout framework.
#include "host/app.h"

namespace {

const bool g_registered = (AppRegisterLayers(), true);

}  // namespace
