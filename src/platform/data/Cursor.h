#pragma once

#include "platform/data/Statement.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

namespace quarvo::data {

class Transaction;

// One statement executed on demand, with named parameters (:NAME, bound by value; ':' inside
// string literals and quoted identifiers is not a parameter). open() runs a select and moves to
// its first row; execute() runs any statement (a select's rows are then read with next()).
class Cursor {
public:
    explicit Cursor(Transaction& transaction);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Transaction& transaction() const;
    void setTransaction(Transaction& transaction);

    // Setting the text closes the cursor and forgets the parameter values.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Parameter names in order of first appearance (upper case).
    QStringList paramNames() const;
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    // Runs the statement; a select is left open before its first row.
    void execute();
    // Runs a select and moves to its first row; returns false when there is none.
    bool open();
    // Moves to the next row; false at the end.
    bool next();
    void close();
    bool isOpen() const;
    bool eof() const { return eof_; }

    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    qlonglong affectedRows() const;

    // Called after each execute()/open().
    std::function<void(Cursor&)> afterExecute;

private:
    void prepareIfNeeded();
    Transaction* transaction_;
    QString sql_;
    QString positionalSql_;
    QStringList order_;  // parameter name of each '?', in order
    QHash<QString, QVariant> params_;
    std::unique_ptr<Statement> statement_;
    bool eof_ = true;
};

}  // namespace quarvo::data
