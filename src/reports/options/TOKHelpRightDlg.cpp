/*
 * A modal options dialog for the next report: the constructor builds the widgets, wires the
 * buttons and then calls FormCreate(), which clears the process-wide page range and loads the
 * current settings into the controls. OK runs OKBtnClick(), which copies every control back into
 * the core globals and saves the settings before the dialog closes. Cancel closes it without
 * writing anything, which leaves the page range at 0.
 */
#include "reports/options/TOKHelpRightDlg.h"

#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/ui/GuardedSlot.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace quarvo::reports {

namespace {

// Every spin box gets an explicit range here because a QSpinBox otherwise allows only 0 to 99;
// INT_MIN..INT_MAX lets the page fields take any int.
QSpinBox* spinBox(QWidget* parent, int minimum, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    return box;
}

}  // namespace

TOKHelpRightDlg::TOKHelpRightDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Report Options Dialog"));
    // Drops the title-bar What's This button, so only the dialog's own Help button remains.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(false);

    GroupBox2 = new QGroupBox(QStringLiteral("Report Items"), this);
    CBReportYear = new QCheckBox(QStringLiteral("Export to PDF"), GroupBox2);
    CBReportComplete = new QCheckBox(QStringLiteral("Include completed items"), GroupBox2);
    CBShowPrintDialog = new QCheckBox(QStringLiteral("Show Print Dialog before printing"), GroupBox2);
    CBPreview = new QCheckBox(QStringLiteral("Preview this report"), GroupBox2);
    // FormCreate() does not load this box from the settings, so each opening starts it checked,
    // and OK writes that state to ReportAlwaysPreview.
    CBPreview->setChecked(true);
    SpinEditStart = spinBox(GroupBox2, INT_MIN, INT_MAX);
    SpinEditEnd = spinBox(GroupBox2, INT_MIN, INT_MAX);
    SpinEditYear = spinBox(GroupBox2, 1997, 2006);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Starting page number"), SpinEditStart);
    form->addRow(QStringLiteral("Ending page number"), SpinEditEnd);
    form->addRow(QStringLiteral("Current Year (round)"), SpinEditYear);
    auto* group = new QVBoxLayout(GroupBox2);
    group->addWidget(CBReportYear);
    group->addWidget(CBReportComplete);
    group->addWidget(CBShowPrintDialog);
    group->addLayout(form);
    group->addWidget(CBPreview);

    Label1 = new QLabel(QStringLiteral("Hint: These options can be set once via the system preferences dialog. This "
                                       "dialog may be avoided by unchecking the \"Show Print Dialog before printing\" "
                                       "checkbox."),
                        this);
    Label1->setWordWrap(true);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::StyledPanel);
    auto* bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->addWidget(GroupBox2);
    bevelLayout->addWidget(Label1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(bevel, 1);
    layout->addLayout(buttons);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized, matching
    // the disabled size grip.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The settings are stored and saved before accept(), so whoever reads the globals once the
    // dialog returns with OK already sees the new choices.
    connect(OKBtn, &QPushButton::clicked, this, ui::guarded([this] {
        OKBtnClick();
        accept();
    }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Help only puts HelpBtnClick()'s number into the button's What's This text; it opens nothing.
    connect(HelpBtn, &QPushButton::clicked, this, ui::guarded([this] { HelpBtn->setWhatsThis(QString::number(HelpBtnClick())); }));
    FormCreate();
}

void TOKHelpRightDlg::FormCreate()
{
    // 0 means no page range; clearing it on every opening means a Cancel leaves no range from an
    // earlier report in force.
    core::ReportFirstPage = 0;
    core::ReportLastPage = 0;
    CBShowPrintDialog->setChecked(core::UseReportDialog);
    CBReportYear->setChecked(core::ReportCurrentRoundOnly);
    SpinEditYear->setValue(core::QuarvoItemDefYear);
    SpinEditStart->setValue(0);
    SpinEditEnd->setValue(0);
}

void TOKHelpRightDlg::OKBtnClick()
{
    core::UseReportDialog = CBShowPrintDialog->isChecked();
    core::ReportCurrentRoundOnly = CBReportYear->isChecked();
    core::QuarvoItemDefYear = SpinEditYear->value();
    // The page numbers are stored as entered, 0 meaning not set; the launcher applies them only
    // when its pageRange option is on.
    core::ReportFirstPage = SpinEditStart->value();
    core::ReportLastPage = SpinEditEnd->value();
    core::ReportAlwaysPreview = CBPreview->isChecked();
    core::SaveSettings();
}

}  // namespace quarvo::reports
