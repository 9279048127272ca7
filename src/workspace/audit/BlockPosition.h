#pragma once

#include <QString>

namespace quarvo::workspace::audit {

// The web-map service's scheme and host, fixed when the program is built.
QString mapServiceBase();

// The web-map address that centres on a block's scanned position and marks it. The stored
// coordinates are degrees and minutes, taken as south and east. Throws core::ConversionError
// when a coordinate does not read.
QString blockPositionAddress(const QString& base, const QString& latitude, const QString& longitude);

// "Show Block Position" for the given coordinates: a message when the block has no position,
// else the address opened in the desktop's browser. A coordinate that does not read is told to
// the user as such; nothing is opened then.
void showBlockPosition(const QString& latitude, const QString& longitude);

}  // namespace quarvo::workspace::audit
