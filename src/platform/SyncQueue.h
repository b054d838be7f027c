// The queue of calls that worker threads hand to the user-interface thread.
//
// A worker pushes a call and blocks until the user-interface thread has run it; the exception the
// call threw, if any, travels back with it. The queue never holds its lock while a call runs, so a
// call may show a message box whose nested loop serves further calls.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

class SyncQueue {
  public:
    // Called on a worker after a call has been queued, to wake the user-interface thread's event
    // loop. Must be async-safe enough to run on any thread; null when no event loop serves calls.
    using Waker = void (*)();
    // Called on the user-interface thread each time the depth of running calls is back at 0.
    using IdleHook = void (*)();

    static SyncQueue& Instance();

    // Thread: any but the user-interface thread. Blocks until the call has run; rethrows its error.
    // `owner` names the caller (its TThread) for RunningCallOf.
    void Call(const std::function<void()>& method, const void* owner = nullptr);

    // Thread: user-interface thread. Runs every call waiting now, one at a time; returns how many.
    int ServeAll();

    // Thread: any. Counts every call queued and every ChangeAndNotify: a waiter that read it
    // before it looked at its condition and finds it changed must look again.
    uint64_t Generation();
    // Thread: user-interface thread. Blocks until the generation differs from `seen`, or for
    // `slice` at most.
    void WaitForChange(uint64_t seen, std::chrono::milliseconds slice);

    // Thread: any. Runs `change` under the queue's lock, then wakes the waits of the
    // user-interface thread (WaitForChange and the backend's event loop).
    void ChangeAndNotify(const std::function<void()>& change);

    // Thread: any. Wakes the user-interface thread's event loop as a queued call does.
    void Wake();

    // Thread: user-interface thread only.
    int Depth() const { return depth_; }
    // Whether a call queued by `owner` is running now on the user-interface thread's stack.
    // Thread: user-interface thread only.
    bool RunningCallOf(const void* owner) const;

    void SetWaker(Waker waker);
    void SetIdleHook(IdleHook hook);

  private:
    struct PendingCall {
        const std::function<void()>* method;
        const void* owner;
        std::exception_ptr error;
        bool done = false;
    };

    std::mutex mutex_;
    // Signalled when a call is queued or a waiter's condition may have changed.
    std::condition_variable work_;
    uint64_t generation_ = 0;  // guarded by mutex_
    // Signalled when a call has run; each worker waits for its own call's done flag.
    std::condition_variable finished_;
    std::deque<PendingCall*> pending_;  // guarded by mutex_; entries live on the workers' stacks
    // Touched only by the user-interface thread.
    int depth_ = 0;
    std::vector<const void*> runningOwners_;  // of the calls running, outermost first
    // Set once by the backend at start-up, read by workers: atomic so that a late install is safe.
    std::atomic<Waker> waker_{nullptr};
    std::atomic<IdleHook> idleHook_{nullptr};
};

// Records the calling thread as the user-interface thread; `replace` false keeps an earlier one.
void ClaimUserInterfaceThread(bool replace);

}  // namespace platform::detail
