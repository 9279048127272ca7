#include "core/audit/AuditFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace quarvo::core::audit {

namespace {

// The widths of the texts the import writes into the database; 0: not written, or a number.
constexpr int kFieldWidths[AuditRow::FieldCount] = {25, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 25, 0};
const char* const kFieldNames[AuditRow::FieldCount] = {
    "rfid", "blockno", "warehouse", "linktowarehouse", "linktoarea", "row", "grid", "posn",
    "blength", "width", "height", "stockcode", "boolean", "latitude", "longitude", "scandate"};

bool isNumberField(int f) { return f >= AuditRow::linktowarehouse && f <= AuditRow::stockcode; }

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The file's text: UTF-8 when it is valid UTF-8 (a plain ASCII file is both), else ISO 8859-1.
QString decode(const QByteArray& content)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(content);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(content);
}

QString lineError(int line, const QString& what)
{
    return QStringLiteral("Line %1 of the audit file: %2").arg(line).arg(what);
}

}  // namespace

QDateTime parseScanTime(const QString& scandate)
{
    return QDateTime::fromString(scandate.left(19), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QDateTime AuditRow::scanTime() const { return parseScanTime(text(scandate)); }

AuditFileResult parseAuditText(const QByteArray& content)
{
    AuditFileResult result;
    const QStringList lines = decode(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const int number = i + 1;
        AuditRow row;
        row.line = number;
        row.fields = line.split(QLatin1Char(','));
        if (row.fields.size() > AuditRow::FieldCount) {
            result.error = lineError(number, QStringLiteral("it has %1 fields; a scan has at most %2.")
                                                 .arg(row.fields.size()).arg(int(AuditRow::FieldCount)));
            return result;
        }
        while (row.fields.size() < AuditRow::FieldCount)
            row.fields.append(QString());
        for (int f = 0; f < AuditRow::FieldCount; ++f) {
            const QString& value = row.fields.at(f);
            const QString name = QString::fromLatin1(kFieldNames[f]);
            if (!fitsLatin1(value)) {
                result.error = lineError(number, QStringLiteral("the field %1 holds a character the database cannot store.").arg(name));
                return result;
            }
            if (isNumberField(f)) {
                bool ok = true;
                if (!value.trimmed().isEmpty())
                    value.trimmed().toInt(&ok);
                if (!ok) {
                    result.error = lineError(number, QStringLiteral("the field %1 is not a whole number: \"%2\".").arg(name, value));
                    return result;
                }
            } else if (kFieldWidths[f] > 0 && value.size() > kFieldWidths[f]) {
                result.error = lineError(number, QStringLiteral("the field %1 is longer than %2 characters.").arg(name).arg(kFieldWidths[f]));
                return result;
            }
        }
        if (row.text(AuditRow::rfid).isEmpty()) {
            result.error = lineError(number, QStringLiteral("it has no RFID tag."));
            return result;
        }
        if (!row.scanTime().isValid()) {
            result.error = lineError(number, QStringLiteral("the scan time \"%1\" is not a date and time as yyyy/mm/dd hh:mm:ss.")
                                                 .arg(row.text(AuditRow::scandate)));
            return result;
        }
        result.rows.append(row);
    }
    return result;
}

AuditFileResult readAuditFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AuditFileResult result;
        result.error = QStringLiteral("The audit file %1 cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    return parseAuditText(file.readAll());
}

QVector<AuditRow> newestScanPerTag(QVector<AuditRow> rows)
{
    const auto key = [](const AuditRow& a, const AuditRow& b) {
        const int byTag = QString::compare(a.text(AuditRow::rfid), b.text(AuditRow::rfid));
        if (byTag != 0)
            return byTag;
        return QString::compare(a.text(AuditRow::scandate), b.text(AuditRow::scandate));
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const AuditRow& a, const AuditRow& b) { return key(a, b) > 0; });
    QVector<AuditRow> kept;
    kept.reserve(rows.size());
    for (const AuditRow& row : rows) {
        if (!kept.isEmpty() && kept.last().text(AuditRow::rfid) == row.text(AuditRow::rfid))
            continue;
        kept.append(row);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace quarvo::core::audit
