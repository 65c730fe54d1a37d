// The screens' services, reached through the hooks the screens fill at start-up.
#include "bridges/screen_services.h"

#include <cstdio>
#include <cstdlib>

namespace {

EmuScreenServices g_services{};

// A service called before the screens filled it: nothing sensible can run on.
[[noreturn]] void Unfilled(const char* name) {
    std::fprintf(stderr, "[emu] %s called before the screens filled their services (AppRegisterLayers)\n", name);
    std::abort();
}

}  // namespace

void EmuSetScreenServices(const EmuScreenServices& services) { g_services = services; }

void EmuClosePlayTime() {
    if (g_services.closePlayTime == nullptr) Unfilled("EmuClosePlayTime");
    g_services.closePlayTime();
}

int EmuFieldMenuIconIsActive() {
    if (g_services.fieldMenuIconIsActive == nullptr) Unfilled("EmuFieldMenuIconIsActive");
    return g_services.fieldMenuIconIsActive();
}

void EmuOpenStaffrollFlash(int n, int kind) {
    if (g_services.openStaffrollFlash == nullptr) Unfilled("EmuOpenStaffrollFlash");
    g_services.openStaffrollFlash(n, kind);
}

void EmuCloseStaffrollFlash() {
    if (g_services.closeStaffrollFlash == nullptr) Unfilled("EmuCloseStaffrollFlash");
    g_services.closeStaffrollFlash();
}
