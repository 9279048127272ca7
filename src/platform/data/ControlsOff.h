#pragma once

#include <QList>
#include <QPointer>

namespace quarvo::data {

class LiveQuery;

// Holds the display work of lists (their scroll notifications, after-scroll handlers and the
// re-reads of the lists that follow them) for the life of the guard, so that a walk over their
// rows or a re-read repaints once. Leaving the scope releases every list, in the reverse order,
// and that runs the work held back. The work can fail (a detail re-read the server refuses, an
// edit that cannot be posted): leaving the scope then passes the failure to the exception sink,
// to be told once the event is over, and releases the other lists all the same. A destructor
// lets no exception out: one thrown while another unwinds would end the program.
// release() ends the guard early and lets a failure reach the caller instead.
class ControlsOff {
public:
    explicit ControlsOff(LiveQuery& query);
    explicit ControlsOff(const QList<LiveQuery*>& queries);
    ~ControlsOff();
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

    // Releases the lists now; the first failure is thrown once every list is released.
    void release();

private:
    QList<QPointer<LiveQuery>> held_;
};

}  // namespace quarvo::data
