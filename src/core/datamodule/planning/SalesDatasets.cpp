#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupSalesDatasets()
{
}

}  // namespace quarvo::core
