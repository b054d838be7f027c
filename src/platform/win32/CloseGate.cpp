// Closing windows only when the gate lets a close run (platform/DispatchGate.h): the form's close
// handler stops the worker and waits for it, and a worker blocked in a running synchronised call
// would never end; inside a library call the close would end the program under the library's
// feet. And the end of the session, which must close in order before it returns.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/Application.h"
#include "platform/CloseWatchdog.h"
#include "platform/DispatchGate.h"
#include "platform/Thread.h"
#include "platform/win32/Backend.h"

namespace platform::win32 {
namespace {

// Windows whose close waits for the running synchronised calls. Thread: user-interface thread.
std::vector<HWND>& DeferredWindows() {
    static std::vector<HWND> windows;
    return windows;
}

void DeferClose(const FormState& form) {
    auto& windows = DeferredWindows();
    if (std::find(windows.begin(), windows.end(), form.window) == windows.end()) {
        windows.push_back(form.window);
    }
}

void RunClose(FormState& form) {
    {
        const detail::CloseScope closing;
        RunGuarded([&form] { form.owner->CloseRequested(); });
    }
    // The window closes after its handler has run: hidden, and destroyed with its form.
    if (form.window != nullptr) {
        ShowWindow(form.window, SW_HIDE);
    }
}

}  // namespace

void RequestClose(FormState& form) {
    switch (detail::JudgeClose()) {
        case detail::Verdict::Run:
            RunClose(form);
            break;
        case detail::Verdict::Defer:
            DeferClose(form);
            break;
        case detail::Verdict::Drop:
            break;
    }
}

void PostDeferredCloses() {
    if (DeferredWindows().empty()) {
        return;
    }
    std::vector<HWND> windows;
    windows.swap(DeferredWindows());
    // Each posted close is judged again when it comes; one held by a library call arms again.
    detail::DisarmCloseWatchdogForDeferredClose();
    if (Application.Terminated()) {
        return;
    }
    for (HWND window : windows) {
        // From the message loop, never from inside ServeAll: the loop that served the last
        // call may be a modal loop that has still to return.
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

void ForgetDeferredClose(HWND window) {
    auto& windows = DeferredWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    if (windows.empty()) {
        detail::DisarmCloseWatchdogForDeferredClose();
    }
}

void EndSession(FormState& form) {
    MarkCloseRequested();
    DismissOpenModals();
    switch (detail::JudgeClose()) {
        case detail::Verdict::Run:
            // Stops the worker (waiting for it, serving its updates) and ends the message loop.
            RunClose(form);
            break;
        case detail::Verdict::Defer:
            // The update or library call under this handler cannot return before it does; the
            // close runs when it has, if the system still lets the process run.
            DeferClose(form);
            return;
        case detail::Verdict::Drop:
            if (!detail::CloseRunning()) {
                return;  // the program is ending already
            }
            // This arrived inside the running close's wait: the worker stops first, here.
            detail::FinishRunningWait();
            break;
    }
    if (Application.Terminated() || detail::CloseRunning()) {
        // Trace, port, library and run log, in order, before the system is answered.
        Application.ShutDown();
    }
}

}  // namespace platform::win32
