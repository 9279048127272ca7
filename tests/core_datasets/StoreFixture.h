#pragma once

#include "core/datamodule/StoreSettings.h"
#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/Statement.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarvo::core {

// Puts the filter settings and flags back to their start values.
inline void resetFilters()
{
    store::FilterActive = true;
    store::PSFilterActive = true;
    store::FilterWarehouse = false;
    store::LinktoWarehouse = 2;
    store::FilterProject = false;
    store::FilterStatus = false;
    store::FilterPartialBlock = false;
    store::BlockSearchMode = false;
    FilterAudit = false;
    FilterOutstanding = false;
    FilterFinalNoTag = false;
}

// A fresh database and a data module connected to it with a role.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { resetFilters(); }
    void TearDown() override
    {
        store_.reset();
        resetFilters();
    }

    TdmLocalStore& connect(const QString& role = QStringLiteral("DBADMIN"))
    {
        store_ = std::make_unique<TdmLocalStore>();
        store_->IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        store_->IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        store_->IB_Connection1.setParam(QStringLiteral("ROLE NAME"), role);
        store_->IB_Connection1.connect();
        return *store_;
    }

    // Runs a statement in the data module's default transaction.
    void sql(const QString& text, const QVariantList& params = {})
    {
        data::execute(store_->IB_Transaction1, text, params);
    }
    QVariant value(const QString& text, const QVariantList& params = {})
    {
        return data::selectValue(store_->IB_Transaction1, text, params);
    }

    test::TempDatabase db_;
    std::unique_ptr<TdmLocalStore> store_;
};

}  // namespace quarvo::core
