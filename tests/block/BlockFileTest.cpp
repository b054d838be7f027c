#include "block/BlockFile.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <optional>

#include "block/BlockFolderFixture.h"
#include "support/Unprivileged.h"

namespace block {
namespace {

using ReadBlockFileTest = BlockFolderFixture;

TEST_F(ReadBlockFileTest, TakesTheFirstTwentyBytesOfALongEnoughFile) {
    struct Case {
        std::size_t fileBytes;
        bool loads;
    };
    const Case cases[] = {{20, true}, {25, true}, {19, false}, {0, false}};
    for (const Case& c : cases) {
        const std::string path = PathOf("size" + std::to_string(c.fileBytes) + ".blk");
        WriteFile(path, Pattern(c.fileBytes, 7));
        const std::optional<BlockBytes> block = ReadBlockFile(path);
        ASSERT_EQ(block.has_value(), c.loads) << c.fileBytes << " bytes";
        if (c.loads) {
            EXPECT_EQ(*block, PatternBlock(7)) << c.fileBytes << " bytes";
        }
    }
}

TEST_F(ReadBlockFileTest, RefusesWhatIsNoBlockFile) {
    EXPECT_EQ(ReadBlockFile(""), std::nullopt);
    EXPECT_EQ(ReadBlockFile(PathOf("missing.blk")), std::nullopt);
    EXPECT_EQ(ReadBlockFile(FolderPath()), std::nullopt);
#if defined(_WIN32)
    EXPECT_EQ(ReadBlockFile("NUL"), std::nullopt);  // a device that ends at once
    // A device that never ends (under Wine, the Unix one; Windows has none such).
    EXPECT_EQ(ReadBlockFile("Z:\\dev\\zero"), std::nullopt);
#else
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadBlockFile(PathOf("fifo")), std::nullopt);  // and does not wait for a writer
    EXPECT_EQ(ReadBlockFile("/dev/zero"), std::nullopt);     // a device that never ends
#endif
}

#if !defined(_WIN32)
TEST_F(ReadBlockFileTest, RefusesATerminalAndLeavesItsBytesToItsReader) {
    // A terminal with more than a block's worth of input waiting, as a serial port in use would
    // have: its bytes belong to whoever reads the port, and with none waiting a read would block.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    const int reader = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const std::string input = "0123456789abcdefghijklmnopqrstuvwxyz\n";
    ASSERT_EQ(::write(master, input.data(), input.size()), static_cast<ssize_t>(input.size()));

    EXPECT_EQ(ReadBlockFile(terminal), std::nullopt);
    // A link to it is no block file either.
    std::filesystem::create_symlink(terminal, PathOf("port.blk"));
    EXPECT_EQ(ReadBlockFile(PathOf("port.blk")), std::nullopt);

    std::string left(input.size(), '\0');
    for (int attempt = 0; attempt < 100; ++attempt) {  // the line reaches the terminal at once
        const ssize_t got = ::read(reader, left.data(), left.size());
        if (got >= 0) {
            left.resize(static_cast<std::size_t>(got));
            break;
        }
        ::usleep(10'000);
    }
    EXPECT_EQ(left, input) << "the terminal's bytes were taken";
    ::close(reader);
    ::close(master);
}
#endif

#if defined(_WIN32)
TEST_F(ReadBlockFileTest, ReadsNamesBeyondTheCodePage) {
    // The wide functions open any name; the ANSI ones would fail on these, or open another file.
    std::filesystem::create_directory(FromUtf8(PathOf("M\u00fcller")));
    for (const std::string name : {"M\u00fcller/Current.blk", "\u65e5\u672c\u8a9e.blk"}) {
        WriteFile(PathOf(name), Pattern(20, 2));
        EXPECT_EQ(ReadBlockFile(PathOf(name)), PatternBlock(2)) << name;
    }
}
#else
TEST_F(ReadBlockFileTest, RefusesAFileItMayNotRead) {
    // Root reads whatever the permission bits say: as root this runs as an ordinary user.
    testsupport::RunUnprivileged({folder_}, [&] {
        const std::string path = PathOf("locked.blk");
        WriteFile(path, Pattern(20));
        ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
        EXPECT_EQ(ReadBlockFile(path), std::nullopt);
    });
}
#endif

}  // namespace
}  // namespace block
