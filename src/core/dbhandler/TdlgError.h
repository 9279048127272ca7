#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace quarvo::dbhandler {

// The database error dialog: the error message, the server's SQL message and the statement.
class TdlgError : public QDialog {
    Q_OBJECT
public:
    explicit TdlgError(QWidget* parent = nullptr);

    void setTexts(const QString& errorMessage, const QString& sqlMessage, const QString& sql);

    QLabel* lbErrorMessage = nullptr;
    QPlainTextEdit* mmSQLMessage = nullptr;
    QPlainTextEdit* mmSQL = nullptr;
};

}  // namespace quarvo::dbhandler
