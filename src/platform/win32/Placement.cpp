#include "platform/win32/Placement.h"

#include <algorithm>

namespace platform::win32 {
namespace {

// The start of a span of `size` along one axis of an area, moved into it.
int FitSpan(int start, int size, int areaStart, int areaSize) {
    if (size >= areaSize) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaSize - size);
}

}  // namespace

TRect PlaceInWorkArea(const TRect& window, const TRect& workArea) {
    if (workArea.width <= 0 || workArea.height <= 0) {
        return window;
    }
    return {FitSpan(window.left, window.width, workArea.left, workArea.width),
            FitSpan(window.top, window.height, workArea.top, workArea.height), window.width,
            window.height};
}

}  // namespace platform::win32
