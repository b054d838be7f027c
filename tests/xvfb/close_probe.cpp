// Another program's view of the tool's window while it closes, under Wine beside the tool on the
// same display and prefix: what Windows concludes about a window that waits, and what it sends a
// program at the end of the session.
//
// usage:
//   close_probe.exe watch <window title> <seconds> <marker file>
//       asks IsHungAppWindow about the window every 100 ms for up to <seconds> (ending early once
//       the window is gone); from 1.5 s to 2.5 s covers the window with a magenta window of its
//       own, then uncovers it, and 700 ms later writes "uncovered" to <marker file> (the test
//       takes its picture then, to see the window painted again). Prints
//       "samples=N hung=H covered=0|1 gone=0|1".
//   close_probe.exe endsession <window title> <journal> <run log>
//       sends WM_QUERYENDSESSION and, whatever the answer, WM_ENDSESSION (TRUE), as the system
//       does at log-off, and when that returns looks at what the tool left: the journal's last
//       two lines and whether the run log is still open (it cannot be opened for exclusive use
//       then). Prints "query=<answer>", "last=<line>", "before=<line>", "runlog=closed|open".
// Exit code 0 when it ran; 1 when no top-level window has the title; 2 on bad usage.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT area;
        GetClientRect(window, &area);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(reinterpret_cast<HDC>(wParam), &area, magenta);
        DeleteObject(magenta);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A borderless, topmost window over the whole of `target`, painted magenta.
HWND Cover(HWND target) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &CoverProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CloseProbeCover";
    RegisterClassW(&windowClass);
    RECT place;
    GetWindowRect(target, &place);
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"CloseProbeCover", L"",
                                 WS_POPUP | WS_VISIBLE, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(cover);
    return cover;
}

void PumpOwnMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

int Watch(HWND window, int seconds, const wchar_t* marker) {
    const auto start = Clock::now();
    const auto since = [&start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    int samples = 0;
    int hung = 0;
    bool covered = false;
    bool gone = false;
    bool markerWritten = false;
    HWND cover = nullptr;
    while (since() < seconds * 1000) {
        if (!IsWindow(window)) {
            gone = true;
            break;
        }
        ++samples;
        hung += IsHungAppWindow(window) ? 1 : 0;
        if (cover == nullptr && !covered && since() >= 1500) {
            cover = Cover(window);
            covered = cover != nullptr;
        }
        if (cover != nullptr && since() >= 2500) {
            DestroyWindow(cover);
            cover = nullptr;
        }
        if (covered && cover == nullptr && !markerWritten && since() >= 3200) {
            std::ofstream(marker) << "uncovered\n";
            markerWritten = true;
        }
        PumpOwnMessages();
        Sleep(100);
    }
    if (cover != nullptr) {
        DestroyWindow(cover);
    }
    std::printf("samples=%d hung=%d covered=%d gone=%d\n", samples, hung, covered ? 1 : 0,
                gone ? 1 : 0);
    return 0;
}

std::vector<std::string> LastLines(const wchar_t* path, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    if (lines.size() > count) {
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    }
    return lines;
}

int EndSession(HWND window, const wchar_t* journal, const wchar_t* runLog) {
    DWORD_PTR query = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                        &query);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                        &ignored);
    // What the tool left when the system had its answer; it may end any moment from now.
    const std::vector<std::string> last = LastLines(journal, 2);
    HANDLE file = CreateFileW(runLog, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool closed = file != INVALID_HANDLE_VALUE;
    if (closed) {
        CloseHandle(file);
    }
    std::printf("query=%d\n", static_cast<int>(query));
    std::printf("last=%s\n", last.empty() ? "" : last.back().c_str());
    std::printf("before=%s\n", last.size() < 2 ? "" : last.front().c_str());
    std::printf("runlog=%s\n", closed ? "closed" : "open");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (!((command == L"watch" && argc == 5) || (command == L"endsession" && argc == 5))) {
        std::fprintf(stderr,
                     "usage: close_probe.exe watch <title> <seconds> <marker> | "
                     "endsession <title> <journal> <run log>\n");
        return 2;
    }
    SetProcessDPIAware();
    HWND window = FindWindowW(nullptr, argv[2]);
    if (window == nullptr) {
        std::fprintf(stderr, "no top-level window with that title\n");
        return 1;
    }
    const int result = command == L"watch" ? Watch(window, _wtoi(argv[3]), argv[4])
                                           : EndSession(window, argv[3], argv[4]);
    std::fflush(stdout);
    return result;
}
