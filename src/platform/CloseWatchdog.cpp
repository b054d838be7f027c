#include "platform/CloseWatchdog.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/DispatchGate.h"
#include "platform/SyncQueue.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kDefaultBound{15000};
constexpr milliseconds kDefaultEndingHold{3000};
// How often the watchdog looks, and wakes the user-interface thread while armed.
constexpr milliseconds kPollInterval{250};
// How long the watchdog leaves the user-interface thread to end the program itself, after the
// bound or after the ending began, before it ends the process from its own thread.
constexpr milliseconds kGraceBeyondHold{2000};

// Set by tests before any close; read by both threads.
std::atomic<int64_t> boundMs{kDefaultBound.count()};
std::atomic<int64_t> endingHoldMs{kDefaultEndingHold.count()};

// Written by the user-interface thread, read by the watchdog thread. Each is a whole word on its
// own: the watchdog only compares times, so no ordering between them is needed.
std::atomic<int> arms{0};
std::atomic<bool> armedForDeferredClose{false};
std::atomic<int64_t> lastSignOfLifeMs{0};
std::atomic<int64_t> endingSinceMs{-1};

std::once_flag watchdogStarted;

int64_t NowMs() {
    return std::chrono::duration_cast<milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Armed() {
    return arms.load() > 0 || armedForDeferredClose.load();
}

void Report(const char* where) {
    std::fprintf(stderr,
                 "A call into the service library has not returned for %lld s (%s): the program "
                 "ends without closing the port.\n",
                 static_cast<long long>(boundMs.load() / 1000), where);
    std::fflush(stderr);
}

// The watchdog thread: detached, it lives as long as the process and touches only the atomics
// above, the waker of the synchronised calls and, at the very end, the process itself.
void WatchdogLoop() {
    for (;;) {
        std::this_thread::sleep_for(kPollInterval);
        const int64_t now = NowMs();
        const int64_t grace = endingHoldMs.load() + kGraceBeyondHold.count();
        if (const int64_t since = endingSinceMs.load(); since >= 0) {
            // The user-interface thread is ending the program; it did not get there.
            if (now - since > grace) {
                detail::EndProcessNow(1);
            }
            continue;
        }
        if (!Armed()) {
            continue;
        }
        if (now - lastSignOfLifeMs.load() > boundMs.load() + grace) {
            // Inside a library call that dispatches nothing: no window can say why.
            Report("the user-interface thread is inside it");
            detail::EndProcessNow(1);
        }
        detail::SyncQueue::Instance().Wake();
    }
}

void Arming() {
    std::call_once(watchdogStarted, [] { std::thread(&WatchdogLoop).detach(); });
}

}  // namespace

milliseconds LibraryReturnBound() {
    return milliseconds{boundMs.load()};
}

namespace detail {

void SetLibraryReturnBoundForTesting(milliseconds bound, milliseconds endingHold) {
    boundMs.store(bound.count());
    endingHoldMs.store(endingHold.count());
}

void ArmCloseWatchdog() {
    if (!Armed()) {
        lastSignOfLifeMs.store(NowMs());
    }
    arms.fetch_add(1);
    Arming();
}

void DisarmCloseWatchdog() {
    arms.fetch_sub(1);
}

void ArmCloseWatchdogForDeferredClose() {
    if (!Armed()) {
        lastSignOfLifeMs.store(NowMs());
    }
    armedForDeferredClose.store(true);
    Arming();
}

void DisarmCloseWatchdogForDeferredClose() {
    armedForDeferredClose.store(false);
}

void NoteUserInterfaceAlive() {
    lastSignOfLifeMs.store(NowMs());
}

bool CloseWatchdogExpired() {
    return Armed() && NowMs() - lastSignOfLifeMs.load() > boundMs.load();
}

void EndBecauseLibraryDoesNotReturn() {
    BeginEnding();
    endingSinceMs.store(NowMs());
    Report("closing waits for it");
    if (TForm* main = Application.MainForm()) {
        try {
            main->ShowLibraryDoesNotReturn();
            main->Repaint();
        } catch (...) {
            // The ending goes on without the words on the window.
        }
    }
    HoldThenEndProcess(milliseconds{endingHoldMs.load()}, 1);
}

}  // namespace detail
}  // namespace platform
