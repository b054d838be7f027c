#include "platform/qt/HeldWork.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "platform/Thread.h"
#include "platform/qt/CloseGate.h"

namespace platform::qt {
namespace {

// A button deleted meanwhile drops out by itself.
std::vector<QPointer<QAbstractButton>>& HeldPresses() {
    static std::vector<QPointer<QAbstractButton>> presses;
    return presses;
}

}  // namespace

void DeferPress(QAbstractButton& button) {
    auto& presses = HeldPresses();
    if (std::find(presses.begin(), presses.end(), &button) == presses.end()) {
        presses.emplace_back(&button);
    }
}

void PostRelease() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application, [] { ReleaseHeldWork(); }, Qt::QueuedConnection);
    }
}

void ReleaseHeldWork() {
    ServeSynchronizedCalls();
    std::vector<QPointer<QAbstractButton>> presses;
    presses.swap(HeldPresses());
    for (const QPointer<QAbstractButton>& button : presses) {
        if (button) {
            // As the user's press: nothing for a button disabled meanwhile.
            button->click();
        }
    }
    if (SynchronizedCallDepth() == 0) {
        PostDeferredCloses();
    }
}

}  // namespace platform::qt
