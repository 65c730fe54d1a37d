/*
 * Finds a process's windows on a shared X display and drives them with synthetic events. A caller
 * goes from a process id through WindowsOf and Title to a window id, then passes that id to Close,
 * Focus or PressKey. The methods share one display connection, opened in the constructor, so Ok()
 * has to be true before they are used. The requests that expect no reply are flushed at once,
 * since this code runs no X event loop that would push them out later.
 */
#include "x11_windows.h"

#include <X11/Xlib.h>

namespace launchertest {

namespace {
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {}

XSession::~XSession() {
    if (display_) XCloseDisplay(AsDisplay(display_));
}

namespace {

// A property of the window as bytes, empty when it has none.
std::string Property(Display* display, Window window, const char* name, int wantFormat) {
    // The length of 1024 counts 32-bit units, so at most 4096 bytes of the property are fetched. A
    // missing property comes back with format 0, matches no wanted format and leaves the value
    // empty.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success &&
        data) {
        // Format-32 items arrive as longs.
        if (format == wantFormat) value.assign(reinterpret_cast<char*>(data), items * (format == 32 ? sizeof(long) : 1));
        XFree(data);
    }
    return value;
}

}  // namespace

// Only direct children of the root are looked at, so a window nested inside another is not found.
// Without a _NET_WM_PID property the owner string is empty and the size test drops the window.
std::vector<unsigned long> XSession::WindowsOf(long pid) const {
    std::vector<unsigned long> found;
    Display* display = AsDisplay(display_);
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        const std::string owner = Property(display, children[i], "_NET_WM_PID", 32);
        if (owner.size() == sizeof(long) && *reinterpret_cast<const long*>(owner.data()) == pid) {
            found.push_back(children[i]);
        }
    }
    if (children) XFree(children);
    return found;
}

std::string XSession::Title(unsigned long window) const {
    return Property(AsDisplay(display_), window, "_NET_WM_NAME", 8);
}

void XSession::Close(unsigned long window) const {
    Display* display = AsDisplay(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask makes the server deliver the message to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

unsigned XSession::KeycodeOf(unsigned long keysym) const {
    return XKeysymToKeycode(AsDisplay(display_), static_cast<KeySym>(keysym));
}

bool XSession::Focus(unsigned long window) const {
    Display* display = AsDisplay(display_);
    // Focus on a window that is not viewable is an X error, which ends the process.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
    return true;
}

void XSession::PressKey(unsigned long window, unsigned long keysym, bool shift) const {
    Display* display = AsDisplay(display_);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.state = shift ? ShiftMask : 0;
    // Shift changes only the state mask; the keycode is that of the unshifted key, and no separate
    // Shift press is sent.
    event.xkey.keycode = KeycodeOf(keysym);
    event.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
}

}  // namespace launchertest
