/*
 * Finds the window of another process by walking the X window tree, then drives it with synthetic
 * events and reads its title and size back. A caller first gets a window id from waitForWindowOf
 * and passes it to the other functions. They all share one display connection, and the key, button
 * and motion events also share one rising clock. Without a connection the senders do nothing and
 * the queries return zero or an empty string.
 */
#include "x11_events.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>

namespace x11 {
namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Other tests' windows come and go while we walk the tree; a BadWindow from
// one of them must not end this process, as Xlib's default handler would.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Long enough to ride out a starved X server; a display that is not there at
// all still fails the test well before its hang bound.
constexpr auto kConnectFor = std::chrono::seconds(20);

// One connection for the whole test process. A connection per call made
// dozens a second, and an X server starved by the tests beside it had not yet
// let go of the closed ones when the next one came: it refused it, and the
// test took the player's window for missing.
Display* display()
{
    // The static is set up on the first call and kept, null included: if the server can't be
    // reached within the limit, later calls get null at once instead of waiting again.
    static const DisplayPtr connection = [] {
        // Xlib's error handler is process-wide, so this also covers errors on any other connection
        // the test process opens.
        XSetErrorHandler(ignoreXErrors);
        const auto deadline = std::chrono::steady_clock::now() + kConnectFor;
        Display* d = XOpenDisplay(nullptr);
        while (!d && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            d = XOpenDisplay(nullptr);
        }
        return DisplayPtr(d);
    }();
    return connection.get();
}

bool windowHasPid(Display* d, Window w, Atom pidAtom, pid_t pid)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool match = false;
    // Asks for a single 32-bit item. Xlib hands format 32 data back as an array of longs, hence
    // the read as unsigned long even where a long has 64 bits. A window without the property gives
    // no data to compare and so no match.
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 1)
        match = *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data)
        XFree(data);
    return match;
}

Window findWindow(Display* d, Window w, Atom pidAtom, pid_t pid)
{
    XWindowAttributes attributes;
    // The pid alone is not enough: a window that is not viewable yet is passed over and its
    // children are searched instead, so a polling caller keeps waiting until the window can be
    // seen.
    if (windowHasPid(d, w, pidAtom, pid) && XGetWindowAttributes(d, w, &attributes) &&
        attributes.map_state == IsViewable)
        return w;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        // Depth first, stopping at the first match; a window that vanished meanwhile fails its
        // query and counts as having no children.
        for (unsigned int i = 0; i < count && !found; ++i)
            found = findWindow(d, children[i], pidAtom, pid);
        if (children)
            XFree(children);
    }
    return found;
}

// Each event a later time, as typing gives: SDL takes a press that comes at
// the same time as the release before it for the key's auto-repeat.
Time nextEventTime()
{
    // Static, so times keep rising across calls and event kinds: the first event gets 1050, the
    // next 1100.
    static Time time = 1000;
    time += 50;
    return time;
}

void sendKeyEvent(unsigned long window, const std::string& keyName, int type, unsigned int state = 0)
{
    Display* d = display();
    if (!d)
        return;
    XKeyEvent event{};
    event.type = type;
    event.display = d;
    event.window = window;
    event.root = DefaultRootWindow(d);
    event.time = nextEventTime();
    event.same_screen = True;
    // X defines the state as the modifiers and buttons held just before the event, so a key's own
    // press does not include its own mask.
    event.state = state;
    event.keycode = XKeysymToKeycode(d, XStringToKeysym(keyName.c_str()));
    XSendEvent(d, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
    // XSendEvent only queues the request; without the flush it could sit in the client's buffer
    // while the test waits for a reaction.
    XFlush(d);
}

void sendButtonEvent(unsigned long window, int x, int y, unsigned int button, int type)
{
    Display* d = display();
    if (!d)
        return;
    XButtonEvent event{};
    event.type = type;
    event.display = d;
    event.window = window;
    event.root = DefaultRootWindow(d);
    event.time = nextEventTime();
    event.same_screen = True;
    event.x = x;
    event.y = y;
    event.button = button;
    // On release the button itself still counts as held. The button masks are consecutive bits, so
    // button 1 gives Button1Mask and button 4 is shifted by three to Button4Mask.
    event.state = type == ButtonRelease ? Button1Mask << (button - 1) : 0;
    XSendEvent(d, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               reinterpret_cast<XEvent*>(&event));
    XFlush(d);
}

}  // namespace

unsigned long waitForWindowOf(pid_t pid, int timeoutMs)
{
    Display* d = display();
    if (!d)
        return 0;
    // False creates the atom if it does not exist yet, so the id is valid even when no window has
    // set the property so far.
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window w = findWindow(d, DefaultRootWindow(d), pidAtom, pid))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

void sendKey(unsigned long window, const std::string& keyName)
{
    sendKeyEvent(window, keyName, KeyPress);
    sendKeyEvent(window, keyName, KeyRelease);
}

void sendShiftedKey(unsigned long window, const std::string& keyName)
{
    sendKeyEvent(window, "Shift_L", KeyPress);
    sendKeyEvent(window, keyName, KeyPress, ShiftMask);
    sendKeyEvent(window, keyName, KeyRelease, ShiftMask);
    sendKeyEvent(window, "Shift_L", KeyRelease, ShiftMask);
}

void sendControlKey(unsigned long window, const std::string& keyName, bool shift)
{
    // The masks build up and fall away in the order a hand would press: Ctrl goes down with no
    // mask, Shift with Ctrl held, the key with both, and the releases run in reverse. By the time
    // Ctrl goes up, Shift is already released, so only ControlMask is left.
    const unsigned int held = ControlMask | (shift ? ShiftMask : 0);
    sendKeyEvent(window, "Control_L", KeyPress);
    if (shift)
        sendKeyEvent(window, "Shift_L", KeyPress, ControlMask);
    sendKeyEvent(window, keyName, KeyPress, held);
    sendKeyEvent(window, keyName, KeyRelease, held);
    if (shift)
        sendKeyEvent(window, "Shift_L", KeyRelease, held);
    sendKeyEvent(window, "Control_L", KeyRelease, ControlMask);
}

void sendClick(unsigned long window, int x, int y, unsigned int button)
{
    // SDL places a button at the pointer as the last motion left it.
    sendPointerMove(window, x, y);
    sendButtonEvent(window, x, y, button, ButtonPress);
    sendButtonEvent(window, x, y, button, ButtonRelease);
}

void sendLeftButton(unsigned long window, int x, int y, bool press)
{
    // The motion carries the state before the change: not held ahead of a press, held ahead of a
    // release, so a release ends a drag at x, y.
    sendPointerMove(window, x, y, !press);
    sendButtonEvent(window, x, y, 1, press ? ButtonPress : ButtonRelease);
}

void sendPointerMove(unsigned long window, int x, int y, bool leftHeld)
{
    Display* d = display();
    if (!d)
        return;
    XMotionEvent event{};
    event.type = MotionNotify;
    event.display = d;
    event.window = window;
    event.root = DefaultRootWindow(d);
    event.time = nextEventTime();
    event.same_screen = True;
    event.x = x;
    event.y = y;
    event.state = leftHeld ? Button1Mask : 0;
    XSendEvent(d, window, True, PointerMotionMask | ButtonMotionMask, reinterpret_cast<XEvent*>(&event));
    XFlush(d);
}

void sendKeyRelease(unsigned long window, const std::string& keyName)
{
    sendKeyEvent(window, keyName, KeyRelease);
}

void sendCloseRequest(unsigned long window)
{
    Display* d = display();
    if (!d)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask X delivers the message to the client that created the window, which
    // is how a WM_PROTOCOLS request reaches its owner.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

void coverBriefly(unsigned long window)
{
    Display* d = display();
    XWindowAttributes attributes{};
    if (!d || !XGetWindowAttributes(d, window, &attributes))
        return;
    // Raised first, so that the cover hides this window itself and not some other one lying above
    // it.
    XRaiseWindow(d, window);
    const Window root = DefaultRootWindow(d);
    int x = 0, y = 0;
    Window child;
    // Turns the window's upper left corner into root coordinates, since the cover is a child of
    // the root and its position is relative to that.
    XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes cover{};
    // Keeps the window manager from framing or moving the cover, which must match the window's
    // place and size exactly.
    cover.override_redirect = True;
    cover.background_pixel = BlackPixel(d, DefaultScreen(d));
    const Window over = XCreateWindow(d, root, x, y, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
    XMapRaised(d, over);
    // Waits until the server has handled the mapping, so the 200 ms count from a cover that is
    // really up.
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XDestroyWindow(d, over);
    XSync(d, False);
}

std::string windowTitle(unsigned long window)
{
    Display* d = display();
    if (!d)
        return {};
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so 1024 reads at most 4096 bytes of title. UTF-8 text comes
    // as 8-bit items, which makes count the number of bytes.
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

WindowSize windowSize(unsigned long window)
{
    Display* d = display();
    XWindowAttributes attributes{};
    // For a window that is gone the query returns 0 rather than ending the process, because
    // display() installed the ignoring error handler.
    if (!d || !XGetWindowAttributes(d, window, &attributes))
        return {};
    return {attributes.width, attributes.height};
}

}  // namespace x11
