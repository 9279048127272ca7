/*
 * Imports a scanner audit file, one row per tag, using only the newest scan of each. A tag
 * matching one block updates that block in place and logs history. A tag matching no block stages
 * a new stone in a batch for the "Add New Stone" dialog. A tag matching several blocks ends the
 * import. All writes go through one transaction on the separate audit connection, committed only
 * after every row has gone through; an ImportEnded rolls it back and becomes the result's message.
 * Disconnect closes the audit connection on every way out.
 */
#include "workspace/audit/AuditImport.h"

#include "core/globals/TransactionTypes.h"
#include "core/util/Utils.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"
#include "core/audit/AuditFile.h"

#include <QFileInfo>

#include <ibase.h>

#include <cmath>
#include <memory>
#include <optional>

namespace quarvo::workspace::audit {
using namespace core::audit;

namespace {

using Row = AuditRow;
const QString kCrLf = QStringLiteral("\r\n");

// Block numbers are padded the same way for the comparison with the stored value and for the
// staged stone.
QString padBlockNo(const QString& blockno) { return core::PadWithZeros(blockno, 4); }

// NULL counts as 0 and other values round to the nearest whole, so a stored 1199.6 equals a
// scanned 1200 and is not a change.
qlonglong wholeNumber(const QVariant& value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

// A blank scanned text is stored as NULL; since NULL reads back as empty text, NULL against blank
// never counts as a change.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// The prepared statements of one import, each prepared once and run per row.
class ImportStatements {
public:
    // Every statement but the stock-code lookup runs in the audit transaction. The stock-code
    // lookup runs in the main connection's transaction.
    ImportStatements(data::Transaction& audit, data::Transaction& main)
        : barcode(audit), area(audit), warehouse(audit), stagedCount(audit), areaInsert(audit), blockUpdate(audit),
          history(audit), stone(audit), stockCode(main)
    {
        barcode.prepare(QStringLiteral(
            "SELECT B.BLOCKIND, B.BLOCKNO, B.\"LENGTH\", B.WIDTH, B.HEIGHT, B.LINKTOAREA, A.LINKTOWAREHOUSE, "
            "B.LOCROW, B.LOCPOS, B.LOCHT, B.LOGACTIVE, B.BLOCKACTIVE, B.SCANDATE, B.AUDIT, B.LINKTOSTOCKCODE, "
            "S.STOCKCODENO, B.RFID, B.LATITUDE, B.LONGITUDE "
            "FROM TBLBLOCK B LEFT JOIN TBLAREA A ON A.AREAIND = B.LINKTOAREA "
            "LEFT JOIN TBLSTOCKCODE S ON S.STOCKCODEIND = B.LINKTOSTOCKCODE WHERE B.RFID = ?"));
        area.prepare(QStringLiteral(
            "SELECT AREAIND, SMALLAREAIND, LINKTOWAREHOUSE FROM TBLAREA WHERE LINKTOWAREHOUSE = ? AND SMALLAREAIND = ?"));
        warehouse.prepare(QStringLiteral("SELECT WAREHOUSEIND FROM TBLWAREHOUSE WHERE WAREHOUSEIND = ?"));
        stagedCount.prepare(QStringLiteral("SELECT COUNT(*) AS RFCOUNT FROM TBLADDPSTONE WHERE RFID = ?"));
        areaInsert.prepare(QStringLiteral(
            "INSERT INTO TBLAREA(LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(?, ?, 'New Area (Scanner)')"));
        blockUpdate.prepare(QStringLiteral(
            "UPDATE TBLBLOCK SET BLOCKNO = ?, \"LENGTH\" = ?, WIDTH = ?, HEIGHT = ?, LINKTOAREA = ?, LOCROW = ?, "
            "LOCPOS = ?, LOCHT = ?, LOGACTIVE = ?, SCANDATE = ?, AUDIT = ?, LINKTOSTOCKCODE = ?, RFID = ?, "
            "LATITUDE = ?, LONGITUDE = ?, BLOCKACTIVE = ? WHERE BLOCKIND = ?"));
        history.prepare(QStringLiteral(
            "INSERT INTO TBLTRANSACTIONBLOCK(LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT) VALUES(?, ?, 'NOW', ?)"));
        stone.prepare(QStringLiteral(
            "INSERT INTO TBLADDPSTONE(ID, LINKTOREFDOC, BLOCKNO, \"LENGTH\", HEIGHT, WIDTH, LINKTOAREA, PSTONECREATE, "
            "PSTONEUPDATE, PSTONEACTIVE, LOCROW, LOCPOS, LOCHT, SCANDATE, AUDIT, LINKTOSTOCKCODE, RFID, LATITUDE, "
            "LONGITUDE, COMMENTS) VALUES(NEXT VALUE FOR GEN_TBLADDPSTONE_ID, ?, ?, ?, ?, ?, ?, 'NOW', 'NOW', 'Y', "
            "?, ?, ?, ?, 'Y', ?, ?, ?, ?, ?)"));
        stockCode.prepare(QStringLiteral(
            "SELECT STOCKCODEIND, STOCKCODENO, MIMSPRICE FROM TBLSTOCKCODE WHERE STOCKCODENO = ?"));
    }

    // The key of the area with this number in this warehouse, or 0.
    qlonglong areaKey(int warehouseKey, int areaNo)
    {
        area.execute({warehouseKey, areaNo});
        const qlonglong key = area.fetch() ? area.value(0).toLongLong() : 0;
        // Each lookup closes its statement after one fetch, so the same prepared statement can run
        // again for the next row.
        area.close();
        return key;
    }

    bool warehouseExists(int warehouseKey)
    {
        warehouse.execute({warehouseKey});
        const bool found = warehouse.fetch();
        warehouse.close();
        return found;
    }

    // The key of the stock code with this number, or 0 when none has it.
    qlonglong stockCodeKey(int number)
    {
        stockCode.execute({number});
        const qlonglong key = stockCode.fetch() ? stockCode.value(0).toLongLong() : 0;
        stockCode.close();
        return key;
    }

    int stagedWithTag(const QString& tag)
    {
        stagedCount.execute({tag});
        const int count = stagedCount.fetch() ? stagedCount.value(0).toInt() : 0;
        stagedCount.close();
        return count;
    }

    data::Statement barcode, area, warehouse, stagedCount, areaInsert, blockUpdate, history, stone, stockCode;
};

// The block a tag matched, as read; the import edits `values` and writes them back.
struct MatchedBlock {
    QVariantList values;  // in the order of the barcode search's columns
    enum Col {
        BLOCKIND, BLOCKNO, LENGTH, WIDTH, HEIGHT, LINKTOAREA, LINKTOWAREHOUSE, LOCROW, LOCPOS, LOCHT, LOGACTIVE,
        BLOCKACTIVE, SCANDATE, AUDIT, LINKTOSTOCKCODE, STOCKCODENO, RFID, LATITUDE, LONGITUDE
    };
    QVariant& operator[](Col c) { return values[c]; }
};

// Ends an import part-way with its reason: everything is rolled back.
struct ImportEnded {
    QString reason;
};

class AuditImporter {
public:
    AuditImporter(const QString& fileName, AuditImportEnv& env, data::Transaction& audit)
        : env_(env), audit_(audit), shortName_(QFileInfo(fileName).fileName()), sql_(audit, env.mainTransaction)
    {
    }

    AuditImportCounts run(const core::audit::NewestScans& scans)
    {
        // An empty file divides by 1 rather than 0. With 4 rows the bar reports 0, 25, 50 and 75
        // before the rows, then 100.
        const int rowCount = scans.count() == 0 ? 1 : scans.count();
        int done = 0;
        // A non-empty text from forEach ends the import like any ImportEnded: the transaction
        // rolls back and the text becomes the message.
        const QString changed = scans.forEach([&](const AuditRow& row) {
            if (env_.progress)
                env_.progress(int(100LL * done / rowCount));
            ++done;  // every row counts towards the bar, a skipped one too
            importRow(row);
        });
        if (!changed.isEmpty())
            throw ImportEnded{changed};
        if (env_.progress)
            env_.progress(100);
        return counts_;
    }

    const QStringList& notices() const { return notices_; }

private:
    void importRow(const AuditRow& row)
    {
        const QString tag = row.text(Row::rfid);
        QList<QVariantList> blocks;
        sql_.barcode.execute({tag});
        // Two rows are enough to tell a single match from several, so fetching stops there.
        while (sql_.barcode.fetch() && blocks.size() < 2) {
            QVariantList values;
            for (int c = 0; c < sql_.barcode.columns().size(); ++c)
                values.append(sql_.barcode.value(c));
            blocks.append(values);
        }
        sql_.barcode.close();
        if (blocks.size() == 1) {
            ++counts_.blocksUpdated;
            updateMatchedBlock(row, MatchedBlock{blocks.first()});
        } else if (blocks.isEmpty()) {
            // With no block but a staged stone already carrying the tag, the row is only noted,
            // not counted, and nothing is written.
            if (sql_.stagedWithTag(tag) != 0) {
                notices_.append(QStringLiteral("Ignoring duplicate RFID: ") + tag);
                return;
            }
            ++counts_.newBlocks;
            stageStone(row);
        } else {
            // Several blocks sharing one tag stop the whole import, including rows already
            // processed, since they share the transaction.
            throw ImportEnded{QStringLiteral("Error: There appears to be duplicate RFIDs for: ") + kCrLf + tag + kCrLf +
                              QStringLiteral("Please correct before trying to import the audit file again.")};
        }
    }

    // The area the row names, created in its warehouse when missing. Throws ImportEnded with
    // the warehouse message when the warehouse does not exist either.
    qlonglong createArea(const AuditRow& row)
    {
        const int warehouseKey = row.number(Row::linktowarehouse);
        const int areaNo = row.number(Row::linktoarea);
        if (!sql_.warehouseExists(warehouseKey)) {
            throw ImportEnded{QStringLiteral("Error: There is no warehouse : ") + kCrLf + QString::number(warehouseKey) +
                              QLatin1Char('-') + row.text(Row::warehouse) + kCrLf +
                              QStringLiteral("Please ensure that this warehouse,") + kCrLf +
                              QStringLiteral("is installed into Quarvo before") + kCrLf +
                              QStringLiteral("retrying to import the audit file.")};
        }
        // The count rises before the insert; if the insert throws, the rollback discards the
        // result anyway.
        ++counts_.newAreas;
        sql_.areaInsert.execute({warehouseKey, areaNo});
        // The insert does not hand back the new key, so the area is read again by warehouse and
        // number.
        return sql_.areaKey(warehouseKey, areaNo);
    }

    void updateMatchedBlock(const AuditRow& row, MatchedBlock block)
    {
        using B = MatchedBlock;
        // A block can be both changed and moved, and each flag writes its own history entry.
        bool changed = false;
        bool moved = false;
        const auto copyText = [&](B::Col col, const QString& value) {
            if (block[col].toString() != value) {
                block[col] = textOrNull(value);
                changed = true;
            }
        };
        // Compares through wholeNumber, so a stored 3.0 against a scanned 3 is left alone.
        const auto copyNumber = [&](B::Col col, int value) {
            if (wholeNumber(block[col]) != value) {
                block[col] = value;
                changed = true;
            }
        };
        copyText(B::BLOCKNO, padBlockNo(row.text(Row::blockno)));
        copyNumber(B::LOCROW, row.number(Row::row));
        copyNumber(B::LOCPOS, row.number(Row::grid));
        copyNumber(B::LOCHT, row.number(Row::posn));
        // Sizes compare as whole millimetres; a changed size is stored as scanned, decimals included.
        const auto copySize = [&](B::Col col, Row::Field field) {
            if (wholeNumber(block[col]) != row.number(field)) {
                block[col] = row.measure(field);
                changed = true;
            }
        };
        copySize(B::LENGTH, Row::blength);
        copySize(B::WIDTH, Row::width);
        copySize(B::HEIGHT, Row::height);
        // The stock code compares by its number, and its key is looked up afresh. A number with no
        // stock code stores key 0.
        if (wholeNumber(block[B::STOCKCODENO]) != row.number(Row::stockcode)) {
            block[B::STOCKCODENO] = row.number(Row::stockcode);
            block[B::LINKTOSTOCKCODE] = sql_.stockCodeKey(row.number(Row::stockcode));
            changed = true;
        }
        copyText(B::RFID, row.text(Row::rfid));
        copyText(B::LATITUDE, row.text(Row::latitude));
        copyText(B::LONGITUDE, row.text(Row::longitude));
        // A scanned block that was inactive is made active again, and this counts as a change.
        if (block[B::BLOCKACTIVE].toString() == QLatin1String("N")) {
            block[B::BLOCKACTIVE] = QStringLiteral("Y");
            changed = true;
        }
        // A found area that differs from the block's current one is a change. Its warehouse
        // differing from the warehouse of the block's old area is a move. A missing area is
        // created, or ends the import when its warehouse is missing too; this counts as a change
        // but never as a move.
        const qlonglong areaKey = sql_.areaKey(row.number(Row::linktowarehouse), row.number(Row::linktoarea));
        if (areaKey != 0) {
            if (block[B::LINKTOAREA].toLongLong() != areaKey || block[B::LINKTOAREA].isNull()) {
                block[B::LINKTOAREA] = areaKey;
                changed = true;
            }
            // The old warehouse comes from the LEFT JOIN in the barcode search, so a block with no
            // area reads as 0 here.
            if (wholeNumber(block[B::LINKTOWAREHOUSE]) != row.number(Row::linktowarehouse))
                moved = true;
        } else {
            block[B::LINKTOAREA] = createArea(row);
            changed = true;
        }
        // The scan time and audit flag are set on every matched block, so the update runs even
        // when nothing else changed.
        block[B::SCANDATE] = row.scanTime();
        block[B::AUDIT] = QStringLiteral("Y");

        const QVariant key = block[B::BLOCKIND];
        sql_.blockUpdate.execute({block[B::BLOCKNO], block[B::LENGTH], block[B::WIDTH], block[B::HEIGHT],
                                  block[B::LINKTOAREA], block[B::LOCROW], block[B::LOCPOS], block[B::LOCHT],
                                  block[B::LOGACTIVE], block[B::SCANDATE], block[B::AUDIT], block[B::LINKTOSTOCKCODE],
                                  block[B::RFID], block[B::LATITUDE], block[B::LONGITUDE], block[B::BLOCKACTIVE], key});
        if (changed)
            sql_.history.execute({key, core::TRAN_STATUS_CHANGED,
                                  QStringLiteral("Details Updated via RFID Scanner Audit: (") + shortName_ + QLatin1Char(')')});
        if (moved)
            sql_.history.execute({key, core::TRAN_AUDIT_MOVEMENT,
                                  QStringLiteral("Movement revealed during RFID Scanner Audit: (") + shortName_ + QLatin1Char(')')});
    }

    void stageStone(const AuditRow& row)
    {
        // The batch document is created only on the first staged stone, so an import with no new
        // stones leaves none behind, and all stones of one import share it.
        if (batchKey_.isNull()) {
            batchKey_ = data::selectValue(audit_, QStringLiteral(
                "SELECT NEXT VALUE FOR GEN_TBLADDPSREFDOC_REFDOCIND FROM RDB$DATABASE"));
            data::execute(audit_, QStringLiteral(
                "INSERT INTO TBLADDPSREFDOC(REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCCREATE, REFDOCUPDATE, REFDOCACTIVE) "
                "VALUES(?, ?, 'NOW', 'NOW', 'NOW', 'Y')"),
                {batchKey_, QStringLiteral("RFID Audit - ") + shortName_});
        }
        qlonglong areaKey = sql_.areaKey(row.number(Row::linktowarehouse), row.number(Row::linktoarea));
        if (areaKey == 0)
            areaKey = createArea(row);
        const QString tag = row.text(Row::rfid);
        // The tag is probed before the stone's own insert, so a clash with another user ends the
        // import instead of waiting on their lock.
        probeTag(tag);
        sql_.stone.execute({batchKey_, padBlockNo(row.text(Row::blockno)), row.measure(Row::blength),
                            row.measure(Row::height), row.measure(Row::width), areaKey, row.number(Row::row),
                            row.number(Row::grid), row.number(Row::posn), row.scanTime(),
                            sql_.stockCodeKey(row.number(Row::stockcode)), tag, textOrNull(row.text(Row::latitude)),
                            textOrNull(row.text(Row::longitude)), QStringLiteral("Source:") + shortName_});
    }

    // Refuses a tag that another user has staged since this import's snapshot was taken, or is
    // staging right now: a trial insert in a transaction of its own that never waits.
    void probeTag(const QString& tag)
    {
        // The probe gets its own transaction that does not wait. A row another user has inserted
        // but not committed raises a conflict at once instead of blocking the import.
        data::Transaction probe(audit_.connection(), data::Isolation::Concurrency, /*readOnly=*/false, /*wait=*/false);
        try {
            // Only a trial: the insert is never kept.
            data::TransactionScope trial(probe);
            data::execute(probe, QStringLiteral("INSERT INTO TBLADDPSTONE (RFID) VALUES(?)"), {tag});
        } catch (const data::DbError& error) {
            // Only a duplicate key or a lock conflict means the tag is taken; any other database
            // error passes on unchanged.
            if (!error.hasCode(isc_unique_key_violation) && !error.hasCode(isc_no_dup) && !error.isConflict())
                throw;
            throw ImportEnded{QStringLiteral("Duplicate Barcode: ") + tag + QStringLiteral("; not allowed....") + kCrLf +
                              QStringLiteral("Please ensure that any new stone residing in the \"Add New Stone\" dialog") +
                              kCrLf + QStringLiteral("has been posted before attempting import again.") + kCrLf +
                              QStringLiteral("Processing this audit will now cease")};
        }
    }

    AuditImportEnv& env_;
    data::Transaction& audit_;
    QString shortName_;
    ImportStatements sql_;
    AuditImportCounts counts_;
    QStringList notices_;
    // Null until the first stone is staged; it then holds the key of this import's batch document.
    QVariant batchKey_;
};

// Closes the audit connection whatever way the import ends.
struct Disconnect {
    data::Connection& connection;
    // Errors from disconnecting are swallowed, because a destructor that throws while another
    // exception unwinds would end the program.
    ~Disconnect()
    {
        try {
            connection.disconnect();
        } catch (...) {
        }
    }
};

}  // namespace

QString importSummary(const AuditImportCounts& counts)
{
    return QStringLiteral("The details of ") + QString::number(counts.blocksUpdated) +
           QStringLiteral(" block(s) have been updated,") + kCrLf + QString::number(counts.newBlocks) +
           QStringLiteral(" new block(s) have been created - see \"Add New Stone\" dialog,") + kCrLf +
           QStringLiteral("and ") + QString::number(counts.newAreas) +
           QStringLiteral(" new area(s) have been created for existing warehouse locations.") + kCrLf +
           QStringLiteral("Please review these changes.");
}

AuditImportResult ImportAuditFile(const QString& fileName, AuditImportEnv& env)
{
    AuditImportResult result;
    // A refused file is reported before the audit connection is touched, so nothing is opened or
    // written.
    const core::audit::NewestScans file = core::audit::findNewestScans(fileName);  // the newest scan of each tag
    if (!file.error.isEmpty()) {
        result.outcome = ImportOutcome::FileRefused;
        result.message = file.error + kCrLf + QStringLiteral("Nothing has been imported.");
        return result;
    }

    // Declared before connecting, so the connection is also closed when connect or the transaction
    // itself throws.
    Disconnect disconnect{env.auditConnection};
    if (!env.auditConnection.connected())
        env.auditConnection.connect();
    data::Transaction audit(env.auditConnection, data::Isolation::Concurrency);
    // Held in an optional so that it is built inside the scope. ImportEnded is only thrown from
    // run, after emplace, so the handler can read its notices.
    std::optional<AuditImporter> importer;
    try {
        data::TransactionScope scope(audit);
        importer.emplace(fileName, env, audit);
        result.counts = importer->run(file);
        scope.commit();
    } catch (const ImportEnded& ended) {
        result.notices = importer->notices();
        result.message = ended.reason;
        return result;
    }
    result.outcome = ImportOutcome::Completed;
    result.notices = importer->notices();
    result.message = importSummary(result.counts);
    return result;
}

void configureAuditConnection(data::Connection& audit, const data::Connection& main)
{
    // Disconnects first so the copied parameters take effect on the next connect.
    if (audit.connected())
        audit.disconnect();
    // The audit connection logs in with the main connection's server, path, user, password and
    // role, always uses dialect 3 and never prompts.
    for (const char* name : {"SERVER", "PATH", "USER NAME", "PASSWORD", "ROLE NAME"})
        audit.setParam(QString::fromLatin1(name), main.param(QString::fromLatin1(name)));
    audit.setParam(QStringLiteral("SQL DIALECT"), QStringLiteral("3"));
    audit.loginPrompt = false;
}

void resetReconciliation(data::Connection& audit)
{
    Disconnect disconnect{audit};
    if (!audit.connected())
        audit.connect();
    data::Transaction transaction(audit, data::Isolation::Concurrency);
    data::TransactionScope scope(transaction);
    // Clears the audit flag on every block, active or not, in a transaction of its own committed
    // at once.
    data::execute(transaction, QStringLiteral("UPDATE TBLBLOCK SET AUDIT='N'"));
    scope.commit();
}

}  // namespace quarvo::workspace::audit
