#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace quarvo::core {

class TIBUserForm;

// The user dialog: the caller fills the properties, calls Execute and, on true, reads them
// back. Execute shows the account form until its entries are valid or it is cancelled.
class TIB_UserDialog : public QObject {
    Q_OBJECT
public:
    // The form is created with the component; owner is the window it is centred on.
    explicit TIB_UserDialog(QWidget* owner = nullptr);
    ~TIB_UserDialog() override;

    TIBUserForm* fDlg;
    bool PswCheckFlag = true;  // password and confirmation agree and hold no blank
    bool emailFlag = true;     // the e-mail address is acceptable

    QString Caption() const;
    void setCaption(const QString& caption);
    QString UserName() const;
    void setUserName(const QString& userName);
    // Reading also notes whether the confirmation agrees (PswCheckFlag).
    QString Password();
    // Fills both the password and the confirmation box.
    void setPassword(const QString& password);
    // The name boxes without their leading blanks; a single blank when empty.
    QString FirstName() const;
    void setFirstName(const QString& firstName);
    QString Email() const;
    void setEmail(const QString& email);
    QString LastName() const;
    void setLastName(const QString& lastName);
    int Group() const;
    void setGroup(int group);

    // True when the form was closed with OK and its entries are valid.
    bool Execute();
    // Locks the user-name box (read only, grey, disabled) or unlocks it.
    void SetUNameEdit(bool UEdit);
    // Whether the password and confirmation boxes are reached with Tab.
    void SetPWordEdit(bool PEdit);

    // Shows the form and returns its modal result (mrOk or mrCancel). Empty: the form is
    // shown modally. Tests put the user's part here.
    std::function<int(TIBUserForm&)> ShowForm;

private:
    QPointer<TIBUserForm> form_;
    int showFormOnce();
};

}  // namespace quarvo::core
