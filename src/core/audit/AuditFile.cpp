#include "core/audit/AuditFile.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace quarvo::core::audit {

namespace {

// The widths of the texts the import writes into the database; 0: not written, or a number.
constexpr int kFieldWidths[AuditRow::FieldCount] = {25, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 25, 0};
const char* const kFieldNames[AuditRow::FieldCount] = {
    "rfid", "blockno", "warehouse", "linktowarehouse", "linktoarea", "row", "grid", "posn",
    "blength", "width", "height", "stockcode", "boolean", "latitude", "longitude", "scandate"};

bool isNumberField(int f) { return f >= AuditRow::linktowarehouse && f <= AuditRow::stockcode; }
// The sizes go out in the lookup file as the database holds them, decimals included.
bool isSizeField(int f) { return f == AuditRow::blength || f == AuditRow::width || f == AuditRow::height; }

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

constexpr qint64 kChunk = 1 << 16;

// Calls take(line number, bytes) for each line of the device, read in pieces. A line ends at
// CR LF, LF or CR alone; the last line needs no end. Stops when take returns false. Returns
// false when the device could not be read.
template <class Take>
bool forEachLine(QIODevice& in, Take&& take)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    QByteArray line;
    int number = 0;
    bool afterCr = false;
    qint64 got = 0;
    while ((got = in.read(buffer.data(), kChunk)) > 0) {
        const char* p = buffer.constData();
        const char* const end = p + got;
        while (p < end) {
            if (afterCr && *p == '\n') {  // the LF of a CR LF
                afterCr = false;
                ++p;
                continue;
            }
            afterCr = false;
            const char* stop = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
            line.append(p, stop - p);
            if (stop == end)
                break;
            afterCr = *stop == '\r';
            p = stop + 1;
            if (!take(++number, line))
                return true;
            line.truncate(0);
        }
    }
    if (got < 0)
        return false;
    if (!line.isEmpty())
        take(++number, line);
    return true;
}

// Whether the device's whole content is valid UTF-8 (a plain ASCII file is), read line by line:
// no line end falls inside a character. Leaves the device at its start; `readable` false when
// it could not be read.
bool isUtf8(QIODevice& in, bool& readable)
{
    bool valid = true;
    readable = forEachLine(in, [&](int, const QByteArray& line) { return valid = line.isValidUtf8(); }) && in.seek(0);
    return valid;
}

QString lineError(int line, const QString& what)
{
    return QStringLiteral("Line %1 of the audit file: %2").arg(line).arg(what);
}

// Splits and checks one line into `row`; returns what is wrong with it, or an empty text.
QString checkLine(int number, const QString& line, AuditRow& row)
{
    row.line = number;
    row.fields = line.split(QLatin1Char(','));
    if (row.fields.size() > AuditRow::FieldCount)
        return lineError(number, QStringLiteral("it has %1 fields; a scan has at most %2.")
                                     .arg(row.fields.size()).arg(int(AuditRow::FieldCount)));
    while (row.fields.size() < AuditRow::FieldCount)
        row.fields.append(QString());
    for (int f = 0; f < AuditRow::FieldCount; ++f) {
        const QString& value = row.fields.at(f);
        const QString name = QString::fromLatin1(kFieldNames[f]);
        if (!fitsLatin1(value))
            return lineError(number, QStringLiteral("the field %1 holds a character the database cannot store.").arg(name));
        if (isNumberField(f)) {
            const QString trimmed = value.trimmed();
            bool ok = true;
            if (trimmed.isEmpty())
                continue;
            if (isSizeField(f)) {
                const double size = trimmed.toDouble(&ok);
                if (!ok || !std::isfinite(size))
                    return lineError(number, QStringLiteral("the field %1 is not a number: \"%2\".").arg(name, value));
            } else if (trimmed.toInt(&ok); !ok) {
                return lineError(number, QStringLiteral("the field %1 is not a whole number: \"%2\".").arg(name, value));
            }
        } else if (kFieldWidths[f] > 0 && value.size() > kFieldWidths[f]) {
            return lineError(number, QStringLiteral("the field %1 is longer than %2 characters.").arg(name).arg(kFieldWidths[f]));
        }
    }
    if (row.text(AuditRow::rfid).isEmpty())
        return lineError(number, QStringLiteral("it has no RFID tag."));
    if (!row.scanTime().isValid())
        return lineError(number, QStringLiteral("the scan time \"%1\" is not a date and time as yyyy/mm/dd hh:mm:ss.")
                                     .arg(row.text(AuditRow::scandate)));
    return QString();
}

// Reads and checks every line of the device, handing each good row to `keep`. The file's text is
// UTF-8 when it is valid UTF-8, else ISO 8859-1. Stops at the first bad line.
template <class Keep>
AuditFileResult readScans(QIODevice& in, const QString& name, Keep&& keep)
{
    AuditFileResult result;
    bool readable = true;
    const bool utf8 = isUtf8(in, readable);
    if (readable)
        readable = forEachLine(in, [&](int number, const QByteArray& bytes) {
            // A byte-order mark at the start of a UTF-8 file is no part of the first line.
            const QByteArrayView text = utf8 && number == 1 && bytes.startsWith("\xEF\xBB\xBF")
                                            ? QByteArrayView(bytes).sliced(3)
                                            : QByteArrayView(bytes);
            const QString line = utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
            if (line.trimmed().isEmpty())
                return true;
            AuditRow row;
            result.error = checkLine(number, line, row);
            if (!result.error.isEmpty())
                return false;
            keep(std::move(row));
            return true;
        });
    if (!readable)
        result.error = QStringLiteral("The audit file %1 cannot be read: %2").arg(name, in.errorString());
    return result;
}

}  // namespace

QDateTime parseScanTime(const QString& scandate)
{
    return QDateTime::fromString(scandate.left(19), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QDateTime AuditRow::scanTime() const { return parseScanTime(text(scandate)); }

int AuditRow::number(Field f) const
{
    if (isSizeField(f))
        return int(std::lround(measure(f)));
    return fields.at(f).trimmed().toInt();
}

AuditFileResult parseAuditText(const QByteArray& content)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    QVector<AuditRow> rows;
    AuditFileResult result = readScans(buffer, QString(), [&](AuditRow&& row) { rows.append(std::move(row)); });
    if (result.error.isEmpty())
        result.rows = std::move(rows);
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
    // The newest scan of each tag so far; a later line replaces it only with a greater scan time,
    // so of two equal times the first in the file stays, as in newestScanPerTag.
    QHash<QString, AuditRow> newest;
    AuditFileResult result = readScans(file, path, [&](AuditRow&& row) {
        const QString tag = row.text(AuditRow::rfid);
        const auto kept = newest.find(tag);
        if (kept == newest.end())
            newest.insert(tag, std::move(row));
        else if (QString::compare(row.text(AuditRow::scandate), kept->text(AuditRow::scandate)) > 0)
            *kept = std::move(row);
    });
    if (!result.error.isEmpty())
        return result;
    result.rows.reserve(newest.size());
    for (AuditRow& row : newest)
        result.rows.append(std::move(row));
    std::sort(result.rows.begin(), result.rows.end(), [](const AuditRow& a, const AuditRow& b) {
        return QString::compare(a.text(AuditRow::rfid), b.text(AuditRow::rfid)) < 0;
    });
    return result;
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
