// Setting the process's environment from tests, the same way on every platform. The simulator
// reads its scenario and journal variables with getenv, so changes must reach the C library's
// copy of the environment (on Windows: _putenv_s, which SetEnvironmentVariable would not reach).
// Thread: the test's main thread, while no other thread reads the environment.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

// The environment of its own that a test gives a program it starts, so that the program neither
// reads nor writes the desktop of whoever runs the test (the same as own_environment.sh and
// own_environment.py do for the scripts): HOME is <root>/home, the XDG base folders are
// <root>/xdg/{config,data,cache,state,runtime} (runtime with mode 0700), all made here. The
// session bus is switched off: DBUS_SESSION_BUS_ADDRESS names a transport that no bus library
// knows, so a toolkit that looks for the bus gets an error instead of autolaunching a bus daemon
// (which, with dbus-x11 installed, outlives the test and writes ~/.dbus/session-bus/). Throws
// std::filesystem::filesystem_error when a folder cannot be made.
std::map<std::string, std::string> OwnEnvironment(const std::filesystem::path& root);

// The variables of the caller's desktop session that such a program must not inherit.
const std::vector<std::string>& DesktopSessionVariables();

}  // namespace testsupport
