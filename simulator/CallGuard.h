// Watches how the library is entered and reports misuse as lines in the journal and the trace:
//   <ms> CONCURRENT <EntryPoint> entered while <EntryPoint> is inside
//   <ms> NESTED <EntryPoint> entered inside <EntryPoint> on the same thread
//   <ms> AFTER-CLOSE <EntryPoint> called after WComClose
// CONCURRENT: another thread is inside the library. NESTED: the calling thread itself is, and
// entered again from inside that call (a message loop the call ran dispatched code that calls the
// library). Every one of the 55 entry points holds a CallGuard for the whole call (see Entry.h).
#pragma once

#include <cstddef>

#include "EntryPoints.h"

namespace sim {

class CallGuard {
  public:
    explicit CallGuard(EntryPoint entryPoint);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

  private:
    // The call of this thread that this one is nested in, if any (restored on the way out).
    std::size_t outer_ = 0;
};

// Called by the port's owner when WComOpen succeeds and when WComClose closes the port.
void NotePortOpened();
void NotePortClosed();

}  // namespace sim
