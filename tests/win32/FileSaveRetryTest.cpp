// Saving over a file that another program holds open for a moment, as a virus scanner or an
// indexer does with a file that was just written.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <thread>

#include "platform/FileSave.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Opens `path` as such a program does: reading, sharing reading and writing but not deletion, so
// that nothing may replace the file while the handle is open.
HANDLE HoldOpen(const std::filesystem::path& path) {
    return CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct HoldCase {
    const char* name;
    int holdMs;     // how long the other program keeps the old file open
    bool saved;     // whether the save succeeds
    int minimumMs;  // the save took at least this long
    int maximumMs;  // and at most this long
};

void PrintTo(const HoldCase& c, std::ostream* out) {
    *out << c.name;
}

class FileSaveRetryTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(FileSaveRetryTest, ReplacesOnceTheOtherProgramLetsGoWithinAboutASecond) {
    const HoldCase& c = GetParam();
    testsupport::TempDir dir;
    dir.Write("block.blk", "old contents");
    const std::filesystem::path path = dir / "block.blk";

    std::optional<platform::FileSaver> saver = platform::FileSaver::Open(path.string());
    ASSERT_TRUE(saver);
    const HANDLE held = HoldOpen(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held, &c] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
        CloseHandle(held);
    });

    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    const Clock::time_point start = Clock::now();
    const bool saved = saver->Commit(std::span<const std::uint8_t>(bytes));
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    release.join();

    EXPECT_EQ(saved, c.saved);
    EXPECT_GE(tookMs, c.minimumMs);
    EXPECT_LE(tookMs, c.maximumMs);
    EXPECT_EQ(dir.Read("block.blk"), c.saved ? "new" : "old contents");
    // Saved or not, no temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

INSTANTIATE_TEST_SUITE_P(Holds, FileSaveRetryTest,
                         ::testing::Values(HoldCase{"ForAMoment", 300, true, 250, 900},
                                           HoldCase{"LongerThanASecond", 3000, false, 950, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
