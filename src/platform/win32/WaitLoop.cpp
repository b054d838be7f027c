// The user-interface thread waiting for another thread, and the end of a program whose library
// does not return: the windows keep painting and the system's questions are answered, so that
// Windows never takes the window for a hung one, while no tick and no input runs.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include "platform/Backend.h"
#include "platform/SyncQueue.h"
#include "platform/win32/Backend.h"

namespace platform {
namespace win32 {
namespace {

// What wakes a waiting user-interface thread besides its work event: a message sent by another
// thread or process (the system's questions are sent), and a window to paint. Posted messages
// and input stay in the queue for the loop that runs after the wait; looking at them here would
// wake the wait at once for every one left there.
constexpr DWORD kWakeFor = QS_SENDMESSAGE | QS_PAINT;

}  // namespace

void PumpPaintsAndWakeUps() {
    MSG message;
    // Sent messages are answered inside PeekMessage itself, whatever its filter.
    while (PeekMessageW(&message, WakeWindow(), 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

}  // namespace win32

namespace detail {

void WaitForSynchronizedWork(uint64_t seenGeneration, std::chrono::milliseconds slice) {
    HANDLE event = win32::WorkEvent();
    if (event == nullptr) {
        // No application, so no window and no waker: only the queue can say that work came.
        SyncQueue::Instance().WaitForChange(seenGeneration, slice);
        return;
    }
    // The event is set by every queued call and every end of a thread, and keeps a wake-up that
    // came before the wait: no generation is needed to miss none.
    MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(slice.count()), win32::kWakeFor, 0);
    win32::PumpPaintsAndWakeUps();
}

void HoldThenEndProcess(std::chrono::milliseconds hold, int exitCode) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + hold;
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()) + 1,
                                    win32::kWakeFor, 0);
        win32::PumpPaintsAndWakeUps();
    }
    std::fflush(nullptr);
    EndProcessNow(exitCode);
}

void EndProcessNow(int exitCode) {
    // Not ExitProcess: it would run the library's own unloading code (DLL_PROCESS_DETACH) after
    // ending the thread inside it, and that code may wait for what the thread held.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    for (;;) {
        Sleep(INFINITE);
    }
}

}  // namespace detail
}  // namespace platform
