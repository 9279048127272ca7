/*
 * Builds a web-map address from a block's stored degree-and-minute coordinates and opens it in the
 * browser. showBlockPosition checks first for a missing coordinate, then builds the address, and
 * opens it only when every conversion has read. A ConversionError therefore ends the command with
 * an error box, and nothing is opened.
 */
#include "workspace/audit/BlockPosition.h"

#include "core/util/ConversionError.h"
#include "core/util/Utils.h"
#include "core/util/WebAddress.h"
#include "platform/ui/Asker.h"

namespace quarvo::workspace::audit {

// The base comes from the QUARVO_MAP_BASE_URL macro, so it can change only with a rebuild.
QString mapServiceBase() { return QStringLiteral(QUARVO_MAP_BASE_URL); }

QString blockPositionAddress(const QString& base, const QString& latitude, const QString& longitude)
{
    // The minus in "&ll=-" puts the decimal latitude south. The longitude gets no sign, so it is
    // east. In the query part, the two converted coordinates are joined by '+'.
    return base + QStringLiteral("/maps?f=q&hl=en&geocode=") + QStringLiteral("&q=") +
           core::LatitudeForMapQuery(latitude) + QLatin1Char('+') + core::LongitudeForMapQuery(longitude) +
           QStringLiteral("&ie=UTF8") + QStringLiteral("&ll=-") + core::DegMinToDecimal(latitude) + QLatin1Char(',') +
           core::DegMinToDecimal(longitude) + QStringLiteral("&spn=0.001497,0.0025&t=h&z=19&iwloc=addr");
}

void showBlockPosition(const QString& latitude, const QString& longitude)
{
    // A block without both coordinates has no position to show.
    if (latitude.trimmed().isEmpty() || longitude.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("No GPS data available..."));
        return;
    }
    QString address;
    // Only ConversionError is caught here. Any other exception from building the address passes on
    // to the caller.
    try {
        address = blockPositionAddress(mapServiceBase(), latitude, longitude);
    } catch (const core::ConversionError& error) {
        ui::ask(ui::BoxType::Error, QString(),
                QStringLiteral("The block's position cannot be read: %1").arg(QString::fromStdString(error.what())),
                {ui::StdButton::Ok});
        return;
    }
    core::OpenWebAddress(address);
}

}  // namespace quarvo::workspace::audit
