#include "core/datamodule/startup/SchemaCheck.h"

#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"

#include <QSet>

namespace quarvo::core::startup {
namespace {

enum class Kind { Table, View, Procedure };

struct Required {
    Kind kind;
    const char* name;
    const char* column;  // nullptr: the object itself
};

// Every table, view and procedure the program uses, and the columns added to views after
// databases were first made (a database of that time has the view without them). A column
// added to db/ that the program reads gets a line here, so that an older database is named
// at start-up instead of failing in the window or report that reads it.
const Required kRequired[] = {
    {Kind::Table, "TBLTRANSACTIONTYPE", nullptr},  {Kind::Table, "TBLSTONEGROUP", nullptr},
    {Kind::Table, "TBLSTONEDESC", nullptr},        {Kind::Table, "TBLSTOCKTYPE", nullptr},
    {Kind::Table, "TBLREQUESTER", nullptr},        {Kind::Table, "TBLSTOCKCODE", nullptr},
    {Kind::Table, "TBLWAREHOUSE", nullptr},        {Kind::Table, "TBLAREA", nullptr},
    {Kind::Table, "TBLPROJECTOFFICERS", nullptr},  {Kind::Table, "TBLPROJECT", nullptr},
    {Kind::Table, "TBLWORKORDER", nullptr},        {Kind::Table, "TBLPRODUCTS", nullptr},
    {Kind::Table, "TBLPRODUCTITEMS", nullptr},     {Kind::Table, "TBLADDPSREFDOC", nullptr},
    {Kind::Table, "TBLADDPSTONE", nullptr},        {Kind::Table, "TBLBLOCK", nullptr},
    {Kind::Table, "TBLSLAB", nullptr},             {Kind::Table, "TBLITEM", nullptr},
    {Kind::Table, "TBLTRANSACTIONBLOCK", nullptr}, {Kind::Table, "TBLTRANSACTIONSLAB", nullptr},
    {Kind::Table, "TBLTRANSACTIONITEM", nullptr},  {Kind::Table, "TBLESTIMATE", nullptr},
    {Kind::Table, "TBLJOBSCHEDULE", nullptr},      {Kind::Table, "TBLESTITEM", nullptr},
    {Kind::Table, "TBLJSITEM", nullptr},           {Kind::Table, "TBLGSREQUEST", nullptr},
    {Kind::Table, "TBLGSREQITEM", nullptr},        {Kind::Table, "TBLGSLIST", nullptr},
    {Kind::Table, "TBLBSLIST", nullptr},           {Kind::Table, "TBLBLOCKPSRHEAD", nullptr},
    {Kind::Table, "TBLBLOCKPSR", nullptr},         {Kind::Table, "TBLBYPRODSALES", nullptr},
    {Kind::Table, "TBLBYPRODITEMS", nullptr},      {Kind::Table, "USERAUDIT", nullptr},
    {Kind::View, "STOCKCODE", nullptr},            {Kind::View, "DISTPRICEDSTONEDESC", nullptr},
    {Kind::View, "TBLBLOCKV", nullptr},            {Kind::View, "UBPSALESNAME", nullptr},
    {Kind::View, "MONTHPROCESSING", nullptr},      {Kind::View, "MONTHSECPROCESSING", nullptr},
    {Kind::View, "SLABPROCESSING", nullptr},       {Kind::View, "SLABPROCSUMMARY", nullptr},
    {Kind::View, "PRODUCTION", nullptr},           {Kind::Procedure, "SELECTTRANSACTIONS", nullptr},
    {Kind::View, "SLABPROCESSING", "SMALLSLABNO"}, {Kind::View, "PRODUCTION", "JSNO"},
    {Kind::View, "PRODUCTION", "WOPROJIND"},
};

QString describe(const Required& r)
{
    static const char* const kinds[] = {"table", "view", "procedure"};
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(kinds[int(r.kind)]), QLatin1String(r.name));
    if (r.column)
        text += QStringLiteral(", column %1").arg(QLatin1String(r.column));
    return text;
}

// The name an object is looked up by: a column as RELATION.COLUMN.
QString lookupName(const Required& r)
{
    return r.column ? QStringLiteral("%1.%2").arg(QLatin1String(r.name), QLatin1String(r.column))
                    : QLatin1String(r.name);
}

// 'A', 'B', ... for an IN list; the names are the program's own, never a user's.
QString quotedList(QStringList names)
{
    names.removeDuplicates();
    for (QString& name : names)
        name = QLatin1Char('\'') + name + QLatin1Char('\'');
    return names.join(QStringLiteral(", "));
}

// One statement reads which of the required objects exist: the system tables are asked for
// the required names only, each row giving its kind (R relation, P procedure, C column) and name.
QString presenceStatement()
{
    QStringList relations, procedures, columnRelations, columns;
    for (const Required& r : kRequired) {
        if (r.column) {
            columnRelations << QLatin1String(r.name);
            columns << QLatin1String(r.column);
        } else {
            (r.kind == Kind::Procedure ? procedures : relations) << QLatin1String(r.name);
        }
    }
    return QStringLiteral("SELECT 'R', TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (%1) "
                          "UNION ALL SELECT 'P', TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                          "WHERE RDB$PROCEDURE_NAME IN (%2) "
                          "UNION ALL SELECT 'C', TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
                          "FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN (%3) AND RDB$FIELD_NAME IN (%4)")
        .arg(quotedList(relations), quotedList(procedures), quotedList(columnRelations), quotedList(columns));
}

char kindLetter(const Required& r)
{
    return r.column ? 'C' : r.kind == Kind::Procedure ? 'P' : 'R';
}

}  // namespace

QStringList missingSchemaObjects(data::Connection& connection)
{
    data::Transaction transaction(connection, data::Isolation::Concurrency, /*readOnly=*/true);
    transaction.start();
    QSet<QString> present;  // kind letter + name
    {
        data::Statement statement(transaction);
        statement.prepare(presenceStatement());
        statement.execute();
        while (statement.fetch())
            present.insert(statement.value(0).toString() + statement.value(1).toString().trimmed());
    }
    transaction.commit();

    QStringList missing;
    for (const Required& r : kRequired)
        if (!present.contains(QLatin1Char(kindLetter(r)) + lookupName(r)))
            missing << describe(r);
    return missing;
}

QString missingSchemaText(const QStringList& missing)
{
    return QStringLiteral("The database lacks objects this program needs:\n\n   %1\n\n"
                          "The windows and reports that use them will fail. Ask the administrator to "
                          "bring the database up to date (scripts/upgrade-db).")
        .arg(missing.join(QStringLiteral("\n   ")));
}

void warnOfMissingSchemaObjects(data::Connection& connection)
{
    if (!connection.connected())
        return;
    QStringList missing;
    try {
        missing = missingSchemaObjects(connection);
    } catch (const std::exception&) {
        return;  // the check is a courtesy; what it could not read fails where it is used
    }
    if (!missing.isEmpty())
        ui::ask(ui::BoxType::Warning, QStringLiteral("Database Out of Date"), missingSchemaText(missing),
                {ui::StdButton::Ok});
}

}  // namespace quarvo::core::startup
