// The main window's RFID scanner audit commands: export of the scanner's lookup files, import
// of an audit file, reset of the reconciliation flag, and the block's position on a web map.
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "platform/ui/Asker.h"
#include "reports/audit/RptBlocksAudit.h"
#include "workspace/audit/AuditCommands.h"
#include "workspace/audit/AuditExport.h"
#include "workspace/audit/AuditImport.h"
#include "workspace/audit/BlockPosition.h"
#include "workspace/filters/BlockFilters.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>

namespace quarvo::workspace {

namespace {

// Shows the progress bar and a status text while a long command runs; hides and clears them
// however the command ends.
class ProgressScope {
public:
    // The value is reset to 0 before showing, so the last run's value never flashes up. Each
    // change ends with repaint(), so the bar moves while the command still holds the event loop.
    ProgressScope(QProgressBar* bar, QStatusBar* status, const QString& text) : bar_(bar), status_(status)
    {
        bar_->setValue(0);
        bar_->show();
        status_->showMessage(text);
        repaint();
    }
    // The destructor also runs when the command throws, so the bar is never left showing after a
    // failure.
    ~ProgressScope()
    {
        bar_->hide();
        status_->clearMessage();
        repaint();
    }
    void setText(const QString& text)
    {
        status_->showMessage(text);
        repaint();
    }
    void setPercent(int percent)
    {
        bar_->setValue(percent);
        repaint();
    }

private:
    // User input is left queued while these events are processed. Clicks and keys made during a
    // long command therefore cannot start a second command inside the first.
    static void repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    QProgressBar* bar_;
    QStatusBar* status_;
};

}  // namespace

void TMain::connectAuditCommands()
{
    connect(action(cmd::acExport), &QAction::triggered, this, ui::guarded([this] { acExportExecute(); }));
    connect(action(cmd::acImport), &QAction::triggered, this, ui::guarded([this] { acImportExecute(); }));
    connect(action(cmd::acResetRecon), &QAction::triggered, this, ui::guarded([this] { acResetReconExecute(); }));
    connect(action(cmd::acnrptAuditImport), &QAction::triggered, this, ui::guarded([this] { acnrptAuditImportExecute(); }));
    // ShowBlockPosition1 is connected only when the popup has an item of that name; otherwise it
    // is skipped without notice.
    if (QAction* item = popupItem(QStringLiteral("ShowBlockPosition1")))
        connect(item, &QAction::triggered, this, ui::guarded([this] { ShowBlockPosition1Click(); }));
}

void TMain::acExportExecute()
{
    // The callback holds `progress` by reference. It is only valid while this function runs.
    ProgressScope progress(MainProgBar, statusBar(), QStringLiteral("Exporting Lookup Table"));
    audit::exportAuditLookups(store_.IB_Connection1, audit::auditFolder(),
                              [&](const QString& file, int done, int total) {
                                  AuditExpCount = total;
                                  AuditProg = done;
                                  // The status text switches when the first row of loclu.txt is
                                  // reported. The percentage is done*100/total, for example 25 of
                                  // 200 gives 12. A total of 0 gives 0 rather than a division by
                                  // zero.
                                  if (file == QLatin1String("loclu.txt") && done == 1)
                                      progress.setText(QStringLiteral("Exporting Warehouse Table"));
                                  IB_ExpBlockLUAfterFetchRow();
                                  progress.setPercent(AuditExpCount == 0 ? 0 : 100 * AuditProg / AuditExpCount);
                              });
}

void TMain::IB_ExpBlockLUAfterFetchRow()
{
    // The export's rows are counted by the writer; the bar is set from AuditProg and AuditExpCount.
}

void TMain::acImportExecute()
{
    const QString fileName = audit::chooseAuditFile(this, audit::auditFolder());
    // An empty name means no file was chosen, and nothing is touched.
    if (fileName.isEmpty())
        return;
    if (!QFileInfo::exists(fileName)) {
        ui::showMessage(audit::kAuditFileMissing);
        return;
    }
    // The audit connection is set up from the main one before the import, which connects and
    // disconnects it itself. Next, the Audit, Outstanding and Partial filters are cleared, their
    // checks redrawn and the filter re-applied, so the lists are unfiltered before any blocks
    // change.
    audit::configureAuditConnection(IB_ConnAudit, store_.IB_Connection1);
    for (filters::BlockFilter filter : {filters::BlockFilter::Audit, filters::BlockFilter::Outstanding,
                                        filters::BlockFilter::Partial})
        filters::blockFilterFlag(filter) = false;
    updateBlockFilterChecks();
    store_.SetActiveFilter();
    const audit::ImportOutcome outcome = ImportAuditFile(fileName);
    // The import wrote the blocks through its own connection: the lists read all their rows again.
    if (outcome == audit::ImportOutcome::Completed)
        store_.IB_Transaction1.noteWrittenElsewhere();
    // The save runs whatever the outcome, including a refusal.
    BtnSaveAsClick();
    // A file that does not read has been told once; the report would only read it and refuse it again.
    if (outcome != audit::ImportOutcome::FileRefused)
        reports::PrintAuditReport(fileName, true, store_.IB_TransactionReport, this);
}

audit::ImportOutcome TMain::ImportAuditFile(const QString& fileName)
{
    audit::AuditImportResult result;
    {
        // The inner block destroys the ProgressScope, so the bar is hidden before any message box
        // opens.
        ProgressScope progress(MainProgBar, statusBar(), QStringLiteral("Importing Block Audit File"));
        audit::AuditImportEnv env{IB_ConnAudit, store_.IB_Transaction1,
                                  [&](int percent) { progress.setPercent(percent); }};
        result = audit::ImportAuditFile(fileName, env);
    }
    // Each skipped row gets its own box, in file order. Then the message is shown as Information
    // when completed, and as Error for either refusal.
    for (const QString& notice : result.notices)
        ui::showMessage(notice);
    const bool completed = result.outcome == audit::ImportOutcome::Completed;
    ui::ask(completed ? ui::BoxType::Information : ui::BoxType::Error, QString(), result.message, {ui::StdButton::Ok});
    return result.outcome;
}

void TMain::acResetReconExecute()
{
    const QString question = QStringLiteral("This action will reset all blocks to an unreconciled state.\r\n"
                                            "Reconciled flag will be removed.\r\n"
                                            "Previous audit date will remain.\r\n"
                                            "Do you wish to continue?");
    if (ui::ask(ui::BoxType::Warning, QString(), question, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::mrYes)
        return;
    audit::configureAuditConnection(IB_ConnAudit, store_.IB_Connection1);
    // resetReconciliation throws on failure. In that case the note and the save below are skipped.
    audit::resetReconciliation(IB_ConnAudit);
    store_.IB_Transaction1.noteWrittenElsewhere();  // every block's flag, written by the audit connection
    BtnSaveAsClick();
}

void TMain::acnrptAuditImportExecute()
{
    const QString fileName = audit::chooseAuditFile(this, audit::auditFolder());
    if (!fileName.isEmpty())
        reports::PrintAuditReport(fileName, false, store_.IB_TransactionReport, this);
}

void TMain::ShowBlockPosition1Click()
{
    data::LiveQuery& blocks = store_.IB_QBlocks;
    // A closed or empty block list gets the same message as a block without coordinates.
    if (!blocks.isOpen() || blocks.isEmpty()) {
        ui::showMessage(QStringLiteral("No GPS data available..."));
        return;
    }
    audit::showBlockPosition(blocks.value(QStringLiteral("LATITUDE")).toString(),
                             blocks.value(QStringLiteral("LONGITUDE")).toString());
}

}  // namespace quarvo::workspace
