/*
 * Checks the walk's database for rows that were stored although nobody typed into them, and for
 * broken links between tables. The constructor must run before the walk: it records the highest
 * key of each checked table, and faults() later looks only at rows above those keys. A row is
 * blank when every user-filled column reads as it does on an untouched row. Blank rows that a
 * command makes on purpose are excused while no more masters have them than the command ran. Fixed
 * queries count orphaned rows, and each finding becomes one line of text.
 */
#include "StoredRows.h"

#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"

#include <QSet>

#include <memory>

namespace quarvo::walk {

namespace {

// How a column reads on a row nobody typed into: no value (an empty text was typed into and
// emptied again: the row was keyed into), the 0 the program writes, a flag as a new row has it.
QString unset(const char* column)
{
    // Each helper yields an SQL condition on the alias T, which the blank-row query joins with
    // AND. For example, unset("WONO") gives "T.WONO IS NULL".
    return QStringLiteral("T.%1 IS NULL").arg(QLatin1String(column));
}
QString zero(const char* column)
{
    // True for NULL or 0, since the program writes 0 into these columns on its own.
    return QStringLiteral("COALESCE(T.%1, 0) = 0").arg(QLatin1String(column));
}
QString flag(const char* column, const char* fresh)
{
    // True for NULL or for the new-row default. flag("PROJTYPE", "Y") gives "COALESCE(T.PROJTYPE,
    // 'Y') = 'Y'", which is false only when another value was stored.
    return QStringLiteral("COALESCE(T.%1, '%2') = '%2'").arg(QLatin1String(column), QLatin1String(fresh));
}

// Command names that key both madeBlankBy and the `runs` passed to faults(). A command missing
// from runs counts as run 0 times.
const QString kNewSale = QStringLiteral("New By-Product Sale");
const QString kNewEstimate = QStringLiteral("New Estimate");
const QString kNewProduct = QStringLiteral("New Product");
const QString kNewSchedule = QStringLiteral("New Schedule");

// A table the walk checks: the columns a user fills (a row with all of them as on a row nobody
// typed is blank), for a list of items its master table, the link to it and the number the
// program gives each item (the next after the highest of the master's earlier items, unless
// typed over), and the command that stores such a row blank on purpose (a master, or the first
// item of a master it makes).
struct Table {
    QString name;
    // An integer key that grows with each new row. The constructor takes its maximum, and faults()
    // compares new rows against it.
    QString key;
    // Conditions from unset, zero and flag; every one must hold for a row to count as blank.
    QStringList blank;
    QString master = {};
    QString link = {};
    // Column of the per-master item number; when empty, the numbering test is off.
    QString numbered = {};
    // Command under whose name a blank master, or a blank first item of a new master, is excused.
    QString madeBlankBy = {};
};

const QList<Table>& tables()
{
    // Every master named here must itself be in the list, because faults() dereferences
    // tableNamed(master) and reads its recorded highest key. Quoted names such as "LENGTH" pass
    // into the SQL with their quotes.
    static const QList<Table> all = {
        {QStringLiteral("TBLPROJECT"), QStringLiteral("PROJIND"),
         {unset("PROJNO"), unset("PROJNAME"), unset("PROJDESC"), unset("PROJPARENT"), unset("PROJ2010WO"),
          unset("PROJ2010WONO"), unset("PROJ2010PO"), flag("PROJTYPE", "Y"), flag("PROJGROUPTYPE", "N"),
          flag("PROJPROG", "N"), flag("PROJECTACTIVE", "Y")}},
        {QStringLiteral("TBLWORKORDER"), QStringLiteral("WOIND"), {unset("WONO"), unset("WODESC")},
         QStringLiteral("TBLPROJECT"), QStringLiteral("LINKTOPROJ")},
        {QStringLiteral("TBLPRODUCTS"), QStringLiteral("PRODIND"),
         {unset("SHORTID"), unset("FULLID"), unset("BASECOST"), unset("COMMENTS")}},
        {QStringLiteral("TBLPRODUCTITEMS"), QStringLiteral("PRODITEMIND"),
         {unset("RGRP"), unset("QGRP"), unset("COMMENT"), unset("QTY"), flag("BASIS", "N"), unset("UNIT"),
          unset("RATE"), unset("ADJUST")},
         QStringLiteral("TBLPRODUCTS"), QStringLiteral("LINKTOPRODUCT"), QStringLiteral("SMALLPRODIND"), kNewProduct},
        {QStringLiteral("TBLESTIMATE"), QStringLiteral("JOBIND"),
         {unset("LINKTOPROJ"), unset("JSNO"), unset("JSTITLE"), unset("NOTES"), unset("JSSCHEDDATE"),
          unset("JSSCHEDCOMPDATE"), unset("JSDATE"), unset("JSCOMPDATE"), flag("JSSTATUS", "N"),
          unset("LINKTOSTONEDESC"), unset("LINKTOSTOCKCODE"), unset("LINKTOBSAWWO"), unset("JSVERNO"),
          flag("JSSTONECOST", "N")},
         QString(), QString(), QString(), kNewEstimate},
        {QStringLiteral("TBLESTITEM"), QStringLiteral("JSITEMIND"),
         {unset("LINKTOWO"), zero("LINKTOITEM"), unset("LINKTOPROD"), unset("ITEMID"), unset("NOOFITEMS"),
          unset("\"LENGTH\""), unset("WIDTH"), unset("HEIGHT"), unset("COMMENT"), unset("TEMPLATE"),
          flag("JSITEMCOMP", "N"), unset("JSITEMCOMPDATE"), zero("ITEMCOST"), zero("CALPROCCOST"),
          zero("STONECOST"), zero("CALSTONECOST")},
         QStringLiteral("TBLESTIMATE"), QStringLiteral("LINKTOJS"), QStringLiteral("ITEMNO"), kNewEstimate},
        {QStringLiteral("TBLJOBSCHEDULE"), QStringLiteral("JOBIND"),
         {unset("LINKTOPROJ"), unset("JSNO"), unset("JSTITLE"), unset("NOTES"), unset("JSSCHEDDATE"),
          unset("JSSCHEDCOMPDATE"), unset("JSDATE"), unset("JSCOMPDATE"), flag("JSSTATUS", "N"),
          unset("LINKTOSTONEDESC"), unset("LINKTOSTOCKCODE"), unset("LINKTOBSAWWO"), flag("JSSTONECOST", "N"),
          flag("JSPROG", "N")}},
        {QStringLiteral("TBLJSITEM"), QStringLiteral("JSITEMIND"),
         {unset("LINKTOWO"), zero("LINKTOITEM"), unset("LINKTOPROD"), unset("ITEMID"), unset("NOOFITEMS"),
          unset("\"LENGTH\""), unset("WIDTH"), unset("HEIGHT"), unset("COMMENT"), unset("TEMPLATE"),
          flag("JSITEMCOMP", "N"), unset("JSITEMCOMPDATE"), zero("ITEMCOST"), zero("CALPROCCOST"),
          zero("STONECOST"), zero("CALSTONECOST"), unset("JSITEMPIC1"), unset("JSITEMPIC2"), unset("SKETCH1"),
          unset("SKETCH2"), flag("JSGOUT", "N"), unset("JSDOUT"), flag("PROGRAM", "N")},
         QStringLiteral("TBLJOBSCHEDULE"), QStringLiteral("LINKTOJS"), QStringLiteral("ITEMNO"), kNewSchedule},
        {QStringLiteral("TBLBYPRODSALES"), QStringLiteral("BPSALESIND"),
         {unset("BPSALESNAME"), unset("BPSALESADDR"), unset("BPENTEREDBY"), zero("BPTRANSPORTATION"),
          flag("BPLOCKSTATE", "N"), zero("BPCOSTPERM")},
         QString(), QString(), QString(), kNewSale},
        {QStringLiteral("TBLBYPRODITEMS"), QStringLiteral("BPITEMIND"),
         {unset("LINKTOSTOCKCODE"), flag("BPITEMPAL", "N"), unset("BPITEMPALSIZE"), unset("BPITEMTYPE"),
          unset("BPITEMLENGTH"), unset("BPITEMWIDTH"), unset("BPITEMHEIGHT"), zero("BPITEMVOL"), unset("BPITEMRATE"),
          zero("BPITEMCOST"), flag("BPINCPROC", "N"), unset("BPPROCLM"), zero("BPPROCCOST")},
         QStringLiteral("TBLBYPRODSALES"), QStringLiteral("LINKTOBPSALE"), QString(), kNewSale},
    };
    return all;
}

const Table* tableNamed(const QString& name)
{
    // Linear search by exact name; returns null for a table not in the list.
    for (const Table& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Rows that a delete takes with their master (the database's delete triggers), and a block
// without its number (the program requires one): each query counts the rows that break the rule.
const QList<QPair<QString, QString>>& links()
{
    // These queries are not bounded by the recorded keys, so each count includes rows that were
    // already broken in the copied database. The billet rule skips items whose slab link is NULL
    // or 0, which count as unlinked.
    static const QList<QPair<QString, QString>> all = {
        {QStringLiteral("sale items without their sale"),
         QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODITEMS I WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBLBYPRODSALES S WHERE S.BPSALESIND = I.LINKTOBPSALE)")},
        {QStringLiteral("estimate items without their estimate"),
         QStringLiteral("SELECT COUNT(*) FROM TBLESTITEM I WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBLESTIMATE E WHERE E.JOBIND = I.LINKTOJS)")},
        {QStringLiteral("schedule items without their schedule"),
         QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM I WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBLJOBSCHEDULE J WHERE J.JOBIND = I.LINKTOJS)")},
        {QStringLiteral("billets without their slab"),
         QStringLiteral("SELECT COUNT(*) FROM TBLITEM I WHERE I.LINKTOSLAB IS NOT NULL AND I.LINKTOSLAB <> 0 AND "
                        "NOT EXISTS (SELECT 1 FROM TBLSLAB S WHERE S.SLABIND = I.LINKTOSLAB)")},
        {QStringLiteral("slab events without their slab"),
         QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB T WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBLSLAB S WHERE S.SLABIND = T.LINKTOSLAB)")},
        {QStringLiteral("billet events without their billet"),
         QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONITEM T WHERE NOT EXISTS "
                        "(SELECT 1 FROM TBLITEM I WHERE I.ITEMIND = T.LINKTOITEM)")},
        {QStringLiteral("blocks without a number"),
         QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK WHERE BLOCKNO IS NULL OR TRIM(BLOCKNO) = ''")},
    };
    return all;
}

std::unique_ptr<data::Connection> open(const QString& database)
{
    // Both callers open the connection inside try, so anything connect() throws becomes their
    // error line.
    auto connection = std::make_unique<data::Connection>();
    connection->setParam(QStringLiteral("PATH"), database);
    connection->setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    connection->connect();
    return connection;
}

// The row's columns that hold a value, for the failure's line: what the program stored.
QString storedValues(data::Transaction& transaction, const Table& table, const QString& key)
{
    data::Cursor row(transaction);
    row.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY").arg(table.name, table.key));
    row.setParam(QStringLiteral("KEY"), key);
    // No row for the key gives an empty string.
    if (!row.open())
        return {};
    QStringList values;
    for (int c = 0; c < row.columnCount(); ++c)
        if (const QVariant v = row.value(c); !v.isNull() && v.typeId() != QMetaType::QByteArray)
            values << QStringLiteral("%1=%2").arg(row.columnName(c), v.toString());
    return values.join(QLatin1Char(' '));
}

}  // namespace

StoredRows::StoredRows(const QString& database) : database_(database)
{
    // A failure here leaves error_ set and highest_ possibly incomplete; faults() then reports
    // only the error.
    try {
        auto connection = open(database);
        data::Transaction transaction(*connection);
        transaction.start();
        data::Cursor cursor(transaction);
        for (const Table& t : tables()) {
            // COALESCE turns an empty table's NULL maximum into 0, so every row found there after
            // the walk counts as new.
            cursor.setSql(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(t.key, t.name));
            cursor.open();
            highest_.insert(t.name, cursor.value(0).toLongLong());
        }
        transaction.commit();
    } catch (...) {
        error_ = QStringLiteral("the database could not be read before the walk: %1")
                     .arg(ui::exceptionText(std::current_exception()));
    }
}

// `runs` counts how often each command ran during the walk, keyed by the same names as
// madeBlankBy.
QStringList StoredRows::faults(const QHash<QString, int>& runs) const
{
    // A failed snapshot leaves no limits to compare against, so only its error is returned.
    if (!error_.isEmpty())
        return {error_};
    QStringList found;
    try {
        auto connection = open(database_);
        data::Transaction transaction(*connection);
        transaction.start();
        data::Cursor cursor(transaction);
        // The masters whose blank rows may be a command's own, by command: "TABLE KEY".
        QHash<QString, QSet<QString>> onPurpose;
        for (const Table& t : tables()) {
            const bool items = !t.master.isEmpty();
            // A blank row of a list of items, whether it is the first item of its master and
            // whether that master is the walk's.
            QStringList blank = t.blank;
            // An item's number is also untouched when it is NULL or one more than the highest
            // number among earlier (lower-keyed) items of the same master. With items numbered 1
            // and 2, a new item numbered 3 counts as blank, while one numbered 7 was typed over. A
            // first item gets 0 + 1 = 1.
            if (!t.numbered.isEmpty())
                blank << QStringLiteral("(T.%1 IS NULL OR T.%1 = (SELECT COALESCE(MAX(E.%1), 0) + 1 FROM %2 E "
                                        "WHERE E.%3 = T.%3 AND E.%4 < T.%4))")
                             .arg(t.numbered, t.name, t.link, t.key);
            // Selects the key, the master link and the lowest key among that master's items, or
            // two NULLs for a table with no master. Only rows above the recorded highest key with
            // every blank condition true come back.
            cursor.setSql(QStringLiteral("SELECT T.%1, %2 FROM %3 T WHERE T.%1 > :HIGHEST AND %4")
                              .arg(t.key,
                                   items ? QStringLiteral("T.%1, (SELECT MIN(F.%2) FROM %3 F WHERE F.%1 = T.%1)")
                                               .arg(t.link, t.key, t.name)
                                         : QStringLiteral("NULL, NULL"),
                                   t.name, blank.join(QStringLiteral(" AND "))));
            cursor.setParam(QStringLiteral("HIGHEST"), highest_.value(t.name));
            for (bool row = cursor.open(); row; row = cursor.next()) {
                const QString key = cursor.value(0).toString();
                const QVariant master = cursor.value(1);
                // True when the row is its master's lowest-keyed item and the master was made
                // during the walk. With TBLESTIMATE's highest key at 40, a blank item with key 501
                // heading estimate 41 qualifies, but one in estimate 38 does not.
                const bool firstOfNewMaster = items && !master.isNull() && cursor.value(2).toString() == key &&
                                              master.toLongLong() > highest_.value(t.master);
                const QString where = items ? QStringLiteral(" (in %1 %2 %3)")
                                                  .arg(t.master, tableNamed(t.master)->key,
                                                       master.isNull() ? QStringLiteral("<none>") : master.toString())
                                            : QString();
                // Excused are blank masters of tables that have a command, and blank first items
                // of new masters. Every other blank row is reported.
                if (!t.madeBlankBy.isEmpty() && (!items || firstOfNewMaster)) {
                    // Items are filed under their master, and masters under their own key, in the
                    // same "TABLE KEY" form. A blank estimate and its blank first item therefore
                    // count as one master of New Estimate.
                    onPurpose[t.madeBlankBy].insert(items ? QStringLiteral("%1 %2").arg(t.master, master.toString())
                                                          : QStringLiteral("%1 %2").arg(t.name, key));
                    continue;
                }
                found << QStringLiteral("a row nobody typed is stored: %1 %2 %3%4: %5")
                             .arg(t.name, t.key, key, where, storedValues(transaction, t, key));
            }
        }
        // Each run of a command makes one master with its blank rows.
        for (auto it = onPurpose.cbegin(); it != onPurpose.cend(); ++it) {
            // The set holds distinct masters, and each run may account for one. Three blank sales
            // when New By-Product Sale ran twice gives 3 > 2 and a finding; a command missing from
            // runs allows none.
            if (it.value().size() <= runs.value(it.key()))
                continue;
            QStringList masters(it.value().cbegin(), it.value().cend());
            // Sorted because QSet has no fixed order, so the message reads the same each time.
            masters.sort();
            found << QStringLiteral("rows nobody typed are stored: blank rows or first items of %1 (%2), but \"%3\" "
                                    "ran %4 times")
                         .arg(it.value().size())
                         .arg(masters.join(QStringLiteral(", ")), it.key())
                         .arg(runs.value(it.key()));
        }
        for (const auto& [rule, sql] : links()) {
            cursor.setSql(sql);
            cursor.open();
            // Each rule's query returns a single count, and any count above 0 becomes a finding
            // that names the rule.
            if (const qlonglong n = cursor.value(0).toLongLong(); n > 0)
                found << QStringLiteral("%1: %2").arg(rule).arg(n);
        }
        transaction.commit();
    } catch (...) {
        // Findings gathered before the exception are kept, and the error is appended after them.
        found << QStringLiteral("the database could not be read after the walk: %1")
                     .arg(ui::exceptionText(std::current_exception()));
    }
    return found;
}

}  // namespace quarvo::walk
