# Gives the programs a test starts an environment of their own, so that the test neither reads
# nor writes the desktop of whoever runs it. Sourced by the shell tests; the Python and C++ tests
# do the same through own_environment.py and Environment.h.
#
#   use_own_environment <folder>
#
# Makes <folder>/home (HOME) and <folder>/xdg/{config,data,cache,state,runtime} (the XDG base
# folders; runtime with mode 0700, as the XDG rules ask) and exports them. The session bus is
# switched off: DBUS_SESSION_BUS_ADDRESS names a transport no bus library knows, so a toolkit that
# looks for the bus gets a plain error instead of autolaunching one (with dbus-x11 installed,
# dbus-launch starts a bus daemon that outlives the test and writes ~/.dbus/session-bus/). Nothing
# of the caller's desktop session is handed on. Returns 1 when a folder cannot be made.
use_own_environment() {
    local root="$1"
    [ -n "$root" ] || return 1
    mkdir -p "$root/home" "$root/xdg/config" "$root/xdg/data" "$root/xdg/cache" \
        "$root/xdg/state" "$root/xdg/runtime" || return 1
    chmod 700 "$root/xdg/runtime" || return 1
    export HOME="$root/home" XDG_CONFIG_HOME="$root/xdg/config" XDG_DATA_HOME="$root/xdg/data" \
        XDG_CACHE_HOME="$root/xdg/cache" XDG_STATE_HOME="$root/xdg/state" \
        XDG_RUNTIME_DIR="$root/xdg/runtime" DBUS_SESSION_BUS_ADDRESS="disabled:"
    unset DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE SESSION_MANAGER WAYLAND_DISPLAY \
        XDG_SESSION_ID XDG_SESSION_TYPE XDG_SESSION_CLASS XDG_CURRENT_DESKTOP DESKTOP_SESSION \
        AT_SPI_BUS_ADDRESS
}
