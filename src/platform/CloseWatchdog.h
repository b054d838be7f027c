// Ending the program when closing waits for a library call that does not return.
//
// A close stops the worker, and after the message loop the program stops the trace, closes the
// port and unloads the library. A library call that never returns would hold all of it, and the
// window with it, for ever. LibraryReturnBound() bounds the wait in two places:
// - the close's wait for the worker (TThread::WaitFor on the user-interface thread) ends the
//   program when the worker has handed over no synchronised call for that long: between two
//   updates it does nothing long but call the library;
// - a watchdog thread covers the user-interface thread itself being inside a library call while a
//   close is pending or runs, or while the program shuts down. It wakes the user-interface thread
//   four times a second; a wake-up that finds it outside every library call is a sign of life.
//   After the bound without one, the user-interface thread ends the program from that wake-up if
//   the library dispatches it (a library that pumps messages); if not even that happens, the
//   watchdog thread ends the process itself a few seconds later.
// Ending (EndBecauseLibraryDoesNotReturn): the main form says why, the window is kept painted for
// three seconds so that it can be read, and the process ends with exit code 1: no further library
// call, no port closed, no destructor or exit handler run. The run log keeps every line written,
// each being flushed as it is written.
#pragma once

#include <chrono>

namespace platform {

// How long a close waits for a library call before the program ends without closing: 15 s. A
// working library returns from every call within seconds (the longest, a service-mode attempt,
// is stretched to 8 s by our tests and must not end the program), while a user who sees the
// window wait much longer reaches for the task manager, which ends the program the same way but
// without saying why.
std::chrono::milliseconds LibraryReturnBound();

}  // namespace platform

namespace platform::detail {

// For tests: another bound, and how long the ending keeps the window on the screen.
void SetLibraryReturnBoundForTesting(std::chrono::milliseconds bound,
                                     std::chrono::milliseconds endingHold);

// Counts the time from now while armed; nested arms need as many disarms. Thread: user-interface
// thread.
void ArmCloseWatchdog();
void DisarmCloseWatchdog();
// One arm for all closes held back by a library call, until they are released or dropped.
void ArmCloseWatchdogForDeferredClose();
void DisarmCloseWatchdogForDeferredClose();

// The user-interface thread is outside every library call and answering. Thread: user-interface
// thread.
void NoteUserInterfaceAlive();
// Armed, and no sign of life for the bound. Thread: user-interface thread.
bool CloseWatchdogExpired();

// Ends the program as the header says. Thread: user-interface thread.
[[noreturn]] void EndBecauseLibraryDoesNotReturn();

}  // namespace platform::detail
