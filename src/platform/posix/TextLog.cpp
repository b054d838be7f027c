#include "platform/TextLog.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

class PosixTextLog final : public TextLog {
  public:
    PosixTextLog(int fd, std::string fullPath) : fd_(fd), fullPath_(std::move(fullPath)) {}
    PosixTextLog(const PosixTextLog&) = delete;
    PosixTextLog& operator=(const PosixTextLog&) = delete;
    ~PosixTextLog() override { ::close(fd_); }

    // The descriptor stays non-blocking: a pipe or terminal that takes nothing more makes write
    // fail with EAGAIN instead of waiting, and poll waits for room only up to the bound.
    bool Append(std::string_view text) override {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteWaitMs);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                if (n == 0) {
                    errno = EIO;
                }
                return false;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                errno = EAGAIN;
                return false;
            }
            struct pollfd room {
                fd_, POLLOUT, 0
            };
            if (::poll(&room, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    std::string FullPath() const override { return fullPath_; }

  private:
    int fd_;                // owned
    std::string fullPath_;  // absolute, as named (links not resolved)
};

}  // namespace

std::unique_ptr<TextLog> TextLog::Open(const std::string& name) {
    if (name.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    // O_NONBLOCK: a FIFO that no one reads fails with ENXIO instead of waiting for a reader, and a
    // terminal does not wait for its carrier. O_TRUNC leaves a device as it is.
    const int fd = ::open(name.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return nullptr;
    }
    std::error_code ignored;
    std::string fullPath = std::filesystem::absolute(name, ignored).lexically_normal().string();
    if (fullPath.empty()) {
        fullPath = name;
    }
    return std::make_unique<PosixTextLog>(fd, std::move(fullPath));
}

}  // namespace platform
