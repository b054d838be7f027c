#include "platform/SyncQueue.h"

#include <algorithm>
#include <atomic>

namespace platform::detail {

SyncQueue& SyncQueue::Instance() {
    // Never destroyed: a worker may still be blocked in Call while static destructors run.
    static SyncQueue* const queue = new SyncQueue;
    return *queue;
}

void SyncQueue::Call(const std::function<void()>& method, const void* owner) {
    PendingCall call{&method, owner, nullptr, false};
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(&call);
        ++generation_;
    }
    work_.notify_all();
    Wake();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&call] { return call.done; });
    if (call.error) {
        std::rethrow_exception(call.error);
    }
}

int SyncQueue::ServeAll() {
    int served = 0;
    for (;;) {
        PendingCall* call = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                break;
            }
            call = pending_.front();
            pending_.pop_front();
        }
        std::exception_ptr error;
        ++depth_;
        runningOwners_.push_back(call->owner);
        try {
            (*call->method)();
        } catch (...) {
            error = std::current_exception();
        }
        runningOwners_.pop_back();
        --depth_;
        {
            std::lock_guard lock(mutex_);
            // Moved, not copied: the worker alone then owns and frees the exception.
            call->error = std::move(error);
            call->done = true;
            // From here on the worker may return and `call` may be gone.
        }
        finished_.notify_all();
        ++served;
        if (depth_ == 0) {
            if (IdleHook hook = idleHook_.load(std::memory_order_acquire)) {
                hook();
            }
        }
    }
    return served;
}

uint64_t SyncQueue::Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
}

void SyncQueue::WaitForChange(uint64_t seen, std::chrono::milliseconds slice) {
    std::unique_lock lock(mutex_);
    work_.wait_for(lock, slice, [&] { return generation_ != seen; });
}

void SyncQueue::ChangeAndNotify(const std::function<void()>& change) {
    {
        std::lock_guard lock(mutex_);
        change();
        ++generation_;
    }
    work_.notify_all();
    Wake();
}

void SyncQueue::Wake() {
    if (Waker waker = waker_.load(std::memory_order_acquire)) {
        waker();
    }
}

bool SyncQueue::RunningCallOf(const void* owner) const {
    return owner != nullptr &&
           std::find(runningOwners_.begin(), runningOwners_.end(), owner) != runningOwners_.end();
}

void SyncQueue::SetWaker(Waker waker) {
    waker_.store(waker, std::memory_order_release);
}

void SyncQueue::SetIdleHook(IdleHook hook) {
    idleHook_.store(hook, std::memory_order_release);
}

}  // namespace platform::detail
