/*
 * Builds one pop-up menu shared by a chart window and its chart widget, and opens it at the
 * clicked point of either. Only Close is connected here; the reference parameters hand Refresh and
 * Print back for the caller to connect.
 */
#include "production/charts/ChartMenu.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace quarvo::production {

QMenu* addChartMenu(QWidget* window, QWidget* chart, QAction*& refresh, QAction*& print, QAction*& close)
{
    auto* menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    refresh = menu->addAction(QStringLiteral("Refresh"));
    print = menu->addAction(QStringLiteral("Print"));
    close = menu->addAction(QStringLiteral("Close"));
    for (QWidget* w : {window, chart}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, menu,
                         ui::guarded([menu, w](const QPoint& pos) { menu->popup(w->mapToGlobal(pos)); }));
    }
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    return menu;
}

}  // namespace quarvo::production
