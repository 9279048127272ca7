#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

void TdmLocalStore::setupMovementDatasets()
{
}

}  // namespace quarvo::core
