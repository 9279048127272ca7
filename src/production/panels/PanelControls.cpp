/*
 * Widgets bound to a column of the current row, plus small helpers that style grids and bars and
 * wire up their menus. DataText and DataRadioGroup each own a DataLink whose callback redraws them
 * whenever the linked value or the link's activity changes. DataRadioGroup also writes a clicked
 * choice back through that same link. The free functions colour grids and bars with a work-area
 * colour, open pop-up menus at the click point, size columns by name and draw grid titles.
 */
#include "production/panels/PanelControls.h"

#include "core/settings/Settings.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/GuardedSlot.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QMenu>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>

namespace quarvo::production {

DataText::DataText(data::DataSource* source, const QString& column, QWidget* parent) : QLabel(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumWidth(40);
    // The callback refills the text on every change, and empties it while the link is inactive so
    // that no stale value stays on show.
    link_ = new dataui::DataLink(this, [this] {
        setText(link_->active() ? link_->value().toString() : QString());
    });
    link_->setDataSource(source);
    link_->setDataField(column);
}

DataRadioGroup::DataRadioGroup(const QString& title, const QStringList& captions, const QVariantList& values,
                               QWidget* parent)
    : QGroupBox(title, parent), values_(values)
{
    auto* layout = new QHBoxLayout(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        buttons_.append(button);
        // The button's id is its index, so the id from idClicked picks values_[id]; a button past
        // the end of values_ writes a null QVariant.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    link_ = new dataui::DataLink(this, [this] { refresh(); });
    connect(group, &QButtonGroup::idClicked, this, ui::guarded([this](int id) {
        // If the write is refused, the buttons are set again from the stored value, so the tick
        // shows what the row holds and not the rejected click.
        if (!link_->write(values_.value(id)))
            refresh();
    }));
}

void DataRadioGroup::setDataSource(data::DataSource* source, const QString& column)
{
    link_->setDataSource(source);
    link_->setDataField(column);
}

void DataRadioGroup::refresh()
{
    const QVariant value = link_->active() ? link_->value() : QVariant();
    for (int i = 0; i < buttons_.size(); ++i) {
        // Values are compared as text, so a stored 1 matches a value "1". For example, with values
        // {"Y","N"} and "N" stored, only button 1 is ticked; a null value or an inactive link
        // ticks none.
        const bool on = !value.isNull() && value.toString() == values_.value(i).toString();
        // An auto-exclusive radio button cannot be unticked directly, so exclusivity is switched
        // off around setChecked; without this the last ticked button would stay ticked when the
        // value matches no button.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(on);
        buttons_[i]->setAutoExclusive(true);
        buttons_[i]->setEnabled(link_->active());
    }
}

void applyAreaColor(int bbggrr, const QList<dataui::TvornGrid*>& grids, const QList<QWidget*>& bars)
{
    // The 0x00BBGGRR setting is turned into a QColor once and used for every grid and bar.
    const QColor color = core::colorFromSetting(bbggrr);
    for (dataui::TvornGrid* grid : grids) {
        grid->setFixedColor(color);
        grid->setCurrentRowColor(color);
    }
    for (QWidget* bar : bars) {
        // A label does not fill its background unless told to, so without this the Window colour
        // in the palette would not show.
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, color);
        bar->setPalette(palette);
    }
}

void attachPopup(QWidget* widget, QMenu* menu)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* origin = area ? area->viewport() : widget;
    // The menu is the connection's context object, so the connection goes away when the menu is
    // deleted.
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     ui::guarded([origin, menu](const QPoint& at) { menu->popup(origin->mapToGlobal(at)); }));
}

void setColumnWidths(dataui::TvornGrid& grid, const QList<QPair<const char*, int>>& widths)
{
    for (const auto& [name, width] : widths) {
        const int column = grid.liveModel()->modelColumn(QLatin1String(name));
        // A name the model does not have gives a negative column and is skipped, so a missing
        // column is not an error.
        if (column >= 0)
            grid.setColumnWidth(column, width);
    }
}

QLabel* captionBar(const QString& text, QWidget* parent)
{
    auto* bar = new QLabel(text, parent);
    QFont font = bar->font();
    font.setBold(true);
    bar->setFont(font);
    bar->setContentsMargins(4, 2, 4, 2);
    return bar;
}

void drawNavyTitle(dataui::TvornGrid& grid, QPainter& painter, const QRect& cell, const QString& text,
                   int orderItemNumber)
{
    dataui::TvornGrid::drawTitleText(painter, cell, text, Qt::AlignLeft, QColor(0, 0, 128));
    // An orderItemNumber of 0 means the column is not part of the ordering, so no glyph is drawn.
    if (orderItemNumber != 0)
        grid.drawSortGlyph(painter, cell, orderItemNumber);
}

}  // namespace quarvo::production
