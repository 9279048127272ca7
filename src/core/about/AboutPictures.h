#pragma once

#include <QColor>
#include <QPixmap>

// The About box's pictures, drawn at run time.
namespace quarvo::core::about {

QPixmap productPicture();
QPixmap makerLogo();
QPixmap smallPicture(const QColor& colour);

}  // namespace quarvo::core::about
