#pragma once

#include "platform/data/Cursor.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::core::planning {

// Runs a cursor whose :JOBIND is the current schedule's key (IB_CUpdSchedule and
// IB_CUpdGoodsOut). Returns false, running nothing, when there is no current schedule.
bool executeForCurrentSchedule(data::Cursor& cursor, const data::LiveQuery& schedules);

}  // namespace quarvo::core::planning
