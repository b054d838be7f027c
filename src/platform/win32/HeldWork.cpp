// Presses held back by a library call in progress, and the release of everything it held.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/Thread.h"
#include "platform/win32/Backend.h"

namespace platform::win32 {
namespace {

// The buttons' windows, so that a button destroyed meanwhile is found no more. User-interface
// thread only.
std::vector<HWND>& HeldPresses() {
    static std::vector<HWND> presses;
    return presses;
}

}  // namespace

void DeferPress(const Widget& button) {
    auto& presses = HeldPresses();
    if (std::find(presses.begin(), presses.end(), button.window) == presses.end()) {
        presses.push_back(button.window);
    }
}

void ReleaseHeldWork() {
    ServeSynchronizedCalls();
    std::vector<HWND> presses;
    presses.swap(HeldPresses());
    for (HWND window : presses) {
        FormState* form = FormOfWindow(window);
        Widget* button = form != nullptr ? form->WidgetOf(window) : nullptr;
        if (button != nullptr && button->kind == ComponentKind::Button) {
            // Judged again as the button is now: nothing for one disabled meanwhile.
            PressButton(*button, /*focus=*/false);
        }
    }
    if (SynchronizedCallDepth() == 0) {
        PostDeferredCloses();
    }
}

}  // namespace platform::win32
