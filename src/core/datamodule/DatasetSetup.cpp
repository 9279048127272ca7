/*
 * Implements the setup helpers that keep dataset set-up declarative. Each column helper goes
 * through declare, which reads a column's declaration, changes it and declares it back, so earlier
 * settings of the column survive. grid builds the grid columns and copies their titles and formats
 * into the declarations. numberBounds chooses bounds from a column's bare name. setWrites gives a
 * query its update, insert and delete statements, and bounds to the numbers they write.
 */
#include "core/datamodule/DatasetSetup.h"

namespace quarvo::core::setup {

using data::ColumnDecl;
using data::LiveQuery;

namespace {

// The column name of a grid entry ("\"LENGTH\"" -> LENGTH).
QString bareName(const QString& column)
{
    // Example: "\"length\"" loses its quotes and becomes LENGTH, so quoted and plain names match
    // the name lists below.
    QString name = column;
    name.remove(QLatin1Char('"'));
    return name.toUpper();
}

}  // namespace

// Each one-line helper sets one flag on each named column and leaves the rest of its declaration
// as it was.
void readOnly(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.readOnly = true; }); }
void computed(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.computed = true; }); }
void required(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.required = true; }); }
void money(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.money = true; }); }
void upperCase(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.upperCase = true; }); }
void trimmed(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.trimmed = true; }); }
void dateOnly(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.dateOnly = true; }); }

void calculated(LiveQuery& q, const QStringList& columns)
{
    // Besides the flag, the column is given the Double type, since it has no type from the select.
    declare(q, columns, [](ColumnDecl& d) {
        d.calculated = true;
        d.calculatedType = QMetaType::Double;
    });
}

void grid(LiveQuery& q, const QVector<Col>& columns, const QStringList& shown)
{
    QVector<data::GridColumn> entries;
    for (const Col& c : columns) {
        // Copies the grid part of the entry; the name is then made bare, so the grid and the
        // declarations use the same key.
        data::GridColumn entry = c;
        entry.name = bareName(c.name);
        // shown must hold bare upper-case names; an empty shown makes every column visible.
        entry.visible = shown.isEmpty() || shown.contains(entry.name);
        // An empty title or format leaves the declared one in place; it is not cleared.
        declare(q, {entry.name}, [&entry](ColumnDecl& d) {
            if (!entry.title.isEmpty())
                d.title = entry.title;
            if (!entry.displayFormat.isEmpty())
                d.displayFormat = entry.displayFormat;
        });
        entries.append(entry);
    }
    q.setGridColumns(entries);
}

// Each item uses the column's name both as its title and as its order expression.
QVector<data::OrderItem> titleOrders(const QStringList& columns)
{
    QVector<data::OrderItem> items;
    for (const QString& column : columns)
        items.append({column, column, QString()});
    return items;
}

void sizes(LiveQuery& q, const QStringList& columns)
{
    declare(q, columns, [](ColumnDecl& d) {
        // With aboveMinimum, 0 itself is refused, so a size must be greater than 0 and at most
        // kMaxSizeMm.
        d.minimum = 0;
        d.aboveMinimum = true;
        d.maximum = kMaxSizeMm;
    });
}

void counts(LiveQuery& q, const QStringList& columns)
{
    // Counts and places may be 0 but not negative; no upper bound is set.
    declare(q, columns, [](ColumnDecl& d) { d.minimum = 0; });
}

void numberBounds(LiveQuery& q, const QStringList& columns)
{
    // What a number means follows from its column's name, the same in every table.
    static const QStringList sizeNames = {
        QStringLiteral("LENGTH"),  QStringLiteral("WIDTH"),   QStringLiteral("HEIGHT"),   QStringLiteral("OLENGTH"),
        QStringLiteral("OWIDTH"),  QStringLiteral("OHEIGHT"), QStringLiteral("RLENGTH"),  QStringLiteral("RWIDTH"),
        QStringLiteral("RHEIGHT"), QStringLiteral("GLEN"),    QStringLiteral("GWID"),     QStringLiteral("GHT"),
        QStringLiteral("BLEN"),    QStringLiteral("BWID"),    QStringLiteral("BHT"),      QStringLiteral("THICKNESS")};
    // Sale item sizes may be 0: a linear-metre item has no height.
    static const QStringList sizeOrNoneNames = {QStringLiteral("BPITEMLENGTH"), QStringLiteral("BPITEMWIDTH"),
                                                QStringLiteral("BPITEMHEIGHT")};
    static const QStringList countNames = {QStringLiteral("NOOFITEMS"), QStringLiteral("NOOFSLABS"),
                                           QStringLiteral("QTY"),       QStringLiteral("LIFT"),
                                           QStringLiteral("LOCROW"),    QStringLiteral("LOCPOS"),
                                           QStringLiteral("LOCHT")};
    // Three groups, in this order: sizes, sizes that may be 0, and counts. Any other name is
    // skipped.
    QStringList found[3];
    for (const QString& column : columns) {
        const QString name = bareName(column);
        // The branches are exclusive, so a name gets the bounds of the first list that holds it.
        if (sizeNames.contains(name))
            found[0] << name;
        else if (sizeOrNoneNames.contains(name))
            found[1] << name;
        else if (countNames.contains(name))
            found[2] << name;
    }
    sizes(q, found[0]);
    // The same bounds as sizes, but without aboveMinimum, so 0 is accepted.
    declare(q, found[1], [](ColumnDecl& d) {
        d.minimum = 0;
        d.maximum = kMaxSizeMm;
    });
    counts(q, found[2]);
}

void setWrites(LiveQuery& q, const TableWrite& t, const Constants& insertConstants, const QStringList& insertLeavesOut,
               const Constants& updateConstants)
{
    // The trailing columns are checked too, so a number in them gets its bounds as well. A quoted
    // name such as "\"LENGTH\"" still matches through bareName.
    numberBounds(q, t.columns + t.trailing);
    q.setEditSql(updateStatement(t, updateConstants));
    q.setInsertSql(insertStatement(t, insertConstants, insertLeavesOut));
    q.setDeleteSql(deleteStatement(t));
}

}  // namespace quarvo::core::setup
