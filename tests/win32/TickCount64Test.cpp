// GetTickCount's 32-bit milliseconds widened to 64 bits, as the 32-bit program does on a Windows
// without GetTickCount64.
#include "platform/win32/TickCount64.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using platform::win32::kNoTicksYet;
using platform::win32::WidenTickCount;

constexpr uint64_t kWrap = uint64_t{1} << 32;

struct Reading {
    uint32_t now;
    uint64_t widened;
};

struct WideningCase {
    const char* name;
    uint64_t latest;  // before the readings
    std::vector<Reading> readings;
    uint64_t latestAfter;
};

void PrintTo(const WideningCase& c, std::ostream* out) {
    *out << c.name;
}

class TickWidening : public ::testing::TestWithParam<WideningCase> {};

TEST_P(TickWidening, CountsTheWrapsItSees) {
    const WideningCase& c = GetParam();
    std::atomic<uint64_t> latest{c.latest};
    for (const Reading& reading : c.readings) {
        EXPECT_EQ(WidenTickCount(reading.now, latest), reading.widened) << reading.now;
    }
    EXPECT_EQ(latest.load(), c.latestAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickWidening,
    ::testing::Values(
        // The first reading is taken as it is, however long the system has been running.
        WideningCase{
            "FirstReading", kNoTicksYet, {{3'000'000'000u, 3'000'000'000u}}, 3'000'000'000u},
        WideningCase{"Advancing", 1000, {{1500, 1500}, {1500, 1500}, {90'000, 90'000}}, 90'000},
        // GetTickCount starts again from 0 after 49.7 days.
        WideningCase{"AcrossAWrap",
                     3 * kWrap + 0xFFFF'FF00u,
                     {{0xFFFF'FFF0u, 3 * kWrap + 0xFFFF'FFF0u}, {0x10, 4 * kWrap + 0x10}},
                     4 * kWrap + 0x10},
        // A thread that read the clock just before the wrap but was overtaken by one that read
        // it after: its reading lies in the past, and the latest value stays.
        WideningCase{"OvertakenAcrossAWrap",
                     4 * kWrap + 0x10,
                     {{0xFFFF'FFF0u, 3 * kWrap + 0xFFFF'FFF0u}},
                     4 * kWrap + 0x10},
        WideningCase{"OvertakenWithoutAWrap", 5000, {{4990, 4990}}, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TickWideningThreads, ReadingsOnTwoThreadsNeverRunAheadOfTheClock) {
    // Both threads read a shared clock that passes a wrap. The first reading counts as it is (in
    // the first 2^32 epoch, six before the clock's); every value after it must be what the clock
    // showed, in the same epoch as the first: not one ahead, not one behind.
    constexpr uint64_t kStart = 7 * kWrap - 50'000;
    constexpr uint64_t kEpochsUnseen = 6 * kWrap;
    std::atomic<uint64_t> clock{kStart};
    std::atomic<uint64_t> latest{kNoTicksYet};
    const auto reader = [&](bool& right) {
        right = true;
        for (int i = 0; i < 100'000; ++i) {
            const uint64_t shown = clock.fetch_add(1);
            const uint64_t widened = WidenTickCount(static_cast<uint32_t>(shown), latest);
            right = right && widened == shown - kEpochsUnseen;
        }
    };
    bool first = false;
    bool second = false;
    std::thread other(reader, std::ref(second));
    reader(first);
    other.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(latest.load(), kStart + 200'000 - 1 - kEpochsUnseen);
}

}  // namespace
