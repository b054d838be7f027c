// The reference window for the Windows build's start-up time and memory: one top-level window of
// the tool's size, place, frame and title made with the Win32 API alone, and a message loop.
// Nothing a Win32 program shows can start much faster; the tool's start-up is compared with it.
//
//   corvane_bare_win32_window.exe
//
// Ends when its window is closed or destroyed, or when the process is ended from outside.
#include <windows.h>

namespace {

// The tool's window: client area 553 x 505 at 206, 111, with the tool's fixed single border
// (title, system menu, minimise and close; no sizing frame, no maximise box).
constexpr int kLeft = 206;
constexpr int kTop = 111;
constexpr int kWidth = 553;
constexpr int kHeight = 505;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr wchar_t kClassName[] = L"CorvaneBareWin32Window";
constexpr wchar_t kTitle[] = L"Corvane Sensors Tool";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassW(&windowClass) == 0) {
        return 1;
    }
    RECT outer{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    HWND window = CreateWindowExW(kExStyle, kClassName, kTitle, kStyle, kLeft, kTop,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
