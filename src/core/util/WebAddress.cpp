/*
 * Keeps one replaceable opener for the whole process in a function-local static. OpenWebAddress
 * calls it when it holds a function and otherwise hands a tolerantly parsed QUrl to
 * QDesktopServices; SetWebAddressOpener swaps in a new opener with std::exchange.
 */
#include "core/util/WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace quarvo::core {

namespace {

WebAddressOpener& currentOpener()
{
    static WebAddressOpener opener;
    return opener;
}

}  // namespace

void OpenWebAddress(const QString& address)
{
    if (const auto& opener = currentOpener())
        opener(address);
    else
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

WebAddressOpener SetWebAddressOpener(WebAddressOpener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

}  // namespace quarvo::core
