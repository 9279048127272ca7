#pragma once

#include <QDialog>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
class Transaction;
}
namespace quarvo::dataui {
class TIB_CheckBox;
class TIB_LookupCombo;
}

namespace quarvo::production {

class DataReadout;

// Opens a saw log in the default transaction (made permanent by the main window's "Save
// Edits"): marks the block (slab) as on a log and records a "log opened" transaction. Both
// writes or neither. False, with nothing written, when the block (slab) is already on a log;
// a row another user holds raises the server's lock conflict.
bool openGangSawLog(data::Transaction& defaultTransaction, const QVariant& blockInd);
bool openBridgeSawLog(data::Transaction& defaultTransaction, const QVariant& slabInd);

// What the saw-log wizards share: one page with the block (slab) of the inventory and the
// schedule drop-down; OK opens the log and prints its sheet.
class SawLogWizard : public QDialog {
    Q_OBJECT
public:
    SawLogWizard(core::TdmLocalStore& dm, bool bridge, QWidget* owner = nullptr);
    ~SawLogWizard() override;

    QTabWidget* ReqWizardTabs = nullptr;
    QWidget* ProjSettings = nullptr;
    QLabel *StaticText8 = nullptr, *StaticText9 = nullptr;
    QLabel* stConversionText = nullptr;  // the reason OK is disabled
    dataui::TIB_LookupCombo* IB_LookupCombo1 = nullptr;
    dataui::TIB_CheckBox* IB_CheckBox1 = nullptr;
    QCheckBox* cbProgram = nullptr;
    DataReadout *IB_Text1 = nullptr, *IB_Text2 = nullptr, *IB_Text3 = nullptr, *IB_Text4 = nullptr,
                *IB_Text5 = nullptr, *IB_Text6 = nullptr, *IB_Text7 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;

    // The checks of the main window's command: each failing one shows its text and disables
    // OK (a later one replaces the text of an earlier one). Also ticks and locks "Program
    // Stone:" for the stone group "Program" and shows the residual size of a part block.
    void applyInventoryState();
    // Shows `text` as the reason OK is disabled.
    void refuse(const QString& text);

    void OKBtnClick();
    // Writes (once per wizard, whatever happens while printing), then the sheet; closes with OK.
    // When another user has opened the log meanwhile: says so, disables OK, writes nothing.
    void CompleteWizard();
    virtual void HelpBtnClick() = 0;

    // The key of the block (slab) and schedule the wizard acts on.
    QVariant currentKey() const;
    QVariant currentSchedule() const;

protected:
    void done(int result) override;
    // False when the block (slab) was already on a log: nothing written.
    virtual bool writeLog(const QVariant& key) = 0;
    // Previews the log sheet; the preview belongs to `owner`.
    virtual void printSheet(const QVariant& key, bool optionsDialog, QWidget* owner) = 0;

    core::TdmLocalStore& dm;
    const bool bridge_;
    bool written_ = false;
};

// "Gang/Wire Saw Log Wizard" for the block current in the inventory. "Print" reprints the
// sheet without writing anything.
class TdlgGWSawLogWiz : public SawLogWizard {
    Q_OBJECT
public:
    explicit TdlgGWSawLogWiz(core::TdmLocalStore& dm, QWidget* owner = nullptr);
    ~TdlgGWSawLogWiz() override;
    void HelpBtnClick() override;

protected:
    bool writeLog(const QVariant& key) override;
    void printSheet(const QVariant& key, bool optionsDialog, QWidget* owner) override;
};

// "Bridge Saw Log Wizard" for the slab current in the inventory.
class TdlgBRSawLogWiz : public SawLogWizard {
    Q_OBJECT
public:
    explicit TdlgBRSawLogWiz(core::TdmLocalStore& dm, QWidget* owner = nullptr);
    ~TdlgBRSawLogWiz() override;
    // There is no help file; the topic the button names.
    void HelpBtnClick() override {}
    static constexpr int kHelpTopic = 1000003600;

protected:
    bool writeLog(const QVariant& key) override;
    void printSheet(const QVariant& key, bool optionsDialog, QWidget* owner) override;
};

// The wizards while they exist.
extern TdlgGWSawLogWiz* dlgGWSawLogWiz;
extern TdlgBRSawLogWiz* dlgBRSawLogWiz;

}  // namespace quarvo::production
