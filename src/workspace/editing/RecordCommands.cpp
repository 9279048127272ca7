/*
 * Record commands over LiveQuery datasets: flag toggles, deletes with confirmation, schedule
 * revisions, item copy-down, new master rows and master-detail recalculation. Each command that
 * touches a row first checks hasRow and returns without acting when the dataset is closed or has
 * no current row. A recalculation re-reads the master and the detail with freshly prepared
 * statements, returns the master to its bookmark, and finds the detail row again by its key
 * column. The sale and product commands then write store totals (fnTotalItemSales,
 * fnTotalProdRate) into the current master row.
 */
#include "workspace/editing/RecordCommands.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/TransactionTypes.h"
#include "platform/data/ControlsOff.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/CopyDown.h"
#include "platform/ui/Asker.h"

namespace quarvo::workspace::editing {

namespace {

bool editing(const data::LiveQuery& query)
{
    return query.state() == data::DatasetState::Edit || query.state() == data::DatasetState::Insert;
}

bool hasRow(const data::LiveQuery& query)
{
    // A negative current row means the open dataset has no row.
    return query.isOpen() && query.currentRow() >= 0;
}

// Prepares the statement anew and re-reads, back on the row it was on.
void rereadInPlace(data::LiveQuery& query)
{
    // The bookmark is taken before the statement is dropped. An empty bookmark leaves the dataset
    // wherever refresh puts it.
    const QString mark = query.bookmark();
    query.invalidateSql();
    query.refresh();
    if (!mark.isEmpty())
        query.gotoBookmark(mark);
}

void info(const QString& text)
{
    ui::ask(ui::BoxType::Information, QString(), text, {ui::StdButton::Ok});
}

}  // namespace

const QString kBlockProcessedText = QStringLiteral("Cannot re-submit processed block for further processing.");
const QString kSlabProcessedText = QStringLiteral("Cannot re-submit processed slab for further processing.");
const QString kDeleteSlabQuestion = QStringLiteral(
    "Deleting a Slab will delete all associated transactions,\r\nitems and item transactions\r\nDo you wish to continue?");
const QString kDeleteSaleQuestion =
    QStringLiteral("Deleting a Sale will delete all its sale items.\r\nDo you wish to continue?");
const QString kDeleteScheduleQuestion =
    QStringLiteral("Deleting a Schedule will delete all its schedule items.\r\nDo you wish to continue?");
const QString kProductXXXText =
    QStringLiteral("You must use the existing product with code 'XXX' before you \r\ncan install another one.");

// Each toggle is its own edit and post. LOGACTIVE is an integer: -1 becomes 0, and any other
// value, null included, becomes -1. Other columns are text: "Y" becomes "N", and anything else
// becomes "Y".
void toggleFlag(data::LiveQuery& query, const QString& column)
{
    if (!hasRow(query))
        return;
    query.edit();
    if (column.compare(QLatin1String("LOGACTIVE"), Qt::CaseInsensitive) == 0)
        query.setValue(column, query.value(column).toInt() == -1 ? 0 : -1);
    else
        query.setValue(column, query.value(column).toString() == QLatin1String("Y") ? QStringLiteral("N")
                                                                                    : QStringLiteral("Y"));
    query.post();
}

bool toggleLogActive(data::LiveQuery& query, const QString& refusal)
{
    if (!hasRow(query))
        return false;
    // Rows whose MAXTRANS is above PROCESSED_TYPENO are refused with the given text. A row exactly
    // at the limit is still toggled.
    if (query.value(QStringLiteral("MAXTRANS")).toInt() > core::PROCESSED_TYPENO) {
        info(refusal);
        return false;
    }
    toggleFlag(query, QStringLiteral("LOGACTIVE"));
    return true;
}

bool makeOrphan(data::LiveQuery& slabs)
{
    if (!hasRow(slabs))
        return false;
    // An orphaned slab has STOCKSLAB "Y" and LINKTOWO 0. Both are written in one post.
    if (slabs.value(QStringLiteral("STOCKSLAB")).toString() == QLatin1String("Y")) {
        info(QStringLiteral("Slab is already orphaned."));
        return false;
    }
    slabs.edit();
    slabs.setValue(QStringLiteral("STOCKSLAB"), QStringLiteral("Y"));
    slabs.setValue(QStringLiteral("LINKTOWO"), 0);
    slabs.post();
    return true;
}

QString deleteEstimateQuestion(const QString& title)
{
    return QStringLiteral("Deleting Estimate \"") + title +
           QStringLiteral("\", will also delete associated estimate items.\r\nDo you wish to continue?");
}

bool confirmAndDelete(data::LiveQuery& query, const QString& question)
{
    if (!hasRow(query))
        return false;
    if (ui::ask(ui::BoxType::Warning, QString(), question, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::mrYes)
        return false;
    query.deleteRow();
    return true;
}

QString nextRevision(const QString& revision)
{
    if (revision.isEmpty())
        return QStringLiteral("A");
    // Only the first character is kept and moved to the next code point: "A" gives "B", "B2" gives
    // "C". An empty revision gives "A".
    return QString(QChar(revision.at(0).unicode() + 1));
}

QString revisionQuestion(const QString& scheduleNo, const QString& title)
{
    return QStringLiteral("This action will increment the revision status \r\nof Schedule: \"") + scheduleNo +
           QStringLiteral(" - ") + title + QStringLiteral("\"\r\nDo you wish to continue?");
}

bool issueRevision(data::LiveQuery& schedules)
{
    if (!hasRow(schedules))
        return false;
    const QString question = revisionQuestion(schedules.value(QStringLiteral("JSNO")).toString(),
                                              schedules.value(QStringLiteral("JSTITLE")).toString());
    if (ui::ask(ui::BoxType::Warning, QString(), question, {ui::StdButton::Yes, ui::StdButton::Cancel}) !=
        ui::mrYes)
        return false;
    schedules.edit();
    schedules.setValue(QStringLiteral("JSVERNO"), nextRevision(schedules.value(QStringLiteral("JSVERNO")).toString()));
    schedules.post();
    return true;
}

void recalcMasterDetail(data::LiveQuery& master, data::LiveQuery& detail, const QString& keyColumn)
{
    // The detail key is taken before the re-read; with no detail row it is an empty QVariant.
    // detailOff outlives masterOff, so the detail stays under ControlsOff during the key search
    // below.
    const QVariant key = hasRow(detail) ? detail.value(keyColumn) : QVariant();
    data::ControlsOff detailOff(detail);
    {
        data::ControlsOff masterOff(master);
        rereadInPlace(master);
        detail.invalidateSql();
        detail.refresh();
    }
    if (!detail.isOpen())
        return;
    // The search walks from the first row. A key no longer present leaves the detail at its end.
    detail.first();
    while (!detail.eof() && detail.value(keyColumn) != key)
        detail.next();
}

void RecalcEstimateItems(core::TdmLocalStore& store)
{
    recalcMasterDetail(store.IB_QEstimates, store.IB_QEstimateItems, QStringLiteral("JSITEMIND"));
}

void RecalcScheduleItems(core::TdmLocalStore& store)
{
    recalcMasterDetail(store.IB_QJSchedule, store.IB_QJScheduleItems, QStringLiteral("JSITEMIND"));
}

void RecalcProductItems(core::TdmLocalStore& store)
{
    recalcMasterDetail(store.IB_QProducts, store.IB_QProdItems, QStringLiteral("PRODITEMIND"));
}

void RecalcSaleTotal(core::TdmLocalStore& store)
{
    data::LiveQuery& sales = store.IB_QBPSales;
    recalcMasterDetail(sales, store.IB_QBPSalesItems, QStringLiteral("BPITEMIND"));
    if (!hasRow(sales))
        return;
    sales.edit();
    // The total is read from the store after recalcMasterDetail has re-read the items. It is
    // posted, and the sales are re-read again so the row shows the stored value.
    sales.setValue(QStringLiteral("BPTOTAL"), store.fnTotalItemSales);
    sales.post();
    rereadInPlace(sales);
}

void recalcAllSales(core::TdmLocalStore& store)
{
    data::LiveQuery& sales = store.IB_QBPSales;
    if (!sales.isOpen())
        return;
    // Each RecalcSaleTotal returns the sales to their bookmark, which is what lets next() continue
    // from the right row.
    sales.first();
    while (!sales.eof()) {
        RecalcSaleTotal(store);
        sales.next();
    }
}

void publishProduct(core::TdmLocalStore& store)
{
    data::LiveQuery& products = store.IB_QProducts;
    if (!hasRow(products))
        return;
    products.edit();
    // BASECOST is taken from the store's current fnTotalProdRate, with no re-read first.
    products.setValue(QStringLiteral("BASECOST"), store.fnTotalProdRate);
    products.post();
}

namespace {

// `columns` are copied, `blankTests` go to copyDown, and `flags` are re-applied after the copy
// when postAfterCopy is set.
struct CopySpec {
    QStringList columns;
    QStringList blankTests;
    QStringList flags;
    bool postAfterCopy;
};

bool copyItemDown(data::LiveQuery& items, const CopySpec& spec, QVariantList& buffer, const Action& saveEdits)
{
    if (!hasRow(items))
        return false;
    // Edits in progress are saved before the copy, so the values copied are the posted ones.
    if (editing(items) && saveEdits)
        saveEdits();
    // The buffer and the flags are both read from the source row before copyDown moves anything.
    buffer = dataui::rowValues(items, spec.columns);
    const QVariantList flags = dataui::rowValues(items, spec.flags);
    if (dataui::copyDown(items, spec.columns, spec.blankTests) != dataui::CopyDownResult::Written)
        return false;
    // The flag values of the source row are set on whichever row is current after the copy.
    if (spec.postAfterCopy) {
        items.postPending();
        items.edit();
        for (int i = 0; i < spec.flags.size(); ++i)
            items.setValue(spec.flags[i], flags[i]);
        items.post();
    }
    return true;
}

QStringList columnList(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(';'));
}

}  // namespace

bool copyEstimateItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits)
{
    // The estimate uses one list both for the copy and for the blank tests. It has no flags and no
    // extra post.
    const QStringList columns = columnList("NOOFITEMS;LENGTH;WIDTH;HEIGHT;LINKTOWO;LINKTOITEM;LINKTOPROD");
    return copyItemDown(store.IB_QEstimateItems, {columns, columns, {}, false}, buffer, saveEdits);
}

bool copySaleItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits)
{
    return copyItemDown(store.IB_QBPSalesItems,
                        {columnList("BPITEMTYPE;BPITEMLENGTH;BPITEMWIDTH;BPITEMHEIGHT;LINKTOSTOCKCODE;BPITEMRATE;BPPROCLM"),
                         columnList("BPITEMLENGTH;BPITEMWIDTH;BPITEMHEIGHT;LINKTOSTOCKCODE;BPITEMRATE;BPPROCLM"),
                         columnList("BPITEMPAL;BPINCPROC"), true},
                        buffer, saveEdits);
}

bool copyScheduleItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits)
{
    return copyItemDown(store.IB_QJScheduleItems,
                        {columnList("ITEMID;LENGTH;WIDTH;HEIGHT;NOOFITEMS;LINKTOPROD;LINKTOJS;LINKTOWO;COMMENT"),
                         columnList("LENGTH;WIDTH;HEIGHT;NOOFITEMS"), columnList("JSITEMCOMP;JSGOUT;PROGRAM"), true},
                        buffer, saveEdits);
}

void clearEstimateItem(core::TdmLocalStore& store, const Action& saveEdits)
{
    if (!hasRow(store.IB_QEstimateItems))
        return;
    const qint64 key = store.IB_QEstimateItems.value(QStringLiteral("JSITEMIND")).toLongLong();
    // The update goes through IB_Cursor1 by key, not through the dataset. The grid shows it only
    // after whatever saveEdits re-reads.
    store.IB_Cursor1.setSql(QStringLiteral("UPDATE TBLESTITEM SET LINKTOPROD=NULL, NOOFITEMS=NULL, \"LENGTH\"=NULL, "
                                           "WIDTH=NULL, HEIGHT=NULL WHERE JSITEMIND=:JSITEMIND"));
    store.IB_Cursor1.setParam(QStringLiteral("JSITEMIND"), key);
    store.IB_Cursor1.execute();
    if (saveEdits)
        saveEdits();
}

void toggleSquareMetreItem(data::LiveQuery& saleItems)
{
    if (!hasRow(saleItems))
        return;
    saleItems.edit();
    // A row not marked "Y" becomes square metres, with BPITEMHEIGHT null. A row marked "Y" goes
    // back to "N" with height 0.
    const bool squareMetres = saleItems.value(QStringLiteral("BPITEMPAL")).toString() != QLatin1String("Y");
    saleItems.setValue(QStringLiteral("BPITEMPAL"), squareMetres ? QStringLiteral("Y") : QStringLiteral("N"));
    saleItems.setValue(QStringLiteral("BPITEMHEIGHT"), squareMetres ? QVariant() : QVariant(0));
    saleItems.post();
}

namespace {
// A new master row with its first detail row, both posted with their defaults, then saved.
void newWithFirstItem(data::LiveQuery& master, data::LiveQuery& items, const Action& saveEdits)
{
    // The master is posted before its first item is appended.
    master.append();
    master.post();
    items.append();
    items.post();
    if (saveEdits)
        saveEdits();
}
}  // namespace

void newEstimate(core::TdmLocalStore& store, const Action& saveEdits)
{
    newWithFirstItem(store.IB_QEstimates, store.IB_QEstimateItems, saveEdits);
}

void newByProductSale(core::TdmLocalStore& store, const Action& saveEdits)
{
    newWithFirstItem(store.IB_QBPSales, store.IB_QBPSalesItems, saveEdits);
}

bool newProduct(core::TdmLocalStore& store, const Action& saveEdits, const Action& cancelUpdates)
{
    // Pending edits are saved first, so that cancelling after a refusal does not throw them away.
    if (saveEdits)
        saveEdits();
    try {
        // A product 'XXX' already there is refused by the server; the warning below is the
        // only box the user sees for it.
        const data::ExpectedWriteFailures expected;
        store.IB_QProducts.append();
        store.IB_QProducts.setValue(QStringLiteral("SHORTID"), QStringLiteral("XXX"));
        store.IB_QProducts.post();
        store.IB_QProdItems.append();
        store.IB_QProdItems.post();
    } catch (const std::exception&) {
        // Any std::exception from the four steps ends here. The user gets the warning, the updates
        // are cancelled when an action is given, and nothing is saved.
        ui::ask(ui::BoxType::Warning, QString(), kProductXXXText, {ui::StdButton::Ok});
        if (cancelUpdates)
            cancelUpdates();
        return false;
    }
    if (saveEdits)
        saveEdits();
    return true;
}

void applyBuyer(data::LiveQuery& sales, const data::LiveQuery& buyers)
{
    if (!hasRow(sales) || !hasRow(buyers))
        return;
    // The dataset is not put in edit state here. The name is always overwritten; the address is
    // filled only when the sale has none.
    sales.setValue(QStringLiteral("BPSALESNAME"), buyers.value(QStringLiteral("BPSALENAME")));
    if (sales.value(QStringLiteral("BPSALESADDR")).toString().isEmpty())
        sales.setValue(QStringLiteral("BPSALESADDR"), buyers.value(QStringLiteral("BPSALESADDR")));
}

}  // namespace quarvo::workspace::editing
