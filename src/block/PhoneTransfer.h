// The calibration block's transfer with the phone: the library calls, their checks and the texts
// of each failure. The window shows the status and the message; this file decides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "block/CalibrationBlock.h"
#include "servicelib/ServiceLibrary.h"

namespace block {

// In the order in which an operation meets them; the first one ends it.
enum class TransferFailure { None, VersionRead, Size, Version, BlockRead, Erase, Write };

struct FailureTexts {
    const char* runLogLine;  // ends with a line feed
    const char* message;     // begins with "Error: "
};
FailureTexts DescribeFailure(TransferFailure failure);

// Asks the phone for the block's size and version into `size` and `version`, and accepts only 20
// and 1. Thread: whichever thread owns the library at the time (the user-interface thread).
TransferFailure CheckBlockInfo(const servicelib::LibraryEntryPoints& lib, int32_t comHandle,
                               uint32_t& size, uint32_t& version);
// Reads the block; `block` changes only when the read succeeds.
TransferFailure ReadBlock(const servicelib::LibraryEntryPoints& lib, int32_t comHandle,
                          uint32_t& size, uint32_t& version, BlockBytes& block);
// The block the phone holds now, read with size and version cells of its own, so that the
// caller's BlockSize, BlockVersion and CalibrationBlock stay as they are. nullopt when the phone
// cannot give it (a read error, a block that is erased).
std::optional<BlockBytes> ReadPhoneBlock(const servicelib::LibraryEntryPoints& lib,
                                         int32_t comHandle);

// The failure of Write Phone when the copy of the phone's block could not be saved in `folder`:
// nothing was erased or written.
inline constexpr const char* kBackupFailureRunLogLine = "Eelite block backup error!!!\n";
std::string BackupFailureMessage(const std::string& folder);
// The message of a failed write after the erase when `backupFile` holds the phone's former block.
std::string WriteFailureMessage(const std::string& backupFile);

// Erases the block on the phone, then writes it anew with the size and version given.
TransferFailure EraseAndWriteBlock(const servicelib::LibraryEntryPoints& lib, int32_t comHandle,
                                   uint32_t size, uint32_t version, const BlockBytes& block);

}  // namespace block
