/*
 * Runs a minimal SMTP server on its own thread, so a client under test can block the test's thread
 * while mail is still received. The constructor starts run() and waits on ready_ until the server
 * listens and port_ is set. run() then serves connections in a local event loop until the
 * destructor ends it. Each connection parses lines into a Session and, at the closing dot, appends
 * the finished mail to mails_ under mutex_, which mails() and connections() also lock from the
 * test's thread.
 */
#include "support/SmtpListener.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace quarvo::test {

namespace {

// Per-connection state: bytes not yet ended by CRLF, whether message lines are being read, and
// whether the next line carries the AUTH credentials.
struct Session {
    QByteArray buffer;
    bool inData = false;
    bool awaitingCredentials = false;
    ReceivedMail mail;
};

}  // namespace

SmtpListener::SmtpListener()
{
    thread_.reset(QThread::create([this] { run(); }));
    thread_->start();
    // Blocks until run() is listening, so port() and host() are valid once the constructor
    // returns.
    ready_.acquire();
}

SmtpListener::~SmtpListener()
{
    // Ends the event loop that run() entered. The server and its sockets, which are children of
    // the server, go away as run() returns.
    thread_->exit();
    thread_->wait();
}

QList<ReceivedMail> SmtpListener::mails() const
{
    QMutexLocker lock(&mutex_);
    return mails_;
}

int SmtpListener::connections() const
{
    QMutexLocker lock(&mutex_);
    return connections_;
}

void SmtpListener::run()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port.
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            {
                QMutexLocker lock(&mutex_);
                ++connections_;
            }
            // Shared with the readyRead handler, so the state lives as long as that connection
            // does.
            auto session = std::make_shared<Session>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, session] {
                session->buffer += socket->readAll();
                qsizetype end;
                // Only full lines get a reply; a partial line waits in the buffer for the next
                // read.
                while ((end = session->buffer.indexOf("\r\n")) >= 0) {
                    QByteArray line = session->buffer.left(end);
                    session->buffer.remove(0, end + 2);
                    if (session->inData) {
                        if (line == ".") {
                            session->inData = false;
                            QMutexLocker lock(&mutex_);
                            mails_.append(session->mail);
                            session->mail = {};
                            lock.unlock();
                            socket->write("250 accepted\r\n");
                        } else {
                            // Undoes dot-stuffing: a sent "..x" is stored as ".x".
                            if (line.startsWith('.'))
                                line.remove(0, 1);
                            session->mail.data += line + "\r\n";
                        }
                        continue;
                    }
                    if (session->awaitingCredentials) {
                        session->awaitingCredentials = false;
                        session->mail.authLine += ' ' + line;
                        socket->write("235 accepted\r\n");
                        continue;
                    }
                    // Commands match on their first four characters in any case, so "mail
                    // FROM:<a@b>" counts as MAIL and records "<a@b>".
                    const QByteArray verb = line.left(4).toUpper();
                    if (verb == "EHLO")
                        socket->write("250-localhost\r\n250 AUTH PLAIN\r\n");
                    else if (verb == "AUTH") {
                        session->mail.authLine = line;
                        // Without an initial response the credentials come on the next line.
                        if (line.trimmed().split(' ').size() < 3) {
                            session->awaitingCredentials = true;
                            socket->write("334 \r\n");
                        } else {
                            socket->write("235 accepted\r\n");
                        }
                    } else if (verb == "MAIL") {
                        session->mail.mailFrom = line.mid(line.indexOf(':') + 1).trimmed();
                        socket->write("250 ok\r\n");
                    } else if (verb == "RCPT") {
                        session->mail.recipients.append(line.mid(line.indexOf(':') + 1).trimmed());
                        socket->write("250 ok\r\n");
                    } else if (verb == "DATA") {
                        session->inData = true;
                        socket->write("354 go on\r\n");
                    } else if (verb == "QUIT") {
                        socket->write("221 bye\r\n");
                        socket->disconnectFromHost();
                    } else {
                        socket->write("250 ok\r\n");
                    }
                }
            });
            // The greeting is sent only after the handlers are connected, so no reply to it can be
            // missed.
            socket->write("220 localhost test server\r\n");
        }
    });
    ready_.release();
    QEventLoop loop;
    loop.exec();
}

}  // namespace quarvo::test
