#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <memory>

namespace quarvo::test {

// One message a client handed over.
struct ReceivedMail {
    QByteArray mailFrom;
    QList<QByteArray> recipients;
    QByteArray authLine;  // the AUTH command, when the client logged in
    QByteArray data;      // headers and body as sent, dot-stuffing undone
};

// A small SMTP server on 127.0.0.1 with its own thread (the client under test blocks the
// test's thread): it accepts any sender, recipient and login and records each message.
class SmtpListener {
public:
    SmtpListener();
    ~SmtpListener();

    quint16 port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QList<ReceivedMail> mails() const;
    int connections() const;

private:
    void run();

    std::unique_ptr<QThread> thread_;
    QSemaphore ready_;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QList<ReceivedMail> mails_;
    int connections_ = 0;
};

}  // namespace quarvo::test
