#include "platform/ForeignCall.h"

#include <atomic>

namespace platform {
namespace {

// Each thread counts only its own calls, so the count needs no synchronisation.
thread_local int foreignCallDepth = 0;

// Installed once by the backend before workers exist; read by every thread that leaves a call.
std::atomic<ForeignCallEndHook> endHook{nullptr};

}  // namespace

ForeignCallScope::ForeignCallScope() {
    ++foreignCallDepth;
}

ForeignCallScope::~ForeignCallScope() {
    if (--foreignCallDepth == 0) {
        if (ForeignCallEndHook hook = endHook.load(std::memory_order_acquire)) {
            hook();
        }
    }
}

int ForeignCallDepth() {
    return foreignCallDepth;
}

void SetForeignCallEndHook(ForeignCallEndHook hook) {
    endHook.store(hook, std::memory_order_release);
}

}  // namespace platform
