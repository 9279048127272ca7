#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace quarvo::workspace {

// How the main window draws one title cell: text, alignment, colour and, for a sortable
// column, the number of its title order (0: no glyph).
struct GridTitle {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color;
    int sortItem = 0;
};

// Whether the window draws the titles of this grid (the others keep their standard titles).
bool drawsTitles(const QString& gridName);

// The title of grid column `column` (from 1). `columnSet` is the column view of the estimate
// items (0 comments, 1 costing) and schedule items (0 comments, 1 costing, 2 goods outward)
// grids and is ignored by the others. Nothing for a column the window does not title.
std::optional<GridTitle> gridTitle(const QString& gridName, int column, int columnSet = 0);

}  // namespace quarvo::workspace
