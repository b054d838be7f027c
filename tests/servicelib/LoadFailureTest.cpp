// Why a library could not be loaded, as the platform's loader tells it, against files that fail
// each way: none at all, one that is no library for this program, one that needs a library that
// exists nowhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/DynamicLibrary.h"
#include "servicelib/ServiceLibrary.h"
#include "support/BuildDir.h"
#include "support/Environment.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr unsigned long kNotFoundCode = 126;   // ERROR_MOD_NOT_FOUND
constexpr unsigned long kBadFormatCode = 193;  // ERROR_BAD_EXE_FORMAT
#else
constexpr unsigned long kNotFoundCode = 0;  // the loader has no codes, only words
constexpr unsigned long kBadFormatCode = 0;
#endif

struct Case {
    const char* name;
    std::string file;  // as given to the loader
    LoadFailureKind kind;
    unsigned long systemCode;
    std::string foundPath;  // where the library itself was found; "" when not
    std::string firstFolder;
};

std::string Variant(const std::string& folder) {
    return (testsupport::BuildDir() / "variants" / folder / "Bfb95eg.dll").string();
}

class LoadFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
            libraryPath_ = path;
        }
        testsupport::UnsetEnvironment("LD_LIBRARY_PATH");
        dir_.Write("not-a-library.dll", "This is a text file, not a library.\n");
    }
    void TearDown() override {
        if (libraryPath_) {
            testsupport::SetEnvironment("LD_LIBRARY_PATH", *libraryPath_);
        }
    }

    // Loads the file, which must fail, and checks why.
    void ExpectFailure(const Case& c) {
        LoadFailure failure;
        failure.systemCode = 4711;  // must be replaced
        const LibraryHandle handle = LoadLibraryA(c.file.c_str(), failure);
        EXPECT_EQ(handle, nullptr);
        FreeLibrary(handle);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.systemCode, c.systemCode);
        EXPECT_FALSE(failure.systemText.empty());
        EXPECT_EQ(failure.systemText.find('\n'), std::string::npos) << failure.systemText;
        EXPECT_EQ(failure.foundPath, c.foundPath);
        EXPECT_EQ(failure.firstFolder, c.firstFolder);
    }

    testsupport::TempDir dir_;
    std::optional<std::string> libraryPath_;
};

// The folder of this test program, which the loader searches first for a bare name.
std::string ProgramFolder() {
    return (testsupport::BuildDir() / "tests").string();
}

TEST_F(LoadFailureTest, TellsTheKindWithTheSystemsCodeAndWhereItLookedFirst) {
    const std::string text = (dir_ / "not-a-library.dll").string();
    const std::string absent = Variant("imports-absent");
    const Case cases[] = {
        {"NoSuchFileAnywhere", "CorvaneNoSuchLibrary.dll", LoadFailureKind::NotFound, kNotFoundCode,
         "", ProgramFolder()},
        {"NoSuchFileInAFolder", (dir_ / "missing.dll").string(), LoadFailureKind::NotFound,
         kNotFoundCode, "", dir_.Path().string()},
        {"ATextFile", text, LoadFailureKind::WrongFormat, kBadFormatCode, text,
         dir_.Path().string()},
#if defined(_WIN32)
        {"NeedsALibraryThatExistsNowhere", absent, LoadFailureKind::DependencyMissing,
         kNotFoundCode, absent, fs::path(absent).parent_path().string()},
#else
        // The loader names the library it could not find, not the one asked for.
        {"NeedsALibraryThatExistsNowhere", absent, LoadFailureKind::DependencyMissing,
         kNotFoundCode, "", fs::path(absent).parent_path().string()},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFailure(c);
    }
}

#if defined(_WIN32)
TEST_F(LoadFailureTest, ALibraryOfTheOtherWordSizeIsNoLibraryForThisProgram) {
    const std::string other = Variant("other-word-size");
    ASSERT_TRUE(fs::exists(other)) << "the build makes it with the other mingw-w64 compiler";
    ExpectFailure({"OtherWordSize", other, LoadFailureKind::WrongFormat, kBadFormatCode, other,
                   fs::path(other).parent_path().string()});
}
#endif

#if !defined(_WIN32)
TEST_F(LoadFailureTest, OnLinuxABareNameIsLookedForFirstInTheFirstFolderOfLdLibraryPath) {
    // An empty entry first, then the folder with a trailing slash.
    std::string path = ":";
    path.append(dir_.Path().string()).append("/:/usr/lib");
    testsupport::SetEnvironment("LD_LIBRARY_PATH", path);
    ExpectFailure({"LdLibraryPath", "CorvaneNoSuchLibrary.dll", LoadFailureKind::NotFound, 0, "",
                   dir_.Path().string()});
}
#endif

TEST_F(LoadFailureTest, TheBindingKeepsWhyAndALoadedLibraryLeavesNoFailure) {
    servicelib::ServiceLibrary library;
    EXPECT_EQ(library.Load(Variant("imports-absent").c_str()), servicelib::BindResult::LoadFailed);
    EXPECT_EQ(library.WhyNotLoaded().kind, LoadFailureKind::DependencyMissing);
    EXPECT_EQ(library.Load((testsupport::BuildDir() / "Bfb95eg.dll").string().c_str()),
              servicelib::BindResult::Bound);
    EXPECT_TRUE(library.WhyNotLoaded().systemText.empty());
}

}  // namespace
}  // namespace platform
