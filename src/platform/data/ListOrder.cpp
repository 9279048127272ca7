#include "platform/data/ListOrder.h"

#include "platform/data/SqlText.h"

#include <QRegularExpression>

namespace quarvo::data {

namespace {

const QString kTrue = QStringLiteral("1 = 1");
const QString kFalse = QStringLiteral("1 = 0");

// The items of an order text at its top level (commas inside parentheses do not split).
QStringList orderItems(const QString& order)
{
    QStringList items;
    int depth = 0;
    QString item;
    for (qsizetype i = 0; i < order.size();) {
        if (const qsizetype skip = skippedSqlLength(order, i)) {
            item += order.mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = order[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
        ++i;
    }
    if (!item.trimmed().isEmpty())
        items << item.trimmed();
    return items;
}

// An identifier as the server stores it: quoted ones as written, others in upper case.
QString identifierName(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t.toUpper();
}

QString orOf(const QString& a, const QString& b)
{
    if (a == kTrue || b == kTrue)
        return kTrue;
    if (a == kFalse)
        return b;
    if (b == kFalse)
        return a;
    return QLatin1Char('(') + a + QStringLiteral(" OR ") + b + QLatin1Char(')');
}

QString andOf(const QString& a, const QString& b)
{
    if (a == kFalse || b == kFalse)
        return kFalse;
    if (a == kTrue)
        return b;
    if (b == kTrue)
        return a;
    return QLatin1Char('(') + a + QStringLiteral(" AND ") + b + QLatin1Char(')');
}

}  // namespace

QString ListOrder::columnExpression(const ColumnInfo& column)
{
    if (column.field.isEmpty() || column.relation.isEmpty())
        return {};
    return quoteIdentifier(column.relation) + QLatin1Char('.') + quoteIdentifier(column.field);
}

QString ListOrder::orderByOf(const QString& select)
{
    qsizetype orderStart = -1;
    qsizetype end = select.size();
    forEachTopLevelWord(select, [&](qsizetype wordStart, qsizetype wordEnd) {
        const QString word = select.mid(wordStart, wordEnd - wordStart).toUpper();
        if (word == QLatin1String("ORDER") && orderStart < 0) {
            static const QRegularExpression by(QStringLiteral("^\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
            if (const auto m = by.match(select.mid(wordEnd)); m.hasMatch())
                orderStart = wordEnd + m.capturedLength();
        } else if (orderStart >= 0 && wordStart >= orderStart
                   && (word == QLatin1String("ROWS") || word == QLatin1String("FOR") || word == QLatin1String("OFFSET")
                       || word == QLatin1String("FETCH"))) {
            end = wordStart;
            return true;
        }
        return false;
    });
    return orderStart < 0 ? QString() : select.mid(orderStart, end - orderStart).trimmed();
}

bool ListOrder::canNarrow(const QString& select)
{
    // Words that change which rows a select gives beyond its WHERE clause. Looked for outside
    // literals and subselects only.
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+(DISTINCT|FIRST|SKIP)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (head.match(select).hasMatch())
        return false;
    static const QStringList widening = {QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
                                         QStringLiteral("ROWS"),  QStringLiteral("OFFSET"), QStringLiteral("FETCH"),
                                         QStringLiteral("DISTINCT")};
    bool narrowable = true;
    forEachTopLevelWord(select, [&](qsizetype wordStart, qsizetype wordEnd) {
        narrowable = !widening.contains(select.mid(wordStart, wordEnd - wordStart).toUpper());
        return !narrowable;
    });
    return narrowable;
}

std::optional<ListOrder> ListOrder::of(const QString& order, const QVector<ColumnInfo>& columns)
{
    static const QRegularExpression termPattern(
        QStringLiteral("^(\\d+|(?:\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)(?:\\.(?:\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*))?)"
                       "(?:\\s+(ASC|ASCENDING|DESC|DESCENDING))?$"),
        QRegularExpression::CaseInsensitiveOption);
    ListOrder out;
    const QStringList items = orderItems(order);
    if (items.isEmpty())
        return std::nullopt;
    for (const QString& item : items) {
        const auto m = termPattern.match(item);
        if (!m.hasMatch())
            return std::nullopt;  // an expression, COLLATE or NULLS FIRST/LAST: not taken
        Term term;
        term.descending = m.captured(2).startsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
        const QString what = m.captured(1);
        bool isPosition = false;
        const int position = what.toInt(&isPosition);
        if (isPosition) {
            if (position < 1 || position > columns.size())
                return std::nullopt;
            term.column = position - 1;
        } else {
            // A name: the select column of that name, else the one reading that table column.
            const QString name = identifierName(what.section(QLatin1Char('.'), -1));
            for (int c = 0; c < columns.size() && term.column < 0; ++c)
                if (columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                    term.column = c;
            for (int c = 0; c < columns.size() && term.column < 0; ++c)
                if (columns[c].field.compare(name, Qt::CaseInsensitive) == 0)
                    term.column = c;
            if (term.column < 0)
                return std::nullopt;
        }
        term.expression = columnExpression(columns[term.column]);
        term.nullable = columns[term.column].nullable;
        if (term.expression.isEmpty())
            return std::nullopt;
        out.terms_ << term;
    }
    return out;
}

QString ListOrder::chain(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                         bool includeGroup, bool firstNulls) const
{
    // Built from the last term back: rest = the condition over the terms after this one.
    QString rest = includeGroup ? kTrue : kFalse;
    for (qsizetype i = terms_.size() - 1; i >= 0; --i) {
        const Term& t = terms_[i];
        const QVariant v = values.value(i);
        const QString x = t.expression;
        const QString p = QLatin1Char(':') + prefix + QString::number(i);
        if (!v.isNull())
            params.insert(prefix + QString::number(i), v);
        // Nulls come first in an ascending order and last in a descending one; a column that
        // holds none needs no condition for them.
        const bool nulls = t.nullable && (i != 0 || firstNulls);
        const QString orNull = nulls ? QStringLiteral(" OR ") + x + QStringLiteral(" IS NULL") : QString();
        QString after, before, equal;
        if (v.isNull()) {
            equal = x + QStringLiteral(" IS NULL");
            after = t.descending ? kFalse : x + QStringLiteral(" IS NOT NULL");
            before = t.descending ? x + QStringLiteral(" IS NOT NULL") : kFalse;
        } else {
            equal = x + QStringLiteral(" = ") + p;
            after = t.descending ? QLatin1Char('(') + x + QStringLiteral(" < ") + p + orNull + QLatin1Char(')')
                                 : x + QStringLiteral(" > ") + p;
            before = t.descending ? x + QStringLiteral(" > ") + p
                                  : QLatin1Char('(') + x + QStringLiteral(" < ") + p + orNull + QLatin1Char(')');
        }
        const QString beyond = includeGroup ? after : before;
        if (rest == kTrue && v.isNull() && !t.descending) {
            rest = kTrue;  // nulls come first going up: every row is in the group or after it
            continue;
        }
        if (rest == kTrue && !v.isNull()) {
            // Group or beyond it in one comparison, which the server can serve from an index.
            rest = t.descending ? QLatin1Char('(') + x + QStringLiteral(" <= ") + p + orNull + QLatin1Char(')')
                                : x + QStringLiteral(" >= ") + p;
            continue;
        }
        rest = orOf(beyond, andOf(equal, rest));
        // With later terms, the first term's bound on its own lets the server start from an
        // index (an "or" over the terms alone makes it read the rows by each term and sort
        // them). Going towards the nulls the bound would leave them out: it is given only when
        // they are not asked for.
        if (i == 0 && terms_.size() > 1 && !v.isNull() && rest != kFalse && rest != kTrue) {
            const bool upwards = includeGroup == t.descending;  // towards smaller values
            if (!upwards)
                rest = andOf(x + QStringLiteral(" >= ") + p, rest);
            else if (!nulls)
                rest = andOf(x + QStringLiteral(" <= ") + p, rest);
        }
    }
    return rest;
}

QString ListOrder::atOrAfter(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                             bool firstNulls) const
{
    return chain(values, prefix, params, true, firstNulls);
}

QString ListOrder::before(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                          bool firstNulls) const
{
    return chain(values, prefix, params, false, firstNulls);
}

}  // namespace quarvo::data
