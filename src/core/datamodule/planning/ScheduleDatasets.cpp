#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupScheduleDatasets()
{
}

}  // namespace quarvo::core
