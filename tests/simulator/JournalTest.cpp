// The call journal, the protocol trace, and the guards against misuse.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "SimulatorFixture.h"
#include "support/Journal.h"

namespace simtest {
namespace {

using JournalTest = SimulatorTest;

// The journal lines without their time stamps; a line that does not start with a time in
// milliseconds and a blank is kept whole, so it can match nothing expected.
std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> stripped;
    for (const std::string& line : lines) {
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
            ++digits;
        }
        const bool stamped = digits > 0 && digits < line.size() && line[digits] == ' ';
        stripped.push_back(stamped ? line.substr(digits + 1) : line);
    }
    return stripped;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST_F(JournalTest, OneLinePerCallWithArgumentsAndResult) {
    UseScenario("service_mode_ms_per_unit=0\n");
    const Exports& sim = Sim();
    ASSERT_EQ(Open(), 1000);
    char text[257];
    sim.WLibraryVersion(text);
    sim.WGetSupportedMobiles();
    sim.WInitServiceMode(handle_, 1, 10);
    sim.WGetHardwareIdentification(handle_, nullptr);
    const std::string trace = Folder() + "/a \"quoted\" trace.log";
    sim.WComStartDebugging(handle_, trace.c_str());
    // Windows allows no '"' in a file name: there the trace cannot be created.
#if defined(_WIN32)
    const std::string traceCreated = "0";
#else
    const std::string traceCreated = "1";
#endif
    sim.WMobileOff();

    const std::vector<std::string> expected = {
        "WComOpen 0 57600 -> 1000",
        "WLibraryVersion ptr -> 1",
        "WGetSupportedMobiles -> ptr",
        "WInitServiceMode 1000 1 10 -> 0",
        "WGetHardwareIdentification 1000 null -> 0",
        "WComStartDebugging 1000 " + testsupport::JournalQuoted(trace) + " -> " + traceCreated,
        "WMobileOff -> 0",
    };
    EXPECT_EQ(WithoutTimes(JournalLines()), expected);
}

TEST_F(JournalTest, TraceRunsFromStartToStop) {
    const std::string trace = Folder() + "/trace.log";
    ASSERT_NE(Open(), -1);
    Sim().WPingMobile(handle_);
    ASSERT_NE(Sim().WComStartDebugging(handle_, trace.c_str()), 0);
    Sim().WConfigLibrary(2);
    ASSERT_NE(Sim().WComSopDebugging(handle_), 0);
    Sim().WPingMobile(handle_);

    const std::vector<std::string> lines = Lines(ReadFile(trace));
    ASSERT_EQ(lines.size(), 3u) << Joined(lines);
    EXPECT_NE(lines[0].find(" WComStartDebugging 1000 \""), std::string::npos);
    EXPECT_NE(lines[1].find(" WConfigLibrary 2 -> 1"), std::string::npos);
    EXPECT_NE(lines[2].find(" WComSopDebugging 1000 -> 1"), std::string::npos);
    EXPECT_EQ(Sim().WComSopDebugging(handle_), 0);  // nothing left to stop
}

TEST_F(JournalTest, OverlappingCallsAreReported) {
    UseScenario("latency.WReadEeliteBlock=300\n");
    ASSERT_NE(Open(), -1);
    std::thread slow([this] {
        uint32_t size = 0;
        uint32_t version = 0;
        uint8_t block[20];
        Sim().WReadEeliteBlock(handle_, 67, &size, &version, block);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Sim().WPingMobile(handle_);
    slow.join();
    Sim().WPingMobile(handle_);  // one at a time again: no report

    const std::vector<std::string> lines = JournalLines();
    EXPECT_TRUE(Contains(WithoutTimes(lines),
                         "CONCURRENT WPingMobile entered while WReadEeliteBlock is inside"))
        << Joined(lines);
    EXPECT_EQ(Joined(lines).find("CONCURRENT"), Joined(lines).rfind("CONCURRENT"));
}

TEST_F(JournalTest, CallsAfterCloseAreReported) {
    ASSERT_NE(Open(), -1);
    const int32_t closed = handle_;
    Close();
    EXPECT_EQ(Sim().WPingMobile(closed), 0);
    ASSERT_NE(Open(), -1);
    Sim().WPingMobile(handle_);

    const std::vector<std::string> lines = JournalLines();
    EXPECT_TRUE(Contains(WithoutTimes(lines), "AFTER-CLOSE WPingMobile called after WComClose"))
        << Joined(lines);
    EXPECT_EQ(Joined(lines).find("AFTER-CLOSE"), Joined(lines).rfind("AFTER-CLOSE"))
        << "only the ping between close and open is after the close";
}

TEST_F(JournalTest, AHangingCallSaysSoAndNeverReturns) {
    UseScenario("hang.WPingMobile=1\n");
    ASSERT_NE(Open(), -1);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    const int32_t handle = handle_;
    // Stays inside the library for the rest of the process, holding none of its locks.
    std::thread([returned, handle] {
        Sim().WPingMobile(handle);
        returned->store(true);
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Contains(WithoutTimes(JournalLines()), "HANG WPingMobile entered and never returns") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(
        Contains(WithoutTimes(JournalLines()), "HANG WPingMobile entered and never returns"))
        << Joined(JournalLines());
    EXPECT_FALSE(returned->load());
    // Other calls go on.
    EXPECT_NE(Sim().WConfigLibrary(2), 0);
}

#if defined(_WIN32)
// A window whose message calls the library, as a program's timer tick would.
LRESULT CALLBACK CallingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        Sim().WConfigLibrary(2);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(JournalTest, ACallMadeFromTheLibrarysOwnMessageLoopIsReportedAsNested) {
    UseScenario("pump_messages_ms=150\n");
    ASSERT_NE(Open(), -1);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &CallingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SimulatorCaller";
    RegisterClassW(&windowClass);
    HWND caller = CreateWindowW(L"SimulatorCaller", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(caller, nullptr);
    PostMessageW(caller, WM_APP, 0, 0);
    Sim().WPingMobile(handle_);  // dispatches the message inside its call
    DestroyWindow(caller);

    const std::vector<std::string> lines = WithoutTimes(JournalLines());
    EXPECT_TRUE(
        Contains(lines, "NESTED WConfigLibrary entered inside WPingMobile on the same thread"))
        << Joined(JournalLines());
    EXPECT_EQ(Joined(lines).find("CONCURRENT"), std::string::npos);
}
#endif

}  // namespace
}  // namespace simtest
