#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
}
namespace quarvo::dataui {
class DateBox;
class TIB_LookupCombo;
}

namespace quarvo::production {

// "New Schedule Wizard": a new schedule for the current project and work order, from scratch or
// by converting the current estimate. Modal; the opener presets it and saves on OK.
class TdlgSchedWiz : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSchedWiz(core::TdmLocalStore& store, QWidget* parent = nullptr);
    ~TdlgSchedWiz() override;

    // True when the wizard converts the current estimate.
    bool fbEstConversion = false;

    // Presets of the opener: converting the current estimate, or a new schedule.
    void presetEstimateConversion();
    void presetNewSchedule();

    // Writes the schedule (see CompleteWizard) and closes with OK. A planned date that is no
    // date refuses it first, with nothing written: the wizard shows that date's page with the
    // text as typed, to be corrected.
    void CompleteWizard();
    // "Next  >>" on page 1 and "<< Previous" on page 3: page 2, stone cost from the project.
    void BitBtn1Click();

    QTabWidget* SchedWizardTabs = nullptr;
    QWidget *ProjSettings = nullptr, *SchedSettings = nullptr, *CompletionTab = nullptr;
    dataui::TIB_LookupCombo* projectCombo = nullptr;
    dataui::TIB_LookupCombo* workOrderCombo = nullptr;
    QLineEdit* SchedTitleEdit = nullptr;
    dataui::DateBox* DatePick1 = nullptr;
    dataui::DateBox* DatePick2 = nullptr;
    QCheckBox* cbProgramStone = nullptr;
    QCheckBox* cbCostIncluded = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo3 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QLabel* stConversionTExt = nullptr;
    // Beside each planned date: why it cannot be taken (hidden when it can).
    QLabel* startFault = nullptr;
    QLabel* completionFault = nullptr;

protected:
    void done(int result) override;

private:
    // OK and Finish wait while a planned date cannot be taken (the label beside its box says
    // why) or the estimate is converted already (the strip says so).
    void checkPlannedDates();
    QDate typedDate(dataui::DateBox* box, QWidget* page, const QString& caption);
    core::TdmLocalStore& store_;
    bool estimateConverted_ = false;
};

// The wizard while it exists (it clears this when it goes).
extern TdlgSchedWiz* dlgSchedWiz;

}  // namespace quarvo::production
