#pragma once

#include "platform/data/ServerCall.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace quarvo::dbhandler {

// "Waiting for the server": shown while a database call has not come back for about a second.
// It closes by itself when the call returns; Cancel asks the server to stop the call.
class TdlgServerWait : public QDialog {
    Q_OBJECT
public:
    TdlgServerWait(data::ServerWait& wait, QWidget* parent = nullptr);

    QLabel* lbWaiting = nullptr;
    QLabel* lbElapsed = nullptr;
    QPushButton* btnCancel = nullptr;

    void CancelClick();

protected:
    void reject() override;  // Escape and the close box cancel as the button does

private:
    void check();

    data::ServerWait& wait_;
    QTimer* timer_ = nullptr;
};

// The program's waiting state: the dialog above, modal over the active window.
class ServerWaitDialogs : public data::ServerWaitHandler {
public:
    void waitForServer(data::ServerWait& wait) override;
};

// Routes the database calls of the window's thread through the waiting state.
void installServerWait();
void removeServerWait();

}  // namespace quarvo::dbhandler
