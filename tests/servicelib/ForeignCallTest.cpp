// Every call into the service library, loading and unloading included, is a foreign call: the
// user-interface thread's dispatchers rely on the count to hold back what would enter the library
// a second time.
#include "platform/ForeignCall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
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

#if defined(__i386__) || defined(__x86_64__)

// The floating-point control of the calling thread: the x87 control word and MXCSR (SSE is there
// on every processor these tests run on).
struct FloatingPointControl {
    uint16_t x87 = 0;
    uint32_t mxcsr = 0;
    bool operator==(const FloatingPointControl&) const = default;
};

void PrintTo(const FloatingPointControl& control, std::ostream* out) {
    *out << std::hex << "x87 control word 0x" << control.x87 << ", MXCSR 0x" << control.mxcsr;
}

FloatingPointControl CurrentControl() {
    FloatingPointControl control;
    asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(control.x87), "=m"(control.mxcsr));
    return control;
}

void SetControl(const FloatingPointControl& control) {
    asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(control.x87), "m"(control.mxcsr));
}

// What a library of some compilers of the 1990s leaves behind: x87 single precision with the
// invalid-operation, zero-divide and overflow exceptions unmasked (bit 6 of the control word always
// reads as 1); SSE the same exceptions unmasked and rounding toward zero.
constexpr FloatingPointControl kLibraryControl{0x1072, 0x7900};

// Foreign code that changes the floating-point control and returns.
__attribute__((noinline)) void LibraryCall() {
    SetControl(kLibraryControl);
}

FloatingPointControl controlSeenByHook;

void NotingHook() {
    controlSeenByHook = CurrentControl();
}

// Our own arithmetic: a third in double precision and a division by zero, which trap or round
// differently under the library's control.
void ExpectOwnArithmetic() {
    volatile double one = 1.0;
    volatile double three = 3.0;
    volatile double zero = 0.0;
    volatile double third = one / three;  // stored, so rounded to a double as it is
    EXPECT_EQ(third, 0x1.5555555555555p-2);
    EXPECT_EQ(one / zero, HUGE_VAL);
}

class ForeignFloatingPointTest : public ::testing::Test {
  protected:
    void SetUp() override { own_ = CurrentControl(); }
    // Whatever a failed test left, the next test starts with the thread's own control again.
    void TearDown() override {
        SetControl(own_);
        platform::SetForeignCallEndHook(nullptr);
    }

    FloatingPointControl own_;
};

TEST_F(ForeignFloatingPointTest, TheEndOfACallPutsTheControlBackBeforeTheEndHookRuns) {
    platform::SetForeignCallEndHook(&NotingHook);
    {
        const platform::ForeignCallScope scope;
        LibraryCall();
        EXPECT_EQ(CurrentControl(), kLibraryControl);
    }
    EXPECT_EQ(CurrentControl(), own_);
    EXPECT_EQ(controlSeenByHook, own_);
    ExpectOwnArithmetic();
}

TEST_F(ForeignFloatingPointTest, ANestedCallPutsBackTheLibrarysControlForTheRestOfItsCall) {
    {
        const platform::ForeignCallScope outer;
        LibraryCall();
        {
            // A callback of the library calls into it again, which resets the control at its
            // start as our own code would not.
            const platform::ForeignCallScope inner;
            SetControl(FloatingPointControl{0x0C7F, 0x1F80});
        }
        EXPECT_EQ(CurrentControl(), kLibraryControl);
    }
    EXPECT_EQ(CurrentControl(), own_);
    ExpectOwnArithmetic();
}

TEST_F(ForeignFloatingPointTest, AnExceptionLeftPendingByTheLibraryDoesNotTrapOurNextInstruction) {
    {
        const platform::ForeignCallScope scope;
        LibraryCall();
        // A division by zero with the x87 exception masked for a moment: its flag stays pending
        // while the library's control word, which unmasks it, is loaded again.
        FloatingPointControl masked = kLibraryControl;
        masked.x87 |= 0x3F;
        SetControl(masked);
        volatile long double one = 1.0L;
        volatile long double zero = 0.0L;
        volatile long double infinite = one / zero;
        (void)infinite;
        asm volatile("fldcw %0" : : "m"(kLibraryControl.x87));
    }
    ExpectOwnArithmetic();
    volatile long double sum = 1.0L;
    sum = sum + 1.0L;  // an x87 instruction that would raise the pending exception
    EXPECT_EQ(sum, 2.0L);
}

#endif

}  // namespace
