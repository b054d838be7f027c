// What the platform lets run on the user-interface thread: nothing that could enter the service
// library runs inside a call into it, even when the library runs the event loop inside its call;
// and a press the toolkit delivers late does nothing once its button was disabled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "LambdaThread.h"
#include "SmallForm.h"
#include "platform/Application.h"
#include "platform/ForeignCall.h"

namespace {

using platform_test::LambdaThread;
using platform_test::SmallForm;

QWidget* Widget(void* native) {
    return static_cast<QWidget*>(native);
}

// A library that runs the event loop inside its call for `ms`, as one with a progress window or a
// wait on the serial line does; `meanwhile` runs first, inside the call.
void InsideAPumpingLibraryCall(int ms, const std::function<void()>& meanwhile = {}) {
    const platform::ForeignCallScope call;
    if (meanwhile) {
        meanwhile();
    }
    QTest::qWait(ms);
}

class Gate : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { platform::Application.Initialize(); }
    void SetUp() override {
        platform::Application.ResetTerminatedForTesting();
        platform::Application.CreateForm(form);
        button = form->Find<platform::TButton>("ReadPhone");
        button->SetOnClick([this](platform::TObject*) { ++presses; });
    }
    void TearDown() override { platform::Application.DestroyForms(); }

  public:
    SmallForm* form = nullptr;
    platform::TButton* button = nullptr;
    int presses = 0;
};

TEST_F(Gate, TicksInsideALibraryCallAreSkippedAndComeBackAfterIt) {
    int ticks = 0;
    auto* timer = form->Find<platform::TTimer>("Tick");
    timer->SetOnTimer([&](platform::TObject*) { ++ticks; });
    timer->SetInterval(10);
    int ticksInside = -1;
    InsideAPumpingLibraryCall(150);
    ticksInside = ticks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
    EXPECT_EQ(ticksInside, 0);
    timer->SetInterval(0);
}

// What arrives inside a library call and waits until the call has returned.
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
    int inside = -1;
    InsideAPumpingLibraryCall(150, [&] { carriedOut = GetParam().request(*this, worker); });
    // The request came while the library's own loop ran.
    inside = carriedOut();
    EXPECT_TRUE(QTest::qWaitFor([&] { return carriedOut() > 0; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(carriedOut(), 1);
    if (worker) {
        worker->WaitFor();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryRequest, HeldByALibraryCall,
    ::testing::Values(HeldCase{"AClickPressedTwice",
                               [](Gate& gate, std::unique_ptr<LambdaThread>&) {
                                   gate.button->Click();
                                   gate.button->Click();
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
                                   gate.form->Close();
                                   return std::function<int()>(
                                       [&gate] { return gate.form->closeRequests; });
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gate, AClickHeldByALibraryCallOnAButtonDisabledMeanwhileDoesNothing) {
    InsideAPumpingLibraryCall(100, [&] {
        button->Click();
        button->Disable();
    });
    QTest::qWait(100);
    EXPECT_EQ(presses, 0);
}

// Keys press a button about 100 ms after they were typed, from the toolkit's timer; a link lost
// (or a close begun) meanwhile disables the button.
struct LateKeyCase {
    const char* name;
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const LateKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class LatePress : public Gate, public ::testing::WithParamInterface<LateKeyCase> {};

TEST_P(LatePress, OfAButtonDisabledBeforeItCameDoesNothing) {
    const LateKeyCase& c = GetParam();
    auto* target = form->Find<platform::TButton>(c.button);
    int targetPresses = 0;
    target->SetOnClick([&](platform::TObject*) { ++targetPresses; });
    form->Show();
    QWidget* window = Widget(form->Native());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Widget(target->Native())->setFocus();

    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    target->Disable();
    QTest::qWait(300);
    EXPECT_EQ(targetPresses, 0);

    // The same key on the enabled button presses it: the test above saw the late press.
    target->Enable();
    Widget(target->Native())->setFocus();
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    QTest::qWait(300);
    EXPECT_EQ(targetPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDelayedKey, LatePress,
    ::testing::Values(LateKeyCase{"Enter", "ReadPhone", Qt::Key_Return, Qt::NoModifier},
                      LateKeyCase{"KeypadEnter", "ReadPhone", Qt::Key_Enter, Qt::KeypadModifier},
                      LateKeyCase{"AltE", "Exit", Qt::Key_E, Qt::AltModifier}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the paints a widget gets.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

TEST_F(Gate, AWaitForAThreadPaintsButRunsNoTickAndKeepsAPressForItsEnd) {
    int ticks = 0;
    auto* timer = form->Find<platform::TTimer>("Tick");
    timer->SetOnTimer([&](platform::TObject*) { ++ticks; });
    timer->SetInterval(10);
    form->Show();
    QWidget* window = Widget(form->Native());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    PaintCounter counter;
    window->installEventFilter(&counter);
    Widget(button->Native())->setFocus();

    QTest::keyClick(Widget(button->Native()), Qt::Key_Return);  // presses 100 ms from now
    window->update();
    const int ticksBefore = ticks;
    const int paintsBefore = counter.paints;
    LambdaThread worker(
        [](LambdaThread&) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); });
    worker.WaitFor();
    const int ticksDuringTheWait = ticks - ticksBefore;
    const int paintsDuringTheWait = counter.paints - paintsBefore;
    const int pressesDuringTheWait = presses;
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses > 0; }, 2000));
    window->removeEventFilter(&counter);
    timer->SetInterval(0);
    EXPECT_EQ(ticksDuringTheWait, 0);
    EXPECT_GT(paintsDuringTheWait, 0);
    EXPECT_EQ(pressesDuringTheWait, 0);
    EXPECT_EQ(presses, 1);
}

}  // namespace
