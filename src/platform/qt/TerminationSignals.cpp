#include "platform/qt/TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

namespace platform::qt {
namespace {

// The pipe's write end, read inside the signal handler and by the reader thread: a lock-free
// atomic is async-signal-safe.
std::atomic<int> signalWriteFd{-1};
int signalReadFd = -1;  // user-interface thread only

// Async-signal-safe: one write(2), errno kept for the code the signal interrupted.
void ForwardToPipe() {
    const int savedErrno = errno;
    const char byte = 1;
    if (write(signalWriteFd.load(std::memory_order_relaxed), &byte, 1) < 0) {
        // The pipe is full: a signal is pending already.
    }
    errno = savedErrno;
}

// Runs only in a thread that unblocked the signals itself (a library's, against our mask): the
// signal then goes where the reader thread would have sent it.
extern "C" void OnTerminationSignal(int) {
    ForwardToPipe();
}

// Whoever started us asked for this signal to be ignored: SIGHUP under nohup, SIGINT for a
// background job of a script. Only an inherited ignore counts; we never set one ourselves.
bool InheritedIgnore(int signal) {
    if (signal != SIGHUP && signal != SIGINT) {
        return false;
    }
    struct sigaction inherited {};
    return sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
}

}  // namespace

sigset_t TerminationSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void InstallTerminationSignals(QObject& parent, void (*onSignal)()) {
    if (signalReadFd >= 0) {
        return;
    }
    // Blocked here before any thread is started below, so that every thread this one starts from
    // now on inherits the mask (main holds them from its first line; this covers a caller that
    // did not).
    const sigset_t all = TerminationSignalSet();
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    signalReadFd = fds[0];
    signalWriteFd.store(fds[1], std::memory_order_release);

    auto* notifier = new QSocketNotifier(signalReadFd, QSocketNotifier::Read, &parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
        char buffer[16];
        while (read(signalReadFd, buffer, sizeof buffer) > 0) {
        }
        onSignal();
    });

    sigset_t wanted;
    sigemptyset(&wanted);
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed for the rest of the process: a second signal during the close, or one that comes
    // after the loop has ended, only reaches the pipe and cannot end the process before the port
    // is closed.
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        if (InheritedIgnore(signal)) {
            continue;
        }
        sigaction(signal, &action, nullptr);
        sigaddset(&wanted, signal);
    }
    // The signals stay blocked in every thread, the user-interface thread, the worker and any
    // thread a library starts included, so that none of them has a system call cut short by one
    // (EINTR in a serial write or a pause inside the library). Only this thread takes them, from
    // the process's pending set, one at a time; a signal held back since start-up is taken at
    // once and answered when the loop runs. It waits for the rest of the process and touches
    // nothing but the pipe.
    std::thread([wanted] {
        for (;;) {
            int signal = 0;
            if (sigwait(&wanted, &signal) == 0) {
                ForwardToPipe();
            }
        }
    }).detach();
}

}  // namespace platform::qt

namespace platform {

void HoldTerminationSignals() {
    sigset_t held = qt::TerminationSignalSet();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
    // A warning written to a pipe whose reader has gone (standard error, a run log that is a
    // FIFO) fails with EPIPE instead of ending the process before the port is closed.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
