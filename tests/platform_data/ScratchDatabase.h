/*
 * Gives each test an empty database file of its own in a temporary directory, created by the
 * constructor through the embedded engine or through the test server. connect() returns a
 * Connection that has its parameters set but is not yet connected, and open() also connects it.
 */
#pragma once

#include "platform/data/Connection.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quarvo::test {

// An empty database of its own (no schema from db/), embedded or on the test server, so that
// the layer's tests depend only on the tables they create.
class ScratchDatabase {
public:
    explicit ScratchDatabase(bool onServer = false) : onServer_(onServer)
    {
        // Read, write and search rights for everyone let an account other than this process's
        // create and open the file in the directory.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        path_ = dir_.filePath(QStringLiteral("scratch.fdb"));
        // Disconnects after creating, so no attachment from setup stays open.
        auto con = connect();
        con->createDatabase();
        con->disconnect();
    }
    ~ScratchDatabase()
    {
        // On the server, every other attachment is ended; any failure is caught, because a
        // destructor must not throw.
        if (onServer_) {
            try {
                auto con = connect();
                con->connect();
                con->executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
                con->disconnect();
            } catch (...) {
            }
        }
    }

    // Left unconnected, so callers can change parameters such as the user name first.
    std::unique_ptr<data::Connection> connect() const
    {
        auto con = std::make_unique<data::Connection>();
        con->setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        con->setParam(QStringLiteral("PATH"), path_);
        if (onServer_) {
            con->setParam(QStringLiteral("SERVER"), ServerDatabase::server());
            con->setParam(QStringLiteral("PASSWORD"), ServerDatabase::sysdbaPassword());
        }
        return con;
    }
    std::unique_ptr<data::Connection> open() const
    {
        auto con = connect();
        con->connect();
        return con;
    }

private:
    bool onServer_;
    // Destroyed after the destructor body, so the directory is removed only after the other
    // attachments have ended.
    QTemporaryDir dir_;
    QString path_;
};

}  // namespace quarvo::test
