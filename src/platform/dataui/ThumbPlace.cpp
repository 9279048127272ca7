/*
 * Computes where a scroll bar's thumb sits by building the style option the bar itself paints with
 * and asking the bar's style for the slider and groove rectangles; thumbOffset subtracts the
 * groove's start from the thumb's along the bar's axis.
 */
#include "platform/dataui/ThumbPlace.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace quarvo::dataui {

namespace {
// The bar as its style sees it (what QScrollBar gives its style when it paints).
QStyleOptionSlider styleOption(const QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    // The slider position, not the value, so that the thumb is placed where a drag has taken it.
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return option;
}
}  // namespace

QRect thumbRect(const QScrollBar& bar)
{
    const QStyleOptionSlider option = styleOption(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
}

int thumbOffset(const QScrollBar& bar)
{
    const QStyleOptionSlider option = styleOption(bar);
    const QRect track = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    const QRect thumb = thumbRect(bar);
    // For example, a thumb whose top is 30 in a groove starting at 16 gives 14.
    return bar.orientation() == Qt::Vertical ? thumb.top() - track.top() : thumb.left() - track.left();
}

}  // namespace quarvo::dataui
