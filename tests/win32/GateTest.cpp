// What the Win32 backend lets run inside a call into a library that runs the thread's message loop
// (PeekMessage and DispatchMessage, as a library with a progress window does): no tick, and the
// presses, closes and synchronised calls only once the call has returned.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "LambdaThread.h"
#include "SmallForm.h"
#include "Win32Test.h"
#include "platform/ForeignCall.h"

namespace {

using platform_test::LambdaThread;

// Dispatches every message of the thread for `ms` inside a foreign call, as such a library does;
// `meanwhile` runs first, inside the call.
void InsideAPumpingLibraryCall(int ms, const std::function<void()>& meanwhile = {}) {
    const platform::ForeignCallScope call;
    if (meanwhile) {
        meanwhile();
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

class Gate : public win32_test::ApplicationTest {
  protected:
    void SetUp() override {
        platform::Application.ResetTerminatedForTesting();
        platform::Application.CreateForm(form);
        form->Show();
        button = form->Find<platform::TButton>("ReadPhone");
        button->SetOnClick([this](platform::TObject*) { ++presses; });
    }
    void TearDown() override {
        platform::Application.DestroyForms();
        platform::Application.ResetTerminatedForTesting();
    }

  public:
    // The button's own click, as the mouse makes it: the system then tells the form.
    void ClickLikeTheMouse() const { PostMessageW(win32_test::WindowOf(*button), BM_CLICK, 0, 0); }

    platform_test::SmallForm* form = nullptr;
    platform::TButton* button = nullptr;
    int presses = 0;
};

TEST_F(Gate, TicksInsideALibraryCallAreSkippedAndComeBackAfterIt) {
    int ticks = 0;
    auto* timer = form->Find<platform::TTimer>("Tick");
    timer->SetOnTimer([&](platform::TObject*) { ++ticks; });
    timer->SetInterval(10);
    InsideAPumpingLibraryCall(200);
    const int ticksInside = ticks;
    EXPECT_TRUE(win32_test::PumpUntil([&] { return ticks > 0; }, 2000));
    EXPECT_EQ(ticksInside, 0);
    timer->SetInterval(0);
}

struct HeldCase {
    const char* name;
    // Makes the request inside the call; returns how many times it has been carried out so far.
    std::function<std::function<int()>(Gate&, std::unique_ptr<LambdaThread>&)> request;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldByALibraryCall : public Gate, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldByALibraryCall, RunsOnceTheCallHasReturnedAndNotBefore) {
    std::unique_ptr<LambdaThread> worker;
    std::function<int()> carriedOut;
    InsideAPumpingLibraryCall(200, [&] { carriedOut = GetParam().request(*this, worker); });
    const int inside = carriedOut();
    EXPECT_TRUE(win32_test::PumpUntil([&] { return carriedOut() > 0; }, 2000));
    win32_test::PumpFor(50);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(carriedOut(), 1);
    if (worker) {
        worker->WaitFor();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryRequest, HeldByALibraryCall,
    ::testing::Values(HeldCase{"AMouseClickMadeTwice",
                               [](Gate& gate, std::unique_ptr<LambdaThread>&) {
                                   gate.ClickLikeTheMouse();
                                   gate.ClickLikeTheMouse();
                                   return std::function<int()>([&gate] { return gate.presses; });
                               }},
                      HeldCase{"AWorkersSynchronizedCall",
                               [](Gate&, std::unique_ptr<LambdaThread>& worker) {
                                   auto ran = std::make_shared<int>(0);
                                   worker =
                                       std::make_unique<LambdaThread>([ran](LambdaThread& thread) {
                                           thread.Synchronize([ran] { ++*ran; });
                                       });
                                   return std::function<int()>([ran] { return *ran; });
                               }},
                      HeldCase{"ACloseOfTheWindow",
                               [](Gate& gate, std::unique_ptr<LambdaThread>&) {
                                   PostMessageW(win32_test::WindowOf(*gate.form), WM_CLOSE, 0, 0);
                                   return std::function<int()>(
                                       [&gate] { return gate.form->closeRequests; });
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gate, AClickHeldByALibraryCallOnAButtonDisabledMeanwhileDoesNothing) {
    InsideAPumpingLibraryCall(150, [&] { ClickLikeTheMouse(); });
    // The click reached the form inside the call; the link is declared lost before it returns.
    button->Disable();
    win32_test::PumpFor(100);
    EXPECT_EQ(presses, 0);
}

}  // namespace
