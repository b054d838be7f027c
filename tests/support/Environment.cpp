#include "support/Environment.h"

#include <stdlib.h>

namespace testsupport {

void SetEnvironment(const std::string& name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), /*overwrite=*/1);
#endif
}

void UnsetEnvironment(const std::string& name) {
#if defined(_WIN32)
    _putenv_s(name.c_str(), "");  // an empty value removes the variable
#else
    unsetenv(name.c_str());
#endif
}

std::map<std::string, std::string> OwnEnvironment(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path xdg = root / "xdg";
    std::map<std::string, std::string> environment{
        {"HOME", (root / "home").string()},
        {"XDG_CONFIG_HOME", (xdg / "config").string()},
        {"XDG_DATA_HOME", (xdg / "data").string()},
        {"XDG_CACHE_HOME", (xdg / "cache").string()},
        {"XDG_STATE_HOME", (xdg / "state").string()},
        {"XDG_RUNTIME_DIR", (xdg / "runtime").string()},
    };
    for (const auto& [name, folder] : environment) {
        fs::create_directories(folder);
    }
    fs::permissions(xdg / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    environment["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
    return environment;
}

const std::vector<std::string>& DesktopSessionVariables() {
    static const std::vector<std::string> names{
        "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE", "SESSION_MANAGER",   "WAYLAND_DISPLAY",
        "XDG_SESSION_ID",       "XDG_SESSION_TYPE",      "XDG_SESSION_CLASS", "XDG_CURRENT_DESKTOP",
        "DESKTOP_SESSION",      "AT_SPI_BUS_ADDRESS"};
    return names;
}

}  // namespace testsupport
