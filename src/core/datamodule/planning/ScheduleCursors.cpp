/*
 * Binds the current schedule's JOBIND to a cursor's :JOBIND and runs it, doing nothing and
 * returning false when the schedule list is closed, has no row, or its key is null.
 */
#include "core/datamodule/planning/ScheduleCursors.h"

namespace quarvo::core::planning {

bool executeForCurrentSchedule(data::Cursor& cursor, const data::LiveQuery& schedules)
{
    if (!schedules.isOpen() || schedules.currentRow() < 0)
        return false;
    const QVariant key = schedules.value(QStringLiteral("JOBIND"));
    if (key.isNull())
        return false;
    cursor.setParam(QStringLiteral("JOBIND"), key);
    cursor.execute();
    return true;
}

}  // namespace quarvo::core::planning
