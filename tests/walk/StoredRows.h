#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quarvo::walk {

// What the walk left in its database, read once the program has ended: rows that nobody typed
// into (a sale, estimate, schedule or product item, a work order, a project, a sale, an estimate
// or a product with every column a user fills empty), and rows whose master a delete should have
// taken with it. A new sale, estimate or product made by its "New ..." command is stored with a
// blank first item on purpose (a new sale and estimate blank themselves), and the schedule
// wizard copies an estimate's items, blank ones included: such rows are counted against the
// runs of those commands (see faults()).
class StoredRows {
public:
    // Notes the highest key of each table checked: rows above it are the walk's.
    explicit StoredRows(const QString& database);

    // The faults found in the database after the walk, one line each, naming table and key;
    // `runs` counts the runs of the commands that store blank rows on purpose, by caption.
    // Also the reasons the database could not be read.
    QStringList faults(const QHash<QString, int>& runs) const;

private:
    QString database_;
    QHash<QString, qlonglong> highest_;
    QString error_;
};

}  // namespace quarvo::walk
