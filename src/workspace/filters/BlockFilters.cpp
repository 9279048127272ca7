/*
 * Maps each block filter to its process-wide flag in core and to the name of its pop-up menu item,
 * and switches the filters so that at most one of the four flags is on.
 */
#include "workspace/filters/BlockFilters.h"

#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"

namespace quarvo::workspace::filters {

bool& blockFilterFlag(BlockFilter filter)
{
    switch (filter) {
    case BlockFilter::Partial: return core::FilterPartialBlock;
    case BlockFilter::Audit: return core::FilterAudit;
    case BlockFilter::Outstanding: return core::FilterOutstanding;
    case BlockFilter::FinalNoTag: break;
    }
    // FinalNoTag, and any number cast to BlockFilter that matches no case, falls through to this
    // flag.
    return core::FilterFinalNoTag;
}

QString blockFilterItem(BlockFilter filter)
{
    switch (filter) {
    case BlockFilter::Partial: return QStringLiteral("FilteronPartial1");
    case BlockFilter::Audit: return QStringLiteral("FilteronAudit1");
    case BlockFilter::Outstanding: return QStringLiteral("FilteronOutstanding1");
    case BlockFilter::FinalNoTag: break;
    }
    return QStringLiteral("FilterFinalNoTag1");
}

void chooseBlockFilter(BlockFilter chosen)
{
    // The new value is read before the loop clears all four, so choosing the filter that is
    // already on leaves every flag off.
    const bool on = !blockFilterFlag(chosen);
    for (BlockFilter filter : kBlockFilters)
        blockFilterFlag(filter) = false;
    blockFilterFlag(chosen) = on;
}

}  // namespace quarvo::workspace::filters
