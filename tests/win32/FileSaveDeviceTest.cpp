// Saving a block to a device in place: a named pipe stands for a serial port held by flow control
// or a reader that does not read, both of which take nothing for as long as they like.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "block/BlockFile.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr block::BlockBytes kBlock = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                      11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The server side of a named pipe of its own, with two instances: the writer's look at the target
// before it opens it takes one, the write the other. Buffers of one byte, so that a write waits
// until the reader has read.
class PipeServer {
  public:
    PipeServer() {
        static int count = 0;
        name_ = "\\\\.\\pipe\\corvane-save-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++count);
        const std::wstring wide(name_.begin(), name_.end());
        for (HANDLE& end : ends_) {
            end = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_INBOUND,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 2, 1, 1, 0,
                                   nullptr);
        }
    }
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    ~PipeServer() { Close(); }

    bool Valid() const {
        return ends_[0] != INVALID_HANDLE_VALUE && ends_[1] != INVALID_HANDLE_VALUE;
    }
    const std::string& Path() const { return name_; }

    // Everything written to either end, read until each end's writer has closed it (or never came).
    std::vector<std::uint8_t> ReadAll() {
        std::vector<std::uint8_t> read;
        for (const HANDLE end : ends_) {
            std::uint8_t byte = 0;
            DWORD n = 0;
            while (ReadFile(end, &byte, 1, &n, nullptr) && n == 1) {
                read.push_back(byte);
            }
        }
        return read;
    }

    void Close() {
        for (HANDLE& end : ends_) {
            if (end != INVALID_HANDLE_VALUE) {
                CloseHandle(end);
                end = INVALID_HANDLE_VALUE;
            }
        }
    }

  private:
    std::string name_;
    HANDLE ends_[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
};

// Commits on a thread of its own. A save still running after 10 s would wait for ever: the test
// program then ends at once, as a failure, instead of hanging.
bool CommitWithin10s(block::BlockFileWriter& writer) {
    auto saving = std::async(std::launch::async, [&] { return writer.Commit(kBlock); });
    if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "the save to a named pipe still waits after 10 s\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    return saving.get();
}

enum class Reader { ReadsAfterAMoment, NeverReads, GoneBeforeTheWrite };

struct PipeCase {
    const char* name;
    Reader reader;
    bool saved;     // whether the save succeeds
    int minimumMs;  // the save took at least this long
    int maximumMs;  // and at most this long
};

void PrintTo(const PipeCase& c, std::ostream* out) {
    *out << c.name;
}

class FileSaveDeviceTest : public ::testing::TestWithParam<PipeCase> {};

TEST_P(FileSaveDeviceTest, WritesANamedPipeInPlaceAndWaitsForItAboutTwoSecondsAtMost) {
    const PipeCase& c = GetParam();
    PipeServer pipe;
    ASSERT_TRUE(pipe.Valid()) << "CreateNamedPipeW: " << GetLastError();
    std::optional<block::BlockFileWriter> writer = block::BlockFileWriter::Open(pipe.Path());
    ASSERT_TRUE(writer);

    std::vector<std::uint8_t> read;
    std::thread reader;
    if (c.reader == Reader::ReadsAfterAMoment) {
        reader = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            read = pipe.ReadAll();
        });
    } else if (c.reader == Reader::GoneBeforeTheWrite) {
        pipe.Close();
    }
    const Clock::time_point start = Clock::now();
    const bool saved = CommitWithin10s(*writer);
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (reader.joinable()) {
        reader.join();
    }

    EXPECT_EQ(saved, c.saved);
    EXPECT_GE(tookMs, c.minimumMs);
    EXPECT_LE(tookMs, c.maximumMs);
    if (c.reader == Reader::ReadsAfterAMoment) {
        EXPECT_EQ(read, std::vector<std::uint8_t>(kBlock.begin(), kBlock.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FileSaveDeviceTest,
    ::testing::Values(PipeCase{"ReadsAfterAMoment", Reader::ReadsAfterAMoment, true, 250, 1500},
                      PipeCase{"NeverReads", Reader::NeverReads, false, 1900, 4000},
                      PipeCase{"GoneBeforeTheWrite", Reader::GoneBeforeTheWrite, false, 0, 500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
