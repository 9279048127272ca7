#pragma once

namespace quarvo::core {

// Running totals that the record events keep and the windows read back.
struct LocalStoreTotals {
};

}  // namespace quarvo::core
