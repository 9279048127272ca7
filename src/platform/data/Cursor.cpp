/*
 * Turns statement text with named parameters into positional SQL once, in setSql, keeps parameter
 * values by upper-cased name, and builds the Statement only when it is first executed, tied to the
 * current transaction. Calls go setSql, then setParam, then execute or open, then next and value.
 * Changing the text or the transaction closes the cursor and drops the statement, so the next
 * execute prepares again. eof_ decides whether value() reads the current row or gives null.
 */
#include "platform/data/Cursor.h"

#include "platform/data/DbError.h"
#include "platform/data/SqlText.h"
#include "platform/data/Transaction.h"

namespace quarvo::data {

Cursor::Cursor(Transaction& transaction) : transaction_(&transaction) {}

Cursor::~Cursor() = default;

Transaction& Cursor::transaction() const
{
    return *transaction_;
}

void Cursor::setTransaction(Transaction& transaction)
{
    close();
    // Dropped as well as closed, because a statement belongs to the transaction it was prepared
    // on.
    statement_.reset();
    transaction_ = &transaction;
}

void Cursor::setSql(const QString& sql)
{
    close();
    statement_.reset();
    sql_ = sql;
    const PositionalSql p = toPositional(sql);
    positionalSql_ = p.sql;
    order_ = p.params;
    // Values set for the previous text are dropped; a name that is never set later binds as a null
    // QVariant.
    params_.clear();
}

QStringList Cursor::paramNames() const
{
    QStringList names;
    // Duplicates are skipped, so an order of X, Y, X gives the names X, Y.
    for (const QString& n : order_)
        if (!names.contains(n))
            names << n;
    return names;
}

void Cursor::setParam(const QString& name, const QVariant& value)
{
    // Stored under the upper-cased name, so setParam("id") and setParam("ID") set the same value.
    params_[name.toUpper()] = value;
}

void Cursor::prepareIfNeeded()
{
    if (sql_.trimmed().isEmpty())
        throw DbError::local(QStringLiteral("The cursor has no statement"));
    // Prepares again when there is no statement, when it is not prepared, or when it belongs to
    // another transaction than the one set now.
    if (!statement_ || !statement_->prepared() || &statement_->transaction() != transaction_) {
        statement_ = std::make_unique<Statement>(*transaction_);
        statement_->prepare(positionalSql_);
        statement_->setParamNames(order_);
    }
}

void Cursor::execute()
{
    prepareIfNeeded();
    QVariantList values;
    // One value per '?', so a name used twice in the text is bound at both places.
    for (const QString& n : order_)
        values << params_.value(n);
    eof_ = false;
    statement_->execute(values);
    // Runs only when execute returned; if the statement throws, the callback is skipped.
    if (afterExecute)
        afterExecute(*this);
}

bool Cursor::open()
{
    execute();
    return next();
}

bool Cursor::next()
{
    // With no statement, or one left without an open result (a non-select, or after close), next
    // reports the end and sets eof_.
    if (!statement_ || !statement_->open()) {
        eof_ = true;
        return false;
    }
    eof_ = !statement_->fetch();
    return !eof_;
}

void Cursor::close()
{
    if (statement_)
        statement_->close();
    eof_ = true;
}

bool Cursor::isOpen() const
{
    return statement_ && statement_->open();
}

QVariant Cursor::value(const QString& column) const
{
    if (!statement_)
        return {};
    const int i = statement_->columnIndex(column);
    // An unknown column throws even at the end; a known column at the end gives null.
    if (i < 0)
        throw DbError::local(QStringLiteral("Field %1 not found").arg(column));
    return eof_ ? QVariant() : statement_->value(i);
}

QVariant Cursor::value(int column) const
{
    return statement_ && !eof_ ? statement_->value(column) : QVariant();
}

int Cursor::columnCount() const
{
    return statement_ ? statement_->columns().size() : 0;
}

QString Cursor::columnName(int column) const
{
    // An index out of range gives an empty name rather than failing.
    return statement_ ? statement_->columns().value(column).name : QString();
}

qlonglong Cursor::affectedRows() const
{
    return statement_ ? statement_->affectedRows() : 0;
}

}  // namespace quarvo::data
