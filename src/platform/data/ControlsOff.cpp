/*
 * Turns off the display work of one or more live queries on construction and turns it back on in
 * reverse order on release or at the end of the scope. Queries already destroyed are skipped.
 * Every query is re-enabled even if one fails; release throws the first failure, and the
 * destructor hands it to the exception sink.
 */
#include "platform/data/ControlsOff.h"

#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::data {

ControlsOff::ControlsOff(LiveQuery& query) : ControlsOff(QList<LiveQuery*>{&query}) {}

ControlsOff::ControlsOff(const QList<LiveQuery*>& queries)
{
    for (LiveQuery* query : queries) {
        query->disableControls();
        held_.append(query);
    }
}

ControlsOff::~ControlsOff()
{
    try {
        release();
    } catch (...) {
        passToExceptionSink(std::current_exception());
    }
}

void ControlsOff::release()
{
    std::exception_ptr first;
    while (!held_.isEmpty()) {
        // Takes from the end, so lists are released in the reverse of their order; a QPointer that
        // became null means the query was destroyed and is skipped.
        const QPointer<LiveQuery> query = held_.takeLast();
        if (!query)
            continue;
        try {
            query->enableControls();
        } catch (...) {
            // Later failures are dropped, so that only the first one reaches the caller.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

}  // namespace quarvo::data
