#pragma once

#include <QString>

// The program's version strings, fixed when the program is built.
namespace quarvo::core {

// The value named "CompanyName", "ProductName", "FileVersion" or "ProductVersion";
// a null string for any other name.
QString VersionValue(const QString& name);

// The four-part file version: major.minor.patch.build (the build number is always 0).
QString ProgramFileVersion();

}  // namespace quarvo::core
