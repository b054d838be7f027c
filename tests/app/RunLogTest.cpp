// The run log's failures: one that cannot be written is said once, with where it is; the writer
// goes on as if it had been written.
#include "process/RunLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "RecordingResponder.h"
#include "platform/Application.h"
#include "process/ProcessState.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using process::WriteRunLog;

const std::string kGoesOn =
    ". The tool goes on, but lines of this run may be missing from the log.";

// Opens the run log by the name the settings would give, relative to `folder`.
bool OpenRunLogIn(const fs::path& folder, const std::string& name) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const bool opened = process::OpenRunLog(name);
    fs::current_path(before);
    return opened;
}

TEST(RunLog, AFailedWriteIsShownOnceWithTheLogsFullPathAndTheWriterGoesOn) {
    platform_test::RecordingResponder responder;
    testsupport::TempDir dir;
    fs::create_symlink("/dev/full", dir / "full.log");
    const std::string box = "Error: cannot write the run log \"" + (dir / "full.log").string() +
                            "\": No space left on device" + kGoesOn;

    // Before the window exists: nothing is shown until start-up asks for it, once.
    ASSERT_FALSE(platform::Application.Initialized()) << "needs a process of its own";
    ASSERT_TRUE(OpenRunLogIn(dir.Path(), "full.log"));
    WriteRunLog("Using ComPort 1\n");
    WriteRunLog("BaudRate 57600\n");
    EXPECT_TRUE(responder.messages.empty());
    process::ShowPendingRunLogFailure();
    process::ShowPendingRunLogFailure();
    EXPECT_EQ(responder.messages, std::vector<std::string>{box});

    // With the application running: at the first failure, and never again in this run.
    responder.messages.clear();
    platform::Application.Initialize();
    WriteRunLog("Eelite BlockId=67 read Error!!!\n");
    EXPECT_TRUE(responder.messages.empty()) << "said once per run";
    process::CloseRunLog();
    ASSERT_TRUE(process::OpenRunLog("/dev/full"));
    WriteRunLog("Using ComPort 1\n");
    const std::vector<std::string> shown{
        "Error: cannot write the run log \"/dev/full\": No space left on device" + kGoesOn};
    EXPECT_EQ(responder.messages, shown);
    WriteRunLog("Eelite BlockId=67 read Error!!!\n");
    process::ShowPendingRunLogFailure();
    EXPECT_EQ(responder.messages, shown);
    process::CloseRunLog();
}

TEST(RunLog, AWritableLogShowsNothing) {
    platform_test::RecordingResponder responder;
    testsupport::TempDir dir;
    ASSERT_TRUE(OpenRunLogIn(dir.Path(), "output.log"));
    WriteRunLog("Using ComPort 1\n");
    WriteRunLog("BaudRate 57600\n");
    process::CloseRunLog();
    process::ShowPendingRunLogFailure();
    EXPECT_EQ(dir.Read("output.log"), "Using ComPort 1\nBaudRate 57600\n");
    EXPECT_TRUE(responder.messages.empty());
}

}  // namespace
