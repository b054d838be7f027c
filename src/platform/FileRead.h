// Reading files, with the operating system's own calls. Thread: any.
//
// Only regular files are read. A device, a FIFO, a socket or a pipe is refused before a byte of it
// is read: a terminal or a serial port would keep the caller waiting for input that may never come
// (and take bytes meant for whoever else reads it), /dev/zero never ends, and a FIFO waits for a
// writer. On POSIX such a name is not even opened where the file system already tells what it is,
// so opening a serial port cannot change its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Fills `buffer` from the start of the file at `path` (UTF-8; on Windows opened with the wide
// functions, so any name the file system holds works). Returns how many bytes were read: fewer
// than the buffer holds only when the file ends first. nullopt for an empty path, a file that is
// missing or cannot be opened for reading, anything but a regular file (a folder, a device, a
// FIFO, a socket, a pipe), and a read error. The rest of a longer file is not read.
std::optional<std::size_t> ReadFileStart(const std::string& path, std::span<std::uint8_t> buffer);

// Opens the regular file at `path` (UTF-8, as above) for reading as a binary stream: every byte
// arrives as it is, carriage returns and Ctrl-Z included, on Windows too. nullptr where
// ReadFileStart gives nullopt before reading. Opening never waits. The caller closes the stream
// with std::fclose.
std::FILE* OpenRegularFileForReading(const std::string& path);

}  // namespace platform
