/*
 * Answers version queries from fixed texts. ProgramFileVersion joins the major, minor and patch
 * numbers from the QUARVO_VERSION_ macros with a trailing 0, and VersionValue maps the four known
 * names to a fixed text or to that version.
 */
#include "core/util/VersionInfo.h"

namespace quarvo::core {

QString ProgramFileVersion()
{
    return QStringLiteral("%1.%2.%3.0").arg(QUARVO_VERSION_MAJOR).arg(QUARVO_VERSION_MINOR).arg(QUARVO_VERSION_PATCH);
}

QString VersionValue(const QString& name)
{
    if (name == QLatin1String("CompanyName"))
        return QStringLiteral("Ombrevale");
    if (name == QLatin1String("ProductName"))
        return QStringLiteral("Quarvo");
    if (name == QLatin1String("FileVersion") || name == QLatin1String("ProductVersion"))
        return ProgramFileVersion();
    return {};
}

}  // namespace quarvo::core
