#include "platform/FileSave.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace platform {
namespace {

struct PathParts {
    std::string folder;
    std::string name;
};

std::optional<PathParts> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    PathParts parts;
    if (slash == std::string::npos) {
        parts = {".", path};
    } else {
        parts = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
    }
    if (parts.name.empty() || parts.name == "." || parts.name == "..") {
        return std::nullopt;
    }
    return parts;
}

// Creates "<folder>/.<name>.XXXXXX" exclusively with `mode` (the umask applies, as it would to
// fopen), X being random letters and digits. Returns the open descriptor and fills `tempPath`,
// or -1. The name part is shortened so that a long target name still gives a valid temp name.
int CreateTempFile(const PathParts& parts, mode_t mode, std::string& tempPath) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::string stem = parts.folder + "/." + parts.name.substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem;
        for (int i = 0; i < 6; ++i) {
            candidate += kLetters[pick(random)];
        }
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            tempPath = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Whether we may write the file itself, by the effective ids, without opening it (an open for
// writing would tell file watchers the file was written).
bool MayWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// How long writing to a device or FIFO in place may take: one that takes nothing for this long
// (a terminal whose output is stopped, a serial line held by flow control, a full FIFO whose
// reader does not read) counts as a failed write.
constexpr auto kDeviceWriteBound = std::chrono::seconds(2);

// Writes all bytes to a non-blocking descriptor, waiting for room until `deadline`.
bool WriteAllBefore(int fd, std::span<const std::uint8_t> bytes,
                    std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        struct pollfd room {
            fd, POLLOUT, 0
        };
        if (::poll(&room, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A terminal keeps written bytes in its output queue until the line has sent them, and closing it
// waits for that (up to 30 s on a serial port). Waits until `deadline` for the queue to empty;
// otherwise the bytes are dropped, so that the close does not wait, and the write counts as failed.
bool DrainTerminalBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    if (::isatty(fd) == 0) {
        return true;
    }
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::tcflush(fd, TCOFLUSH);
            return false;
        }
        ::usleep(10'000);
    }
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Gives the finished temporary file the name `target` unless something already has it: a hard link,
// atomic and never replacing; where the file system has no hard links (FAT), a rename that refuses
// to replace. 0 on success, else the errno (EEXIST: the name is taken). `moved` tells whether the
// temporary name is gone (renamed) rather than still there beside the link.
int LinkWithoutReplacing(const std::string& temp, const std::string& target, bool& moved) {
    moved = false;
    if (::link(temp.c_str(), target.c_str()) == 0) {
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        return errno;
    }
    moved = true;
    return 0;
}

// Makes the rename durable. A file system that cannot sync folders (EINVAL) is not an error.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    return ::close(fd) == 0 && synced;
}

}  // namespace

struct FileSaver::State {
    enum class Mode { ReplaceFile, WriteInPlace, CreateNew };

    State(Mode mode, int fd, std::string targetPath, std::string tempPath, std::string folderPath)
        : mode(mode),
          fd(fd),
          targetPath(std::move(targetPath)),
          tempPath(std::move(tempPath)),
          folderPath(std::move(folderPath)) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Discard(); }

    bool CommitReplace(std::span<const std::uint8_t> bytes) {
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = ::close(std::exchange(fd, -1)) == 0 && ok;
        ok = ok && ::rename(tempPath.c_str(), targetPath.c_str()) == 0;
        if (!ok) {
            Discard();
            return false;
        }
        tempPath.clear();  // it is the target now
        return SyncFolder(folderPath);
    }

    bool CommitNew(std::span<const std::uint8_t> bytes) {
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ok = ::close(std::exchange(fd, -1)) == 0 && ok;
        if (ok) {
            bool moved = false;
            const int error = LinkWithoutReplacing(tempPath, targetPath, moved);
            nameTaken = error == EEXIST;
            ok = error == 0;
            if (moved) {
                tempPath.clear();  // it is the target now
            }
        }
        Discard();  // the temporary name, beside the link or after a failure
        return ok && SyncFolder(folderPath);
    }

    bool CommitInPlace(std::span<const std::uint8_t> bytes) {
        // Unbuffered writes: a device's refusal (ENOSPC on /dev/full) shows in write itself. The
        // descriptor stays non-blocking, so a device that takes nothing cannot hold the caller.
        const auto deadline = std::chrono::steady_clock::now() + kDeviceWriteBound;
        const bool written = WriteAllBefore(fd, bytes, deadline) && DrainTerminalBefore(fd, deadline);
        return ::close(std::exchange(fd, -1)) == 0 && written;
    }

    void Discard() noexcept {
        if (fd >= 0) {
            ::close(std::exchange(fd, -1));
        }
        if (!tempPath.empty()) {
            ::unlink(tempPath.c_str());
            tempPath.clear();
        }
    }

    Mode mode;
    int fd;                  // owned; -1 once closed
    std::string targetPath;  // resolved target
    std::string tempPath;    // owned temporary file; empty when there is none (in place, done)
    std::string folderPath;  // folder of the target, synced after the rename
    bool nameTaken = false;  // CreateNew: the last Commit found the name taken
};

std::optional<FileSaver> FileSaver::Open(const std::string& path) {
    using Mode = State::Mode;
    if (path.empty()) {
        return std::nullopt;
    }
    std::string target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return std::nullopt;  // dangling or looping link
        }
        target = resolved;
        std::free(resolved);
    }
    const std::optional<PathParts> parts = SplitPath(target);
    if (!parts) {
        return std::nullopt;
    }
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return std::nullopt;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A FIFO without a reader fails here (ENXIO) instead of blocking the caller.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return std::nullopt;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode)) {
            ::close(fd);  // replaced by a regular file meanwhile: never write one in place
            return std::nullopt;
        }
        return FileSaver(
            std::make_unique<State>(Mode::WriteInPlace, fd, target, "", parts->folder));
    }
    // A file we could not write in place is not replaced behind its permissions either.
    if (exists && !MayWrite(target)) {
        return std::nullopt;
    }
    std::string tempPath;
    const int fd = CreateTempFile(*parts, exists ? 0600 : 0666, tempPath);
    if (fd < 0) {
        return std::nullopt;
    }
    FileSaver saver(
        std::make_unique<State>(Mode::ReplaceFile, fd, target, std::move(tempPath), parts->folder));
    if (exists && ::fchmod(fd, info.st_mode & 0777) != 0) {
        return std::nullopt;  // the saver's destructor removes the temporary file
    }
    return saver;
}

std::optional<FileSaver> FileSaver::OpenNew(const std::string& path) {
    const std::optional<PathParts> parts = SplitPath(path);
    if (path.empty() || !parts) {
        return std::nullopt;
    }
    std::string tempPath;
    const int fd = CreateTempFile(*parts, 0666, tempPath);
    if (fd < 0) {
        return std::nullopt;
    }
    return FileSaver(std::make_unique<State>(State::Mode::CreateNew, fd, path, std::move(tempPath),
                                             parts->folder));
}

FileSaver::FileSaver(std::unique_ptr<State> state) : state_(std::move(state)) {}
FileSaver::FileSaver(FileSaver&& other) noexcept = default;
FileSaver& FileSaver::operator=(FileSaver&& other) noexcept = default;
FileSaver::~FileSaver() = default;

bool FileSaver::Commit(std::span<const std::uint8_t> bytes) {
    if (!state_ || state_->fd < 0) {
        return false;
    }
    switch (state_->mode) {
        case State::Mode::ReplaceFile:
            return state_->CommitReplace(bytes);
        case State::Mode::WriteInPlace:
            return state_->CommitInPlace(bytes);
        case State::Mode::CreateNew:
            return state_->CommitNew(bytes);
    }
    return false;
}

bool FileSaver::NameTaken() const {
    return state_ && state_->nameTaken;
}

}  // namespace platform
