// Keeping the phone's block in the backup folder: a copy is added, never replaced, and only when
// the newest copy of the phone does not hold the block already.
#include "block/BlockBackup.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <set>
#include <string>

#include "block/BlockFile.h"
#include "block/BlockFolderFixture.h"
#include "support/Unprivileged.h"

namespace block {
namespace {

using Names = std::set<std::string>;
using Outcome = KeptBlock::Outcome;

constexpr platform::LocalTime kTime{2026, 12, 13, 14, 25, 30};
constexpr platform::LocalTime kNextDay{2026, 12, 14, 0, 0, 1};
constexpr const char* kSerial = "0x5f3a21c4";
constexpr const char* kFirst = "0x5f3a21c4_20261213-142530.blk";

class BlockBackupTest : public BlockFolderFixture {
  protected:
    std::string Backup() const { return PathOf("backup"); }
    std::string CopyPath(const std::string& name) const { return PathOf("backup/" + name); }
    KeptBlock Keep(const BlockBytes& bytes, const platform::LocalTime& time = kTime) const {
        return KeepBlock(Backup(), kSerial, time, bytes);
    }
    // Checks one call's outcome and the file it names, which must hold `bytes`.
    void ExpectKept(const KeptBlock& kept, Outcome outcome, const std::string& name,
                    const BlockBytes& bytes) const {
        EXPECT_EQ(kept.outcome, outcome) << name;
        EXPECT_EQ(std::filesystem::path(FromUtf8(kept.path)), FromUtf8(CopyPath(name)));
        EXPECT_EQ(ReadBlockFile(kept.path), bytes) << name;
    }
};

TEST_F(BlockBackupTest, AddsACopyOnlyWhenTheNewestOneDiffers) {
    // The first copy makes the folder.
    ExpectKept(Keep(PatternBlock(1)), Outcome::Saved, kFirst, PatternBlock(1));
    EXPECT_EQ(Listing(), Names{"backup"});
    // The same block again: nothing added, the copy that holds it named.
    ExpectKept(Keep(PatternBlock(1)), Outcome::AlreadyKept, kFirst, PatternBlock(1));
    // Another block in the same second: a second copy beside the first.
    ExpectKept(Keep(PatternBlock(2)), Outcome::Saved, "0x5f3a21c4_20261213-142530-2.blk",
               PatternBlock(2));
    // The first block once more: an older copy holds it, the newest does not.
    ExpectKept(Keep(PatternBlock(1), kNextDay), Outcome::Saved, "0x5f3a21c4_20261214-000001.blk",
               PatternBlock(1));
    ExpectKept(Keep(PatternBlock(1)), Outcome::AlreadyKept, "0x5f3a21c4_20261214-000001.blk",
               PatternBlock(1));
    EXPECT_EQ(Listing(folder_ / "backup"), (Names{kFirst, "0x5f3a21c4_20261213-142530-2.blk",
                                                  "0x5f3a21c4_20261214-000001.blk"}));
    EXPECT_EQ(ReadBlockFile(CopyPath(kFirst)), PatternBlock(1));  // never replaced
}

TEST_F(BlockBackupTest, ANewestCopyThatNoLongerHoldsABlockIsNotTrusted) {
    std::filesystem::create_directory(folder_ / "backup");
    WriteFile(CopyPath(kFirst), Pattern(19, 1));  // cut short
    ExpectKept(Keep(PatternBlock(1)), Outcome::Saved, "0x5f3a21c4_20261213-142530-2.blk",
               PatternBlock(1));
    EXPECT_EQ(ReadFile(CopyPath(kFirst)), Pattern(19, 1));
}

TEST_F(BlockBackupTest, LeavesOtherPhonesAndOtherFilesAlone) {
    std::filesystem::create_directory(folder_ / "backup");
    // Another phone's copy, newer and holding the very block; a file of the user's.
    WriteFile(CopyPath("0x5f3a21c40_20261214-000000.blk"), ToVector(PatternBlock(1)));
    WriteFile(CopyPath("notes.txt"), Pattern(3));
    ExpectKept(Keep(PatternBlock(1)), Outcome::Saved, kFirst, PatternBlock(1));
    EXPECT_EQ(Listing(folder_ / "backup"),
              (Names{kFirst, "0x5f3a21c40_20261214-000000.blk", "notes.txt"}));
    EXPECT_EQ(ReadFile(CopyPath("notes.txt")), Pattern(3));
}

TEST_F(BlockBackupTest, ANameTakenUnseenIsNotOverwritten) {
    // A name the listing does not count as a copy but the file system takes for the one the copy
    // would get: on Windows, the same name in other cases.
    std::filesystem::create_directory(folder_ / "backup");
    const std::string upper = "0X5F3A21C4_20261213-142530.BLK";
    WriteFile(CopyPath(upper), Pattern(20, 9));
    const KeptBlock kept = Keep(PatternBlock(1));
    ASSERT_EQ(kept.outcome, Outcome::Saved);
    EXPECT_EQ(ReadBlockFile(kept.path), PatternBlock(1));
#if defined(_WIN32)
    EXPECT_EQ(Listing(folder_ / "backup"), (Names{upper, "0x5f3a21c4_20261213-142530-2.blk"}));
#else
    EXPECT_EQ(Listing(folder_ / "backup"), (Names{upper, kFirst}));
#endif
    EXPECT_EQ(ReadFile(CopyPath(upper)), Pattern(20, 9));
}

TEST_F(BlockBackupTest, SavesNothingWhereNoCopyCanBe) {
    // "backup" is a file: it stays as it was.
    WriteFile(Backup(), Pattern(5));
    EXPECT_EQ(Keep(PatternBlock(1)).outcome, Outcome::NotSaved);
    EXPECT_EQ(Keep(PatternBlock(1)).path, "");
    EXPECT_EQ(ReadFile(Backup()), Pattern(5));
    // The folder would lie in a missing one.
    EXPECT_EQ(KeepBlock(PathOf("none/backup"), kSerial, kTime, PatternBlock(1)).outcome,
              Outcome::NotSaved);
    EXPECT_EQ(Listing(), Names{"backup"});
}

#if !defined(_WIN32)
TEST_F(BlockBackupTest, SavesNothingWherePermissionsForbid) {
    testsupport::RunUnprivileged({folder_}, [&] {
        // No folder may be made here...
        ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
        EXPECT_EQ(Keep(PatternBlock(1)).outcome, Outcome::NotSaved);
        ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
        // ... nor a file in the folder that is there.
        std::filesystem::create_directory(folder_ / "backup");
        ASSERT_EQ(::chmod(Backup().c_str(), 0555), 0);
        EXPECT_EQ(Keep(PatternBlock(1)).outcome, Outcome::NotSaved);
        EXPECT_EQ(Listing(folder_ / "backup"), Names{});
    });
}
#endif

}  // namespace
}  // namespace block
