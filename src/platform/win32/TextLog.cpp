#include "platform/TextLog.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

class Win32TextLog final : public TextLog {
  public:
    Win32TextLog(std::FILE* file, std::string fullPath)
        : file_(file), fullPath_(std::move(fullPath)) {}
    Win32TextLog(const Win32TextLog&) = delete;
    Win32TextLog& operator=(const Win32TextLog&) = delete;
    ~Win32TextLog() override { std::fclose(file_); }

    // The C runtime's text mode writes each line feed as carriage return and line feed.
    bool Append(std::string_view text) override {
        const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
        const bool flushed = std::fflush(file_) == 0;
        if (!written || !flushed) {
            if (errno == 0) {
                errno = EIO;
            }
            std::clearerr(file_);  // so that the next line is tried afresh
            return false;
        }
        return true;
    }

    std::string FullPath() const override { return fullPath_; }

  private:
    std::FILE* file_;       // owned
    std::string fullPath_;  // ANSI code page, as the name
};

// A pipe's writes wait for its reader, a serial port's for the line's flow control: neither has
// a bound, and the phone's own port would be taken from the phone library.
bool WritesMayWaitForEver(std::FILE* file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    switch (::GetFileType(handle)) {
        case FILE_TYPE_PIPE:
            return true;
        case FILE_TYPE_CHAR: {
            DCB line{};
            line.DCBlength = sizeof line;
            return ::GetCommState(handle, &line) != 0;
        }
        default:
            return false;
    }
}

}  // namespace

std::unique_ptr<TextLog> TextLog::Open(const std::string& name) {
    if (name.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    errno = 0;
    // The ANSI function: the name is bytes of the settings file, in the system's code page.
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (file == nullptr) {
        return nullptr;
    }
    if (WritesMayWaitForEver(file)) {
        std::fclose(file);
        errno = ENXIO;
        return nullptr;
    }
    std::string fullPath = name;
    if (char* full = ::_fullpath(nullptr, name.c_str(), 0)) {
        fullPath = full;
        std::free(full);
    }
    return std::make_unique<Win32TextLog>(file, std::move(fullPath));
}

}  // namespace platform
