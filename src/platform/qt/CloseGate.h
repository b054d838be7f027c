// Closing windows only when the gate lets a close run (platform/DispatchGate.h): not inside a
// synchronised call or a library call, and not beside a close that runs.
//
// Thread: user-interface thread only.
#pragma once

class QWidget;

namespace platform::qt {

// Closes the window as its close box would, from the event loop: posted now when the gate lets a
// close run, otherwise once what holds it has returned; nothing while a close runs.
void RequestClose(QWidget& window);

// Keeps the window's close for the moment the last running synchronised call, or the library
// call in progress, has returned.
void DeferClose(QWidget& window);

// Posts the deferred closes; runs each time the depth of synchronised calls is back at 0, and
// once a library call that held a close has returned.
void PostDeferredCloses();

}  // namespace platform::qt
