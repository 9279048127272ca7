#pragma once

#include <QColor>

namespace quarvo::dataui {

// The state colours that data-aware controls and grids paint with. An invalid colour means
// "leave the palette's colour".
struct ControlColors {
    QColor editing;
    QColor inserting;
    QColor deleting;
    QColor searching;
    QColor readOnly;
    QColor selected;
    QColor invalid;
    QColor prepared;
    QColor browsing;
    QColor ordering;
    QColor currentRow;
};

const ControlColors& controlColors();
void setControlColors(const ControlColors& colors);

}  // namespace quarvo::dataui
