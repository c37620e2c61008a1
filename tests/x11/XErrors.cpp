// The hub is a standalone app, so JUCE gives it an X error handler that lets an error pass; a
// test program is none, and without a handler of its own Xlib's default one ends it at the first
// error. One comes when the hub answers, late, a paste that xclip has given up on and whose
// window is gone (BadWindow): the app shrugs that off, and so does this program now.

#include <X11/Xlib.h>

namespace
{
const bool handlerInstalled = []
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}();
} // namespace
