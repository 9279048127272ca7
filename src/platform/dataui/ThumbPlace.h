#pragma once

#include <QRect>

class QScrollBar;

namespace quarvo::dataui {

// Where a scroll bar's thumb is drawn, in the bar's own coordinates, by its style at the thumb's
// present position (while it is dragged, where the drag has taken it).
QRect thumbRect(const QScrollBar& bar);
// How far the thumb stands from the start of its track (the top of a vertical bar), in pixels.
int thumbOffset(const QScrollBar& bar);

}  // namespace quarvo::dataui
