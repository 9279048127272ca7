#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/Statement.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QVariantList>

namespace quarvo::test {

// The data module attached to a fresh database as SYSDBA (no role rules apply).
struct PlanningStore {
    TempDatabase db;
    core::TdmLocalStore dm;

    PlanningStore()
    {
        dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
        dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm.IB_Connection1.connect();
    }

    // Runs statements in a transaction of their own, committed at once.
    void run(std::initializer_list<const char*> statements)
    {
        data::Transaction t(dm.IB_Connection1);
        for (const char* sql : statements)
            data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }

    // A stored value, read in a transaction of its own.
    QVariant stored(const QString& sql, const QVariantList& params = {})
    {
        data::Transaction t(dm.IB_Connection1);
        return data::selectValue(t, sql, params);
    }
};

}  // namespace quarvo::test
