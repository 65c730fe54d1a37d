// The current interrupt object, the frame wait and the VBlank dispatch.
#include "menus/interrupt.h"

#include <cstdio>

#include "store/host_frame.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kEmuInterruptCheck = 0x03007FF8u;
constexpr uint32_t kEmuMosaic = 0x0400004Cu;

cInterrupt* g_current = nullptr;
bool g_missedWaitLogged = false;

}  // namespace

cInterrupt* cInterrupt::SetCurrent(cInterrupt* object) {
    cInterrupt* previous = g_current;
    g_current = object;
    return previous;
}

cInterrupt* cInterrupt::Current() { return g_current; }

void cInterrupt::DispatchVBlank() {
    if (cInterrupt* object = g_current) {
        object->OnVBlank();
        object->waitFlag = 0;
    }
    EmuMapWrite16(kEmuInterruptCheck, EmuMapRead16(kEmuInterruptCheck) | 1u);
}

void cInterrupt::WaitFrame(bool wait) {
    waitFlag = 1;
    HostRunFrame();
    // Everything runs on one thread: a flag still set now would never be cleared.
    if (wait && waitFlag != 0 && !g_missedWaitLogged) {
        g_missedWaitLogged = true;
        std::fprintf(stderr, "[menu] a frame wait ran without reaching its interrupt object; not waiting on\n");
    }
}

void cInterrupt::PulseMosaic() {
    for (int frame = 0; frame < 10; ++frame) {
        const int level = frame < 5 ? frame : 9 - frame;
        EmuMapWrite16(kEmuMosaic, static_cast<uint16_t>((level / 4) * 0x1111));
        WaitFrame(true);
    }
}
