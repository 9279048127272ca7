#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace quarvo::data {
class Connection;
}

namespace quarvo::workspace::audit {

// One value as the scanner's lookup files write it: no quotes, '.' as the decimal separator,
// whole numbers without decimals, Booleans T/F, dates dd.MM.yyyy, times h:mm AM/PM; NULL empty;
// texts without commas or line breaks, so that no value can shift the fields after it.
QString lookupFieldText(const QVariant& value);

// Reports progress of one file: the file's name, then rows done of rows in all.
using ExportProgress = std::function<void(const QString& file, int done, int total)>;

// Writes the scanner's three lookup files "blocklu.txt", "loclu.txt" and "stocklu.txt" into
// `folder` from the committed data of `connection` (in a read-only transaction of their own),
// then deletes the companion ".sch" files there. Lines end with CR LF; text is ISO 8859-1.
// Throws DbError on a database failure and std::runtime_error when a file cannot be written.
void exportAuditLookups(data::Connection& connection, const QString& folder, const ExportProgress& progress = {});

}  // namespace quarvo::workspace::audit
