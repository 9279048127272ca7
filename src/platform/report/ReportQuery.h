#pragma once

#include "platform/report/ReportData.h"
#include "platform/report/ReportRun.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace quarvo::data {
class RowStore;
class Statement;
}  // namespace quarvo::data

namespace quarvo::report {

// A read-only query of a report. Its statement is a list of lines (a command may append
// further lines before opening it); values are bound to named parameters (:NAME). open()
// runs it in its transaction and fetches every row into memory (packed compactly, values
// decoded when read), so that the report can walk the rows by position. A query belongs to the
// run of its report, given when it is made: it reads in the run's transaction, and its rows are
// fetched on a thread of the run while the report already lays out the first ones; every read
// waits for the row it needs as the run waits (Cancel and the preview's close reach it), and a
// failure of the fetch is raised by the read that meets it. The run outlives the query. Calculated
// columns are computed from the row's other values when read; BLOB columns read their data then.
class ReportQuery : public ReportData {
public:
    ReportQuery(QString name, ReportRun& run);
    // Stops the fetch and waits until it has ended; never throws.
    ~ReportQuery() override;
    ReportQuery(const ReportQuery&) = delete;
    ReportQuery& operator=(const ReportQuery&) = delete;

    QString name;
    ReportRun& run() const { return run_; }
    // Whether open() hands the fetch to a thread of the run. A small detail query that runs
    // once for every group fetches its few rows at once instead: the hand-over to a thread
    // would cost more than the rows.
    bool backgroundFetch = true;

    // The statement's lines; sql() joins them with line breaks.
    QStringList lines;
    void setSql(const QString& text) { lines = QStringList{text}; }
    void addLine(const QString& line) { lines.append(line); }
    QString sql() const { return lines.join(QLatin1Char('\n')); }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    // A column computed from the row's other values (read through value()).
    void addCalculated(const QString& column, std::function<QVariant(const ReportQuery&)> compute);

    // Puts the rows in the order of a rank computed from each row's values, keeping the
    // statement's order among rows of equal rank: a report whose leading sort keys come from a
    // small look-up table read apart ranks the rows by them, instead of having the server join
    // that table row by row. open() then fetches every row before the report reads the first.
    void setRowRank(std::function<qint64(const ReportQuery&)> rank) { rank_ = std::move(rank); }

    // Runs the statement in the run's transaction (started when it is not) and fetches every
    // row; the query then stands on its first row. Throws data::DbError on a database failure,
    // data::AbortError when the run was cancelled.
    void open();
    // Opens the query unless it is already open with the same statement and parameter values,
    // so that a detail following its master's current row re-reads only when the values it
    // takes from that row change. Returns true when the statement ran.
    bool openIfChanged();
    void close();
    // How often the statement has run (open() and openIfChanged() that ran it).
    int executions() const { return executions_; }
    bool isOpen() const { return open_; }
    bool isEmpty() const { return !waitFor(0); }

    bool first() override;
    bool next() override;
    // Waits for every row.
    int rowCount() const override;
    int currentRow() const override { return current_; }
    bool seek(int row) override;
    bool positional() const override { return true; }
    int rowCountIfKnown() const override;

    // Column names in order (select columns, then calculated ones), upper case.
    QStringList columnNames() const { return columns_; }
    // The position of a column among columnNames() (-1 when there is none), for a loop over
    // many rows that reads their values by position instead of by name.
    int columnIndex(const QString& column) const;
    // The current row's value of the column at a position from columnIndex().
    QVariant valueAt(int column) const;

protected:
    QVariant readValue(const QString& column) const override;
    QStringList columns() const override { return columns_; }

private:
    // True once `row` has arrived; false when the rows ended before it. Rethrows a failure of
    // the fetch (once); throws data::AbortError when the run was cancelled before the row arrived.
    bool waitFor(int row) const;
    void fetchRows(const ReportRun::Piece* piece);
    // Puts the rows fetched in the order of rank_, then stands on the first row.
    void rankRows();

    struct Calculated {
        QString column;
        std::function<QVariant(const ReportQuery&)> compute;
    };
    QHash<QString, QVariant> params_;
    QVector<Calculated> calculated_;
    std::function<qint64(const ReportQuery&)> rank_;
    QStringList columns_;
    QHash<QString, int> index_;
    // Names asked for lately, with their positions (see columnIndex()).
    mutable QVector<QPair<QString, int>> namesMet_;
    int selectColumns_ = 0;
    // The statement stays prepared between runs while its text and transaction stay the same.
    std::unique_ptr<data::Statement> statement_;
    QString openedSql_;
    QHash<QString, QVariant> openedParams_;
    int executions_ = 0;
    std::unique_ptr<data::RowStore> store_;
    QVector<const char*> rows_;  // guarded by the run's lock while the fetch runs
    const char* currentRow_ = nullptr;
    // Where each column of the row last read starts.
    mutable QVector<const char*> starts_;
    mutable const char* startsRow_ = nullptr;
    int current_ = -1;
    bool open_ = false;
    ReportRun& run_;
    std::shared_ptr<ReportRun::Piece> fetch_;
    bool done_ = true;
    // The fetch was stopped before the last row.
    bool cut_ = false;
    // Every row has arrived without a failure: rows_ no longer changes and is read without the lock.
    std::atomic<bool> settled_{false};
    mutable std::exception_ptr failure_;
};

}  // namespace quarvo::report
