// GetTickCount64 for a system that has only GetTickCount (Windows XP).
//
// GetTickCount counts milliseconds since the system started in 32 bits, so it starts again from 0
// every 49.7 days. WidenTickCount widens its readings to 64 bits by counting those wraps.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::win32 {

// The widest value handed out so far; kNoTicksYet before the first reading.
inline constexpr uint64_t kNoTicksYet = ~uint64_t{0};

// Widens the 32-bit reading `now` against `latest`, the widest value handed out so far, which it
// moves on. A reading ahead of the low 32 bits of `latest` (by less than 2^31 ms, counted modulo
// 2^32) lies after it, across a wrap where there was one; a reading behind it was taken earlier,
// on a thread that was overtaken, and is widened to the past without moving `latest`. Exact as
// long as readings are less than 24.8 days apart; the values handed out never decrease except
// for such an overtaken reading. Thread: any; `latest` is the one shared state (compare and swap).
inline uint64_t WidenTickCount(uint32_t now, std::atomic<uint64_t>& latest) {
    uint64_t seen = latest.load();
    for (;;) {
        if (seen == kNoTicksYet) {
            if (latest.compare_exchange_weak(seen, now)) {
                return now;
            }
            continue;
        }
        const uint32_t ahead = now - static_cast<uint32_t>(seen);
        if (ahead >= (uint32_t{1} << 31)) {
            const uint64_t back = uint32_t{0} - ahead;  // overtaken: this many ms before `seen`
            return back <= seen ? seen - back : 0;
        }
        const uint64_t widened = seen + ahead;
        if (ahead == 0 || latest.compare_exchange_weak(seen, widened)) {
            return widened;
        }
    }
}

}  // namespace platform::win32
