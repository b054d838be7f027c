#if !defined(_WIN32)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "block/BlockFile.h"
#include "block/BlockFolderFixture.h"
#include "support/Unprivileged.h"

namespace block {
namespace {

using BlockFileWriterTest = BlockFolderFixture;
using Names = std::set<std::string>;

bool Save(const std::string& path, const BlockBytes& block) {
    std::optional<BlockFileWriter> writer = BlockFileWriter::Open(path);
    return writer && writer->Commit(block);
}

#if !defined(_WIN32)
mode_t PermissionBits(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}
#endif

TEST_F(BlockFileWriterTest, SavesANewFileThatLoadsBack) {
    const std::string path = PathOf("Current.blk");
    ASSERT_TRUE(Save(path, PatternBlock(3)));
    EXPECT_EQ(ReadFile(path), ToVector(PatternBlock(3)));
    EXPECT_EQ(ReadBlockFile(path), PatternBlock(3));
    EXPECT_EQ(Listing(), Names{"Current.blk"});

#if !defined(_WIN32)
    // A new file gets what fopen would give it, not the temporary file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(PermissionBits(path), 0666 & ~mask);
#endif
}

TEST_F(BlockFileWriterTest, ReplacesAnExistingFileKeepingItsPermissions) {
    const std::string path = PathOf("old.blk");
    WriteFile(path, Pattern(100, 9));
#if !defined(_WIN32)
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
#endif

    std::optional<BlockFileWriter> writer = BlockFileWriter::Open(path);
    ASSERT_TRUE(writer);
    EXPECT_EQ(ReadFile(path), Pattern(100, 9));  // untouched until the commit
    ASSERT_TRUE(writer->Commit(PatternBlock(1)));

    EXPECT_EQ(ReadFile(path), ToVector(PatternBlock(1)));  // exactly twenty bytes now
#if !defined(_WIN32)
    EXPECT_EQ(PermissionBits(path), 0640u);
#endif
    EXPECT_EQ(Listing(), Names{"old.blk"});
    EXPECT_FALSE(writer->Commit(PatternBlock(2)));  // one commit per writer
    EXPECT_EQ(ReadFile(path), ToVector(PatternBlock(1)));
}

#if !defined(_WIN32)
TEST_F(BlockFileWriterTest, ReplacesTheTargetOfASymlinkAndKeepsTheLink) {
    std::filesystem::create_directory(folder_ / "real");
    const std::string target = PathOf("real/target.blk");
    const std::string link = PathOf("link.blk");
    WriteFile(target, Pattern(30));
    std::filesystem::create_symlink(target, link);

    ASSERT_TRUE(Save(link, PatternBlock(5)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), ToVector(PatternBlock(5)));
    EXPECT_EQ(Listing(), (Names{"link.blk", "real"}));
    EXPECT_EQ(Listing(folder_ / "real"), Names{"target.blk"});
}
#endif

TEST_F(BlockFileWriterTest, UncommittedWriterLeavesNoTraceAndMovesCleanly) {
    const std::string path = PathOf("keep.blk");
    WriteFile(path, Pattern(20, 4));
    {
        std::optional<BlockFileWriter> writer = BlockFileWriter::Open(path);
        ASSERT_TRUE(writer);
        EXPECT_EQ(Listing().size(), 2u);  // the target and the temporary file
    }
    EXPECT_EQ(Listing(), Names{"keep.blk"});
    EXPECT_EQ(ReadFile(path), Pattern(20, 4));

    std::optional<BlockFileWriter> opened = BlockFileWriter::Open(PathOf("moved.blk"));
    ASSERT_TRUE(opened);
    BlockFileWriter moved = std::move(*opened);
    opened.reset();  // the moved-from writer owns nothing any more
    ASSERT_TRUE(moved.Commit(PatternBlock(6)));
    EXPECT_EQ(ReadFile(PathOf("moved.blk")), ToVector(PatternBlock(6)));
    EXPECT_EQ(Listing(), (Names{"keep.blk", "moved.blk"}));
}

TEST_F(BlockFileWriterTest, RefusedTargetsCreateNothing) {
    std::vector<std::string> refused = {
        "",
        PathOf("missing/x.blk"),
        FolderPath(),
        PathOf("sub/"),
    };
    Names left;
#if defined(_WIN32)
    // Devices that are not there: no file may be made under their names.
    refused.push_back("\\\\.\\COM250");
    refused.push_back(PathOf("COM9"));
    refused.push_back(PathOf("lpt8.blk"));
#else
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(PathOf("nowhere/x.blk"), PathOf("dangling.blk"));
    refused.push_back(PathOf("fifo"));  // no reader: refused instead of waiting
    refused.push_back(PathOf("dangling.blk"));
    left = {"dangling.blk", "fifo"};
#endif
    for (const std::string& path : refused) {
        EXPECT_FALSE(BlockFileWriter::Open(path)) << "path: " << path;
    }
    EXPECT_EQ(Listing(), left);
}

#if defined(_WIN32)
TEST_F(BlockFileWriterTest, RefusesAReadOnlyFile) {
    const std::string path = PathOf("readonly.blk");
    WriteFile(path, Pattern(20, 8));
    std::filesystem::permissions(FromUtf8(path),
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);  // the attribute
    EXPECT_FALSE(BlockFileWriter::Open(path));
    EXPECT_EQ(ReadFile(path), Pattern(20, 8));
    EXPECT_EQ(Listing(), Names{"readonly.blk"});
}

TEST_F(BlockFileWriterTest, SavesUnderNamesBeyondTheCodePage) {
    std::filesystem::create_directory(FromUtf8(PathOf("M\u00fcller")));
    for (const std::string name : {"M\u00fcller/Current.blk", "\u65e5\u672c\u8a9e.blk"}) {
        ASSERT_TRUE(Save(PathOf(name), PatternBlock(4))) << name;
        ASSERT_TRUE(Save(PathOf(name), PatternBlock(5))) << name;  // and replaces what it saved
        EXPECT_EQ(ReadBlockFile(PathOf(name)), PatternBlock(5)) << name;
    }
    EXPECT_EQ(Listing(), (Names{"M\u00fcller", "\u65e5\u672c\u8a9e.blk"}));
    EXPECT_EQ(Listing(folder_ / FromUtf8("M\u00fcller")), Names{"Current.blk"});
}

TEST_F(BlockFileWriterTest, WritesADeviceInPlace) {
    // NUL in any folder is the device: written, never replaced by a file of that name.
    for (const std::string& path : {std::string("NUL"), std::string("\\\\.\\NUL"), PathOf("nul")}) {
        std::optional<BlockFileWriter> writer = BlockFileWriter::Open(path);
        ASSERT_TRUE(writer) << path;
        EXPECT_TRUE(writer->Commit(PatternBlock(0))) << path;
    }
    EXPECT_EQ(Listing(), Names{});
}
#else
TEST_F(BlockFileWriterTest, RefusesWhatPermissionsForbid) {
    // Root writes whatever the permission bits say: as root this runs as an ordinary user.
    testsupport::RunUnprivileged({folder_}, [&] {
        const std::string readOnlyFile = PathOf("readonly.blk");
        WriteFile(readOnlyFile, Pattern(20, 8));
        ASSERT_EQ(::chmod(readOnlyFile.c_str(), 0444), 0);
        EXPECT_FALSE(BlockFileWriter::Open(readOnlyFile));
        EXPECT_EQ(ReadFile(readOnlyFile), Pattern(20, 8));
        EXPECT_EQ(Listing(), Names{"readonly.blk"});

        const std::filesystem::path lockedFolder = folder_ / "locked";
        std::filesystem::create_directory(lockedFolder);
        ASSERT_EQ(::chmod(lockedFolder.c_str(), 0555), 0);
        EXPECT_FALSE(BlockFileWriter::Open((lockedFolder / "x.blk").string()));
        EXPECT_EQ(Listing(lockedFolder), Names{});
    });
}
#endif

// A new file never replaces anything: of two writers for one name the first to commit wins, and
// whatever has the name by then (a file, a folder) stays as it is.
TEST_F(BlockFileWriterTest, ANewFileNeverReplacesWhatHasItsName) {
    const std::string path = PathOf("new.blk");
    std::optional<BlockFileWriter> first = BlockFileWriter::OpenNew(path);
    std::optional<BlockFileWriter> second = BlockFileWriter::OpenNew(path);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(second->Commit(PatternBlock(2)));
    EXPECT_FALSE(second->NameTaken());
    EXPECT_FALSE(first->Commit(PatternBlock(1)));
    EXPECT_TRUE(first->NameTaken());
    EXPECT_EQ(ReadBlockFile(path), PatternBlock(2));
    EXPECT_EQ(Listing(), Names{"new.blk"});

    std::filesystem::create_directory(folder_ / "folder.blk");
    std::optional<BlockFileWriter> overFolder = BlockFileWriter::OpenNew(PathOf("folder.blk"));
    ASSERT_TRUE(overFolder);
    EXPECT_FALSE(overFolder->Commit(PatternBlock(3)));
    EXPECT_TRUE(overFolder->NameTaken());
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder.blk"));
    EXPECT_EQ(Listing(), (Names{"folder.blk", "new.blk"}));
}

TEST_F(BlockFileWriterTest, ANewFileIsRefusedWhereNoneCanBe) {
    std::vector<std::string> refused = {"", PathOf("missing/x.blk"), PathOf("sub/")};
#if defined(_WIN32)
    refused.push_back(PathOf("NUL"));
    refused.push_back(PathOf("com1.blk"));
#endif
    for (const std::string& path : refused) {
        EXPECT_FALSE(BlockFileWriter::OpenNew(path)) << "path: " << path;
    }
    EXPECT_EQ(Listing(), Names{});
}

TEST_F(BlockFileWriterTest, FailedCommitRemovesTheTemporaryFile) {
    // The target turns into a non-empty folder between Open and Commit: the rename must fail.
    const std::string path = PathOf("later.blk");
    std::optional<BlockFileWriter> writer = BlockFileWriter::Open(path);
    ASSERT_TRUE(writer);
    std::filesystem::create_directory(FromUtf8(path));
    WriteFile(PathOf("later.blk/inside"), Pattern(1));

    EXPECT_FALSE(writer->Commit(PatternBlock(0)));
    EXPECT_EQ(Listing(), Names{"later.blk"});
    EXPECT_TRUE(std::filesystem::is_directory(FromUtf8(path)));
    EXPECT_EQ(Listing(FromUtf8(path)), Names{"inside"});
}

#if !defined(_WIN32)
TEST_F(BlockFileWriterTest, WritesADeviceInPlaceAndReportsItsFailure) {
    if (!std::filesystem::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    std::optional<BlockFileWriter> full = BlockFileWriter::Open("/dev/full");
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->Commit(PatternBlock(0)));  // ENOSPC
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    EXPECT_TRUE(Save("/dev/null", PatternBlock(0)));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A pseudo-terminal in raw mode: its slave stands for a serial port, its master for the line.
struct Terminal {
    Terminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
            path = ::ptsname(master);
            slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
        termios mode{};
        if (slave >= 0 && ::tcgetattr(slave, &mode) == 0) {
            ::cfmakeraw(&mode);
            mode.c_iflag |= IXON;  // XOFF typed on the line stops the output
            ::tcsetattr(slave, TCSANOW, &mode);
        }
    }
    ~Terminal() {
        ::close(slave);
        ::close(master);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

// Saves on a thread of its own. A save still running after 10 s would wait for ever: the test
// program then ends at once, as a failure, instead of hanging.
bool SaveWithin10s(const std::string& path, const BlockBytes& block) {
    auto saving = std::async(std::launch::async, [&] { return Save(path, block); });
    if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "saving to %s still waits after 10 s\n", path.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    return saving.get();
}

TEST_F(BlockFileWriterTest, WritesATerminalInPlaceAndNeverWaitsForIt) {
    Terminal line;
    ASSERT_GE(line.slave, 0);
    EXPECT_TRUE(SaveWithin10s(line.path, PatternBlock(3)));
    std::vector<uint8_t> sent(20);
    ASSERT_EQ(::read(line.master, sent.data(), sent.size()), 20);
    EXPECT_EQ(sent, Pattern(20, 3));

    // Output stopped, as by a serial line's flow control: the save fails within its bound.
    const char xoff = 0x13;
    ASSERT_EQ(::write(line.master, &xoff, 1), 1);
    ::usleep(100'000);  // the terminal takes the XOFF
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SaveWithin10s(line.path, PatternBlock(4)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}
#endif

}  // namespace
}  // namespace block
