#include "app/StartupFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::StartupFailure;
using app::StartupFailureMessage;

TEST(StartupFailure, TheBoxShowsTheFailuresLineThenWhatToCheck) {
    struct Case {
        StartupFailure failure;
        std::string line;
        std::string firstLine;  // of the box
        std::string mentions;   // what the sentence after it must name
    };
    const Case cases[] = {
        {StartupFailure::LibraryNotLoaded, "Error: failure to load Bfb95eg.dll\n",
         "Error: failure to load Bfb95eg.dll", "Bfb95eg.dll lies beside the program"},
        {StartupFailure::EntryPointMissing, "Error: failure to use Bfb95eg.dll:WComParity\n",
         "Error: failure to use Bfb95eg.dll:WComParity", "Bfb95eg.dll lies beside the program"},
        {StartupFailure::PortNotOpened, "BFB-Error: Port COM1 is busy (2)",
         "BFB-Error: Port COM1 is busy (2)", "ComNumber in corvanetool.ini"},
        {StartupFailure::PortNotOpened, "BFB-Error: Port COM1 is busy (2)", "",
         "no other program holds the port"},
        {StartupFailure::RunLogNotOpened, "Error: cannot open the run log \"x.log\": Denied",
         "Error: cannot open the run log \"x.log\": Denied", "LogFile in corvanetool.ini"},
    };
    for (const Case& c : cases) {
        const std::string box = StartupFailureMessage(c.failure, c.line);
        const std::size_t end = box.find('\n');
        ASSERT_NE(end, std::string::npos) << box;
        if (!c.firstLine.empty()) {
            EXPECT_EQ(box.substr(0, end), c.firstLine);
        }
        EXPECT_NE(box.find(c.mentions, end), std::string::npos) << box;
        EXPECT_EQ(box.find('\n', end + 1), std::string::npos) << "one sentence after the line";
        EXPECT_EQ(box.back(), '.');
    }
}

}  // namespace

namespace {

using platform::LoadFailure;
using platform::LoadFailureKind;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(LibraryLoadFailure, TheBoxSaysWhyWithTheSystemsWordsWhereItLookedFirstAndWhatToCheck) {
    const std::string bits = std::to_string(sizeof(void*) * 8) + "-bit";
    struct Case {
        LoadFailure failure;
        std::string why;    // the second line
        std::string check;  // the last line begins so
    };
    const Case cases[] = {
        {{LoadFailureKind::NotFound, 0, "Bfb95eg.dll: cannot open shared object file", "/opt/t",
          ""},
         "Bfb95eg.dll was found neither beside the program nor in a folder named in "
         "LD_LIBRARY_PATH (Bfb95eg.dll: cannot open shared object file).",
         "Check that the phone maker's Bfb95eg.dll lies beside the program"},
        {{LoadFailureKind::DependencyMissing, 0, "libx.so.1: cannot open shared object file",
          "/opt/t", ""},
         "Bfb95eg.dll was found, but one of the libraries it needs is missing (libx.so.1: cannot "
         "open shared object file).",
         "Check that the libraries it needs"},
        {{LoadFailureKind::WrongFormat, 0, "/opt/t/Bfb95eg.dll: invalid ELF header", "/opt/t",
          "/opt/t/Bfb95eg.dll"},
         "Bfb95eg.dll was found (/opt/t/Bfb95eg.dll), but it is not a " + bits +
             " Linux library (/opt/t/Bfb95eg.dll: invalid ELF header).",
         "Use the " + bits + " Linux build of the phone maker's Bfb95eg.dll"},
        {{LoadFailureKind::Other, 0, "/opt/t/Bfb95eg.dll: undefined symbol: f", "/opt/t",
          "/opt/t/Bfb95eg.dll"},
         "Bfb95eg.dll was found (/opt/t/Bfb95eg.dll), but it could not be loaded "
         "(/opt/t/Bfb95eg.dll: undefined symbol: f).",
         "Check that Bfb95eg.dll is the phone maker's service library"},
        // A code without words: the code alone.
        {{LoadFailureKind::Other, 1114, "", "/opt/t", ""},
         "Bfb95eg.dll could not be loaded (Linux error 1114).",
         "Check that Bfb95eg.dll"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Lines(app::LibraryLoadFailureMessage(
            "Error: failure to load Bfb95eg.dll\n", "Bfb95eg.dll", c.failure));
        ASSERT_EQ(lines.size(), 4u) << c.why;
        EXPECT_EQ(lines[0], "Error: failure to load Bfb95eg.dll");
        EXPECT_EQ(lines[1], c.why);
        EXPECT_EQ(lines[2], "The folder searched first: /opt/t");
        EXPECT_EQ(lines[3].rfind(c.check, 0), 0u) << lines[3];
    }
    // Where the first folder is not known, the box does not name one.
    const LoadFailure unknownFolder{LoadFailureKind::NotFound, 0, "gone", "", ""};
    EXPECT_EQ(Lines(app::LibraryLoadFailureMessage("Error: failure to load Bfb95eg.dll\n",
                                                   "Bfb95eg.dll", unknownFolder))
                  .size(),
              3u);
}

}  // namespace
