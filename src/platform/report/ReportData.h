#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace quarvo::data {
class Cursor;
class LiveQuery;
}  // namespace quarvo::data

namespace quarvo::report {

// The rows a report walks: move to the first row, then to each next one, and read the current
// row's values by column name. A row can be frozen so that group footers still read the last
// row of their group after the walk has moved on.
class ReportData {
public:
    virtual ~ReportData() = default;
    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last.
    virtual bool next() = 0;
    // Sources that hold their rows in memory can be walked by position: the row count (-1
    // when unknown), the current position, and a move to any row. The report walks such a
    // source by position, so that a group footer prints while its group's last row is
    // current and reads that group's values everywhere (fields, expressions, rules).
    virtual int rowCount() const { return -1; }
    virtual int currentRow() const { return -1; }
    virtual bool seek(int /*row*/) { return false; }
    // Whether the source is walked by position; its rows may still be arriving, so the row
    // count is known only once they all have (-1 before).
    virtual bool positional() const { return rowCount() >= 0; }
    virtual int rowCountIfKnown() const { return rowCount(); }

    // The current row's value (the frozen row's while one is frozen).
    QVariant value(const QString& column) const;
    // The current row's value, frozen or not.
    QVariant liveValue(const QString& column) const { return readValue(column); }
    // Keeps the current row's values of `columns` (every column when empty) until thaw().
    void freeze(const QStringList& columns = {});
    void thaw() { frozen_ = false; }

protected:
    virtual QVariant readValue(const QString& column) const = 0;
    virtual QStringList columns() const = 0;

private:
    QHash<QString, QVariant> frozenRow_;
    bool frozen_ = false;
};

// Rows held in memory (names in upper case).
class MemoryData : public ReportData {
public:
    MemoryData() = default;
    MemoryData(QStringList columns, QVector<QVariantList> rows);
    void setRows(QVector<QVariantList> rows) { rows_ = std::move(rows); }
    int rowCount() const override { return rows_.size(); }
    int currentRow() const override { return current_; }
    bool seek(int row) override;

    bool first() override;
    bool next() override;

protected:
    QVariant readValue(const QString& column) const override;
    QStringList columns() const override { return columns_; }

private:
    QStringList columns_;
    QVector<QVariantList> rows_;
    int current_ = -1;
};

// The rows of an open live query.
class LiveQueryData : public ReportData {
public:
    explicit LiveQueryData(data::LiveQuery& query) : query_(query) {}
    bool first() override;
    bool next() override;

protected:
    QVariant readValue(const QString& column) const override;
    QStringList columns() const override;

private:
    data::LiveQuery& query_;
};

// The rows of a cursor's select; first() runs it again.
class CursorData : public ReportData {
public:
    explicit CursorData(data::Cursor& cursor) : cursor_(cursor) {}
    bool first() override;
    bool next() override;

protected:
    QVariant readValue(const QString& column) const override;
    QStringList columns() const override;

private:
    data::Cursor& cursor_;
};

}  // namespace quarvo::report
