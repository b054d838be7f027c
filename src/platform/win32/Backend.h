// What the parts of the Win32 backend need of one another.
//
// Thread: user-interface thread, except where a function says otherwise.
#pragma once

#include <functional>

#include "platform/win32/FormState.h"

struct tagMSG;

namespace platform::win32 {

// The class of every form's window; registered by TApplication::Initialize.
const wchar_t* FormClassName();
// Registers the form's window class; the window procedure lives in FormWindow.cpp.
void RegisterFormClass();

// Runs an event handler of the program from inside a window procedure: an exception that escapes
// it is shown with the application's exception display instead of unwinding through the system's
// frames, which cannot carry it.
void RunGuarded(const std::function<void()>& handler);

// Dispatches one message as every message loop of the program does: the window's keyboard rules
// (Keyboard.cpp), then the dialog manager (Tab between the controls), then the usual translation
// and dispatch.
void DispatchLoopMessage(tagMSG& message);

// The window's keyboard rules: Enter presses the focused button, Escape and Enter elsewhere press
// nothing, an accelerator presses the first enabled, visible button in tab order that carries it.
// True when the message was taken.
bool HandleFormKeys(const tagMSG& message);

// Every press of a button comes here (a click, Enter, an accelerator, TButton::Click): runs its
// click handler when the gate lets it (platform/DispatchGate.h), focusing it first when `focus`
// is set; keeps it for later inside a library call (HeldWork.cpp).
void PressButton(Widget& button, bool focus);
// Whether the button is enabled and visible now.
bool CanBePressed(const Widget& button);

// Keeps a press for the moment the library call in progress has returned (HeldWork.cpp); a second
// press of the same button meanwhile is the same request.
void DeferPress(const Widget& button);
// Serves the synchronised calls, presses the held buttons and posts the held closes (once no
// synchronised call runs any more). Runs from the wake window's release message.
void ReleaseHeldWork();

// Closes the form as its close box does, when the gate lets a close run: at once, or once what
// holds it (a synchronised call, a library call) has returned; nothing while a close runs
// (CloseGate.cpp).
void RequestClose(FormState& form);
// Posts the closes kept back; runs when the depth of synchronised calls is back at 0 and once a
// library call that held one has returned.
void PostDeferredCloses();
// The form is going away: a close kept back for it is dropped.
void ForgetDeferredClose(WindowHandle window);

// A log-off or shut-down is under way (WM_ENDSESSION): from now on no box or dialog is shown,
// the open ones are dismissed, and the form closes as its close box would; where the close can
// run now (or runs already, and this arrived inside its wait), the program's whole shut-down
// (TApplication::ShutDown) finishes before this returns, since the system may end the process
// then. Inside a synchronised update or a library call the close can only be kept for later.
void EndSession(FormState& form);

// The message-only window that the workers' wake-ups and the releases are posted to, and the
// event that wakes a wait for a thread (WaitLoop.cpp).
WindowHandle WakeWindow();
void* WorkEvent();  // a HANDLE

// Dispatches what a waiting user-interface thread still handles: paints, and the wake window's
// messages; the system's sent messages are answered inside. No tick, no input.
void PumpPaintsAndWakeUps();

// Marks the application as asked to close from outside (TApplication::CloseRequested).
void MarkCloseRequested();

// Ends every message box and file dialog open on this thread, as Cancel (OK for a message box
// with only that button) would.
void DismissOpenModals();

// Chooses the form's palette from the desktop's colours as they are now (ChoosePalette) and makes
// its brushes anew; the old brushes are deleted. Form.cpp.
void TakeDesktopPalette(FormState& form);
// The desktop's colours or theme changed (WM_SYSCOLORCHANGE, WM_THEMECHANGED): the palette is
// chosen again, the child controls are told, and the whole window is painted anew.
void DesktopColoursChanged(FormState& form);

}  // namespace platform::win32
