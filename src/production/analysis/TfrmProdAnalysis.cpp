/*
 * A single analysis tool window, kept in the global frmProdAnalysis, charts summed totals. fillPie
 * reads a group summary query into pie slices, with percentages in the legend. AddQRSlices totals
 * one joint query by both group columns into two bar series. showProductAnalysis creates the
 * window when it is missing and picks which pie to fill; the window deletes itself on close, and
 * its destructor clears the global.
 */
#include "production/analysis/TfrmProdAnalysis.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/FormPlacement.h"
#include "production/analysis/GroupSlices.h"
#include "platform/ui/HandlerFailure.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace quarvo::production {

// Null until showProductAnalysis makes the window; set back to null by its destructor.
TfrmProdAnalysis* frmProdAnalysis = nullptr;

TfrmProdAnalysis::TfrmProdAnalysis(core::TdmLocalStore& store, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), store_(store)
{
    // Closing deletes the window, so the next showProductAnalysis builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProdAnalysis"));
    setWindowTitle(QStringLiteral("RGrp Analysis"));

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The series are children of the chart, and the chart is handed to the view below, which holds
    // it for the window's life.
    Series1 = new QPieSeries(chart);
    Series1->setName(QStringLiteral("QGrp"));
    Series2 = new QBarSeries(chart);
    Series3 = new QBarSeries(chart);
    for (QBarSeries* bars : {Series2, Series3})
        bars->setLabelsVisible(true);
    chart->addSeries(Series1);
    chart->addSeries(Series2);
    chart->addSeries(Series3);
    DBChartPie = new QChartView(chart, this);
    DBChartPie->setObjectName(QStringLiteral("DBChartPie"));
    DBChartPie->setRenderHint(QPainter::Antialiasing);
    DBChartPie->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBChartPie);
    // The default size, set before LoadFormPlacement runs.
    resize(520, 440);
    core::LoadFormPlacement(*this);
}

TfrmProdAnalysis::~TfrmProdAnalysis()
{
    // Clears the global only while it still points at this window.
    if (frmProdAnalysis == this)
        frmProdAnalysis = nullptr;
}

void TfrmProdAnalysis::clearSeries()
{
    Series1->clear();
    Series2->clear();
    Series3->clear();
}

void TfrmProdAnalysis::fillPie(const QString& groupColumn, bool quantityGroups)
{
    // A hidden series stays hidden: only the bars are hidden here, the pie is not shown again.
    Series2->setVisible(false);
    Series3->setVisible(false);
    clearSeries();
    // Quantity groups read IB_QProdItemsQGrp and rate groups IB_QProdItemsRGrp; the column name
    // passed in must exist in the chosen query.
    data::LiveQuery& summary = quantityGroups ? store_.IB_QProdItemsQGrp : store_.IB_QProdItemsRGrp;
    const QList<GroupTotal> totals = readGroupTotals(summary, groupColumn);
    const QList<GroupTotal> slices = pieSlices(totals);
    // The shares are of the groups shown; the title says which groups are not.
    DBChartPie->chart()->setTitle(leftOutNote(totals));
    // whole sums the slices, Other included, so the legend shares add up to about 100%.
    double whole = 0;
    for (const GroupTotal& s : slices)
        whole += s.total;
    for (const GroupTotal& s : slices) {
        QPieSlice* slice = Series1->append(s.group, s.total);
        slice->setLabel(s.group + QStringLiteral("  ") + QLocale(QLocale::English).toString(s.total, 'f', 2));
        slice->setLabelVisible(true);
    }
    // The legend lists each group with its share; "Other" is not listed.
    const QList<QLegendMarker*> markers = DBChartPie->chart()->legend()->markers(Series1);
    for (int i = 0; i < markers.size() && i < slices.size(); ++i) {
        const GroupTotal& s = slices[i];
        // Slices 60, 30 and Other 10 give whole 100, so the first marker reads "... 60.0%".
        markers[i]->setLabel(s.group + QStringLiteral("  ") + QString::number(100.0 * s.total / whole, 'f', 1) +
                             QLatin1Char('%'));
        // Only a last slice named "Other" is hidden, which is where pieSlices puts it.
        markers[i]->setVisible(!(i == slices.size() - 1 && s.group == QLatin1String("Other")));
    }
    DBChartPie->chart()->update();
}

void TfrmProdAnalysis::AddQSlices()
{
    fillPie(QStringLiteral("QGRP"), true);
}

void TfrmProdAnalysis::AddRSlices()
{
    fillPie(QStringLiteral("RGRP"), false);
}

void TfrmProdAnalysis::AddQRSlices()
{
    Series1->setVisible(false);
    clearSeries();
    // Series2: one bar per quantity group, Series3: one bar per rate group, each its own colour.
    QList<GroupTotal> byQuantity, byRate;
    // Adds to an existing group's total or appends a new group, so groups keep the order in which
    // they are first seen.
    const auto add = [](QList<GroupTotal>& list, const QString& group, double total) {
        for (GroupTotal& t : list)
            if (t.group == group) {
                t.total += total;
                return;
            }
        list.append({group, total});
    };
    data::LiveQuery& both = store_.IB_QProdItemsQRGrp;
    if (!both.isOpen())
        both.open();
    both.first();
    // Each row counts twice, under its quantity group and its rate group: rows (A, X, 5) and (A,
    // Y, 3) give quantity A 8, and rate X 5 and Y 3.
    while (!both.eof()) {
        const double total = both.value(QStringLiteral("TOTAL")).toDouble();
        add(byQuantity, both.value(QStringLiteral("QGRP")).toString().trimmed(), total);
        add(byRate, both.value(QStringLiteral("RGRP")).toString().trimmed(), total);
        both.next();
    }
    for (const auto& [series, list] : {std::pair{Series2, byQuantity}, std::pair{Series3, byRate}})
        for (const GroupTotal& t : list) {
            // One QBarSet per group, each holding a single bar, so every group gets its own colour
            // and legend entry.
            auto* set = new QBarSet(t.group);
            set->append(t.total);
            series->append(set);
        }
    DBChartPie->chart()->update();
}

void TfrmProdAnalysis::closeEvent(QCloseEvent* event)
try {
    core::SaveFormPlacement(*this);
    QWidget::closeEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void showProductAnalysis(core::TdmLocalStore& store, QWidget* owner, AnalysisGroups groups)
{
    // Reuses the live window; store and owner are used only when one is made.
    if (!frmProdAnalysis)
        frmProdAnalysis = new TfrmProdAnalysis(store, owner);
    frmProdAnalysis->show();
    frmProdAnalysis->raise();
    frmProdAnalysis->activateWindow();
    // Anything but Rate shows quantity groups.
    if (groups == AnalysisGroups::Rate) {
        frmProdAnalysis->setWindowTitle(QStringLiteral("RGrp Analysis"));
        frmProdAnalysis->AddRSlices();
    } else {
        frmProdAnalysis->setWindowTitle(QStringLiteral("QGrp Analysis"));
        frmProdAnalysis->AddQSlices();
    }
}

}  // namespace quarvo::production
