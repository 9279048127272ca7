#pragma once

#include <QString>

// The boxes of the production windows, shown through the program's asker (tests script the
// answers and read back the exact texts). Texts are passed on unchanged.
namespace quarvo::production {

// A warning with an OK button.
void warn(const QString& text);
// A confirmation with OK and Cancel; true when OK was chosen.
bool confirmOkCancel(const QString& text);
// A confirmation with Yes and Cancel; true when Yes was chosen.
bool confirmYesCancel(const QString& text);
// A plain message with an OK button.
void plainMessage(const QString& text);

// A number with thousands separators and three decimals ("1,234.500").
QString volumeText(double value);

}  // namespace quarvo::production
