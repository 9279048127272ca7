#pragma once

#include "platform/dataui/DataLink.h"

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QList>

class QMenu;
class QRadioButton;

namespace quarvo::dataui { class TvornGrid; }

namespace quarvo::production {

// A read-only text bound to a column of the current row.
class DataText : public QLabel {
    Q_OBJECT
public:
    DataText(data::DataSource* source, const QString& column, QWidget* parent = nullptr);
    dataui::DataLink& link() { return *link_; }

private:
    dataui::DataLink* link_;
};

// A choice bound to a column: button i stores values[i]; a value matching no button ticks none.
class DataRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    DataRadioGroup(const QString& title, const QStringList& captions, const QVariantList& values,
                   QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source, const QString& column);
    QRadioButton* button(int index) const { return buttons_.value(index); }

private:
    void refresh();
    dataui::DataLink* link_;
    QList<QRadioButton*> buttons_;
    QVariantList values_;
};

// Paints the grids' titles, indicator column and current row and the bars in the colour of a
// work area (a colour setting, 0x00BBGGRR).
void applyAreaColor(int bbggrr, const QList<dataui::TvornGrid*>& grids, const QList<QWidget*>& bars);

// Opens `menu` on a right click in `widget` (for a grid: in its cells).
void attachPopup(QWidget* widget, QMenu* menu);

// Widths in pixels of a grid's columns, by column name (columns not named keep theirs).
void setColumnWidths(dataui::TvornGrid& grid, const QList<QPair<const char*, int>>& widths);

// A caption bar over a grid ("Items Requested:").
QLabel* captionBar(const QString& text, QWidget* parent);

// A bold navy title with the grid's sort glyph for a title order (0: no glyph).
void drawNavyTitle(dataui::TvornGrid& grid, QPainter& painter, const QRect& cell, const QString& text,
                   int orderItemNumber);

// Marker colours of the grids.
inline const QColor kMarkerBlue{0, 0, 255};
inline const QColor kMarkerRed{255, 0, 0};
inline const QColor kMarkerMaroon{128, 0, 0};
inline const QColor kMarkerTeal{0, 128, 128};
inline const QColor kMarkerOrange{255, 128, 0};
inline const QColor kMarkerGreen{0, 128, 0};

}  // namespace quarvo::production
