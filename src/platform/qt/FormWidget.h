// The top-level window behind a TForm.
#pragma once

#include <QWidget>

namespace platform {
class TForm;
}

namespace platform::qt {

// Hands every request to close the window to its form's CloseRequested when the gate lets it run
// (platform/DispatchGate.h): inside a synchronised call the form's handler would wait for a worker
// that is blocked in that very call, and inside a library call it would end the program under
// the library's feet, so there the close waits until the call has returned; a close that arrives
// while one runs is dropped. Owned by its TForm.
class FormWidget : public QWidget {
  public:
    explicit FormWidget(TForm* owner);
    // The form is going away: later close requests reach nothing.
    void Detach() { owner_ = nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    TForm* owner_;
};

}  // namespace platform::qt
