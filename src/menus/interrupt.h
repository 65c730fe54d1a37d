// The menu framework's interrupt object, as the emulated VBlank work reaches it.
#pragma once

class cInterrupt {
public:
    // Runs the current interrupt object's VBlank operation, clears its wait flag and
    // sets bit 0 of the interrupt-check word at 0x03007FF8 (screen modes 10 and 16).
    static void DispatchVBlank();
};
