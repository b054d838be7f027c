// Every call into the service library, loading and unloading included, is a foreign call: the
// user-interface thread's dispatchers rely on the count to hold back what would enter the library
// a second time.
#include "platform/ForeignCall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "servicelib/ServiceLibrary.h"
#include "support/BuildDir.h"

namespace {

// How often the end hook ran, and the depth it saw; one test at a time installs it.
int hookCalls = 0;
int depthSeenByHook = -1;

void CountingHook() {
    ++hookCalls;
    depthSeenByHook = platform::ForeignCallDepth();
}

class ForeignCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hookCalls = 0;
        depthSeenByHook = -1;
        platform::SetForeignCallEndHook(&CountingHook);
    }
    void TearDown() override { platform::SetForeignCallEndHook(nullptr); }
};

TEST_F(ForeignCallTest, NestedScopesCountAndEndOnceWhenTheOutermostEnds) {
    EXPECT_EQ(platform::ForeignCallDepth(), 0);
    {
        const platform::ForeignCallScope outer;
        EXPECT_EQ(platform::ForeignCallDepth(), 1);
        {
            const platform::ForeignCallScope inner;  // a callback that calls the library again
            EXPECT_EQ(platform::ForeignCallDepth(), 2);
        }
        EXPECT_EQ(hookCalls, 0);
    }
    EXPECT_EQ(platform::ForeignCallDepth(), 0);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(depthSeenByHook, 0);
}

TEST_F(ForeignCallTest, EachThreadCountsOnlyItsOwnCalls) {
    const platform::ForeignCallScope here;
    int depthThere = -1;
    std::thread([&depthThere] { depthThere = platform::ForeignCallDepth(); }).join();
    EXPECT_EQ(depthThere, 0);
    EXPECT_EQ(platform::ForeignCallDepth(), 1);
}

TEST_F(ForeignCallTest, TheBindingMakesEveryCallLoadAndUnloadAForeignCall) {
    servicelib::ServiceLibrary library;
    const std::filesystem::path path = testsupport::BuildDir() / "Bfb95eg.dll";
    ASSERT_EQ(library.Load(path.string().c_str()), servicelib::BindResult::Bound);
    EXPECT_EQ(hookCalls, 1);  // the load
    char text[servicelib::kLibraryTextSize] = {};
    library.EntryPoints().WLibraryVersion(text);
    library.EntryPoints().WConfigLibrary(2);
    EXPECT_EQ(hookCalls, 3);
    EXPECT_EQ(depthSeenByHook, 0);
    library.Unload();
    EXPECT_EQ(hookCalls, 4);
}

}  // namespace
