#pragma once

#include "platform/dataui/CopyDown.h"

#include <QString>
#include <QVariantList>

namespace quarvo::data { class LiveQuery; }

namespace quarvo::production {

extern const QString kRequestMustBeComplete;

// "Toggle Active/Inactive" on the current request: a complete request flips its active flag
// (posted, permanent at the next "Save Edits"); any other gets the warning and keeps it.
// Returns whether the flag was flipped.
bool toggleRequestActive(data::LiveQuery& requests);

// The wizard's request for the current schedule: inserts a request with the schedule's
// project, billet work order and key, the title and the saw (index 0 gang, 1 wire), and posts
// it. The insert statement stores it not complete and active.
void insertRequestForSchedule(data::LiveQuery& requests, const data::LiveQuery& schedule, const QString& title,
                              int sawIndex);

// The columns "Copy Down" copies from a request line.
const QStringList& requestCopyColumns();

// "Copy Down" on the request lines: keeps the current line's five values in `requestRow`,
// moves to the next line and writes them there only when that line is still empty.
dataui::CopyDownResult copyDownRequestLine(data::LiveQuery& lines, QVariantList& requestRow);

}  // namespace quarvo::production
