#pragma once

#include <QLineEdit>

namespace quarvo::ui {

// Hides what is typed into a password box behind "*", one per character, whatever the
// platform's own mask character is.
inline void setStarEcho(QLineEdit& edit)
{
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // '*'
}

}  // namespace quarvo::ui
