/*
 * Saw-request commands on the request dataset, kept apart from the windows that use them. Each one
 * edits through the LiveQuery and posts. The insert path takes back its own pending row on failure
 * and rethrows.
 */
#include "production/requests/SawRequestCommands.h"

#include "platform/data/LiveQuery.h"
#include "production/common/Boxes.h"

namespace quarvo::production {

const QString kRequestMustBeComplete =
    QStringLiteral("Request must be complete before changing active status.\n\rPlease mark complete and try again.");

bool toggleRequestActive(data::LiveQuery& requests)
{
    // With no open data or no current row, nothing happens and no warning is shown.
    if (!requests.isOpen() || requests.currentRow() < 0)
        return false;
    // The STATUS flag counts as complete; while it is clear, the active flag is left as it is.
    if (!requests.flag(QStringLiteral("STATUS"))) {
        warn(kRequestMustBeComplete);
        return false;
    }
    requests.edit();
    requests.setFlag(QStringLiteral("GSREQUESTACTIVE"), !requests.flag(QStringLiteral("GSREQUESTACTIVE")));
    requests.post();
    return true;
}

void insertRequestForSchedule(data::LiveQuery& requests, const data::LiveQuery& schedule, const QString& title,
                              int sawIndex)
{
    if (!requests.isOpen())
        requests.open();
    requests.append();
    try {
        requests.setValue(QStringLiteral("LINKTOPROJ"), schedule.value(QStringLiteral("LINKTOPROJ")));
        requests.setValue(QStringLiteral("LINKTOWO"), schedule.value(QStringLiteral("LINKTOBSAWWO")));
        requests.setValue(QStringLiteral("LINKTOJS"), schedule.value(QStringLiteral("JOBIND")));
        requests.setValue(QStringLiteral("JOBNAME"), title, QStringLiteral("Title"));  // the wizard's box
        // The stored saw number is one more than the index: gang 0 is stored as 1, wire 1 as 2.
        requests.setValue(QStringLiteral("GSWS"), sawIndex + 1);
        requests.post();
    } catch (...) {
        // The row this made is taken back: the title stays in the wizard to be corrected, and
        // the next attempt makes the one request afresh (left pending, it would be stored too).
        if (requests.state() == data::DatasetState::Insert)
            requests.cancel();
        throw;
    }
}

const QStringList& requestCopyColumns()
{
    // The list is built once and used as both the source and target columns of the copy.
    static const QStringList columns = {QStringLiteral("LINKTOSTONEDESC"), QStringLiteral("NOOFSLABS"),
                                        QStringLiteral("THICKNESS"), QStringLiteral("ISSTO"),
                                        QStringLiteral("CUTDIR")};
    return columns;
}

dataui::CopyDownResult copyDownRequestLine(data::LiveQuery& lines, QVariantList& requestRow)
{
    // The current line's values are kept before copyDown moves to the next line.
    requestRow = dataui::rowValues(lines, requestCopyColumns());
    return dataui::copyDown(lines, requestCopyColumns(), requestCopyColumns());
}

}  // namespace quarvo::production
