// The end of a program whose library does not return: the window kept on the screen, then the
// process ended without anything that could call the library or wait for it.
#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/Backend.h"

namespace platform::detail {

void HoldThenEndProcess(std::chrono::milliseconds hold, int exitCode) {
    const auto end = std::chrono::steady_clock::now() + hold;
    while (QCoreApplication::instance() != nullptr && std::chrono::steady_clock::now() < end) {
        // Paints, expose events and the window manager's pings; everything of the program is
        // refused by the gate from now on. A loop of its own would return at once once the
        // application has been told to quit.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fflush(nullptr);
    EndProcessNow(exitCode);
}

void EndProcessNow(int exitCode) {
    // No exit handlers and no destructors: they would unload the library or wait for the thread
    // inside it. Every stream the program writes is flushed as it writes.
    std::_Exit(exitCode);
}

// A desktop on Linux asks a program to end with a signal, which closes the window in order; it
// has no request for a reason to wait.
void AskToHoldSessionEnd(const char* /*reason*/) {}
void StopHoldingSessionEnd() {}

}  // namespace platform::detail
