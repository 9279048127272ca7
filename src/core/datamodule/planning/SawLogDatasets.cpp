#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupSawLogDatasets()
{
}

}  // namespace quarvo::core
