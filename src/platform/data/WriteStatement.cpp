/*
 * Splits the two plain write forms with one top-level scan. The scan records the positions of
 * words, commas and depth-1 parentheses, stepping over every span that skippedSqlLength reports.
 * parseUpdate and parseInsert slice the original text at those positions, and writeStatementText
 * joins the parts again. writtenParameters collects parameter names from the parsed values, and
 * rowLockStatement turns an update or a delete into a locking select.
 */
#include "platform/data/WriteStatement.h"

#include "platform/data/SqlText.h"

#include <QRegularExpression>

namespace quarvo::data {

namespace {

bool isWordChar(QChar c)
{
    // '_' and '$' count as word characters, so a name containing either is one word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Top-level scan of a statement: the positions of the words and commas outside literals,
// quoted identifiers, comments and parentheses.
struct TopLevel {
    struct Word {
        qsizetype pos;
        QString upper;
    };
    QList<Word> words;
    QList<qsizetype> commas;
    // Only the step from depth 0 to 1 and back is recorded, so the two pairs of an INSERT show up
    // once each, whatever they nest.
    QList<qsizetype> opens, closes;  // parentheses that open or close depth 1
};

TopLevel scanTopLevel(const QString& s)
{
    TopLevel out;
    int depth = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        // A non-zero length marks a span to jump over whole, so no parenthesis, comma or word
        // inside it is counted.
        if (const qsizetype skip = skippedSqlLength(s, i)) {
            i += skip;
            continue;
        }
        const QChar c = s[i];
        if (c == QLatin1Char('(')) {
            if (depth++ == 0)
                out.opens << i;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0)
                out.closes << i;
        } else if (c == QLatin1Char(',') && depth == 0) {
            // Commas inside parentheses, as in COALESCE(a, b), do not split.
            out.commas << i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < s.size() && isWordChar(s[j]))
                ++j;
            // Words inside parentheses are stepped over but not recorded, so a WHERE in a subquery
            // is not taken for the statement's own.
            if (depth == 0)
                out.words.append({i, s.mid(i, j - i).toUpper()});
            i = j;
            continue;
        }
        ++i;
    }
    return out;
}

// Splits `text` at its top-level commas.
QStringList splitTopLevel(const QString& text)
{
    const TopLevel t = scanTopLevel(text);
    QStringList parts;
    qsizetype from = 0;
    // An empty text yields one empty part, not an empty list.
    for (qsizetype comma : t.commas) {
        parts << text.mid(from, comma - from).trimmed();
        from = comma + 1;
    }
    parts << text.mid(from).trimmed();
    return parts;
}

// The top-level '=' of "target = value" (outside literals), -1 when none.
qsizetype assignmentSign(const QString& item)
{
    // Depth is not tracked, and the first '=' outside skipped spans wins: in "a = b = c" the
    // target is "a" and the value "b = c".
    qsizetype i = 0;
    while (i < item.size()) {
        if (const qsizetype skip = skippedSqlLength(item, i)) {
            i += skip;
            continue;
        }
        if (item[i] == QLatin1Char('='))
            return i;
        ++i;
    }
    return -1;
}

std::optional<WriteStatement> parseUpdate(const QString& sql, const TopLevel& t)
{
    // UPDATE <table> SET ... WHERE ...
    if (t.words.size() < 4 || t.words[0].upper != QLatin1String("UPDATE"))
        return std::nullopt;
    qsizetype set = -1, where = -1;
    // WHERE is looked for only after the first SET.
    for (const TopLevel::Word& w : t.words) {
        if (set < 0 && w.upper == QLatin1String("SET"))
            set = w.pos;
        else if (set >= 0 && w.upper == QLatin1String("WHERE")) {
            if (where >= 0)
                return std::nullopt;  // a second top-level WHERE: not a plain update
            where = w.pos;
        }
    }
    if (set < 0 || where < 0)
        return std::nullopt;
    WriteStatement s;
    s.update = true;
    // The offsets step past the keywords: in "UPDATE T SET A = :A WHERE ID = :ID", SET is at 9, so
    // mid(6, 3) gives " T ", trimmed to "T".
    s.table = sql.mid(t.words[0].pos + 6, set - t.words[0].pos - 6).trimmed();
    s.where = sql.mid(where + 5).trimmed();
    for (const QString& item : splitTopLevel(sql.mid(set + 3, where - set - 3))) {
        const qsizetype eq = assignmentSign(item);
        // A single item without '=' rejects the whole statement.
        if (eq < 0)
            return std::nullopt;
        s.targets << item.left(eq).trimmed();
        s.values << item.mid(eq + 1).trimmed();
    }
    if (s.table.isEmpty() || s.where.isEmpty())
        return std::nullopt;
    return s;
}

std::optional<WriteStatement> parseInsert(const QString& sql, const TopLevel& t)
{
    // INSERT INTO <table> ( ... ) VALUES ( ... ), nothing after
    if (t.words.size() < 4 || t.words[0].upper != QLatin1String("INSERT") || t.words[1].upper != QLatin1String("INTO") ||
        t.opens.size() != 2 || t.closes.size() != 2)
        return std::nullopt;
    qsizetype values = -1;
    for (const TopLevel::Word& w : t.words)
        if (w.upper == QLatin1String("VALUES"))
            values = w.pos;
    // VALUES must lie between the first ')' and the second '('; when it is absent, its position -1
    // fails this test.
    if (values < t.closes[0] || values > t.opens[1])
        return std::nullopt;
    // Only a ';' may follow the value list.
    const QString after = sql.mid(t.closes[1] + 1).trimmed();
    if (!after.isEmpty() && after != QLatin1String(";"))
        return std::nullopt;
    WriteStatement s;
    // The table runs from the third word up to the first '(', so "INSERT INTO T (A) VALUES (:A)"
    // gives "T".
    s.table = sql.mid(t.words[2].pos, t.opens[0] - t.words[2].pos).trimmed();
    s.targets = splitTopLevel(sql.mid(t.opens[0] + 1, t.closes[0] - t.opens[0] - 1));
    s.values = splitTopLevel(sql.mid(t.opens[1] + 1, t.closes[1] - t.opens[1] - 1));
    if (s.table.isEmpty() || s.targets.size() != s.values.size())
        return std::nullopt;
    return s;
}

}  // namespace

std::optional<WriteStatement> parseWriteStatement(const QString& sql)
{
    const TopLevel t = scanTopLevel(sql);
    // The update form is tried first, and the insert form only when that fails.
    if (auto s = parseUpdate(sql, t))
        return s;
    return parseInsert(sql, t);
}

QString writeStatementText(const WriteStatement& s)
{
    // The text is rebuilt with single spaces, so the spacing and any comments between the parts of
    // the source text are not kept.
    if (s.update) {
        QStringList items;
        for (int i = 0; i < s.targets.size(); ++i)
            items << s.targets[i] + QStringLiteral(" = ") + s.values[i];
        return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET ") + items.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE ") + s.where;
    }
    return QStringLiteral("INSERT INTO ") + s.table + QStringLiteral(" (") + s.targets.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + s.values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString singleParameter(const QString& value)
{
    // Only a whole ":NAME" matches; ":A + 1" gives an empty result.
    static const QRegularExpression param(QStringLiteral("^:([A-Za-z_][A-Za-z0-9_$]*)$"));
    const QRegularExpressionMatch m = param.match(value.trimmed());
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QStringList writtenParameters(const QString& sql)
{
    QStringList names;
    const auto add = [&names](const QString& text) {
        // Each name is added once, in the order first seen, and names starting with OLD_ are
        // skipped.
        for (const QString& name : toPositional(text).params)
            if (!name.startsWith(QLatin1String("OLD_")) && !names.contains(name))
                names << name;
    };
    // For a plain statement only the values are scanned, so a parameter used only in an update's
    // WHERE is not listed.
    if (const auto s = parseWriteStatement(sql)) {
        for (const QString& value : s->values)
            add(value);
    } else {
        add(sql);
    }
    return names;
}

QString rowLockStatement(const QString& sql)
{
    QString table, where;
    // An update reuses the parsed table and condition.
    if (const auto s = parseWriteStatement(sql); s && s->update) {
        table = s->table;
        where = s->where;
    } else {
        // DELETE FROM <table> WHERE <condition>, with one top-level WHERE.
        const TopLevel t = scanTopLevel(sql);
        if (t.words.size() < 4 || t.words[0].upper != QLatin1String("DELETE") || t.words[1].upper != QLatin1String("FROM"))
            return {};
        qsizetype at = -1;
        for (const TopLevel::Word& w : t.words) {
            if (w.upper != QLatin1String("WHERE"))
                continue;
            if (at >= 0)
                return {};
            at = w.pos;
        }
        if (at < 0)
            return {};
        // The table runs from the third word up to WHERE.
        table = sql.mid(t.words[2].pos, at - t.words[2].pos).trimmed();
        where = sql.mid(at + 5).trimmed();
        // A trailing ';' is chopped so that WITH LOCK follows the condition directly.
        if (where.endsWith(QLatin1Char(';')))
            where.chop(1);
        if (table.isEmpty() || where.isEmpty())
            return {};
    }
    // For example, "DELETE FROM T WHERE ID = :OLD_ID;" becomes "SELECT 1 FROM T WHERE ID = :OLD_ID
    // WITH LOCK".
    return QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + where + QStringLiteral(" WITH LOCK");
}

}  // namespace quarvo::data
