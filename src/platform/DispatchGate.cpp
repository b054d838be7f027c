#include "platform/DispatchGate.h"

#include <atomic>
#include <vector>

#include "platform/Application.h"
#include "platform/CloseWatchdog.h"
#include "platform/ForeignCall.h"
#include "platform/Thread.h"

namespace platform::detail {
namespace {

// User-interface thread only.
int closesRunning = 0;
// The depth of synchronised calls at the start of each wait now running, innermost last.
std::vector<int>& WaitsRunning() {
    static std::vector<int> waits;
    return waits;
}
// Something waits for the user-interface thread's library call to return. User-interface thread
// only: the end hook reads it only after checking that it runs on that thread.
bool heldForForeignCall = false;

// Set once by Initialize, before any library call; read by the end hook on every thread.
std::atomic<ReleasePoster> releasePoster{nullptr};
// Set once on the user-interface thread, read by the watchdog thread too.
std::atomic<bool> ending{false};

bool ApplicationEnded() {
    return Application.Terminated() || ending.load(std::memory_order_relaxed);
}

// The user-interface thread waits for another thread right here, not inside a synchronised call
// (and its nested loops) that the wait serves.
bool WaitingForAThread() {
    return !WaitsRunning().empty() && SynchronizedCallDepth() == WaitsRunning().back();
}

void PostRelease() {
    if (ReleasePoster poster = releasePoster.load(std::memory_order_acquire)) {
        poster();
    }
}

// Runs on every thread whose last library call has just returned.
void OnForeignCallEnd() {
    if (!IsUserInterfaceThread() || !heldForForeignCall || WaitingForAThread()) {
        return;
    }
    heldForForeignCall = false;
    PostRelease();
}

}  // namespace

bool InsideForeignCall() {
    return ForeignCallDepth() > 0 && IsUserInterfaceThread();
}

bool TickMayRun() {
    return !InsideForeignCall() && !WaitingForAThread() && closesRunning == 0 &&
           !ApplicationEnded();
}

Verdict JudgePress(bool pressable) {
    // A press the toolkit delivers late (a key's animated click, a click kept through a library
    // call) is judged by the button as it is now: a disabled button presses nothing.
    if (!pressable || closesRunning > 0 || ApplicationEnded()) {
        return Verdict::Drop;
    }
    if (InsideForeignCall() || WaitingForAThread()) {
        HoldUntilForeignCallReturns();
        return Verdict::Defer;
    }
    return Verdict::Run;
}

Verdict JudgeClose() {
    if (Ending() || closesRunning > 0) {
        // The close that runs ends the application; nothing may wait for it from inside its wait.
        return Verdict::Drop;
    }
    if (InsideForeignCall()) {
        HoldUntilForeignCallReturns();
        // The close waits for a library call that may never return.
        ArmCloseWatchdogForDeferredClose();
        return Verdict::Defer;
    }
    if (WaitingForAThread()) {
        HoldUntilForeignCallReturns();
        return Verdict::Defer;
    }
    if (SynchronizedCallDepth() > 0) {
        return Verdict::Defer;
    }
    return Verdict::Run;
}

bool SynchronizedCallsMayRun() {
    if (Ending()) {
        return false;
    }
    if (InsideForeignCall()) {
        HoldUntilForeignCallReturns();
        return false;
    }
    return true;
}

WaitScope::WaitScope() {
    WaitsRunning().push_back(SynchronizedCallDepth());
}

WaitScope::~WaitScope() {
    WaitsRunning().pop_back();
    if (heldForForeignCall && !InsideForeignCall() && !WaitingForAThread()) {
        heldForForeignCall = false;
        PostRelease();
    }
}

CloseScope::CloseScope() {
    ++closesRunning;
    ArmCloseWatchdog();
}

CloseScope::~CloseScope() {
    DisarmCloseWatchdog();
    --closesRunning;
}

bool CloseRunning() {
    return closesRunning > 0;
}

void InstallReleasePoster(ReleasePoster poster) {
    releasePoster.store(poster, std::memory_order_release);
    SetForeignCallEndHook(&OnForeignCallEnd);
}

void HoldUntilForeignCallReturns() {
    heldForForeignCall = true;
}

void BeginEnding() {
    ending.store(true, std::memory_order_relaxed);
}

bool Ending() {
    return ending.load(std::memory_order_relaxed);
}

}  // namespace platform::detail
