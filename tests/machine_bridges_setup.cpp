// Every test program drives the machine connected as the game program connects it: the
// hooks of the machine core are filled before main, before any test runs.
#include "bridges/machine_bridges.h"

namespace {
[[maybe_unused]] const bool g_machineBridgesInstalled = [] {
    InstallMachineBridges();
    return true;
}();
}  // namespace
