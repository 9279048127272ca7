#include "core/datamodule/TdmLocalStore.h"

#include "core/datamodule/events/RecordEvents.h"

namespace quarvo::core {

TdmLocalStore* dmLocalStore = nullptr;

TdmLocalStore::TdmLocalStore(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmLocalStore"));
    setupProjectDatasets();
    setupAdministrationDatasets();
    setupProductDatasets();
    setupInventoryDatasets();
    setupCursors();
    setupEstimateDatasets();
    setupScheduleDatasets();
    setupSalesDatasets();
    setupSawRequestDatasets();
    setupSawLogDatasets();
    setupMovementDatasets();
    bindPreparationHandlers();
    bindBookmarkHandlers();
    installRecordEvents(*this);
    dmLocalStore = this;
}

TdmLocalStore::~TdmLocalStore()
{
    if (dmLocalStore == this)
        dmLocalStore = nullptr;
}

QString TdmLocalStore::roleName() const
{
    return IB_Connection1.param(QStringLiteral("ROLE NAME"));
}

}  // namespace quarvo::core
