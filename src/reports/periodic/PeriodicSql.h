#pragma once

#include <QString>

namespace quarvo::reports::periodic {

// `value` rounded to three decimals as the server function F_FIXEDPOINT(value, 3) rounds it
// (taken through NUMERIC(18,6) first, so that a binary fraction rounds as written), cast to
// `type`: written out in the statement, as a function call for every row costs more than the
// arithmetic. `guarded`: a value too large for NUMERIC(18,6) is rounded as it is, as the function
// does; unguarded it fails, as it fails a result type as narrow as DECIMAL(9,3) either way.
QString rounded3Sql(const QString& value, const QString& type, bool guarded = false);

// The volume in cubic metres, as DECIMAL(9,3), of the sizes in millimetres of the table `alias`.
QString volumeM3Sql(const QString& alias);

}  // namespace quarvo::reports::periodic
