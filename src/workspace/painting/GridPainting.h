#pragma once

#include <QList>
#include <QPixmap>

namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::workspace {

class TMain;

// Hooks the main window's drawing into its grids: bold titles with sort glyphs, the status
// bars of each row, the sale item cells and the billet count of the goods-outward view.
void installGridPainting(TMain& window);

// The same for one grid, found by its object name (used by the window and by tests).
// `glyphs` are the nine title glyphs (may be empty: no glyphs drawn).
void installGridPainting(dataui::TvornGrid& grid, const QList<QPixmap>& glyphs);

}  // namespace quarvo::workspace
