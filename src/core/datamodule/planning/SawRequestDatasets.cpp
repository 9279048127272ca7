#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupSawRequestDatasets()
{
}

}  // namespace quarvo::core
