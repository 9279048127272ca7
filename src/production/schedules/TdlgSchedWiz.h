#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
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

    // Writes the schedule (see CompleteWizard) and closes with OK.
    void CompleteWizard();
    // "Next  >>" on page 1 and "<< Previous" on page 3: page 2, stone cost from the project.
    void BitBtn1Click();

    QTabWidget* SchedWizardTabs = nullptr;
    QWidget *ProjSettings = nullptr, *SchedSettings = nullptr, *CompletionTab = nullptr;
    dataui::TIB_LookupCombo* projectCombo = nullptr;
    dataui::TIB_LookupCombo* workOrderCombo = nullptr;
    QLineEdit* SchedTitleEdit = nullptr;
    QDateEdit* DatePick1 = nullptr;
    QDateEdit* DatePick2 = nullptr;
    QCheckBox* cbProgramStone = nullptr;
    QCheckBox* cbCostIncluded = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo3 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QLabel* stConversionTExt = nullptr;

protected:
    void done(int result) override;

private:
    core::TdmLocalStore& store_;
};

// The wizard while it exists (it clears this when it goes).
extern TdlgSchedWiz* dlgSchedWiz;

}  // namespace quarvo::production
