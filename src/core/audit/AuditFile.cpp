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

// Calls take(line number, bytes, offset of the line in the device) for each line of the device,
// read in pieces from where the device stands. A line ends at CR LF, LF or CR alone; the last line
// needs no end. Stops when take returns false. Returns false when the device could not be read.
template <class Take>
bool forEachLine(QIODevice& in, Take&& take)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    QByteArray line;
    int number = 0;
    bool afterCr = false;
    qint64 got = 0;
    qint64 base = in.pos();  // where the buffer's first byte is in the device
    qint64 lineStart = base;
    while ((got = in.read(buffer.data(), kChunk)) > 0) {
        const char* p = buffer.constData();
        const char* const end = p + got;
        while (p < end) {
            if (afterCr && *p == '\n') {  // the LF of a CR LF
                afterCr = false;
                ++p;
                ++lineStart;
                continue;
            }
            afterCr = false;
            const char* stop = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
            line.append(p, stop - p);
            if (stop == end)
                break;
            afterCr = *stop == '\r';
            p = stop + 1;
            if (!take(++number, line, lineStart))
                return true;
            line.truncate(0);
            lineStart = base + (p - buffer.constData());
        }
        base += got;
    }
    if (got < 0)
        return false;
    if (!line.isEmpty())
        take(++number, line, lineStart);
    return true;
}

// Whether the device's whole content is valid UTF-8 (a plain ASCII file is), read line by line:
// no line end falls inside a character. Leaves the device at its start; `readable` false when
// it could not be read.
bool isUtf8(QIODevice& in, bool& readable)
{
    bool valid = true;
    readable = forEachLine(in, [&](int, const QByteArray& line, qint64) { return valid = line.isValidUtf8(); }) && in.seek(0);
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

// A line's text: UTF-8 or ISO 8859-1 as the whole file is read. A byte-order mark at the start of
// a UTF-8 file is no part of the first line.
QString decodeLine(bool utf8, int number, const QByteArray& bytes)
{
    if (!utf8)
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(number == 1 && bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3)
                                                                               : QByteArrayView(bytes));
}

// Where a kept line is in the file, to read it again.
struct LinePlace {
    qint64 offset = 0;
    int length = 0;
    int number = 0;
    size_t digest = 0;  // of the line's bytes, to know the same line when it is read again
};

// Reads and checks every line of the device, handing each good row and its place to
// keep(row, place). The file's text is UTF-8 when it is valid UTF-8, else ISO 8859-1 (`utf8`
// tells which). Stops at the first bad line.
template <class Keep>
AuditFileResult readScans(QIODevice& in, const QString& name, bool& utf8, Keep&& keep)
{
    AuditFileResult result;
    bool readable = true;
    utf8 = isUtf8(in, readable);
    if (readable)
        readable = forEachLine(in, [&](int number, const QByteArray& bytes, qint64 offset) {
            const QString line = decodeLine(utf8, number, bytes);
            if (line.trimmed().isEmpty())
                return true;
            AuditRow row;
            result.error = checkLine(number, line, row);
            if (!result.error.isEmpty())
                return false;
            keep(std::move(row), LinePlace{offset, int(bytes.size()), number, qHash(bytes, 0)});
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
    bool utf8 = false;
    AuditFileResult result =
        readScans(buffer, QString(), utf8, [&](AuditRow&& row, const LinePlace&) { rows.append(std::move(row)); });
    if (result.error.isEmpty())
        result.rows = std::move(rows);
    return result;
}

NewestScans findNewestScans(const QString& path)
{
    NewestScans scans;
    scans.path_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        scans.error = QStringLiteral("The audit file %1 cannot be read: %2").arg(path, file.errorString());
        return scans;
    }
    // The newest scan of each tag so far, by tag; a later line replaces it only with a greater
    // scan time, so of two equal times the first in the file stays, as in newestScanPerTag. Tags
    // and scan times are held as ISO 8859-1 bytes (every field was checked to fit it), which
    // compare in the same order as the texts.
    struct Kept {
        QByteArray scanTime;
        LinePlace place;
    };
    QHash<QByteArray, Kept> newest;
    scans.error = readScans(file, path, scans.utf8_, [&](AuditRow&& row, const LinePlace& place) {
                      QByteArray tag = row.text(AuditRow::rfid).toLatin1();
                      QByteArray time = row.text(AuditRow::scandate).toLatin1();
                      const auto kept = newest.find(tag);
                      if (kept == newest.end())
                          newest.insert(std::move(tag), Kept{std::move(time), place});
                      else if (time > kept->scanTime)
                          *kept = Kept{std::move(time), place};
                  }).error;
    if (!scans.error.isEmpty())
        return scans;
    std::vector<QHash<QByteArray, Kept>::const_iterator> byTag;
    byTag.reserve(size_t(newest.size()));
    for (auto it = newest.cbegin(); it != newest.cend(); ++it)
        byTag.push_back(it);
    std::sort(byTag.begin(), byTag.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
    scans.lines_.reserve(byTag.size());
    for (const auto& it : byTag)
        scans.lines_.push_back({it->place.offset, it->place.length, it->place.number, it->place.digest});
    return scans;
}

QString NewestScans::forEach(const std::function<void(const AuditRow&)>& take) const
{
    const QString changed = QStringLiteral("The audit file %1 changed while it was being imported.").arg(path_);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The audit file %1 cannot be read: %2").arg(path_, file.errorString());
    QByteArray bytes;
    for (const Line& line : lines_) {
        if (!file.seek(line.offset))
            return changed;
        bytes = file.read(line.length);
        AuditRow row;
        if (bytes.size() != line.length || qHash(bytes, 0) != line.digest ||
            !checkLine(line.number, decodeLine(utf8_, line.number, bytes), row).isEmpty())
            return changed;
        take(row);
    }
    return QString();
}

AuditFileResult readAuditFile(const QString& path)
{
    const NewestScans scans = findNewestScans(path);
    AuditFileResult result;
    result.error = scans.error;
    if (!result.error.isEmpty())
        return result;
    result.rows.reserve(scans.count());
    result.error = scans.forEach([&](const AuditRow& row) { result.rows.append(row); });
    if (!result.error.isEmpty())
        result.rows.clear();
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
