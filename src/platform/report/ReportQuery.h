#pragma once

#include "platform/report/ReportData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace quarvo::data {
class Cursor;
class Transaction;
}

namespace quarvo::report {

// A read-only query of a report. Its statement is a list of lines (a command may append
// further lines before opening it); values are bound to named parameters (:NAME). open()
// runs it in its transaction and fetches every row into memory, so that the report can walk
// the rows by position. Calculated columns are computed once per row as it arrives.
class ReportQuery : public ReportData {
public:
    explicit ReportQuery(QString name = {}, data::Transaction* transaction = nullptr);
    ~ReportQuery() override;

    QString name;
    data::Transaction* transaction = nullptr;

    // The statement's lines; sql() joins them with line breaks.
    QStringList lines;
    void setSql(const QString& text) { lines = QStringList{text}; }
    void addLine(const QString& line) { lines.append(line); }
    QString sql() const { return lines.join(QLatin1Char('\n')); }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    // A column computed from the row's other values (read through value()).
    void addCalculated(const QString& column, std::function<QVariant(const ReportQuery&)> compute);

    // Runs the statement and fetches every row; the query then stands on its first row.
    // Throws data::DbError on a database failure.
    void open();
    // Opens the query unless it is already open with the same statement and parameter values,
    // so that a detail following its master's current row re-reads only when the values it
    // takes from that row change. Returns true when the statement ran.
    bool openIfChanged();
    void close();
    // How often the statement has run (open() and openIfChanged() that ran it).
    int executions() const { return executions_; }
    bool isOpen() const { return open_; }
    bool isEmpty() const { return rows_.isEmpty(); }

    bool first() override;
    bool next() override;
    int rowCount() const override { return rows_.size(); }
    int currentRow() const override { return current_; }
    bool seek(int row) override;

    // Column names in order (select columns, then calculated ones), upper case.
    QStringList columnNames() const { return columns_; }

protected:
    QVariant readValue(const QString& column) const override;
    QStringList columns() const override { return columns_; }

private:
    struct Calculated {
        QString column;
        std::function<QVariant(const ReportQuery&)> compute;
    };
    QHash<QString, QVariant> params_;
    // The statement stays prepared between runs while its text and transaction stay the same.
    std::unique_ptr<data::Cursor> cursor_;
    QString openedSql_;
    QHash<QString, QVariant> openedParams_;
    int executions_ = 0;
    QVector<Calculated> calculated_;
    QStringList columns_;
    QHash<QString, int> index_;
    QVector<QVariantList> rows_;
    int current_ = -1;
    bool open_ = false;
};

}  // namespace quarvo::report
