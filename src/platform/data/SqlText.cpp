/*
 * Scans SQL text one character at a time and steps over string literals, quoted identifiers and
 * comments with skippedSqlLength, so nothing inside them is taken for syntax. forEachTopLevelWord
 * also tracks parenthesis depth so that it reports only words outside subselects. topLevelClauses
 * filters those words down to clause keywords. addConditions and cutAtOrderBy use the keyword
 * positions as cut points and splice new text in there, and replaceSelectList does the same with
 * the position of FROM. toPositional makes its own pass with the same skipping.
 */
#include "platform/data/SqlText.h"

#include <QRegularExpression>

namespace quarvo::data {

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

}  // namespace

// i must lie inside s, since s[i] is read unchecked. Trace for 'it''s' at i = 0: the quote at 3 is
// followed by another, so j jumps to 5, and the quote at 6 ends it, giving 7. An unterminated
// literal runs to the end of the text.
qsizetype skippedSqlLength(const QString& s, qsizetype i)
{
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) {
                    j += 2;  // doubled quote inside
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return s.size() - i;
    }
    // A line comment stops before its newline, which the caller then reads as plain text.
    if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return (end < 0 ? s.size() : end) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return (end < 0 ? s.size() : end + 2) - i;
    }
    return 0;
}

// Inside parentheses every character is still walked so that depth stays right; only the visit is
// held back there. A run that starts with a digit, such as 10 in ROWS 10, is reported as a word
// too.
void forEachTopLevelWord(const QString& sql, const std::function<bool(qsizetype start, qsizetype end)>& visit)
{
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype skip = skippedSqlLength(sql, i)) {
            i += skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (isIdentChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && isIdentChar(sql[j]))
                ++j;
            if (depth == 0 && visit(i, j))
                return;
            // The whole run is skipped even when it is not visited, so the tail of a word is never
            // taken for a word of its own.
            i = j;
            continue;
        }
        ++i;
    }
}

namespace {

// A keyword of the top level of a select (depth 0, outside literals).
struct Clause {
    qsizetype pos;
    QString word;  // upper case: WHERE, GROUP, HAVING, PLAN, ORDER, ROWS, FOR, UNION
};

// Keywords come back in text order, so a select with two branches joined by UNION can list WHERE
// twice.
QList<Clause> topLevelClauses(const QString& s)
{
    static const QStringList words = {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                      QStringLiteral("PLAN"),  QStringLiteral("ORDER"), QStringLiteral("ROWS"),
                                      QStringLiteral("FOR"),   QStringLiteral("UNION")};
    QList<Clause> out;
    forEachTopLevelWord(s, [&](qsizetype start, qsizetype end) {
        const QString word = s.mid(start, end - start).toUpper();
        if (words.contains(word))
            out.append({start, word});
        return false;
    });
    return out;
}

}  // namespace

// A colon counts only when an identifier character follows it and none precedes it, so in X:Y
// nothing is replaced. Trace: WHERE ID = :id OR P = :Id becomes WHERE ID = ? OR P = ? with params
// ID, ID, because a repeated name is listed once per '?'.
PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype skip = skippedSqlLength(sql, i)) {
            out.sql += sql.mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(':') && i + 1 < sql.size() && isIdentChar(sql[i + 1]) &&
            (i == 0 || !isIdentChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < sql.size() && isIdentChar(sql[j]))
                ++j;
            out.params.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

// Each condition is trimmed and parenthesized before the AND join, so an OR inside it stays
// inside. The loop keeps the first WHERE and stops at the first other clause after it, which is
// where the new text goes; with UNION that point is the end of the first branch. Trace: SELECT *
// FROM T ORDER BY A with X = 1 gives SELECT * FROM T WHERE (X = 1) ORDER BY A.
QString addConditions(const QString& select, const QStringList& conditions)
{
    if (conditions.isEmpty())
        return select;
    QStringList wrapped;
    for (const QString& c : conditions)
        wrapped << QLatin1Char('(') + c.trimmed() + QLatin1Char(')');
    const QString joined = wrapped.join(QStringLiteral(" AND "));

    const QList<Clause> clauses = topLevelClauses(select);
    qsizetype wherePos = -1;
    qsizetype endPos = select.size();
    for (const Clause& c : clauses) {
        if (c.word == QLatin1String("WHERE") && wherePos < 0) {
            wherePos = c.pos;
        } else if (c.word != QLatin1String("WHERE") && c.pos > wherePos) {
            endPos = c.pos;
            break;
        }
    }
    // Strip trailing blanks and a final ';' from the part before the insertion point.
    QString head = select.left(endPos);
    QString tail = select.mid(endPos);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    if (wherePos < 0)
        return head + QStringLiteral(" WHERE ") + joined + (tail.isEmpty() ? QString() : QStringLiteral(" ") + tail);
    // Wrap the statement's own condition so that an OR in it cannot swallow ours.
    const qsizetype condStart = wherePos + 5;
    const QString own = head.mid(condStart).trimmed();
    return head.left(wherePos) + QStringLiteral("WHERE (") + own + QStringLiteral(") AND ") + joined +
           (tail.isEmpty() ? QString() : QStringLiteral(" ") + tail);
}

namespace {
// A select cut around its top-level ORDER BY clause: the text before it and what follows it
// (ROWS, FOR UPDATE); without one, cut where it would go.
struct OrderCut {
    QString head;
    QString tail;
};
// The head stops at the first top-level ORDER, or otherwise at ROWS or FOR; the tail starts at
// ROWS or FOR. Trace: SELECT A FROM T ORDER BY A ROWS 10 gives the head SELECT A FROM T and the
// tail ROWS 10.
OrderCut cutAtOrderBy(const QString& select)
{
    qsizetype orderPos = -1;
    qsizetype endPos = select.size();
    for (const Clause& c : topLevelClauses(select)) {
        if (c.word == QLatin1String("ORDER") && orderPos < 0)
            orderPos = c.pos;
        else if (c.word == QLatin1String("ROWS") || c.word == QLatin1String("FOR")) {
            endPos = c.pos;
            break;
        }
    }
    QString head = select.left(orderPos >= 0 ? orderPos : endPos);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return {head, select.mid(endPos).trimmed()};
}
}  // namespace

// With the select above and the order B, the result is SELECT A FROM T ORDER BY B ROWS 10.
QString replaceOrderBy(const QString& select, const QString& order)
{
    if (order.trimmed().isEmpty())
        return select;
    const OrderCut cut = cutAtOrderBy(select);
    return cut.head + QStringLiteral(" ORDER BY ") + order.trimmed() + (cut.tail.isEmpty() ? QString() : QStringLiteral(" ") + cut.tail);
}

// The same select comes back as SELECT A FROM T ROWS 10.
QString withoutOrderBy(const QString& select)
{
    const OrderCut cut = cutAtOrderBy(select);
    return cut.tail.isEmpty() ? cut.head : cut.head + QStringLiteral(" ") + cut.tail;
}

// The select is returned unchanged when it does not start with SELECT or has no top-level FROM. A
// FROM inside a subselect of the list is at depth 1 and is passed over: SELECT A, (SELECT MAX(X)
// FROM U) FROM T with COUNT(*) gives SELECT COUNT(*) FROM T.
QString replaceSelectList(const QString& select, const QString& columns)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto start = head.match(select);
    if (!start.hasMatch())
        return select;
    qsizetype from = -1;
    forEachTopLevelWord(select, [&](qsizetype wordStart, qsizetype wordEnd) {
        if (wordStart < start.capturedEnd()
            || select.mid(wordStart, wordEnd - wordStart).compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0)
            return false;
        from = wordStart;
        return true;
    });
    if (from < 0)
        return select;
    return select.left(start.capturedEnd()) + QLatin1Char(' ') + columns.trimmed() + QLatin1Char(' ') + select.mid(from);
}

// Items are split at every comma. The direction pattern needs a blank before it and matches only
// at the end of the item. Trace: A ASC, B DESCENDING, C gives A DESC, B, C DESC.
QString descendingOrder(const QString& order)
{
    QStringList items;
    for (QString item : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        item = item.trimmed();
        static const QRegularExpression dir(QStringLiteral("\\s+(ASC|DESC)(ENDING)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = dir.match(item);
        if (m.hasMatch()) {
            const bool wasDesc = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            item = item.left(m.capturedStart()) + (wasDesc ? QString() : QStringLiteral(" DESC"));
        } else {
            item += QStringLiteral(" DESC");
        }
        items << item;
    }
    return items.join(QStringLiteral(", "));
}

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Trace: it's becomes 'it''s'.
QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

}  // namespace quarvo::data
