/*
 * Read-only audit tool windows, each kept in one global and created once by openItemAudit.
 * TAuditWindow lays out captioned rows of data-bound TIB_Text readouts. TStampedAuditWindow adds
 * created and updated rows whose source is bound later by bindStamps, so one window serves several
 * tables. TSchedItemEdit adds a grid of billets, and their summed length, from two queries linked
 * to the current schedule item. openItemAudit picks the windows by an area number, binds the
 * stamped ones and shows them.
 */
#include "production/audit/AuditWindows.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "platform/dataui/TvornGrid.h"
#include "production/audit/TIB_Text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace quarvo::production {

// Each stays null until openItemAudit creates its window.
TBlockEdit* BlockEdit = nullptr;
TSlabEdit* SlabEdit = nullptr;
TBilletEdit* BilletEdit = nullptr;
TItemEdit* ItemEdit = nullptr;
TSchedItemEdit* SchedItemEdit = nullptr;

namespace {

// Creates the window of `instance` when there is none; an existing one is left where it is.
// The caller shows it (after binding it).
template <class Window, class Make>
Window* createOnce(Window*& instance, Make make)
{
    // An existing window is returned untouched; the caller rebinds and shows it.
    if (!instance) {
        instance = make();
        // Hands the window the address of its own global, since instance is a reference to it.
        instance->clearOnDestroy(instance);
    }
    return instance;
}

// The help context set as a property on the three inventory windows.
const int kAuditHelpContext = 1000004336;

}  // namespace

// --- common --------------------------------------------------------------------------------

TAuditWindow::TAuditWindow(const QString& caption, QWidget* owner)
    : ToolWindow(caption, owner), form_(new QFormLayout(this))
{
    form_->setContentsMargins(8, 8, 8, 8);
}

TIB_Text* TAuditWindow::readout(const QString& name, data::DataSource* source, const QString& field)
{
    // Parented to the window; source and field may be null or empty and bound later, as
    // TStampedAuditWindow does.
    auto* text = new TIB_Text(this);
    text->setObjectName(name);
    text->setDataSource(source);
    text->setDataField(field);
    return text;
}

void TAuditWindow::addLine(const QString& caption, std::initializer_list<QWidget*> readouts)
{
    auto* line = new QHBoxLayout;
    // Stretch 1 each, so the readouts on one row share its width equally.
    for (QWidget* w : readouts)
        line->addWidget(w, 1);
    // Adds a new form row; rows appear in the order in which addLine is called.
    form_->addRow(caption, line);
}

TStampedAuditWindow::TStampedAuditWindow(const QString& caption, QWidget* owner) : TAuditWindow(caption, owner)
{
    // Made unbound: bindStamps chooses on each call which table the stamps come from.
    IB_Text7 = readout(QStringLiteral("IB_Text7"), nullptr, {});
    IB_Text8 = readout(QStringLiteral("IB_Text8"), nullptr, {});
    IB_Text17 = readout(QStringLiteral("IB_Text17"), nullptr, {});
    IB_Text18 = readout(QStringLiteral("IB_Text18"), nullptr, {});
    // Each row pairs a date readout with a user readout: IB_Text7 with IB_Text18 for creation, and
    // IB_Text8 with IB_Text17 for updates.
    addLine(QStringLiteral("Created:"), {IB_Text7, IB_Text18});
    addLine(QStringLiteral("Updated:"), {IB_Text8, IB_Text17});
}

void TStampedAuditWindow::bindStamps(data::DataSource* source, const QString& createField, const QString& updateField)
{
    // The date fields come from the caller; the user fields are always USERUPDATE and USERCREATE.
    const QList<QPair<TIB_Text*, QString>> bindings = {{IB_Text7, createField},
                                                       {IB_Text8, updateField},
                                                       {IB_Text17, QStringLiteral("USERUPDATE")},
                                                       {IB_Text18, QStringLiteral("USERCREATE")}};
    for (const auto& [text, field] : bindings) {
        text->setDataSource(source);
        text->setDataField(field);
    }
}

// --- inventory -----------------------------------------------------------------------------

TBlockEdit::TBlockEdit(core::TdmLocalStore& store, QWidget* owner) : TAuditWindow(QStringLiteral("Block Audit"), owner)
{
    setObjectName(QStringLiteral("BlockEdit"));
    setProperty("helpContext", kAuditHelpContext);
    // Every readout of this window reads from the blocks' data source.
    data::DataSource* s = &store.dsQBlocks;
    addLine(QStringLiteral("Created:"), {readout(QStringLiteral("BLOCKCREATE"), s, QStringLiteral("BLOCKCREATE")),
                                         readout(QStringLiteral("USERCREATE"), s, QStringLiteral("USERCREATE"))});
    addLine(QStringLiteral("Updated:"), {readout(QStringLiteral("BLOCKUPDATE"), s, QStringLiteral("BLOCKUPDATE")),
                                         readout(QStringLiteral("USERUPDATE"), s, QStringLiteral("USERUPDATE"))});
    addLine(QStringLiteral("Last Scan Date:"), {readout(QStringLiteral("SCANDATE"), s, QStringLiteral("SCANDATE"))});
    resize(480, 152);
    // The placement is loaded over the default size; a height below 152 is raised back to 152,
    // while the width stays as loaded.
    LoadPlacement();
    if (height() < 152)
        resize(width(), 152);
}


TSlabEdit::TSlabEdit(core::TdmLocalStore& store, QWidget* owner) : TAuditWindow(QStringLiteral("Slab Audit"), owner)
{
    setObjectName(QStringLiteral("SlabEdit"));
    setProperty("helpContext", kAuditHelpContext);
    // Reads from the slabs' data source; the project and work order rows follow the stamps.
    data::DataSource* s = &store.dsQSlabs;
    addLine(QStringLiteral("Created:"), {readout(QStringLiteral("SLABCREATE"), s, QStringLiteral("SLABCREATE")),
                                         readout(QStringLiteral("USERCREATE"), s, QStringLiteral("USERCREATE"))});
    addLine(QStringLiteral("Updated:"), {readout(QStringLiteral("SLABUPDATE"), s, QStringLiteral("SLABUPDATE")),
                                         readout(QStringLiteral("USERUPDATE"), s, QStringLiteral("USERUPDATE"))});
    addLine(QStringLiteral("Project:"), {readout(QStringLiteral("PROJNO"), s, QStringLiteral("PROJNO")),
                                         readout(QStringLiteral("PROJNAME"), s, QStringLiteral("PROJNAME"))});
    addLine(QStringLiteral("Work Order:"), {readout(QStringLiteral("WONO"), s, QStringLiteral("WONO")),
                                            readout(QStringLiteral("WODESC"), s, QStringLiteral("WODESC"))});
    resize(520, 170);
    LoadPlacement();
}


TBilletEdit::TBilletEdit(core::TdmLocalStore& store, QWidget* owner)
    : TAuditWindow(QStringLiteral("Billet Audit"), owner)
{
    setObjectName(QStringLiteral("BilletEdit"));
    setProperty("helpContext", kAuditHelpContext);
    // Reads from the items' data source, with a schedule row after project and work order.
    data::DataSource* s = &store.dsQItems;
    addLine(QStringLiteral("Created:"), {readout(QStringLiteral("ITEMCREATE"), s, QStringLiteral("ITEMCREATE")),
                                         readout(QStringLiteral("USERCREATE"), s, QStringLiteral("USERCREATE"))});
    addLine(QStringLiteral("Updated:"), {readout(QStringLiteral("ITEMUPDATE"), s, QStringLiteral("ITEMUPDATE")),
                                         readout(QStringLiteral("USERUPDATE"), s, QStringLiteral("USERUPDATE"))});
    addLine(QStringLiteral("Project:"), {readout(QStringLiteral("PROJNO"), s, QStringLiteral("PROJNO")),
                                         readout(QStringLiteral("PROJNAME"), s, QStringLiteral("PROJNAME"))});
    addLine(QStringLiteral("Work Order:"), {readout(QStringLiteral("WONO"), s, QStringLiteral("WONO")),
                                            readout(QStringLiteral("WODESC"), s, QStringLiteral("WODESC"))});
    addLine(QStringLiteral("Schedule:"), {readout(QStringLiteral("JSNO"), s, QStringLiteral("JSNO")),
                                          readout(QStringLiteral("JSTITLE"), s, QStringLiteral("JSTITLE"))});
    resize(520, 200);
    LoadPlacement();
}


// --- estimate and sale items -----------------------------------------------------------------

TItemEdit::TItemEdit(QWidget* owner) : TStampedAuditWindow(QStringLiteral("Audit"), owner)
{
    setObjectName(QStringLiteral("ItemEdit"));
    // The size is fixed, and set before the placement is loaded.
    setFixedSize(480, 90);
    LoadPlacement();
}


// --- schedule items --------------------------------------------------------------------------

QString billetTotalText(const QVariant& millimetres)
{
    // Null or invalid values give an empty text, so the label stays blank.
    if (millimetres.isNull() || !millimetres.isValid())
        return {};
    // Converts millimetres to metres with three decimals: 12345 gives "12.345".
    return QString::number(millimetres.toDouble() / 1000.0, 'f', 3);
}

TSchedItemEdit::TSchedItemEdit(core::TdmLocalStore& store, QWidget* owner)
    : TStampedAuditWindow(QStringLiteral("Schedule Audit"), owner), IB_Query1(store.IB_Transaction1),
      IB_Query2(store.IB_Transaction1)
{
    setObjectName(QStringLiteral("SchedItemEdit"));
    // Both queries follow the current schedule item through this join of TBLITEM.TEMPLINK to its
    // index.
    const QStringList link{QStringLiteral("TBLITEM.TEMPLINK=TBLJSITEM.JSITEMIND")};
    IB_Query1.setObjectName(QStringLiteral("IB_Query1"));
    // Lists the billets, with a work order text built by a subquery from WONO, " - " and WODESC.
    IB_Query1.setSql(QStringLiteral(
        "SELECT ITEMIND, ITEMNO, \"LENGTH\", HEIGHT, WIDTH, UNITNAME, (SELECT TBLWORKORDER.WONO||' - '||"
        "TBLWORKORDER.WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLITEM.LINKTOWO) AS LUWORKORDER FROM TBLITEM"));
    // ITEMIND identifies the rows; the query can be neither edited nor inserted into.
    IB_Query1.setKeyColumns({QStringLiteral("ITEMIND")});
    IB_Query1.setReadOnly(true);
    IB_Query1.setCanInsert(false);
    IB_Query1.setMasterLink(&store.dsQJScheduleItems, link);
    IB_Query1.setGridColumns({{QStringLiteral("ITEMNO"), QStringLiteral("Billet"), {}, 90, true},
                              {QStringLiteral("LENGTH"), QStringLiteral("Length"), {}, 60, true},
                              {QStringLiteral("LUWORKORDER"), QStringLiteral("WorkOrder"), {}, 160, true}});
    IB_Query2.setObjectName(QStringLiteral("IB_Query2"));
    // A single row holding the summed LENGTH of the billets linked to the schedule item.
    IB_Query2.setSql(QStringLiteral("SELECT SUM(\"LENGTH\") TOTLENGTH FROM TBLITEM"));
    IB_Query2.setReadOnly(true);
    IB_Query2.setMasterLink(&store.dsQJScheduleItems, link);
    // Both data sources are parented to the window.
    DataSource1 = new data::DataSource(QStringLiteral("DataSource1"), &IB_Query1, this);
    DataSource2 = new data::DataSource(QStringLiteral("DataSource2"), &IB_Query2, this);

    IB_Grid1 = new dataui::TvornGrid(this);
    IB_Grid1->setObjectName(QStringLiteral("IB_Grid1"));
    // The grid only shows: no insert, delete, title-click ordering or cell editing, and a click
    // selects a whole row.
    IB_Grid1->setNoInsert(true);
    IB_Grid1->setNoDelete(true);
    IB_Grid1->setOrderByTitleClick(false);
    IB_Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    IB_Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IB_Grid1->setDataSource(DataSource1);
    IB_Grid1->setStretchColumn(QStringLiteral("LUWORKORDER"));
    form_->addRow(QStringLiteral("Billets:"), IB_Grid1);
    TotalLength = new QLabel(this);
    TotalLength->setObjectName(QStringLiteral("TotalLength"));
    TotalLength->setFrameShape(QFrame::Panel);
    TotalLength->setFrameShadow(QFrame::Sunken);
    TotalLength->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TotalLength->setMinimumWidth(80);
    auto* total = new QHBoxLayout;
    total->addWidget(TotalLength);
    total->addWidget(new QLabel(QStringLiteral("m"), this));
    total->addStretch(1);
    // The total sits on an untitled row: a sunken label followed by "m".
    form_->addRow(QString(), total);
    // The total is redrawn when the sum query moves to another row or reloads its rows.
    connect(&IB_Query2, &data::LiveQuery::currentRowChanged, this, [this] { showTotal(); });
    connect(&IB_Query2, &data::LiveQuery::rowsReset, this, [this] { showTotal(); });

    resize(480, 300);
    LoadPlacement();
    // Nearly fixed: it may grow, never shrink below what it shows.
    setMinimumSize(460, 240);
    // Opened once the window is built; FormClose closes them.
    IB_Query1.open();
    IB_Query2.open();
    showTotal();
    // showTotal is passed to followReconnects together with both queries.
    core::followReconnects(this, {{&IB_Query1, &IB_Query2}, [this] { showTotal(); }});
}


void TSchedItemEdit::FormClose()
{
    IB_Query1.close();
    IB_Query2.close();
}

void TSchedItemEdit::showTotal()
{
    // With the query closed or on no row, the label is emptied rather than keeping an old sum.
    const bool onRow = IB_Query2.isOpen() && IB_Query2.currentRow() >= 0;
    TotalLength->setText(billetTotalText(onRow ? IB_Query2.value(QStringLiteral("TOTLENGTH")) : QVariant()));
}

// --- the command -------------------------------------------------------------------------------

void openItemAudit(core::TdmLocalStore& store, QWidget* owner, int area)
{
    // Area 0 opens the three inventory windows together; 3 and 4 share ItemEdit, bound to estimate
    // or sales items; 5 opens the schedule window; any other number does nothing.
    switch (area) {
    case 0:
        createOnce(BlockEdit, [&] { return new TBlockEdit(store, owner); })->show();
        createOnce(SlabEdit, [&] { return new TSlabEdit(store, owner); })->show();
        createOnce(BilletEdit, [&] { return new TBilletEdit(store, owner); })->show();
        return;
    case 3:
    case 4:
        createOnce(ItemEdit, [&] { return new TItemEdit(owner); });
        // The shared window is rebound on each call, so it shows the stamps of whichever area
        // asked last.
        if (area == 3)
            ItemEdit->bindStamps(&store.dsQEstimateItems, QStringLiteral("ESTITEMCREATE"),
                                 QStringLiteral("ESTITEMUPDATE"));
        else
            ItemEdit->bindStamps(&store.dsQBPSalesItems, QStringLiteral("BYPRODITEMSCREATE"),
                                 QStringLiteral("BYPRODITEMSUPDATE"));
        ItemEdit->show();
        return;
    case 5:
        createOnce(SchedItemEdit, [&] { return new TSchedItemEdit(store, owner); });
        // Rebound on each call, like ItemEdit, to the schedule items' source.
        SchedItemEdit->bindStamps(&store.dsQJScheduleItems, QStringLiteral("JSITEMCREATE"),
                                  QStringLiteral("JSITEMUPDATE"));
        SchedItemEdit->show();
        return;
    default:
        return;
    }
}

}  // namespace quarvo::production
