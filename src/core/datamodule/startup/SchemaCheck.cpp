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
// databases were first made (a database of that time has the view without them). An older
// database is known by its schema version; this list names what a database lacks whatever its
// version says (one a site made or changed by hand).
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

// The view that holds the database's schema version (written by create-db and upgrade-db).
const char* const kVersionView = "SCHEMAVERSION";

// One statement reads which of the required objects exist, and whether the version view does:
// the system tables are asked for those names only, each row giving its kind (R relation,
// P procedure, C column) and name.
QString presenceStatement()
{
    QStringList relations{QLatin1String(kVersionView)}, procedures, columnRelations, columns;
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

int requiredSchemaVersion()
{
    return QUARVO_SCHEMA_VERSION;
}

SchemaState readSchemaState(data::Connection& connection)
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
    SchemaState state;
    if (present.contains(QLatin1Char('R') + QLatin1String(kVersionView)))
        state.version = data::selectValue(transaction, QStringLiteral("SELECT STEPNO FROM %1").arg(QLatin1String(kVersionView)))
                            .toInt();
    transaction.commit();

    for (const Required& r : kRequired)
        if (!present.contains(QLatin1Char(kindLetter(r)) + lookupName(r)))
            state.missing << describe(r);
    return state;
}

QStringList missingSchemaObjects(data::Connection& connection)
{
    return readSchemaState(connection).missing;
}

QString missingSchemaText(const QStringList& missing)
{
    return QStringLiteral("The database lacks objects this program needs:\n\n   %1\n\n"
                          "The windows and reports that use them will fail. Ask the administrator to "
                          "bring the database up to date (scripts/upgrade-db).")
        .arg(missing.join(QStringLiteral("\n   ")));
}

QString olderSchemaText(int version, int required, const QString& database, const QStringList& missing)
{
    QString text = version == 0
                       ? QStringLiteral("This database was made before its schema version was recorded; this "
                                        "program needs schema version %1.")
                             .arg(required)
                       : QStringLiteral("This database has schema version %1; this program needs version %2.")
                             .arg(version)
                             .arg(required);
    if (!missing.isEmpty())
        text += QStringLiteral("\n\nIt lacks:\n   %1").arg(missing.join(QStringLiteral("\n   ")));
    return text + QStringLiteral("\n\nWhat the newer schema adds is missing, and the windows, reports and commands "
                                 "that use it will fail. Ask the administrator to upgrade the database, while no "
                                 "one works in it:\n\n   scripts/upgrade-db %1")
                      .arg(database);
}

QString upgradeTarget(const data::Connection& connection)
{
    const QString server = connection.param(QStringLiteral("SERVER")).trimmed();
    const QString path = connection.param(QStringLiteral("PATH")).trimmed();
    return server.isEmpty() ? path : server + QLatin1Char(':') + path;
}

void warnOfMissingSchemaObjects(data::Connection& connection)
{
    if (!connection.connected())
        return;
    SchemaState state;
    try {
        state = readSchemaState(connection);
    } catch (const std::exception&) {
        return;  // the check is a courtesy; what it could not read fails where it is used
    }
    const int required = requiredSchemaVersion();
    if (state.version < required)
        ui::ask(ui::BoxType::Warning, QStringLiteral("Database Out of Date"),
                olderSchemaText(state.version, required, upgradeTarget(connection), state.missing),
                {ui::StdButton::Ok});
    else if (!state.missing.isEmpty())
        ui::ask(ui::BoxType::Warning, QStringLiteral("Database Out of Date"), missingSchemaText(state.missing),
                {ui::StdButton::Ok});
}

}  // namespace quarvo::core::startup
