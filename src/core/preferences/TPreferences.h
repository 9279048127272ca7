#pragma once

#include "core/preferences/ConnectionTest.h"
#include "core/preferences/PreferenceValues.h"
#include "platform/data/Connection.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quarvo::core {

// The preferences dialog "Quarvo Preferences": folders, server and database, report options,
// cut-off days, autosave, work-area colours, report titles, printing and the mail server, with
// the connection test, the index rebuild, the server information page and the test mail.
// The work of each button lives in the functions of this folder; the handlers only pass the
// boxes' values to them.
class TPreferences : public QDialog {
    Q_OBJECT
public:
    explicit TPreferences(QWidget* parent = nullptr);
    ~TPreferences() override;

    // Fills every control from the settings and shows the page of the last OK.
    void FormCreate();
    void showValues(const PreferenceValues& values);
    PreferenceValues valuesFromControls() const;

    void OKBtnClick();
    void CancelBtnClick();
    // The help topic of the page shown (0 on "Error Reporting").
    int HelpBtnClick();
    void BitBtn1Click();
    void RebuildIndexesClick();
    void TabSheet3Show();
    void TabSheet3Hide();
    void SpeedButton12Click();
    void Button9Click();
    void Button3Click();
    void ImportDirDblClick();
    void DataDirRightButtonClick();
    void ExportDirRightButtonClick();
    // A colour box's double-click or button: the picker, then the box takes the chosen colour.
    void ColorBoxClick(QLabel* box);
    // A "Default" button: its box takes the default colour.
    void DefaultColorClick(QLabel* box);
    void rptMainTextChange();
    void rptSecondTextChange();

    // The pickers, replaceable by tests: the chosen colour (invalid: cancelled) and the chosen
    // folder (empty: cancelled).
    std::function<QColor(const QColor& start)> pickColor;
    std::function<QString(const QString& caption, const QString& prompt, const QString& start)> pickFolder;

    // The colour a box shows, as a setting value (0x00BBGGRR).
    static int boxColor(const QLabel* box);
    static void setBoxColor(QLabel* box, int bbggrr);
    // The default colour of a box.
    int defaultColorOf(const QLabel* box) const;

    data::Connection IB_Connection1;
    bool bTestSuccess = false;
    bool bTestConn = false;

    QTabWidget* TabbedPrefs = nullptr;
    QWidget *tsPaths = nullptr, *tsDesktop = nullptr, *TabSheet1 = nullptr, *TabSheet2 = nullptr,
            *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    QLabel* CompStat = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    QLineEdit *ProgDir = nullptr, *ServerName = nullptr, *ImportDir = nullptr, *DataDir = nullptr, *ExportDir = nullptr;
    QComboBox* ComboBoxDBList = nullptr;
    QPushButton *BitBtn1 = nullptr, *Button3 = nullptr, *Button9 = nullptr;
    QCheckBox *cbDistrictSelector = nullptr, *cbHideParent = nullptr;

    QCheckBox *CBReportYear = nullptr, *CBReportComplete = nullptr, *CBShowPrintDialog = nullptr,
              *CBAlwaysPreview = nullptr, *cbPDFReports = nullptr;
    QSpinBox *SpinEditMonthCutOff = nullptr, *SpinEditRepMonth = nullptr, *SpinEditLogCutoff = nullptr,
             *SpinEditSave = nullptr;
    QComboBox *ComboBoxYrPeriod = nullptr, *ComboBoxYear = nullptr;
    QCheckBox *CBShowCurrent = nullptr, *CBShowComplete = nullptr, *CBShowTarvHint = nullptr, *cbAutoSave = nullptr;
    QLabel *EstimatesColor = nullptr, *ProductsColor = nullptr, *AdministrationColor = nullptr,
           *SchedulesColor = nullptr, *ByProductsColor = nullptr, *InventoryColor = nullptr;

    QLineEdit* EditDensity = nullptr;
    QPushButton *BtnCompress = nullptr, *Button1 = nullptr, *BtnCalcStats = nullptr, *RebuildIndexes = nullptr;
    QProgressBar* PBMaint = nullptr;
    QSpinBox *SpinEditYear = nullptr, *SpinEditCondLevel = nullptr, *SpinEditTarvRound = nullptr, *SpinEditXLife = nullptr;
    QComboBox *ComboBoxUnit = nullptr, *UPDateLinks = nullptr;

    QLineEdit* frYearFactorEdit = nullptr;
    QSpinBox *SpinEditLabourFactor = nullptr, *SpinEditLabourCost = nullptr, *SpinEditDefaultResource = nullptr;
    QDateTimeEdit* DTPProgStartDate = nullptr;
    QLineEdit *rptMainText = nullptr, *rptSecondText = nullptr;
    QLabel *ImageLogo = nullptr, *Label23 = nullptr, *Label24 = nullptr;
    QCheckBox* cbPrintColor = nullptr;

    QLabel *stxVersion = nullptr, *stxUserNameCount = nullptr, *stxMaxMemory = nullptr, *stxCurrentmemory = nullptr;

    QLineEdit *EditSMTPHost = nullptr, *EditSMTPUserID = nullptr, *EditSMTPPWord = nullptr;
    QPushButton* SpeedButton12 = nullptr;
    QRadioButton *rbDoNotSend = nullptr, *rbEmailClient = nullptr, *rbSmtpClient = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPaths();
    void buildDesktop();
    void buildDefaults();
    void buildTitles();
    void buildServerInfo();
    void buildErrorReporting();
    void pageChanged(int index);
    void browse(QLineEdit* box, const QString& caption, const QString& prompt);
    void setStatus(const QString& text);

    int shownPage_ = 0;
};

// Makes the main window's "Application Preferences" command open this dialog.
void installPreferencesOpener();

}  // namespace quarvo::core
