/*
 * Submits a picking slip in one of two stages, request and then completion, each run as one unit
 * in the window's own transaction. submitCurrentSlip reads the current row's flags through
 * slipStageOf, then either refuses or asks the user, saves, and calls submitSlipStage. For a
 * completion, submitSlipStage first checks the destination, then hands runRequest or runCompletion
 * to window.submit. Each run opens with an update of the slip head whose WHERE clause repeats the
 * stage test, so a slip another operator has already moved on changes no row. Only after that are
 * the block transactions written and, for a completion, the blocks' areas.
 */
#include "production/movement/PickingSlipSubmission.h"

#include "core/globals/TransactionTypes.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/TransactionScope.h"
#include "production/common/Boxes.h"

namespace quarvo::production {

const QString kSlipRequestQuestion = QStringLiteral(
    "Submitting this movement slip will create block transactions     \n\rfor \"Movement Requested\"\n\rDo you wish "
    "to continue?");
const QString kSlipCompletionQuestion = QStringLiteral(
    "This movement slip has already been requested.\n\rSubmitting will create block transactions     \n\rfor "
    "\"Movement Completed\"\n\rDo you wish to continue?");
const QString kSlipNoDestinationMessage = QStringLiteral(
    "This movement slip has no destination.\n\rPlease choose the area the blocks go to (To:) and submit again.");

namespace {

// A flag counts as set only when its text, trimmed and in either case, is "Y". For example " y "
// is set, while a null value reads as empty text and so as unset.
bool isYes(const QVariant& flag)
{
    return flag.toString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// Returns the slip's destination only when that area exists and belongs to a warehouse. When the
// inner joins find no row, the read comes back null, and both callers treat that as no
// destination.
const QString kDestinationSql = QStringLiteral(
    "SELECT A.AREAIND FROM TBLBLOCKPSRHEAD H JOIN TBLAREA A ON A.AREAIND=H.LINKTOAREA "
    "JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND WHERE H.BPSRHEADIND=:P");

void runCompletion(WindowTransaction& w, qlonglong slip)
{
    const QVariantMap p{{QStringLiteral("P"), slip}};
    // Closing the slip comes first: it must find the slip requested and still open.
    w.execOne(QStringLiteral("UPDATE TBLBLOCKPSRHEAD SET BPSRHEADSTATUS='Y', BLOCKPSRHEADACTIVE='N' "
                             "WHERE BPSRHEADIND=:P AND BPSRHEADREQUESTED='Y' AND COALESCE(BPSRHEADSTATUS,'N')<>'Y'"),
              p);
    // The destination as the database holds it now; the slip is locked by the update above.
    const QVariant area = w.value(kDestinationSql, p);
    // Throwing here makes the whole stage fail, so the slip closed just above is not kept with its
    // blocks left unmoved.
    if (area.isNull())
        throw SubmissionConflict();
    // This name is used only in the comment text, for example "PS 42: Move to [Main, Bay 3]
    // Completed"; the move itself uses the area key.
    const QString name = w.value(QStringLiteral("SELECT W.WAREHOUSE||', '||A.AREA FROM TBLAREA A JOIN TBLWAREHOUSE W "
                                                "ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND WHERE A.AREAIND=:A"),
                                 {{QStringLiteral("A"), area}})
                             .toString();
    // Where each block lay before the move, kept on its line.
    w.exec(QStringLiteral("UPDATE TBLBLOCKPSR R SET R.LINKTOAREA=(SELECT B.LINKTOAREA FROM TBLBLOCK B "
                          "WHERE B.BLOCKIND=R.LINKTOBLOCK) WHERE R.LINKTOBPSRHEAD=:P"),
           p);
    // Writes one transaction row per line of the slip, dated with the slip's own date. A slip with
    // no lines inserts nothing here.
    w.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT)\n"
                          "SELECT NULL, I.LINKTOBLOCK, H.BPSRHEADDATE, CAST(:T AS INTEGER) AS TRANTYPE, "
                          "CAST(:C AS VARCHAR(255)) AS COMMENT "
                          "FROM TBLBLOCKPSRHEAD H JOIN TBLBLOCKPSR I ON I.LINKTOBPSRHEAD=H.BPSRHEADIND "
                          "WHERE H.BPSRHEADIND=:P"),
           {{QStringLiteral("P"), slip},
            {QStringLiteral("T"), core::TRAN_MOVE_COMPLETED},
            {QStringLiteral("C"), QStringLiteral("PS %1: Move to [%2] Completed").arg(QString::number(slip), name)}});
    // This step runs last because the copy onto the slip's lines must read each block's old area
    // first. Moving the blocks earlier would record the destination as the place each block came
    // from.
    w.exec(QStringLiteral("UPDATE TBLBLOCK SET TBLBLOCK.LINKTOAREA=:A WHERE TBLBLOCK.BLOCKIND IN\n"
                          "(SELECT TBLBLOCKPSR.LINKTOBLOCK FROM TBLBLOCKPSR WHERE TBLBLOCKPSR.LINKTOBPSRHEAD=:P)"),
           {{QStringLiteral("P"), slip}, {QStringLiteral("A"), area}});
}

void runRequest(WindowTransaction& w, qlonglong slip)
{
    const QVariantMap p{{QStringLiteral("P"), slip}};
    // Marks the slip requested only if it is neither requested nor complete. COALESCE makes a null
    // flag count as 'N', so a new slip with both flags null qualifies.
    w.execOne(QStringLiteral("UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y' WHERE BPSRHEADIND=:P "
                             "AND COALESCE(BPSRHEADREQUESTED,'N')<>'Y' AND COALESCE(BPSRHEADSTATUS,'N')<>'Y'"),
              p);
    // Each block's present warehouse and area; a block lying nowhere is named by empty brackets
    // so that the history still shows the slip.
    w.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT)\n"
                          "SELECT NULL, I.LINKTOBLOCK, H.BPSRHEADDATE, CAST(:T AS INTEGER) AS TRANTYPE, "
                          "'PS '||H.BPSRHEADIND||\n"
                          "': Move from ['||COALESCE((SELECT W.WAREHOUSE||', '||A.AREA FROM TBLAREA A "
                          "JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND JOIN TBLBLOCK B ON "
                          "B.BLOCKIND=I.LINKTOBLOCK WHERE A.AREAIND=B.LINKTOAREA),'')||'] Requested'\n"
                          "AS COMMENT FROM TBLBLOCKPSRHEAD H JOIN TBLBLOCKPSR I ON "
                          "I.LINKTOBPSRHEAD=H.BPSRHEADIND WHERE H.BPSRHEADIND=:P"),
           {{QStringLiteral("P"), slip}, {QStringLiteral("T"), core::TRAN_MOVE_REQUESTED}});
}

}  // namespace

SlipStage slipStageOf(const QVariant& requested, const QVariant& status)
{
    // Complete outranks everything: a status of "Y" gives None whatever the request flag says.
    // Otherwise requested "Y" gives Completion, and an unset request flag gives Request.
    if (isYes(status))
        return SlipStage::None;
    return isYes(requested) ? SlipStage::Completion : SlipStage::Request;
}

SlipOutcome submitSlipStage(WindowTransaction& window, qlonglong slip, SlipStage stage)
{
    if (stage == SlipStage::None)
        return SlipOutcome::Conflict;
    if (stage == SlipStage::Completion) {
        // Refused before anything is written: without a destination there is nowhere to move to.
        bool noDestination = false;
        try {
            // Only a look: the read's transaction ends with this block.
            data::TransactionScope look(window.IB_Transaction1);
            noDestination = window.value(kDestinationSql, {{QStringLiteral("P"), slip}}).isNull();
        } catch (const std::exception&) {
            // The submission itself reports what is wrong with the database.
        }
        // A read that threw leaves noDestination false, so the submission still runs and
        // runCompletion's own destination check applies.
        if (noDestination) {
            warn(kSlipNoDestinationMessage);
            return SlipOutcome::NoDestination;
        }
    }
    // A false result from submit means the stage did not commit, and it is reported as Conflict.
    const bool done = window.submit([&](WindowTransaction& w) {
        if (stage == SlipStage::Completion)
            runCompletion(w, slip);
        else
            runRequest(w, slip);
    });
    return done ? SlipOutcome::Done : SlipOutcome::Conflict;
}

SlipOutcome submitCurrentSlip(data::LiveQuery& slips, WindowTransaction& window, const MainHooks& main)
{
    if (!slips.isOpen() || slips.currentRow() < 0)
        return SlipOutcome::Cancelled;
    const SlipStage stage =
        slipStageOf(slips.value(QStringLiteral("BPSRHEADREQUESTED")), slips.value(QStringLiteral("BPSRHEADSTATUS")));
    // A complete slip ends as Cancelled, the same as no slip at all, and nothing is asked.
    if (stage == SlipStage::None)
        return SlipOutcome::Cancelled;
    const qlonglong slip = slips.value(QStringLiteral("BPSRHEADIND")).toLongLong();
    // Completing a slip that shows no destination is refused before the question.
    if (stage == SlipStage::Completion && slips.value(QStringLiteral("LINKTOAREA")).isNull()) {
        warn(kSlipNoDestinationMessage);
        return SlipOutcome::NoDestination;
    }
    if (!confirmYesCancel(stage == SlipStage::Completion ? kSlipCompletionQuestion : kSlipRequestQuestion))
        return SlipOutcome::Cancelled;
    // The first save commits pending edits, such as the slip's lines, before the stage reads them
    // through the other transaction. The second save runs whatever the outcome.
    main.BtnSaveAsClick();
    const SlipOutcome outcome = submitSlipStage(window, slip, stage);
    main.BtnSaveAsClick();
    return outcome;
}

}  // namespace quarvo::production
