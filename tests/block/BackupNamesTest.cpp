// Where copies of the phone's block go and how they are named and ordered, as plain texts.
#include "block/BackupNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace block {
namespace {

using Names = std::vector<std::string>;

constexpr platform::LocalTime kTime{2026, 12, 13, 14, 25, 30};

TEST(BackupFolderTest, LiesBesideTheRunLog) {
    struct Case {
        const char* logPath;
        PathStyle style;
        const char* folder;
        const char* copyPath;  // JoinPath(folder, "x.blk")
    };
    const Case cases[] = {
        {"/home/tech/output.log", PathStyle::Posix, "/home/tech/backup", "/home/tech/backup/x.blk"},
        {"/output.log", PathStyle::Posix, "/backup", "/backup/x.blk"},
        {"output.log", PathStyle::Posix, "backup", "backup/x.blk"},
        {"logs/run.log", PathStyle::Posix, "logs/backup", "logs/backup/x.blk"},
        // A backslash is a character of a name on POSIX, a separator on Windows.
        {"logs\\run.log", PathStyle::Posix, "backup", "backup/x.blk"},
        {"logs\\run.log", PathStyle::Windows, "logs\\backup", "logs\\backup\\x.blk"},
        {"C:\\Service\\output.log", PathStyle::Windows, "C:\\Service\\backup",
         "C:\\Service\\backup\\x.blk"},
        {"C:/Service/output.log", PathStyle::Windows, "C:/Service/backup",
         "C:/Service/backup\\x.blk"},
        {"C:output.log", PathStyle::Windows, "C:backup", "C:backup\\x.blk"},
        {"\\\\server\\share\\output.log", PathStyle::Windows, "\\\\server\\share\\backup",
         "\\\\server\\share\\backup\\x.blk"},
    };
    for (const Case& c : cases) {
        const std::string folder = BackupFolderBeside(c.logPath, c.style);
        EXPECT_EQ(folder, c.folder) << c.logPath;
        EXPECT_EQ(JoinPath(folder, "x.blk", c.style), c.copyPath) << c.logPath;
    }
    EXPECT_EQ(JoinPath("C:", "x.blk", PathStyle::Windows), "C:x.blk");
    EXPECT_EQ(JoinPath("/", "x.blk", PathStyle::Posix), "/x.blk");
}

// The whole name of the first copy at kTime, for serial number texts as the window could hold them.
TEST(BackupNameTest, KeepsOnlyWhatEveryFileSystemTakes) {
    struct Case {
        const char* why;
        std::string serialText;
        const char* name;
    };
    const Case cases[] = {
        {"as the window shows it", "0x5f3a21c4", "0x5f3a21c4_20261213-142530.blk"},
        {"cases are one name on Windows", "0X5F3A21C4", "0x5f3a21c4_20261213-142530.blk"},
        {"a serial that could not be read", "0", "0_20261213-142530.blk"},
        {"reserved on Windows", "a/b\\c:d*e?f\"g<h>i|j", "abcdefghij_20261213-142530.blk"},
        {"control characters", std::string("a\tb\nc\rd\x01\0e\x7f", 11) + "f",
         "abcdef_20261213-142530.blk"},
        {"blanks and dots, also at the ends", " 12 34. ", "1234_20261213-142530.blk"},
        {"a path out of the folder", "../../etc/passwd", "etcpasswd_20261213-142530.blk"},
        {"a device name stays part of a longer name", "CON", "con_20261213-142530.blk"},
        {"a device name with extension", "nul.txt", "nultxt_20261213-142530.blk"},
        {"a leading dash is no option", "--rm-x", "rm-x_20261213-142530.blk"},
        {"underscores and inner dashes stay", "a_b-c", "a_b-c_20261213-142530.blk"},
        {"non-ASCII characters go whole", "M\u00fcller\u00a0\u65e5", "mller_20261213-142530.blk"},
        {"nothing left", "--", "unknown_20261213-142530.blk"},
        {"only signs left", "._-_.", "unknown_20261213-142530.blk"},
        {"empty", "", "unknown_20261213-142530.blk"},
        {"cut to 32 characters", std::string(40, 'a') + "b",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_20261213-142530.blk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupName(PhoneNamePart(c.serialText), kTime, 1), c.name) << c.why;
    }
}

TEST(BackupNameTest, CarriesTheCopyNumberAndAFixedShapeOfTime) {
    EXPECT_EQ(BackupName("0x1", kTime, 2), "0x1_20261213-142530-2.blk");
    EXPECT_EQ(BackupName("0x1", kTime, 10), "0x1_20261213-142530-10.blk");
    EXPECT_EQ(BackupName("0x1", platform::LocalTime{2027, 1, 2, 3, 4, 5}, 1),
              "0x1_20270102-030405.blk");
    // A time the system could not give: still a name of the one shape.
    EXPECT_EQ(BackupName("0x1", platform::LocalTime{}, 1), "0x1_00000101-000000.blk");
}

TEST(BackupNameTest, ReadsBackOnlyNamesOfItsOwnShape) {
    struct Case {
        const char* name;
        std::optional<BackupStamp> stamp;
    };
    const Case cases[] = {
        {"0x5f3a21c4_20261213-142530.blk", BackupStamp{"0x5f3a21c4", 20261213142530, 1}},
        {"0x5f3a21c4_20261213-142530-2.blk", BackupStamp{"0x5f3a21c4", 20261213142530, 2}},
        {"a_b_20261213-142530-17.blk", BackupStamp{"a_b", 20261213142530, 17}},
        {"0x5f3a21c4_20261213-142530.BLK", std::nullopt},
        {"0x5f3a21c4_20261213-142530.blk.bak", std::nullopt},
        {".0x5f3a21c4_20261213-142530.blk.Ab12Cd", std::nullopt},  // a save's temporary file
        {"0x5f3a21c4_20261213-142530-1.blk", std::nullopt},
        {"0x5f3a21c4_20261213-142530-02.blk", std::nullopt},
        {"0x5f3a21c4_20261213-142530-.blk", std::nullopt},
        {"0x5f3a21c4_20261213-142530-1234567890.blk", std::nullopt},
        {"0x5f3a21c4_20261213-14253.blk", std::nullopt},
        {"0x5f3a21c4_2026121-3142530.blk", std::nullopt},
        {"0x5f3a21c4_20261213_142530.blk", std::nullopt},
        {"0x5f3a21c4-20261213-142530.blk", std::nullopt},
        {"_20261213-142530.blk", std::nullopt},
        {"Current.blk", std::nullopt},
        {".blk", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<BackupStamp> stamp = ParseBackupName(c.name);
        ASSERT_EQ(stamp.has_value(), c.stamp.has_value()) << c.name;
        if (stamp) {
            EXPECT_EQ(stamp->phonePart, c.stamp->phonePart) << c.name;
            EXPECT_EQ(stamp->time, c.stamp->time) << c.name;
            EXPECT_EQ(stamp->copy, c.stamp->copy) << c.name;
        }
    }
}

TEST(NewestBackupTest, IsTheLatestTimeInTheNameThenTheHighestCopy) {
    struct Case {
        const char* why;
        Names names;
        std::optional<std::string> newest;
    };
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"across a change of day",
         {"0x1_20261213-235959.blk", "0x1_20261214-000001.blk", "0x1_20261213-235958-3.blk"},
         "0x1_20261214-000001.blk"},
        {"across a change of year",
         {"0x1_20261231-235959-9.blk", "0x1_20270101-000000.blk"},
         "0x1_20270101-000000.blk"},
        {"copies in one second, counted as numbers",
         {"0x1_20261213-142530-9.blk", "0x1_20261213-142530.blk", "0x1_20261213-142530-10.blk",
          "0x1_20261213-142530-2.blk"},
         "0x1_20261213-142530-10.blk"},
        {"other phones and other files passed over",
         {"0x1_20261213-142530.blk", "0x10_20261214-000000.blk", "x0x1_20261214-000000.blk",
          "0x1_20261214-000000.BLK", "0x1_20261214-000000.blk.txt", "Current.blk",
          ".0x1_20261214-000000.blk.Ab12Cd", "0x1_20261215-000000-1.blk"},
         "0x1_20261213-142530.blk"},
        {"only other phones", {"0x10_20261213-142530.blk", "notes.txt"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewestBackup(c.names, "0x1"), c.newest) << c.why;
    }
    // A phone whose part holds '_' is told apart from one whose part ends where its '_' begins.
    const Names names = {"a_b_20261213-142530.blk", "a_20261214-000000.blk"};
    EXPECT_EQ(NewestBackup(names, "a_b"), "a_b_20261213-142530.blk");
    EXPECT_EQ(NewestBackup(names, "a"), "a_20261214-000000.blk");
}

TEST(NewBackupNameTest, FollowsTheHighestCopyOfThePhoneInThatSecond) {
    struct Case {
        const char* why;
        Names names;
        const char* name;
    };
    const Case cases[] = {
        {"an empty folder", {}, "0x1_20261213-142530.blk"},
        {"a copy from another second", {"0x1_20261213-142529.blk"}, "0x1_20261213-142530.blk"},
        {"a copy from the same second", {"0x1_20261213-142530.blk"}, "0x1_20261213-142530-2.blk"},
        {"after a gap in the numbers, never into it",
         {"0x1_20261213-142530.blk", "0x1_20261213-142530-5.blk"},
         "0x1_20261213-142530-6.blk"},
        {"another phone's copy of that second",
         {"0x10_20261213-142530.blk", "notes_20261213-142530.txt"},
         "0x1_20261213-142530.blk"},
    };
    for (const Case& c : cases) {
        const std::string name = NewBackupName(c.names, "0x1", kTime);
        EXPECT_EQ(name, c.name) << c.why;
        // And the new copy is then the newest of the phone.
        Names after = c.names;
        after.push_back(name);
        EXPECT_EQ(NewestBackup(after, "0x1"), name) << c.why;
    }
}

}  // namespace
}  // namespace block
