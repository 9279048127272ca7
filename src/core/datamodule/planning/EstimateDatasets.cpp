#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupEstimateDatasets()
{
}

}  // namespace quarvo::core
