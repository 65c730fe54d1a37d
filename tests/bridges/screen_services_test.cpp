// The screens' services the bridges call: filled at start-up, they reach the screens'
// own functions; unfilled, a call ends the process and names itself.
#include <gtest/gtest.h>

#include "bridges/screen_services.h"

namespace screen_services_test {

namespace {

// Closing the play-time screen before the menus, the virtual pad's choice on the world
// map and the final picture's flash must never be skipped quietly: a call before the
// screens filled the services is a start-up fault.
TEST(EmuScreenServicesDeathTest, AnUnfilledServiceEndsTheProcessAndSaysWhich) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        void (*call)();
        const char* name;
    } cases[] = {
        {[] { EmuClosePlayTime(); }, "EmuScreenServices.closePlayTime"},
        {[] { (void)EmuFieldMenuIconIsActive(); }, "EmuScreenServices.fieldMenuIconIsActive"},
        {[] { EmuOpenStaffrollFlash(14, 255); }, "EmuScreenServices.openStaffrollFlash"},
        {[] { EmuCloseStaffrollFlash(); }, "EmuScreenServices.closeStaffrollFlash"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                EmuSetScreenServices(EmuScreenServices{});
                c.call();
            },
            c.name)
            << c.name;
    }
}

}  // namespace

}  // namespace screen_services_test
