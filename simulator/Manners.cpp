#include "Manners.h"

#include <chrono>
#include <string>
#include <thread>

#include "CallRecorder.h"
#include "Clock.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace sim {

void PumpMessages(uint32_t milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
#if defined(_WIN32)
    bool pumping = true;
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now()) {
        MSG message;
        while (pumping && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                pumping = false;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (pumping) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()) + 1,
                                      QS_ALLINPUT);
        } else {
            std::this_thread::sleep_for(left);
        }
    }
#else
    std::this_thread::sleep_until(end);
#endif
}

void NeverReturn(EntryPoint entryPoint, bool pumping) {
    Recorder().Record(std::to_string(NowMs()) + " HANG " + std::string(NameOf(entryPoint)) +
                      " entered and never returns");
    for (;;) {
        if (pumping) {
            PumpMessages(3600000);
        } else {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
}

}  // namespace sim
