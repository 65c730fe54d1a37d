// The menu framework's interrupt object, as the emulated VBlank work reaches it.
#pragma once

#include <cstdint>

class cInterrupt {
public:
    virtual ~cInterrupt() = default;
    // Makes the object the current interrupt object; answers the one current before.
    static cInterrupt* SetCurrent(cInterrupt* object);
    // Runs the current interrupt object's VBlank operation, clears its wait flag and
    // sets bit 0 of the interrupt-check word at 0x03007FF8 (screen modes 10 and 16).
    static void DispatchVBlank();

    uint8_t waitFlag = 0;
};
