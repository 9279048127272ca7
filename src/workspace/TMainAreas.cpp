#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/GridLookups.h"
#include "workspace/WorkAreas.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace quarvo::workspace {

void TMain::buildAreas()
{
    areas_ = new QStackedWidget(this);
    areas_->setObjectName(QStringLiteral("PnlAreas"));
    setCentralWidget(areas_);
    const QList<QWidget*> panels{buildInventory(), buildAdministration(), buildProducts(),
                                 buildEstimates(), buildSales(), buildSchedules()};
    for (int area = 0; area < kAreaCount; ++area) {
        QWidget* panel = panels[area];
        panel->setObjectName(QString::fromLatin1(areaInfo(area).panel));
        panel->setWhatsThis(QString::fromLatin1(areaInfo(area).header));
        areas_->addWidget(panel);
        areaPanels_.append(panel);
    }
    // No area shows until one has opened.
    auto* blank = new QWidget(areas_);
    areas_->addWidget(blank);
    areas_->setCurrentWidget(blank);

    // In-cell drop-downs of the link columns.
    for (const GridLookup& lookup : gridLookups(store_))
        if (auto* grid = findChild<dataui::TvornGrid*>(lookup.grid))
            grid->setLookupEditor(lookup.column, lookup.lookup);
}

dataui::TvornGrid* TMain::areaGrid(int area, const QString& name, data::DataSource& source, const QString& stretch)
{
    auto* grid = new dataui::TvornGrid(this);
    grid->setObjectName(name);
    grid->setDataSource(&source);
    if (!stretch.isEmpty())
        grid->setStretchColumn(stretch);
    grids_[area].append(grid);
    return grid;
}

QLabel* TMain::areaHeader(int area, const QString& text)
{
    auto* header = new QLabel(text, this);
    header->setObjectName(QStringLiteral("Header") + QString(text).remove(QLatin1Char(' ')).remove(QLatin1Char(':')));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setContentsMargins(6, 3, 6, 3);
    tint(area, header);
    return header;
}

void TMain::tint(int area, QWidget* widget)
{
    widget->setAutoFillBackground(true);
    tinted_[area].append(widget);
}

void TMain::SetColors()
{
    // Every area takes its colour, shown or not. The title row of each grid (where its sort
    // glyphs are drawn) and its current row take the same colour.
    for (int area = 0; area < kAreaCount; ++area) {
        const QColor color = core::colorFromSetting(areaColorSetting(area));
        for (QWidget* widget : tinted_[area]) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, color);
            widget->setPalette(palette);
        }
        for (dataui::TvornGrid* grid : grids_[area]) {
            grid->setFixedColor(color);
            grid->setCurrentRowColor(color);
        }
    }
}

dataui::TvornGrid* TMain::focusGrid(int area) const
{
    switch (area) {
    case 0: return vornGrid18;
    case 1: return vornGrid1;
    case 2: return vornGrid7;
    case 3: return vornGrid8;
    case 4: return vornGrid10;
    case 5: return vornGrid12;
    }
    return nullptr;
}

void TMain::openArea(int area)
{
    if (area < 0 || area >= kAreaCount)
        return;
    // A value still in a cell of the area being left is written into its row first; a refused
    // one stays in its cell, and the area stays in view.
    if (QWidget* leaving = areaPanels_.value(shownArea_))
        for (dataui::TvornGrid* grid : leaving->findChildren<dataui::TvornGrid*>())
            grid->settleEditor(data::LiveQuery::EditorAction::Write);
    SetColors();
    // The datasets open first: when one fails, the area shown before stays in view.
    openAreaDatasets(store_, area);
    areas_->setCurrentWidget(areaPanels_[area]);
    shownArea_ = area;
    core::LastPanel = area;
    // A box of the area still showing text refused on its row takes the focus (it could not while
    // the area was hidden), so that the user corrects it where the refusal left it.
    if (QWidget* refused = dataui::boxHoldingRefusedText(areaPanels_[area])) {
        refused->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(refused))
            line->selectAll();
    } else {
        focusGrid(area)->setFocus();
    }
}

int TMain::shownArea() const
{
    return shownArea_;
}

QWidget* TMain::areaPanel(int area) const
{
    return areaPanels_.value(area);
}

void TMain::acInventoryExecute() { openArea(0); }
void TMain::acAdministrationExecute() { openArea(1); }
void TMain::acProductsExecute() { openArea(2); }
void TMain::acEstimatesExecute() { openArea(3); }
void TMain::acSalesExecute() { openArea(4); }
void TMain::acViewScheduleExecute() { openArea(5); }

}  // namespace quarvo::workspace
