#include "platform/ForeignCall.h"

#include <atomic>

namespace platform {
namespace {

// Each thread counts only its own calls, so the count needs no synchronisation.
thread_local int foreignCallDepth = 0;

// Installed once by the backend before workers exist; read by every thread that leaves a call.
std::atomic<ForeignCallEndHook> endHook{nullptr};

#if defined(__i386__) || defined(__x86_64__)

// MXCSR exists from the Pentium III on; every x86-64 processor has it. An instruction touching it
// on an older processor would fault.
bool HasSse() {
#if defined(__x86_64__)
    return true;
#else
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse") != 0;
    }();
    return has;
#endif
}

void SaveFloatingPointControl(uint16_t& x87ControlWord, uint32_t& mxcsr) {
    asm volatile("fnstcw %0" : "=m"(x87ControlWord));
    if (HasSse()) {
        asm volatile("stmxcsr %0" : "=m"(mxcsr));
    }
}

// fnclex first: an exception flag left pending would otherwise trap at our next x87 instruction
// whenever its mask is clear.
void RestoreFloatingPointControl(const uint16_t& x87ControlWord, const uint32_t& mxcsr) {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(x87ControlWord));
    if (HasSse()) {
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
}

#else

void SaveFloatingPointControl(uint16_t&, uint32_t&) {}
void RestoreFloatingPointControl(const uint16_t&, const uint32_t&) {}

#endif

}  // namespace

ForeignCallScope::ForeignCallScope() {
    SaveFloatingPointControl(x87ControlWord_, mxcsr_);
    ++foreignCallDepth;
}

ForeignCallScope::~ForeignCallScope() {
    RestoreFloatingPointControl(x87ControlWord_, mxcsr_);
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
