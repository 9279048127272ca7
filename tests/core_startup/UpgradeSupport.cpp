/*
 * Helpers for the schema-upgrade tests: they run SQL on a temporary database, run the upgrade-db
 * script and other programs through QProcess, and read back a database's recorded version and
 * catalogue. makeVersion fakes an older database by redefining the SCHEMAVERSION view to a given
 * step number and dropping the indexes that later numbered step files under db/upgrade create, so
 * the script has real work to do. recordedVersion, extracted and schemaOf then read back the
 * result, and difference turns two schemaOf lists into a readable diff for a failing assertion.
 */
#include "UpgradeSupport.h"

#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quarvo::core::upgrade_test {

void run(const test::TempDatabase& db, const QStringList& statements)
{
    // One connection serves every statement. Each statement gets its own transaction and is
    // committed before the next runs, so DDL from one statement is in place for the ones after it.
    const auto connection = db.connect();
    for (const QString& sql : statements) {
        data::Transaction t(*connection);
        data::execute(t, sql);
        t.commit();
    }
}

Ran runProgram(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    QProcess p;
    // Merging stderr into stdout puts error text into the same output string, in the order it was
    // written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // An empty working directory leaves the child in the test process's current directory.
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, arguments);
    // Waits up to 300000 ms (five minutes). A timeout, a failed start or a crash all count as not
    // ended and give the code -1.
    const bool ended = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit;
    // Read after the process ends, so this is the whole merged output, decoded in the local 8-bit
    // encoding.
    return {ended ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

QString upgrade(const QString& path, const QString& root)
{
    // The script runs under bash with the database path as its only argument. root picks which
    // checkout's script runs.
    const Ran r = runProgram(QStringLiteral("bash"), {root + QStringLiteral("/scripts/upgrade-db"), path});
    // An empty string means success, so callers can test isEmpty and print the text otherwise.
    return r.code == 0 ? QString() : QStringLiteral("upgrade-db failed: ") + r.output;
}

Ran upgradeWith(const QString& path, const QStringList& options)
{
    // Always this checkout's script; the options come after the path.
    return runProgram(QStringLiteral("bash"), QStringList{test::sourceDir() + QStringLiteral("/scripts/upgrade-db"), path} + options);
}

std::unique_ptr<data::Connection> connectTo(const QString& path)
{
    auto connection = std::make_unique<data::Connection>();
    // Only the path and user name are set here, so the connection relies on what
    // Connection::connect does with no password given.
    connection->setParam(QStringLiteral("PATH"), path);
    connection->setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    connection->connect();
    return connection;
}

int recordedVersion(const QString& path)
{
    const auto connection = connectTo(path);
    data::Transaction t(*connection);
    // The name is looked up in RDB$RELATIONS, which lists views as well as tables, so the view
    // makeVersion creates counts. A database without it reports -1 rather than failing the query
    // below.
    if (data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SCHEMAVERSION'"))
            .toInt() == 0)
        return -1;
    // Reads STEPNO from the first row the relation yields.
    return data::selectValue(t, QStringLiteral("SELECT STEPNO FROM SCHEMAVERSION")).toInt();
}

QStringList extracted(const QString& path)
{
    // isql-fb -x extracts the DDL, logged in as SYSDBA with a fixed password. The merged output is
    // either the schema or the error text.
    const Ran r = runProgram(QStringLiteral("isql-fb"), {QStringLiteral("-x"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                         QStringLiteral("-password"), QStringLiteral("masterkey"), path});
    // EXPECT rather than ASSERT, so the lines are still returned on failure and the output is
    // printed with the failure.
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    QStringList lines = r.output.split(QLatin1Char('\n'));
    // The CREATE DATABASE line names the file, which differs between databases, so it is dropped
    // to let extracts of two files compare equal.
    lines.removeIf([](const QString& line) { return line.contains(QLatin1String("CREATE DATABASE")); });
    return lines;
}

QStringList schemaOf(const test::TempDatabase& db)
{
    const auto connection = db.connect();
    data::Transaction t(*connection);
    QStringList rows;
    // Every query yields exactly six columns, padding with '' where needed, so the loop below can
    // read a fixed six fields per row. The trigger and function queries count a NULL system flag
    // as user-defined.
    const QString queries[] = {
        QStringLiteral("SELECT 'index', I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                       "I.RDB$EXPRESSION_SOURCE, (SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S "
                       "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) FROM RDB$INDICES I"),
        QStringLiteral("SELECT 'constraint', RDB$CONSTRAINT_NAME, RDB$RELATION_NAME, RDB$CONSTRAINT_TYPE, "
                       "RDB$INDEX_NAME, '' FROM RDB$RELATION_CONSTRAINTS"),
        QStringLiteral("SELECT 'view column', F.RDB$RELATION_NAME, F.RDB$FIELD_NAME, F.RDB$FIELD_POSITION, '', '' "
                       "FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                       "WHERE R.RDB$VIEW_BLR IS NOT NULL"),
        QStringLiteral("SELECT 'view', RDB$RELATION_NAME, RDB$VIEW_SOURCE, '', '', '' FROM RDB$RELATIONS "
                       "WHERE RDB$VIEW_BLR IS NOT NULL"),
        QStringLiteral("SELECT 'trigger', RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE, RDB$TRIGGER_TYPE, "
                       "RDB$TRIGGER_INACTIVE, '' FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'procedure', RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE, '', '', '' FROM RDB$PROCEDURES"),
        QStringLiteral("SELECT 'function', RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE, '', '', '' FROM RDB$FUNCTIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'privilege', RDB$USER, RDB$PRIVILEGE, RDB$RELATION_NAME, "
                       "COALESCE(RDB$FIELD_NAME, ''), RDB$USER_TYPE FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$RELATION_NAME NOT STARTING 'RDB$'"),  // not the generated domains
    };
    for (const QString& sql : queries) {
        data::Statement s(t);
        s.prepare(sql);
        s.execute();
        while (s.fetch()) {
            QStringList fields;
            for (int i = 0; i < 6; ++i)
                fields << s.value(i).toString().trimmed();
            // For example, a non-unique one-column index becomes "index|IX_A|T|0||COL1".
            rows << fields.join(QLatin1Char('|'));
        }
    }
    // Sorting makes the result independent of the order the catalogue returns rows in, so two
    // lists can be compared with ==.
    rows.sort();
    return rows;
}

// Rows only in actual are marked "+ ", rows only in expected "- ". Membership is by contains, so a
// row repeated in one list and present once in the other shows no difference. Equal sets give an
// empty string.
std::string difference(const QStringList& actual, const QStringList& expected)
{
    QStringList lines;
    for (const QString& row : actual)
        if (!expected.contains(row))
            lines << QStringLiteral("+ ") + row;
    for (const QString& row : expected)
        if (!actual.contains(row))
            lines << QStringLiteral("- ") + row;
    return lines.join(QLatin1Char('\n')).toStdString();
}

QStringList indexesOfStepsAfter(int version)
{
    // Static, so it is compiled once. It matches "create unique desc index IX_A on ..."
    // case-insensitively and captures IX_A.
    static const QRegularExpression created(
        QStringLiteral("CREATE\\s+(?:(?:UNIQUE|ASC|ASCENDING|DESC|DESCENDING)\\s+)*INDEX\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir steps(test::sourceDir() + QStringLiteral("/db/upgrade"));
    QStringList names;
    // Only files named with three digits, a dash and .sql are read, sorted by name so the
    // three-digit prefix orders the steps.
    for (const QString& step : steps.entryList({QStringLiteral("[0-9][0-9][0-9]-*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(steps.filePath(step));
        // The step number is the first three characters. For version 12, "013-x.sql" gives 13 and
        // is read, while "012-x.sql" is skipped. A file that cannot be opened is skipped silently.
        if (step.left(3).toInt() <= version || !file.open(QIODevice::ReadOnly))
            continue;
        // Every match in the whole file is collected, read as Latin-1.
        for (auto it = created.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();)
            names << it.next().captured(1);
    }
    return names;
}

void makeVersion(const test::TempDatabase& db, int version)
{
    // Replaces whatever SCHEMAVERSION is with a one-row view. RDB$DATABASE has one row, so version
    // 7 gives a single STEPNO of 7.
    QStringList statements{
        QStringLiteral("CREATE OR ALTER VIEW SCHEMAVERSION (STEPNO) AS SELECT CAST(%1 AS INTEGER) FROM RDB$DATABASE")
            .arg(version)};
    // The view is changed first, then each later index is dropped, each statement in its own
    // committed transaction through run.
    for (const QString& index : indexesOfStepsAfter(version))
        statements << QStringLiteral("DROP INDEX ") + index;
    run(db, statements);
}

}  // namespace quarvo::core::upgrade_test
