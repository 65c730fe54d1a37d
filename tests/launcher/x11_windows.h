// The few X calls the launcher's tests make, apart from Qt, whose headers cannot share a
// file with Xlib's macros.
#pragma once

#include <string>
#include <vector>

namespace launchertest {

// A connection to the X display of $DISPLAY.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Ok() const { return display_ != nullptr; }
    // The mapped top-level windows of process `pid` (as the window says of itself).
    std::vector<unsigned long> WindowsOf(long pid) const;
    // The window's title, "" when it has none.
    std::string Title(unsigned long window) const;
    // What the window manager's close button sends.
    void Close(unsigned long window) const;
    // A press and release of Return sent to the window itself, wherever the keyboard
    // focus is (other tests share the display and move it).
    void PressReturn(unsigned long window) const { PressKey(window, kReturn); }

    // Keys by their X keysyms.
    static constexpr unsigned long kTab = 0xFF09;
    static constexpr unsigned long kReturn = 0xFF0D;
    static constexpr unsigned long kRight = 0xFF53;
    static constexpr unsigned long kDown = 0xFF54;
    static constexpr unsigned long kSpace = 0x20;
    // Letters by their lower-case character ('a' to 'z').
    static constexpr unsigned long Letter(char c) { return static_cast<unsigned long>(c); }

    // The keycode the display gives a keysym, 0 for none.
    unsigned KeycodeOf(unsigned long keysym) const;
    // Gives the window the keyboard focus, as a window manager does; false when the window
    // is not on screen.
    bool Focus(unsigned long window) const;
    // A press and release of a key, with Shift held when `shift`, sent to the window.
    void PressKey(unsigned long window, unsigned long keysym, bool shift = false) const;

private:
    void* display_;
};

}  // namespace launchertest
