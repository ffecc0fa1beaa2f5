#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace {

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter p;
    return p;
}

// A critical box with one OK button that blocks input to every other window of the
// application while it shows. Its own nested loop keeps timers and notices running.
void showCriticalBox(const MessageBoxRequest& request) {
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(request.kind == MessageBoxKind::StartupFailure ? "startupFailureBox"
                                                                     : "handlerFailureBox");
    box.exec();
    if (previouslyActive) previouslyActive->activateWindow();
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter p) {
    presenter() = std::move(p);
}

void showErrorBox(const MessageBoxRequest& request) {
    if (presenter())
        presenter()(request);
    else
        showCriticalBox(request);
}
