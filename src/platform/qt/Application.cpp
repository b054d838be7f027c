#include "platform/Application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DispatchGate.h"
#include "platform/SyncQueue.h"
#include "platform/qt/CloseGate.h"
#include "platform/qt/HeldWork.h"
#include "platform/qt/ModalRegistry.h"
#include "platform/qt/NativeWidget.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SyncWakeup.h"
#include "platform/qt/TerminationSignals.h"

// After the toolkit's headers, which must not see X11's macros.
#include <xcb/xcb.h>

namespace platform {

TApplication Application;

namespace {

// The application's state. Thread: user-interface thread only.
struct ApplicationState {
    bool initialized = false;
    bool terminated = false;
    bool closeRequested = false;
    std::string title;
    std::vector<std::unique_ptr<TForm>> forms;  // in order of creation; forms[0] is the main form
};

ApplicationState& State() {
    // Never destroyed: forms left at exit would otherwise be torn down after the toolkit's own
    // static state, which crashes; the process ends right after anyway.
    static ApplicationState* const state = new ApplicationState;
    return *state;
}

// A termination signal, on the user-interface thread from the event loop: answer every open
// dialog, then close the main window as its close box would (deferred while a synchronised call
// runs, so that the window's close handler never waits for a worker blocked in that call).
void OnTerminationSignal() {
    State().closeRequested = true;
    qt::DismissOpenModals();
    if (TForm* main = Application.MainForm()) {
        qt::RequestClose(*qt::FromNative(main->Native()));
    }
}

// Whether an X server answers at DISPLAY, asked as the toolkit's X11 platform asks it (the same
// library, the same DISPLAY and authority): the toolkit ends the process (abort) when it cannot
// connect, so it is asked first. A server on another host that does not answer keeps this waiting
// as long as it would keep the toolkit: the system's bound on connecting.
bool XServerAnswers() {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);  // also for a connection in error, which xcb_connect never nulls
    return answers;
}

// Why the toolkit's platform cannot start, or an empty text when it can: without a display the
// toolkit would abort the process instead of letting start-up end in order. A platform named in
// QT_QPA_PLATFORM is taken as chosen on purpose (tests choose offscreen), except X11, which needs
// its server.
std::string DisplayProblem() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith("xcb")) {
        return {};
    }
    if (chosen.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return "No display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen";
    }
    if (!XServerAnswers()) {
        return "No display: no X server answers at DISPLAY=" + qgetenv("DISPLAY").toStdString() +
               " (set DISPLAY to a running one, or QT_QPA_PLATFORM=offscreen)";
    }
    return {};
}

// Whether a box shown now would reach a user: a display that answers, not a platform that draws
// nowhere (offscreen, minimal).
bool DisplaySeen() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.startsWith("offscreen") || chosen.startsWith("minimal")) {
        return false;
    }
    return DisplayProblem().empty();
}

// The icon the executable carries as the resources under :/application-icon (one picture per
// size); an empty icon, and so the desktop's default, for a program that carries none.
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir pictures(QStringLiteral(":/application-icon"));
    for (const QString& name : pictures.entryList(QDir::Files)) {
        icon.addFile(pictures.filePath(name));
    }
    return icon;
}

QApplication& CreateToolkitApplication() {
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char programName[] = "corvane-sensors-tool";
    static char* argv[] = {programName, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    // Never destroyed, for the same reason as the forms (see State).
    return *new QApplication(argc, argv);
}

}  // namespace

void TApplication::Initialize() {
    ApplicationState& state = State();
    if (state.initialized) {
        return;
    }
    // Without a display the toolkit would abort the process, leaving the port open; an exception
    // lets start-up shut down in order instead. A platform that draws nowhere (offscreen) is
    // chosen on purpose, by tests.
    if (QCoreApplication::instance() == nullptr) {
        if (const std::string problem = DisplayProblem(); !problem.empty()) {
            throw std::runtime_error(problem);
        }
    }
    QApplication& app = CreateToolkitApplication();
    // The loop ends only through Terminate, as the main window's close handler decides.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop shows the icon of the installed desktop entry of this name for our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.sensors_tool"));
    detail::ClaimUserInterfaceThread(true);
    qt::InstallSyncWakeup(app);
    qt::InstallTerminationSignals(app, &OnTerminationSignal);
    detail::SyncQueue::Instance().SetIdleHook(&qt::PostDeferredCloses);
    detail::InstallReleasePoster(&qt::PostRelease);
    QGuiApplication::setWindowIcon(ApplicationIcon());
    // The program writes nothing but its run log and block files; the toolkit's file dialog would
    // keep its history in a settings file of the user's. A settings folder that cannot exist keeps
    // every such write from happening, and reads find nothing.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    // No application display name: the toolkit would append it to the title of every dialog.
    // The title heads the message boxes instead (QtResponder).
    state.initialized = true;
}

bool TApplication::Initialized() const {
    return State().initialized;
}

void TApplication::SetTitle(const std::string& title) {
    State().title = title;
}

std::string TApplication::Title() const {
    return State().title;
}

TForm* TApplication::MainForm() const {
    const auto& forms = State().forms;
    return forms.empty() ? nullptr : forms.front().get();
}

void TApplication::Run() {
    if (!State().initialized || State().terminated) {
        return;
    }
    if (TForm* main = MainForm()) {
        main->Show();
    }
    QApplication::exec();
}

void TApplication::Terminate() {
    State().terminated = true;
    if (QCoreApplication::instance() != nullptr) {
        // Ends every running loop, nested ones included; a loop started later returns at once.
        QCoreApplication::exit(0);
    }
}

void TApplication::ResetTerminatedForTesting() {
    State().terminated = false;
}

bool TApplication::Terminated() const {
    return State().terminated;
}

bool TApplication::CloseRequested() const {
    return State().closeRequested;
}

void TApplication::ShowException(const std::exception& error) {
    // Also for whoever started the program from a terminal, and the only report when the
    // toolkit could not even start.
    std::fprintf(stderr, "%s\n", error.what());
    if (State().initialized) {
        ShowMessage(error.what());
    }
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

void TApplication::DestroyForms() {
    auto& forms = State().forms;
    while (!forms.empty()) {
        // Out of the list first, so that nothing reaches a form while it is being destroyed.
        std::unique_ptr<TForm> last = std::move(forms.back());
        forms.pop_back();
        last.reset();
    }
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    State().forms.push_back(std::move(form));
}

bool ShowStartupFailure(const std::string& text) {
    if (Responder* responder = InstalledResponder()) {
        responder->MessageBox(text);
        return true;
    }
    if (QCoreApplication::instance() == nullptr && !DisplaySeen()) {
        return false;
    }
    QApplication& app = CreateToolkitApplication();
    QGuiApplication::setWindowIcon(ApplicationIcon());
    // Nothing is held any more: a termination signal only dismisses the box, as OK would.
    qt::InstallTerminationSignals(app, &qt::DismissOpenModals);
    QMessageBox box(QMessageBox::NoIcon, qt::ToQString(Application.Title()), qt::ToQString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    qt::ModalScope scope(box, QMessageBox::Ok);
    box.exec();
    return true;
}

}  // namespace platform
