/*
 * Modal wizard that creates one gang/wire saw request for the schedule chosen in its combo. OK
 * passes the typed title and the saw choice to insertRequestForSchedule and accepts only if that
 * call returns, so a thrown failure leaves the wizard open with its entries. Cancel rejects. Both
 * routes end in done, which saves the placement before closing. The dialog records itself in a
 * file-local pointer that instance() returns and the destructor clears.
 */
#include "production/requests/TdlgRequestWiz.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/FormPlacement.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "production/requests/SawRequestCommands.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarvo::production {

namespace {
// Reached from outside only through instance(); it is null while no wizard exists.
TdlgRequestWiz* dlgRequestWiz = nullptr;
}

TdlgRequestWiz* TdlgRequestWiz::instance()
{
    return dlgRequestWiz;
}

TdlgRequestWiz::TdlgRequestWiz(core::TdmLocalStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), store_(store)
{
    // A second wizard replaces the pointer, and the first one's destructor then leaves it alone
    // because of the check there.
    dlgRequestWiz = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("dlgRequestWiz"));
    setWindowTitle(QStringLiteral("New Gang/Wire Request Wizard"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* ProjSettings = new QWidget(tabs);
    tabs->addTab(ProjSettings, QStringLiteral("Schedule Settings"));
    outer->addWidget(tabs);

    auto* page = new QVBoxLayout(ProjSettings);
    auto* StaticText8 = new QLabel(QStringLiteral("The \"New Gang/Wire Saw Request Wizard\" captures necessary "
                                                  "information for the creation of a Saw Request Form."),
                                   ProjSettings);
    StaticText8->setWordWrap(true);
    auto* StaticText9 = new QLabel(QStringLiteral("Schedule, Project and Work Order links are extracted from the "
                                                  "selected schedule. Selecting a different Schedule in this wizard "
                                                  "will also change the selected Schedule in the Schedule View."),
                                   ProjSettings);
    StaticText9->setWordWrap(true);
    page->addWidget(StaticText8);
    page->addWidget(StaticText9);

    auto* fields = new QFormLayout;
    IB_LookupCombo1 = new dataui::TIB_LookupCombo(ProjSettings);
    // The combo is bound to the store's schedule source, the same schedule data CompleteWizard
    // reads, so the request takes whatever schedule is current there.
    IB_LookupCombo1->setDataSource(&store_.dsQJSchedule);
    IB_LookupCombo1->setDisplayField(QStringLiteral("JSTITLE"));
    fields->addRow(QStringLiteral("Schedule:"), IB_LookupCombo1);
    RequestTitleEdit = new QLineEdit(ProjSettings);
    fields->addRow(QStringLiteral("Title:"), RequestTitleEdit);
    page->addLayout(fields);

    auto* sawBox = new QGroupBox(QStringLiteral("Saw Type"), ProjSettings);
    auto* sawLayout = new QHBoxLayout(sawBox);
    rgSawType = new QButtonGroup(this);
    const QStringList saws = {QStringLiteral("Gang Saw"), QStringLiteral("Wire Saw")};
    for (int i = 0; i < saws.size(); ++i) {
        auto* button = new QRadioButton(saws[i], sawBox);
        // The ids 0 and 1 are the saw index that CompleteWizard passes on.
        rgSawType->addButton(button, i);
        sawLayout->addWidget(button);
    }
    // Gang is ticked from the start, and an exclusive group cannot be unticked by a click, so
    // checkedId is 0 or 1 when OK is pressed.
    rgSawType->button(0)->setChecked(true);
    page->addWidget(sawBox);
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    outer->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, ui::guarded(this, &TdlgRequestWiz::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, ui::guarded(this, &TdlgRequestWiz::CancelBtnClick));

    // The default size is set before the stored placement is loaded, so the stored one wins.
    resize(460, 330);
    core::LoadFormPlacement(*this);
}

TdlgRequestWiz::~TdlgRequestWiz()
{
    if (dlgRequestWiz == this)
        dlgRequestWiz = nullptr;
}

void TdlgRequestWiz::OKBtnClick()
{
    CompleteWizard();
}

void TdlgRequestWiz::CancelBtnClick()
{
    reject();
}

void TdlgRequestWiz::CompleteWizard()
{
    // The title goes in as typed, without trimming. accept runs only after the insert has posted,
    // so a failure skips it.
    insertRequestForSchedule(store_.IB_QGSRequest, store_.IB_QJSchedule, RequestTitleEdit->text(),
                             rgSawType->checkedId());
    accept();
}

void TdlgRequestWiz::done(int result)
{
    // The wizard closes whatever becomes of keeping where it stood.
    try {
        core::SaveFormPlacement(*this);
    } catch (...) {
        ui::handlerFailed(this);
    }
    // The base done runs after the try block, so the dialog closes even when saving the placement
    // failed.
    QDialog::done(result);
}

}  // namespace quarvo::production
