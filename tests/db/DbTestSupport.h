#pragma once

#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace quarvo::test {

// A fresh schema with one SYSDBA connection and a transaction on it.
class SchemaFixture {
public:
    SchemaFixture() : connection_(db_.connect()), transaction_(*connection_) {}

    TempDatabase& db() { return db_; }
    data::Transaction& tx() { return transaction_; }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return data::selectValue(transaction_, sql, params);
    }
    QVariantList row(const QString& sql, const QVariantList& params = {})
    {
        return data::selectRow(transaction_, sql, params);
    }
    qlonglong exec(const QString& sql, const QVariantList& params = {})
    {
        return data::execute(transaction_, sql, params);
    }
    // The key of the row a generator-keyed insert just made (the generator's current value).
    qlonglong current(const QString& generator)
    {
        return value(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator)).toLongLong();
    }

private:
    TempDatabase db_;
    std::unique_ptr<data::Connection> connection_;
    data::Transaction transaction_;
};

}  // namespace quarvo::test
