// The menu framework's interrupt object: the frame rhythm of the menus. Exactly one
// object is current; a menu advances time only through a frame wait on itself, which
// runs one host frame whose emulated VBlank work reaches the current object.
#pragma once

#include <cstdint>

class cInterrupt {
public:
    virtual ~cInterrupt() = default;

    virtual void OnInterrupt0() {}
    virtual void OnVBlank() {}
    virtual void OnInterrupt2() {}
    virtual void OnInterrupt3() {}
    virtual void OnInterrupt4() {}
    virtual void OnInterrupt5() {}
    virtual void OnInterrupt6() {}
    virtual void OnInterrupt7() {}
    virtual void OnInterrupt8() {}
    virtual void OnInterrupt9() {}

    // Makes the object (or null) the current interrupt object; answers the one current
    // before.
    static cInterrupt* SetCurrent(cInterrupt* object);
    static cInterrupt* Current();
    // Runs the current interrupt object's VBlank operation and clears its wait flag (when
    // there is one), then sets bit 0 of the interrupt-check word at 0x03007FF8. The
    // emulated VBlank work calls it in screen modes 10 and 16.
    static void DispatchVBlank();

    // Sets the wait flag and runs one host frame. With `wait`, the flag must then read 0:
    // a frame whose VBlank work did not reach this object (not current, interrupts off)
    // ends the wait all the same, with a message the first time.
    void WaitFrame(bool wait);
    // Ten frame waits over a mosaic of levels 0-4-0 (the register shows 0x1111 in the
    // fifth and sixth frames, 0 in the others).
    void PulseMosaic();

    uint8_t waitFlag = 0;
};
