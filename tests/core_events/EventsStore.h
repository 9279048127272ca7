#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordEvents.h"
#include "platform/data/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

namespace quarvo::core {

using Sent = QPair<MessageReceiver, UserMessage>;

// Records every message of the program's bus while it exists, synchronously.
class MessageRecorder : public QObject {
public:
    MessageRecorder()
    {
        UserMessageBus& bus = userMessages();
        auto record = [this](MessageReceiver to) { return [this, to](UserMessage m) { sent.append({to, m}); }; };
        connect(&bus, &UserMessageBus::toMainWindow, this, record(MessageReceiver::MainWindow), Qt::DirectConnection);
        connect(&bus, &UserMessageBus::toGangSawLogEntry, this, record(MessageReceiver::GangSawLogEntry),
                Qt::DirectConnection);
        connect(&bus, &UserMessageBus::toBridgeSawLogEntry, this, record(MessageReceiver::BridgeSawLogEntry),
                Qt::DirectConnection);
        connect(&bus, &UserMessageBus::toMovementSlips, this, record(MessageReceiver::MovementSlips),
                Qt::DirectConnection);
    }
    QList<Sent> sent;
};

// A fresh database with small master/detail fixtures, and the data module connected to it as
// SYSDBA in role DBADMIN with the record events installed.
class EventsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
        dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm.IB_Connection1.setParam(QStringLiteral("ROLE NAME"), role());
        dm.IB_Connection1.connect();
        installRecordEvents(dm);
        run(fixtureRows());
        run(generatorRestarts());
    }

    virtual QString role() const { return QStringLiteral("DBADMIN"); }

    void run(const QStringList& statements)
    {
        data::Transaction t(dm.IB_Connection1);
        for (const QString& sql : statements)
            data::execute(t, sql);
        t.commit();
    }

    // A value as the data module's transaction sees it (posted, not yet committed).
    QVariant stored(const QString& sql, const QVariantList& params = {})
    {
        return data::selectValue(dm.IB_Transaction1, sql, params);
    }

    // Opens a detail and then its master, so that the master's first scroll sees the detail.
    static void openPair(data::LiveQuery& master, data::LiveQuery& detail)
    {
        detail.open();
        master.open();
    }

    static QStringList fixtureRows();
    // New rows draw keys above those of the fixture rows.
    static QStringList generatorRestarts();

    test::TempDatabase db;
    TdmLocalStore dm;
};

}  // namespace quarvo::core
