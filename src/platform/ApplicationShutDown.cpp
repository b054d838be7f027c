// The program's shut-down after its window, run once, from wherever comes first.
#include <functional>
#include <utility>

#include "platform/Application.h"
#include "platform/CloseWatchdog.h"

namespace platform {
namespace {

// User-interface thread only.
struct ShutDownState {
    std::function<void()> shutDown;
    bool done = false;
};

ShutDownState& State() {
    static ShutDownState state;
    return state;
}

}  // namespace

void TApplication::SetShutDown(std::function<void()> shutDown) {
    State().shutDown = std::move(shutDown);
    State().done = false;
}

void TApplication::ShutDown() {
    ShutDownState& state = State();
    if (state.done || !state.shutDown) {
        return;
    }
    state.done = true;
    // A library call that holds the shut-down ends the process after the bound.
    struct Watched {
        Watched() { detail::ArmCloseWatchdog(); }
        ~Watched() { detail::DisarmCloseWatchdog(); }
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched&) = delete;
    } watched;
    state.shutDown();
}

}  // namespace platform
