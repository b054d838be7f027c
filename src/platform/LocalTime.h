// The wall-clock time of the place the computer is set to. Thread: any.
#pragma once

namespace platform {

// Fields as a calendar shows them: month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-60 (a
// leap second where the system reports one).
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime LocalTimeNow();

}  // namespace platform
