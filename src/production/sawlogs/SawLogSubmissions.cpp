#include "production/sawlogs/SawLogSubmissions.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/NumberedRows.h"
#include "core/datamodule/events/RecordEvents.h"
#include "core/globals/TransactionTypes.h"
#include "production/common/Boxes.h"
#include "production/common/DatasetSteps.h"
#include "production/common/WindowTransaction.h"
#include "production/sawlogs/SawLogTexts.h"

namespace quarvo::production {

using core::events::number;
using core::events::walkRows;

namespace {

// A key column that holds no row: NULL or 0.
template <class Row>
bool none(const Row& row, const char* column)
{
    return number(row.value(QLatin1String(column))) == 0;
}

// Checks 1 and 2 of both windows: the day of the month and the saw.
bool dayAndSawAccepted(const SawLogContext& c, int sawType)
{
    if (c.today.day() > c.cutoffDay) {
        warn(sawlog::kCutoffText);
        return false;
    }
    if (sawType < 0) {
        warn(sawlog::kNoSawText);
        return false;
    }
    return true;
}

// The row `key` of `list` is current (after a reload or "Save Edits"); false, with the conflict
// message, when another user has taken it off the list.
bool stillListed(data::LiveQuery& list, const QString& keyColumn, const QVariant& key, bool reload)
{
    const bool found = reload ? reloadKeeping(list, keyColumn, key)
                              : (list.currentRow() >= 0 && list.value(keyColumn) == key) ||
                                    list.locate({keyColumn}, {key});
    if (!found)
        plainMessage(kConflictMessage);
    return found;
}

void gangAfterwards(const SawLogContext& c, const QString& blockNo)
{
    core::TdmLocalStore& dm = c.dm;
    if (c.main.blockSearchMode())
        c.main.cbBlockSearchModeClick();
    const QString column = QStringLiteral("BLOCKNO");
    const bool found = locateNearest(dm.IB_QBlocks, column, blockNo) ||
                       locateNearest(dm.IB_QBlocks, column, blockNumberForSearch(blockNo));
    closeAndReopen({&dm.IB_QBlockSawLog, &dm.IB_QGSList, &dm.IB_QProjectLookup3, &dm.IB_QWorkOrderLookup4},
                   [&] { c.main.BtnSaveAsClick(); });
    dm.IB_QBlockSawLog.refresh();
    if (found)
        refreshOpen({&dm.IB_QBlocks, &dm.IB_QTransactionsBlock, &dm.IB_QSlabs, &dm.IB_QTransactionsSlab,
                     &dm.IB_QItems, &dm.IB_QTransactionsItem});
}

void bridgeAfterwards(const SawLogContext& c, const QString& slabNo)
{
    core::TdmLocalStore& dm = c.dm;
    if (c.main.blockSearchMode())
        c.main.cbBlockSearchModeClick();
    const bool found = locateNearest(dm.IB_QSlabs, QStringLiteral("SLABNO"), slabNo);
    closeAndReopen({&dm.IB_QSlabSawLog, &dm.IB_QBSList, &dm.IB_QScheduleLookup, &dm.IB_QItemLookup},
                   [&] { c.main.BtnSaveAsClick(); });
    dm.IB_QSlabSawLog.refresh();
    if (found)
        refreshOpen({&dm.IB_QSlabs, &dm.IB_QTransactionsSlab, &dm.IB_QItems, &dm.IB_QTransactionsItem});
}

// The writes of a gang/wire submission. The first write takes the block off the log and must
// find it still on it, so a second submission of the same block (another operator, or this
// window on a stale list) changes nothing. The new slabs carry the block transaction's key,
// and that key, not their numbers, picks out the slabs that get a creation transaction.
}  // namespace

void writeGangSawLog(WindowTransaction& window, const QVariant& blockInd, const QString& blockNo,
                     const GangSawLogChoices& choices)
{
    const QVariantMap block{{QStringLiteral("B"), blockInd}};
    window.execOne(QStringLiteral("UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=:B AND LOGACTIVE=-1"), block);
    const qlonglong tb = window.nextValue(QStringLiteral("GEN_TBLTRANSACTIONBLOCK_TRANIND"));
    const qlonglong ts = window.nextValue(QStringLiteral("GEN_TBLTRANSACTIONSLAB_TRANIND"));
    const QString comment = sawlog::slabComment(choices.sawType);
    const qlonglong made = window.exec(
        QStringLiteral(
            "INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, LINKTOWO, SLABNO, SMALLSLABNO, \"LENGTH\", WIDTH, HEIGHT, "
            "LINKTOSTOCKCODE, TRANINDB, TRANINDS) SELECT NULL, TBLGSLIST.LINKTOBLOCK, NULLIF(TBLGSLIST.LINKTOWO, 0), "
            "CAST(:N AS VARCHAR(10))||'/'||TBLGSLIST.GSNO, TBLGSLIST.GSNO, TBLGSLIST.GLEN, TBLGSLIST.GWID, "
            "TBLGSLIST.GHT, TBLBLOCK.LINKTOSTOCKCODE, CAST(:TB AS INTEGER), CAST(:TS AS INTEGER) FROM TBLBLOCK "
            "INNER JOIN TBLGSLIST ON TBLBLOCK.BLOCKIND = TBLGSLIST.LINKTOBLOCK WHERE TBLGSLIST.LINKTOBLOCK=:B"),
        {{QStringLiteral("N"), blockNo},
         {QStringLiteral("TB"), tb},
         {QStringLiteral("TS"), ts},
         {QStringLiteral("B"), blockInd}});
    if (made == 0)
        throw SubmissionConflict();
    window.exec(QStringLiteral("UPDATE TBLSLAB SET STOCKSLAB='Y' WHERE LINKTOWO IS NULL AND LINKTOBLOCK=:B"), block);
    window.exec(QStringLiteral("UPDATE TBLBLOCK SET PARTIALVOL=:P, STAGATT=:T WHERE BLOCKIND=:B"),
                {{QStringLiteral("P"), choices.partBlockRemains ? 2 : 1},
                 {QStringLiteral("T"), choices.tagReceived ? QStringLiteral("Y") : QStringLiteral("N")},
                 {QStringLiteral("B"), blockInd}});
    window.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, COMMENT, \"DATE\") "
                               "VALUES (:TB, :B, :T, :C, 'NOW')"),
                {{QStringLiteral("TB"), tb}, {QStringLiteral("B"), blockInd},
                 {QStringLiteral("T"),
                  choices.partBlockRemains ? core::TRAN_PART_PROCESSED : core::TRAN_FULLY_PROCESSED},
                 {QStringLiteral("C"), comment}});
    window.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOBLOCKTRAN, TRANTYPE, COMMENT, \"DATE\", "
                               "LINKTOSLAB) SELECT NULL, CAST(:TB AS INTEGER), CAST(:T AS INTEGER), "
                               "CAST(:C AS VARCHAR(255)), 'NOW', SLABIND "
                               "FROM TBLSLAB WHERE LINKTOBLOCK=:B AND TRANINDB=:TB"),
                {{QStringLiteral("TB"), tb}, {QStringLiteral("T"), core::TRAN_CREATED}, {QStringLiteral("C"), comment},
                 {QStringLiteral("B"), blockInd}});
    window.exec(QStringLiteral("DELETE FROM TBLGSLIST WHERE LINKTOBLOCK=:B"), block);
}

// The writes of a bridge/wire submission, guarded and marked like the gang/wire ones: the new
// billets carry the slab transaction's key, which picks out the billets of this submission.
void writeBridgeSawLog(WindowTransaction& window, const QVariant& slabInd, const QString& slabNo,
                       const BridgeSawLogChoices& choices)
{
    const QVariantMap slab{{QStringLiteral("S"), slabInd}};
    window.execOne(QStringLiteral("UPDATE TBLSLAB SET LOGACTIVE=0, STAGATT='Y' WHERE SLABIND=:S AND LOGACTIVE=-1"),
                   slab);
    const qlonglong ts = window.nextValue(QStringLiteral("GEN_TBLTRANSACTIONSLAB_TRANIND"));
    const qlonglong ti = window.nextValue(QStringLiteral("GEN_TBLTRANSACTIONITEM_TRANIND"));
    const QString comment = sawlog::billetComment(choices.sawType);
    const qlonglong made = window.exec(
        QStringLiteral(
            "INSERT INTO TBLITEM (ITEMIND, LINKTOSLAB, LINKTOJOBSCHED, LINKTOWO, ITEMNO, SMALLITEMNO, \"LENGTH\", "
            "WIDTH, HEIGHT, LINKTOSTOCKCODE, UNITNAME, TEMPLINK, TRANINDS, TRANINDI) SELECT NULL, "
            "TBLBSLIST.LINKTOSLAB, NULLIF(TBLBSLIST.LINKTOJOBSCHED, 0), (SELECT LINKTOBSAWWO FROM TBLJOBSCHEDULE "
            "WHERE TBLJOBSCHEDULE.JOBIND=TBLBSLIST.LINKTOJOBSCHED), CAST(:M AS VARCHAR(30))||'/'||TBLBSLIST.BSNO, "
            "TBLBSLIST.BSNO, TBLBSLIST.BLEN, TBLBSLIST.BWID, TBLBSLIST.BHT, TBLSLAB.LINKTOSTOCKCODE, (SELECT ITEMID "
            "FROM TBLJSITEM WHERE TBLJSITEM.JSITEMIND=TBLBSLIST.LINKTOITEMNO), TBLBSLIST.LINKTOITEMNO, "
            "CAST(:TS AS INTEGER), CAST(:TI AS INTEGER) FROM TBLSLAB INNER JOIN TBLBSLIST ON "
            "TBLSLAB.SLABIND = TBLBSLIST.LINKTOSLAB WHERE TBLBSLIST.LINKTOSLAB=:S"),
        {{QStringLiteral("M"), slabNo},
         {QStringLiteral("TS"), ts},
         {QStringLiteral("TI"), ti},
         {QStringLiteral("S"), slabInd}});
    if (made == 0)
        throw SubmissionConflict();
    window.exec(QStringLiteral("UPDATE TBLITEM SET STOCKITEM='Y' WHERE LINKTOJOBSCHED IS NULL AND LINKTOSLAB=:S"),
                slab);
    window.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOSLAB, TRANTYPE, COMMENT, \"DATE\") "
                               "VALUES (:TS, :S, :T, :C, 'NOW')"),
                {{QStringLiteral("TS"), ts},
                 {QStringLiteral("S"), slabInd},
                 {QStringLiteral("T"), core::TRAN_FULLY_PROCESSED},
                 {QStringLiteral("C"), comment}});
    window.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONITEM (TRANIND, LINKTOSLABTRAN, TRANTYPE, COMMENT, \"DATE\", "
                               "LINKTOITEM) SELECT NULL, CAST(:TS AS INTEGER), CAST(:T AS INTEGER), "
                               "CAST(:C AS VARCHAR(255)), 'NOW', ITEMIND "
                               "FROM TBLITEM WHERE LINKTOSLAB=:S AND TRANINDS=:TS"),
                {{QStringLiteral("TS"), ts}, {QStringLiteral("T"), core::TRAN_CREATED}, {QStringLiteral("C"), comment},
                 {QStringLiteral("S"), slabInd}});
    window.exec(QStringLiteral("DELETE FROM TBLBSLIST WHERE LINKTOSLAB=:S"), slab);
}

QString blockNumberForSearch(const QString& blockNo)
{
    const QString text = blockNo.trimmed();
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    if (digits == 0)
        return text;
    return QString::number(text.left(digits).toLongLong());
}

namespace {

// What tells the two submissions apart; the sequence around it is the same.
struct SawLogRun {
    data::LiveQuery& list;         // the blocks (slabs) on an open log
    data::LiveQuery& lines;        // the log lines of the current one
    QString keyColumn;             // BLOCKIND, SLABIND
    QString numberColumn;          // BLOCKNO, SLABNO
    const double& logged;          // the data module's total of the lines' volumes
    std::function<QString(const data::LiveQuery& list)> availableColumn;  // the volume the lines fill
    QStringList requiredColumns;   // a line with any of these zero or empty is incomplete
    const core::events::NumberedRows& numbers;  // how the lines are numbered within their block (slab)
    std::function<QString(int number, const QString& made)> repeatedText;
    const char* orderColumn;       // a line with this column is cut for an order, else for stock
    std::function<QString(double)> excessText;
    QString incompleteText;
    std::function<QString(int ordered, int stock)> createText;
    // The questions after the final one: Submitted to go on, else the outcome to stop with.
    std::function<SubmitOutcome(double available, double logged)> lastQuestions;
    std::function<void(WindowTransaction&, const QVariant& key, const QString& number)> write;
    std::function<void(const QString& number)> afterwards;
};

SubmitOutcome runSawLog(const SawLogContext& c, int sawType, const std::function<bool()>& choicesAccepted,
                        const SawLogRun& run)
{
    data::LiveQuery& list = run.list;
    const bool row = list.currentRow() >= 0;
    const QVariant key = row ? list.value(run.keyColumn) : QVariant();
    const QString itemNo = row ? list.value(run.numberColumn).toString() : QString();

    if (!dayAndSawAccepted(c, sawType) || !choicesAccepted())
        return SubmitOutcome::Refused;
    if (key.isNull()) {
        warn(sawlog::kNothingChosenText);
        return SubmitOutcome::Refused;
    }

    // A new line nobody has keyed into (the grid adds one at a Down on the last line) is dropped
    // as Cancel would drop it, rather than stored as an empty line that stops the submission.
    run.lines.dropUntouchedNewRow();
    if (!stillListed(list, run.keyColumn, key, true))
        return SubmitOutcome::Conflict;
    const double available = number(list.value(run.availableColumn(list)));
    const double logged = run.logged;
    if (logged > available && !confirmOkCancel(run.excessText(logged - available)))
        return SubmitOutcome::Stopped;

    c.main.BtnSaveAsClick();
    if (!stillListed(list, run.keyColumn, key, false))
        return SubmitOutcome::Conflict;

    int lines = 0, incomplete = 0, ordered = 0, stock = 0;
    walkRows(run.lines, [&](const core::events::ListRow& line) {
        ++lines;
        for (const QString& column : run.requiredColumns)
            if (number(line.value(column)) == 0) {
                ++incomplete;
                break;
            }
        if (!none(line, run.orderColumn))
            ++ordered;
        else
            ++stock;
    });
    if (incomplete > 0 || lines == 0) {
        warn(run.incompleteText);
        return SubmitOutcome::Refused;
    }
    // Each line makes a slab (billet) of its number: a number two lines share, or one a slab
    // (billet) made before has, would give two pieces one name.
    if (const auto repeated = core::events::firstRepeatedNumber(c.dm.IB_Transaction1, run.numbers, key)) {
        warn(run.repeatedText(repeated->number, repeated->madeName));
        return SubmitOutcome::Refused;
    }

    if (!confirmYesCancel(run.createText(ordered, stock))) {
        run.afterwards(itemNo);
        return SubmitOutcome::Declined;
    }
    const SubmitOutcome answered = run.lastQuestions(available, logged);
    if (answered != SubmitOutcome::Submitted)
        return answered;

    const bool written = c.window.submit([&](WindowTransaction& w) { run.write(w, key, itemNo); });
    // With the link lost the lists cannot be read again, and the save that goes with it would
    // only report the lost server a second time: the window keeps what the user logged and
    // reads its lists when the program has connected again.
    if (!written && c.window.lostConnection())
        return SubmitOutcome::Conflict;
    run.afterwards(itemNo);
    return written ? SubmitOutcome::Submitted : SubmitOutcome::Conflict;
}

}  // namespace

SubmitOutcome submitGangSawLog(const SawLogContext& c, const GangSawLogChoices choices)
{
    data::LiveQuery& blocks = c.dm.IB_QBlockSawLog;
    const auto choicesAccepted = [&] {
        if (!choices.partBlockRemains && !choices.tagReceived) {
            warn(sawlog::kFullWithoutTagText);
            return false;
        }
        if (choices.partBlockRemains && choices.tagReceived) {
            warn(sawlog::kResidualWithTagText);
            return false;
        }
        return true;
    };
    const SawLogRun run{
        blocks,
        c.dm.IB_QGSList,
        QStringLiteral("BLOCKIND"),
        QStringLiteral("BLOCKNO"),
        c.dm.fnTotalLogVolume,
        // A part block is measured by its residual size.
        [](const data::LiveQuery& list) {
            return list.flag(QStringLiteral("PARTIALVOL")) ? QStringLiteral("RVOLUME") : QStringLiteral("VOLUME");
        },
        {QStringLiteral("GLEN"), QStringLiteral("GWID"), QStringLiteral("GHT"), QStringLiteral("GSNO")},
        core::events::slabLineNumbers(),
        sawlog::repeatedSlabLineText,
        "LINKTOWO",
        sawlog::slabExcessText,
        sawlog::kSlabLinesOmittedText,
        sawlog::createSlabsText,
        [&](double available, double logged) {
            if (choices.tagReceived)
                return confirmYesCancel(sawlog::blockWasteText(available - logged)) ? SubmitOutcome::Submitted
                                                                                    : SubmitOutcome::Stopped;
            for (const char* column : {"RLENGTH", "RHEIGHT", "RWIDTH"})
                if (none(blocks, column)) {
                    warn(sawlog::kResidualMissingText);
                    return SubmitOutcome::Refused;
                }
            return confirmYesCancel(sawlog::residualText(number(blocks.value(QStringLiteral("RVOLUME")))))
                       ? SubmitOutcome::Submitted
                       : SubmitOutcome::Stopped;
        },
        [&](WindowTransaction& w, const QVariant& key, const QString& blockNo) {
            writeGangSawLog(w, key, blockNo, choices);
        },
        [&](const QString& blockNo) { gangAfterwards(c, blockNo); },
    };
    return runSawLog(c, choices.sawType, choicesAccepted, run);
}

SubmitOutcome submitBridgeSawLog(const SawLogContext& c, const BridgeSawLogChoices choices)
{
    const SawLogRun run{
        c.dm.IB_QSlabSawLog,
        c.dm.IB_QBSList,
        QStringLiteral("SLABIND"),
        QStringLiteral("SLABNO"),
        c.dm.fnTotalBLogVolume,
        [](const data::LiveQuery&) { return QStringLiteral("VOLUME"); },
        {QStringLiteral("BLEN"), QStringLiteral("BWID"), QStringLiteral("BHT"), QStringLiteral("BSNO")},
        core::events::billetLineNumbers(),
        sawlog::repeatedBilletLineText,
        "LINKTOJOBSCHED",
        sawlog::billetExcessText,
        sawlog::kBilletLinesMissingText,
        sawlog::createBilletsText,
        // The slab's tag always comes back.
        [](double available, double logged) {
            return confirmYesCancel(sawlog::slabWasteText(available - logged)) ? SubmitOutcome::Submitted
                                                                               : SubmitOutcome::Stopped;
        },
        [&](WindowTransaction& w, const QVariant& key, const QString& slabNo) {
            writeBridgeSawLog(w, key, slabNo, choices);
        },
        [&](const QString& slabNo) { bridgeAfterwards(c, slabNo); },
    };
    return runSawLog(c, choices.sawType, [] { return true; }, run);
}

}  // namespace quarvo::production
