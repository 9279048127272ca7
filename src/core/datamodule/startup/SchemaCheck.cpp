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

// The trimmed first column of every row.
QSet<QString> names(data::Transaction& transaction, const QString& sql)
{
    QSet<QString> result;
    data::Statement statement(transaction);
    statement.prepare(sql);
    statement.execute();
    while (statement.fetch())
        result.insert(statement.value(0).toString().trimmed());
    return result;
}

}  // namespace

QStringList missingSchemaObjects(data::Connection& connection)
{
    data::Transaction transaction(connection, data::Isolation::Concurrency, /*readOnly=*/true);
    transaction.start();
    const QSet<QString> relations =
        names(transaction, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
    const QSet<QString> procedures =
        names(transaction, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES"));
    const QSet<QString> columns = names(
        transaction, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
                                    "FROM RDB$RELATION_FIELDS"));
    transaction.commit();

    QStringList missing;
    for (const Required& r : kRequired) {
        const QString name = QLatin1String(r.name);
        const bool present = r.column ? columns.contains(name + QLatin1Char('.') + QLatin1String(r.column))
                             : r.kind == Kind::Procedure ? procedures.contains(name)
                                                         : relations.contains(name);
        if (!present)
            missing << describe(r);
    }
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
