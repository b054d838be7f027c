// Presses and closes held back by the gate (platform/DispatchGate.h) until what held them has
// returned: a call into the service library, or a synchronised call.
//
// Thread: user-interface thread only.
#pragma once

class QAbstractButton;

namespace platform::qt {

// Keeps a press of the button for the moment the library call in progress has returned; then it
// is pressed again, as the user pressed it, and judged anew. A second press of the same button
// meanwhile is the same request.
void DeferPress(QAbstractButton& button);

// Posts ReleaseHeldWork to the event loop; the gate's release poster.
void PostRelease();

// Serves the synchronised calls, presses the held buttons and posts the held closes (once no
// synchronised call runs any more).
void ReleaseHeldWork();

}  // namespace platform::qt
