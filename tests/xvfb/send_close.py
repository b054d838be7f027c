#!/usr/bin/env python3
"""Asks an X11 top-level window to close, as a window manager does for its close box.

usage: send_close.py [--through-wm] <window id>      (the server is the one DISPLAY names)

Sends the ICCCM client message WM_PROTOCOLS / WM_DELETE_WINDOW to the window itself, which is
how a close box reaches a client; nothing is destroyed. With --through-wm the running window
manager is asked instead (EWMH _NET_CLOSE_WINDOW to the root window), as its own close box does,
and it sends the WM_DELETE_WINDOW. Exit code 0 once the message has reached the server, 1 when
the window does not take part in the WM_DELETE_WINDOW protocol or no window manager that offers
_NET_CLOSE_WINDOW runs, 2 on bad usage.
"""
import sys

from Xlib import X, display
from Xlib.protocol import event


def main(argv):
    through_wm = len(argv) == 3 and argv[1] == "--through-wm"
    if not through_wm and (len(argv) != 2 or argv[1].startswith("-")):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    server = display.Display()
    window = server.create_resource_object("window", int(argv[-1], 0))
    wm_protocols = server.intern_atom("WM_PROTOCOLS")
    wm_delete_window = server.intern_atom("WM_DELETE_WINDOW")
    if wm_delete_window not in (window.get_wm_protocols() or []):
        print("window %s does not offer WM_DELETE_WINDOW" % argv[-1], file=sys.stderr)
        return 1
    if through_wm:
        return ask_window_manager(server, window)
    message = event.ClientMessage(
        window=window,
        client_type=wm_protocols,
        data=(32, [wm_delete_window, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    server.sync()
    return 0


def ask_window_manager(server, window):
    root = server.screen().root
    close_window = server.intern_atom("_NET_CLOSE_WINDOW")
    supported = root.get_full_property(server.intern_atom("_NET_SUPPORTED"), X.AnyPropertyType)
    if supported is None or close_window not in supported.value:
        print("no running window manager offers _NET_CLOSE_WINDOW", file=sys.stderr)
        return 1
    # Source indication 2: a pager or other direct user action, which a window manager obeys.
    message = event.ClientMessage(
        window=window,
        client_type=close_window,
        data=(32, [X.CurrentTime, 2, 0, 0, 0]))
    root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    server.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
