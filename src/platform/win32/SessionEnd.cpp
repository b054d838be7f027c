// Asking Windows to hold a log-off or shut-down, with a reason: the functions exist from Windows
// Vista on and are looked up when first needed, so that the program still starts on Windows XP,
// which lacks them (and where a block only answers WM_QUERYENDSESSION).
#include <windows.h>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/win32/FormState.h"
#include "platform/win32/WideText.h"

namespace platform::detail {
namespace {

using CreateReason = BOOL(WINAPI*)(HWND, LPCWSTR);
using DestroyReason = BOOL(WINAPI*)(HWND);

struct ReasonFunctions {
    CreateReason create = nullptr;
    DestroyReason destroy = nullptr;
};

// Looked up once; user-interface thread only.
const ReasonFunctions& Functions() {
    static const ReasonFunctions functions = [] {
        ReasonFunctions found;
        if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
            found.create = reinterpret_cast<CreateReason>(
                reinterpret_cast<void*>(GetProcAddress(user, "ShutdownBlockReasonCreate")));
            found.destroy = reinterpret_cast<DestroyReason>(
                reinterpret_cast<void*>(GetProcAddress(user, "ShutdownBlockReasonDestroy")));
        }
        return found;
    }();
    return functions;
}

// The window the reason belongs to: the main form's, which the system lists.
HWND MainWindow() {
    TForm* main = Application.MainForm();
    return main != nullptr ? win32::FormFrom(main->Native()).window : nullptr;
}

}  // namespace

void AskToHoldSessionEnd(const char* reason) {
    const ReasonFunctions& functions = Functions();
    HWND window = MainWindow();
    if (functions.create != nullptr && functions.destroy != nullptr && window != nullptr) {
        functions.create(window, win32::Widen(reason).c_str());
    }
}

void StopHoldingSessionEnd() {
    const ReasonFunctions& functions = Functions();
    HWND window = MainWindow();
    if (functions.destroy != nullptr && window != nullptr) {
        functions.destroy(window);
    }
}

}  // namespace platform::detail
