// View geometry and touch slots.
//
// The game draws into a virtual screen of 480 x 320 units that is scaled into the
// largest 3:2 rectangle of the window and centred there (letterbox). This module keeps
// the window and view sizes, answers viewport and scale questions, converts window
// coordinates into virtual-screen coordinates, sets the display up at run start, and
// holds the four touch slots the UI reads.
//
// The system has no pointer input source: nothing fills the touch queues in the
// product, so after each AppUpdateTouches every slot reads state 0 with positions
// -1000. The queues and slots still exist for the UI, the battle interface and the menus.
#pragma once

#include <cstdint>

inline constexpr int kAppVirtualWidth = 480;
inline constexpr int kAppVirtualHeight = 320;

inline constexpr int kAppTouchSlotCount = 4;
inline constexpr int32_t kAppTouchNone = -1000;  // position meaning "none"

// Touch slot states.
inline constexpr int32_t kAppTouchStateNone = 0;
inline constexpr int32_t kAppTouchStateDown = 1;
inline constexpr int32_t kAppTouchStateMove = 2;
inline constexpr int32_t kAppTouchStateUp = 8;

// Touch event types in the queues.
inline constexpr int32_t kAppTouchEventNone = 0;
inline constexpr int32_t kAppTouchEventDown = 1;
inline constexpr int32_t kAppTouchEventMove = 2;
inline constexpr int32_t kAppTouchEventUp = 3;

extern "C" {

// ---- view geometry ------------------------------------------------------------------
// The client size the geometry works from (set by AppSetupView and by the
// full-screen toggle). It does not resize the window.
void AppSetGeometryWindowSize(int width, int height);
void AppGetGeometryWindowSize(int* width, int* height);
// The size of the drawn 3:2 area (either output may be null).
void AppGetViewSize(int* width, int* height);
// unit = min(window width / 3, window height / 2); view = (trunc(3 unit), trunc(2 unit)).
void AppComputeViewSize();
// The letterbox rectangle for glViewport (lower-left origin); every output optional.
void AppGetViewport(int* x, int* y, int* width, int* height);
int AppGetViewportOffsetX();
int AppGetViewportOffsetY();
float AppGetViewScaleX();  // view width / 480
float AppGetViewScaleY();  // view height / 320
// Window point -> virtual-screen point (truncated); outputs optional. Answers 0.
int AppWindowToLogical(int* x, int* y, int windowX, int windowY);
float AppGetLogicalLeft();   // 0.0
float AppGetLogicalRight();  // 480.0

// The view part of the run-start display set-up (app/app.h AppSetupDisplay) for a window
// of the given client size: view size from the settings, that window size ("display %d
// %d" on standard output), letterbox viewport, the fixed OpenGL state.
void AppSetupView(int width, int height);
// The fixed OpenGL state of AppSetupView alone (needs a current context).
void AppApplyFixedGlState();

// ---- touch slots (slot numbers above 3 answer "none") ----------------------------------
int AppGetTouchState(int slot);
// 1 and the start position when the slot is down; else 0, outputs untouched.
int AppGetTouchPress(int slot, int* x, int* y);
// 1 and the start position when the slot is down or moving; else 0.
int AppGetTouchStartIfDown(int slot, int* x, int* y);
// 2 and the move position when the slot is moving; else 0.
int AppGetTouchDrag(int slot, int* x, int* y);
// Down or move: that state, outputs untouched. Otherwise 0 with the end position.
int AppGetTouchRelease(int slot, int* x, int* y);
// The slot's state with its current position (the last event's; the end position while
// the state is up, -1000 when there is none); outputs optional. Slots above 3 answer 0
// and -1000.
int AppGetTouchPosition(int slot, int* x, int* y);
// Stores the value in two host words that nothing reads; answers it.
int AppSetTouchParam(int value);
// Empties the four queues and sets every state to 0 (positions unchanged).
void AppClearTouches();
// Once per host frame, at the start of input handling.
void AppUpdateTouches();
}

// Appends an event to a slot's queue. No device calls it; it is the entry a pointer
// source would use, and tests use it to drive the slots. Answers false for a slot above
// 3, a type outside 0..3, or a full queue (64 events).
bool AppQueueTouchEvent(int slot, int32_t type, float x, float y);
