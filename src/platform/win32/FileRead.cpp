#include "platform/FileRead.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/WidePath.h"

namespace platform {
namespace {

// An open handle of the file at `path` if it is a file on a disk, or INVALID_HANDLE_VALUE. A
// folder cannot be opened this way (no FILE_FLAG_BACKUP_SEMANTICS). A device (NUL, CON, a COM
// port) or a pipe is opened, which does not wait, and closed again unread: reading a COM port or
// a pipe would wait for bytes that may never come. A COM port held by another program (the phone
// library holds the phone's) cannot be opened at all, so its bytes are never taken.
HANDLE OpenRegularFile(const std::string& path) {
    const std::optional<std::wstring> wide = detail::WidePath(path);
    if (!wide) {
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE file = ::CreateFileW(wide->c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

std::optional<std::size_t> ReadFileStart(const std::string& path, std::span<std::uint8_t> buffer) {
    const HANDLE file = OpenRegularFile(path);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    bool ok = true;
    std::size_t got = 0;
    while (ok && got < buffer.size()) {
        DWORD n = 0;
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - got, 1u << 30));
        if (!::ReadFile(file, buffer.data() + got, wanted, &n, nullptr)) {
            ok = false;
        } else if (n == 0) {
            break;  // the end of the file
        } else {
            got += n;
        }
    }
    ::CloseHandle(file);
    if (!ok) {
        return std::nullopt;
    }
    return got;
}

std::FILE* OpenRegularFileForReading(const std::string& path) {
    const HANDLE file = OpenRegularFile(path);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // Binary: the C runtime's text mode would drop a carriage return before each line feed and
    // end the file at the first Ctrl-Z.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = ::_fdopen(fd, "rb");
    if (stream == nullptr) {
        ::_close(fd);  // closes the handle too
    }
    return stream;
}

}  // namespace platform
