// What the portable part of the platform layer needs of the backend (src/platform/qt, win32).
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/Dialogs.h"

namespace platform::detail {

// The platform's own dialogs and message box. Thread: user-interface thread.
Responder& PlatformResponder();

// One step of a wait of the user-interface thread for another thread: returns once the queue of
// synchronised calls has changed since `seenGeneration` (SyncQueue::Generation), or after
// `slice`. Meanwhile the windows keep painting and the system's questions are answered, where the
// backend can, but no timer tick and no input is handled. Thread: user-interface thread.
void WaitForSynchronizedWork(uint64_t seenGeneration, std::chrono::milliseconds slice);

// Keeps the windows painted for `hold`, running nothing of the program, then ends the process at
// once with `exitCode`: no destructor, no exit handler, no library's own unloading code. Thread:
// user-interface thread.
[[noreturn]] void HoldThenEndProcess(std::chrono::milliseconds hold, int exitCode);

// Ends the process at once, as HoldThenEndProcess does after its hold. Thread: any.
[[noreturn]] void EndProcessNow(int exitCode);

// Asks the system to hold the end of the session, showing `reason` (SessionEndBlock.h), and stops
// asking. Thread: user-interface thread.
void AskToHoldSessionEnd(const char* reason);
void StopHoldingSessionEnd();

}  // namespace platform::detail
