/*
 * A modeless tool window that stays on top and keeps its placement. On close it runs the derived
 * beforeClose hook, then saves the placement, then lets QWidget finish the close.
 */
#include "production/placed/PlacedToolWindow.h"

#include "core/settings/FormPlacement.h"

#include <QCloseEvent>

namespace quarvo::production {

PlacedToolWindow::PlacedToolWindow(const QString& caption, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
}

void PlacedToolWindow::restorePlacement() { core::LoadFormPlacement(*this); }

void PlacedToolWindow::closeEvent(QCloseEvent* event)
{
    beforeClose();
    core::SaveFormPlacement(*this);
    QWidget::closeEvent(event);
}

}  // namespace quarvo::production
