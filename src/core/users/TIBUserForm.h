#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quarvo::core {

// The account form of the user dialog: user name and password with its confirmation,
// the optional names and e-mail address, and the group id.
class TIBUserForm : public QDialog {
    Q_OBJECT
public:
    explicit TIBUserForm(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;   // "Required Information"
    QLineEdit* Edit1;       // user name, kept in upper case
    QLineEdit* Edit2;       // password
    QLineEdit* Edit3;       // confirmation
    QGroupBox* GroupBox2;   // "Additonal Information"
    QLineEdit* Edit4;       // first name
    QLineEdit* Edit5;       // last name
    QLineEdit* Edit6;       // e-mail address
    QSpinBox* SpinEdit1;    // group id
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace quarvo::core
