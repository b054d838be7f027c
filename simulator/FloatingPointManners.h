// The floating-point manners of some libraries of the 1990s, for the simulator built with
// CORVANE_SIM_FLOATING_POINT_MANNERS (simulator/CMakeLists.txt): each does its own work under the
// control it wants and leaves, when it is loaded and after every call, a control of its compiler's
// liking behind: x87 single precision, rounding toward zero, with the invalid-operation,
// zero-divide and overflow exceptions unmasked; for SSE the same exceptions unmasked and rounding
// toward zero. A caller that does not put its own control back then rounds its doubles
// differently or traps.
//
// x86 and x86-64 only. Thread: the calling one; each thread has its own control.
#pragma once

#include <cstdint>

namespace sim {

inline constexpr uint16_t kLeftX87ControlWord = 0x1C72;
inline constexpr uint32_t kLeftMxcsr = 0x7900;
// What the simulator computes under: extended precision, round to nearest, exceptions masked.
inline constexpr uint16_t kOwnX87ControlWord = 0x037F;
inline constexpr uint32_t kOwnMxcsr = 0x1F80;

inline void SetFloatingPointControl(uint16_t x87ControlWord, uint32_t mxcsr) {
    asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(x87ControlWord), "m"(mxcsr));
}

// For the length of one call: the simulator's own control from its start, the left one at its end.
class FloatingPointManners {
  public:
    FloatingPointManners() { SetFloatingPointControl(kOwnX87ControlWord, kOwnMxcsr); }
    ~FloatingPointManners() { SetFloatingPointControl(kLeftX87ControlWord, kLeftMxcsr); }
    FloatingPointManners(const FloatingPointManners&) = delete;
    FloatingPointManners& operator=(const FloatingPointManners&) = delete;
};

}  // namespace sim
