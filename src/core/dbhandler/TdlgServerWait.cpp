#include "core/dbhandler/TdlgServerWait.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quarvo::dbhandler {

TdlgServerWait::TdlgServerWait(data::ServerWait& wait, QWidget* parent) : QDialog(parent), wait_(wait)
{
    setObjectName(QStringLiteral("dlgServerWait"));
    setWindowTitle(QStringLiteral("Quarvo"));
    setModal(true);
    lbWaiting = new QLabel(QStringLiteral("Waiting for the server..."), this);
    lbElapsed = new QLabel(this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(btnCancel, &QPushButton::clicked, this, ui::guarded(this, &TdlgServerWait::CancelClick));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbWaiting);
    layout->addWidget(lbElapsed);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, ui::guarded(this, &TdlgServerWait::check));
    timer_->start();
    check();
}

void TdlgServerWait::check()
{
    if (wait_.finished()) {
        timer_->stop();
        accept();
        return;
    }
    lbElapsed->setText(QStringLiteral("%1 s").arg(wait_.elapsed() / 1000));
    // A wait the program cancelled itself (work it stops) shows as cancelling from the start.
    if (wait_.cancelling() && btnCancel->isEnabled()) {
        lbWaiting->setText(QStringLiteral("Cancelling the request..."));
        btnCancel->setEnabled(false);
    }
}

void TdlgServerWait::CancelClick()
{
    wait_.cancel();
    lbWaiting->setText(QStringLiteral("Cancelling the request..."));
    btnCancel->setEnabled(false);
}

void TdlgServerWait::reject()
try {
    // The dialog stays until the call is back; closing it is a request to cancel.
    if (btnCancel->isEnabled())
        CancelClick();
} catch (...) {
    ui::handlerFailed(this);
}

void ServerWaitDialogs::waitForServer(data::ServerWait& wait)
{
    // The busy cursor of the command that waits would hide that Cancel can be clicked.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        TdlgServerWait dialog(wait, QApplication::activeWindow());
        if (!wait.finished())
            dialog.exec();
    }
    QApplication::restoreOverrideCursor();
}

namespace {
ServerWaitDialogs& dialogs()
{
    static ServerWaitDialogs d;
    return d;
}
}  // namespace

void installServerWait()
{
    data::setServerWaitHandler(&dialogs());
}

void removeServerWait()
{
    if (data::serverWaitHandler() == &dialogs())
        data::setServerWaitHandler(nullptr);
}

}  // namespace quarvo::dbhandler
