#pragma once

class QAction;
class QMenu;
class QWidget;

namespace quarvo::production {

// The pop-up menu of a chart window, on the window and on its chart: "Refresh", "Print" and
// "Close" (which closes the window). The caller connects the first two.
QMenu* addChartMenu(QWidget* window, QWidget* chart, QAction*& refresh, QAction*& print, QAction*& close);

}  // namespace quarvo::production
