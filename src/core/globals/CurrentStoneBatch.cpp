/*
 * Holds one process-wide function slot, built empty on its first call.
 */
#include "core/globals/CurrentStoneBatch.h"

namespace quarvo::core {

std::function<QVariant()>& currentStoneBatch()
{
    static std::function<QVariant()> batch;
    return batch;
}

}  // namespace quarvo::core
