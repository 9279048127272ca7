#include "TestDatabase.h"

#include "platform/data/DbError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <map>
#include <stdexcept>

namespace quarvo::test {

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("QUARVO_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(QUARVO_SOURCE_DIR_DEFAULT) : fromEnv;
}

namespace {

// Templates live as long as the process.
QTemporaryDir& templateDir()
{
    static QTemporaryDir dir;
    return dir;
}

void runCreateDb(const QString& target, bool demo)
{
    QProcess p;
    QStringList args{sourceDir() + QStringLiteral("/scripts/create-db"), target};
    if (demo)
        args << QStringLiteral("--demo");
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("scripts/create-db failed: " + p.readAll().toStdString());
}

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy the template database to " + to.toStdString());
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

}  // namespace

QString templateDatabase(bool demo)
{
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
    return p.isEmpty() ? QStringLiteral("masterkey") : p;
}

ServerDatabase::ServerDatabase(bool demo)
{
    if (!configured())
        throw std::runtime_error("QUARVO_TEST_SERVER is not set");
    // The server runs as its own user: the folder and the file must be open to it.
    dir_ = QDir::temp().filePath(QStringLiteral("quarvo-server-") + QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(dir_);
    QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    path_ = dir_ + QStringLiteral("/test.fdb");
    copyFile(templateDatabase(demo), path_);
}

ServerDatabase::~ServerDatabase()
{
    QDir(dir_).removeRecursively();
}

QString ServerDatabase::databaseString() const
{
    return server() + QLatin1Char(':') + path_;
}

std::unique_ptr<data::Connection> ServerDatabase::connect(const QString& user, const QString& password,
                                                          const QString& role) const
{
    auto c = std::make_unique<data::Connection>();
    c->setParam(QStringLiteral("SERVER"), server());
    c->setParam(QStringLiteral("PATH"), path_);
    c->setParam(QStringLiteral("USER NAME"), user);
    c->setParam(QStringLiteral("PASSWORD"),
                password.isEmpty() && user == QStringLiteral("SYSDBA") ? sysdbaPassword() : password);
    c->setParam(QStringLiteral("ROLE NAME"), role);
    c->connect();
    return c;
}

}  // namespace quarvo::test
