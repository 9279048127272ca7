#include "production/movement/PickingSlipSubmission.h"

#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

namespace quarvo::production {

const QString kSlipRequestQuestion = QStringLiteral(
    "Submitting this movement slip will create block transactions     \n\rfor \"Movement Requested\"\n\rDo you wish "
    "to continue?");
const QString kSlipCompletionQuestion = QStringLiteral(
    "This movement slip has already been requested.\n\rSubmitting will create block transactions     \n\rfor "
    "\"Movement Completed\"\n\rDo you wish to continue?");
const QString kSlipConflictMessage = QStringLiteral("There has been a conflict with another operator, please try again.");
const QString kSlipNoDestinationMessage = QStringLiteral(
    "This movement slip has no destination.\n\rPlease choose the area the blocks go to (To:) and submit again.");

namespace {

bool isYes(const QVariant& flag)
{
    return flag.toString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// The destination area of the slip and its "warehouse, area" name; a key of 0 when the slip
// has none (or names an area that does not exist).
struct Destination {
    qlonglong area = 0;
    QString name;
};

Destination destinationOf(data::Transaction& t, qlonglong slip)
{
    const QVariantList row = data::selectRow(
        t,
        QStringLiteral("SELECT A.AREAIND, W.WAREHOUSE||', '||A.AREA FROM TBLBLOCKPSRHEAD H "
                       "JOIN TBLAREA A ON A.AREAIND=H.LINKTOAREA "
                       "JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND WHERE H.BPSRHEADIND=?"),
        {slip});
    if (row.isEmpty())
        return {};
    return {row.value(0).toLongLong(), row.value(1).toString()};
}

bool runCompletion(data::Transaction& t, qlonglong slip, const Destination& to)
{
    // Closing the slip comes first: it must find the slip requested and still open.
    if (data::execute(t,
                      QStringLiteral("UPDATE TBLBLOCKPSRHEAD SET BPSRHEADSTATUS='Y', BLOCKPSRHEADACTIVE='N' "
                                     "WHERE BPSRHEADIND=? AND BPSRHEADREQUESTED='Y' "
                                     "AND COALESCE(BPSRHEADSTATUS,'N')<>'Y'"),
                      {slip})
        != 1)
        return false;
    // Where each block lay before the move, kept on its line.
    data::execute(t,
                  QStringLiteral("UPDATE TBLBLOCKPSR R SET R.LINKTOAREA=(SELECT B.LINKTOAREA FROM TBLBLOCK B "
                                 "WHERE B.BLOCKIND=R.LINKTOBLOCK) WHERE R.LINKTOBPSRHEAD=?"),
                  {slip});
    const QString comment = QStringLiteral("PS %1: Move to [%2] Completed").arg(QString::number(slip), to.name);
    data::execute(t,
                  QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT)\n"
                                 "SELECT NULL, I.LINKTOBLOCK, H.BPSRHEADDATE, 15 AS TRANTYPE, "
                                 "CAST(? AS VARCHAR(255)) AS COMMENT FROM TBLBLOCKPSRHEAD H "
                                 "JOIN TBLBLOCKPSR I ON I.LINKTOBPSRHEAD=H.BPSRHEADIND WHERE H.BPSRHEADIND=?"),
                  {comment, slip});
    data::execute(t,
                  QStringLiteral("UPDATE TBLBLOCK SET TBLBLOCK.LINKTOAREA=? WHERE TBLBLOCK.BLOCKIND IN\n"
                                 "(SELECT TBLBLOCKPSR.LINKTOBLOCK FROM TBLBLOCKPSR WHERE TBLBLOCKPSR.LINKTOBPSRHEAD=?)"),
                  {to.area, slip});
    return true;
}

bool runRequest(data::Transaction& t, qlonglong slip)
{
    if (data::execute(t,
                      QStringLiteral("UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y' WHERE BPSRHEADIND=? "
                                     "AND COALESCE(BPSRHEADREQUESTED,'N')<>'Y' AND COALESCE(BPSRHEADSTATUS,'N')<>'Y'"),
                      {slip})
        != 1)
        return false;
    // Each block's present warehouse and area; a block lying nowhere is named by empty brackets
    // so that the history still shows the slip.
    data::execute(t,
                  QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, \"DATE\", TRANTYPE, COMMENT)\n"
                                 "SELECT NULL, I.LINKTOBLOCK, H.BPSRHEADDATE, 14 AS TRANTYPE, 'PS '||H.BPSRHEADIND||\n"
                                 "': Move from ['||COALESCE((SELECT W.WAREHOUSE||', '||A.AREA FROM TBLAREA A "
                                 "JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND JOIN TBLBLOCK B ON "
                                 "B.BLOCKIND=I.LINKTOBLOCK WHERE A.AREAIND=B.LINKTOAREA),'')||'] Requested'\n"
                                 "AS COMMENT FROM TBLBLOCKPSRHEAD H JOIN TBLBLOCKPSR I ON "
                                 "I.LINKTOBPSRHEAD=H.BPSRHEADIND WHERE H.BPSRHEADIND=?"),
                  {slip});
    return true;
}

}  // namespace

SlipStage slipStageOf(const QVariant& requested, const QVariant& status)
{
    if (isYes(status))
        return SlipStage::None;
    return isYes(requested) ? SlipStage::Completion : SlipStage::Request;
}

SlipOutcome submitSlipStage(data::Transaction& windowTransaction, qlonglong slip, SlipStage stage)
{
    data::Transaction& t = windowTransaction;
    if (t.active())
        t.rollbackNoRefresh();
    try {
        bool done = false;
        if (stage == SlipStage::Completion) {
            const Destination to = destinationOf(t, slip);
            if (to.area == 0) {
                t.rollbackNoRefresh();
                return SlipOutcome::NoDestination;
            }
            done = runCompletion(t, slip, to);
        } else if (stage == SlipStage::Request) {
            done = runRequest(t, slip);
        }
        if (!done) {
            t.rollbackNoRefresh();
            return SlipOutcome::Conflict;
        }
        t.commitNoRefresh();
        return SlipOutcome::Done;
    } catch (const data::DbError&) {
        if (t.active())
            t.rollbackNoRefresh();
        return SlipOutcome::Conflict;
    }
}

}  // namespace quarvo::production
