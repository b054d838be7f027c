// Calls into code that is not ours: the phone maker's service library.
//
// Such code may take long, run a message loop of its own inside a call (and with it our ticks,
// clicks and synchronised updates), or change processor state it should keep. Every call into it,
// loading and unloading included, is made inside a ForeignCallScope. The scope counts the calls in
// progress on its thread, so that the user-interface thread's dispatchers can tell that they run
// inside one and hold back whatever would enter the library a second time.
//
// The scope also keeps the thread's floating-point control: libraries of some compilers set their
// own x87 control word (exceptions unmasked, another precision or rounding) when they are loaded
// or called, and leave it so. The scope notes the x87 control word and, where the processor has
// SSE, MXCSR when it begins, and puts both back when it ends, clearing the x87 exception flags
// the foreign code may have left pending, so that our own arithmetic neither traps nor rounds
// differently afterwards. A scope inside another (the library called again from a callback) puts
// back what the library had, for the rest of its call. On processors other than x86 and x86-64
// nothing is kept.
//
// Thread: any; each thread has its own count and its own floating-point state.
#pragma once

#include <cstdint>

namespace platform {

class ForeignCallScope {
  public:
    ForeignCallScope();
    // Puts the floating-point control back, then ends the call (see SetForeignCallEndHook).
    ~ForeignCallScope();
    ForeignCallScope(const ForeignCallScope&) = delete;
    ForeignCallScope& operator=(const ForeignCallScope&) = delete;

  private:
    uint16_t x87ControlWord_ = 0;
    uint32_t mxcsr_ = 0;  // only where the processor has SSE
};

// The number of foreign calls in progress on the calling thread (0 outside any).
int ForeignCallDepth();

// Called on a thread each time the last of its foreign calls in progress has returned (its depth
// is back at 0), after the scope has put back what it keeps. The backend installs it, to release
// what it held back during the call; null: nothing is called. Set once at start-up, before any
// other thread calls the library.
using ForeignCallEndHook = void (*)();
void SetForeignCallEndHook(ForeignCallEndHook hook);

}  // namespace platform
