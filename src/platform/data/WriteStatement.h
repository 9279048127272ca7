#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quarvo::data {

// An UPDATE or INSERT statement of the plain forms the datasets use, split into its parts:
//   UPDATE <table> SET <target> = <value>, ... WHERE <condition>
//   INSERT INTO <table> (<target>, ...) VALUES (<value>, ...)
// Literals, quoted identifiers, comments and parenthesised expressions are kept whole.
struct WriteStatement {
    bool update = false;
    QString table;
    QStringList targets;  // written columns, as written in the statement
    QStringList values;   // the value of each target, trimmed
    QString where;        // update: the condition after WHERE
};

// The parts of `sql`, or nothing when it is not one of the two plain forms.
std::optional<WriteStatement> parseWriteStatement(const QString& sql);
// The statement text of the parts.
QString writeStatementText(const WriteStatement& statement);

// The name (upper case) when `value` is exactly one :NAME parameter, otherwise empty.
QString singleParameter(const QString& value);

// The parameters (upper case, without ':') whose values the statement writes: those of the SET
// values of an update or the VALUES of an insert, :OLD_ ones excepted. For a statement of
// another form, every parameter that is not :OLD_.
QStringList writtenParameters(const QString& sql);

// The statement that locks the row an update or delete would change, with its own condition:
// "SELECT 1 FROM <table> WHERE <condition> WITH LOCK". Empty when `sql` is neither a plain
// update nor a plain delete.
QString rowLockStatement(const QString& sql);

}  // namespace quarvo::data
