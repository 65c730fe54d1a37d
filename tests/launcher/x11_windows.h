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
    // The mapped top-level windows whose title is `title`.
    std::vector<unsigned long> WindowsTitled(const std::string& title) const;
    // What the window manager's close button sends.
    void Close(unsigned long window) const;
    // Gives the window the keyboard focus.
    void Focus(unsigned long window) const;

private:
    void* display_;
};

}  // namespace launchertest
