#include "platform/data/DbError.h"

#include "platform/data/Firebird.h"

#include <ibase.h>

namespace quarvo::data {

namespace {
QString composeMessage(const QString& text, const QList<intptr_t>& codes, const QString& sqlState)
{
    QString m = text;
    if (!sqlState.isEmpty())
        m += QStringLiteral("\nSQLSTATE = ") + sqlState;
    if (!codes.isEmpty()) {
        QStringList parts;
        for (intptr_t c : codes)
            parts << QString::number(static_cast<qlonglong>(c));
        m += QStringLiteral("\nISC ERROR CODE:") + parts.join(QLatin1Char(' '));
    }
    return m;
}
}  // namespace

DbError::DbError(QString text, QList<intptr_t> codes, QString sqlState)
    : std::runtime_error(composeMessage(text, codes, sqlState).toLocal8Bit().toStdString()),
      text_(std::move(text)), codes_(std::move(codes)), sqlState_(std::move(sqlState))
{
}

QString DbError::message() const
{
    return composeMessage(text_, codes_, sqlState_);
}

DbError DbError::fromStatus(const Firebird::IStatus* status)
{
    QList<intptr_t> codes;
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t arg = *v++;
        if (kind == isc_arg_gds)
            codes.append(arg);
        else if (kind == isc_arg_cstring)
            ++v;  // length, then the pointer
    }

    char buffer[2048];
    fb().util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    const QString text = QString::fromLatin1(buffer).trimmed();

    char state[6] = {};
    fb_sqlstate(state, status->getErrors());
    return DbError(text, codes, QString::fromLatin1(state, static_cast<int>(qstrnlen(state, 5))));
}

DbError DbError::local(const QString& text)
{
    return DbError(text, {}, QString());
}

}  // namespace quarvo::data
