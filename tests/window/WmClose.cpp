// Asks a window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// client message. The xdotool on the development machines can only destroy a window.
//
//   orvohub_wm_close --intern   interns the protocol atoms, as a window manager does on start-up
//   orvohub_wm_close WINDOW     sends WM_DELETE_WINDOW; exit 2 when the window doesn't take it
//
// The first matters on a bare Xvfb: there the atoms don't exist until someone interns them, and
// JUCE only advertises protocols whose atoms already exist when it opens its window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool advertises (Display* display, Window window, Atom protocol)
{
    Atom* protocols = nullptr;
    int count = 0;

    if (XGetWMProtocols (display, window, &protocols, &count) == 0)
        return false;

    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == protocol;

    XFree (protocols);
    return found;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s --intern | WINDOW\n", argv[0]);
        return 64;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open display %s\n", std::getenv ("DISPLAY"));
        return 1;
    }

    const Atom wmProtocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const Atom wmDelete = XInternAtom (display, "WM_DELETE_WINDOW", False);
    int status = 0;

    if (std::strcmp (argv[1], "--intern") == 0)
    {
        XInternAtom (display, "WM_TAKE_FOCUS", False);
        XInternAtom (display, "_NET_WM_PING", False);
        // A window manager sets WM_STATE on every window it manages; JUCE reads it without
        // checking that the atom exists, for instance when a message box opens.
        XInternAtom (display, "WM_STATE", False);
        XInternAtom (display, "WM_CHANGE_STATE", False);
        // JUCE 8 also reads _NET_WM_STATE unchecked, whenever a window of its own moves, so the
        // first popup menu on a bare server would end the program with BadAtom.
        XInternAtom (display, "_NET_WM_STATE", False);
        XInternAtom (display, "_NET_WM_STATE_HIDDEN", False);
    }
    else
    {
        const auto window = static_cast<Window> (std::strtoul (argv[1], nullptr, 0));

        if (!advertises (display, window, wmDelete))
        {
            std::fprintf (stderr, "window %s does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n", argv[1]);
            status = 2;
        }
        else
        {
            XEvent event;
            std::memset (&event, 0, sizeof (event));
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = wmProtocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long> (wmDelete);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent (display, window, False, NoEventMask, &event);
        }
    }

    XSync (display, False);
    XCloseDisplay (display);
    return status;
}
