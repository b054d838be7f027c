// Closing the window: the close deferred while a synchronised call runs, and the termination
// signals. A signal makes the application refuse new boxes for the rest of the process, so
// these tests live in an executable of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "LambdaThread.h"
#include "ModalAnswer.h"
#include "RecordingResponder.h"
#include "SmallForm.h"
#include "platform/Application.h"

namespace {

using platform_test::LambdaThread;
using platform_test::SmallForm;

// A signal to the whole process, as kill and the desktop send it (raise would aim it at the
// calling thread alone, where it stays blocked).
void SignalTheProcess(int signal) {
    ::kill(::getpid(), signal);
}

// Whether SIGHUP, SIGINT and SIGTERM are all blocked in the calling thread.
bool TerminationSignalsBlockedHere() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGHUP) == 1 && sigismember(&mask, SIGINT) == 1 &&
           sigismember(&mask, SIGTERM) == 1;
}

// A thread as a library starts one for its own work: whatever the starting thread's mask was.
bool BlockedInAThreadStartedHere() {
    bool blocked = false;
    std::thread([&] { blocked = TerminationSignalsBlockedHere(); }).join();
    return blocked;
}

class Closing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { platform::Application.Initialize(); }
    void TearDown() override { platform::Application.DestroyForms(); }

    static SmallForm& CreateMainForm() {
        SmallForm* form = nullptr;
        platform::Application.CreateForm(form);
        form->Show();
        return *form;
    }
};

TEST_F(Closing, TerminationSignalsAreTakenByNoThreadThatCallsTheLibrary) {
    // The user-interface thread, a worker, and threads a library would start from either: a
    // signal taken by one of them would cut short the system call it is in (EINTR).
    EXPECT_TRUE(TerminationSignalsBlockedHere()) << "the user-interface thread";
    EXPECT_TRUE(BlockedInAThreadStartedHere()) << "a thread started by the user-interface thread";
    std::atomic<bool> worker{false};
    std::atomic<bool> workersThread{false};
    LambdaThread thread([&](LambdaThread&) {
        worker.store(TerminationSignalsBlockedHere());
        workersThread.store(BlockedInAThreadStartedHere());
    });
    thread.WaitFor();
    EXPECT_TRUE(worker.load()) << "the worker";
    EXPECT_TRUE(workersThread.load()) << "a thread started by the worker";
}

TEST_F(Closing, CloseDuringASynchronizedCallWaitsUntilTheCallHasReturned) {
    SmallForm& form = CreateMainForm();
    int requestsInsideCall = -1;
    std::atomic<bool> returned{false};
    LambdaThread worker([&](LambdaThread& thread) {
        thread.Synchronize([&] {
            form.Close();
            QTest::qWait(50);  // a nested loop, as a message box in the call would run
            requestsInsideCall = form.closeRequests;
        });
        returned.store(true);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests > 0; }, 2000));
    EXPECT_EQ(requestsInsideCall, 0);
    EXPECT_EQ(form.closeRequests, 1);
    worker.WaitFor();
}

TEST_F(Closing, TerminationSignalDismissesTheOpenBoxAndClosesTheMainForm) {
    if (platform::Application.CloseRequested()) {
        GTEST_SKIP() << "needs a process in which no signal has come yet";
    }
    SmallForm& form = CreateMainForm();
    bool boxWasOpen = false;
    QTimer::singleShot(30, [&] { boxWasOpen = QApplication::activeModalWidget() != nullptr; });
    QTimer::singleShot(60, [] { SignalTheProcess(SIGTERM); });
    platform::ShowMessage("Waiting for a signal");  // returns only once the box is dismissed
    EXPECT_TRUE(boxWasOpen);
    EXPECT_TRUE(platform::Application.CloseRequested());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests > 0; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(form.closeRequests, 1);
    EXPECT_FALSE(static_cast<QWidget*>(form.Native())->isVisible());

    // From now on no box is shown and every file dialog is cancelled.
    platform_test::RecordingResponder responder;
    platform::ShowMessage("Too late");
    auto* save = form.Find<platform::TSaveDialog>("Save");
    responder.fileAnswer = "/tmp/never.blk";
    EXPECT_FALSE(save->Execute());
    EXPECT_TRUE(responder.messages.empty());
    EXPECT_TRUE(responder.requests.empty());
}

TEST_F(Closing, TerminationSignalCancelsAnOpenFileDialog) {
    if (platform::Application.CloseRequested()) {
        GTEST_SKIP() << "needs a process in which no signal has come yet";
    }
    SmallForm& form = CreateMainForm();
    auto* open = form.Find<platform::TOpenDialog>("Open");
    bool dialogWasOpen = false;
    platform_test::AnswerWhenShown<QFileDialog>([&](QFileDialog&) {
        dialogWasOpen = true;
        SignalTheProcess(SIGTERM);
    });
    EXPECT_FALSE(open->Execute());
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_EQ(open->FileName, "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests > 0; }, 2000));
}

TEST_F(Closing, TerminationSignalDuringASynchronizedCallClosesAfterTheCall) {
    SmallForm& form = CreateMainForm();
    int requestsInsideCall = -1;
    std::atomic<bool> returned{false};
    LambdaThread worker([&](LambdaThread& thread) {
        thread.Synchronize([&] {
            QTimer::singleShot(20, [] { SignalTheProcess(SIGTERM); });
            // A real box when this process has had no signal yet; it is dismissed by the signal.
            platform::ShowMessage("Error: block read failed");
            QTest::qWait(100);
            requestsInsideCall = form.closeRequests;
        });
        returned.store(true);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.closeRequests > 0; }, 2000));
    EXPECT_EQ(requestsInsideCall, 0);
    EXPECT_EQ(form.closeRequests, 1);
    worker.WaitFor();
}

}  // namespace
