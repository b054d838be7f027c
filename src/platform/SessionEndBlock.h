// Asking the system to hold a log-off or shut-down while an operation runs that must not be cut
// short (a block being written to the phone), with a reason the user sees.
//
// On Windows Vista and later the system lists the program with the reason and waits for the user
// to decide, and the window answers that it cannot end now (WM_QUERYENDSESSION); older Windows
// and other systems have no such request, and a block there changes nothing. Nested blocks hold
// as long as the outermost. Thread: user-interface thread.
#pragma once

namespace platform {

class SessionEndBlock {
  public:
    explicit SessionEndBlock(const char* reason);
    ~SessionEndBlock();
    SessionEndBlock(const SessionEndBlock&) = delete;
    SessionEndBlock& operator=(const SessionEndBlock&) = delete;
};

// Whether a SessionEndBlock is in force now.
bool SessionEndBlocked();

}  // namespace platform
