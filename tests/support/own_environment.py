"""An environment of its own for every program a test starts (the Python side of
own_environment.sh; Environment.h does the same for the C++ tests).

The program neither reads nor writes the desktop of whoever runs the test: HOME is <root>/home,
the XDG base folders are <root>/xdg/{config,data,cache,state,runtime} (runtime with mode 0700),
and the session bus is switched off: DBUS_SESSION_BUS_ADDRESS names a transport that no bus
library knows, so a toolkit that looks for the bus gets an error instead of autolaunching a bus
daemon (which, with dbus-x11 installed, outlives the test and writes ~/.dbus/session-bus/).
"""

import os

# What a desktop session hands on and a started program must not see.
DESKTOP_SESSION_VARIABLES = (
    "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE", "SESSION_MANAGER", "WAYLAND_DISPLAY",
    "XDG_SESSION_ID", "XDG_SESSION_TYPE", "XDG_SESSION_CLASS", "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "AT_SPI_BUS_ADDRESS")


def use_own_environment(env, root):
    """Makes the folders under `root` and sets them in the dict `env`; returns `env`."""
    xdg = os.path.join(root, "xdg")
    folders = {
        "HOME": os.path.join(root, "home"),
        "XDG_CONFIG_HOME": os.path.join(xdg, "config"),
        "XDG_DATA_HOME": os.path.join(xdg, "data"),
        "XDG_CACHE_HOME": os.path.join(xdg, "cache"),
        "XDG_STATE_HOME": os.path.join(xdg, "state"),
        "XDG_RUNTIME_DIR": os.path.join(xdg, "runtime"),
    }
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    os.chmod(folders["XDG_RUNTIME_DIR"], 0o700)
    for name in DESKTOP_SESSION_VARIABLES:
        env.pop(name, None)
    env.update(folders)
    env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    return env
