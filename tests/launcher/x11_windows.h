// The few X calls the program tests make, apart from Qt, whose headers cannot share a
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
    void PressReturn(unsigned long window) const;

private:
    void* display_;
};

}  // namespace launchertest
