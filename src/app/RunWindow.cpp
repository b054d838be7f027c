#include "app/RunWindow.h"

#include <exception>

#include "platform/Application.h"
#include "process/RunLog.h"
#include "testdriver/TestDriver.h"
#include "ui/CorvaneInitThread.h"
#include "ui/FormMain.h"

namespace app {

bool RunMainWindow() {
    bool ranCleanly = true;
    try {
        platform::Application.Initialize();
        // A run log that could not be written during start-up says so before the window opens. A
        // termination signal answered while that box was open finds no window to close: it ends
        // the run here, as the window's close would have.
        process::ShowPendingRunLogFailure();
        if (platform::Application.CloseRequested()) {
            return true;
        }
        platform::Application.CreateForm(ui::FormMain);
        testdriver::Start(*ui::FormMain);
        platform::Application.Run();
    } catch (const std::exception& error) {
        ranCleanly = false;
        // First, so that the worker does not go on beside the box below.
        ui::StopInitThread();
        platform::Application.ShowException(error);
    }
    // Every close has stopped it already; an end of the loop that was no close has not.
    ui::StopInitThread();
    testdriver::Stop();
    platform::Application.DestroyForms();
    return ranCleanly;
}

}  // namespace app
