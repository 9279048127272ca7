/*
 * A modal preferences dialog with six tabs. The constructor builds each page, then FormCreate
 * fills the controls from currentPreferenceValues through showValues; OK gathers them back through
 * valuesFromControls and hands them to storePreferenceValues. The dialog owns a private database
 * connection, IB_Connection1, which starts with the program's connection parameters and serves the
 * connection test, the index rebuild and the Server Info tab. That tab connects when shown and
 * disconnects when left, and OK, Cancel and the destructor also disconnect. Every handler runs
 * inside ui::guarded, while eventFilter catches exceptions itself.
 */
#include "core/preferences/TPreferences.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/preferences/DatabaseTools.h"
#include "core/preferences/RootFolders.h"
#include "core/preferences/TestMail.h"
#include "core/settings/Settings.h"
#include "platform/ui/Asker.h"
#include "platform/ui/StarEcho.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarvo::core {

namespace {

// Dynamic property under which a widget keeps its help context number.
const char* const kHelpContext = "helpContext";
// Dynamic property on each color box holding its default packed color; eventFilter also uses its
// presence to tell color boxes from other labels.
const char* const kDefaultColor = "defaultColor";

// QSpinBox clamps every later setValue into this range, so a stored value outside it is shown, and
// then saved by OK, as the nearest bound.
QSpinBox* spin(QWidget* parent, const char* name, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(low, high);
    return s;
}

// Returns the same typed pointer, so creating, naming and assigning a widget fit in one
// expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* group(const QString& title, int helpContext, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setProperty(kHelpContext, helpContext);
    return box;
}

// Restores the cursor however the block is left.
struct BusyCursor {
    // Qt keeps a stack of override cursors, so nested BusyCursor objects each pop only their own.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TPreferences::TPreferences(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Quarvo Preferences"));
    setProperty(kHelpContext, 1000001984);
    // Fixed-size dialog with a context-help button and a close button in its title bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);

    TabbedPrefs = named(new QTabWidget(this), "TabbedPrefs");
    // Every tab stays in sight: the dialog is as wide as the tab titles need, no scroll arrows.
    TabbedPrefs->setUsesScrollButtons(false);
    tsPaths = named(new QWidget, "tsPaths");
    tsDesktop = named(new QWidget, "tsDesktop");
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    TabSheet3 = named(new QWidget, "TabSheet3");
    TabSheet4 = named(new QWidget, "TabSheet4");
    // A doubled ampersand shows one "&".
    TabbedPrefs->addTab(tsPaths, QStringLiteral("Paths && Settings"));
    TabbedPrefs->addTab(tsDesktop, QStringLiteral("Desktop"));
    TabbedPrefs->addTab(TabSheet1, QStringLiteral("Defaults"));
    TabbedPrefs->addTab(TabSheet2, QStringLiteral("Titles && Constants"));
    TabbedPrefs->addTab(TabSheet3, QStringLiteral("Server Info"));
    TabbedPrefs->addTab(TabSheet4, QStringLiteral("Error Reporting"));
    // Each build step fills its page and sets the member pointers; FormCreate reads all of them,
    // so it must stay after every build and after the connection set-up.
    buildPaths();
    buildDesktop();
    buildDefaults();
    buildTitles();
    buildServerInfo();
    buildErrorReporting();

    CompStat = named(new QLabel(this), "CompStat");
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    HelpBtn = named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");
    HelpBtn->setProperty(kHelpContext, 1000000256);
    auto* buttons = new QHBoxLayout;
    // Stretch factor 1 lets the status label take the spare width and keeps the buttons to the
    // right.
    buttons->addWidget(CompStat, 1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabbedPrefs);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::CancelBtnClick));
    // HelpBtnClick returns a value, so it is wrapped in a lambda that discards it.
    connect(HelpBtn, &QPushButton::clicked, this, ui::guarded([this] { HelpBtnClick(); }));
    // Page changes drive pageChanged, which opens and closes the connection for the Server Info
    // tab.
    connect(TabbedPrefs, &QTabWidget::currentChanged, this, ui::guarded(this, &TPreferences::pageChanged));

    // Before each color dialog, the six custom color slots are set from packed values; the slots
    // belong to QColorDialog as a whole, not to this dialog.
    pickColor = [this](const QColor& start) {
        static const int custom[] = {0xE0E6B9, 0xEAEAFF, 0xE8FFFF, 0xE9FFD2, 0x80FFFF, 0xE1FDEF};
        for (int i = 0; i < 6; ++i)
            QColorDialog::setCustomColor(i, colorFromSetting(custom[i]));
        return QColorDialog::getColor(start, this);
    };
    // Directory-only picker that starts at the box's current text; cancelling returns an empty
    // string, which browse treats as no change.
    pickFolder = [this](const QString& caption, const QString& prompt, const QString& start) {
        QFileDialog dialog(this, caption + QStringLiteral(" - ") + prompt, start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };

    // The private connection starts on the program's database and login (installation values).
    setUpPrivateConnection(IB_Connection1);
    // Without dmLocalStore the private connection keeps only what setUpPrivateConnection gave it.
    if (dmLocalStore) {
        const data::Connection& program = dmLocalStore->IB_Connection1;
        // The five parameters are copied one by one by name, so server, database and login match
        // the program's own connection.
        for (const char* name : {"SERVER", "PATH", "USER NAME", "PASSWORD", "ROLE NAME"})
            IB_Connection1.setParam(QLatin1String(name), program.param(QLatin1String(name)));
    }
    FormCreate();
}

TPreferences::~TPreferences()
{
    // A destructor must not let an exception out, so a failing disconnect is swallowed.
    try {
        IB_Connection1.disconnect();
    } catch (...) {
    }
}

// ------------------------------------------------------------------------------------ pages

void TPreferences::buildPaths()
{
    auto* form = new QFormLayout(tsPaths);
    ProgDir = named(new QLineEdit(tsPaths), "ProgDir");
    // Read-only and disabled: the program directory is shown but never edited, and
    // valuesFromControls does not read it.
    ProgDir->setReadOnly(true);
    ProgDir->setEnabled(false);
    ServerName = named(new QLineEdit(tsPaths), "ServerName");
    ServerName->setMaxLength(255);
    ServerName->setProperty(kHelpContext, 1000001824);
    BitBtn1 = named(new QPushButton(QStringLiteral("Test Connection"), tsPaths), "BitBtn1");
    BitBtn1->setProperty(kHelpContext, 1000001824);
    ComboBoxDBList = named(new QComboBox(tsPaths), "ComboBoxDBList");
    // Editable, so any typed database name is kept through currentText even though only one name
    // is listed.
    ComboBoxDBList->setEditable(true);
    ComboBoxDBList->addItem(QStringLiteral("quarvodata"));
    ImportDir = named(new QLineEdit(tsPaths), "ImportDir");
    DataDir = named(new QLineEdit(tsPaths), "DataDir");
    ExportDir = named(new QLineEdit(tsPaths), "ExportDir");
    Button3 = named(new QPushButton(QStringLiteral("Show Environment"), tsPaths), "Button3");
    Button9 = named(new QPushButton(QStringLiteral("Make Root Folders"), tsPaths), "Button9");
    cbDistrictSelector = named(new QCheckBox(QStringLiteral("Use District Selector"), tsPaths), "cbDistrictSelector");
    cbHideParent = named(new QCheckBox(QStringLiteral("Hide Parent"), tsPaths), "cbHideParent");
    cbDistrictSelector->hide();
    cbHideParent->hide();

    auto* server = new QHBoxLayout;
    server->addWidget(ServerName, 1);
    server->addWidget(BitBtn1);
    form->addRow(QStringLiteral("Program Directory:"), ProgDir);
    form->addRow(QStringLiteral("Server Name:"), server);
    form->addRow(QStringLiteral("Database Name:"), ComboBoxDBList);
    // Pairs each folder box with its browse handler, so the trailing icon and a double-click,
    // routed by eventFilter, open the same picker.
    const std::pair<QLineEdit*, void (TPreferences::*)()> folders[] = {
        {ImportDir, &TPreferences::ImportDirDblClick},
        {DataDir, &TPreferences::DataDirRightButtonClick},
        {ExportDir, &TPreferences::ExportDirRightButtonClick}};
    for (const auto& [box, handler] : folders) {
        box->setMaxLength(255);
        // The filter sees double-clicks on the box; the action below handles clicks on the folder
        // icon.
        box->installEventFilter(this);
        QAction* browse = box->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        connect(browse, &QAction::triggered, this, ui::guarded(this, handler));
    }
    form->addRow(QStringLiteral("Import Directory:"), ImportDir);
    form->addRow(QStringLiteral("Data Directory:"), DataDir);
    form->addRow(QStringLiteral("Export Directory:"), ExportDir);
    auto* tools = new QHBoxLayout;
    tools->addWidget(Button3);
    tools->addWidget(Button9);
    tools->addWidget(cbDistrictSelector);
    tools->addWidget(cbHideParent);
    tools->addStretch();
    form->addRow(tools);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::BitBtn1Click));
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::Button3Click));
    connect(Button9, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::Button9Click));
}

void TPreferences::buildDesktop()
{
    auto* page = new QVBoxLayout(tsDesktop);

    QGroupBox* items = group(QStringLiteral("Report Items"), 1000001712, tsDesktop);
    auto* itemsForm = new QFormLayout(items);
    CBReportYear = named(new QCheckBox(QStringLiteral("Current Round only"), items), "CBReportYear");
    CBReportComplete = named(new QCheckBox(QStringLiteral("Include completed items"), items), "CBReportComplete");
    CBShowPrintDialog = named(new QCheckBox(QStringLiteral("Show Print Dialog before printing"), items), "CBShowPrintDialog");
    CBAlwaysPreview = named(new QCheckBox(QStringLiteral("Always preview before printing"), items), "CBAlwaysPreview");
    // The range stops at 28, a day that every month has.
    SpinEditMonthCutOff = spin(items, "SpinEditMonthCutOff", 1, 28);
    SpinEditRepMonth = spin(items, "SpinEditRepMonth", 1, 12);
    cbPDFReports = named(new QCheckBox(QStringLiteral("Export Reports to PDF format"), items), "cbPDFReports");
    ComboBoxYrPeriod = named(new QComboBox(items), "ComboBoxYrPeriod");
    ComboBoxYrPeriod->addItems({QStringLiteral("Financial"), QStringLiteral("Calendar")});
    ComboBoxYear = named(new QComboBox(items), "ComboBoxYear");
    ComboBoxYear->setEditable(true);
    // Years 2003 to 2015 are listed, but the box is editable, so any other year can be typed and
    // is kept.
    for (int year = 2003; year <= 2015; ++year)
        ComboBoxYear->addItem(QString::number(year));
    itemsForm->addRow(CBReportYear);
    itemsForm->addRow(CBReportComplete);
    itemsForm->addRow(CBShowPrintDialog);
    itemsForm->addRow(CBAlwaysPreview);
    itemsForm->addRow(QStringLiteral("VIZO Useage report cutoff"), SpinEditMonthCutOff);
    itemsForm->addRow(QStringLiteral("Current reporting month"), SpinEditRepMonth);
    itemsForm->addRow(cbPDFReports);
    itemsForm->addRow(QStringLiteral("YTD Report Period:"), ComboBoxYrPeriod);
    itemsForm->addRow(QStringLiteral("YTD Report Year:"), ComboBoxYear);
    page->addWidget(items);

    QGroupBox* logs = group(QStringLiteral("Log Submissions"), 1000001696, tsDesktop);
    auto* logRow = new QHBoxLayout(logs);
    SpinEditLogCutoff = spin(logs, "SpinEditLogCutoff", 1, 28);
    logRow->addWidget(new QLabel(QStringLiteral("Prevent Log submissions after"), logs));
    logRow->addWidget(SpinEditLogCutoff);
    logRow->addWidget(new QLabel(QStringLiteral("th"), logs));
    logRow->addWidget(new QLabel(QStringLiteral("day of each month"), logs));
    CBShowCurrent = named(new QCheckBox(QStringLiteral("Show only current round items"), logs), "CBShowCurrent");
    CBShowComplete = named(new QCheckBox(QStringLiteral("Show items marked as complete"), logs), "CBShowComplete");
    CBShowTarvHint = named(new QCheckBox(QStringLiteral("Show Tarv Code Hint"), logs), "CBShowTarvHint");
    for (QCheckBox* hidden : {CBShowCurrent, CBShowComplete, CBShowTarvHint}) {
        logRow->addWidget(hidden);
        hidden->hide();
    }
    page->addWidget(logs);

    QGroupBox* autoSave = group(QStringLiteral("Auto-Save"), 1000001728, tsDesktop);
    auto* saveRow = new QHBoxLayout(autoSave);
    cbAutoSave = named(new QCheckBox(QStringLiteral("Use Auto-Save Timer"), autoSave), "cbAutoSave");
    SpinEditSave = spin(autoSave, "SpinEditSave", 1, 20);
    saveRow->addWidget(cbAutoSave);
    saveRow->addWidget(new QLabel(QStringLiteral("Minutes between Saves:"), autoSave));
    saveRow->addWidget(SpinEditSave);
    page->addWidget(autoSave);

    QGroupBox* colors = group(QStringLiteral("Colors"), 1000000272, tsDesktop);
    auto* grid = new QFormLayout(colors);
    // One row per color box: the member pointer to fill, the object name, the caption and the
    // default packed color.
    struct ColorRow {
        QLabel** box;
        const char* name;
        const char* text;
        int byDefault;
    };
    const ColorRow rows[] = {
        {&EstimatesColor, "EstimatesColor", "Estimates", 0xE1FDEF},
        {&ProductsColor, "ProductsColor", "Products", 0xEAEAFF},
        {&AdministrationColor, "AdministrationColor", "Administration", 0xE8FFFF},
        {&SchedulesColor, "SchedulesColor", "Schedules", 0xE9FFD2},
        {&ByProductsColor, "ByProductsColor", "By-product Sales", 0xE0E6B9},
        {&InventoryColor, "InventoryColor", "Inventory", 0xFFFEE1},
    };
    // Every box gets a sunken panel, a filled background that shows its color, its default color
    // as a property and this dialog as event filter.
    for (const ColorRow& r : rows) {
        QLabel* box = named(new QLabel(QLatin1String(r.text), colors), r.name);
        box->setAutoFillBackground(true);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setMinimumWidth(160);
        box->setProperty(kDefaultColor, r.byDefault);
        box->installEventFilter(this);
        *r.box = box;
        auto* choose = new QPushButton(QStringLiteral("..."), colors);
        // Button names derive from the box name, e.g. "EstimatesColor" gives
        // "EstimatesColorButton" and "EstimatesColorDefault".
        choose->setObjectName(QLatin1String(r.name) + QStringLiteral("Button"));
        auto* reset = new QPushButton(QStringLiteral("Default"), colors);
        reset->setObjectName(QLatin1String(r.name) + QStringLiteral("Default"));
        // The lambdas capture the box pointer, so one pair of handlers serves all six rows.
        connect(choose, &QPushButton::clicked, this, ui::guarded([this, box] { ColorBoxClick(box); }));
        connect(reset, &QPushButton::clicked, this, ui::guarded([this, box] { DefaultColorClick(box); }));
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(choose);
        row->addWidget(reset);
        grid->addRow(row);
    }
    page->addWidget(colors);
}

void TPreferences::buildDefaults()
{
    auto* page = new QVBoxLayout(TabSheet1);
    auto* density = new QHBoxLayout;
    EditDensity = named(new QLineEdit(TabSheet1), "EditDensity");
    density->addWidget(new QLabel(QStringLiteral("Default Stone Density:"), TabSheet1));
    density->addWidget(EditDensity);
    density->addWidget(new QLabel(QStringLiteral("Kg/m3"), TabSheet1));
    page->addLayout(density);

    QGroupBox* replication = group(QStringLiteral("Replication Status"), 1000001840, TabSheet1);
    auto* counts = new QFormLayout(replication);
    for (const char* text : {"Maximum Record Updates:", "Minimum Record Updates:", "Average Record Updates:",
                             "Replication Count:"})
        counts->addRow(QLatin1String(text), new QLabel(replication));
    BtnCompress = named(new QPushButton(QStringLiteral("Compress Changes"), replication), "BtnCompress");
    Button1 = named(new QPushButton(QStringLiteral("Show Count"), replication), "Button1");
    BtnCalcStats = named(new QPushButton(QStringLiteral("Calculate Statistics"), replication), "BtnCalcStats");
    auto* inactive = new QHBoxLayout;
    // These three buttons are disabled and get no connection.
    for (QPushButton* b : {BtnCompress, Button1, BtnCalcStats}) {
        b->setEnabled(false);
        inactive->addWidget(b);
    }
    counts->addRow(inactive);
    page->addWidget(replication);

    RebuildIndexes = named(new QPushButton(QStringLiteral("Rebuild Indexes (once monthly)"), TabSheet1), "RebuildIndexes");
    // Hidden until a rebuild starts; RebuildIndexesClick resets it to 0 and shows it.
    PBMaint = named(new QProgressBar(TabSheet1), "PBMaint");
    PBMaint->setRange(0, 100);
    PBMaint->hide();
    page->addWidget(RebuildIndexes);
    page->addWidget(PBMaint);
    connect(RebuildIndexes, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::RebuildIndexesClick));

    // Work-item insert defaults: kept for the running program only, not shown.
    QGroupBox* defaults = group(QStringLiteral("WorkItem Insert Defaults"), 1000001856, TabSheet1);
    auto* form = new QFormLayout(defaults);
    // The spin boxes clamp, e.g. a stored year of 2010 shows as 2006 and is saved as 2006 on OK.
    SpinEditYear = spin(defaults, "SpinEditYear", 1997, 2006);
    SpinEditCondLevel = spin(defaults, "SpinEditCondLevel", 1, 5);
    SpinEditTarvRound = spin(defaults, "SpinEditTarvRound", 0, 10);
    SpinEditXLife = spin(defaults, "SpinEditXLife", 0, 10);
    ComboBoxUnit = named(new QComboBox(defaults), "ComboBoxUnit");
    ComboBoxUnit->addItems({QStringLiteral("No"), QStringLiteral("Item"), QStringLiteral("m"), QStringLiteral("m2"),
                            QStringLiteral("m3")});
    // The chosen index, 0 to 2, becomes run.updateMode on OK.
    UPDateLinks = named(new QComboBox(defaults), "UPDateLinks");
    UPDateLinks->addItems({QStringLiteral("Update on Idle"), QStringLiteral("Normal"), QStringLiteral("Time Critical")});
    UPDateLinks->setProperty(kHelpContext, 1000001872);
    form->addRow(QStringLiteral("Year"), SpinEditYear);
    form->addRow(QStringLiteral("Condition Level"), SpinEditCondLevel);
    form->addRow(QStringLiteral("Tarv Round"), SpinEditTarvRound);
    form->addRow(QStringLiteral("Expected Life"), SpinEditXLife);
    form->addRow(QStringLiteral("Unit"), ComboBoxUnit);
    form->addRow(QStringLiteral("UpDate Progress and Rates"), UPDateLinks);
    defaults->hide();
    page->addWidget(defaults);
    page->addStretch();
}

void TPreferences::buildTitles()
{
    auto* page = new QVBoxLayout(TabSheet2);
    QGroupBox* labour = group(QStringLiteral("Labour Constants"), 1000001936, TabSheet2);
    auto* labourForm = new QFormLayout(labour);
    frYearFactorEdit = named(new QLineEdit(labour), "frYearFactorEdit");
    SpinEditLabourFactor = spin(labour, "SpinEditLabourFactor", 20, 80);
    SpinEditLabourCost = spin(labour, "SpinEditLabourCost", 20, 50);
    SpinEditDefaultResource = spin(labour, "SpinEditDefaultResource", 1, 10);
    DTPProgStartDate = named(new QDateTimeEdit(labour), "DTPProgStartDate");
    labourForm->addRow(QStringLiteral("Cash Allocation Factor"), frYearFactorEdit);
    labourForm->addRow(QStringLiteral("Labour/Materials Factor (%)"), SpinEditLabourFactor);
    labourForm->addRow(QStringLiteral("Average Labour Cost ($/hr)"), SpinEditLabourCost);
    labourForm->addRow(QStringLiteral("Default Resource Level (No)"), SpinEditDefaultResource);
    labourForm->addRow(QStringLiteral("Program Start Date"), DTPProgStartDate);
    // The group is hidden, yet showValues still fills its controls and valuesFromControls still
    // reads them.
    labour->hide();
    page->addWidget(labour);

    QGroupBox* titles = group(QStringLiteral("Report Titles"), 1000001920, TabSheet2);
    auto* titlesForm = new QFormLayout(titles);
    rptMainText = named(new QLineEdit(titles), "rptMainText");
    rptMainText->setMaxLength(40);
    rptSecondText = named(new QLineEdit(titles), "rptSecondText");
    rptSecondText->setMaxLength(80);
    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(rptMainText, 1);
    mainRow->addWidget(new QLabel(QStringLiteral("(40 chars max)"), titles));
    titlesForm->addRow(QStringLiteral("Main Report Title:"), mainRow);
    titlesForm->addRow(QStringLiteral("Secondary Report Title:"), rptSecondText);
    titlesForm->addRow(QStringLiteral("Logo File (50x50 pixel bmp):"), new QLabel(titles));
    titlesForm->addRow(QStringLiteral("Font:"), new QLabel(titles));
    page->addWidget(titles);

    QGroupBox* sample = group(QStringLiteral("Report Sample"), 1000001952, TabSheet2);
    auto* sampleRow = new QHBoxLayout(sample);
    ImageLogo = named(new QLabel(sample), "ImageLogo");
    // Fixed 50 by 50 size with scaling, so a logo of any size fits the sample.
    ImageLogo->setFixedSize(50, 50);
    ImageLogo->setScaledContents(true);
    // Label23 and Label24 mirror the two title boxes through the textChanged handlers.
    Label23 = named(new QLabel(sample), "Label23");
    Label24 = named(new QLabel(sample), "Label24");
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Report Title Font Sample"), sample));
    texts->addWidget(Label23);
    texts->addWidget(Label24);
    sampleRow->addWidget(ImageLogo);
    sampleRow->addLayout(texts, 1);
    page->addWidget(sample);

    cbPrintColor = named(new QCheckBox(QStringLiteral("Print in Color"), TabSheet2), "cbPrintColor");
    page->addWidget(cbPrintColor);
    page->addStretch();

    connect(rptMainText, &QLineEdit::textChanged, this, ui::guarded(this, &TPreferences::rptMainTextChange));
    connect(rptSecondText, &QLineEdit::textChanged, this, ui::guarded(this, &TPreferences::rptSecondTextChange));
}

void TPreferences::buildServerInfo()
{
    auto* page = new QVBoxLayout(TabSheet3);
    QGroupBox* info = group(QStringLiteral("Database Information"), 1000001968, TabSheet3);
    auto* form = new QFormLayout(info);
    // These four labels are filled by TabSheet3Show each time the Server Info tab is shown.
    stxVersion = named(new QLabel(info), "stxVersion");
    stxUserNameCount = named(new QLabel(info), "stxUserNameCount");
    stxMaxMemory = named(new QLabel(info), "stxMaxMemory");
    stxCurrentmemory = named(new QLabel(info), "stxCurrentmemory");
    form->addRow(QStringLiteral("Database Version:"), stxVersion);
    form->addRow(QStringLiteral("Connection Count:"), stxUserNameCount);
    form->addRow(QStringLiteral("Maximum Memory:"), stxMaxMemory);
    form->addRow(QStringLiteral("Current Memory:"), stxCurrentmemory);
    page->addWidget(info);
    page->addStretch();
}

void TPreferences::buildErrorReporting()
{
    TabSheet4->setProperty(kHelpContext, 1000002501);
    auto* page = new QVBoxLayout(TabSheet4);
    auto* form = new QFormLayout;
    EditSMTPHost = named(new QLineEdit(TabSheet4), "EditSMTPHost");
    EditSMTPUserID = named(new QLineEdit(TabSheet4), "EditSMTPUserID");
    EditSMTPPWord = named(new QLineEdit(TabSheet4), "EditSMTPPWord");
    // The password box echoes stars instead of its text.
    ui::setStarEcho(*EditSMTPPWord);
    for (QLineEdit* e : {EditSMTPHost, EditSMTPUserID, EditSMTPPWord})
        e->setMaxLength(255);
    form->addRow(QStringLiteral("SMTP Host:"), EditSMTPHost);
    form->addRow(QStringLiteral("User ID:"), EditSMTPUserID);
    form->addRow(QStringLiteral("Password:"), EditSMTPPWord);
    SpeedButton12 = named(new QPushButton(QStringLiteral("Test Send"), TabSheet4), "SpeedButton12");
    form->addRow(SpeedButton12);
    page->addLayout(form);

    auto* options = named(new QGroupBox(QStringLiteral("Email Settings"), TabSheet4), "EurekaEmailOptions");
    auto* columns = new QHBoxLayout(options);
    rbDoNotSend = new QRadioButton(QStringLiteral("Do not Send"), options);
    rbEmailClient = new QRadioButton(QStringLiteral("Use Email Client"), options);
    rbSmtpClient = new QRadioButton(QStringLiteral("Use SMTP Client"), options);
    for (QRadioButton* r : {rbDoNotSend, rbEmailClient, rbSmtpClient})
        columns->addWidget(r);
    // SMTP is the option checked when the dialog opens.
    rbSmtpClient->setChecked(true);
    page->addWidget(options);

    auto* note = new QLabel(QStringLiteral(
        "These settings apply to error/exception reporting. The default settings should apply. It is, however, "
        "possible to turn off email reporting completely. Additionally, you may be requested to make changes to "
        "these settings from time to time."), TabSheet4);
    note->setWordWrap(true);
    page->addWidget(note);
    page->addStretch();
    connect(SpeedButton12, &QPushButton::clicked, this, ui::guarded(this, &TPreferences::SpeedButton12Click));
}

// ------------------------------------------------------------------------------ values

void TPreferences::FormCreate()
{
    // The test flag is cleared only after the controls are filled.
    showValues(currentPreferenceValues());
    bTestSuccess = false;
}

void TPreferences::showValues(const PreferenceValues& v)
{
    ProgDir->setText(v.programDir);
    ServerName->setText(v.serverName);
    // findText gives -1 for a name not in the list; index -1 clears the selection and setEditText
    // then shows the name anyway. E.g. "otherdb" gives index -1, the edit field shows "otherdb",
    // and OK stores "otherdb" from currentText.
    const int listed = ComboBoxDBList->findText(v.dbName);
    ComboBoxDBList->setCurrentIndex(listed);
    ComboBoxDBList->setEditText(v.dbName);
    ImportDir->setText(v.importDir);
    DataDir->setText(v.dataDir);
    ExportDir->setText(v.exportDir);
    CBReportYear->setChecked(v.reportCurrentRoundOnly);
    CBShowPrintDialog->setChecked(v.useReportDialog);
    CBAlwaysPreview->setChecked(v.alwaysPreview);
    cbPDFReports->setChecked(v.exportToPdf);
    SpinEditMonthCutOff->setValue(v.dayMonthCutoff);
    SpinEditRepMonth->setValue(v.reportMonth);
    ComboBoxYrPeriod->setCurrentIndex(v.ytdPeriod);
    // A year that is not listed is still shown, so that OK keeps it.
    ComboBoxYear->setCurrentIndex(ComboBoxYear->findText(v.ytdYear));
    ComboBoxYear->setEditText(v.ytdYear);
    SpinEditLogCutoff->setValue(v.logSubmitCutoff);
    cbAutoSave->setChecked(v.useAutoSave);
    SpinEditSave->setValue(v.autoSave);
    setBoxColor(EstimatesColor, v.estimates);
    setBoxColor(ProductsColor, v.products);
    setBoxColor(AdministrationColor, v.administration);
    setBoxColor(SchedulesColor, v.schedules);
    setBoxColor(ByProductsColor, v.byProduct);
    setBoxColor(InventoryColor, v.inventory);
    EditDensity->setText(v.density);
    SpinEditYear->setValue(v.tarvItemDefYear);
    SpinEditCondLevel->setValue(v.run.conditionLevel);
    SpinEditTarvRound->setValue(v.run.round);
    SpinEditXLife->setValue(v.run.expectedLife);
    UPDateLinks->setCurrentIndex(v.run.updateMode);
    // Written in the user's locale with up to 15 significant digits, e.g. 0.75 shows as "0,75"
    // under a comma-decimal locale.
    frYearFactorEdit->setText(QLocale().toString(v.yearFactor, 'g', 15));
    SpinEditLabourFactor->setValue(v.labourFactor);
    SpinEditLabourCost->setValue(v.labourCost);
    SpinEditDefaultResource->setValue(v.defaultResource);
    DTPProgStartDate->setDateTime(v.progStartDate);
    rptMainText->setText(v.mainText);
    rptSecondText->setText(v.secondText);
    // Called directly so the samples follow the loaded titles whether or not setText signalled a
    // change.
    rptMainTextChange();
    rptSecondTextChange();
    // The logo is loaded only when the path names an existing file; otherwise the label keeps
    // whatever pixmap it had.
    if (QFileInfo(v.logoFilePath).isFile())
        ImageLogo->setPixmap(QPixmap(v.logoFilePath));
    // Only the font family changes; size and style of the samples stay as they were.
    for (QLabel* sample : {Label23, Label24}) {
        QFont font = sample->font();
        font.setFamily(v.titlesFont);
        sample->setFont(font);
    }
    cbPrintColor->setChecked(v.printInColor);
    EditSMTPHost->setText(v.smtpHost);
    EditSMTPUserID->setText(v.smtpUserId);
    EditSMTPPWord->setText(v.smtpPassword);
    // Clamps the stored page to an existing tab, e.g. 9 becomes 5 and -1 becomes 0. Restoring page
    // 4, Server Info, emits currentChanged, so pageChanged may connect at once.
    TabbedPrefs->setCurrentIndex(qBound(0, v.page, TabbedPrefs->count() - 1));
}

PreferenceValues TPreferences::valuesFromControls() const
{
    // Starting from the stored values keeps every field that has no control, such as programDir,
    // unchanged.
    PreferenceValues v = currentPreferenceValues();
    v.importDir = ImportDir->text();
    v.exportDir = ExportDir->text();
    v.dataDir = DataDir->text();
    v.serverName = ServerName->text();
    v.dbName = ComboBoxDBList->currentText();
    v.useReportDialog = CBShowPrintDialog->isChecked();
    v.reportCurrentRoundOnly = CBReportYear->isChecked();
    v.alwaysPreview = CBAlwaysPreview->isChecked();
    v.exportToPdf = cbPDFReports->isChecked();
    v.run.updateMode = UPDateLinks->currentIndex();
    v.tarvItemDefYear = SpinEditYear->value();
    v.run.expectedLife = SpinEditXLife->value();
    v.run.conditionLevel = SpinEditCondLevel->value();
    v.run.round = SpinEditTarvRound->value();
    v.labourFactor = SpinEditLabourFactor->value();
    v.labourCost = SpinEditLabourCost->value();
    v.defaultResource = SpinEditDefaultResource->value();
    v.progStartDate = DTPProgStartDate->dateTime();
    v.dayMonthCutoff = SpinEditMonthCutOff->value();
    v.reportMonth = SpinEditRepMonth->value();
    v.useAutoSave = cbAutoSave->isChecked();
    v.autoSave = SpinEditSave->value();
    v.mainText = rptMainText->text();
    v.secondText = rptSecondText->text();
    v.density = EditDensity->text();
    v.estimates = boxColor(EstimatesColor);
    v.products = boxColor(ProductsColor);
    v.administration = boxColor(AdministrationColor);
    v.schedules = boxColor(SchedulesColor);
    v.byProduct = boxColor(ByProductsColor);
    v.inventory = boxColor(InventoryColor);
    v.logSubmitCutoff = SpinEditLogCutoff->value();
    // The open tab is saved, so the next opening returns to it through showValues.
    v.page = TabbedPrefs->currentIndex();
    v.ytdPeriod = ComboBoxYrPeriod->currentIndex();
    v.ytdYear = ComboBoxYear->currentText();
    v.printInColor = cbPrintColor->isChecked();
    v.smtpHost = EditSMTPHost->text();
    v.smtpUserId = EditSMTPUserID->text();
    v.smtpPassword = EditSMTPPWord->text();
    return v;
}

// Reads the background color and packs red into the low byte, green into the next and blue into
// the third, e.g. red 0x12, green 0x34, blue 0x56 gives 0x563412.
int TPreferences::boxColor(const QLabel* box)
{
    const QColor c = box->palette().color(QPalette::Window);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The packed value is turned into a QColor by colorFromSetting and set as the background role that
// autoFillBackground paints.
void TPreferences::setBoxColor(QLabel* box, int bbggrr)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colorFromSetting(bbggrr));
    box->setPalette(palette);
}

// Reads the default set in buildDesktop; a label without that property yields 0.
int TPreferences::defaultColorOf(const QLabel* box) const { return box->property(kDefaultColor).toInt(); }

// ----------------------------------------------------------------------------- handlers

void TPreferences::OKBtnClick()
{
    // With no main window, setAutoSave stays empty and storePreferenceValues gets no auto-save
    // callback.
    PreferenceEffects effects;
    if (Main)
        effects.setAutoSave = [](bool on, int minutes) { Main->setAutoSave(on, minutes); };
    storePreferenceValues(valuesFromControls(), effects);
    // The private connection is closed before the dialog is accepted, so exec returns with no
    // connection open.
    IB_Connection1.disconnect();
    accept();
}

void TPreferences::CancelBtnClick()
{
    // Cancel stores nothing; it only closes the connection and rejects.
    IB_Connection1.disconnect();
    reject();
}

int TPreferences::HelpBtnClick()
{
    // One topic per tab in tab order; qBound keeps -1, when there is no tab, and larger indexes
    // within the six entries.
    static const int topics[] = {1000003440, 1000003424, 1000003408, 1000003456, 1000003472, 0};
    // The program has no help file; the topic is all the button can name.
    return topics[qBound(0, TabbedPrefs->currentIndex(), 5)];
}

void TPreferences::BitBtn1Click()
{
    // Without the program's data module there is no connection to test, so the click does nothing.
    if (!dmLocalStore)
        return;
    // The test works on a copy of both flags, which CopyBack writes back into the members when the
    // method is left.
    ConnectionTestFlags flags{bTestSuccess, bTestConn};
    struct CopyBack {
        TPreferences* self;
        ConnectionTestFlags& flags;
        // The copy-back runs during stack unwinding too, so flags set before runConnectionTest
        // throws still reach the members.
        ~CopyBack()
        {
            self->bTestSuccess = flags.bTestSuccess;
            self->bTestConn = flags.bTestConn;
        }
    } copyBack{this, flags};
    // Tests the server and database names as typed, not the stored ones.
    runConnectionTest(IB_Connection1, dmLocalStore->IB_Connection1, {ServerName->text(), ComboBoxDBList->currentText()},
                      flags, Main);
}

void TPreferences::RebuildIndexesClick()
{
    // Both the rebuild and the Server Info tab need bConnectionOK set.
    if (!bConnectionOK)
        return;
    const QString question = QStringLiteral(
        "There must be no other users attached to the database\n\rto use this function. Please consult vornSOFT "
        "Helpdesk\n\rbefore attempting to carry out this feature. Do you wish to continue?");
    // Any answer other than Yes, including closing the box, cancels.
    if (ui::ask(ui::BoxType::Confirmation, QStringLiteral("Confirm"), question, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::mrYes)
        return;
    // A login that may not alter the indexes would fail at the first one: say so at once.
    if (!mayRebuildIndexes(IB_Connection1)) {
        ui::ask(ui::BoxType::Warning, QStringLiteral("Rebuild Indexes"),
                QStringLiteral("Your login may not rebuild the indexes of this database.\nPlease ask the database "
                               "administrator (SYSDBA) to carry out this feature."),
                {ui::StdButton::Ok});
        return;
    }
    // The bar restarts at 0 before each run and stays shown afterwards.
    PBMaint->setValue(0);
    PBMaint->show();
    RebuildReport report;
    // Status text goes through setStatus, which repaints at once, so each step shows while the
    // rebuild is running.
    report.status = [this](const QString& text) { setStatus(text); };
    report.progress = [this](int percent) { PBMaint->setValue(percent); };
    rebuildIndexes(IB_Connection1, report);
}

void TPreferences::TabSheet3Show()
{
    if (!bConnectionOK || !dmLocalStore)
        return;
    // Disconnecting first lets the refreshed parameters take effect on the next connect.
    IB_Connection1.disconnect();
    // The wait cursor stays until the method is left, by return or by exception.
    BusyCursor busy;
    const data::Connection& program = dmLocalStore->IB_Connection1;
    // No login prompt; only SERVER and PATH are refreshed, and the login stays as the constructor
    // or the last connection test left it.
    IB_Connection1.loginPrompt = false;
    IB_Connection1.setParam(QStringLiteral("SERVER"), program.param(QStringLiteral("SERVER")));
    IB_Connection1.setParam(QStringLiteral("PATH"), program.param(QStringLiteral("PATH")));
    IB_Connection1.connect();
    const ServerInfo info = readServerInfo(IB_Connection1);
    stxVersion->setText(info.version);
    stxUserNameCount->setText(QString::number(info.connectionCount));
    // memoryText formats both memory figures the same way.
    stxCurrentmemory->setText(memoryText(info.currentMemory));
    stxMaxMemory->setText(memoryText(info.maxMemory));
}

// Closes the connection opened by TabSheet3Show when another tab is chosen.
void TPreferences::TabSheet3Hide() { IB_Connection1.disconnect(); }

void TPreferences::SpeedButton12Click()
{
    // Uses the SMTP values as typed in the boxes, so a test needs no OK first.
    TestMailInput input;
    input.smtpHost = EditSMTPHost->text();
    input.smtpUserId = EditSMTPUserID->text();
    input.smtpPassword = EditSMTPPWord->text();
    if (dmLocalStore)
        input.userName = dmLocalStore->IB_Connection1.param(QStringLiteral("USER NAME"));
    input.computerName = QSysInfo::machineHostName();
    // ProgramDir and HomeDrive come from the process-wide values.
    input.programDir = ProgramDir;
    input.now = QDateTime::currentDateTime();
    BusyCursor busy;
    sendTestMail(input);
}

// makeRootFolders may throw FolderError; guarded wraps this handler.
void TPreferences::Button9Click() { makeRootFolders(HomeDrive); }

void TPreferences::Button3Click() { ui::showMessage(environmentText()); }

void TPreferences::ImportDirDblClick()
{
    browse(ImportDir, QStringLiteral("Import Folder"),
           QStringLiteral("Browse to and select a default folder used as a source for file import operations."));
}

void TPreferences::DataDirRightButtonClick()
{
    browse(DataDir, QStringLiteral("Document Folder"),
           QStringLiteral("Browse to and select a folder to be used for general document creation e.g. print and pdf files."));
}

void TPreferences::ExportDirRightButtonClick()
{
    browse(ExportDir, QStringLiteral("Export Folder"),
           QStringLiteral("Browse to and select a folder to be used for export files and temporary document creation."));
}

void TPreferences::browse(QLineEdit* box, const QString& caption, const QString& prompt)
{
    // The picker starts at the box's current text; an empty result, from cancelling, leaves the
    // box unchanged.
    const QString chosen = pickFolder(caption, prompt, box->text());
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void TPreferences::ColorBoxClick(QLabel* box)
{
    // The box's current color is the picker's starting color; cancelling yields an invalid color
    // and leaves the box as it was.
    const QColor chosen = pickColor(colorFromSetting(boxColor(box)));
    if (chosen.isValid())
        setBoxColor(box, chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

// Restores the color set for this box in buildDesktop.
void TPreferences::DefaultColorClick(QLabel* box) { setBoxColor(box, defaultColorOf(box)); }

void TPreferences::rptMainTextChange() { Label23->setText(rptMainText->text()); }

void TPreferences::rptSecondTextChange() { Label24->setText(rptSecondText->text()); }

void TPreferences::setStatus(const QString& text)
{
    CompStat->setText(text);
    // repaint paints at once instead of waiting for the event loop, which is busy while the
    // rebuild runs.
    CompStat->repaint();
}

void TPreferences::pageChanged(int index)
{
    // shownPage_ holds the tab being left; widget returns null for an index that is out of range,
    // so nothing matches then.
    const int left = shownPage_;
    shownPage_ = index;
    // The old tab is closed before the new one is opened, e.g. going from 3 to 4 connects and
    // going from 4 to 5 disconnects.
    if (TabbedPrefs->widget(left) == TabSheet3)
        TabSheet3Hide();
    if (TabbedPrefs->widget(index) == TabSheet3)
        TabSheet3Show();
}

bool TPreferences::eventFilter(QObject* watched, QEvent* event)
try {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicks on the three folder boxes open their pickers; on a label carrying the
        // default-color property they open the color picker.
        if (watched == ImportDir)
            ImportDirDblClick();
        else if (watched == DataDir)
            DataDirRightButtonClick();
        else if (watched == ExportDir)
            ExportDirRightButtonClick();
        else if (auto* box = qobject_cast<QLabel*>(watched); box && box->property(kDefaultColor).isValid())
            ColorBoxClick(box);
        else
            return QDialog::eventFilter(watched, event);
        // A handled double-click is consumed, so the widget does not get it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
} catch (...) {
    // No exception may leave an event filter into Qt's event loop, so failures are reported here
    // and the event is treated as handled.
    ui::handlerFailed(watched, event);
    return true;
}

void installPreferencesOpener()
{
    // The dialog lives on the stack for one modal exec; leaving the lambda destroys it, and the
    // destructor closes its connection.
    preferencesOpener() = [](QWidget* owner) {
        TPreferences dialog(owner);
        dialog.exec();
    };
}

}  // namespace quarvo::core
