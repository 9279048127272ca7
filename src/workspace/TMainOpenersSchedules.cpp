/*
 * Opens the schedule wizard and the project list. The wizard is modal and is built only while
 * production::dlgSchedWiz is unset. In the Estimates area (3) it is preset to convert the
 * estimate; anywhere else it opens the new stone type lookup and presets a new schedule. Accepting
 * the wizard saves and then switches to Schedules.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "production/projects/TfrmProjectList.h"
#include "production/schedules/TdlgSchedWiz.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

void TMain::connectScheduleOpeners()
{
    connect(action(cmd::acScheduleWizard), &QAction::triggered, this, ui::guarded([this] { acScheduleWizardExecute(); }));
    connect(action(cmd::acnViewProjectList), &QAction::triggered, this,
            ui::guarded([this] { acnViewProjectListExecute(); }));
}

void TMain::acScheduleWizardExecute()
{
    data::LiveQuery& newStoneTypes = store_.IB_QStockCodeLookupNew;
    if (!production::dlgSchedWiz) {
        production::TdlgSchedWiz wizard(store_, this);
        if (shownArea() == 3) {
            wizard.presetEstimateConversion();
        } else {
            newStoneTypes.open();
            wizard.presetNewSchedule();
        }
        if (wizard.exec() == QDialog::Accepted) {
            BtnSaveAsClick();
            acViewScheduleExecute();
        }
    }
    // The lookup is closed on every path, including when the wizard was skipped or never opened
    // it.
    newStoneTypes.close();
}

void TMain::acnViewProjectListExecute()
{
    production::showProjectList(store_, this);
}

}  // namespace quarvo::workspace
