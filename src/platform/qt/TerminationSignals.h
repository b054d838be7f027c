// SIGHUP, SIGINT and SIGTERM turned into an event on the user-interface thread.
#pragma once

#include <signal.h>

class QObject;

namespace platform::qt {

// Answers SIGHUP, SIGINT and SIGTERM sent to the process by calling `onSignal` on the
// user-interface thread, from the event loop: a thread of its own takes them (sigwait) and writes
// a byte to a pipe that a socket notifier reads. The signals stay blocked in the calling thread
// and so in every thread started from it later; a thread that unblocks them itself gets a handler
// that writes to the same pipe. An inherited ignore of SIGHUP or SIGINT is kept. Once per
// process; `parent` owns the notifier. Throws std::system_error when the pipe cannot be created.
void InstallTerminationSignals(QObject& parent, void (*onSignal)());

// SIGHUP (the terminal went away), SIGINT and SIGTERM.
sigset_t TerminationSignalSet();

}  // namespace platform::qt
