// The run of the main window, between start-up and shut-down.
#pragma once

namespace app {

// Creates the main window and runs its message loop until it ends. However it ends, an exception
// that escaped the loop included (shown with the application's exception display), the connection
// worker is stopped before the window is destroyed and before the caller shuts down, so that no
// worker reaches the library once the port is closed. False when an exception escaped.
// Thread: the main thread.
bool RunMainWindow();

}  // namespace app
