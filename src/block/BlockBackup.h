// Keeping the phone's block as a block file before Write Phone erases it: no copy, no erase.
//
// Copies are only ever added: nothing here replaces or removes a file. Thread: the user-interface
// thread (one keeper at a time per folder in this process; another process saving into the same
// folder at the same moment loses nothing either, see NewBackupName and FileSaver::OpenNew).
#pragma once

#include <string>
#include <string_view>

#include "block/CalibrationBlock.h"
#include "platform/LocalTime.h"

namespace block {

struct KeptBlock {
    enum class Outcome {
        Saved,        // a new copy was saved
        AlreadyKept,  // the phone's newest copy holds these bytes already: none was added
        NotSaved,     // no copy could be saved: the block must not be erased
    };
    Outcome outcome = Outcome::NotSaved;
    std::string path;  // Saved, AlreadyKept: the file that holds the bytes; else empty
};

// Makes sure a block file in `folder` (created when missing, its parent must exist) holds `bytes`,
// the block of the phone whose flash serial number the window shows as `serialText`: when the
// phone's newest copy (BackupNames.h) holds other bytes, or none can be read, a new copy named for
// `now` is saved atomically, through the same path as a block file the user saves. NotSaved when
// the folder cannot be made or listed (the name is a file, no permission) or the copy cannot be
// written (disk full).
KeptBlock KeepBlock(const std::string& folder, std::string_view serialText,
                    const platform::LocalTime& now, const BlockBytes& bytes);

}  // namespace block
