// View geometry, the display set-up and the touch slots.
#include "store/display.h"

#include <GL/glew.h>

#include <cstdio>

#include "store/buttons.h"
#include "store/settings.h"

namespace {

// ---- view geometry ----------------------------------------------------------------------

int32_t g_windowWidth = 0;
int32_t g_windowHeight = 0;
// The drawn 3:2 area inside the window. AppComputeViewSize derives it from the window size, so a
// changed window size has no effect on it until that runs again.
int32_t g_viewWidth = 0;
int32_t g_viewHeight = 0;

// ---- touch slots ------------------------------------------------------------------------

struct TouchEvent {
    int32_t type;
    float x;
    float y;
};

// A fixed ring per slot: the frame path never allocates.
constexpr int kTouchQueueCapacity = 64;

// Pending events run from head, the oldest, for count entries, wrapping at the end of the array.
// With head 62 and count 3 the entries are 62, 63 and 0, and the next Push writes index (62 + 3) %
// 64 = 1.
struct TouchQueue {
    TouchEvent events[kTouchQueueCapacity];
    int head = 0;
    int count = 0;

    bool Push(const TouchEvent& e) {
        // A full ring refuses the new event and keeps the older ones, so the order of those
        // already queued is never disturbed.
        if (count == kTouchQueueCapacity) return false;
        events[(head + count) % kTouchQueueCapacity] = e;
        ++count;
        return true;
    }
    // The caller must check that count is above 0: Pop does not test for an empty ring, and
    // popping one would hand out a stale event and take count below zero.
    TouchEvent Pop() {
        TouchEvent e = events[head];
        head = (head + 1) % kTouchQueueCapacity;
        --count;
        return e;
    }
    // Only the indices are reset; the old events stay in the array but can no longer be reached.
    void Clear() {
        head = 0;
        count = 0;
    }
};

TouchQueue g_touchQueues[kAppTouchSlotCount];
TouchEvent g_touchCurrent[kAppTouchSlotCount] = {};

// Holds one of the kAppTouchState values, which are distinct bits (1, 2, 8), so the readers below
// test it with masks.
int32_t g_touchState[kAppTouchSlotCount] = {};
// Each slot is listed because a missing initialiser would become 0, which is a real position. A
// larger kAppTouchSlotCount needs more entries in all of these arrays.
int32_t g_touchX[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchY[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchStartX[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchStartY[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchMoveX[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchMoveY[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchEndX[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};
int32_t g_touchEndY[kAppTouchSlotCount] = {kAppTouchNone, kAppTouchNone, kAppTouchNone, kAppTouchNone};

// The touch parameter of AppSetTouchParam (no reader).
int32_t g_touchParam[2] = {};

bool ValidSlot(int slot) { return slot >= 0 && slot < kAppTouchSlotCount; }

// Float to int by truncation; values a position cannot hold (NaN, out of range) read as
// "none" rather than being converted with undefined results.
int32_t TruncatePosition(float v) {
    // The range test is negated because comparisons with NaN are false, which sends NaN to this
    // return as well. Truncation goes towards zero, so both 0.9 and -0.9 give 0.
    if (!(v > -2147483520.0f && v < 2147483520.0f)) return kAppTouchNone;
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" {

// ---- view geometry ----------------------------------------------------------------------

void AppSetGeometryWindowSize(int width, int height) {
    g_windowWidth = width;
    g_windowHeight = height;
}

void AppGetGeometryWindowSize(int* width, int* height) {
    if (width) *width = g_windowWidth;
    if (height) *height = g_windowHeight;
}

void AppGetViewSize(int* width, int* height) {
    if (width) *width = g_viewWidth;
    if (height) *height = g_viewHeight;
}

// The unit is the largest one that fits three times across and twice down. A 1280 x 720 window
// gives min(426.67, 360) = 360, so the view is 1080 x 720. Call this after each change of the
// window size and before asking for the viewport or the scales.
void AppComputeViewSize() {
    const float byWidth = static_cast<float>(g_windowWidth) / 3.0f;
    const float byHeight = static_cast<float>(g_windowHeight) * 0.5f;
    float unit = byWidth < byHeight ? byWidth : byHeight;
    if (unit < 0.0f) unit = 0.0f;  // a window has no negative size
    g_viewWidth = static_cast<int32_t>(unit * 3.0f);
    g_viewHeight = static_cast<int32_t>(unit * 2.0f);
}

// The space left over is split evenly: 1280 x 720 with a 1080 x 720 view gives x = 100 and y = 0.
// When it is odd, integer division leaves the extra pixel on the far side.
void AppGetViewport(int* x, int* y, int* width, int* height) {
    if (x) *x = (g_windowWidth - g_viewWidth) / 2;
    if (y) *y = (g_windowHeight - g_viewHeight) / 2;
    if (width) *width = g_viewWidth;
    if (height) *height = g_viewHeight;
}

int AppGetViewportOffsetX() { return (g_windowWidth - g_viewWidth) / 2; }
int AppGetViewportOffsetY() { return (g_windowHeight - g_viewHeight) / 2; }

float AppGetViewScaleX() { return static_cast<float>(g_viewWidth) / static_cast<float>(kAppVirtualWidth); }
float AppGetViewScaleY() { return static_cast<float>(g_viewHeight) / static_cast<float>(kAppVirtualHeight); }

// Subtracts the letterbox offset, then divides by the scale. With a 1080 x 720 view in a 1280 x
// 720 window the scale is 2.25, so window x 550 maps to 450 / 2.25 = 200. Points in the bars are
// not clamped: window x 10 maps to -40.
int AppWindowToLogical(int* x, int* y, int windowX, int windowY) {
    const float scaleX = static_cast<float>(g_viewWidth) / 480.0f;
    const float scaleY = static_cast<float>(g_viewHeight) / 320.0f;
    // With no view (a zero-sized window) there is no point to map; answer the origin
    // instead of dividing by zero.
    if (x) *x = scaleX > 0.0f ? TruncatePosition(static_cast<float>(windowX - AppGetViewportOffsetX()) / scaleX) : 0;
    if (y) *y = scaleY > 0.0f ? TruncatePosition(static_cast<float>(windowY - AppGetViewportOffsetY()) / scaleY) : 0;
    return 0;
}

float AppGetLogicalLeft() { return 0.0f; }
float AppGetLogicalRight() { return 480.0f; }

void AppApplyFixedGlState() {
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL a later fragment at the same depth passes, so things drawn at one depth cover
    // each other in drawing order.
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glEnable(GL_ALPHA_TEST);
    // Fragments with alpha of 0.1 or less are dropped before they can write depth, so the
    // transparent parts of a texture do not hide what is drawn behind them later.
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears with the colour and depth set above, so it has to follow them.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // GLEW holds this entry point as a pointer, which is null when it has not been loaded.
    if (glActiveTexture != nullptr) glActiveTexture(GL_TEXTURE0);
    // These four parameters belong to the texture bound at this moment, not to the context;
    // textures bound later keep their own.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With GL_REPLACE the texture colour is used as it is, and the vertex colour does not tint it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void AppSetupView(int width, int height) {
    // 1: the view starts at the settings size until it is computed from the window.
    g_viewWidth = AppGetWindowWidthSetting();
    g_viewHeight = AppGetWindowHeightSetting();
    // Has to precede AppComputeViewSize, which reads the stored window size and replaces the
    // settings size put into the view above.
    AppSetGeometryWindowSize(width, height);
    std::printf("display %d %d\n", width, height);
    std::fflush(stdout);

    // 2: letterbox viewport.
    AppComputeViewSize();
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    AppGetViewport(&x, &y, &w, &h);
    glViewport(x, y, w, h);

    // 3: fixed OpenGL state.
    AppApplyFixedGlState();
}

// ---- touch slots ------------------------------------------------------------------------

int AppGetTouchState(int slot) { return ValidSlot(slot) ? g_touchState[slot] : 0; }

int AppGetTouchPress(int slot, int* x, int* y) {
    if (!ValidSlot(slot) || (g_touchState[slot] & 1) == 0) return 0;
    if (x) *x = g_touchStartX[slot];
    if (y) *y = g_touchStartY[slot];
    return 1;
}

// The mask 7 takes in down (1) and move (2) but not up (8), whose start position has already been
// reset.
int AppGetTouchStartIfDown(int slot, int* x, int* y) {
    if (!ValidSlot(slot) || (g_touchState[slot] & 7) == 0) return 0;
    if (x) *x = g_touchStartX[slot];
    if (y) *y = g_touchStartY[slot];
    return 1;
}

int AppGetTouchDrag(int slot, int* x, int* y) {
    if (!ValidSlot(slot) || (g_touchState[slot] & 2) == 0) return 0;
    if (x) *x = g_touchMoveX[slot];
    if (y) *y = g_touchMoveY[slot];
    return 2;
}

// An answer of 0 does not by itself mean a release: an idle slot also answers 0, with the position
// kAppTouchNone after an update. The caller has to look at the position too.
int AppGetTouchRelease(int slot, int* x, int* y) {
    if (!ValidSlot(slot)) return 0;
    const int32_t state = g_touchState[slot];
    if ((state & 3) != 0) return state;
    if (x) *x = g_touchEndX[slot];
    if (y) *y = g_touchEndY[slot];
    return 0;
}

int AppSetTouchParam(int value) {
    g_touchParam[0] = value;
    g_touchParam[1] = value;
    return value;
}

int AppGetTouchPosition(int slot, int* x, int* y) {
    const bool valid = ValidSlot(slot);
    if (x) *x = valid ? g_touchX[slot] : kAppTouchNone;
    if (y) *y = valid ? g_touchY[slot] : kAppTouchNone;
    return valid ? g_touchState[slot] : 0;
}

// Positions keep their last values until the next AppUpdateTouches, which finds the queues empty
// and resets them.
void AppClearTouches() {
    for (int slot = 0; slot < kAppTouchSlotCount; ++slot) {
        g_touchQueues[slot].Clear();
        g_touchState[slot] = kAppTouchStateNone;
    }
}

// Takes at most one reported event per slot and frame, so a down and an up queued together are
// seen in two successive frames. Moves are passed over when something follows them: down, move,
// move, up reads as down in one frame and up in the next.
void AppUpdateTouches() {
    bool wentDown = false;
    for (int slot = 0; slot < kAppTouchSlotCount; ++slot) {
        TouchQueue& queue = g_touchQueues[slot];
        TouchEvent e{kAppTouchEventNone, 0.0f, 0.0f};
        if (queue.count > 0) {
            e = queue.Pop();
            // A run of moves collapses to its newest; a move that is the last event stays.
            while (e.type == kAppTouchEventMove && queue.count > 0) e = queue.Pop();
        }
        g_touchCurrent[slot] = e;
        const int32_t ex = TruncatePosition(e.x);
        const int32_t ey = TruncatePosition(e.y);
        switch (e.type) {
            case kAppTouchEventDown:
                g_touchState[slot] = kAppTouchStateDown;
                g_touchStartX[slot] = g_touchX[slot] = ex;
                g_touchStartY[slot] = g_touchY[slot] = ey;
                wentDown = true;
                break;
            case kAppTouchEventMove:
                // A frame without an event resets the start, so a touch held still and then moved
                // takes its new start from this move.
                if (g_touchStartX[slot] == kAppTouchNone || g_touchStartY[slot] == kAppTouchNone) {
                    g_touchStartX[slot] = ex;
                    g_touchStartY[slot] = ey;
                }
                g_touchState[slot] = kAppTouchStateMove;
                g_touchMoveX[slot] = g_touchX[slot] = ex;
                g_touchMoveY[slot] = g_touchY[slot] = ey;
                break;
            case kAppTouchEventUp:
                g_touchState[slot] = kAppTouchStateUp;
                g_touchEndX[slot] = g_touchX[slot] = ex;
                g_touchEndY[slot] = g_touchY[slot] = ey;
                // The end and current positions survive the up event for this frame, while start
                // and move are cleared. Without a further event the next update clears the end as
                // well.
                g_touchStartX[slot] = g_touchStartY[slot] = kAppTouchNone;
                g_touchMoveX[slot] = g_touchMoveY[slot] = kAppTouchNone;
                break;
            // Reached for an empty queue and for a queued kAppTouchEventNone alike.
            default:
                g_touchState[slot] = kAppTouchStateNone;
                g_touchX[slot] = g_touchY[slot] = kAppTouchNone;
                g_touchStartX[slot] = g_touchStartY[slot] = kAppTouchNone;
                g_touchMoveX[slot] = g_touchMoveY[slot] = kAppTouchNone;
                g_touchEndX[slot] = g_touchEndY[slot] = kAppTouchNone;
                break;
        }
    }
    // A touch takes the UI out of cursor mode.
    if (wentDown && AppIsKeyInputMode() != 0) AppSetKeyInputMode(0);
}

}  // extern "C"

// The coordinates are stored unchecked; AppUpdateTouches truncates them and turns unusable values
// into kAppTouchNone.
bool AppQueueTouchEvent(int slot, int32_t type, float x, float y) {
    if (!ValidSlot(slot) || type < kAppTouchEventNone || type > kAppTouchEventUp) return false;
    return g_touchQueues[slot].Push(TouchEvent{type, x, y});
}
