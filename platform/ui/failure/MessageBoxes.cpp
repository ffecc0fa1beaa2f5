#include "platform/ui/failure/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

MessageBoxPresenter& presenter() {
    static MessageBoxPresenter p;
    return p;
}

// The boxes on show, the latest last: one may come up while another shows.
std::vector<QMessageBox*>& boxesOnShow() {
    static std::vector<QMessageBox*> boxes;
    return boxes;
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
    boxesOnShow().push_back(&box);
    box.exec();
    std::erase(boxesOnShow(), &box);
    if (previouslyActive) previouslyActive->activateWindow();
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter p) {
    presenter() = std::move(p);
}

void dismissErrorBoxes() {
    const std::vector<QMessageBox*> boxes = boxesOnShow();
    for (QMessageBox* box : boxes) box->done(QMessageBox::Ok);
}

void showErrorBox(const MessageBoxRequest& request) {
    if (presenter())
        presenter()(request);
    else
        showCriticalBox(request);
}
