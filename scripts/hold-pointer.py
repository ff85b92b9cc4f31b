#!/usr/bin/env python3
"""Holds the X pointer of the display in $DISPLAY for as long as it runs.

The tests move the mouse with SendInput, which Wine carries out itself; Wine then also warps the X
pointer, and the program whose window lies under the X pointer turns the X events of that warp
into mouse input of its own, whenever it gets round to reading them: late, at old places, and
measured against window positions that have changed since. A grab by another client makes Wine
leave the X pointer where it is and keeps every X pointer event from Wine's windows, so the
windows see the test's input and nothing else.

Prints "held" once the grab is in place; exits 1 when it cannot be had.
"""
import ctypes
import signal
import sys

GRAB_MODE_ASYNC = 1
GRAB_SUCCESS = 0
CURRENT_TIME = 0


def main():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = x11.XOpenDisplay(None)
    if not display:
        print("hold-pointer: cannot open the display", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    # No events asked for: the pointer's events go nowhere.
    status = x11.XGrabPointer(display, root, 0, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC, 0, 0,
                              CURRENT_TIME)
    x11.XSync(display, 0)
    if status != GRAB_SUCCESS:
        print("hold-pointer: the pointer is grabbed already (status %d)" % status,
              file=sys.stderr)
        return 1
    print("held", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        signal.pause()


if __name__ == "__main__":
    sys.exit(main())
