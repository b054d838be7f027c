#include "block/BlockBackup.h"

#include <optional>
#include <vector>

#include "block/BackupNames.h"
#include "block/BlockFile.h"
#include "platform/Folder.h"

namespace block {
namespace {

// Names taken between the listing and the save, one after the other, before giving up: each is
// another saver winning the race for that name.
constexpr int kNameAttempts = 16;

}  // namespace

KeptBlock KeepBlock(const std::string& folder, std::string_view serialText,
                    const platform::LocalTime& now, const BlockBytes& bytes) {
    using Outcome = KeptBlock::Outcome;
    const std::string phone = PhoneNamePart(serialText);
    if (!platform::MakeFolder(folder)) {
        return {};
    }
    std::vector<std::string> taken;  // names found taken at the save, though not listed
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::optional<std::vector<std::string>> names = platform::ListFolder(folder);
        if (!names) {
            return {};
        }
        if (const std::optional<std::string> newest = NewestBackup(*names, phone)) {
            const std::string path = JoinPath(folder, *newest);
            if (ReadBlockFile(path) == bytes) {
                return {Outcome::AlreadyKept, path};
            }
        }
        names->insert(names->end(), taken.begin(), taken.end());
        const std::string name = NewBackupName(*names, phone, now);
        const std::string path = JoinPath(folder, name);
        std::optional<BlockFileWriter> writer = BlockFileWriter::OpenNew(path);
        if (!writer) {
            return {};
        }
        if (writer->Commit(bytes)) {
            return {Outcome::Saved, path};
        }
        if (!writer->NameTaken()) {
            return {};
        }
        taken.push_back(name);
    }
    return {};
}

}  // namespace block
