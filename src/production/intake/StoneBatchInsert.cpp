#include "production/intake/StoneBatchInsert.h"

#include "core/globals/TransactionTypes.h"
#include "platform/data/Cursor.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QStringList>

namespace quarvo::production {

const QString kBatchProcessedMessage = QStringLiteral("This batch has already been processed...     ");
const QString kBatchNoReferenceMessage = QStringLiteral("Please provide a batch reference...     ");
const QString kBatchIncompleteMessage = QStringLiteral(
    "Item dimensions and or stockcode/location details have been omitted...     \n\rPlease correct these entries.");
const QString kDuplicateBarcodeMessage = QStringLiteral("Duplicate Barcodes not allowed....\n\rPlease try again.");

QString supportAddress()
{
    return QStringLiteral("support@vornsoft.example");
}

QString batchConfirmation(int rows)
{
    return QStringLiteral("Inserting this batch will create ") + QString::number(rows)
           + QStringLiteral(" new blocks in inventory with associated block transactions...") + QStringLiteral("\n\r")
           + QStringLiteral("Do you wish to continue?");
}

QString batchFailureMessage(const QString& stepText)
{
    return QStringLiteral("There has been an exception raised during this process:\n\r") + stepText
           + QStringLiteral("\n\r") + QStringLiteral("Use Ctrl+C to copy this message and paste the text into an email to ")
           + supportAddress();
}

bool blockNumberGiven(const QVariant& blockNo)
{
    const QString text = blockNo.toString().trimmed();
    if (text.isEmpty())
        return false;
    bool numeric = false;
    const qlonglong number = text.toLongLong(&numeric);
    return !numeric || number != 0;
}

StagedRowsCheck checkStagedRows(data::Transaction& transaction, qlonglong batch)
{
    data::Cursor rows(transaction);
    rows.setSql(QStringLiteral(
        "SELECT BLOCKNO, \"LENGTH\", HEIGHT, WIDTH, LINKTOSTOCKCODE, LINKTOAREA, ADDED FROM TBLADDPSTONE "
        "WHERE LINKTOREFDOC=:BATCH"));
    rows.setParam(QStringLiteral("BATCH"), batch);
    StagedRowsCheck check;
    // A missing value reads as 0, as the grid shows it.
    const auto zero = [&rows](const char* column) { return rows.value(QLatin1String(column)).toDouble() == 0.0; };
    for (bool more = rows.open(); more; more = rows.next()) {
        ++check.rows;
        if (rows.value(QStringLiteral("ADDED")).toString() == QLatin1String("N"))
            ++check.toAdd;
        if (zero("LENGTH") || zero("HEIGHT") || zero("WIDTH") || !blockNumberGiven(rows.value(QStringLiteral("BLOCKNO")))
            || zero("LINKTOSTOCKCODE") || zero("LINKTOAREA"))
            ++check.incomplete;
    }
    rows.close();
    // Numbers are compared without the blanks around them, as the user reads them.
    rows.setSql(QStringLiteral(
        "SELECT DISTINCT TRIM(S.BLOCKNO) FROM TBLADDPSTONE S WHERE S.LINKTOREFDOC=:BATCH AND S.ADDED='N' "
        "AND TRIM(S.BLOCKNO)<>'' AND EXISTS (SELECT 1 FROM TBLBLOCK B WHERE TRIM(B.BLOCKNO)=TRIM(S.BLOCKNO)) "
        "ORDER BY 1"));
    rows.setParam(QStringLiteral("BATCH"), batch);
    for (bool more = rows.open(); more; more = rows.next())
        check.inInventory << rows.value(0).toString();
    rows.close();
    return check;
}

QString blocksInInventoryQuestion(const QStringList& blockNumbers)
{
    return QStringLiteral("These block numbers are already in inventory: ") + blockNumbers.join(QStringLiteral(", ")) +
           QStringLiteral("\n\rInserting this batch will add further blocks under the same numbers.\n\r"
                          "Do you wish to continue?");
}

namespace {

// One step of the run: the heading its failure is reported under, and its statement in lines.
struct Step {
    QString heading;
    QStringList lines;
    QString sql() const { return lines.join(QLatin1Char('\n')); }
    QString text() const
    {
        QString out = heading;
        for (const QString& line : lines)
            out += line + QLatin1Char('\n');
        return out;
    }
};

const Step kCloseBatch{
    QStringLiteral("Error updating purchased stone register:\n\r"),
    {QStringLiteral("UPDATE TBLADDPSREFDOC SET REFDOCACTIVE='N' WHERE REFDOCIND=:BATCH AND REFDOCACTIVE='Y';")}};

const Step kInsertBlocks{
    QStringLiteral("Error inserting blocks into stock:\n\r"),
    {QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, RFID, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
                    "LINKTOAREA, OLENGTH, OWIDTH, OHEIGHT, LIFT, COMMENTS, LINKTOREFDOC, SCANDATE, AUDIT ) SELECT NULL, "),
     QStringLiteral("TBLADDPSTONE.RFID, TBLADDPSTONE.BLOCKNO, TBLADDPSTONE.LINKTOSTOCKCODE, TBLADDPSTONE.\"LENGTH\", "
                    "TBLADDPSTONE.WIDTH, TBLADDPSTONE.HEIGHT, TBLADDPSTONE.LINKTOAREA, TBLADDPSTONE.OLENGTH, "
                    "TBLADDPSTONE.OWIDTH, TBLADDPSTONE.OHEIGHT, TBLADDPSTONE.LIFT, "),
     QStringLiteral("TBLADDPSTONE.COMMENTS, TBLADDPSTONE.LINKTOREFDOC, SCANDATE, AUDIT FROM TBLADDPSTONE "
                    "WHERE TBLADDPSTONE.LINKTOREFDOC=:BATCH AND TBLADDPSTONE.ADDED='N';")}};

// Only the blocks this transaction has just written carry its number as their record version,
// so blocks of the batch inserted by an earlier run get no second purchase transaction. The type
// is written into the text (not bound) because a failure shows the statement to the user.
const Step kInsertTransactions{
    QStringLiteral("Error inserting block transactions:\n\r"),
    {QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK( TRANIND, LINKTOBLOCK, TRANTYPE, COMMENT, \"DATE\" ) SELECT NULL, "
                    "BLOCKIND, %1, CAST(:COMMENT AS VARCHAR(255)), 'NOW' FROM TBLBLOCK WHERE LINKTOREFDOC=:BATCH "
                    "AND RDB$RECORD_VERSION=CURRENT_TRANSACTION;")
         .arg(core::TRAN_PURCHASED)}};

const Step kMarkAdded{QStringLiteral("Error updating purchased stone status:\n\r"),
                      {QStringLiteral("UPDATE TBLADDPSTONE SET ADDED='Y' WHERE LINKTOREFDOC=:BATCH AND ADDED='N';")}};

// The statement without its closing semicolon (the server takes one statement).
QString runnable(const Step& step)
{
    QString sql = step.sql().trimmed();
    if (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

}  // namespace

BatchResult insertStoneBatch(WindowTransaction& window, qlonglong batch, const QString& reference)
{
    BatchResult result;
    bool processed = false;
    int added = 0;
    // The failure message in force: each step names itself before it runs, and the submission
    // shows the text this refers to when that step fails.
    QString failure;
    const QVariantMap p{{QStringLiteral("BATCH"), batch}};
    const bool committed = window.submit(
        [&](WindowTransaction& w) {
            const auto step = [&](const Step& s) {
                result.stepText = s.text();
                failure = batchFailureMessage(result.stepText);
            };
            // The batch is closed first, and only while it is still active: of two runs on one
            // batch the second finds it closed (or locked) and writes nothing.
            step(kCloseBatch);
            if (w.exec(runnable(kCloseBatch), p) != 1) {
                processed = true;
                return;
            }
            step(kInsertBlocks);
            added = int(w.exec(runnable(kInsertBlocks), p));
            step(kInsertTransactions);
            w.exec(runnable(kInsertTransactions),
                   {{QStringLiteral("BATCH"), batch},
                    {QStringLiteral("COMMENT"),
                     QStringLiteral("Purchased in Batch Ref: %1 - %2").arg(QString::number(batch), reference)}});
            step(kMarkAdded);
            w.exec(runnable(kMarkAdded), p);
        },
        failure, WindowTransaction::Told::EveryFailure);
    if (!committed) {
        result.outcome = BatchOutcome::Failed;
    } else if (processed) {
        result.outcome = BatchOutcome::AlreadyProcessed;
        result.stepText.clear();
    } else {
        result.outcome = BatchOutcome::Done;
        result.stepText.clear();
        result.added = added;
    }
    return result;
}

bool barcodeTaken(data::Transaction& transaction, const QString& barcode, const QVariant& exceptId)
{
    if (barcode.trimmed().isEmpty())
        return false;
    const QVariant found = data::selectValue(
        transaction,
        QStringLiteral("SELECT FIRST 1 ID FROM TBLADDPSTONE WHERE BARCODENO=? AND ID IS DISTINCT FROM ?"),
        {barcode, exceptId.isNull() ? QVariant() : exceptId});
    return !found.isNull();
}

}  // namespace quarvo::production
