/*
 * Builds the gang/wire saw log window on the shared saw-log items window. A setup record names its
 * datasets, copy columns, panel width setting and titles. The constructor adds the full/part block
 * choice, the RFID tag box and a residual size row bound to the block list. The radio group, the
 * tag box and window activation each decide which residual controls are enabled, and activation
 * also points the usable size at either the block's residual or its full columns, by the
 * part-volume flag. Submit packs the saw type, the part-block choice and the tag into
 * GangSawLogChoices and keeps the outcome.
 */
#include "production/sawlogs/TfrmSawLogItems.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/TransactionTypes.h"
#include "core/settings/Settings.h"
#include "platform/dataui/DataLink.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/GuardedSlot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quarvo::production {

TfrmSawLogItems* frmSawLogItems = nullptr;

namespace {

// Same shape as the bridge setup, with the block list and its slab lines in place of slabs and
// billets.
SawLogWindowSetup gangSetup(core::TdmLocalStore& dm)
{
    SawLogWindowSetup s;
    s.caption = QStringLiteral("Gang/Wire Saw Logs");
    s.listSource = &dm.dsBlockSawLog;
    s.linesSource = &dm.dsGSList;
    s.openOrder = {&dm.IB_QBlockSawLog, &dm.IB_QGSList, &dm.IB_QProjectLookup3, &dm.IB_QWorkOrderLookup4};
    // Lookups close first and the block list last, the reverse of the order in which the list and
    // its lines open.
    s.closeOrder = {&dm.IB_QProjectLookup3, &dm.IB_QWorkOrderLookup4, &dm.IB_QGSList, &dm.IB_QBlockSawLog};
    s.lineKey = QStringLiteral("GSREQIND");
    s.copyColumns = {QStringLiteral("GLEN"), QStringLiteral("GWID"), QStringLiteral("GHT"), QStringLiteral("LINKTOPROJ"),
                     QStringLiteral("LUPROJECT"), QStringLiteral("LINKTOWO"), QStringLiteral("LUWORKORDER")};
    // The copy columns without the LUPROJECT and LUWORKORDER display columns.
    s.copyBlank = {QStringLiteral("GLEN"), QStringLiteral("GWID"), QStringLiteral("GHT"), QStringLiteral("LINKTOPROJ"),
                   QStringLiteral("LINKTOWO")};
    s.panelWidth = &core::Panel13GLogWidth;
    s.panelMinimum = 460;
    s.numberColumn = QStringLiteral("BLOCKNO");
    s.sawTitles[0] = QStringLiteral("Gang Saw");
    s.sawTitles[1] = QStringLiteral("Wire Saw");
    s.totalTitle = QStringLiteral("Total Slab Volume:");
    s.linesTitle = QStringLiteral("Slabs Logged:");
    s.total = &dm.fnTotalLogVolume;
    s.receiver = core::MessageReceiver::GangSawLogEntry;
    return s;
}

// QVariant equality: a null flag never matches, and the PARTIALVOL rule compares with the integer
// 2 rather than a string.
bool flagOn(dataui::TvornGrid& grid, int row, const char* column, const QVariant& on)
{
    return grid.rowValue(row, QLatin1String(column)) == on;
}

}  // namespace

TfrmSawLogItems::TfrmSawLogItems(core::TdmLocalStore& store, QWidget* owner)
    : SawLogItemsWindow(store, gangSetup(store), owner)
{
    // Every residual edit and readout is bound to this block list, so they show and change the
    // current block's row.
    data::DataSource* blocks = &store.dsBlockSawLog;

    auto* residualBox = new QGroupBox(upperPanel);
    auto* residualRow = new QHBoxLayout(residualBox);
    rgBlockResidual = new QButtonGroup(this);
    const QString residualTitles[2] = {QStringLiteral("Full Block Used"), QStringLiteral("Part Block Remains")};
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(residualTitles[i], residualBox);
        rgBlockResidual->addButton(radio, i);
        residualRow->addWidget(radio);
    }
    // The choice spans three of the four grid columns; the tag box takes the fourth on the same
    // row.
    upper->addWidget(residualBox, 3, 0, 1, 3);
    cbmTagReceived = new QCheckBox(QStringLiteral("RFID Tag Retrieved"), upperPanel);
    upper->addWidget(cbmTagReceived, 3, 3);

    auto* residual = new QHBoxLayout;
    IB_Label2 = new QLabel(QStringLiteral("Residual"), rightPanel_);
    residual->addWidget(IB_Label2);
    // Makes one residual edit on the block list; the hint doubles as placeholder, tooltip and
    // caption.
    auto input = [&](const QString& column, const QString& hint) {
        auto* edit = new dataui::TIB_Edit(rightPanel_);
        edit->setDataSource(blocks);
        edit->setDataField(column);
        edit->setPlaceholderText(hint);
        edit->setToolTip(hint);
        // A refused value names the box as the window shows it, not the block's column.
        dataui::setControlCaption(edit, hint);
        edit->setMaximumWidth(80);
        residual->addWidget(edit);
        return edit;
    };
    IB_EditRlength = input(QStringLiteral("RLENGTH"), QStringLiteral("Length"));
    IB_EditRWidth = input(QStringLiteral("RWIDTH"), QStringLiteral("Width"));
    IB_EditRHeight = input(QStringLiteral("RHEIGHT"), QStringLiteral("Height"));
    // Volume and mass are shown by readouts next to their units; only length, width and height are
    // typed.
    IB_TextRVolume = new DataReadout(blocks, QStringLiteral("RVOLUME"), rightPanel_);
    residual->addWidget(IB_TextRVolume);
    residual->addWidget(new QLabel(QStringLiteral("m3"), rightPanel_));
    IB_TextRMass = new DataReadout(blocks, QStringLiteral("RGROSSMASS"), rightPanel_);
    residual->addWidget(IB_TextRMass);
    residual->addWidget(new QLabel(QStringLiteral("t"), rightPanel_));
    residual->addStretch();
    lower->addLayout(residual);

    // idClicked and clicked fire on user clicks, not on setChecked, so this file's own setChecked
    // calls never re-enter these handlers.
    connect(rgBlockResidual, &QButtonGroup::idClicked, this, ui::guarded([this] { rgBlockResidualClick(); }));
    connect(cbmTagReceived, &QCheckBox::clicked, this, ui::guarded([this] { cbmTagReceivedClick(); }));

    vornGrid1->setStretchColumn(QStringLiteral("COMMENTS"));
    vornGrid2->setLookupEditor(QStringLiteral("LUPROJECT"), &store.IB_QProjectLookup3);
    vornGrid2->setLookupEditor(QStringLiteral("LUWORKORDER"), &store.IB_QWorkOrderLookup4);
    // Rows are blue where BLOCKACTIVE is not "Y", red past the processed transaction type, green
    // for STAGATT, dark red where PARTIALVOL equals 2 and orange where LOGACTIVE equals -1.
    paintList({{QStringLiteral("Barcode"), 1}, {QStringLiteral("No"), 2}, {QStringLiteral("Comments"), 0}}, 3,
              {{1, [](dataui::TvornGrid& g, int r) { return !flagOn(g, r, "BLOCKACTIVE", QStringLiteral("Y")); },
                QColor(0, 0, 255)},
               {2,
                [](dataui::TvornGrid& g, int r) {
                    return g.rowValue(r, QStringLiteral("MAXTRAN")).toInt() > core::PROCESSED_TYPENO;
                },
                QColor(255, 0, 0)},
               {3, [](dataui::TvornGrid& g, int r) { return flagOn(g, r, "STAGATT", QStringLiteral("Y")); },
                QColor(0, 128, 0)},
               {4, [](dataui::TvornGrid& g, int r) { return flagOn(g, r, "PARTIALVOL", 2); }, QColor(128, 0, 0)},
               {5, [](dataui::TvornGrid& g, int r) { return flagOn(g, r, "LOGACTIVE", -1); }, QColor(255, 128, 0)}});
    FormCreate();
}

TfrmSawLogItems::~TfrmSawLogItems() = default;

// The label and three edits always follow `on`. The volume and mass readouts change only when
// withReadouts is set, so activation leaves them as they were.
void TfrmSawLogItems::enableResidual(bool on, bool withReadouts)
{
    for (QWidget* w : {static_cast<QWidget*>(IB_Label2), static_cast<QWidget*>(IB_EditRlength),
                       static_cast<QWidget*>(IB_EditRWidth), static_cast<QWidget*>(IB_EditRHeight)})
        w->setEnabled(on);
    if (withReadouts) {
        IB_TextRVolume->setEnabled(on);
        IB_TextRMass->setEnabled(on);
    }
}

void TfrmSawLogItems::activated()
{
    data::LiveQuery& blocks = dm.IB_QBlockSawLog;
    // Every activation starts again from "Full Block Used", whatever was chosen before.
    rgBlockResidual->button(0)->setChecked(true);
    if (blocks.currentRow() >= 0 && blocks.flag(QStringLiteral("PARTIALVOL"))) {
        // A part block left by an earlier log: its usable size is the residual one.
        cbmTagReceived->setChecked(true);
        // Edits are disabled but the readouts are left as they were.
        enableResidual(false, false);
        bindUseable({QStringLiteral("RLENGTH"), QStringLiteral("RWIDTH"), QStringLiteral("RHEIGHT"),
                     QStringLiteral("RVOLUME"), QStringLiteral("RGROSSMASS")});
    } else {
        // A whole block: the residual edits are enabled and the usable size is the block's full
        // size. The tag box keeps its previous state.
        enableResidual(true, false);
        bindUseable({QStringLiteral("LENGTH"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                     QStringLiteral("VOLUME"), QStringLiteral("GROSSMASS")});
    }
}

void TfrmSawLogItems::rgBlockResidualClick()
{
    data::LiveQuery& blocks = dm.IB_QBlockSawLog;
    // A part block keeps its residual controls disabled whichever radio is clicked.
    if (blocks.currentRow() >= 0 && blocks.flag(QStringLiteral("PARTIALVOL")))
        return;
    // Example: clicking "Part Block Remains" gives id 1 and enables the label, the three edits and
    // both readouts; "Full Block Used" disables all six.
    enableResidual(rgBlockResidual->checkedId() == 1, true);
}

void TfrmSawLogItems::cbmTagReceivedClick()
{
    const bool tag = cbmTagReceived->isChecked();
    // The tag and the residual choice move together: ticking selects "Full Block Used" and
    // disables all six residual controls; clearing selects "Part Block Remains" and enables them.
    // Unlike the radio handler, this runs for part blocks too.
    rgBlockResidual->button(tag ? 0 : 1)->setChecked(true);
    enableResidual(!tag, true);
}

void TfrmSawLogItems::BitBtn1Click()
{
    // The choices as they are now: the reloads of the submission make the window reset them.
    const GangSawLogChoices choices{sawType(), rgBlockResidual->checkedId() == 1, cbmTagReceived->isChecked()};
    // The part-block flag is true only for id 1, so a group with no checked radio (id -1) counts
    // as a full block.
    lastOutcome = submitGangSawLog(context(), choices);
}

}  // namespace quarvo::production
