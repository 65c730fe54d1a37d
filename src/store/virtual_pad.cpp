// The on-screen virtual pad, without a pad screen: flags and positions only.
#include "store/virtual_pad.h"

#include <cmath>

#include "store/display.h"

namespace {

constexpr AppVirtualPadStateRecord kStartState = {
    .screen = nullptr, .handle = -1, .hideCountdown = 0, .visible = 1, .active = 0,
    .slot0Flag = 0,    .dragX = 0,   .dragY = 0,         .downX = 0,   .downY = 0,
};

}  // namespace

extern "C" {

AppVirtualPadStateRecord AppVirtualPadState = kStartState;

void AppEnableVirtualPad() { AppVirtualPadState.active = 1; }

void AppDisableVirtualPad() {
    AppVirtualPadState.active = 0;
    AppVirtualPadState.hideCountdown = 0;
    // With a pad screen the drag would be dropped and the stick mode reset here; no
    // screen is ever created, so there is no stick to reset.
}

int AppShowVirtualPad(int /*show*/) {
    // Showing and hiding work on the pad screen, which this program never creates.
    return 0;
}

void AppSetVirtualPadFlag(int flag) { AppVirtualPadState.slot0Flag = flag != 0 ? 1 : 0; }

int AppIsVirtualPadTap() {
    int moveX = kAppTouchNone, moveY = kAppTouchNone;
    AppGetTouchDrag(0, &moveX, &moveY);
    const double dx = static_cast<double>(AppVirtualPadState.downX) - moveX;
    const double dy = static_cast<double>(AppVirtualPadState.downY) - moveY;
    return std::sqrt(dx * dx + dy * dy) < kAppVirtualPadTapDistance ? 1 : 0;
}

void AppUpdateVirtualPad(int /*state*/, int /*x*/, int /*y*/) {
    // Moving the pad to the touch and driving its stick need the pad screen, which this
    // program never creates: nothing to do.
}

}  // extern "C"

void AppResetVirtualPad() { AppVirtualPadState = kStartState; }
