// The Windows side's view of a top-level window, for the real-window test under Wine: where the
// system puts the outer window, how large the client area is and where it starts on the screen,
// and the system DPI the prefix gives a DPI-aware program.
//
// usage: window_probe.exe <window title>
// Prints one line "outer=L,T client=WxH origin=X,Y dpi=D" and exits 0; exits 1 with a line on
// standard error when no top-level window has that title, 2 on bad usage.
//
// The probe declares itself DPI-aware before anything else: an unaware process would be shown
// coordinates mapped back to 96 DPI, not the ones the window really has.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_probe.exe <window title>\n");
        return 2;
    }
    SetProcessDPIAware();
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no top-level window with that title\n");
        return 1;
    }
    RECT outer;
    RECT client;
    POINT origin{0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::printf("outer=%ld,%ld client=%ldx%ld origin=%ld,%ld dpi=%d\n", outer.left, outer.top,
                client.right - client.left, client.bottom - client.top, origin.x, origin.y, dpi);
    return 0;
}
