#include "block/BackupNames.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "rules/CLocaleChars.h"

namespace block {
namespace {

constexpr std::string_view kExtension = ".blk";
constexpr std::string_view kUnknownPhone = "unknown";
// "YYYYMMDD-hhmmss"
constexpr std::size_t kStampLength = 15;
// A copy number of at most this many digits: far more copies than any second can hold.
constexpr std::size_t kCopyDigitsMax = 9;

bool IsSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

bool IsLetterOrDigit(char c) {
    return rules::DigitValue(c) < 36;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

uint64_t DigitsValue(std::string_view digits) {
    uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

int Clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

std::string BackupFolderBeside(std::string_view logPath, PathStyle style) {
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < logPath.size(); ++i) {
        if (IsSeparator(logPath[i], style)) {
            nameStart = i + 1;
        }
    }
    if (nameStart == 0 && style == PathStyle::Windows && logPath.size() >= 2 && logPath[1] == ':') {
        nameStart = 2;  // "C:output.log": the log lies in drive C's current folder
    }
    return std::string(logPath.substr(0, nameStart)) + "backup";
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
    std::string path(folder);
    const bool endsInSeparator =
        !path.empty() && (IsSeparator(path.back(), style) ||
                          (style == PathStyle::Windows && path.size() == 2 && path[1] == ':'));
    if (!path.empty() && !endsInSeparator) {
        path += style == PathStyle::Windows ? '\\' : '/';
    }
    return path + std::string(name);
}

std::string PhoneNamePart(std::string_view serialText) {
    std::string part;
    bool hasLetterOrDigit = false;
    for (const char c : serialText) {
        if (part.size() == kPhonePartMax) {
            break;
        }
        if (IsLetterOrDigit(c)) {
            part += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            hasLetterOrDigit = true;
        } else if (c == '_' || (c == '-' && !part.empty())) {
            part += c;
        }
    }
    return hasLetterOrDigit ? part : std::string(kUnknownPhone);
}

std::string BackupName(std::string_view phonePart, const platform::LocalTime& time, unsigned copy) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d-%02d%02d%02d", Clamp(time.year, 0, 9999),
                  Clamp(time.month, 1, 12), Clamp(time.day, 1, 31), Clamp(time.hour, 0, 23),
                  Clamp(time.minute, 0, 59), Clamp(time.second, 0, 60));
    std::string name = std::string(phonePart) + stamp;
    if (copy > 1) {
        name += '-' + std::to_string(copy);
    }
    return name + std::string(kExtension);
}

std::optional<BackupStamp> ParseBackupName(std::string_view name) {
    if (!name.ends_with(kExtension)) {
        return std::nullopt;
    }
    const std::string_view stem = name.substr(0, name.size() - kExtension.size());
    // The phone's part may hold '_' itself; the stamp after the last one holds none.
    const std::size_t underscore = stem.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0) {
        return std::nullopt;
    }
    const std::string_view stamp = stem.substr(underscore + 1);
    if (stamp.size() < kStampLength || !AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' ||
        !AllDigits(stamp.substr(9, 6))) {
        return std::nullopt;
    }
    BackupStamp parsed;
    parsed.phonePart = std::string(stem.substr(0, underscore));
    parsed.time = DigitsValue(stamp.substr(0, 8)) * 1000000 + DigitsValue(stamp.substr(9, 6));
    if (stamp.size() > kStampLength) {
        // "-<n>": a number from 2 on, without leading zeros, as BackupName writes it.
        const std::string_view copy = stamp.substr(kStampLength + 1);
        if (stamp[kStampLength] != '-' || !AllDigits(copy) || copy.size() > kCopyDigitsMax ||
            copy[0] == '0' || DigitsValue(copy) < 2) {
            return std::nullopt;
        }
        parsed.copy = static_cast<unsigned>(DigitsValue(copy));
    }
    return parsed;
}

std::optional<std::string> NewestBackup(std::span<const std::string> names,
                                        std::string_view phonePart) {
    std::optional<std::string> newest;
    BackupStamp newestStamp;
    for (const std::string& name : names) {
        const std::optional<BackupStamp> stamp = ParseBackupName(name);
        if (!stamp || stamp->phonePart != phonePart) {
            continue;
        }
        if (!newest ||
            std::pair(stamp->time, stamp->copy) > std::pair(newestStamp.time, newestStamp.copy)) {
            newest = name;
            newestStamp = *stamp;
        }
    }
    return newest;
}

std::string NewBackupName(std::span<const std::string> names, std::string_view phonePart,
                          const platform::LocalTime& time) {
    const std::optional<BackupStamp> wanted = ParseBackupName(BackupName(phonePart, time, 1));
    unsigned highest = 0;
    for (const std::string& name : names) {
        const std::optional<BackupStamp> stamp = ParseBackupName(name);
        if (stamp && wanted && stamp->phonePart == wanted->phonePart &&
            stamp->time == wanted->time) {
            highest = std::max(highest, stamp->copy);
        }
    }
    return BackupName(phonePart, time, highest + 1);
}

}  // namespace block
