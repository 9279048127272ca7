/*
 * Makes database files for tests from templates built once per process by scripts/create-db, one
 * empty and one with demo data. TempDatabase copies a template into its own folder and connects to
 * it as a local file. ServerDatabase copies one into a folder that the server named by
 * QUARVO_TEST_SERVER can open, and connects through that server. Failures while making or copying
 * a template are thrown as std::runtime_error.
 */
#include "TestDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <map>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Passes the test's own environment to the spawned script.
extern char** environ;

namespace quarvo::test {

QString sourceDir()
{
    // The environment can point at another source tree; otherwise the path fixed at build time is
    // used.
    const QString fromEnv = qEnvironmentVariable("QUARVO_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(QUARVO_SOURCE_DIR_DEFAULT) : fromEnv;
}

namespace {

// Templates live as long as the process.
QTemporaryDir& templateDir()
{
    // A function-local static: the folder is made on first use and removed only when the process
    // ends, after every test has copied from it.
    static QTemporaryDir dir;
    return dir;
}

// Runs scripts/create-db, its output into a file of the template folder. Started with
// posix_spawn rather than QProcess: QProcess starts its child in the parent's memory through a
// call the thread sanitizer miscounts, after which it no longer sees the calling thread's locks
// and reports races that are none.
void runCreateDb(const QString& target, bool demo)
{
    const QByteArray script = (sourceDir() + QStringLiteral("/scripts/create-db")).toLocal8Bit();
    const QByteArray where = target.toLocal8Bit();
    const QByteArray log = templateDir().filePath(QStringLiteral("create-db.log")).toLocal8Bit();
    std::vector<char*> argv{const_cast<char*>("bash"), const_cast<char*>(script.constData()),
                            const_cast<char*>(where.constData())};
    if (demo)
        argv.push_back(const_cast<char*>("--demo"));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    // The script's standard output is truncated into the log and its error output is joined to it,
    // so the thrown message holds both.
    posix_spawn_file_actions_addopen(&output, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, 1, 2);
    pid_t child = 0;
    // posix_spawnp looks bash up on PATH.
    const int started = posix_spawnp(&child, "bash", &output, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&output);
    int status = 0;
    const bool ended = started == 0 && waitpid(child, &status, 0) == child;
    // A failed spawn, a failed wait, an end by signal and a nonzero exit code all throw with the
    // log's contents.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile written(QString::fromLocal8Bit(log));
        written.open(QIODevice::ReadOnly);
        throw std::runtime_error("scripts/create-db failed: " + written.readAll().toStdString());
    }
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite, so an existing file is removed first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy the template database to " + to.toStdString());
    // Read and write for everyone, because the server runs as its own user.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

}  // namespace

QString templateDatabase(bool demo)
{
    // Caches each kind, so the script runs at most once for the empty template and once for the
    // demo template per process.
    static std::map<bool, QString> made;
    auto it = made.find(demo);
    if (it != made.end())
        return it->second;
    const QString path = templateDir().filePath(demo ? QStringLiteral("demo.fdb") : QStringLiteral("empty.fdb"));
    runCreateDb(path, demo);
    made[demo] = path;
    return path;
}

TempDatabase::TempDatabase(bool demo)
{
    path_ = dir_.filePath(QStringLiteral("test.fdb"));
    // Each TempDatabase works on its own copy, so a test's changes do not reach the template or
    // other tests.
    copyFile(templateDatabase(demo), path_);
}

TempDatabase::~TempDatabase() = default;

std::unique_ptr<data::Connection> TempDatabase::connect(const QString& user, const QString& role) const
{
    auto c = std::make_unique<data::Connection>();
    c->setParam(QStringLiteral("PATH"), path_);
    c->setParam(QStringLiteral("USER NAME"), user);
    c->setParam(QStringLiteral("ROLE NAME"), role);
    c->connect();
    return c;
}

void addNamedRows(data::Connection& connection, const QString& table, int count)
{
    connection.executeImmediate(
        QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))").arg(table));
    data::Transaction t(connection);
    // Inserts rows numbered 1 to count, each named after its number: count 3 gives (1, 'row 1'),
    // (2, 'row 2'), (3, 'row 3'), and count 0 leaves the table empty.
    t.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                             "INSERT INTO %2 VALUES (:I, 'row ' || :I); I = I + 1; END END")
                  .arg(count)
                  .arg(table));
    t.commit();
}

bool ServerDatabase::configured()
{
    return !qEnvironmentVariableIsEmpty("QUARVO_TEST_SERVER");
}

QString ServerDatabase::server()
{
    return qEnvironmentVariable("QUARVO_TEST_SERVER");
}

QString ServerDatabase::sysdbaPassword()
{
    const QString p = qEnvironmentVariable("QUARVO_TEST_PASSWORD");
    // "masterkey" is used when the environment gives no password.
    return p.isEmpty() ? QStringLiteral("masterkey") : p;
}

ServerDatabase::ServerDatabase(bool demo)
{
    if (!configured())
        throw std::runtime_error("QUARVO_TEST_SERVER is not set");
    // The server runs as its own user: the folder and the file must be open to it.
    dir_ = QDir::temp().filePath(QStringLiteral("quarvo-server-") + QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(dir_);
    // Read, write and enter for everyone, so the server's user can reach the database copy in the
    // folder.
    QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    path_ = dir_ + QStringLiteral("/test.fdb");
    copyFile(templateDatabase(demo), path_);
}

ServerDatabase::~ServerDatabase()
{
    // Removes the folder together with the database copy in it.
    QDir(dir_).removeRecursively();
}

QString ServerDatabase::databaseString() const
{
    // With a server of "localhost/3051", the string reads "localhost/3051:" followed by the copy's
    // full path.
    return server() + QLatin1Char(':') + path_;
}

std::unique_ptr<data::Connection> ServerDatabase::connect(const QString& user, const QString& password,
                                                          const QString& role) const
{
    auto c = std::make_unique<data::Connection>();
    c->setParam(QStringLiteral("SERVER"), server());
    c->setParam(QStringLiteral("PATH"), path_);
    c->setParam(QStringLiteral("USER NAME"), user);
    // An empty password for SYSDBA is replaced by sysdbaPassword(); any other user's password is
    // sent as given.
    c->setParam(QStringLiteral("PASSWORD"),
                password.isEmpty() && user == QStringLiteral("SYSDBA") ? sysdbaPassword() : password);
    c->setParam(QStringLiteral("ROLE NAME"), role);
    c->connect();
    return c;
}

}  // namespace quarvo::test
