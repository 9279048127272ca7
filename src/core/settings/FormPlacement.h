#pragma once

#include <QRect>
#include <QSize>

class QSettings;
class QWidget;

// Position and size of tool windows, kept in the settings store under Forms/<window caption>
// as FormLeft, FormTop, FormWidth and FormHeight. Windows with the same caption share one entry.
namespace quarvo::core {

// Restores the window's placement from the user's store, clamped to the primary screen.
void LoadFormPlacement(QWidget& form);
void LoadFormPlacement(QWidget& form, QSettings& store, const QSize& screen);

void SaveFormPlacement(const QWidget& form);
void SaveFormPlacement(const QWidget& form, QSettings& store);

// Brings a placement back onto a screen of the given size: a negative left or top becomes 0;
// one beyond the screen's right or bottom edge becomes the screen's size less the window's.
// A window that starts on the screen but reaches past its edge is left where it is.
QRect clampToScreen(const QRect& placement, const QSize& screen);

// The store group of a window caption ("/" and "\" would otherwise split the key).
QString placementGroup(const QString& caption);

}  // namespace quarvo::core
