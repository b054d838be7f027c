// What the user-interface thread may run now: the one place that decides whether a timer tick, a
// button press, a close of a window or a worker's synchronised call runs at once, waits, or is
// dropped. Every backend asks here before it dispatches one of them.
//
// The service library may run a message loop inside its own calls (a progress window, a wait on
// the serial line), and that loop dispatches our ticks, clicks and synchronised calls. None of them
// may enter the library a second time: inside a library call a tick is skipped, and a press, a
// close and the synchronised calls wait until the call has returned. A close also waits while a
// synchronised call runs, since it waits for the worker that is blocked in that very call. Once a
// close runs, no tick, press or second close runs beside it; once the program ends without
// closing (CloseWatchdog.h), nothing runs at all.
//
// Thread: user-interface thread, except where a function says otherwise.
#pragma once

namespace platform::detail {

enum class Verdict {
    Run,    // now
    Defer,  // later, when what holds it back has returned; the backend keeps it
    Drop    // never
};

// True on the user-interface thread while it is inside a call into the service library; false on
// every other thread. Thread: any.
bool InsideForeignCall();

// A timer tick runs only outside library calls, while no close runs and the application goes on.
bool TickMayRun();

// A press of a button: `pressable` says whether the button is enabled and not hidden now, as the
// press reaches the program (a press the toolkit delayed may come after the button was disabled).
Verdict JudgePress(bool pressable);

// A request to close a window (close box, Close(), the end of the session, a signal).
Verdict JudgeClose();

// Whether the worker's synchronised calls may be served now. When a library call holds them, the
// backend is asked to serve them again once the call has returned.
bool SynchronizedCallsMayRun();

// Marks a wait of the user-interface thread for another thread (TThread::WaitFor) for the scope's
// life. While the thread waits there, and not inside a synchronised call that the wait serves, no
// tick runs, and presses and closes are kept for the moment the wait has ended, as input stays in
// the queue; the backend may then keep the windows painted from inside the wait.
class WaitScope {
  public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

// Marks a close of a window as running (its close handler is on the stack) for the scope's life.
class CloseScope {
  public:
    CloseScope();
    ~CloseScope();
    CloseScope(const CloseScope&) = delete;
    CloseScope& operator=(const CloseScope&) = delete;
};

// True while a close handler runs.
bool CloseRunning();

// The backend's way to run its release of held work (synchronised calls, presses, closes) from its
// event loop, never from inside the end of the library call: a posted message or a queued event.
// Installed once by TApplication::Initialize; installs the end hook of foreign calls.
using ReleasePoster = void (*)();
void InstallReleasePoster(ReleasePoster poster);

// Something was held back because the user-interface thread is inside a library call or a wait:
// the release poster runs once the call has returned, or the wait has ended.
void HoldUntilForeignCallReturns();

// The program ends without closing anything (the library does not return): from now on no tick,
// press, close or synchronised call runs. Never undone.
void BeginEnding();
// Thread: any.
bool Ending();

}  // namespace platform::detail
