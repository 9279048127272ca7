#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace quarvo::workspace {

// The fixed colours of the grids' status bars and titles.
namespace gridcolor {
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor blue{0x00, 0x00, 0xFF};
inline const QColor red{0xFF, 0x00, 0x00};
inline const QColor green{0x00, 0x80, 0x00};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor orange{0xFF, 0x80, 0x00};
inline const QColor aqua{0x00, 0xFF, 0xFF};
inline const QColor teal{0x00, 0x80, 0x80};
inline const QColor moneyGreen{0xC0, 0xDC, 0xC0};
inline const QColor skyBlue{0xA6, 0xCA, 0xF0};
}  // namespace gridcolor

// One status bar of a painted row: slot k covers Right - 5k to Right - 5(k - 1) of the cell.
struct StatusMarker {
    int slot;
    QColor color;
    bool operator==(const StatusMarker&) const = default;
};

// Reads a column of the row being painted.
using RowValue = std::function<QVariant(const QString& column)>;

// The grid column (from 1) that carries the status bars of a main-window grid, 0 when it has none.
int statusColumn(const QString& gridName);

// The bars whose conditions hold for a row, slot 1 (right-most) first. Empty for grids without
// status bars.
QList<StatusMarker> statusMarkers(const QString& gridName, const RowValue& value);

// A 'Y'/'N' flag is on for 'Y'; null is off.
bool flagOn(const QVariant& value);

}  // namespace quarvo::workspace
