/*
 * Base class of the modeless production tool windows. The constructor parents the window to the
 * given owner, or else to the main window's widget. On close it posts the pending grid edits, runs
 * FormClose, stores the kept panel width and the placement, and accepts. The window then deletes
 * itself, and its destructor clears the reference registered through clearOnDestroy.
 */
#include "production/common/ToolWindow.h"

#include "core/mainwindow/IMainWindow.h"
#include "core/settings/FormPlacement.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/HandlerFailure.h"

#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>

namespace quarvo::production {

namespace {

QWidget* defaultOwner(QWidget* owner)
{
    if (owner)
        return owner;
    // With neither an owner nor a main window, the window has no parent.
    return core::Main ? core::Main->mainWidget() : nullptr;
}

}  // namespace

ToolWindow::ToolWindow(const QString& caption, QWidget* owner)
    : QWidget(defaultOwner(owner), Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
}

ToolWindow::~ToolWindow()
{
    // Set only for windows opened through openOnce; it nulls their global reference.
    if (clearReference_)
        clearReference_();
}

void ToolWindow::addMainCommand(QMenu* menu, const QString& name)
{
    if (!core::Main)
        return;
    if (QAction* command = core::Main->commandAction(name))
        menu->addAction(command);
}

void ToolWindow::LoadPlacement()
{
    core::LoadFormPlacement(*this);
}

void ToolWindow::keepPanelWidth(QSplitter* splitter, QWidget* panel, int& setting, int minimum)
{
    panel_ = panel;
    panelSetting_ = &setting;
    panel->setMinimumWidth(minimum);
    const int index = splitter->indexOf(panel);
    // The kept panel does not stretch; every other pane stretches equally when the window is
    // resized.
    splitter->setStretchFactor(index, 0);
    for (int i = 0; i < splitter->count(); ++i)
        if (i != index)
            splitter->setStretchFactor(i, 1);
    QList<int> sizes = splitter->sizes();
    // The sizes are rewritten only when the splitter reports one size per child and the panel is
    // in it (indexOf gives -1 otherwise).
    if (sizes.size() == splitter->count() && index >= 0) {
        const int total = std::max(splitter->width(), width());
        const int wanted = std::max(setting, minimum);
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = i == index ? wanted : std::max(1, (total - wanted) / std::max<int>(1, sizes.size() - 1));
        splitter->setSizes(sizes);
    }
}

bool ToolWindow::postEdits()
{
    // Every query the window edits stores what was typed (an open cell's value too, details
    // before their master); a refusal is shown and the window stays open with the edit in it.
    // A new row nobody has begun goes with the window.
    try {
        for (dataui::TvornGrid* grid : findChildren<dataui::TvornGrid*>())
            if (data::LiveQuery* query = grid->query()) {
                // An untouched new row is dropped before posting, so a blank row a grid opened is
                // not stored.
                query->dropUntouchedNewRow();
                query->postPending();
            }
        return true;
    } catch (...) {
        // The failure is reported here, and false tells closeEvent to keep the window open.
        ui::Application::handleException(std::current_exception());
        return false;
    }
}

void ToolWindow::closeEvent(QCloseEvent* event)
try {
    // Edits are posted first. When one is refused, the close is ignored and FormClose and the
    // stored sizes are skipped.
    if (!postEdits()) {
        event->ignore();
        return;
    }
    FormClose();
    // These are set only once keepPanelWidth has run.
    if (panel_ && panelSetting_)
        *panelSetting_ = panel_->width();
    core::SaveFormPlacement(*this);
    event->accept();
} catch (...) {
    // A failure in any step goes to handlerFailed together with the event.
    ui::handlerFailed(this, event);
}

}  // namespace quarvo::production
