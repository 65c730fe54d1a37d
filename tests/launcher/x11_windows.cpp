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

std::vector<unsigned long> XSession::WindowsTitled(const std::string& title) const {
    std::vector<unsigned long> found;
    Display* display = AsDisplay(display_);
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], netWmName, 0, 256, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            if (format == 8 && std::string(reinterpret_cast<char*>(data), items) == title) found.push_back(children[i]);
            XFree(data);
        }
    }
    if (children) XFree(children);
    return found;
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
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void XSession::Focus(unsigned long window) const {
    Display* display = AsDisplay(display_);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

}  // namespace launchertest
