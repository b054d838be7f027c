// The run log: a text file emptied at each start and open from start-up to shut-down.
//
// Thread: user-interface thread only (the worker never writes it).
#pragma once

#include <string>

namespace process {

// Opens the log, creating the file or emptying an existing one. False when it cannot be opened;
// the reason is then in errno.
bool OpenRunLog(const std::string& fileName);
// Flushes and closes the log; nothing is written afterwards.
void CloseRunLog();

// The full path of the log last opened, made full against the folder that was current at its
// opening (other files, such as the copies of the phone's block, go beside it); empty before.
const std::string& RunLogPath();

}  // namespace process
