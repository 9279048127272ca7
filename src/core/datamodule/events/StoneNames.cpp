/*
 * Keeps slab and billet names in one form and enforces that form before a named stone is posted.
 * slabNames and billetNames bind each kind of stone to its saw-log line numbering, its key column
 * and the word for its master's name. numberInName parses a typed name against the master's name,
 * and stoneName builds the written form. takeNumberFromName reads the master's name from the
 * database, refuses a name of the wrong form, and asks holderOf whether another stone or a waiting
 * saw-log line already claims that name or number. Only then does it write the number and the
 * rebuilt name back to the row.
 */
#include "core/datamodule/events/StoneNames.h"

#include "core/datamodule/events/NumberedRows.h"
#include "platform/data/ColumnDecl.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"

namespace quarvo::core::events {

using data::LiveQuery;

const StoneNames& slabNames()
{
    // Built on the first call and shared afterwards; the rule keeps a reference to the
    // NumberedRows from slabLineNumbers, so that object must outlive the rule.
    static const StoneNames rule{slabLineNumbers(), "SLABIND", "number"};
    return rule;
}

const StoneNames& billetNames()
{
    static const StoneNames rule{billetLineNumbers(), "ITEMIND", "name"};
    return rule;
}

std::optional<int> numberInName(const QString& name, const QString& masterName)
{
    // The last slash splits the name, so the billet name 1234/7/2 checked against slab 1234/7
    // gives master part 1234/7 and digits 2.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // Both sides are trimmed and compared without case, so " abc " matches ABC.
    if (slash < 0 || name.left(slash).trimmed().compare(masterName.trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString digits = name.mid(slash + 1).trimmed();
    // Nine digits at most: the number is an INTEGER.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass; a sign, an inner blank or a decimal point refuses the name.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int number = digits.toInt();
    // Leading zeros are accepted ("1234/007" gives 7), but all zeros give 0, which is refused.
    if (number <= 0)
        return std::nullopt;
    return number;
}

QString stoneName(const QString& masterName, int number)
{
    // Only the master name is trimmed: " 1234 " and 7 give "1234/7".
    return masterName.trimmed() + QLatin1Char('/') + QString::number(number);
}

namespace {

QString text(const char* s)
{
    return QString::fromLatin1(s);
}

// The name column as the user sees it in the list.
QString caption(const LiveQuery& stones, const QString& column)
{
    const data::ColumnDecl decl = stones.decl(column);
    const QString shown = data::declaredCaption(decl);
    // Falls back to the raw column name when no caption is declared, so a refusal always names the
    // column somehow.
    return shown.isEmpty() ? column : shown;
}

// Who under the master has the name `name` or the number `number`, as a refusal names it; empty
// when no one. Read as the list's transaction sees the rows: saved, and posted but not saved.
QString holderOf(const LiveQuery& stones, const StoneNames& rule, const QVariant& link, const QString& name,
                 int number)
{
    const NumberedRows& lines = rule.lines;
    const QString nameColumn = text(lines.madeName);
    const QString key = text(rule.keyColumn);
    // Finds another stone of the same master (same link, different key; with a NULL own key no row
    // is excluded) whose number matches or whose trimmed name matches without case. The ORDER BY
    // puts a name match first, so when both kinds exist the refusal names the stone with the
    // clashing name.
    const QVariantList stone = data::selectRow(
        stones.transaction(),
        QStringLiteral("SELECT FIRST 1 COALESCE(TRIM(%1), '') FROM %3 WHERE %4 = ? AND %5 IS DISTINCT FROM ? "
                       "AND (%2 = ? OR UPPER(TRIM(%1)) = UPPER(CAST(? AS VARCHAR(60)))) "
                       "ORDER BY IIF(UPPER(TRIM(%1)) = UPPER(CAST(? AS VARCHAR(60))), 0, 1)")
            .arg(nameColumn, text(lines.madeNumber), text(lines.madeTable), text(lines.linkColumn), key),
        {link, stones.value(key), number, name, name});
    if (!stone.isEmpty()) {
        const QString holder = stone.first().toString();
        QString said = QStringLiteral("%1 %2 of this %3").arg(text(lines.madeNoun), holder, text(lines.masterNoun));
        // A holder whose name differs clashed only on the number; for example, a stone named
        // "1234/9" whose number column holds 7 gets ", which has number 7 in it" added.
        if (holder.compare(name, Qt::CaseInsensitive) != 0)
            said += QStringLiteral(", which has number %1 in it").arg(number);
        return said;
    }
    // A line waiting on the master's saw log makes stone of its number when the log is submitted.
    const QVariant line = data::selectValue(
        stones.transaction(),
        QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = ? AND %3 = ?")
            .arg(text(lines.table), text(lines.linkColumn), text(lines.numberColumn)),
        {link, number});
    // A non-null result means a saw-log line of this master already uses the number, so the stone
    // would clash once the log is submitted.
    if (!line.isNull())
        return QStringLiteral("%1 %2 of this %3's saw log")
            .arg(text(lines.rowNoun), QString::number(number), text(lines.masterNoun));
    // An empty result means the name and the number are both free.
    return {};
}

}  // namespace

void takeNumberFromName(LiveQuery& stones, const StoneNames& rule)
{
    const NumberedRows& lines = rule.lines;
    const QString nameColumn = text(lines.madeName);
    const bool inserting = stones.state() == data::DatasetState::Insert;
    // Nothing to check when the name was not edited, or when the statement for this state (insert
    // or update) does not store the name column.
    if (!stones.isModified(nameColumn) || !stones.writesColumn(nameColumn, inserting))
        return;
    const QVariant link = stones.value(text(lines.linkColumn));
    if (link.isNull())
        return;  // a stone of no block (slab): there is no master to name it by
    // Read through the list's transaction, so a master that is posted but not yet committed is
    // found too.
    const QString masterName =
        data::selectValue(stones.transaction(),
                          QStringLiteral("SELECT TRIM(%1) FROM %2 WHERE %3 = ?")
                              .arg(text(lines.masterName), text(lines.masterTable), text(lines.masterKey)),
                          {link})
            .toString();
    const QString typed = stones.value(nameColumn).toString().trimmed();
    const QString shown = caption(stones, nameColumn);
    const QString noun = text(lines.madeNoun);
    const QString master = text(lines.masterNoun);

    const std::optional<int> number = numberInName(typed, masterName);
    // The refusal shows a correct example built from the stone's own number, or from 1 when that
    // number is not above 0: master 1234 with number 0 shows "1234/1".
    if (!number) {
        const int own = stones.value(text(lines.madeNumber)).toInt();
        throw data::DbError::refusal(
            QStringLiteral("\"%1\" %2 is not a name for a %3 of %4 %5: a %3's name is its %4's %6, a slash and "
                           "its number in the %4, as %7.")
                .arg(shown, typed.isEmpty() ? QStringLiteral("(empty)") : typed, noun, master, masterName,
                     text(rule.masterNameIs), stoneName(masterName, own > 0 ? own : 1)));
    }
    // Rebuilt from the parsed number, so a typed "1234 / 07" is stored as "1234/7".
    const QString name = stoneName(masterName, *number);
    const QString holder = holderOf(stones, rule, link, name, *number);
    if (!holder.isEmpty())
        throw data::DbError::refusal(QStringLiteral("\"%1\" %2 is taken by %3. Give this %4 another number.")
                                         .arg(shown, name, holder, noun));
    // The number and the name are set together, and only after both checks pass, so a refused row
    // keeps what the user typed.
    stones.setValue(text(lines.madeNumber), *number);
    stones.setValue(nameColumn, name);
}

}  // namespace quarvo::core::events
