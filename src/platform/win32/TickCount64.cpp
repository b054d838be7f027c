// The GetTickCount64 of the statically linked thread runtime (winpthreads), which times its waits
// with it. Windows XP has no GetTickCount64, and a program importing it does not start there.
//
// A function imported from a DLL is called through its import slot, a pointer named
// __imp__<Name>@<bytes> that the linker takes from the system's import library (libkernel32.a)
// only when nothing else defines it. This object defines the slot itself, so the program imports
// no GetTickCount64: the slot points at a function that uses the system's GetTickCount64 where
// there is one (Windows Vista and later), looked up at run time, and otherwise GetTickCount,
// widened to 64 bits (TickCount64.h). Linked as an object into the 32-bit executable (and the
// simulator DLL), never through a static library, which the linker would search only before it
// has met the runtime's reference.
#if defined(__i386__)

#include "platform/win32/TickCount64.h"

#include <windows.h>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

std::atomic<uint64_t> latestTicks{platform::win32::kNoTicksYet};

ULONGLONG WINAPI WidenedTickCount() {
    return platform::win32::WidenTickCount(::GetTickCount(), latestTicks);
}

TickCount64Function Resolve() {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    void* const own = kernel == nullptr
                          ? nullptr
                          : reinterpret_cast<void*>(::GetProcAddress(kernel, "GetTickCount64"));
    return own != nullptr ? reinterpret_cast<TickCount64Function>(own) : &WidenedTickCount;
}

// Looked up at the first call. No lock (the runtime calls this while it waits on its own
// locks): threads that race to look it up find the same function.
std::atomic<TickCount64Function> resolved{nullptr};

ULONGLONG WINAPI TickCount64() {
    TickCount64Function function = resolved.load(std::memory_order_relaxed);
    if (function == nullptr) {
        function = Resolve();
        resolved.store(function, std::memory_order_relaxed);
    }
    return function();
}

}  // namespace

// The import slot, under the name the runtime's object file refers to (__stdcall, no arguments).
extern "C" TickCount64Function corvaneTickCount64Slot asm("__imp__GetTickCount64@0");
TickCount64Function corvaneTickCount64Slot = &TickCount64;

#endif
