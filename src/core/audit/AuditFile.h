#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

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
// readAuditFile reads the file a piece at a time and keeps only the newest scan of each tag as it
// goes (as newestScanPerTag does), so its memory grows with the number of tags, not with the
// size of the file. parseAuditText checks a text held in memory and returns every line's row.
AuditFileResult readAuditFile(const QString& path);
AuditFileResult parseAuditText(const QByteArray& content);

// Keeps the newest scan of each tag: tags compare as exact texts, scan times as texts. Returns
// the rows ordered by tag, then scan time, ascending.
QVector<AuditRow> newestScanPerTag(QVector<AuditRow> rows);

}  // namespace quarvo::core::audit
