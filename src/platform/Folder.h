// Folders and paths, with the operating system's own calls. Paths are UTF-8 (on Windows used with
// the wide functions). Thread: any.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Creates the folder at `path` (its parent must exist) unless a folder is there already. true
// when a folder is there afterwards; false for an empty path, a missing parent, no permission, or
// a file or anything else that has the name.
bool MakeFolder(const std::string& path);

// The names of what the folder holds, "." and ".." left out, in no particular order. nullopt when
// the folder cannot be listed (missing, not a folder, no permission).
std::optional<std::vector<std::string>> ListFolder(const std::string& path);

// `path` made full against the folder that is current now: unchanged when it is full already, or
// when the current folder cannot be found out. On Windows also "C:name" and "\name" are completed,
// and separators become backslashes.
std::string FullPath(const std::string& path);

}  // namespace platform
