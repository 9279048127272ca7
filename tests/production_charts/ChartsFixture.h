#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "platform/data/Statement.h"
#include "support/TestDatabase.h"
#include "workspace/TMain.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace quarvo::production {

// The main window over a demo database, connected as SYSDBA in the DBADMIN role, opened on a
// work area. Settings and window placements go to a temporary store.
class ChartsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        core::SessionDir = session_.path();
        core::setSettingsStoreFile(session_.filePath(QStringLiteral("store.ini")));
    }
    void TearDown() override
    {
        // The tool windows belong to the main window and go with it, before the data module.
        window_.reset();
        store_.reset();
        core::setSettingsStoreFile({});
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }

    workspace::TMain& shown(int area)
    {
        store_ = std::make_unique<core::TdmLocalStore>();
        store_->IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        store_->IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        store_->IB_Connection1.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("DBADMIN"));
        store_->IB_Connection1.connect();
        core::bConnectionOK = true;
        core::LastPanel = area;
        window_ = std::make_unique<workspace::TMain>(*store_, workspace::TMain::Environment{});
        window_->resize(1200, 800);
        window_->show();
        return *window_;
    }

    // Rows read through a separate connection: what the database holds.
    QList<QVariantList> committedRows(const QString& sql, const QVariantList& params = {})
    {
        auto other = db_.connect();
        data::Transaction read(*other);
        QList<QVariantList> rows;
        {
            data::Statement st(read);
            st.prepare(sql);
            st.execute(params);
            while (st.fetch()) {
                QVariantList row;
                for (int c = 0; c < st.columns().size(); ++c)
                    row.append(st.value(c));
                rows.append(row);
            }
        }
        read.commit();
        return rows;
    }
    void execute(const QString& sql, const QVariantList& params = {})
    {
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, sql, params);
        write.commit();
    }

    test::TempDatabase db_{true};
    QTemporaryDir session_;
    std::unique_ptr<core::TdmLocalStore> store_;
    std::unique_ptr<workspace::TMain> window_;
};

}  // namespace quarvo::production
