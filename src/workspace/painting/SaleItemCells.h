#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace quarvo::workspace {

// The row values the sale item grid redraws four of its cells from.
struct SaleItemRow {
    bool squareMetre = false;  // BPITEMPAL on
    QString volumeText;        // VOLUME as the grid shows it
    QString massText;          // MASS as the grid shows it
    QVariant squareMetres;     // SQMETRE
    QVariant processingMetres; // BPPROCLM
};

// The text the sale item grid shows in column 6 (volume), 7 (mass), 8 (square metres) or
// 9 (processing metres); nothing for the other columns, which keep their standard text.
// Square-metre items show their area and no volume or mass; the others the reverse.
std::optional<QString> saleItemCellText(int column, const SaleItemRow& row);

}  // namespace quarvo::workspace
