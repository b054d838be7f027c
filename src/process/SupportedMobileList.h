// Reading the library's list of supported mobiles within bounds, the same at start-up (the run
// log) and in the worker (the model of the connected phone).
//
// The list and its names are the library's, and a library that forgets the end entry or a name's
// terminating zero would otherwise have us read through whatever memory follows. Thread: any; the
// list is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "servicelib/LibraryTypes.h"

namespace process {

// Entries read at most: far more than any phone library has supported.
inline constexpr std::size_t kSupportedMobilesMax = 4096;
// Characters of a model name read at most: what the window's texts hold.
inline constexpr std::size_t kModelNameMax = 256;

// The entry's model name, up to its terminating zero but no more than kModelNameMax characters;
// a null name is empty.
inline std::string_view ModelName(const servicelib::SupportedMobile& entry) {
    if (entry.modelName == nullptr) {
        return {};
    }
    return std::string_view(entry.modelName, strnlen(entry.modelName, kModelNameMax));
}

// Calls visit(entry) for the entries of `list` in order, up to but not including the one whose
// hardware id is 0, and for no more than kSupportedMobilesMax of them; a null list has none. Stops
// early when visit returns true. True when the end entry (or a null list) was reached or visit
// stopped the walk, false when the bound stopped it first.
template <class Visit>
bool WalkSupportedMobiles(const servicelib::SupportedMobile* list, Visit visit) {
    if (list == nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < kSupportedMobilesMax; ++i) {
        if (list[i].hardwareId == 0 || visit(list[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace process
