#include "workspace/audit/AuditExport.h"

#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTime>

#include <stdexcept>

namespace quarvo::workspace::audit {

namespace {

struct LookupFile {
    const char* name;
    const char* sql;
};

const LookupFile kLookupFiles[] = {
    {"blocklu",
     "SELECT B.RFID, B.BLOCKNO, W.WAREHOUSE, A.LINKTOWAREHOUSE, A.SMALLAREAIND, B.LOCROW, B.LOCPOS, B.LOCHT, "
     "B.\"LENGTH\", B.WIDTH, B.HEIGHT, S.STOCKCODENO "
     "FROM TBLBLOCK B "
     "JOIN TBLAREA A ON A.AREAIND = B.LINKTOAREA "
     "JOIN TBLWAREHOUSE W ON W.WAREHOUSEIND = A.LINKTOWAREHOUSE "
     "LEFT JOIN TBLSTOCKCODE S ON S.STOCKCODEIND = B.LINKTOSTOCKCODE "
     "WHERE B.BLOCKACTIVE = 'Y' AND B.STAGATT = 'N' AND W.WAREHOUSE IS NOT NULL "
     "ORDER BY B.BARCODENO"},
    {"loclu", "SELECT WAREHOUSEIND, WAREHOUSE FROM TBLWAREHOUSE ORDER BY WAREHOUSEIND"},
    {"stocklu",
     "SELECT STOCKCODENO, LUSTONEDESC || '-' || LUSTONEGROUP || '-' || LUSTOCKTYPE AS DISPLAYFIELD "
     "FROM STOCKCODE WHERE MIMSPRICE > 0 ORDER BY STOCKCODENO ASC"},
};

QString timeText(const QTime& time)
{
    return time.toString(QStringLiteral("h:mm AP"));
}

}  // namespace

QString lookupFieldText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime stamp = value.toDateTime();
        const QString date = stamp.date().toString(QStringLiteral("dd.MM.yyyy"));
        return stamp.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + timeText(stamp.time());
    }
    default: {
        // The scanner splits a line at every comma and reads no quotes, so a name holding a
        // comma (a warehouse name set outside the program, a stone description) would shift the
        // fields after it. Commas are left out, as the warehouse list leaves them out on saving,
        // and a line break becomes a blank so that each row stays one line.
        QString text = value.toString();
        text.remove(QLatin1Char(','));
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    }
}

void exportAuditLookups(data::Connection& connection, const QString& folder, const ExportProgress& progress)
{
    data::Transaction transaction(connection, data::Isolation::ReadCommitted, /*readOnly=*/true);
    const QDir dir(folder);
    for (const LookupFile& file : kLookupFiles) {
        const QString fileName = QString::fromLatin1(file.name) + QStringLiteral(".txt");
        // The rows are read first so that progress can be told against their count.
        QList<QByteArray> lines;
        data::Statement statement(transaction);
        statement.prepare(QString::fromLatin1(file.sql));
        statement.execute();
        const int columns = statement.columns().size();
        while (statement.fetch()) {
            QStringList fields;
            fields.reserve(columns);
            for (int c = 0; c < columns; ++c)
                fields.append(lookupFieldText(statement.value(c)));
            lines.append(fields.join(QLatin1Char(',')).toLatin1() + "\r\n");
        }
        QSaveFile out(dir.filePath(fileName));
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()).toStdString());
        for (int i = 0; i < lines.size(); ++i) {
            out.write(lines.at(i));
            if (progress)
                progress(fileName, i + 1, int(lines.size()));
        }
        if (!out.commit())
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()).toStdString());
    }
    transaction.commit();
    for (const LookupFile& file : kLookupFiles)
        QFile::remove(dir.filePath(QString::fromLatin1(file.name) + QStringLiteral(".sch")));
}

}  // namespace quarvo::workspace::audit
