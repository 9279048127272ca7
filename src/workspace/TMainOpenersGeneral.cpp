// The main window's remaining general commands: a new by-product sale, the printer set-up and
// the maker's issue tracker.
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/util/WebAddress.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/editing/RecordCommands.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>

namespace quarvo::workspace {

QString trackerAddress() { return QStringLiteral(QUARVO_TRACKER_BASE_URL) + QStringLiteral("/index.php?do=index&project=9"); }

void TMain::connectGeneralCommands()
{
    connect(action(cmd::acNewBPSale), &QAction::triggered, this, ui::guarded([this] { acNewBPSaleExecute(); }));
    connect(action(cmd::acFilePrintSetup), &QAction::triggered, this, ui::guarded([this] { acFilePrintSetupExecute(); }));
    connect(action(cmd::acnTracker), &QAction::triggered, this, ui::guarded([] { core::OpenWebAddress(trackerAddress()); }));
}

void TMain::acNewBPSaleExecute()
{
    if (shownArea() != 4)
        acSalesExecute();
    editing::newByProductSale(store_, [this] { BtnSaveAsClick(); });
    if (vornGrid10) {
        vornGrid10->setFocus();
        const QModelIndex current = vornGrid10->currentIndex();
        if (vornGrid10->model())
            vornGrid10->setCurrentIndex(vornGrid10->model()->index(current.isValid() ? current.row() : 0, 2));
    }
}

void TMain::acFilePrintSetupExecute()
{
    // The printer set-up of the desktop; the program keeps nothing of it.
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions({});
    dialog.exec();
}

}  // namespace quarvo::workspace
