/*
 * Holds one database attachment and the name-keyed parameters it is made from. buildDpb turns the
 * parameters into an attachment parameter block with every text in UTF-8. connect calls
 * attachOnce, first asking the UiHandler for credentials when loginPrompt is on, and retries only
 * on a login refusal. Each successful attachment gets a fresh number from a process-wide counter.
 * Transactions register through attach and detach, so that disconnect can abandon them before
 * detaching. linkCheck, transactionRunning and cancelOperation probe or interrupt the server
 * without changing the connection's state.
 */
#include "platform/data/Connection.h"

#include "platform/data/DbError.h"
#include "platform/data/Firebird.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Transaction.h"
#include "platform/data/UiHandler.h"

#include <ibase.h>

#include <atomic>

using namespace Firebird;

namespace quarvo::data {

QByteArray toLatin1Checked(const QString& text)
{
    // Checks each UTF-16 unit; a character outside Latin-1, such as '€' (0x20AC), is refused
    // instead of being silently replaced. The message quotes the first 40 characters.
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            throw DbError::refusal(QStringLiteral("Cannot transliterate character '%1' to ISO8859_1: the text \"%2\" "
                                                "cannot be stored")
                                     .arg(c, text.left(40)));
    return text.toLatin1();
}

namespace {
// Numbers every attachment the process makes, so that a statement can tell whether the
// attachment it was prepared on is still the one in use.
quint64 nextAttachmentNumber()
{
    // Atomic because connections may be made on several threads; the first number is 1, so 0 can
    // stand for "not attached".
    static std::atomic<quint64> counter{0};
    return ++counter;
}
}  // namespace

Connection::Connection()
{
    // These defaults apply unless setParam overrides them; buildDpb applies the same fallbacks if
    // they are cleared.
    params_[QStringLiteral("SQL DIALECT")] = QStringLiteral("3");
    params_[QStringLiteral("CHARACTER SET")] = QStringLiteral("ISO8859_1");
}

Connection::~Connection()
{
    disconnect();
}

void Connection::setParam(const QString& name, const QString& value)
{
    // Names are stored upper-cased, so "user name" and "USER NAME" address the same parameter.
    params_[name.toUpper()] = value;
}

QString Connection::param(const QString& name) const
{
    return params_.value(name.toUpper());
}

void checkUserName(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw DbError::refusal(QStringLiteral("A user name is required"));
    // Length is counted in UTF-8 bytes, not characters: 16 accented letters take 32 bytes and are
    // refused.
    if (name.toUtf8().size() > kMaxUserNameLength)
        throw DbError::refusal(QStringLiteral("The user name %1 is longer than %2 characters")
                                   .arg(name)
                                   .arg(kMaxUserNameLength));
}

QString Connection::databaseString() const
{
    const QString server = param(QStringLiteral("SERVER"));
    const QString path = param(QStringLiteral("PATH"));
    // For example SERVER "db1" and PATH "/data/x.fdb" give "db1:/data/x.fdb".
    return server.isEmpty() ? path : server + QLatin1Char(':') + path;
}

QByteArray Connection::buildDpb(bool forCreate, int pageSize, int connectTimeout) const
{
    Status st;
    FbDisposable<IXpbBuilder> dpb(fb().util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    st.check();
    // Every text of the parameters goes as UTF-8, as the server keeps names and passwords: a
    // password with an accented letter set through the program is then the one that logs in.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    st.check();
    auto addText = [&](unsigned char tag, const QString& value) {
        const QByteArray bytes = value.toUtf8();
        dpb->insertString(&st, tag, bytes.constData());
        st.check();
    };
    QString user = param(QStringLiteral("USER NAME"));
    // With no user name set, the attachment logs in as SYSDBA.
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    checkUserName(user);
    addText(isc_dpb_user_name, user);
    if (!param(QStringLiteral("PASSWORD")).isEmpty())
        addText(isc_dpb_password, param(QStringLiteral("PASSWORD")));
    const QString role = param(QStringLiteral("ROLE NAME"));
    if (!role.isEmpty())
        addText(isc_dpb_sql_role_name, role);
    const QString charset = param(QStringLiteral("CHARACTER SET"));
    addText(isc_dpb_lc_ctype, charset.isEmpty() ? QStringLiteral("ISO8859_1") : charset);
    bool ok = false;
    // A missing or non-numeric dialect falls back to 3.
    int dialect = param(QStringLiteral("SQL DIALECT")).toInt(&ok);
    dpb->insertInt(&st, isc_dpb_sql_dialect, ok ? dialect : 3);
    st.check();
    // A server that cannot be reached fails the attachment within this time, not the network's
    // own minutes.
    if (connectTimeout > 0) {
        dpb->insertInt(&st, isc_dpb_connect_timeout, connectTimeout);
        st.check();
    }
    // Page size and default character set apply only when the database is created.
    if (forCreate) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        st.check();
        addText(isc_dpb_set_db_charset, charset.isEmpty() ? QStringLiteral("ISO8859_1") : charset);
    }
    return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)), static_cast<int>(dpb->getBufferLength(&st)));
}

QStringList Connection::roles() const
{
    QStringList out;
    // Empty parts are skipped before trimming: "ADMIN; CLERK;;" gives ADMIN and CLERK.
    for (const QString& r : roleList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << r.trimmed();
    return out;
}

namespace {
bool neverPrefixed(const QString& name)
{
    return name.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString Connection::userNameWithoutPrefix(const QString& name) const
{
    // With prefix "01", "01SMITH" becomes "SMITH"; a name without the prefix, or SYSDBA or PUBLIC,
    // is returned unchanged.
    if (userNamePrefix.isEmpty() || neverPrefixed(name) || !name.startsWith(userNamePrefix, Qt::CaseInsensitive))
        return name;
    return name.mid(userNamePrefix.size());
}

QString Connection::userNameWithPrefix(const QString& name) const
{
    // With prefix "01", "SMITH" becomes "01SMITH"; a name that already carries the prefix is not
    // doubled.
    if (userNamePrefix.isEmpty() || name.isEmpty() || neverPrefixed(name) ||
        name.startsWith(userNamePrefix, Qt::CaseInsensitive))
        return name;
    return userNamePrefix + name;
}

void Connection::attachOnce(bool create, int pageSize)
{
    const QByteArray dpb = buildDpb(create, pageSize);
    const QByteArray target = databaseString().toUtf8();
    const auto* dpbBytes = reinterpret_cast<const unsigned char*>(dpb.constData());
    FbRef<IAttachment> att;
    serverCall(*this, [&] {
        Status st;
        IProvider* provider = fb().provider();
        // The block and target are built before the server call, so a refused user name throws
        // without touching the server.
        att.reset(create ? provider->createDatabase(&st, target.constData(), static_cast<unsigned>(dpb.size()), dpbBytes)
                         : provider->attachDatabase(&st, target.constData(), static_cast<unsigned>(dpb.size()), dpbBytes));
        st.check();
    });
    // attachment_ and its number change only after success; a failed attempt leaves the previous
    // state as it was.
    attachment_ = std::move(att);
    attachmentNumber_ = nextAttachmentNumber();
}

bool Connection::promptLogin()
{
    LoginRequest request;
    request.caption = loginCaption;
    request.database = databaseString();
    request.databaseReadOnly = loginDatabaseReadOnly;
    request.userName = userNameWithoutPrefix(param(QStringLiteral("USER NAME")));
    request.password = param(QStringLiteral("PASSWORD"));
    request.role = param(QStringLiteral("ROLE NAME"));
    request.roles = roles();
    request.helpContext = loginHelpContext;
    if (!uiHandler().login(request)) {
        loginAborted = true;
        return false;
    }
    // The database text is parsed only when the user changed it.
    if (!request.database.isEmpty() && request.database != databaseString()) {
        const qsizetype colon = request.database.indexOf(QLatin1Char(':'));
        // "server:path"; a single letter before ':' would be a drive, not a server.
        if (colon > 1) {
            setParam(QStringLiteral("SERVER"), request.database.left(colon));
            setParam(QStringLiteral("PATH"), request.database.mid(colon + 1));
        } else {
            setParam(QStringLiteral("SERVER"), QString());
            setParam(QStringLiteral("PATH"), request.database);
        }
    }
    setParam(QStringLiteral("USER NAME"), userNameWithPrefix(request.userName.trimmed()));
    setParam(QStringLiteral("PASSWORD"), request.password);
    setParam(QStringLiteral("ROLE NAME"), request.role.trimmed());
    return true;
}

void Connection::connect()
{
    if (connected())
        return;
    if (beforeConnect)
        beforeConnect();
    // loginAttempts of 0 or less still allows one attempt.
    const int attempts = qMax(1, loginAttempts);
    for (int attempt = 1;; ++attempt) {
        if (loginPrompt && !promptLogin())
            throw loginCancelledError();
        try {
            attachOnce();
            break;
        } catch (const DbError& e) {
            // Only a login refusal (isc_login) is retried, and only while prompting. For example,
            // with 3 attempts, refusals on attempts 1 and 2 prompt again; a refusal on attempt 3
            // runs onLoginFailure and rethrows. Without a prompt, the first refusal runs
            // onLoginFailure and rethrows at once.
            const bool refused = e.hasCode(isc_login);
            if (refused && loginPrompt && attempt < attempts)
                continue;
            if (refused && onLoginFailure)
                onLoginFailure();
            throw;
        }
    }
    // Counted only after a successful attachment, before afterConnect runs.
    ++connects_;
    if (afterConnect)
        afterConnect();
}

void Connection::cancelAllPending()
{
    // Iterates a copy, so the registered list may change while each transaction cancels its
    // pending rows.
    for (Transaction* t : QList<Transaction*>(transactions_))
        t->cancelPending();
}

void Connection::createDatabase(int pageSize)
{
    // Any current attachment is released first, running the disconnect handlers.
    if (connected())
        disconnect();
    attachOnce(true, pageSize);
}

void Connection::disconnect()
{
    if (!attachment_)
        return;
    if (beforeDisconnect) {
        try {
            beforeDisconnect();
        } catch (...) {
            // Disconnecting must go on whatever a listener does.
        }
    }
    // End the transactions first: a detach with active transactions is refused.
    for (Transaction* t : QList<Transaction*>(transactions_))
        t->abandon();
    // A dead server cannot detach cleanly: the attachment is then dropped all the same, once.
    endOnServer(*this, attachment_, [](IAttachment* att) {
        Status st;
        att->detach(&st);
        return !st.failed();
    });
}

bool Connection::transactionRunning(qint64 number) const
{
    if (!attachment_ || number <= 0)
        return false;
    // The database's answer lists every running transaction, one item each.
    const unsigned char items[] = {isc_info_active_transactions, isc_info_end};
    // A 64 KB answer buffer leaves room for many running transactions; a reply that does not fit
    // ends the parse below.
    QByteArray buffer(64 * 1024, '\0');
    bool failed = false;
    serverCall(const_cast<Connection&>(*this), [&] {
        Status st;
        attachment_->getInfo(&st, sizeof items, items, static_cast<unsigned>(buffer.size()),
                             reinterpret_cast<unsigned char*>(buffer.data()));
        failed = st.failed();
    });
    if (failed)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(buffer.constData());
    const auto* end = p + buffer.size();
    // Each item is the tag byte, a two-byte little-endian length, and a little-endian value of
    // that length. For example, tag, 04 00, then 2A 00 00 00 is transaction 42. The loop ends at
    // the first byte that is not the tag, such as the end marker.
    while (p + 3 <= end && *p == isc_info_active_transactions) {
        const int length = p[1] | (p[2] << 8);
        p += 3;
        // A length outside 1..8 bytes or past the buffer end means the answer cannot be read, so
        // the result is "not running".
        if (length <= 0 || length > 8 || p + length > end)
            return false;
        qint64 value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = (value << 8) | p[i];
        if (value == number)
            return true;
        p += length;
    }
    return false;
}

void Connection::cancelOperation(bool dropLink)
{
    IAttachment* att = attachment_.get();
    if (!att)
        return;
    Status st;
    // fb_cancel_abort drops the link, while fb_cancel_raise makes the running call fail; a failure
    // to cancel is ignored.
    att->cancelOperation(&st, dropLink ? fb_cancel_abort : fb_cancel_raise);
}

namespace {
// Whether an attachment failed on the way to the server (nothing reached it, or nothing came
// back in time: the client library words its own time-out as a rejected connection) rather than
// by the server's own refusal.
bool failedOnTheWay(const DbError& e)
{
    for (const intptr_t code : {isc_network_error, isc_net_lookup_err, isc_net_init_error, isc_net_connect_err,
                                isc_net_connect_listen_err, isc_net_read_err, isc_net_write_err, isc_conn_lost,
                                isc_lost_db_connection, isc_unavailable, isc_connect_reject})
        if (e.hasCode(code))
            return true;
    return false;
}
}  // namespace

std::function<bool()> Connection::linkCheck(int timeoutSeconds) const
{
    // The timeout is at least one second, so that the connect-timeout tag is always sent.
    const QByteArray dpb = buildDpb(false, 0, qMax(1, timeoutSeconds));
    const QByteArray target = databaseString().toUtf8();
    // Captures copies of the block and target only, so that the check can run on another thread
    // without touching this connection.
    return [dpb, target] {
        Status st;
        FbRef<IAttachment> att(fb().provider()->attachDatabase(&st, target.constData(), static_cast<unsigned>(dpb.size()),
                                                               reinterpret_cast<const unsigned char*>(dpb.constData())));
        if (att) {
            // A probe that succeeds is detached at once; it only shows that the server answered.
            att.endWith([](IAttachment* a) {
                Status detachStatus;
                a->detach(&detachStatus);
                return !detachStatus.failed();
            });
            return true;
        }
        // The server's own refusal, whatever its reason (the login, the database shut down, no
        // room for another attachment), is an answer; a time-out or a network failure is not.
        try {
            st.check();
        } catch (const DbError& e) {
            // A refusal by the server still counts as an answer (true); network, lost-link,
            // unavailable or rejected-connection codes give false.
            return !failedOnTheWay(e);
        } catch (...) {
            return false;
        }
        return true;
    };
}

void Connection::executeImmediate(const QString& sql)
{
    // Read-committed transaction used for this one statement only, committed right after it runs.
    Transaction t(*this, Isolation::ReadCommitted);
    t.execute(sql);
    t.commit();
}

void Connection::attach(Transaction* transaction)
{
    // Registering the same transaction twice keeps a single entry.
    if (!transactions_.contains(transaction))
        transactions_.append(transaction);
}

void Connection::detach(Transaction* transaction)
{
    transactions_.removeAll(transaction);
}

}  // namespace quarvo::data
