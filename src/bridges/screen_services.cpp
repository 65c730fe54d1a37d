// The screens' services, reached through the hooks the screens fill at start-up.
#include "bridges/screen_services.h"

namespace {

// Constant initialization puts the hooks in place before any dynamic initializer runs, so services
// set during start-up cannot be overwritten by a later construction of this object.
constinit EmuScreenServices g_services;
// The hooks are listed by hand: one added to EmuScreenServices joins this list only when it is
// named here too.
const HookList kScreenServiceHooks{g_services, g_services.closePlayTime, g_services.fieldMenuIconIsActive,
                                   g_services.openStaffrollFlash, g_services.closeStaffrollFlash};

}  // namespace

void EmuSetScreenServices(const EmuScreenServices& services) { g_services = services; }

void EmuClosePlayTime() { g_services.closePlayTime(); }

int EmuFieldMenuIconIsActive() { return g_services.fieldMenuIconIsActive(); }

void EmuOpenStaffrollFlash(int n, int kind) { g_services.openStaffrollFlash(n, kind); }

void EmuCloseStaffrollFlash() { g_services.closeStaffrollFlash(); }
