// The keyboard and the desktop, on a real X server with a window manager: in play the game
// holds the keyboard, so that the window manager's chord for the next desktop (Ctrl+Alt+Right:
// player 1's two fire keys and its right arrow) reaches the game, which goes on drawing; at the
// menu, in the preferences dialog, at the pause, when another window takes the focus, with the
// console open and after the game the keyboard is the desktop's again and the chord switches
// the desktop. Whether some client holds the keyboard is asked as any second client would ask
// it: its own grab fails with AlreadyGrabbed while another holds one.
#include "TestXSession.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
// After the test framework, whose names Xlib's macros (None, Bool) would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {
// A second client of the session's server. Xlib is looked up at run time, as the program looks
// it up (it is SDL's own, there wherever the program runs on X), so that the tests link nothing
// more.
class XClient {
public:
    explicit XClient(const std::string& inDisplay)
    {
        fLib = dlopen("libX11.so.6", RTLD_LAZY);
        if (fLib == nullptr)
            return;
        const bool found = Find(fOpen, "XOpenDisplay") && Find(fClose, "XCloseDisplay") &&
                           Find(fGrabKeyboard, "XGrabKeyboard") && Find(fUngrabKeyboard, "XUngrabKeyboard") &&
                           Find(fGrabPointer, "XGrabPointer") && Find(fUngrabPointer, "XUngrabPointer") &&
                           Find(fSync, "XSync") && Find(fGetImage, "XGetImage");
        if (found)
            fDisplay = fOpen(inDisplay.c_str());
    }
    ~XClient()
    {
        if (fDisplay != nullptr)
            fClose(fDisplay);
        if (fLib != nullptr)
            dlclose(fLib);
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool IsOpen() const { return fDisplay != nullptr; }

    // Whether another client holds the keyboard: a grab of it here fails as AlreadyGrabbed. A
    // grab that succeeds is let go at once.
    bool KeyboardHeldElsewhere()
    {
        const int result = fGrabKeyboard(fDisplay, Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess)
            fUngrabKeyboard(fDisplay, CurrentTime);
        fSync(fDisplay, False);
        return result == AlreadyGrabbed;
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

private:
    template <typename F>
    bool Find(F& outFunction, const char* inName)
    {
        outFunction = reinterpret_cast<F>(dlsym(fLib, inName));
        return outFunction != nullptr;
    }
    Window Root() const { return DefaultRootWindow(fDisplay); }

    void* fLib = nullptr;
    ::Display* fDisplay = nullptr;
    ::Display* (*fOpen)(const char*) = nullptr;
    int (*fClose)(::Display*) = nullptr;
    int (*fGrabKeyboard)(::Display*, Window, Bool, int, int, Time) = nullptr;
    int (*fUngrabKeyboard)(::Display*, Time) = nullptr;
    int (*fGrabPointer)(::Display*, Window, Bool, unsigned, int, int, Window, Cursor, Time) = nullptr;
    int (*fUngrabPointer)(::Display*, Time) = nullptr;
    int (*fSync)(::Display*, Bool) = nullptr;
    XImage* (*fGetImage)(::Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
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

// Player 1's two fire keys held and the right arrow pressed: the window manager's chord for
// the next desktop. Then the keys are let go and the desktop shown is returned.
int Chord(TestXSession& inSession)
{
    inSession.KeyDown("Control_L");
    inSession.KeyDown("Alt_L");
    Settle(150);
    inSession.Key("Right");
    Settle(150);
    inSession.KeyUp("Alt_L");
    inSession.KeyUp("Control_L");
    Settle();
    return CurrentDesktop(inSession);
}

// Back to the first desktop, the program's window in front with the focus.
void BackToTheGame(TestXSession& inSession)
{
    inSession.RunWithDisplay({"xdotool", "set_desktop", "0"});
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
    ASSERT_TRUE(x.IsOpen()) << "no Xlib client could open " << session.Display();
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
        const int desktop = Chord(session);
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
    {
        std::thread other([&] { session.RunWithDisplay({"xmessage", "-timeout", "3", "Another window"}); });
        Settle(1000);
        row("focus lost", false);
        other.join();
    }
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
