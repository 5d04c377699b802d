// The keyboard and the desktop, on a real X server with a window manager: in play the game
// holds the keyboard, so that the window manager's chord for the next desktop (Ctrl+Alt+Right:
// player 1's two fire keys and its right arrow) reaches the game, which goes on drawing; at the
// menu, in the preferences dialog, at the pause, when another window takes the focus, with the
// console open and after the game the keyboard is the desktop's again and the chord switches
// the desktop. Whether some client holds the keyboard is asked as any second client would ask
// it: its own grab fails with AlreadyGrabbed while another holds one.
//
// The program takes the keyboard once, when it asks for it or gets the focus back, and does
// not ask again if that attempt fails because another client holds the keyboard at that
// moment. So that the asking here never is that other client, the grab and its release go to
// the server together and it lets the keyboard go again at once, whatever this process is
// doing: a grab made and then let go only after the reply came would hold the keyboard as long
// as a loaded machine keeps this process waiting.
#include "TestXSession.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
// After the test framework, whose names Xlib's macros (None, Bool) would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xproto.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {
// A second client of the session's server, with a second connection in XCB for asking about
// the keyboard. Xlib and XCB are looked up at run time, as the program looks Xlib up (they are
// SDL's own, there wherever the program runs on X), so that the tests link nothing more.
class XClient {
public:
    explicit XClient(const std::string& inDisplay)
    {
        fLib = dlopen("libX11.so.6", RTLD_LAZY);
        fXcbLib = dlopen("libxcb.so.1", RTLD_LAZY);
        if (fLib == nullptr || fXcbLib == nullptr)
            return;
        const bool foundXcb = FindXcb(fXcbConnect, "xcb_connect") &&
                              FindXcb(fXcbDisconnect, "xcb_disconnect") &&
                              FindXcb(fXcbHasError, "xcb_connection_has_error") &&
                              FindXcb(fXcbGetSetup, "xcb_get_setup") &&
                              FindXcb(fXcbRoots, "xcb_setup_roots_iterator") &&
                              FindXcb(fXcbGrabKeyboard, "xcb_grab_keyboard") &&
                              FindXcb(fXcbGrabKeyboardReply, "xcb_grab_keyboard_reply") &&
                              FindXcb(fXcbUngrabKeyboard, "xcb_ungrab_keyboard");
        if (!foundXcb)
            return;
        fXcb = fXcbConnect(inDisplay.c_str(), nullptr);
        if (fXcb == nullptr || fXcbHasError(fXcb) != 0)
            return;
        fXcbRoot = fXcbRoots(fXcbGetSetup(fXcb)).data->root;
        const bool found = Find(fOpen, "XOpenDisplay") && Find(fClose, "XCloseDisplay") &&
                           Find(fGrabPointer, "XGrabPointer") && Find(fUngrabPointer, "XUngrabPointer") &&
                           Find(fSync, "XSync") && Find(fGetImage, "XGetImage") &&
                           Find(fCreateWindow, "XCreateSimpleWindow") && Find(fStoreName, "XStoreName") &&
                           Find(fMapRaised, "XMapRaised") && Find(fRaise, "XRaiseWindow") &&
                           Find(fSetInputFocus, "XSetInputFocus") && Find(fGetInputFocus, "XGetInputFocus") &&
                           Find(fGetAttributes, "XGetWindowAttributes") && Find(fDestroyWindow, "XDestroyWindow") &&
                           Find(fSetErrorHandler, "XSetErrorHandler");
        if (found)
            fDisplay = fOpen(inDisplay.c_str());
    }
    ~XClient()
    {
        if (fDisplay != nullptr)
            fClose(fDisplay);
        if (fXcb != nullptr)
            fXcbDisconnect(fXcb);
        if (fLib != nullptr)
            dlclose(fLib);
        if (fXcbLib != nullptr)
            dlclose(fXcbLib);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool IsOpen() const { return fDisplay != nullptr; }

    // Whether another client holds the keyboard: a grab of it here fails as AlreadyGrabbed. The
    // release is sent with the grab (it does nothing when the grab failed), and the answer read
    // after both have gone.
    bool KeyboardHeldElsewhere()
    {
        const xcb_grab_keyboard_cookie_t cookie =
            fXcbGrabKeyboard(fXcb, 0, fXcbRoot, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        fXcbUngrabKeyboard(fXcb, XCB_CURRENT_TIME);
        const std::unique_ptr<xcb_grab_keyboard_reply_t, void (*)(void*)> reply(
            fXcbGrabKeyboardReply(fXcb, cookie, nullptr), std::free);
        return reply != nullptr && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }
    // The same for the pointer: held elsewhere while the mouse is confined to some window.
    bool PointerHeldElsewhere()
    {
        const int result = fGrabPointer(fDisplay, Root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                                        None, CurrentTime);
        if (result == GrabSuccess)
            fUngrabPointer(fDisplay, CurrentTime);
        fSync(fDisplay, False);
        return result == AlreadyGrabbed;
    }
    // The number of different colours the screen shows now.
    size_t ScreenColours()
    {
        const int screen = DefaultScreen(fDisplay);
        const unsigned width = static_cast<unsigned>(DisplayWidth(fDisplay, screen));
        const unsigned height = static_cast<unsigned>(DisplayHeight(fDisplay, screen));
        XImage* image = fGetImage(fDisplay, Root(), 0, 0, width, height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::unordered_set<unsigned long> colours;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                colours.insert(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
        XDestroyImage(image);
        return colours.size();
    }

    // A window of this client's own, shown in front and given the focus, as a user's click on
    // another program's window would give it; false when it could not have the focus within
    // inSeconds. It stays until ClosePopUp.
    bool OpenPopUpWithFocus(double inSeconds = 5)
    {
        if (fPopUp != 0)
            return false;
        const int screen = DefaultScreen(fDisplay);
        fPopUp = fCreateWindow(fDisplay, Root(), 0, 0, 320, 120, 1, BlackPixel(fDisplay, screen),
                               WhitePixel(fDisplay, screen));
        fStoreName(fDisplay, fPopUp, "Another window");
        fMapRaised(fDisplay, fPopUp);
        fSync(fDisplay, False);
        // The window manager maps it when it has framed it; the focus can be set only then. An
        // attempt that fails (the window not yet viewable) is tried again, its error kept from
        // Xlib's handler, which would end the test.
        const XErrorHandler previous = fSetErrorHandler(IgnoreError);
        bool focused = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(inSeconds);
        while (!focused && std::chrono::steady_clock::now() < until) {
            XWindowAttributes attributes;
            if (fGetAttributes(fDisplay, fPopUp, &attributes) != 0 && attributes.map_state == IsViewable) {
                fRaise(fDisplay, fPopUp);
                fSetInputFocus(fDisplay, fPopUp, RevertToParent, CurrentTime);
                fSync(fDisplay, False);
                Window focus = 0;
                int revert = 0;
                fGetInputFocus(fDisplay, &focus, &revert);
                focused = focus == fPopUp;
            }
            if (!focused)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        fSetErrorHandler(previous);
        return focused;
    }
    // The window goes; the window manager gives the focus to the window that had it before.
    void ClosePopUp()
    {
        if (fPopUp == 0)
            return;
        fDestroyWindow(fDisplay, fPopUp);
        fSync(fDisplay, False);
        fPopUp = 0;
    }

private:
    template <typename F>
    bool Find(F& outFunction, const char* inName)
    {
        return Lookup(fLib, outFunction, inName);
    }
    template <typename F>
    bool FindXcb(F& outFunction, const char* inName)
    {
        return Lookup(fXcbLib, outFunction, inName);
    }
    template <typename F>
    static bool Lookup(void* inLib, F& outFunction, const char* inName)
    {
        outFunction = reinterpret_cast<F>(dlsym(inLib, inName));
        return outFunction != nullptr;
    }
    Window Root() const { return DefaultRootWindow(fDisplay); }
    static int IgnoreError(::Display*, XErrorEvent*) { return 0; }

    void* fLib = nullptr;
    ::Display* fDisplay = nullptr;
    ::Display* (*fOpen)(const char*) = nullptr;
    int (*fClose)(::Display*) = nullptr;
    int (*fGrabPointer)(::Display*, Window, Bool, unsigned, int, int, Window, Cursor, Time) = nullptr;
    int (*fUngrabPointer)(::Display*, Time) = nullptr;
    int (*fSync)(::Display*, Bool) = nullptr;
    XImage* (*fGetImage)(::Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Window (*fCreateWindow)(::Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                            unsigned long) = nullptr;
    int (*fStoreName)(::Display*, Window, const char*) = nullptr;
    int (*fMapRaised)(::Display*, Window) = nullptr;
    int (*fRaise)(::Display*, Window) = nullptr;
    int (*fSetInputFocus)(::Display*, Window, int, Time) = nullptr;
    int (*fGetInputFocus)(::Display*, Window*, int*) = nullptr;
    Status (*fGetAttributes)(::Display*, Window, XWindowAttributes*) = nullptr;
    int (*fDestroyWindow)(::Display*, Window) = nullptr;
    XErrorHandler (*fSetErrorHandler)(XErrorHandler) = nullptr;
    Window fPopUp = 0;

    void* fXcbLib = nullptr;
    xcb_connection_t* fXcb = nullptr;
    xcb_window_t fXcbRoot = 0;
    xcb_connection_t* (*fXcbConnect)(const char*, int*) = nullptr;
    void (*fXcbDisconnect)(xcb_connection_t*) = nullptr;
    int (*fXcbHasError)(xcb_connection_t*) = nullptr;
    const xcb_setup_t* (*fXcbGetSetup)(xcb_connection_t*) = nullptr;
    xcb_screen_iterator_t (*fXcbRoots)(const xcb_setup_t*) = nullptr;
    xcb_grab_keyboard_cookie_t (*fXcbGrabKeyboard)(xcb_connection_t*, uint8_t, xcb_window_t, xcb_timestamp_t,
                                                   uint8_t, uint8_t) = nullptr;
    xcb_grab_keyboard_reply_t* (*fXcbGrabKeyboardReply)(xcb_connection_t*, xcb_grab_keyboard_cookie_t,
                                                        xcb_generic_error_t**) = nullptr;
    xcb_void_cookie_t (*fXcbUngrabKeyboard)(xcb_connection_t*, xcb_timestamp_t) = nullptr;
};

// Time for the program to answer a key or a window change.
void Settle(int inMs = 500) { std::this_thread::sleep_for(std::chrono::milliseconds(inMs)); }

// Whether some client holds the keyboard, once the program has had up to five seconds to come
// to the state expected (it answers within a few frames, and leaves a pause a little later):
// asked every quarter of a second, as a user would find it. Asking takes the keyboard for an
// instant when it is free, so it is asked no oftener.
bool KeyboardHeld(XClient& inX, bool inExpected)
{
    bool held = !inExpected;
    for (int attempt = 0; attempt < 20 && held != inExpected; ++attempt) {
        Settle(250);
        held = inX.KeyboardHeldElsewhere();
    }
    return held;
}

// The window manager's current desktop (-1 when it cannot be read).
int CurrentDesktop(TestXSession& inSession)
{
    std::string out;
    if (inSession.RunWithDisplay({"xprop", "-root", "_NET_CURRENT_DESKTOP"}, &out) != 0)
        return -1;
    const size_t equals = out.rfind('=');
    return equals == std::string::npos ? -1 : std::atoi(out.c_str() + equals + 1);
}

// The window manager's current desktop, asked every quarter of a second for up to inSeconds:
// returned as soon as it is inExpected, or, with inUntilOther (inExpected is a desktop that
// should stay), as soon as it is another one; else the last answer (-1 when none was read).
int DesktopAfter(TestXSession& inSession, int inExpected, double inSeconds, bool inUntilOther = false)
{
    const auto start = std::chrono::steady_clock::now();
    int desktop = -1;
    for (;;) {
        desktop = CurrentDesktop(inSession);
        if (inUntilOther ? desktop >= 0 && desktop != inExpected : desktop == inExpected)
            return desktop;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= inSeconds)
            return desktop;
        Settle(250);
    }
}

// Player 1's two fire keys held and the right arrow pressed: the window manager's chord for
// the next desktop. Then the keys are let go and the desktop shown is returned: where the
// chord should switch, once the window manager has shown the next desktop (up to five
// seconds); where it should not, after two seconds in which the first desktop stayed (or the
// other desktop as soon as it shows).
int Chord(TestXSession& inSession, bool inExpectSwitch)
{
    inSession.KeyDown("Control_L");
    inSession.KeyDown("Alt_L");
    Settle(150);
    inSession.Key("Right");
    Settle(150);
    inSession.KeyUp("Alt_L");
    inSession.KeyUp("Control_L");
    return inExpectSwitch ? DesktopAfter(inSession, 1, 5) : DesktopAfter(inSession, 0, 2, true);
}

// Back to the first desktop, the program's window in front with the focus.
void BackToTheGame(TestXSession& inSession)
{
    inSession.RunWithDisplay({"xdotool", "set_desktop", "0"});
    DesktopAfter(inSession, 0, 5);
    inSession.RunWithDisplay({"xdotool", "search", "--name", "^Corvane$", "windowactivate", "--sync"});
}

// A key held a little, so that a frame sees it down.
void Hold(TestXSession& inSession, const std::string& inKey)
{
    inSession.KeyDown(inKey);
    Settle(200);
    inSession.KeyUp(inKey);
}
}  // namespace

TEST(KeyboardGrabDesktopTest, PlayHoldsTheKeyboardAndEveryOtherScreenLeavesItToTheDesktop)
{
    TEST_X_SESSION_OR_SKIP();
    TestXSession session;
    ASSERT_TRUE(session.StartServer());
    ASSERT_TRUE(session.StartProgram());
    ASSERT_TRUE(session.WaitForMainMenu()) << session.Report();
    XClient x(session.Display());
    ASSERT_TRUE(x.IsOpen()) << "no X client could open " << session.Display();
    ASSERT_EQ(CurrentDesktop(session), 0);

    // What was measured in each situation, printed as a table at the end.
    std::string table = "situation            keyboard held  mouse held  Ctrl+Alt+Right\n";
    const auto row = [&](const char* inSituation, bool inExpected, const char* inChord = "-") {
        const bool held = KeyboardHeld(x, inExpected);
        EXPECT_EQ(held, inExpected) << inSituation;
        char line[160];
        std::snprintf(line, sizeof line, "%-20s %-14s %-11s %s\n", inSituation, held ? "yes" : "no",
                      x.PointerHeldElsewhere() ? "yes" : "no", inChord);
        table += line;
    };
    const auto chordRow = [&](const char* inSituation, bool inExpectHeld) {
        row(inSituation, inExpectHeld, "");
        const int desktop = Chord(session, !inExpectHeld);
        EXPECT_EQ(desktop, inExpectHeld ? 0 : 1) << inSituation << ": the desktop after the chord";
        table.insert(table.size() - 1, desktop == 0 ? "kept the desktop" : "switched the desktop");
        if (desktop != 0)
            BackToTheGame(session);
    };

    // The menu, and the preferences dialog opened from it and left with Escape.
    chordRow("menu", false);
    session.Key("p");
    Settle(1500);
    row("preferences dialog", false);
    session.Key("Escape");
    Settle(1000);

    // Level selection, then the first level launched with the fire key (again while the
    // selection is still coming up).
    session.Key("1");
    Settle(1000);
    row("level selection", false);
    bool launched = false;
    for (int attempt = 0; attempt < 10 && !launched; ++attempt) {
        Hold(session, "Control_L");
        launched = session.WaitForLog("Loading Media Mask", 2);
    }
    ASSERT_TRUE(launched) << session.Report();

    // Play: the chord is the game's, the desktop stays and the game goes on drawing.
    const size_t before = x.ScreenColours();
    chordRow("play", true);
    const size_t after = x.ScreenColours();
    EXPECT_FALSE(x.PointerHeldElsewhere()) << "the mouse is never confined";
    EXPECT_GT(after, 256u) << "the game still shows (" << before << " colours before the chord)";
    session.Screenshot(session.Folder() + "/play-after-the-chord");
    table += "  colours on screen before and after the chord: " + std::to_string(before) + ", " +
             std::to_string(after) + "\n";

    // The pause (Caps Lock), then play again.
    session.Key("Caps_Lock");
    chordRow("pause", false);
    session.Key("Caps_Lock");
    row("play after the pause", true);

    // Another window takes the focus for a while, then gives it back as it goes.
    EXPECT_TRUE(x.OpenPopUpWithFocus()) << "another window could not have the focus";
    row("focus lost", false);
    x.ClosePopUp();
    row("focus back", true);

    // Minimised, then shown again.
    session.RunWithDisplay({"xdotool", "search", "--name", "^Corvane$", "windowminimize", "--sync"});
    row("minimised", false);
    BackToTheGame(session);
    row("restored", true);

    // The console, opened with its key and closed with Return.
    Hold(session, "grave");
    row("console open", false);
    session.Key("Return");
    row("console closed", true);

    // The end of the game (Escape): whatever screen follows, the keyboard is the desktop's.
    Hold(session, "Escape");
    ASSERT_TRUE(session.WaitForLog("Ending Game", 10)) << session.Report();
    chordRow("after the game", false);

    std::printf("%s", table.c_str());
}
