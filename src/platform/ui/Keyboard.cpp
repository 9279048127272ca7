/*
 * Reports Caps Lock from the kernel's LED folders whose names end in "capslock": the first lit one
 * answers true.
 */
#include "platform/ui/Keyboard.h"

#include <QDir>
#include <QFile>

namespace quarvo::ui {

bool capsLockOn(const QString& ledsFolder)
{
    const QDir leds(ledsFolder);
    for (const QString& light : leds.entryList({QStringLiteral("*capslock")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile brightness(leds.filePath(light + QStringLiteral("/brightness")));
        // A failed open or text that does not parse as a number reads as 0, so that light counts
        // as off.
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

}  // namespace quarvo::ui
