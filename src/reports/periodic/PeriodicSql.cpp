/*
 * Builds SQL expression text for the periodic reports: rounded3Sql wraps an expression in a
 * three-decimal rounding cast, and volumeM3Sql feeds it a table's millimetre sizes.
 */
#include "reports/periodic/PeriodicSql.h"

namespace quarvo::reports::periodic {

QString rounded3Sql(const QString& value, const QString& type, bool guarded)
{
    const QString rounded = QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC(18,6)),3) AS %2)").arg(value, type);
    if (!guarded)
        return rounded;
    // Guarded: a value whose magnitude reaches the IIF's threshold skips the NUMERIC(18,6) cast
    // and is rounded as it stands.
    return QStringLiteral("IIF(ABS(%1)<9000000000000.0, %2, CAST(ROUND(%1,3) AS %3))").arg(value, rounded, type);
}

QString volumeM3Sql(const QString& alias)
{
    return rounded3Sql(QStringLiteral("%1.\"LENGTH\"/1000*%1.WIDTH/1000*%1.HEIGHT/1000").arg(alias),
                       QStringLiteral("DECIMAL(9,3)"));
}

}  // namespace quarvo::reports::periodic
