/*
 * Builds the three-page "New Schedule Wizard" and hands what it gathers to the free function
 * production::CompleteWizard. After construction the opener calls presetEstimateConversion or
 * presetNewSchedule. Each sets the conversion flag, gives the stone-type combo its lookup source
 * and reruns checkPlannedDates. Page buttons move between tabs, and every edit of either date box
 * reruns checkPlannedDates, which fills the fault labels and enables or disables OK and Finish
 * together. CompleteWizard reads both dates through typedDate before anything is written, and done
 * saves the dialog's placement however it closes.
 */
#include "production/schedules/TdlgSchedWiz.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/FormPlacement.h"
#include "platform/dataui/DateBox.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "production/schedules/PlannedDates.h"
#include "production/schedules/ScheduleWizard.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarvo::production {

// Set to the newest wizard by its constructor. The destructor clears it only while it still points
// at that wizard, so destroying an older wizard leaves a newer one registered.
TdlgSchedWiz* dlgSchedWiz = nullptr;

namespace {

// Auto-default is turned off so that a page button does not become the dialog's default when it
// takes focus; only OKBtn is made the default, in the constructor.
QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* note(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Beside a date box: why its date cannot be taken, in red; hidden while there is nothing to say.
QLabel* faultLabel(QWidget* parent, const QString& name)
{
    QLabel* label = note(parent, QString());
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red"));
    label->hide();
    return label;
}

// An empty text also hides the label, so clearing a fault and hiding its label are one step.
void say(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// Today's date, typed and checked as every date box of the program.
dataui::DateBox* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new dataui::DateBox(parent);
    picker->setObjectName(name);
    picker->setFirstDayOfWeek(Qt::Monday);
    picker->setDate(QDate::currentDate());
    return picker;
}

// The source may be null: the stone-type combo is made this way and gets a source only when a
// preset runs.
dataui::TIB_LookupCombo* lookup(QWidget* parent, data::DataSource* source, const QString& display,
                                const QString& name)
{
    auto* combo = new dataui::TIB_LookupCombo(parent);
    combo->setObjectName(name);
    combo->setDataSource(source);
    combo->setDisplayField(display);
    return combo;
}

// The leading stretch pushes the buttons to the right edge, in the order given.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

}  // namespace

TdlgSchedWiz::TdlgSchedWiz(core::TdmLocalStore& store, QWidget* parent) : QDialog(parent), store_(store)
{
    // The wait cursor covers the building of all three pages and is restored as the constructor's
    // last step.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    dlgSchedWiz = this;
    setObjectName(QStringLiteral("dlgSchedWiz"));
    setWindowTitle(QStringLiteral("New Schedule Wizard"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    SchedWizardTabs = new QTabWidget(this);
    SchedWizardTabs->setObjectName(QStringLiteral("SchedWizardTabs"));

    // Page 1: project, work order and title.
    ProjSettings = new QWidget(SchedWizardTabs);
    ProjSettings->setObjectName(QStringLiteral("ProjSettings"));
    auto* page1 = new QVBoxLayout(ProjSettings);
    auto* form1 = new QFormLayout;
    // These combos are bound to the data module's project and work-order sources, whose current
    // rows are the ones the schedule is written against.
    projectCombo = lookup(ProjSettings, &store.dsQProject, QStringLiteral("PROJNAME"), QStringLiteral("IB_LookupCombo1"));
    workOrderCombo = lookup(ProjSettings, &store.dsQWorkOrders, QStringLiteral("WODESC"),
                            QStringLiteral("IB_LookupCombo2"));
    SchedTitleEdit = new QLineEdit(ProjSettings);
    SchedTitleEdit->setObjectName(QStringLiteral("SchedTitleEdit"));
    form1->addRow(QStringLiteral("Project:"), projectCombo);
    form1->addRow(QStringLiteral("Work Order:"), workOrderCombo);
    form1->addRow(QStringLiteral("Title:"), SchedTitleEdit);
    page1->addLayout(form1);
    page1->addWidget(note(ProjSettings, QStringLiteral("The \"New Schedule Wizard\" will remember the settings from "
                                                       "the last time a schedule was created.")));
    page1->addWidget(note(ProjSettings,
                          QStringLiteral("You can also create a new schedule from the Schedule View. New schedules must "
                                         "be created against existing project/work order information. you may need to "
                                         "create a new Project or Work Order before creating this schedule.")));
    page1->addStretch();
    BitBtn1 = button(ProjSettings, QStringLiteral("Next  >>"), QStringLiteral("BitBtn1"));
    page1->addLayout(buttonRow({BitBtn1}));
    SchedWizardTabs->addTab(ProjSettings, QStringLiteral("Project Settings"));

    // Page 2: start date, stone.
    SchedSettings = new QWidget(SchedWizardTabs);
    SchedSettings->setObjectName(QStringLiteral("SchedSettings"));
    auto* page2 = new QVBoxLayout(SchedSettings);
    auto* form2 = new QFormLayout;
    DatePick1 = datePicker(SchedSettings, QStringLiteral("DatePick1"));
    form2->addRow(QStringLiteral("Planned Start Date:"), DatePick1);
    startFault = faultLabel(SchedSettings, QStringLiteral("startFault"));
    form2->addRow(QString(), startFault);
    page2->addLayout(form2);
    page2->addWidget(note(SchedSettings, QStringLiteral("Select the date on which you plan to start the schedule.")));
    cbProgramStone = new QCheckBox(QStringLiteral("Program Stone to be used:"), SchedSettings);
    cbProgramStone->setObjectName(QStringLiteral("cbProgramStone"));
    cbProgramStone->setLayoutDirection(Qt::RightToLeft);
    cbCostIncluded = new QCheckBox(QStringLiteral("Stone cost to be included:"), SchedSettings);
    cbCostIncluded->setObjectName(QStringLiteral("cbCostIncluded"));
    cbCostIncluded->setLayoutDirection(Qt::RightToLeft);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbProgramStone);
    boxes->addWidget(cbCostIncluded);
    boxes->addStretch();
    page2->addLayout(boxes);
    auto* form2b = new QFormLayout;
    // Made with no source. presetEstimateConversion attaches dsQStockCodeLookup2 and
    // presetNewSchedule attaches dsQStockCodeLookupNew, so the stone type has no rows until one of
    // them runs.
    IB_LookupCombo3 = lookup(SchedSettings, nullptr, QStringLiteral("DISPLAYFIELD"), QStringLiteral("IB_LookupCombo3"));
    form2b->addRow(QStringLiteral("Stone Type:"), IB_LookupCombo3);
    page2->addLayout(form2b);
    page2->addStretch();
    BitBtn3 = button(SchedSettings, QStringLiteral("<< Previous"), QStringLiteral("BitBtn3"));
    BitBtn2 = button(SchedSettings, QStringLiteral("Next  >>"), QStringLiteral("BitBtn2"));
    page2->addLayout(buttonRow({BitBtn3, BitBtn2}));
    SchedWizardTabs->addTab(SchedSettings, QStringLiteral("Schedule Settings"));

    // Page 3: completion date.
    CompletionTab = new QWidget(SchedWizardTabs);
    CompletionTab->setObjectName(QStringLiteral("CompletionTab"));
    auto* page3 = new QVBoxLayout(CompletionTab);
    auto* form3 = new QFormLayout;
    DatePick2 = datePicker(CompletionTab, QStringLiteral("DatePick2"));
    form3->addRow(QStringLiteral("Planned Completion Date:"), DatePick2);
    completionFault = faultLabel(CompletionTab, QStringLiteral("completionFault"));
    form3->addRow(QString(), completionFault);
    page3->addLayout(form3);
    page3->addWidget(note(CompletionTab, QStringLiteral("Select the date on which you plan to complete the schedule.")));
    page3->addStretch();
    BitBtn5 = button(CompletionTab, QStringLiteral("<< Previous"), QStringLiteral("BitBtn5"));
    BitBtn4 = button(CompletionTab, QStringLiteral("Finish"), QStringLiteral("BitBtn4"));
    page3->addLayout(buttonRow({BitBtn5, BitBtn4}));
    SchedWizardTabs->addTab(CompletionTab, QStringLiteral("Completion"));

    // Bottom strip.
    stConversionTExt = new QLabel(this);
    stConversionTExt->setObjectName(QStringLiteral("stConversionTExt"));
    QFont bold = stConversionTExt->font();
    bold.setBold(true);
    stConversionTExt->setFont(bold);
    stConversionTExt->setStyleSheet(QStringLiteral("color: red"));
    stConversionTExt->setWordWrap(true);  // a reason why OK waits takes two lines, not a wider wizard
    OKBtn = button(this, QStringLiteral("OK"), QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = button(this, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"));
    HelpBtn = button(this, QStringLiteral("&Help"), QStringLiteral("HelpBtn"));
    auto* strip = new QHBoxLayout;
    strip->addWidget(stConversionTExt, 1);
    strip->addWidget(OKBtn);
    strip->addWidget(CancelBtn);
    strip->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SchedWizardTabs, 1);
    layout->addLayout(strip);

    // Page 1's Next and page 3's Previous both land on page 2 through BitBtn1Click, so the
    // stone-cost box is set again from the project each time page 2 is reached this way.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { BitBtn1Click(); }));
    // Previous on page 2 and Next on page 2 only switch tabs and leave the check boxes as they
    // stand.
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { SchedWizardTabs->setCurrentWidget(ProjSettings); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { SchedWizardTabs->setCurrentWidget(CompletionTab); }));
    // Finish and OK run the same write; checkPlannedDates always enables or disables both
    // together.
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { CompleteWizard(); }));
    connect(OKBtn, &QPushButton::clicked, this, ui::guarded([this] { CompleteWizard(); }));
    // reject still passes through the overridden done, so Cancel also saves the placement.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // plannedDateFaults judges both texts together, so a change in one box can raise or clear the
    // other box's fault.
    for (dataui::DateBox* box : {DatePick1, DatePick2})
        connect(box, &QLineEdit::textChanged, this, ui::guarded([this] { checkPlannedDates(); }));

    // The default size comes first so that LoadFormPlacement can replace it with a kept placement.
    resize(520, 380);
    core::LoadFormPlacement(*this);
    // The wizard always opens on page 1, whatever tab was current when the placement was kept.
    SchedWizardTabs->setCurrentWidget(ProjSettings);
    QGuiApplication::restoreOverrideCursor();
}

TdlgSchedWiz::~TdlgSchedWiz()
{
    if (dlgSchedWiz == this)
        dlgSchedWiz = nullptr;
}

void TdlgSchedWiz::presetEstimateConversion()
{
    const data::LiveQuery& estimate = store_.IB_QEstimates;
    // The estimate counts only when its query is open and on a row. Otherwise the title is cleared
    // and both estimate flags read as false.
    const bool hasEstimate = estimate.isOpen() && estimate.currentRow() >= 0;
    const bool converted = hasEstimate && estimate.flag(QStringLiteral("JSSTATUS"));
    fbEstConversion = true;
    // Set before checkPlannedDates, so an estimate that is already converted keeps OK and Finish
    // disabled whatever the dates are.
    estimateConverted_ = converted;
    SchedTitleEdit->setText(hasEstimate ? estimate.value(QStringLiteral("JSTITLE")).toString() : QString());
    checkPlannedDates();
    HelpBtn->setEnabled(converted);
    // Each box takes the other one's flag, as the command has always done; the page buttons
    // set the stone-cost box from the project's flag again.
    const data::LiveQuery& project = store_.IB_QProject;
    cbCostIncluded->setChecked(project.isOpen() && project.currentRow() >= 0 && project.flag(QStringLiteral("PROJPROG")));
    cbProgramStone->setChecked(hasEstimate && estimate.flag(QStringLiteral("JSSTONECOST")));
    // A conversion chooses its stone type from dsQStockCodeLookup2; a new schedule uses a
    // different source.
    IB_LookupCombo3->setDataSource(&store_.dsQStockCodeLookup2);
    stConversionTExt->setText(converted ? QStringLiteral("This estimate is converted to a schedule already: it cannot "
                                                         "be converted again.")
                                        : QStringLiteral("Converting Estimate"));
}

void TdlgSchedWiz::presetNewSchedule()
{
    // Clears any converted state left by an earlier preset, so that OK then depends on the dates
    // alone. The title and the check boxes are left as they stand.
    fbEstConversion = false;
    estimateConverted_ = false;
    checkPlannedDates();
    IB_LookupCombo3->setDataSource(&store_.dsQStockCodeLookupNew);
    // The constructor made the strip red, and presetEstimateConversion does not set a colour, so
    // the blue stays for the dialog's life.
    stConversionTExt->setStyleSheet(QStringLiteral("color: blue"));
    stConversionTExt->setText(QStringLiteral("Creating New Schedule"));
}

void TdlgSchedWiz::BitBtn1Click()
{
    SchedWizardTabs->setCurrentWidget(SchedSettings);
    const data::LiveQuery& project = store_.IB_QProject;
    // Here PROJPROG counts only as the exact text "Y", while presetEstimateConversion reads the
    // same column through flag().
    cbCostIncluded->setChecked(project.isOpen() && project.currentRow() >= 0 &&
                               project.value(QStringLiteral("PROJPROG")).toString() == QLatin1String("Y"));
}

void TdlgSchedWiz::checkPlannedDates()
{
    // Example: a start date that parses with unreadable completion text shows only
    // completionFault. OK and Finish then stay disabled for as long as faults.any() reports the
    // fault.
    const PlannedDateFaults faults = plannedDateFaults(DatePick1->text(), DatePick2->text());
    say(startFault, faults.start);
    say(completionFault, faults.completion);
    const bool ready = !estimateConverted_ && !faults.any();
    OKBtn->setEnabled(ready);
    BitBtn4->setEnabled(ready);
}

// Both dates are read before the write. When typedDate throws for either date, the exception
// leaves this method before production::CompleteWizard and accept, so nothing is written and the
// wizard stays open.
void TdlgSchedWiz::CompleteWizard()
{
    NewSchedule schedule;
    schedule.estimateConversion = fbEstConversion;
    schedule.title = SchedTitleEdit->text();
    schedule.stoneCostIncluded = cbCostIncluded->isChecked();
    schedule.programStone = cbProgramStone->isChecked();
    // Each planned date is stored as midnight of the day typed.
    schedule.plannedStart = QDateTime(typedDate(DatePick1, SchedSettings, QStringLiteral("Planned Start Date")), QTime(0, 0));
    schedule.plannedCompletion =
        QDateTime(typedDate(DatePick2, CompletionTab, QStringLiteral("Planned Completion Date")), QTime(0, 0));
    // The stone type is taken from the combo's query; when that query is closed or empty, the
    // writer stores no stone type. When the writer throws, it has already taken back its rows, and
    // accept below is never reached.
    production::CompleteWizard(store_, IB_LookupCombo3->query(), schedule);
    accept();
}

// box->date throws when the text is no date. Before the same exception goes on, the page holding
// that box is shown and its text is selected, ready to be retyped.
QDate TdlgSchedWiz::typedDate(dataui::DateBox* box, QWidget* page, const QString& caption)
{
    try {
        return box->date(caption);
    } catch (...) {
        SchedWizardTabs->setCurrentWidget(page);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        throw;
    }
}

void TdlgSchedWiz::done(int result)
{
    // The wizard closes whatever becomes of keeping where it stood.
    try {
        core::SaveFormPlacement(*this);
    } catch (...) {
        // The failure is reported through handlerFailed and not rethrown, so QDialog::done below
        // still runs.
        ui::handlerFailed(this);
    }
    QDialog::done(result);
}

}  // namespace quarvo::production
