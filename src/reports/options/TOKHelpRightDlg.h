#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quarvo::reports {

// "Report Options Dialog": the page range, item year and dialog switch for the next report.
// Opening it clears the process-wide page range; OK stores every choice and saves the settings.
class TOKHelpRightDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKHelpRightDlg(QWidget* parent = nullptr);

    void FormCreate();
    void OKBtnClick();
    // The help topic the button names (the program has no help file).
    int HelpBtnClick() const { return 1000000448; }

    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox *CBReportYear = nullptr, *CBReportComplete = nullptr, *CBShowPrintDialog = nullptr, *CBPreview = nullptr;
    QSpinBox *SpinEditStart = nullptr, *SpinEditEnd = nullptr, *SpinEditYear = nullptr;
    QLabel* Label1 = nullptr;
};

}  // namespace quarvo::reports
