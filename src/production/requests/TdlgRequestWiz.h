#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace quarvo::core { class TdmLocalStore; }
namespace quarvo::dataui { class TIB_LookupCombo; }

namespace quarvo::production {

// "New Gang/Wire Request Wizard": a new saw request for a schedule. Choosing a schedule here
// moves the schedule list of the main window too. OK posts the request into the default
// transaction; the request window then saves the edits.
class TdlgRequestWiz : public QDialog {
    Q_OBJECT
public:
    explicit TdlgRequestWiz(core::TdmLocalStore& store, QWidget* parent = nullptr);
    ~TdlgRequestWiz() override;

    // The wizard while it exists.
    static TdlgRequestWiz* instance();

    void OKBtnClick();
    void CancelBtnClick();
    // Writes the request and closes with OK.
    void CompleteWizard();

    dataui::TIB_LookupCombo* IB_LookupCombo1 = nullptr;
    QLineEdit* RequestTitleEdit = nullptr;
    QButtonGroup* rgSawType = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

protected:
    void done(int result) override;

private:
    core::TdmLocalStore& store_;
};

}  // namespace quarvo::production
