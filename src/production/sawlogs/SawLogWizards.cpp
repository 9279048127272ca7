/*
 * Provides the two wizards that put the current block or slab on a saw log, and the guarded writes
 * behind them. openLog marks the row LOGACTIVE=-1 only while it is not already so, then records an
 * opening transaction, inside a savepoint or inside a transaction of its own. SawLogWizard builds
 * one dialog for both kinds and picks block or slab datasets and labels by bridge_.
 * applyInventoryState disables OK with a red message when the row is complete, missing or already
 * on a log. On OK the log is written once, the sheet is printed and the dialog accepts; each
 * subclass supplies the write and the sheet, and clears its global pointer when destroyed.
 */
#include "production/sawlogs/SawLogWizards.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/TransactionTypes.h"
#include "core/settings/FormPlacement.h"
#include "platform/data/Cursor.h"
#include "platform/data/TransactionScope.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "production/common/Boxes.h"
#include "production/common/DataReadout.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "core/sheets/SheetPrinter.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace quarvo::production {

// Each destructor below resets its own pointer to null. Because the dialog deletes itself on
// close, the pointer stops naming it once it is gone.
TdlgGWSawLogWiz* dlgGWSawLogWiz = nullptr;
TdlgBRSawLogWiz* dlgBRSawLogWiz = nullptr;

namespace {

// Marks the row as on a log, only while it is not on one yet, and records the opening: `event`
// takes the row's key as :KEY and the history row's type as :TRANTYPE. The guarded update
// decides between two users opening the same log: the second finds the row already marked (or
// held by the first one's unsaved opening, which raises the conflict) and writes nothing. False
// when the row was already on a log.
bool openLog(data::Transaction& transaction, const QString& update, const QString& event, const QVariant& key)
{
    // Within a transaction that holds other work only this opening is undone on a failure;
    // a transaction of its own is rolled back whole.
    std::optional<data::SavepointScope> step;
    std::optional<data::TransactionScope> whole;
    if (transaction.active())
        step.emplace(transaction, QStringLiteral("SAWLOGOPEN"));
    else
        whole.emplace(transaction);
    bool opened = false;
    {
        data::Cursor log(transaction);
        log.setSql(update);
        log.setParam(QStringLiteral("KEY"), key);
        log.execute();
        // The key picks one row, and the guard skips a row already at -1. So zero rows means the
        // row was already on a log, and then no opening event is written.
        opened = log.affectedRows() == 1;
        if (opened) {
            log.setSql(event);
            log.setParam(QStringLiteral("KEY"), key);
            log.setParam(QStringLiteral("TRANTYPE"), core::TRAN_LOG_OPENED);
            log.execute();
        }
        log.close();
    }
    // A zero-row update is not a failure: the savepoint is released, or the whole scope dismissed,
    // just as after a real opening. An exception from execute skips these calls and leaves the
    // scope's destructor to handle it.
    if (step)
        step->release();
    else
        whole->dismiss();
    return opened;
}

}  // namespace

bool openGangSawLog(data::Transaction& transaction, const QVariant& blockInd)
{
    // IS DISTINCT FROM -1 also matches a NULL LOGACTIVE, so a block that never had a log opens the
    // same way as one with 0.
    return openLog(transaction,
                   QStringLiteral("UPDATE TBLBLOCK SET LOGACTIVE=-1 WHERE BLOCKIND=:KEY AND LOGACTIVE IS DISTINCT FROM -1"),
                   QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT) VALUES "
                                  "(NULL, :KEY, 'NOW', :TRANTYPE, 'Gang Wire Saw Request Generated')"),
                   blockInd);
}

bool openBridgeSawLog(data::Transaction& transaction, const QVariant& slabInd)
{
    // Same guard and event as the gang opening, on the slab table, with the bridge-saw comment.
    return openLog(transaction,
                   QStringLiteral("UPDATE TBLSLAB SET LOGACTIVE=-1 WHERE SLABIND=:KEY AND LOGACTIVE IS DISTINCT FROM -1"),
                   QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOSLAB, \"DATE\", TRANTYPE, COMMENT) VALUES "
                                  "(NULL, :KEY, 'NOW', :TRANTYPE, 'Bridge Saw Request Generated')"),
                   slabInd);
}

SawLogWizard::SawLogWizard(core::TdmLocalStore& store, bool bridge, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint),
      dm(store),
      bridge_(bridge)
{
    // Qt deletes the dialog when it closes. That runs the subclass destructor, which clears the
    // global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const QString item = bridge ? QStringLiteral("slab") : QStringLiteral("block");
    setWindowTitle(bridge ? QStringLiteral("Bridge Saw Log Wizard") : QStringLiteral("Gang/Wire Saw Log Wizard"));
    // The readouts below follow this source: slabs for the bridge wizard, blocks for the gang one.
    data::DataSource* current = bridge ? &store.dsQSlabs : &store.dsQBlocks;

    auto* outer = new QVBoxLayout(this);
    ReqWizardTabs = new QTabWidget(this);
    ProjSettings = new QWidget(ReqWizardTabs);
    ReqWizardTabs->addTab(ProjSettings, bridge ? QStringLiteral("Slab Selection") : QStringLiteral("Block Selection"));
    outer->addWidget(ReqWizardTabs);

    auto* page = new QVBoxLayout(ProjSettings);
    StaticText8 = new QLabel(bridge ? QStringLiteral("The \"New Bridge Saw Log Wizard\" captures necessary "
                                                     "information for the creation of a Saw Log.")
                                    : QStringLiteral("The \"New Gang/Wire Saw Log Wizard\" captures necessary "
                                                     "information for the creation of a Saw Log."),
                             ProjSettings);
    StaticText9 = new QLabel(QStringLiteral("Select the Schedule to which this log form is to be attached. The %1 "
                                            "details shown reflect the %1 currently selected in the Inventory View.")
                                 .arg(item),
                             ProjSettings);
    for (QLabel* l : {StaticText8, StaticText9}) {
        l->setWordWrap(true);
        page->addWidget(l);
    }
    auto* form = new QFormLayout;
    page->addLayout(form);
    IB_LookupCombo1 = new dataui::TIB_LookupCombo(ProjSettings);
    IB_LookupCombo1->setDataSource(&store.dsQJSchedule);
    IB_LookupCombo1->setDisplayField(QStringLiteral("JSTITLE"));
    form->addRow(QStringLiteral("Schedule:"), IB_LookupCombo1);
    auto* flags = new QHBoxLayout;
    IB_CheckBox1 = new dataui::TIB_CheckBox(ProjSettings);
    // Bound to the blocks source in both wizards. The pair 2 and 1 matches PARTIALVOL as the gang
    // submission writes it: 2 for a part block, 1 otherwise. The box is display only.
    IB_CheckBox1->setDataSource(&store.dsQBlocks);
    IB_CheckBox1->setDataField(QStringLiteral("PARTIALVOL"));
    IB_CheckBox1->setValues(2, 1);
    IB_CheckBox1->setReadOnly(true);
    flags->addWidget(IB_CheckBox1);
    flags->addSpacing(30);
    flags->addWidget(new QLabel(QStringLiteral("Program Stone:"), ProjSettings));
    cbProgram = new QCheckBox(ProjSettings);
    flags->addWidget(cbProgram);
    flags->addStretch();
    form->addRow(QStringLiteral("Partial Volume:"), flags);

    IB_Text7 = new DataReadout(current, QStringLiteral("VOLUME"), ProjSettings, 110);
    form->addRow(QStringLiteral("Volume:"), IB_Text7);
    if (!bridge) {
        // Only the gang wizard creates this RFID readout. Any code that touches IB_Text2 must
        // allow for the bridge wizard, which never creates it.
        IB_Text2 = new DataReadout(current, QStringLiteral("RFID"), ProjSettings, 220);
        form->addRow(QStringLiteral("RFID:"), IB_Text2);
    }
    IB_Text1 = new DataReadout(current, bridge ? QStringLiteral("SLABNO") : QStringLiteral("BLOCKNO"), ProjSettings, 110);
    form->addRow(bridge ? QStringLiteral("Slab No:") : QStringLiteral("Block No:"), IB_Text1);
    IB_Text3 = new DataReadout(&store.dsStockCodesLookup, QStringLiteral("LUSTONEDESC"), ProjSettings, 220);
    form->addRow(QStringLiteral("Stone Type:"), IB_Text3);
    auto* dims = new QHBoxLayout;
    IB_Text5 = new DataReadout(current, QStringLiteral("LENGTH"), ProjSettings, 110);
    IB_Text4 = new DataReadout(current, QStringLiteral("WIDTH"), ProjSettings, 110);
    IB_Text6 = new DataReadout(current, QStringLiteral("HEIGHT"), ProjSettings, 110);
    for (QWidget* w : {IB_Text5, IB_Text4, IB_Text6})
        dims->addWidget(w);
    dims->addStretch();
    form->addRow(QStringLiteral("Dimensions:"), dims);

    stConversionText = new QLabel(ProjSettings);
    stConversionText->setObjectName(bridge ? QStringLiteral("stConversionTExt") : QStringLiteral("stConversionText"));
    QFont bold = stConversionText->font();
    bold.setBold(true);
    stConversionText->setFont(bold);
    QPalette red = stConversionText->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    stConversionText->setPalette(red);
    // Stays hidden until refuse shows it with the reason OK is disabled.
    stConversionText->setVisible(false);
    page->addWidget(stConversionText);
    page->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(bridge ? QStringLiteral("&Help") : QStringLiteral("Print"), this);
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, ui::guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, ui::guarded([this] { reject(); }));
    connect(HelpBtn, &QPushButton::clicked, this, ui::guarded([this] { HelpBtnClick(); }));

    resize(470, 400);
    // The order matters: the default size is set first, the saved placement may then replace it,
    // and the size that results is what gets fixed.
    core::LoadFormPlacement(*this);
    setFixedSize(size());
}

SawLogWizard::~SawLogWizard() = default;

// accept() and reject() both end here, so every way of closing the wizard saves its placement
// first.
void SawLogWizard::done(int result)
{
    // The wizard closes whatever becomes of keeping where it stood.
    try {
        core::SaveFormPlacement(*this);
    } catch (...) {
        ui::handlerFailed(this);
    }
    QDialog::done(result);
}

QVariant SawLogWizard::currentKey() const
{
    // A null QVariant means the list is closed or has no current row. Callers treat that as
    // nothing selected.
    data::LiveQuery& q = bridge_ ? dm.IB_QSlabs : dm.IB_QBlocks;
    const QString key = bridge_ ? QStringLiteral("SLABIND") : QStringLiteral("BLOCKIND");
    return q.isOpen() && q.currentRow() >= 0 ? q.value(key) : QVariant();
}

QVariant SawLogWizard::currentSchedule() const
{
    data::LiveQuery& q = dm.IB_QJSchedule;
    return q.isOpen() && q.currentRow() >= 0 ? q.value(QStringLiteral("JOBIND")) : QVariant();
}

void SawLogWizard::refuse(const QString& text)
{
    // Each call replaces the text, so when several checks fail the last one's message is shown.
    stConversionText->setText(text);
    stConversionText->setVisible(true);
    OKBtn->setEnabled(false);
}

void SawLogWizard::applyInventoryState()
{
    data::LiveQuery& codes = dm.IB_QStockCodesLookup;
    // Display only: the box is checked when the current stock code's group is "Program", and the
    // user cannot change it.
    cbProgram->setChecked(codes.isOpen() && codes.currentRow() >= 0 &&
                          codes.value(QStringLiteral("LUSTONEGROUP")).toString() == QLatin1String("Program"));
    cbProgram->setEnabled(false);

    data::LiveQuery& q = bridge_ ? dm.IB_QSlabs : dm.IB_QBlocks;
    const bool row = q.isOpen() && q.currentRow() >= 0;
    // A part block shows its residual size; a slab has none (the bridge wizard's "Partial
    // Volume:" box shows the flag of the slab's block).
    if (!bridge_ && row && q.value(QStringLiteral("PARTIALVOL")).toInt() == 2) {
        IB_Text5->setDataField(QStringLiteral("RLENGTH"));
        IB_Text4->setDataField(QStringLiteral("RWIDTH"));
        IB_Text6->setDataField(QStringLiteral("RHEIGHT"));
        IB_Text7->setDataField(QStringLiteral("RVOLUME"));
    }
    const QString item = bridge_ ? QStringLiteral("Slab") : QStringLiteral("Block");
    // The checks run in this order, so with both MAXTRANS above PROCESSED_TYPENO and LOGACTIVE -1
    // the message shown is "Block already selected".
    if (row && q.value(QStringLiteral("MAXTRANS")).toInt() > core::PROCESSED_TYPENO)
        refuse(item + QStringLiteral(" is Complete"));
    if (currentKey().isNull())
        refuse(QStringLiteral("No ") + item + QStringLiteral(" selected"));
    if (row && q.value(QStringLiteral("LOGACTIVE")).toInt() == -1)
        refuse(item + QStringLiteral(" already selected"));
}

void SawLogWizard::OKBtnClick()
{
    CompleteWizard();
}

void SawLogWizard::CompleteWizard()
{
    const QVariant key = currentKey();
    // With no key the method returns without writing, printing or closing.
    if (key.isNull())
        return;
    // written_ stops the opening from running twice. If a sheet call below throws, accept() is not
    // reached; a second OK then goes straight to the sheet, where a second openLog would find
    // LOGACTIVE -1 and report another user.
    if (!written_) {
        if (!writeLog(key)) {
            // Another user opened this log since the wizard was shown: nothing was written.
            const QString item = bridge_ ? QStringLiteral("slab") : QStringLiteral("block");
            warn(QStringLiteral("Another user has put this %1 on a saw log since this wizard opened.\r\n"
                                "Nothing has been written.").arg(item));
            // The same refusal applyInventoryState gives an already-logged row: OK is disabled and
            // the message stays.
            refuse(bridge_ ? QStringLiteral("Slab already selected") : QStringLiteral("Block already selected"));
            return;
        }
        written_ = true;
    }
    // The launcher reports a failure of the sheet itself; the log is open either way, and the
    // wizard closes with OK so that the main window saves it. A sheet previewed earlier (by
    // "Print") is closed first: the sheet printed now shows the schedule chosen now.
    core::sheetPrinter().closeSawLogSheet(bridge_);
    // The main window owns the printed sheet, not the wizard, which deletes itself after accept().
    printSheet(key, true, parentWidget());
    accept();
}

TdlgGWSawLogWiz::TdlgGWSawLogWiz(core::TdmLocalStore& store, QWidget* owner) : SawLogWizard(store, false, owner) {}

TdlgGWSawLogWiz::~TdlgGWSawLogWiz()
{
    dlgGWSawLogWiz = nullptr;
}

void TdlgGWSawLogWiz::HelpBtnClick()
{
    // The preview belongs to the wizard, so that it can be used while the wizard is open.
    const QVariant key = currentKey();
    if (!key.isNull())
        printSheet(key, false, this);
}

bool TdlgGWSawLogWiz::writeLog(const QVariant& key)
{
    // Uses the data module's shared transaction. When it is already active, openLog works inside a
    // savepoint so that other pending work is left untouched.
    return openGangSawLog(dm.IB_Transaction1, key);
}

void TdlgGWSawLogWiz::printSheet(const QVariant& key, bool optionsDialog, QWidget* owner)
{
    // currentSchedule() may be null when the schedule list has no current row.
    core::sheetPrinter().printGangSawLog(dm.IB_Transaction1, key, currentSchedule(), optionsDialog, owner);
}

TdlgBRSawLogWiz::TdlgBRSawLogWiz(core::TdmLocalStore& store, QWidget* owner) : SawLogWizard(store, true, owner) {}

TdlgBRSawLogWiz::~TdlgBRSawLogWiz()
{
    dlgBRSawLogWiz = nullptr;
}

bool TdlgBRSawLogWiz::writeLog(const QVariant& key)
{
    // The slab counterpart of the gang write, on the same shared transaction.
    return openBridgeSawLog(dm.IB_Transaction1, key);
}

void TdlgBRSawLogWiz::printSheet(const QVariant& key, bool optionsDialog, QWidget* owner)
{
    // Prints the bridge sheet for the slab, with the schedule chosen in the combo.
    core::sheetPrinter().printBridgeSawLog(dm.IB_Transaction1, key, currentSchedule(), optionsDialog, owner);
}

}  // namespace quarvo::production
