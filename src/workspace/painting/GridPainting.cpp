/*
 * Installs drawing hooks on the main window's grids and picks what each grid draws by its object
 * name. Title cells come from the GridTitles table, where the estimate and schedule items grids
 * choose a column set from the current view. The status column comes from the StatusMarkers table,
 * and the sale items grid has columns 6 to 9 redrawn from SaleItemCells. The hooks are closures
 * stored on the grid and called while it paints. They read row values through the grid and keep no
 * state beyond the captured status column and sale-items flag. The window overload passes the
 * shared title glyphs to the one-grid overload for each grid that exists.
 */
#include "workspace/painting/GridPainting.h"

#include "core/datamodule/TdmImages.h"
#include "core/settings/Settings.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/TMain.h"
#include "workspace/painting/GridTitles.h"
#include "workspace/painting/SaleItemCells.h"
#include "workspace/painting/StatusMarkers.h"

#include <QPainter>

namespace quarvo::workspace {

namespace {

using dataui::TvornGrid;

// The column view whose titles the item grids show.
int columnSetOf(const QString& gridName)
{
    // The view is read whenever a title is drawn, so changing core::LastEstimate or
    // core::LastSchedule changes the titles on the next repaint without reinstalling hooks. Other
    // grids get 0, which gridTitle ignores because they have only one set.
    if (gridName == QLatin1String("vornGrid9"))
        return core::LastEstimate;
    if (gridName == QLatin1String("vornGrid13"))
        return core::LastSchedule;
    return 0;
}

void drawTitle(TvornGrid& grid, QPainter& painter, int column, const QRect& cell)
{
    const QString name = grid.objectName();
    const std::optional<GridTitle> title = gridTitle(name, column, columnSetOf(name));
    // Nothing comes back for column 0 or for a column past the end of the title list.
    if (!title) {
        // A column the window does not title keeps the dataset's label.
        const QString label = grid.liveModel()->headerData(grid.modelColumnOf(column), Qt::Horizontal).toString();
        painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        return;
    }
    TvornGrid::drawTitleText(painter, cell, title->text, title->alignment, title->color);
    // A sortItem of 0 marks a column that has no sort glyph.
    if (title->sortItem != 0)
        grid.drawSortGlyph(painter, cell, title->sortItem);
}

void drawStatusBars(TvornGrid& grid, QPainter& painter, int row, const QRect& cell)
{
    // The reader fetches fields by name from the row being painted, so statusMarkers needs nothing
    // from the grid. It captures the grid by reference and is used only during this call.
    const auto markers = statusMarkers(grid.objectName(),
                                       [&grid, row](const QString& column) { return grid.rowValue(row, column); });
    for (const StatusMarker& marker : markers)
        TvornGrid::paintStatusBar(painter, cell, marker.slot, marker.color);
}

// The background the grid gave the cell, for cells the window redraws.
QColor cellBackground(const TvornGrid& grid, int row, bool selected)
{
    const data::LiveQuery* query = grid.query();
    // The current-row highlight wins over the selection colour. With no query, only the selection
    // decides.
    if (grid.currentRowHighlight() && query && row == query->currentRow())
        return grid.currentRowColor();
    if (selected)
        return grid.palette().color(QPalette::Highlight);
    return grid.palette().color(QPalette::Base);
}

void redrawSaleItemCell(TvornGrid& grid, QPainter& painter, int column, int row, const QRect& cell, bool selected)
{
    const dataui::LiveQueryModel* model = grid.liveModel();
    // Returns the text formatted as the model displays it, or an empty string when the field is
    // not in the model.
    auto shown = [&](const char* field) {
        const int c = model->modelColumn(QString::fromLatin1(field));
        return c < 0 ? QString() : model->index(row, c).data(Qt::DisplayRole).toString();
    };
    SaleItemRow values;
    values.squareMetre = flagOn(grid.rowValue(row, QStringLiteral("BPITEMPAL")));
    values.squareMetres = grid.rowValue(row, QStringLiteral("SQMETRE"));
    values.processingMetres = grid.rowValue(row, QStringLiteral("BPPROCLM"));
    // Volume and mass text is fetched only for its own column, because saleItemCellText reads each
    // one only there.
    if (column == 6)
        values.volumeText = shown("VOLUME");
    if (column == 7)
        values.massText = shown("MASS");
    const std::optional<QString> text = saleItemCellText(column, values);
    // Only columns outside 6 to 9 get nothing here, and they keep the grid's own drawing.
    if (!text)
        return;
    QFont font = painter.font();
    font.setBold(false);
    painter.setFont(font);
    // The fill erases the grid's text even when the new text is empty. For a square-metre row, the
    // volume cell (column 6) ends up blank.
    painter.fillRect(cell, cellBackground(grid, row, selected));
    painter.setPen(grid.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(font);
    const int right = cell.x() + cell.width();
    // Right-aligned with a 3-pixel margin and the baseline at 2 pixels plus the ascent below the
    // cell top.
    painter.drawText(QPoint(right - metrics.horizontalAdvance(*text) - 3, cell.y() + 2 + metrics.ascent()), *text);
}

}  // namespace

void installGridPainting(TvornGrid& grid, const QList<QPixmap>& glyphs)
{
    const QString name = grid.objectName();
    grid.setTitleGlyphs(glyphs);
    // Only grids listed in the title table get the title hooks. The others keep their standard
    // titles.
    if (drawsTitles(name)) {
        grid.OnDrawTitle = drawTitle;
        // Returns the same text that drawTitle paints, falling back to the dataset header, so both
        // always agree.
        grid.OnGetTitleText = [](TvornGrid& g, int column) {
            const std::optional<GridTitle> title = gridTitle(g.objectName(), column, columnSetOf(g.objectName()));
            return title ? title->text : g.liveModel()->headerData(g.modelColumnOf(column), Qt::Horizontal).toString();
        };
    }
    // A value of 0 means no bars. The sale items grid has status column 2, so its cell redraw is
    // installed through this branch, and without a bar column it would not be installed at all.
    const int barColumn = statusColumn(name);
    const bool saleItems = name == QLatin1String("vornGrid11");
    if (barColumn > 0) {
        grid.OnDrawCell = [barColumn, saleItems](TvornGrid& g, QPainter& painter, int column, int row,
                                                 const QRect& cell, bool selected) {
            if (saleItems && column >= 6 && column <= 9)
                redrawSaleItemCell(g, painter, column, row, cell, selected);
            if (column == barColumn)
                drawStatusBars(g, painter, row, cell);
        };
    }
    if (name == QLatin1String("vornGrid13")) {
        // The billet count of the goods-outward view stands out in bold red.
        grid.OnGetCellProps = [](TvornGrid& g, int column, int, QFont& font, QColor& text, QColor&) {
            // View 2 is goods outward, and its column 5 is titled "Bs". Every other column and
            // view keeps the grid's font and colour, and the background is left alone.
            if (core::LastSchedule != 2 || column != 5)
                return;
            font = g.font();
            font.setBold(true);
            text = QColor(0xFF, 0x00, 0x00);
        };
    }
}

void installGridPainting(TMain& window)
{
    // With no image module the list is empty and no title glyphs are drawn.
    const QList<QPixmap> glyphs = core::dmImages ? core::dmImages->ImageListGrids : QList<QPixmap>();
    for (TvornGrid* grid : {window.vornGrid1, window.vornGrid2, window.vornGrid3, window.vornGrid4,
                            window.vornGrid5, window.vornGrid6, window.vornGrid7, window.vornGrid8,
                            window.vornGrid9, window.vornGrid10, window.vornGrid11, window.vornGrid12,
                            window.vornGrid13, window.vornGrid14, window.vornGrid15, window.vornGrid16,
                            window.vornGrid17, window.vornGrid18, window.vornGrid19, window.vornGrid20})
        if (grid)
            installGridPainting(*grid, glyphs);
}

}  // namespace quarvo::workspace
