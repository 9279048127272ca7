#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarvo::data { struct LoginRequest; }

namespace quarvo::dbhandler {

// The login dialog shown for every connection login: database (hidden), user name, password
// and role, with a Caps Lock warning.
class TdlgLogin : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool DatabaseReadOnly READ DatabaseReadOnly WRITE setDatabaseReadOnly)
public:
    explicit TdlgLogin(QWidget* parent = nullptr);

    bool DatabaseReadOnly() const { return databaseReadOnly_; }
    // Read-only and silver, or writable with the window colour.
    void setDatabaseReadOnly(bool on);

    // Fills the boxes from the connection's login values.
    void loadFrom(const data::LoginRequest& request);
    // Hands the boxes' values back, in the order database, user name, password, role.
    void writeBack(const std::function<void(const QString& name, const QString& value)>& take) const;

    QLineEdit* edPassword = nullptr;
    QComboBox* cbSQLRole = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QLineEdit* edDatabase = nullptr;
    QLineEdit* edUserName = nullptr;
    QLabel* lbUser = nullptr;
    QLabel* lbPassword = nullptr;
    QLabel* lbSQLRole = nullptr;
    QLabel* lbDatabase = nullptr;
    QLabel* Label1 = nullptr;  // "CAPS ON"

    void FormCreate();
    void FormShow();
    void FormKeyDown(int key);

protected:
    void showEvent(QShowEvent* event) override;
    // The form sees keys before its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool databaseReadOnly_ = false;
    int helpContext_ = 0;
};

// Shows the login dialog for one login. Returns false when the user cancelled; otherwise the
// request receives database, user name, password and role from the boxes, in that order.
bool ShowLoginForm(data::LoginRequest& request, QWidget* parent = nullptr);

// Work to do once while the next login dialog waits for the user: it runs from the dialog's event
// loop after the dialog has been painted, and is dropped when the dialog closes first. An empty
// function drops work not yet done.
void doWhileLoginWaits(std::function<void()> work);

// The application title as the dialogs use it.
QString applicationTitle();

}  // namespace quarvo::dbhandler
