#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::data {

// A statement with named parameters turned into positional '?' ones.
struct PositionalSql {
    QString sql;          // the text with each :NAME replaced by '?'
    QStringList params;   // the name (upper case, without ':') of each '?', in order
};

// Replaces :NAME parameters by '?'. String literals ('...', with '' inside), quoted identifiers
// ("...") and comments are copied unchanged, so ':' inside them is no parameter; 'NOW' stays
// a literal.
PositionalSql toPositional(const QString& sql);

// Joins WHERE conditions into a select at its top level: into the existing WHERE clause (AND),
// or as a new WHERE before GROUP BY / HAVING / PLAN / ORDER BY / ROWS / FOR UPDATE.
// Subselects, literals and quoted identifiers are skipped when looking for the clauses.
QString addConditions(const QString& select, const QStringList& conditions);

// Replaces (or adds) the top-level ORDER BY of a select; an empty order keeps the select's own.
QString replaceOrderBy(const QString& select, const QString& order);
// The select without its top-level ORDER BY.
QString withoutOrderBy(const QString& select);

// The select reading `columns` (a select list) instead of its own: the text between its leading
// SELECT and its top-level FROM is replaced. Unchanged when it has no top-level FROM.
QString replaceSelectList(const QString& select, const QString& columns);

// The descending form of an order text: "A, B" -> "A DESC, B DESC" (an item already marked
// ASC or DESC is flipped).
QString descendingOrder(const QString& order);

// Length of the string literal, quoted identifier or comment starting at position i of a
// statement (0 when none starts there).
qsizetype skippedSqlLength(const QString& sql, qsizetype i);

// Calls `visit` with the start and end of each word (a run of letters, digits, '_' and '$') at
// the top level of a statement: outside literals, quoted names, comments and parentheses. Stops
// when `visit` returns true.
void forEachTopLevelWord(const QString& sql, const std::function<bool(qsizetype start, qsizetype end)>& visit);

// Quotes an identifier for SQL text ("NAME", embedded quotes doubled).
QString quoteIdentifier(const QString& name);
// Quotes a string literal for SQL text ('text', embedded quotes doubled).
QString quoteLiteral(const QString& text);

}  // namespace quarvo::data
