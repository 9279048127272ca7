#pragma once

#include <QWidget>

class QChartView;
class QPieSeries;
class QBarSeries;
class QChart;

namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::production {

// Charts the cost lines of the current product summed by quantity group, by rate group, or by
// both. A tool window that stays on top; its placement is kept under its caption.
class TfrmProdAnalysis : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProdAnalysis(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmProdAnalysis() override;

    // One slice per quantity group (pie).
    void AddQSlices();
    // One slice per rate group (pie).
    void AddRSlices();
    // Bars per quantity group and per rate group; hides the pie.
    void AddQRSlices();

    QChartView* DBChartPie = nullptr;
    QPieSeries* Series1 = nullptr;
    QBarSeries* Series2 = nullptr;
    QBarSeries* Series3 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void clearSeries();
    void fillPie(const QString& groupColumn, bool quantityGroups);
    core::TdmLocalStore& store_;
};

extern TfrmProdAnalysis* frmProdAnalysis;

enum class AnalysisGroups { Quantity, Rate };

// "QGrp Chart" and "RGrp Chart": the one analysis window, created when missing, brought to the
// front, captioned and filled.
void showProductAnalysis(core::TdmLocalStore& store, QWidget* owner, AnalysisGroups groups);

}  // namespace quarvo::production
