// What a failed start-up tells its user.
#pragma once

#include <string>

#include "platform/DynamicLibrary.h"

namespace app {

// The failures that end the program before its window exists.
enum class StartupFailure { RunLogNotOpened, LibraryNotLoaded, EntryPointMissing, PortNotOpened };

// The text of the message box that reports a start-up failure: the failure's own line (as the run
// log or standard error has it, without its line feed), then one sentence of what to check.
std::string StartupFailureMessage(StartupFailure failure, const std::string& line);

// The text of the box when the library `fileName` cannot be loaded: the run-log line (without its
// line feed); why, in our words for the kind of failure and with the system's code and words in
// parentheses; the folder the system searched first; and one sentence of what to check.
std::string LibraryLoadFailureMessage(const std::string& line, const std::string& fileName,
                                      const platform::LoadFailure& failure);

}  // namespace app
