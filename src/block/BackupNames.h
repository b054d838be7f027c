// Where the copies of a phone's block go before Write Phone erases it, and what they are called.
//
// The folder is "backup" beside the run log. A copy is a block file named after the phone's flash
// serial number as the window shows it and the local date and time of the copy:
//
//     <phone>_<YYYYMMDD>-<hhmmss>.blk        0x5f3a21c4_20261213-142530.blk
//     <phone>_<YYYYMMDD>-<hhmmss>-<n>.blk    0x5f3a21c4_20261213-142530-2.blk
//
// (the second form for the n-th copy, n from 2 on, of the phone in one second).
//
// <phone> holds only characters that every file system of Windows and Linux takes as they are.
// Plain functions of texts: no file is touched here. Thread: any.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

namespace block {

// How a path is split and joined: POSIX knows only '/'; Windows takes '/' and '\', and a drive
// ("C:name" is name in drive C's current folder).
enum class PathStyle { Posix, Windows };
#if defined(_WIN32)
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// The folder "backup" in the folder that holds the run log at `logPath` ("backup" alone when the
// path names no folder).
std::string BackupFolderBeside(std::string_view logPath, PathStyle style = kNativePathStyle);

// `name` in `folder`, with the style's separator ('\' on Windows) unless the folder ends in one.
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathStyle style = kNativePathStyle);

// At most this many characters stand for the phone in a name.
inline constexpr std::size_t kPhonePartMax = 32;

// The part of a copy's name that stands for the phone, made from the flash serial number's text.
// Kept: ASCII letters (in lower case, since Windows does not tell cases apart), digits, '-' and
// '_'; everything else is left out: the characters Windows reserves (< > : " / \ | ? *), control
// characters, blanks, dots, and every byte of a non-ASCII character. A leading '-' is left out too
// (it reads as an option in a shell), and the part is cut to kPhonePartMax characters. A text that
// keeps no letter or digit gives "unknown". Because the date follows the part, no name made from it
// is a device name of Windows (CON, NUL, COM1, ...) or ends in a dot or blank.
std::string PhoneNamePart(std::string_view serialText);

// The name of the `copy`-th copy (1, 2, ...) of the phone's block in the second `time`; the first
// carries no number. Fields of `time` outside their calendar range are clamped, so that every name
// has the same shape.
std::string BackupName(std::string_view phonePart, const platform::LocalTime& time, unsigned copy);

// What a copy's name tells.
struct BackupStamp {
    std::string phonePart;
    uint64_t time = 0;  // YYYYMMDDhhmmss as one number: later seconds are larger
    unsigned copy = 1;  // 1 for the copy without a number
};

// The stamp of a name of the shape above; nullopt for every other name (other files, temporary
// files of a save, other extensions or cases of ".blk").
std::optional<BackupStamp> ParseBackupName(std::string_view name);

// Among the names of a folder, the newest copy of the phone `phonePart`: the latest time in the
// name, and in the same second the highest copy number. Names of other phones and of other files
// are passed over. nullopt when there is no copy of the phone.
std::optional<std::string> NewestBackup(std::span<const std::string> names,
                                        std::string_view phonePart);

// The name for a new copy of the phone at `time` that none of `names` has: the next copy number
// after the highest one of the phone in that second, so that names within a second keep the order
// in which the copies were made.
std::string NewBackupName(std::span<const std::string> names, std::string_view phonePart,
                          const platform::LocalTime& time);

}  // namespace block
