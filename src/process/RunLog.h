// The run log: a text file emptied at each start and open from start-up to shut-down.
//
// Thread: user-interface thread only (the worker never writes it).
#pragma once

#include <string>
#include <string_view>

namespace process {

// Opens the log, creating the file or emptying an existing one; never waits (a FIFO that no one
// reads cannot be opened). False when it cannot be opened; the reason is then in errno.
bool OpenRunLog(const std::string& fileName);
// Flushes and closes the log; nothing is written afterwards.
void CloseRunLog();

// The full path of the open log, made full against the folder that was current at its opening
// (other files, such as the copies of the phone's block, go beside it), in UTF-8; empty while no
// log is open.
std::string RunLogPath();

// The line that says why the run log `fileName` could not be opened, without a line end.
std::string RunLogNotOpenedLine(std::string_view fileName, std::string_view reason);

// The first write to the log that fails (WriteRunLog) is reported once, on standard error and in
// a message box that says where the log is; the caller goes on either way. A failure before the
// application is initialized keeps its box until this call, which start-up makes once the
// application can show boxes, before the main window exists. Does nothing when none is pending.
void ShowPendingRunLogFailure();

}  // namespace process
