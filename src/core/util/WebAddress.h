#pragma once

#include <QString>

#include <functional>

namespace quarvo::core {

// Opens a web address in the user's default browser. The result of the hand-off is not reported.
void OpenWebAddress(const QString& address);

// Replaces how addresses are opened (tests record them instead); an empty opener restores the
// desktop's. Returns the previous opener.
using WebAddressOpener = std::function<void(const QString&)>;
WebAddressOpener SetWebAddressOpener(WebAddressOpener opener);

}  // namespace quarvo::core
