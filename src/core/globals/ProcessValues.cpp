/*
 * Puts each shared process value back to its start state: flags false, numbers zero, names and the
 * home drive empty.
 */
#include "core/globals/ProcessValues.h"

namespace quarvo::core {

void resetProcessValues()
{
    bConnectionOK = bLoginAccepted = bLoginAborted = false;
    HomeDrive.clear();
    bPasswordChanged = false;
    FilterAudit = FilterOutstanding = FilterFinalNoTag = false;
    ReportMonth = ReportFirstPage = ReportLastPage = 0;
    ReportCurrentRoundOnly = ReportAlwaysPreview = false;
    UserFirstName.clear();
    UserLastName.clear();
    EmailAlertsActive = false;
}

}  // namespace quarvo::core
