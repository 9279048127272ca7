#pragma once

#include <QString>
#include <QDir>
#include <QTemporaryDir>

namespace quarvo::walk {

// A throw-away home for one walk, made before the application object: HOME, the desktop's data,
// settings and cache folders, the working folder, and a PATH on which the hand-offs to the mail
// program, the web browser and the printer do nothing but note that they were asked. The
// program's database is a copy of `source` at the place the program opens by default, so the
// walk starts as a user's first run and changes nothing outside the sandbox.
class Sandbox {
public:
    explicit Sandbox(const QString& source);

    bool valid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString home() const;
    // The walk's copy of the database, which the program opens.
    QString database() const;
    // A folder of files the walk's file dialogs choose from.
    QString files() const;
    // The lines the hand-off stand-ins wrote ("xdg-email ...").
    QStringList handOffs() const;

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/quarvo-walk-XXXXXX")};
    QString error_;
};

}  // namespace quarvo::walk
