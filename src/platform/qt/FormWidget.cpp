#include "platform/qt/FormWidget.h"

#include <QCloseEvent>

#include "platform/DispatchGate.h"
#include "platform/Form.h"
#include "platform/qt/CloseGate.h"
#include "platform/qt/HandlerGuard.h"

namespace platform::qt {

FormWidget::FormWidget(TForm* owner) : owner_(owner) {}

void FormWidget::closeEvent(QCloseEvent* event) {
    switch (detail::JudgeClose()) {
        case detail::Verdict::Defer:
            event->ignore();
            DeferClose(*this);
            return;
        case detail::Verdict::Drop:
            event->ignore();
            return;
        case detail::Verdict::Run:
            break;
    }
    if (owner_ != nullptr) {
        const detail::CloseScope closing;
        RunGuarded([this] { owner_->CloseRequested(); });
    }
    event->accept();
}

}  // namespace platform::qt
