/*
 * Data behind the staged-stone intake window. It holds a batch list (TBLADDPSREFDOC) whose stone
 * rows (TBLADDPSTONE) follow it through a master link, plus two read-only lookups that supply the
 * rows' stock-code and area choices. setup configures all four lists. open opens them and computes
 * the totals, which every batch scroll computes again. Helpers add and toggle batches and copy
 * values down the rows. BitBtn1Click checks the current batch, asks for confirmation and passes it
 * to insertStoneBatch. afterRun then refreshes the store's block, slab and item lists and the
 * staged rows. Staged inserts whose barcode is taken are refused.
 */
#include "production/intake/AddStoneData.h"

#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/DbError.h"
#include "platform/data/TransactionScope.h"
#include "platform/ui/Asker.h"
#include "production/common/Boxes.h"
#include "production/intake/StoneBatchInsert.h"

#include <QDateTime>

namespace quarvo::production {

namespace {

// The server computes the display columns: DISPLAYFIELD and LUAREA by subqueries, and VOLUME as
// the three dimensions, each divided by 1000, multiplied and rounded to three decimals. GROSSMASS
// is that product times 2.5, and the O-prefixed pair works the same way from OLENGTH, OWIDTH and
// OHEIGHT. For example, 2000 x 3000 x 1000 gives VOLUME 6.000 and GROSSMASS 15.000.
const QString kStoneSelect = QStringLiteral(
    "SELECT ID, BARCODENO, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, "
    "(SELECT STOCKCODENO FROM STOCKCODE WHERE STOCKCODE.STOCKCODEIND=TBLADDPSTONE.LINKTOSTOCKCODE) AS DISPLAYFIELD, "
    "\"LENGTH\", HEIGHT, WIDTH, "
    "CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(9,3)) AS VOLUME, "
    "CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(9,3)) AS GROSSMASS, "
    "LINKTOAREA, (SELECT W.WAREHOUSE||', '||A.AREA FROM TBLAREA A JOIN TBLWAREHOUSE W ON "
    "A.LINKTOWAREHOUSE=W.WAREHOUSEIND WHERE A.AREAIND=TBLADDPSTONE.LINKTOAREA) AS LUAREA, "
    "OLENGTH, OHEIGHT, OWIDTH, "
    "CAST(F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000,3) AS DECIMAL(9,3)) AS OVOLUME, "
    "CAST(F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000*2.5,3) AS DECIMAL(9,3)) AS OGROSSMASS, "
    "LIFT, COMMENTS, \"DATE\", PRICE, DELIVERYDOCKET, ADDED, PSTONECREATE, PSTONEUPDATE, PSTONEACTIVE, SCANDATE, "
    "AUDIT, LOCROW, LOCPOS, LOCHT, RFID FROM TBLADDPSTONE");

// The creation and update stamps are 'NOW' and PSTONEACTIVE is 'Y' on the server, whatever the row
// holds. RFID and the computed columns are not written.
const QString kStoneInsert = QStringLiteral(
    "INSERT INTO TBLADDPSTONE (ID, BARCODENO, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, "
    "LINKTOAREA, OLENGTH, OHEIGHT, OWIDTH, LIFT, COMMENTS, \"DATE\", PRICE, DELIVERYDOCKET, ADDED, PSTONECREATE, "
    "PSTONEUPDATE, PSTONEACTIVE, SCANDATE, AUDIT, LOCROW, LOCPOS, LOCHT) VALUES (:ID, :BARCODENO, :LINKTOREFDOC, "
    ":BLOCKNO, :LINKTOSTOCKCODE, :LENGTH, :HEIGHT, :WIDTH, :LINKTOAREA, :OLENGTH, :OHEIGHT, :OWIDTH, :LIFT, "
    ":COMMENTS, :DATE, :PRICE, :DELIVERYDOCKET, :ADDED, 'NOW', 'NOW', 'Y', :SCANDATE, :AUDIT, :LOCROW, :LOCPOS, "
    ":LOCHT)");

// Every column is written, the key too. The row is found by its old ID, so a changed ID can be
// stored.
const QString kStoneEdit = QStringLiteral(
    "UPDATE TBLADDPSTONE SET ID = :ID, BARCODENO = :BARCODENO, LINKTOREFDOC = :LINKTOREFDOC, BLOCKNO = :BLOCKNO, "
    "LINKTOSTOCKCODE = :LINKTOSTOCKCODE, \"LENGTH\" = :LENGTH, HEIGHT = :HEIGHT, WIDTH = :WIDTH, "
    "LINKTOAREA = :LINKTOAREA, OLENGTH = :OLENGTH, OHEIGHT = :OHEIGHT, OWIDTH = :OWIDTH, LIFT = :LIFT, "
    "COMMENTS = :COMMENTS, \"DATE\" = :DATE, PRICE = :PRICE, DELIVERYDOCKET = :DELIVERYDOCKET, ADDED = :ADDED, "
    "PSTONECREATE = :PSTONECREATE, PSTONEUPDATE = :PSTONEUPDATE, PSTONEACTIVE = :PSTONEACTIVE, "
    "SCANDATE = :SCANDATE, AUDIT = :AUDIT, LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT WHERE ID = :OLD_ID");

// A null or blank value counts as zero. A numeric value counts when its integer part is 0, and
// "0.4" truncates to 0. For example, "" and "0.4" give true, while "12" and "A7" give false.
bool zeroAsInteger(const QVariant& value)
{
    // A block number that is not a number counts as given.
    bool numeric = false;
    const double number = value.toString().trimmed().toDouble(&numeric);
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return true;
    return numeric && qlonglong(number) == 0;
}

}  // namespace

AddStoneData::AddStoneData(core::TdmLocalStore& store)
    : IB_QAddPSRefDoc(store.IB_Transaction1),
      IB_QAddPStone(store.IB_Transaction1),
      IB_QSCLookup(store.IB_Transaction1),
      IB_QAreaLookup(store.IB_Transaction1),
      IB_Transaction1(store.IB_Connection1),
      store_(store)
{
    // The four lists are only configured here; nothing is opened until open().
    setup();
}

AddStoneData::~AddStoneData()
{
    // Closing the window has stored the rows already; what is still pending here cannot be
    // stored or shown any more, and a destructor must not throw.
    try {
        // close() closes the lists in order. If it throws, each list is cancelled and closed on
        // its own, so one failure does not leave the others open.
        close();
    } catch (...) {
        for (data::LiveQuery* q : lists()) {
            try {
                q->cancelPending();
                q->close();
            } catch (...) {
                // nothing is pending after the cancel: what fails is the link, gone with the rows
            }
        }
    }
}

// The columns CopyDown1Click carries to the next row, in the order ItemRow holds them. ID,
// BARCODENO and RFID are not among them, so a copied row keeps its own key and barcode. The list
// is built once.
const QStringList& AddStoneData::copyColumns()
{
    static const QStringList columns =
        QStringLiteral("LINKTOREFDOC;BLOCKNO;LINKTOSTOCKCODE;LENGTH;HEIGHT;WIDTH;LINKTOAREA;OLENGTH;OHEIGHT;OWIDTH;"
                       "LIFT;COMMENTS;DATE;PRICE;DELIVERYDOCKET")
            .split(QLatin1Char(';'));
    return columns;
}

void AddStoneData::setup()
{
    auto& batches = IB_QAddPSRefDoc;
    batches.setObjectName(QStringLiteral("IB_QAddPSRefDoc"));
    batches.setSql(QStringLiteral(
        "SELECT REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCCREATE, REFDOCUPDATE, REFDOCACTIVE FROM TBLADDPSREFDOC"));
    batches.setKeyColumns({QStringLiteral("REFDOCIND")});
    // New batch keys come from the named generator.
    batches.setGeneratorLink(QStringLiteral("REFDOCIND"), QStringLiteral("GEN_TBLADDPSREFDOC_REFDOCIND"));
    batches.setDefaultOrder(QStringLiteral("REFDOCDATE DESC"));
    batches.setOrderItems({{QStringLiteral("REFDOCDATE"), QStringLiteral("REFDOCDATE"), QString()}});
    // Both lists keep their position when re-read.
    batches.setKeepPosition(true);
    // On insert the server sets the date and all stamps to 'NOW' and active to 'Y'; an edit renews
    // only REFDOCUPDATE.
    batches.setInsertSql(QStringLiteral(
        "INSERT INTO TBLADDPSREFDOC( REFDOCIND, /*PK*/ REFDOCREF, REFDOCDATE, REFDOCCREATE, REFDOCUPDATE, "
        "REFDOCACTIVE) VALUES ( :REFDOCIND, :REFDOCREF, 'NOW', 'NOW', 'NOW', 'Y')"));
    batches.setEditSql(QStringLiteral(
        "UPDATE TBLADDPSREFDOC SET REFDOCIND = :REFDOCIND, /*PK*/ REFDOCREF = :REFDOCREF, REFDOCDATE = :REFDOCDATE, "
        "REFDOCUPDATE = 'NOW', REFDOCACTIVE = :REFDOCACTIVE WHERE REFDOCIND = :OLD_REFDOCIND"));
    batches.setDeleteSql(QStringLiteral("DELETE FROM TBLADDPSREFDOC WHERE REFDOCIND = :OLD_REFDOCIND"));
    // REFDOCACTIVE is declared a flag; toggleBatchActive flips it, and BitBtn1Click refuses a
    // batch that holds 'N'.
    batches.declareFlags({QStringLiteral("REFDOCACTIVE")});
    data::ColumnDecl date = batches.decl(QStringLiteral("REFDOCDATE"));
    date.displayFormat = QStringLiteral("dd.mm.yy");
    batches.declare(date);
    batches.setGridColumns({{QStringLiteral("REFDOCREF"), QStringLiteral("Document"), QString()},
                            {QStringLiteral("REFDOCDATE"), QStringLiteral("Date"), QStringLiteral("dd.mm.yy")}});
    // These defaults fill the new row locally; the insert statement sets the stamps and the flag
    // again on the server.
    batches.onNewRecord = [](data::LiveQuery& q) {
        const QDateTime now = QDateTime::currentDateTime();
        q.setValue(QStringLiteral("REFDOCCREATE"), now);
        q.setValue(QStringLiteral("REFDOCUPDATE"), now);
        q.setValue(QStringLiteral("REFDOCACTIVE"), QStringLiteral("Y"));
    };
    // While the active filter is on, processed batches are hidden (at every preparation).
    batches.onPrepareSql = [](data::LiveQuery& q) {
        if (core::FilterActive)
            q.addCondition(QStringLiteral("REFDOCACTIVE = 'Y'"));
    };
    // Each move in the batch list recomputes the totals of the rows under the new batch.
    batches.afterScroll = [this](data::LiveQuery&) { computeTotals(); };

    auto& rows = IB_QAddPStone;
    rows.setObjectName(QStringLiteral("IB_QAddPStone"));
    rows.setSql(kStoneSelect);
    rows.setKeyColumns({QStringLiteral("ID")});
    rows.setGeneratorLink(QStringLiteral("ID"), QStringLiteral("GEN_TBLADDPSTONE_ID"));
    // Stone rows follow the current batch through LINKTOREFDOC.
    rows.setMasterLink(&dsQAddPSRefDoc, {QStringLiteral("TBLADDPSTONE.LINKTOREFDOC=TBLADDPSREFDOC.REFDOCIND")});
    rows.setDefaultOrder(QStringLiteral("BARCODENO"));
    rows.setKeepPosition(true);
    rows.setInsertSql(kStoneInsert);
    rows.setEditSql(kStoneEdit);
    rows.setDeleteSql(QStringLiteral("DELETE FROM TBLADDPSTONE WHERE ID = :OLD_ID"));
    core::setup::numberBounds(rows, {QStringLiteral("LENGTH"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                                     QStringLiteral("OLENGTH"), QStringLiteral("OWIDTH"), QStringLiteral("OHEIGHT"),
                                     QStringLiteral("LIFT"), QStringLiteral("LOCROW"), QStringLiteral("LOCPOS"),
                                     QStringLiteral("LOCHT")});
    // These columns come from the select's expressions and are marked computed. Those whose names
    // contain VOLUME or MASS also get a three-decimal format with thousands separators.
    for (const char* computed : {"DISPLAYFIELD", "VOLUME", "GROSSMASS", "LUAREA", "OVOLUME", "OGROSSMASS", "RFID"}) {
        data::ColumnDecl d = rows.decl(QLatin1String(computed));
        d.computed = true;
        if (QByteArray(computed).contains("VOLUME") || QByteArray(computed).contains("MASS"))
            d.displayFormat = QStringLiteral("###,###,##0.000");
        rows.declare(d);
    }
    // DATE shows the day only, and its time is dropped.
    data::ColumnDecl day = rows.decl(QStringLiteral("DATE"));
    day.dateOnly = true;
    day.displayFormat = QStringLiteral("dd.mm.yy");
    rows.declare(day);
    const auto col = [](const char* name, const char* title) {
        return data::GridColumn{QLatin1String(name), QLatin1String(title), QString()};
    };
    rows.setGridColumns({col("RFID", "RFID"), col("BLOCKNO", "Block"), col("DISPLAYFIELD", "Stockcode"),
                         col("LENGTH", "Len"), col("WIDTH", "Wth"), col("HEIGHT", "Hgt"), col("VOLUME", "Vol"),
                         col("GROSSMASS", "Mass"), col("LUAREA", "Location"), col("OLENGTH", "OLen"),
                         col("OWIDTH", "OWth"), col("OHEIGHT", "OHgt"), col("OVOLUME", "OVol"),
                         col("OGROSSMASS", "OMass"), col("LIFT", "Lift"), col("COMMENTS", "Comments"),
                         col("DATE", "Date"), col("PRICE", "Price"), col("DELIVERYDOCKET", "Docket"),
                         col("LOCROW", "Row"), col("LOCPOS", "Grid"), col("LOCHT", "Posn")});
    rows.onNewRecord = [](data::LiveQuery& q) {
        // The batch comes from the batch list; 0 only when there is none.
        if (q.isNull(QStringLiteral("LINKTOREFDOC")))
            q.setValue(QStringLiteral("LINKTOREFDOC"), 0);
        // Numbers and links start at 0 rather than null. A fresh row therefore reads as empty to
        // CopyDown1Click, since BLOCKNO stays null.
        for (const char* zero : {"LINKTOSTOCKCODE", "LENGTH", "HEIGHT", "WIDTH", "LINKTOAREA", "OLENGTH",
                                 "OHEIGHT", "OWIDTH", "LIFT", "PRICE"})
            q.setValue(QLatin1String(zero), 0);
        q.setValue(QStringLiteral("ADDED"), QStringLiteral("N"));
        const QDateTime now = QDateTime::currentDateTime();
        q.setValue(QStringLiteral("PSTONECREATE"), now);
        q.setValue(QStringLiteral("PSTONEUPDATE"), now);
        q.setValue(QStringLiteral("PSTONEACTIVE"), QStringLiteral("Y"));
    };
    // Every post of a staged row runs beforeStagedPost, which checks the barcode of inserts only.
    rows.beforePost = [this](data::LiveQuery& q) { beforeStagedPost(q); };

    auto& codes = IB_QSCLookup;
    codes.setObjectName(QStringLiteral("IB_QSCLookup"));
    codes.setSql(QStringLiteral(
        "SELECT STOCKCODEIND, STOCKCODENO, STONEDESC, LUSTOCKTYPE, LUSTONEDESC, LUSTONEGROUP, STOCKCODENO||', '||"
        "LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE DISPLAYFIELD FROM STOCKCODE WHERE MIMSPRICE>0"));
    codes.setKeyColumns({QStringLiteral("STOCKCODEIND")});
    codes.setDefaultOrder(QStringLiteral("STOCKCODENO"));
    codes.setReadOnly(true);
    // The lookup ties the row's LINKTOSTOCKCODE to STOCKCODEIND and shows DISPLAYFIELD.
    codes.setLookup(&dsQAddPStone, QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("STOCKCODEIND"),
                    QStringLiteral("DISPLAYFIELD"));

    auto& areas = IB_QAreaLookup;
    areas.setObjectName(QStringLiteral("IB_QAreaLookup"));
    areas.setSql(QStringLiteral(
        "SELECT TBLAREA.AREAIND, TBLAREA.AREA, W.WAREHOUSE, W.WAREHOUSE||', '||TBLAREA.AREA LUAREA FROM TBLWAREHOUSE W "
        "JOIN TBLAREA ON TBLAREA.LINKTOWAREHOUSE=W.WAREHOUSEIND ORDER BY W.WAREHOUSEIND, TBLAREA.AREAIND"));
    areas.setKeyColumns({QStringLiteral("AREAIND")});
    areas.setReadOnly(true);
    areas.setLookup(&dsQAddPStone, QStringLiteral("LINKTOAREA"), QStringLiteral("AREAIND"), QStringLiteral("LUAREA"));
}

QList<data::LiveQuery*> AddStoneData::lists()
{
    // open and close take the lists in this order: the batch list, its stone rows, then the two
    // lookups.
    return {&IB_QAddPSRefDoc, &IB_QAddPStone, &IB_QSCLookup, &IB_QAreaLookup};
}

void AddStoneData::open()
{
    for (data::LiveQuery* q : lists())
        q->open();
    computeTotals();
}

void AddStoneData::close()
{
    for (data::LiveQuery* q : lists())
        q->close();
}

void AddStoneData::computeTotals()
{
    // The totals are reset first, so a closed row list gives zeros and a count of 0.
    fnTotalLogVolume = fnTotalLogMass = fnTotalLogOVolume = fnTotalLogOMass = 0;
    iCount = 0;
    data::LiveQuery& rows = IB_QAddPStone;
    if (rows.isOpen()) {
        // All rows are fetched, so the sums cover the whole batch and not just the rows fetched so
        // far.
        rows.fetchAll();
        const int volume = rows.columnIndex(QStringLiteral("VOLUME"));
        const int mass = rows.columnIndex(QStringLiteral("GROSSMASS"));
        const int oVolume = rows.columnIndex(QStringLiteral("OVOLUME"));
        const int oMass = rows.columnIndex(QStringLiteral("OGROSSMASS"));
        for (int r = 0; r < rows.rowCount(); ++r) {
            fnTotalLogVolume += rows.value(r, volume).toDouble();
            fnTotalLogMass += rows.value(r, mass).toDouble();
            fnTotalLogOVolume += rows.value(r, oVolume).toDouble();
            fnTotalLogOMass += rows.value(r, oMass).toDouble();
            ++iCount;
        }
        // The list goes back to its first row afterwards, but only while browsing, so a row being
        // inserted or edited is not moved.
        if (rows.rowCount() > 0 && rows.state() == data::DatasetState::Browse)
            rows.first();
    }
    // The callback runs even when the list is closed, so the window shows the zeros too.
    if (onTotals)
        onTotals();
}

void AddStoneData::RefreshStoneItems()
{
    // Pending edits are posted first: they are part of what is read again.
    IB_QAddPSRefDoc.postPending();
    IB_QAddPStone.postPending();
    // The current stone's ID is kept so the re-read list can return to it; with no current row,
    // nothing is located afterwards.
    const QVariant id = IB_QAddPStone.currentRow() >= 0 ? IB_QAddPStone.value(QStringLiteral("ID")) : QVariant();
    // invalidateSql makes the next refresh prepare the statements again, which reruns onPrepareSql
    // and so applies the current state of the active filter.
    IB_QAddPSRefDoc.invalidateSql();
    IB_QAddPStone.invalidateSql();
    IB_QAddPSRefDoc.refresh();
    IB_QAddPStone.refresh();
    computeTotals();
    if (!id.isNull())
        IB_QAddPStone.locate({QStringLiteral("ID")}, {id});
}

void AddStoneData::newBatch()
{
    // The new batch is posted at once with its defaults and generated key, and then the main
    // window's Save Edits runs.
    IB_QAddPSRefDoc.insert();
    IB_QAddPSRefDoc.post();
    main.BtnSaveAsClick();
}

void AddStoneData::toggleBatchActive()
{
    data::LiveQuery& batches = IB_QAddPSRefDoc;
    // With no current batch, nothing is toggled.
    if (batches.currentRow() < 0)
        return;
    batches.edit();
    // The flag flips each time, from 'Y' to 'N' and back. While the active filter is on, a batch
    // turned off leaves the list at its next preparation.
    batches.setFlag(QStringLiteral("REFDOCACTIVE"), !batches.flag(QStringLiteral("REFDOCACTIVE")));
    batches.post();
}

void AddStoneData::CopyDown1Click()
{
    data::LiveQuery& rows = IB_QAddPStone;
    if (rows.currentRow() < 0)
        return;
    // ItemRow and ItemSCRow keep the values of the row being copied from.
    ItemRow.clear();
    for (const QString& c : copyColumns())
        ItemRow << rows.value(c);
    ItemSCRow = rows.value(QStringLiteral("LINKTOSTOCKCODE"));
    const int from = rows.currentRow();
    // At the end of the list next() leaves the row unchanged, which is how the last row is
    // recognised.
    rows.next();
    if (rows.currentRow() == from)
        return;  // the last row: there is no row to copy into
    // The next row counts as empty when LENGTH, WIDTH, HEIGHT, BLOCKNO and LINKTOSTOCKCODE all
    // read as zero or blank.
    bool empty = true;
    for (const char* c : {"LENGTH", "WIDTH", "HEIGHT", "BLOCKNO", "LINKTOSTOCKCODE"})
        empty = empty && zeroAsInteger(rows.value(QLatin1String(c)));
    // An empty row takes every copy column from the row above, and nothing is posted or refreshed
    // here.
    if (empty) {
        for (int i = 0; i < copyColumns().size(); ++i)
            rows.setValue(copyColumns()[i], ItemRow[i]);
        return;
    }
    // A row that already has data receives only the stock code; RefreshStoneItems then posts it
    // and re-reads both lists.
    rows.setValue(QStringLiteral("LINKTOSTOCKCODE"), ItemSCRow);
    RefreshStoneItems();
}

void AddStoneData::beforeStagedPost(data::LiveQuery& rows)
{
    // Edits are not checked; only a row being inserted is.
    if (rows.state() != data::DatasetState::Insert)
        return;
    bool taken = false;
    try {
        // Only a look: the read's transaction ends with this block.
        data::TransactionScope look(IB_Transaction1.IB_Transaction1);
        taken = barcodeTaken(IB_Transaction1.IB_Transaction1, rows.value(QStringLiteral("BARCODENO")).toString(),
                             rows.value(QStringLiteral("ID")));
    } catch (const data::DbError&) {
        // A failed lookup counts as taken, so no insert is posted without a completed check.
        taken = true;
    }
    if (taken) {
        ui::ask(ui::BoxType::Error, QString(), kDuplicateBarcodeMessage, {ui::StdButton::Ok});
        // The exception ends the post after the error box has been shown.
        throw data::AbortError();
    }
}

void AddStoneData::BitBtn1Click()
{
    data::LiveQuery& batches = IB_QAddPSRefDoc;
    if (batches.currentRow() < 0)
        return;
    // A processed batch ('N') and a batch without a reference are refused with a warning before
    // anything is written.
    if (batches.value(QStringLiteral("REFDOCACTIVE")).toString() == QLatin1String("N")) {
        warn(kBatchProcessedMessage);
        return;
    }
    if (batches.value(QStringLiteral("REFDOCREF")).toString().trimmed().isEmpty()) {
        warn(kBatchNoReferenceMessage);
        return;
    }
    // The block list is put on the staged row that is current now.
    const QString rfid =
        IB_QAddPStone.currentRow() >= 0 ? IB_QAddPStone.value(QStringLiteral("RFID")).toString() : QString();
    const qlonglong batch = batches.value(QStringLiteral("REFDOCIND")).toLongLong();
    const QString reference = batches.value(QStringLiteral("REFDOCREF")).toString();
    // The main window's Save Edits runs before the staged rows are checked.
    main.BtnSaveAsClick();

    StagedRowsCheck check;
    check = checkStagedRows(store_.IB_Transaction1, batch);
    // Any incomplete staged row stops the run with a warning, and afterRun is skipped.
    if (check.incomplete > 0) {
        warn(kBatchIncompleteMessage);
        return;
    }
    // A number already in inventory would make two blocks answer to it: asked first, and a
    // refusal ends the run as a cancelled confirmation does.
    if ((check.inInventory.isEmpty() || confirmYesCancel(blocksInInventoryQuestion(check.inInventory))) &&
        confirmYesCancel(batchConfirmation(check.toAdd))) {
        // The batch is written through the window's own transaction; a batch found already
        // processed gets the processed warning.
        const BatchResult result = insertStoneBatch(IB_Transaction1, batch, reference);
        if (result.outcome == BatchOutcome::AlreadyProcessed)
            warn(kBatchProcessedMessage);
    }
    // afterRun runs whether the batch was inserted, declined at a confirmation or found already
    // processed.
    afterRun(rfid);
}

void AddStoneData::afterRun(const QString& rfid)
{
    // A ticked block search runs its click again before the save and the refreshes.
    if (main.blockSearchMode())
        main.cbBlockSearchModeClick();
    main.BtnSaveAsClick();
    // Only lists that are already open are refreshed; closed ones stay closed.
    if (store_.IB_QBlockSawLog.isOpen())
        store_.IB_QBlockSawLog.refresh();
    for (data::LiveQuery* q : {&store_.IB_QBlocks, &store_.IB_QTransactionsBlock, &store_.IB_QSlabs,
                               &store_.IB_QTransactionsSlab, &store_.IB_QItems, &store_.IB_QTransactionsItem})
        if (q->isOpen())
            q->refresh();
    // The block list goes to the new block of the staged row that was current, once it has
    // been read again (before that it does not hold the new blocks). The list shows a short
    // form of the tag; the whole tag is matched.
    if (!rfid.isEmpty() && store_.IB_QBlocks.isOpen())
        store_.IB_QBlocks.locate({QStringLiteral("RFIDFULL")}, {rfid});
    // The staged rows and their totals are read last.
    RefreshStoneItems();
}

}  // namespace quarvo::production
