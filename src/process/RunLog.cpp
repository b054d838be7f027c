#include "process/RunLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/LibraryText.h"
#include "platform/TextLog.h"
#include "process/ProcessState.h"

namespace process {
namespace {

// The run log's state. Thread: user-interface thread only.
struct RunLogState {
    std::unique_ptr<platform::TextLog> log;
    bool failureReported = false;  // a failed write has been reported in this run
    bool boxPending = false;       // ... and its box waits for the application
    std::string failureText;       // the box's text, UTF-8
};

RunLogState& State() {
    static RunLogState state;
    return state;
}

void ReportWriteFailure(RunLogState& state, int error) {
    state.failureReported = true;
    const std::string reason = std::strerror(error);
    // The path and the system's text are in the system's encoding (the ANSI code page on
    // Windows); the box shows UTF-8, standard error gets the bytes.
    std::fprintf(stderr, "corvane-sensors-tool: Error: cannot write the run log \"%s\": %s\n",
                 state.log->FullPath().c_str(), reason.c_str());
    state.failureText = "Error: cannot write the run log \"" +
                        platform::LibraryTextToUtf8(state.log->FullPath()) +
                        "\": " + platform::LibraryTextToUtf8(reason) +
                        ". The tool goes on, but lines of this run may be missing from the log.";
    if (platform::Application.Initialized()) {
        platform::ShowMessage(state.failureText);
    } else {
        state.boxPending = true;
    }
}

}  // namespace

bool OpenRunLog(const std::string& fileName) {
    RunLogState& state = State();
    state = RunLogState{};
    state.log = platform::TextLog::Open(fileName);
    return state.log != nullptr;
}

void CloseRunLog() {
    State().log.reset();
}

std::string RunLogNotOpenedLine(std::string_view fileName, std::string_view reason) {
    return "Error: cannot open the run log \"" + std::string(fileName) +
           "\": " + std::string(reason);
}

void ShowPendingRunLogFailure() {
    RunLogState& state = State();
    if (state.boxPending) {
        state.boxPending = false;
        platform::ShowMessage(state.failureText);
    }
}

std::string RunLogPath() {
    const RunLogState& state = State();
    return state.log ? platform::LibraryTextToUtf8(state.log->FullPath()) : std::string();
}

void WriteRunLog(const std::string& text) {
    RunLogState& state = State();
    if (!state.log || state.log->Append(text) || state.failureReported) {
        return;
    }
    ReportWriteFailure(state, errno);
}

}  // namespace process
