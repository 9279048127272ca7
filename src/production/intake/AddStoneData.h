#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "production/common/MainHooks.h"
#include "production/common/WindowTransaction.h"

#include <QVariantList>

namespace quarvo::core { class TdmLocalStore; }

namespace quarvo::production {

// The datasets and the work of the purchased-stone window, without its widgets: the batch
// list, the staged blocks of the current batch, their two lookups, the window's own
// transaction, the batch totals and the commands.
class AddStoneData {
public:
    explicit AddStoneData(core::TdmLocalStore& store);
    ~AddStoneData();
    AddStoneData(const AddStoneData&) = delete;
    AddStoneData& operator=(const AddStoneData&) = delete;

    data::LiveQuery IB_QAddPSRefDoc;
    data::LiveQuery IB_QAddPStone;
    data::LiveQuery IB_QSCLookup;
    data::LiveQuery IB_QAreaLookup;
    data::DataSource dsQAddPSRefDoc{QStringLiteral("dsQAddPSRefDoc"), &IB_QAddPSRefDoc};
    data::DataSource dsQAddPStone{QStringLiteral("dsQAddPStone"), &IB_QAddPStone};
    data::DataSource dsQSCLookup{QStringLiteral("dsQSCLookup"), &IB_QSCLookup};
    data::DataSource dsQAreaLookup{QStringLiteral("dsQAreaLookup"), &IB_QAreaLookup};
    WindowTransaction IB_Transaction1;

    // The batch totals (volumes in cubic metres, masses in tonnes) and the staged row count.
    double fnTotalLogVolume = 0, fnTotalLogMass = 0, fnTotalLogOVolume = 0, fnTotalLogOMass = 0;
    int iCount = 0;
    // Values kept by "Copy Down".
    QVariantList ItemRow;
    QVariant ItemSCRow;

    // The main window's hooks (Save Edits, block search); the real main window's by default.
    MainHooks main = MainHooks::ofMainWindow();
    // Told when the totals change.
    std::function<void()> onTotals;

    // The batches, their staged rows and the two lookups, in the order they open.
    QList<data::LiveQuery*> lists();
    void open();
    void close();

    // Adds up the staged rows of the current batch (added rows too) and returns to the first.
    void computeTotals();
    // Prepares and reads both lists again, back on the staged row that was current.
    void RefreshStoneItems();
    // "New Batch": a batch posted at once and saved.
    void newBatch();
    // "Toggle Log Active" on the current batch.
    void toggleBatchActive();
    // "Copy Down" on the staged rows.
    void CopyDown1Click();
    // "Insert Batch" for the current batch, with its checks, question and the refreshes after.
    void BitBtn1Click();

    // The columns "Copy Down" copies.
    static const QStringList& copyColumns();

private:
    void setup();
    // The duplicate check before a new staged row is posted.
    void beforeStagedPost(data::LiveQuery& rows);
    void afterRun(const QString& rfid);

    core::TdmLocalStore& store_;
};

}  // namespace quarvo::production
