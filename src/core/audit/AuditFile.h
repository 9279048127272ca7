#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace quarvo::core::audit {

// One line of a scanner audit file: sixteen comma-separated fields, no quotes, no header.
struct AuditRow {
    enum Field {
        rfid, blockno, warehouse, linktowarehouse, linktoarea, row, grid, posn, blength, width, height, stockcode,
        boolean, latitude, longitude, scandate, FieldCount
    };
    QStringList fields;  // always FieldCount texts; fields beyond a line's end are empty
    int line = 0;        // line number in the file, from 1

    const QString& text(Field f) const { return fields.at(f); }
    // A number field as a whole number; an empty field reads 0. A size (blength, width, height)
    // may carry decimals, as the lookup file gives them out: it reads rounded to whole millimetres.
    int number(Field f) const;
    // A size field as written, decimals included; an empty field reads 0.
    double measure(Field f) const { return fields.at(f).trimmed().toDouble(); }
    // The scan time: the first 19 characters of `scandate`.
    QDateTime scanTime() const;
};

// The scan time of a `scandate` text ("yyyy/mm/dd hh:mm:ss" in its first 19 characters); an
// invalid QDateTime when it does not read. Independent of the user's locale and formats.
QDateTime parseScanTime(const QString& scandate);

struct AuditFileResult {
    QVector<AuditRow> rows;
    QString error;  // empty when the file reads; else what is wrong, naming the line
};

// Checks an audit file's lines. Every line must have at most sixteen fields, numbers in the
// number fields (whole, except the sizes), a readable scan time, texts within their column widths
// and only characters the database can hold. The first bad line refuses the whole file. A line
// ends at CR LF, LF or CR alone; empty lines are skipped.
//
//
// readAuditFile returns the newest scan of each tag (as newestScanPerTag does) ordered by tag.
// parseAuditText checks a text held in memory and returns every line's row.
AuditFileResult readAuditFile(const QString& path);
AuditFileResult parseAuditText(const QByteArray& content);

// The newest scan of each tag of an audit file, found in one checked reading of the file a piece at
// a time. Only where each kept line is in the file is held (a few dozen bytes a tag, never the
// rows), and forEach reads the rows again one at a time: an import of a large file stays within
// a small, bounded memory.
class NewestScans {
public:
    QString error;  // empty when the file reads; else what is wrong, naming the line
    int count() const { return int(lines_.size()); }
    // Hands each kept scan to `take`, ordered by tag. Returns an empty text, or the reason the
    // rows could not be read again as they were found (the file changed or went meanwhile).
    QString forEach(const std::function<void(const AuditRow&)>& take) const;

private:
    friend NewestScans findNewestScans(const QString& path);
    struct Line {
        qint64 offset;
        int length;
        int number;
        size_t digest;
    };
    QString path_;
    bool utf8_ = false;
    std::vector<Line> lines_;
};

NewestScans findNewestScans(const QString& path);

// Keeps the newest scan of each tag: tags compare as exact texts, scan times as texts. Returns
// the rows ordered by tag, then scan time, ascending.
QVector<AuditRow> newestScanPerTag(QVector<AuditRow> rows);

}  // namespace quarvo::core::audit
