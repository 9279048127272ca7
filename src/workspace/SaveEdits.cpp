#include "workspace/SaveEdits.h"

#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"

#include <QApplication>
#include <QPair>
#include <QTimer>

#include <algorithm>

namespace quarvo::workspace {

namespace {

// Busy cursor and status text for the lifetime of the object, whatever happens meanwhile.
class BusyState {
public:
    BusyState(const StatusText& status, const QString& text) : status_(status)
    {
        if (status_)
            status_(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyState()
    {
        QApplication::restoreOverrideCursor();
        if (status_)
            status_(QString());
    }
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

private:
    StatusText status_;
};

// The rows the open datasets are on, masters before their details (the order they joined the
// transaction). Lookups follow their key source and are left out.
QList<QPair<data::LiveQuery*, QString>> currentRows(const data::Transaction& transaction)
{
    QList<QPair<data::LiveQuery*, QString>> rows;
    for (data::LiveQuery* query : transaction.datasets())
        if (query->isOpen() && !query->keySource())
            rows.append({query, query->bookmark()});
    return rows;
}

void returnToRows(const QList<QPair<data::LiveQuery*, QString>>& rows)
{
    for (const auto& [query, mark] : rows)
        if (query->isOpen() && !mark.isEmpty() && query->bookmark() != mark)
            query->gotoBookmark(mark);
}

void reportNotSaved()
{
    ui::ask(ui::BoxType::Plain, QString(), QStringLiteral("Caught exception at save point"), {ui::StdButton::Ok});
}

}  // namespace

bool saveEdits(data::Transaction& transaction, const StatusText& status)
{
    BusyState busy(status, QStringLiteral("Saving all edits..."));
    try {
        transaction.postPending();
        const auto rows = currentRows(transaction);
        transaction.commitKeepingRows();
        returnToRows(rows);
        return true;
    } catch (const data::AbortError&) {
        // The update-error box has said why; the edits stay pending for another save.
        reportNotSaved();
        return false;
    } catch (const data::DbError& e) {
        // A conflict or a lost connection says why before the save is reported as not done (the
        // edits stay pending).
        if (e.isConflict() || e.isConnectionLost()) {
            core::FailureEffects effects;
            effects.terminate = core::terminateApplication;  // "Exit" of the server box
            core::AppException(std::current_exception(), effects);
        }
        reportNotSaved();
        return false;
    }
}

void cancelUpdates(data::Transaction& transaction)
{
    BusyState busy{StatusText{}, QString()};
    const auto rows = currentRows(transaction);
    transaction.rollbackKeepingRows();
    returnToRows(rows);
}

void configureAutoSave(QTimer& timer, bool use, int minutes)
{
    timer.stop();
    if (!use || minutes <= 0)
        return;
    // A day at most: minutes beyond that would overflow the timer's milliseconds.
    timer.setInterval(std::min(minutes, 24 * 60) * 60000);
    timer.start();
}

}  // namespace quarvo::workspace
