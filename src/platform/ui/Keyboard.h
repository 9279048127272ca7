#pragma once

#include <QString>

namespace quarvo::ui {

// Whether Caps Lock is on, read from the keyboard lights the kernel lists under `ledsFolder`
// (any light named "...capslock" that is lit). False when no such light can be read, as on a
// machine reached over a remote display.
bool capsLockOn(const QString& ledsFolder = QStringLiteral("/sys/class/leds"));

}  // namespace quarvo::ui
