#pragma once

#include <exception>
#include <functional>

namespace quarvo::data {
class Transaction;
}

namespace quarvo::workspace {

struct RepostOutcome {
    int reposted = 0;  // changes posted again (refused ones included: they stay pending)
    int notFound = 0;  // changes whose rows the datasets no longer hold
};

// Posts again, on the transaction's new connection, the changes its datasets had not committed
// when the connection before was lost, each with the check any post makes: a row another user
// saved meanwhile is refused with the conflict box and its choice. A refused change is handed
// to `failed` and stays pending; the others go on. The datasets must be open on their rows.
RepostOutcome repostCarriedEdits(data::Transaction& transaction, const std::function<void(std::exception_ptr)>& failed);

}  // namespace quarvo::workspace
