#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>

namespace quarvo::data {
class LiveQuery;
class Transaction;
struct CarriedEdit;
struct UnsavedEdit;
}

namespace quarvo::workspace {

// A change carried over from the lost connection that could not be posted again.
struct CarriedNotPosted {
    QPointer<data::LiveQuery> query;  // null when its list went with its window
    std::shared_ptr<data::UnsavedEdit> edit;
    bool rowGone = false;  // its row is no longer in the database (deleted meanwhile)
};

struct RepostOutcome {
    int reposted = 0;  // changes posted again (refused ones included: they stay pending)
    QList<CarriedNotPosted> notPosted;
};

// Posts again, on the new connection, the changes the datasets had not committed when the
// connection before was lost, each with the check any post makes: a row another user saved
// meanwhile is refused with the conflict box and its choice. A refused change is handed to
// `failed` and stays pending; the others go on. A change is posted on its query's rows; a row
// not among them, in a query that follows a master, is sought through the master, which moves to
// the row it links to. What cannot be posted is returned with whether its row is gone.
RepostOutcome repostCarriedEdits(const QList<data::CarriedEdit>& carried,
                                 const std::function<void(std::exception_ptr)>& failed);

// Where the user knew a row: its list and what names it ("Estimates, estimate items (# 3)").
using CarriedRowPlace = std::function<QString(const data::LiveQuery& query, const QVariantList& row, bool newRow)>;

// The values the user gave in a change, by the names the screen shows: 'Comments "R3B", Qty "6"'
// ("the row deleted" for a deletion).
QString givenValues(const data::LiveQuery& query, const data::UnsavedEdit& edit);

// Where the user knew the row of a change (`place`), else the name of its list.
QString placeOfChange(const data::LiveQuery& query, const data::UnsavedEdit& edit, const CarriedRowPlace& place);

// The text of the "Edits Not Saved" box for the changes that could not be posted again: each
// change with its row's place, the values the user gave and why it was not saved.
QString notPostedText(const QList<CarriedNotPosted>& notPosted, const CarriedRowPlace& place);

}  // namespace quarvo::workspace
