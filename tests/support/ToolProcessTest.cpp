// The environment every started program gets: its own home, XDG folders and no session bus, so
// that a test run neither reads nor writes the desktop of whoever runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/Environment.h"
#include "support/TempDir.h"
#include "support/ToolProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A program that writes the environment it was given to env.txt in its working folder, then
// waits until a file "go" appears there, so the test can look at its folders while it runs.
class EnvironmentProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("probe.sh",
                   "#!/bin/sh\nenv > env.tmp && mv env.tmp env.txt\n"
                   "while [ ! -e go ]; do sleep 0.05; done\n");
        fs::permissions(dir_ / "probe.sh", fs::perms::owner_all, fs::perm_options::replace);
        // What a developer's desktop session hands on.
        testsupport::SetEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        testsupport::SetEnvironment("XDG_CURRENT_DESKTOP", "GNOME");
        testsupport::SetEnvironment("XDG_CONFIG_HOME", "/home/someone/.config");
    }
    void TearDown() override {
        for (const char* name :
             {"DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME"}) {
            testsupport::UnsetEnvironment(name);
        }
    }

    // The variables the running probe was given.
    std::map<std::string, std::string> Seen(testsupport::ToolProcess& probe) {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return fs::exists(dir_ / "env.txt"); }, 10s));
        std::map<std::string, std::string> seen;
        std::ifstream in(dir_ / "env.txt");
        for (std::string line; std::getline(in, line);) {
            const auto equals = line.find('=');
            if (equals != std::string::npos) {
                seen[line.substr(0, equals)] = line.substr(equals + 1);
            }
        }
        EXPECT_TRUE(probe.Running());
        return seen;
    }

    void Finish(testsupport::ToolProcess& probe) {
        dir_.Write("go", "");
        EXPECT_EQ(probe.Wait(10s).exitCode, 0);
        fs::remove(dir_ / "env.txt");
        fs::remove(dir_ / "go");
    }

    testsupport::TempDir dir_;
};

TEST_F(EnvironmentProbe, HomeAndXdgFoldersAreItsOwnAndTheSessionBusIsOff) {
    testsupport::ToolProcess probe(dir_ / "probe.sh", dir_.Path(), {});
    const fs::path session = probe.SessionFolder();
    auto seen = Seen(probe);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = seen[name];
        EXPECT_TRUE(fs::is_directory(folder)) << name << "=" << folder;
        EXPECT_EQ(folder.rfind(session.string() + "/", 0), 0u) << name << "=" << folder;
    }
    struct stat runtime {};
    ASSERT_EQ(stat(seen["XDG_RUNTIME_DIR"].c_str(), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u) << "the XDG rules ask for a private runtime folder";
    EXPECT_EQ(seen["DBUS_SESSION_BUS_ADDRESS"], "disabled:");
    EXPECT_EQ(seen.count("XDG_CURRENT_DESKTOP"), 0u);
    Finish(probe);
}

TEST_F(EnvironmentProbe, EachRunHasFoldersOfItsOwnRemovedAfterIt) {
    fs::path first;
    {
        testsupport::ToolProcess probe(dir_ / "probe.sh", dir_.Path(), {});
        first = Seen(probe)["HOME"];
        Finish(probe);
    }
    EXPECT_FALSE(fs::exists(first));
    testsupport::ToolProcess probe(dir_ / "probe.sh", dir_.Path(), {});
    EXPECT_NE(Seen(probe)["HOME"], first.string());
    Finish(probe);
}

TEST_F(EnvironmentProbe, TheCallersEnvironmentStillWins) {
    testsupport::ToolProcess probe(
        dir_ / "probe.sh", dir_.Path(),
        {{"HOME", dir_.Path().string()}, {"DBUS_SESSION_BUS_ADDRESS", "\x01unset"}});
    auto seen = Seen(probe);
    EXPECT_EQ(seen["HOME"], dir_.Path().string());
    EXPECT_EQ(seen.count("DBUS_SESSION_BUS_ADDRESS"), 0u);
    Finish(probe);
}

}  // namespace
