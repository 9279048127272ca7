/*
 * Sends mail and tests a server login through the transfer library reached via curlLibrary().
 * openHandle prepares a transfer handle with the server's address, timeouts, optional encryption
 * and login. checkSmtpConnection and sendMail both start from that handle and end in perform,
 * which turns a failure into MailConnectError or MailError. sendMail builds the envelope, a MIME
 * tree of the two texts (nested in a related container beside the pictures when there are any) and
 * the header list, then hands them to the handle. Handles, lists and MIME trees sit in unique_ptrs
 * whose deleters call the library's own free functions, so a throw part way releases what was
 * already built.
 */
#include "platform/mail/SmtpMail.h"

#include "platform/mail/CurlLibrary.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <QTimeZone>
#include <QUuid>


#include <memory>

namespace quarvo::mail {

namespace {

struct EasyDeleter {
    // Each deleter goes through curlLibrary(), so the library is already loaded by the time
    // anything built with it is freed.
    void operator()(CURL* h) const { curlLibrary().easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curlLibrary().slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curlLibrary().mime_free(m); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

// On success the library returns the head of the grown list, which is the old head when the list
// was not empty.
void append(List& list, const QByteArray& line)
{
    curl_slist* grown = curlLibrary().slist_append(list.get(), line.constData());
    if (!grown)
        throw MailError(QStringLiteral("Out of memory while building the message"));
    // reset() alone would free the old pointer even when it equals grown, leaving the list
    // dangling; release() first hands ownership over cleanly. On failure the list keeps its old
    // lines and its owner still frees them.
    list.release();
    list.reset(grown);
}

// A header value that may hold non-ASCII text, encoded as RFC 2047 when it does.
QByteArray headerText(const QString& text)
{
    // Control characters and anything from 0x7f up count as non-ASCII. For example, "Müller"
    // becomes "=?utf-8?B?TcO8bGxlcg==?=".
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return text.toLatin1();
    return "=?utf-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const QString& address, const QString& name)
{
    if (name.isEmpty())
        return '<' + address.toUtf8() + '>';
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + headerText(quoted) + "\" <" + address.toUtf8() + '>';
}

QByteArray rfc2822Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The offset is in minutes. For example, -330 gives sign '-', hours 330/60 = 5 and minutes
    // 330%60 = 30, so "-0530".
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps the day and month names in English whatever the user's locale is.
    return (QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QByteArray encoded(const QString& text, const QByteArray& charset)
{
    // A character set that Qt's encoder does not know fails here, before any transfer starts.
    QStringEncoder encoder(charset.constData());
    if (!encoder.isValid())
        throw MailError(QStringLiteral("Unknown character set: ") + QString::fromLatin1(charset));
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

void check(CURLcode code, const char* what)
{
    if (code != CURLE_OK)
        throw MailError(QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                                     QString::fromUtf8(curlLibrary().easy_strerror(code))));
}

// errorBuffer must stay alive as long as the handle does; both callers keep it on their stack
// until after perform.
Easy openHandle(const SmtpServer& server, char* errorBuffer)
{
    Easy h(curlLibrary().easy_init());
    if (!h)
        throw MailError(QStringLiteral("The mail library could not start a transfer"));
    const QByteArray url = smtpUrl(server.host).toUtf8();
    curlLibrary().easy_setopt(h.get(), CURLOPT_URL, url.constData());
    curlLibrary().easy_setopt(h.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    // This stops the library from using signals for its timeouts.
    curlLibrary().easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    // The same number of seconds bounds the connection and the whole transfer.
    curlLibrary().easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.timeoutSeconds));
    curlLibrary().easy_setopt(h.get(), CURLOPT_TIMEOUT, static_cast<long>(server.timeoutSeconds));
    // Encrypt when the server offers it; a plain server is still used.
    curlLibrary().easy_setopt(h.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Without a user no login is attempted. With one, an empty password is still sent.
    if (!server.user.isEmpty()) {
        const QByteArray user = server.user.toUtf8();
        const QByteArray password = server.password.toUtf8();
        curlLibrary().easy_setopt(h.get(), CURLOPT_USERNAME, user.constData());  // libcurl copies strings
        curlLibrary().easy_setopt(h.get(), CURLOPT_PASSWORD, password.constData());
    }
    return h;
}

// Whether a failure happened before the server took the session: no connection, no greeting,
// or the login refused.
bool failedToConnect(CURL* h, CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_LOGIN_DENIED:
        return true;
    // A timeout only counts as a connection failure when the connect time is zero, that is, when
    // no connection was made. It also counts as one when that time cannot be read.
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        return curlLibrary().easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connected) != CURLE_OK || connected == 0;
    }
    default:
        return false;
    }
}

void perform(CURL* h, const char* errorBuffer)
{
    const CURLcode code = curlLibrary().easy_perform(h);
    if (code == CURLE_OK)
        return;
    // The message is the library's text for the code, followed by ": " and the detail in the error
    // buffer when the buffer holds something different.
    QString text = QString::fromUtf8(curlLibrary().easy_strerror(code));
    if (errorBuffer[0] != '\0' && text != QString::fromUtf8(errorBuffer))
        text += QStringLiteral(": ") + QString::fromUtf8(errorBuffer);
    if (failedToConnect(h, code))
        throw MailConnectError(text);
    throw MailError(text);
}

curl_mimepart* addTextPart(curl_mime* mime, const QString& text, const char* type, const QByteArray& charset)
{
    curl_mimepart* part = curlLibrary().mime_addpart(mime);
    const QByteArray bytes = encoded(text, charset);
    // curl_mime_data copies the bytes, so the local array may go once this returns.
    check(curlLibrary().mime_data(part, bytes.constData(), static_cast<size_t>(bytes.size())), "text part");
    const QByteArray contentType = QByteArray(type) + "; charset=" + charset;
    check(curlLibrary().mime_type(part, contentType.constData()), "text part");
    // Quoted-printable keeps the text readable on the wire whatever the character set, e.g.
    // "text/plain; charset=utf-8".
    check(curlLibrary().mime_encoder(part, "quoted-printable"), "text part");
    return part;
}

void addPicture(curl_mime* mime, const InlinePicture& picture)
{
    // The file is checked here so that a missing picture gives a clear message instead of a
    // library error during the send.
    if (!QFileInfo(picture.filePath).isFile())
        throw MailError(QStringLiteral("Picture file not found: ") + picture.filePath);
    curl_mimepart* part = curlLibrary().mime_addpart(mime);
    const QByteArray path = picture.filePath.toLocal8Bit();
    check(curlLibrary().mime_filedata(part, path.constData()), "picture part");
    // The name the receiver sees defaults to the file's own name without its folder.
    const QByteArray name = (picture.fileName.isEmpty() ? QFileInfo(picture.filePath).fileName() : picture.fileName).toUtf8();
    check(curlLibrary().mime_filename(part, name.constData()), "picture part");
    check(curlLibrary().mime_type(part, picture.mimeType.toUtf8().constData()), "picture part");
    check(curlLibrary().mime_encoder(part, "base64"), "picture part");
    List headers;
    append(headers, "Content-ID: <" + picture.contentId.toUtf8() + '>');
    append(headers, "Content-Disposition: inline; filename=\"" + name + '"');
    // Ownership flag 1 makes the part free the header list, so the list is released from the
    // unique_ptr only once both lines were appended.
    check(curlLibrary().mime_headers(part, headers.release(), 1), "picture part");
}

}  // namespace

QString smtpUrl(const QString& host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.contains(QStringLiteral("://")))
        return trimmed;
    return QStringLiteral("smtp://") + trimmed;
}

void checkSmtpConnection(const SmtpServer& server)
{
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Easy h = openHandle(server, errorBuffer);
    // Connect, greet and log in, then stop: no message is sent.
    curlLibrary().easy_setopt(h.get(), CURLOPT_CONNECT_ONLY, 1L);
    // The handle closes the connection when h goes out of scope.
    perform(h.get(), errorBuffer);
}

void sendMail(const SmtpServer& server, const MailMessage& message)
{
    // This check comes before any handle is opened, so an unaddressed message never touches the
    // network.
    if (message.to.isEmpty())
        throw MailError(QStringLiteral("The message has no recipient"));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Easy h = openHandle(server, errorBuffer);

    const QByteArray from = '<' + message.fromAddress.toUtf8() + '>';
    curlLibrary().easy_setopt(h.get(), CURLOPT_MAIL_FROM, from.constData());
    // The library keeps the pointer and does not copy the list, so recipients has to live until
    // perform returns.
    List recipients;
    for (const QString& to : message.to)
        append(recipients, '<' + to.toUtf8() + '>');
    curlLibrary().easy_setopt(h.get(), CURLOPT_MAIL_RCPT, recipients.get());

    // The alternative texts, wrapped in a related container when pictures go with them.
    Mime root(curlLibrary().mime_init(h.get()));
    // Without pictures the texts go straight into the root. With pictures they go into inner,
    // which becomes the root's first part.
    curl_mime* alternative = root.get();
    Mime inner;
    if (!message.pictures.isEmpty()) {
        inner.reset(curlLibrary().mime_init(h.get()));
        alternative = inner.get();
    }
    addTextPart(alternative, message.plainText, "text/plain", message.charset);
    addTextPart(alternative, message.htmlText, "text/html", message.charset);
    if (inner) {
        curl_mimepart* container = curlLibrary().mime_addpart(root.get());
        // Releasing inner hands the subtree to the container, which root then frees.
        check(curlLibrary().mime_subparts(container, inner.release()), "alternative part");
        check(curlLibrary().mime_type(container, "multipart/alternative"), "alternative part");
        for (const InlinePicture& picture : message.pictures)
            addPicture(root.get(), picture);
    }

    // The header list becomes the message's top-level headers and, like recipients, must outlive
    // perform.
    List headers;
    append(headers, "Date: " + rfc2822Date());
    append(headers, "From: " + mailbox(message.fromAddress, message.fromName));
    // Sender and Reply-To reuse fromName as their display name.
    if (!message.sender.isEmpty())
        append(headers, "Sender: " + mailbox(message.sender, message.fromName));
    if (!message.replyTo.isEmpty())
        append(headers, "Reply-To: " + mailbox(message.replyTo, message.fromName));
    QByteArray toLine = "To: ";
    for (qsizetype i = 0; i < message.to.size(); ++i)
        toLine += (i ? ", " : "") + mailbox(message.to[i], message.toNames.value(i));
    append(headers, toLine);
    append(headers, "Subject: " + headerText(message.subject));
    // A random UUID with a fixed domain part makes each Message-ID distinct.
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@quarvo>");
    append(headers, message.pictures.isEmpty() ? QByteArray("Content-Type: multipart/alternative")
                                               : QByteArray("Content-Type: multipart/related; type=\"multipart/alternative\""));
    curlLibrary().easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
    curlLibrary().easy_setopt(h.get(), CURLOPT_MIMEPOST, root.get());

    perform(h.get(), errorBuffer);
}

}  // namespace quarvo::mail
