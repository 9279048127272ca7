#include "core/datamodule/TdmLocalStore.h"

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
    dmLocalStore = this;
}

TdmLocalStore::~TdmLocalStore()
{
    if (dmLocalStore == this)
        dmLocalStore = nullptr;
}

}  // namespace quarvo::core
