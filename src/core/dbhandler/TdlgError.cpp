/*
 * Lays out the database error dialog: a wrapping, selectable label for the error message,
 * read-only text boxes for the server message and the statement, and an OK button. setTexts fills
 * all three at once. The caption is the application title, fixed at construction.
 */
#include "core/dbhandler/TdlgError.h"

#include "core/dbhandler/TdlgLogin.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quarvo::dbhandler {

TdlgError::TdlgError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgError"));
    setWindowTitle(applicationTitle());
    lbErrorMessage = new QLabel(this);
    lbErrorMessage->setWordWrap(true);
    // Selectable, so the user can copy the error text; the two read-only boxes below can be copied
    // as well.
    lbErrorMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mmSQLMessage = new QPlainTextEdit(this);
    mmSQLMessage->setReadOnly(true);
    mmSQL = new QPlainTextEdit(this);
    mmSQL->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only accept is wired here; Escape and the close button still reject through QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbErrorMessage);
    layout->addWidget(new QLabel(QStringLiteral("SQL Message:"), this));
    layout->addWidget(mmSQLMessage);
    layout->addWidget(new QLabel(QStringLiteral("SQL:"), this));
    layout->addWidget(mmSQL);
    layout->addWidget(buttons);
}

void TdlgError::setTexts(const QString& errorMessage, const QString& sqlMessage, const QString& sql)
{
    lbErrorMessage->setText(errorMessage);
    mmSQLMessage->setPlainText(sqlMessage);
    mmSQL->setPlainText(sql);
}

}  // namespace quarvo::dbhandler
