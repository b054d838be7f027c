#include "CallGuard.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "CallRecorder.h"
#include "Clock.h"

namespace sim {

namespace {

// Protocol: each call increments gCallsInside on entry and decrements it on exit, and publishes
// its index in gLastEntered after entering. A call that finds gCallsInside above zero overlaps
// another one, whose index gLastEntered then holds. Both are plain counters: no state is guarded
// by them, they only feed the report.
std::atomic<int> gCallsInside{0};
std::atomic<std::size_t> gLastEntered{0};

// Set by WComClose, cleared by a successful WComOpen; read on entry by every call.
std::atomic<bool> gPortClosed{false};

// The calls of each thread inside the library, and the innermost one's index. A map under a lock
// rather than thread-local variables: a thread that never returns keeps its entry to the end of
// the process, and the dynamic thread-local storage of a loaded library is more than some tools
// that look at the threads at exit (LeakSanitizer) can read.
struct ThreadCalls {
    int inside = 0;
    std::size_t innermost = 0;
};
std::mutex gThreadsMutex;
std::map<std::thread::id, ThreadCalls>& Threads() {
    static std::map<std::thread::id, ThreadCalls> threads;
    return threads;
}

std::string Stamp() {
    return std::to_string(NowMs()) + ' ';
}

}  // namespace

CallGuard::CallGuard(EntryPoint entryPoint) {
    const int before = gCallsInside.fetch_add(1);
    const std::size_t other = gLastEntered.exchange(IndexOf(entryPoint));
    ThreadCalls mine;
    {
        std::lock_guard lock(gThreadsMutex);
        ThreadCalls& calls = Threads()[std::this_thread::get_id()];
        mine = calls;
        ++calls.inside;
        calls.innermost = IndexOf(entryPoint);
    }
    outer_ = mine.innermost;
    if (mine.inside > 0) {
        Recorder().Record(Stamp() + "NESTED " + std::string(NameOf(entryPoint)) +
                          " entered inside " + std::string(kEntryPointNames[mine.innermost]) +
                          " on the same thread");
    }
    // Calls inside beyond this thread's own: another thread's.
    if (before > mine.inside) {
        Recorder().Record(Stamp() + "CONCURRENT " + std::string(NameOf(entryPoint)) +
                          " entered while " + std::string(kEntryPointNames[other]) + " is inside");
    }
    if (entryPoint != EntryPoint::WComOpen && gPortClosed.load()) {
        Recorder().Record(Stamp() + "AFTER-CLOSE " + std::string(NameOf(entryPoint)) +
                          " called after WComClose");
    }
}

CallGuard::~CallGuard() {
    {
        std::lock_guard lock(gThreadsMutex);
        auto calls = Threads().find(std::this_thread::get_id());
        if (--calls->second.inside == 0) {
            Threads().erase(calls);
        } else {
            calls->second.innermost = outer_;
        }
    }
    gCallsInside.fetch_sub(1);
}

void NotePortOpened() {
    gPortClosed.store(false);
}
void NotePortClosed() {
    gPortClosed.store(true);
}

}  // namespace sim
