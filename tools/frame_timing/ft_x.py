#!/usr/bin/env python3
"""What frame_timing.sh does to the program's window on the X server named by DISPLAY, through
Xlib and the XTEST extension (ctypes, no modules beyond the standard library):
    ft_x.py wait TITLE SECONDS   waits for a window of that title to be mapped
    ft_x.py key TITLE KEYSYM     points at the window, gives it the focus and presses the key
    ft_x.py resize TITLE W H     puts the window at the screen's top left at that size (no window
                                 manager stands in the way)
"""
import ctypes
import ctypes.util
import sys
import time

xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
Window = ctypes.c_ulong
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = Window
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                            ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
xlib.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XWarpPointer.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_int, ctypes.c_int]
xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
xlib.XMoveResizeWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def find(display, window, title):
    name = ctypes.c_char_p()
    if xlib.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
        found = name.value.decode(errors="replace") == title
        xlib.XFree(name)
        if found:
            return window
    root, parent = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                           ctypes.byref(count)):
        return None
    try:
        for i in range(count.value):
            hit = find(display, children[i], title)
            if hit:
                return hit
    finally:
        if children:
            xlib.XFree(children)
    return None


def main(argv):
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("ft_x: no X display")
    root = xlib.XDefaultRootWindow(display)
    command, title = argv[1], argv[2]
    if command == "wait":
        deadline = time.monotonic() + float(argv[3])
        while find(display, root, title) is None:
            if time.monotonic() > deadline:
                sys.exit("ft_x: no window titled %r" % title)
            time.sleep(0.1)
        return
    window = find(display, root, title)
    if window is None:
        sys.exit("ft_x: no window titled %r" % title)
    if command == "key":
        xlib.XWarpPointer(display, 0, window, 0, 0, 0, 0, 20, 20)
        xlib.XSetInputFocus(display, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        code = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(argv[3].encode()))
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xlib.XSync(display, 0)
        time.sleep(0.1)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    elif command == "resize":
        xlib.XMoveResizeWindow(display, window, 0, 0, int(argv[3]), int(argv[4]))
    else:
        sys.exit(__doc__)
    xlib.XSync(display, 0)


if __name__ == "__main__":
    main(sys.argv)
