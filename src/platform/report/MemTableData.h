/*
 * Exposes a MemTable as report data through a row cursor, current_. The cursor starts at -1 and
 * only first() or seek() places it on a row.
 */
#pragma once

#include "platform/memtable/MemTable.h"
#include "platform/report/ReportData.h"

namespace quarvo::report {

// The rows of a memory table as a report's data, walked by position.
class MemTableData : public ReportData {
public:
    // The table is held by reference and must outlive this object.
    explicit MemTableData(memtable::MemTable& table) : table_(table) {}
    bool first() override { return seek(0); }
    bool next() override
    {
        // The cursor stops at rowCount, so with 3 rows next() from row 2 moves to 3 and returns
        // false, and later calls stay there.
        if (current_ < table_.rowCount())
            ++current_;
        return current_ < table_.rowCount();
    }
    int rowCount() const override { return table_.rowCount(); }
    int currentRow() const override { return current_; }
    bool seek(int row) override
    {
        if (row < 0 || row >= table_.rowCount())
            return false;
        current_ = row;
        return true;
    }

protected:
    // With the cursor at -1 or past the end, MemTable::value returns null.
    QVariant readValue(const QString& column) const override { return table_.value(current_, column); }
    QStringList columns() const override
    {
        QStringList names;
        for (const memtable::Field& f : table_.fields())
            names.append(f.name);
        return names;
    }

private:
    memtable::MemTable& table_;
    int current_ = -1;
};

}  // namespace quarvo::report
