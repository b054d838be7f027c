// Where a form's window goes on its monitor.
#pragma once

#include "platform/Types.h"

namespace platform::win32 {

// The window's outer rectangle `window` (pixels, left and top on the virtual screen) moved, never
// resized, so that it lies whole inside `workArea`, the part of its monitor that the task bar and
// docked bars leave free. A window that already lies inside keeps its place; one that sticks out
// is moved just far enough. Along an axis on which the window is larger than the work area, its
// left or top edge goes to the work area's, so that the title bar with the system menu stays in
// reach. A work area without size (none known) leaves the window where it is. Thread: any.
TRect PlaceInWorkArea(const TRect& window, const TRect& workArea);

}  // namespace platform::win32
