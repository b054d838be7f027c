// A text file that the program appends lines to, such as its run log, with the operating system's
// own calls. Opening and writing never wait without bound.
//
// Names and texts are in the system's own encoding: on Windows the ANSI code page (the bytes of
// the settings file), elsewhere the bytes as they are. Thread: one thread per log.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TextLog {
  public:
    // How long one Append waits at most for a device or pipe that takes no more bytes (POSIX).
    static constexpr int kWriteWaitMs = 1000;

    // Opens the file `name` for writing, creating it or emptying an existing one; a device such as
    // /dev/null or NUL is written as it is. nullptr, with errno set, when it cannot be opened, and
    // for what would keep every write waiting: a FIFO that no one reads (ENXIO, POSIX); a pipe or
    // a serial port (ENXIO, Windows). Opening never waits.
    static std::unique_ptr<TextLog> Open(const std::string& name);

    virtual ~TextLog() = default;  // flushes and closes the file

    // Appends `text`, each line feed written as the system's line end (carriage return and line
    // feed on Windows), and passes it on to the file at once. False, with errno set, when not all
    // of it reached the file: a full disk, a device that refuses it, a pipe whose reader has gone
    // or that takes nothing for kWriteWaitMs.
    virtual bool Append(std::string_view text) = 0;

    // Where the file is: its name made absolute against the working folder of the opening.
    virtual std::string FullPath() const = 0;
};

}  // namespace platform
