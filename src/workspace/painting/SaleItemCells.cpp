/*
 * Chooses the text of the sale item grid's volume, mass, square-metre and processing-metre cells
 * from one row, formatting numbers with thousands separators and two decimals.
 */
#include "workspace/painting/SaleItemCells.h"

#include "platform/dataui/FormatFloat.h"

namespace quarvo::workspace {

namespace {

QString twoDecimals(const QVariant& value)
{
    return dataui::formatFloat(QStringLiteral("#,##0.00"), value.toDouble());
}

}  // namespace

std::optional<QString> saleItemCellText(int column, const SaleItemRow& row)
{
    switch (column) {
    case 6: return row.squareMetre ? QString() : row.volumeText;
    case 7: return row.squareMetre ? QString() : row.massText;
    case 8: return row.squareMetre ? twoDecimals(row.squareMetres) : QString();
    // A null, zero or negative processing length shows blank.
    case 9: return row.processingMetres.toDouble() > 0 ? twoDecimals(row.processingMetres) : QString();
    default: return std::nullopt;
    }
}

}  // namespace quarvo::workspace
