#pragma once

#include <QProcess>
#include <QString>

namespace quarvo::test {

// An X server of the test's own (Xvfb, 1366x768) on a display no other program uses; it stops
// with the object. The walks need a real X server: pasting with the middle button reads the X
// selection, which the offscreen platform does not have.
class XServer {
public:
    XServer();
    ~XServer();

    bool running() const { return !display_.isEmpty(); }
    // ":N"
    QString display() const { return display_; }
    // Why it is not running.
    QString error() const { return error_; }

private:
    QProcess process_;
    QString display_, error_;
};

}  // namespace quarvo::test
