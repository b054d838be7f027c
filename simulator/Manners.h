// Manners of old libraries that a scenario can ask for (docs/simulator.md): a message loop run
// inside every call, and calls that never return.
#pragma once

#include <cstdint>

#include "EntryPoints.h"

namespace sim {

// Runs the calling thread's message loop for `milliseconds`: every message of the thread is
// dispatched, the caller's timer ticks and posted messages included, as a library with a progress
// window or a wait on the serial line does. A quit message is put back for the caller's loop and
// ends the pumping, not the wait. Where threads have no message queue (not Windows), only waits.
void PumpMessages(uint32_t milliseconds);

// Writes "<ms> HANG <EntryPoint> entered and never returns" to the journal, then keeps the
// calling thread for good, holding no lock of the library: running its message loop all the while
// when `pumping` (a library that pumps messages goes on doing so while it hangs), else blocked.
[[noreturn]] void NeverReturn(EntryPoint entryPoint, bool pumping);

}  // namespace sim
