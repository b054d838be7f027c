// Calls into code that is not ours: the phone maker's service library.
//
// Such code may take long, run a message loop of its own inside a call (and with it our ticks,
// clicks and synchronised updates), or change processor state it should keep. Every call into it,
// loading and unloading included, is made inside a ForeignCallScope. The scope counts the calls in
// progress on its thread, so that the user-interface thread's dispatchers can tell that they run
// inside one and hold back whatever would enter the library a second time.
//
// Thread: any; each thread has its own count.
#pragma once

namespace platform {

class ForeignCallScope {
  public:
    ForeignCallScope();
    ~ForeignCallScope();
    ForeignCallScope(const ForeignCallScope&) = delete;
    ForeignCallScope& operator=(const ForeignCallScope&) = delete;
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
