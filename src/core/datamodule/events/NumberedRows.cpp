/*
 * Gives detail rows a number within their master and keeps that number unique. Five static rules
 * name the table, columns and words for each kind of row. highestNumberInUse combines the other
 * held rows, the stored rows and, for saw-log lines, the stone already made. numberNewRow takes
 * one above that, while refuseRepeatedNumber checks before post through holderOf.
 * renumberAfterRepeat handles the database's unique-index refusal, and firstRepeatedNumber scans a
 * log's stored lines. The "numberGiven" property on the list, set only by giveNumber, tells a
 * program-given number from a typed one.
 */
#include "core/datamodule/events/NumberedRows.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"

namespace quarvo::core::events {

using data::LiveQuery;

const NumberedRows& estimateItemNumbers()
{
    // A static local is built on first call, so the returned reference stays valid for the
    // program's life.
    static const NumberedRows rule{"TBLESTITEM", "ITEMNO", "LINKTOJS", "UQ_TBLESTITEM_ITEMNO", "item", "estimate"};
    return rule;
}

const NumberedRows& scheduleItemNumbers()
{
    static const NumberedRows rule{"TBLJSITEM", "ITEMNO", "LINKTOJS", "UQ_TBLJSITEM_ITEMNO", "item", "schedule"};
    return rule;
}

const NumberedRows& productLineNumbers()
{
    static const NumberedRows rule{"TBLPRODUCTITEMS", "SMALLPRODIND",   "LINKTOPRODUCT",
                                   "UQ_TBLPRODUCTITEMS_LINENO", "cost line", "product"};
    return rule;
}

const NumberedRows& slabLineNumbers()
{
    // The thirteen values follow the struct's field order, including the made-stone and master
    // fields.
    static const NumberedRows rule{"TBLGSLIST", "GSNO",     "LINKTOBLOCK", "UQ_TBLGSLIST_GSNO", "slab line",
                                   "block",     "TBLSLAB",  "SMALLSLABNO", "SLABNO",            "slab",
                                   "TBLBLOCK",  "BLOCKIND", "BLOCKNO"};
    return rule;
}

const NumberedRows& billetLineNumbers()
{
    static const NumberedRows rule{"TBLBSLIST", "BSNO",    "LINKTOSLAB",  "UQ_TBLBSLIST_BSNO", "billet line",
                                   "slab",      "TBLITEM", "SMALLITEMNO", "ITEMNO",            "billet",
                                   "TBLSLAB",   "SLABIND", "SLABNO"};
    return rule;
}

namespace {

// The number the program gave the row being inserted, kept on its list.
const char* const kNumberGiven = "numberGiven";

QString text(const char* s)
{
    return QString::fromLatin1(s);
}

int numberOf(const QVariant& value)
{
    // A null number counts as 0, so a master with no numbered rows gives a highest of 0 and its
    // first row gets 1.
    return value.isNull() ? 0 : value.toInt();
}

QString keyColumn(const LiveQuery& rows)
{
    // Only the first key column is used. When the list has none, the stored-row queries do not
    // leave this row's stored copy out.
    return rows.keyColumns().isEmpty() ? QString() : rows.keyColumns().first();
}

// The numbers of the rows held in the list, the current row left out.
QList<int> heldNumbers(const LiveQuery& rows, const NumberedRows& rule)
{
    QList<int> numbers;
    const int column = rows.columnIndex(text(rule.numberColumn));
    if (column < 0)
        return numbers;
    for (int row = 0; row < rows.rowCount(); ++row)
        if (row != rows.currentRow())
            numbers << numberOf(rows.value(row, column));
    return numbers;
}

// Who already has number `n` under the current row's master, as a refusal names it; empty when
// no one. The stored rows are read as the list's transaction sees them.
QString holderOf(const LiveQuery& rows, const NumberedRows& rule, int n)
{
    const QString another = QStringLiteral("another %1 of this %2").arg(text(rule.rowNoun), text(rule.masterNoun));
    // Held rows are checked first, with no query needed.
    if (heldNumbers(rows, rule).contains(n))
        return another;
    const QVariant link = rows.value(text(rule.linkColumn));
    // Without a master link only held rows can clash.
    if (link.isNull())
        return {};
    const QString key = keyColumn(rows);
    QString stored = QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                         .arg(text(rule.table), text(rule.linkColumn), text(rule.numberColumn));
    QVariantList params{link, n};
    if (!key.isEmpty()) {
        // IS DISTINCT FROM with a null key, as on an unsaved row, leaves out no row, whereas <>
        // would compare to unknown and drop every row.
        stored += QStringLiteral(" AND %1 IS DISTINCT FROM ?").arg(key);
        params << rows.value(key);
    }
    if (!data::selectRow(rows.transaction(), stored, params).isEmpty())
        return another;
    if (!rule.madeTable)
        return {};
    // Stone made earlier from the same master with this number. COALESCE turns a null name into an
    // empty text.
    const QVariantList made = data::selectRow(
        rows.transaction(),
        QStringLiteral("SELECT FIRST 1 COALESCE(%1, '') FROM %2 WHERE %3 = ? AND %4 = ?")
            .arg(text(rule.madeName), text(rule.madeTable), text(rule.linkColumn), text(rule.madeNumber)),
        {link, n});
    if (made.isEmpty())
        return {};
    // Example: "slab <name>, made from this block before".
    return QStringLiteral("%1 %2, made from this %3 before")
        .arg(text(rule.madeNoun), made.first().toString().trimmed(), text(rule.masterNoun));
}

void giveNumber(LiveQuery& rows, const NumberedRows& rule, int n)
{
    rows.setValue(text(rule.numberColumn), n);
    // Kept on the list object, so it covers the row being inserted. A number the user types later
    // differs from it.
    rows.setProperty(kNumberGiven, n);
}

bool numberWasGiven(const LiveQuery& rows, int n)
{
    const QVariant given = rows.property(kNumberGiven);
    // An invalid property means no number was given, so the result is false.
    return given.isValid() && given.toInt() == n;
}

// The refusal of a number another row has: the same words whoever has it.
QString numberTakenText(const NumberedRows& rule, int n, const QString& holder)
{
    QString row = text(rule.rowNoun);
    // Example: for rule "slab line", n 4 and another slab line as holder, this gives "Slab line
    // number 4 is taken by another slab line of this block. Give this slab line another number."
    row[0] = row[0].toUpper();
    return QStringLiteral("%1 number %2 is taken by %3. Give this %4 another number.")
        .arg(row, QString::number(n), holder, text(rule.rowNoun));
}

}  // namespace

int highestNumberInUse(const LiveQuery& rows, const NumberedRows& rule)
{
    int highest = 0;
    for (int n : heldNumbers(rows, rule))
        highest = qMax(highest, n);
    const QVariant link = rows.value(text(rule.linkColumn));
    if (link.isNull())
        return highest;
    const QString key = keyColumn(rows);
    // A derived table holds the stored MAX and, for saw logs, the made stone's MAX. The outer MAX
    // takes the larger, and it is NULL, read as 0, when neither has rows.
    QString sql = QStringLiteral("SELECT MAX(N) FROM (SELECT MAX(%1) AS N FROM %2 WHERE %3 = ?")
                      .arg(text(rule.numberColumn), text(rule.table), text(rule.linkColumn));
    QVariantList params{link};
    if (!key.isEmpty()) {
        sql += QStringLiteral(" AND %1 IS DISTINCT FROM ?").arg(key);
        params << rows.value(key);
    }
    if (rule.madeTable) {
        sql += QStringLiteral(" UNION ALL SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                   .arg(text(rule.madeNumber), text(rule.madeTable), text(rule.linkColumn));
        params << link;
    }
    sql += QLatin1Char(')');
    // Example: held 3, stored 5 and made 8 give 8, so the next row gets 9.
    return qMax(highest, numberOf(data::selectValue(rows.transaction(), sql, params)));
}

void numberNewRow(LiveQuery& rows, const NumberedRows& rule)
{
    giveNumber(rows, rule, highestNumberInUse(rows, rule) + 1);
}

void refuseRepeatedNumber(LiveQuery& rows, const NumberedRows& rule)
{
    const QString column = text(rule.numberColumn);
    const bool inserting = rows.state() == data::DatasetState::Insert;
    // An edited row whose number is unchanged is not checked again.
    if (!inserting && !rows.isModified(column))
        return;
    const int n = numberOf(rows.value(column));
    if (n <= 0)
        return;  // no number yet: the saw-log submission refuses such a line
    const QString holder = holderOf(rows, rule, n);
    if (holder.isEmpty())
        return;
    // A number the program gave that someone took meanwhile is replaced silently. A typed number
    // falls through to the refusal.
    if (inserting && numberWasGiven(rows, n)) {
        // The new highest now includes the holder, so the row moves past it.
        numberNewRow(rows, rule);
        return;
    }
    throw data::DbError::refusal(numberTakenText(rule, n, holder));
}

bool renumberAfterRepeat(LiveQuery& rows, const NumberedRows& rule, const data::DbError& refusal)
{
    // Only a refusal whose message names this rule's index is handled here; the match ignores
    // case.
    if (!refusal.message().contains(text(rule.uniqueIndex), Qt::CaseInsensitive))
        return false;
    // The next try uses one above both n and the highest in use, because the unsaved holder is not
    // among the rows read. For example, n 9 with a highest of 6 gives 10.
    const int n = numberOf(rows.value(text(rule.numberColumn)));
    // The row holding it is another user's and unsaved, so it is not among those read.
    if (!numberWasGiven(rows, n))
        throw data::DbError::refusal(numberTakenText(
            rule, n,
            QStringLiteral("a %1 of this %2 that another user has not saved yet").arg(text(rule.rowNoun),
                                                                                      text(rule.masterNoun))));
    // A number the program gave moves on: the next number after this one is tried.
    giveNumber(rows, rule, qMax(highestNumberInUse(rows, rule), n) + 1);
    // True tells the caller to write the row again with the new number.
    return true;
}

std::optional<RepeatedNumber> firstRepeatedNumber(data::Transaction& transaction, const NumberedRows& rule,
                                                  const QVariant& link)
{
    const QString number = text(rule.numberColumn);
    const QString linkColumn = text(rule.linkColumn);
    // Groups the log's stored lines by number, skipping nulls, and returns the lowest number held
    // by more than one line.
    const QVariantList shared = data::selectRow(
        transaction,
        QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = ? AND %1 IS NOT NULL GROUP BY %1 HAVING COUNT(*) > 1 "
                       "ORDER BY %1")
            .arg(number, text(rule.table), linkColumn),
        {link});
    // An empty name marks two lines of the log sharing the number.
    if (!shared.isEmpty())
        return RepeatedNumber{shared.first().toInt(), QString()};
    if (!rule.madeTable)
        return std::nullopt;
    // The name a line's stone would take: the master's name, a slash and the line's number.
    const QString lineStoneName =
        QStringLiteral("(SELECT TRIM(%1) FROM %2 WHERE %3 = L.%4) || '/' || L.%5")
            .arg(text(rule.masterName), text(rule.masterTable), text(rule.masterKey), linkColumn, number);
    // Joins each line to made stone of the same master whose number matches, or whose trimmed name
    // equals the line's would-be name ignoring case. It takes the lowest such line number.
    const QVariantList made = data::selectRow(
        transaction,
        QStringLiteral("SELECT FIRST 1 L.%1, COALESCE(M.%2, '') FROM %3 L JOIN %4 M ON M.%5 = L.%5 AND (M.%6 = L.%1 "
                       "OR UPPER(TRIM(M.%2)) = UPPER(%7)) WHERE L.%5 = ? ORDER BY L.%1")
            .arg(number, text(rule.madeName), text(rule.table), text(rule.madeTable), linkColumn,
                 text(rule.madeNumber), lineStoneName),
        {link});
    if (made.isEmpty())
        return std::nullopt;
    // The stone's name is trimmed for the message.
    return RepeatedNumber{made.first().toInt(), made.at(1).toString().trimmed()};
}

}  // namespace quarvo::core::events
