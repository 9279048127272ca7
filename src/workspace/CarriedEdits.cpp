#include "workspace/CarriedEdits.h"

#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"

namespace quarvo::workspace {

RepostOutcome repostCarriedEdits(data::Transaction& transaction, const std::function<void(std::exception_ptr)>& failed)
{
    RepostOutcome outcome;
    for (const data::CarriedEdit& carried : transaction.takeCarriedEdits()) {
        if (!carried.query || !carried.edit) {
            ++outcome.notFound;
            continue;
        }
        try {
            if (carried.query->repost(*carried.edit))
                ++outcome.reposted;
            else
                ++outcome.notFound;
        } catch (...) {
            ++outcome.reposted;
            if (failed)
                failed(std::current_exception());
        }
    }
    return outcome;
}

}  // namespace quarvo::workspace
