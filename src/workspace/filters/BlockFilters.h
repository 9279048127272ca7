#pragma once

#include <QString>

namespace quarvo::workspace::filters {

// The four filters of the blocks pop-up menu; at most one of them is on.
enum class BlockFilter { Partial, Audit, Outstanding, FinalNoTag };

inline constexpr BlockFilter kBlockFilters[] = {BlockFilter::Partial, BlockFilter::Audit, BlockFilter::Outstanding,
                                                BlockFilter::FinalNoTag};

// The process-wide flag behind a block filter.
bool& blockFilterFlag(BlockFilter filter);
// The name of its pop-up menu item.
QString blockFilterItem(BlockFilter filter);
// Inverts the chosen filter and switches the three others off: choosing the filter that is on
// leaves all four off.
void chooseBlockFilter(BlockFilter chosen);

}  // namespace quarvo::workspace::filters
