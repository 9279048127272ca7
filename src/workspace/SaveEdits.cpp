#include "workspace/SaveEdits.h"

#include "core/failures/AppException.h"
#include "core/util/ConversionError.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Transaction.h"
#include "platform/data/UiHandler.h"
#include "platform/dataui/DataLink.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "platform/ui/GuardedSlot.h"
#include "workspace/ListRows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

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

void reportNotSaved()
{
    ui::ask(ui::BoxType::Plain, QString(), QStringLiteral("Caught exception at save point"), {ui::StdButton::Ok});
}

// Whether the query holds a row being edited or inserted, not yet posted.
bool pending(const data::LiveQuery& query)
{
    return query.isOpen()
           && (query.state() == data::DatasetState::Edit || query.state() == data::DatasetState::Insert);
}

// A pending row the program refuses to store, where the user finds it and why.
struct RefusedRow {
    QString place;
    QString reason;
};

// The first pending row of the transaction that is refused when posted on its own. The other
// pending rows met on the way are posted, as the save would have done.
std::optional<RefusedRow> findRefusedRow(const data::Transaction& transaction, const RowPlace& place)
{
    // A failure of the server here is not the refusal being looked for: no box for it.
    data::ExpectedWriteFailures expected;
    for (data::LiveQuery* query : QList<data::LiveQuery*>(transaction.datasets())) {
        if (!pending(*query))
            continue;
        try {
            query->post();
        } catch (const data::DbError& e) {
            if (e.isRefusal())
                return RefusedRow{place ? place(*query) : QString(), e.text()};
            return std::nullopt;
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<RefusedRow> refusedRow(const data::DbError& e, const data::Transaction& transaction,
                                     const RowPlace& place)
{
    if (!e.isRefusal())
        return std::nullopt;
    if (auto found = findRefusedRow(transaction, place))
        return found;
    return RefusedRow{QString(), e.text()};
}

QString oneLine(const QString& text)
{
    return text.simplified();
}

void reportRefused(const RefusedRow& row)
{
    QString text = QStringLiteral("The edits were not saved.\n\n");
    if (!row.place.isEmpty())
        text += row.place + QStringLiteral(":\n");
    text += row.reason
            + QStringLiteral("\n\nCorrect the value there and save again, or choose \"Cancel Updates\" to discard "
                             "every unsaved edit.");
    ui::ask(ui::BoxType::Warning, QStringLiteral("Edits Not Saved"), text, {ui::StdButton::Ok});
}

// While it exists, a value the user gave that the program refuses is noted here instead of being
// shown; every other failure goes to the program's handler as usual.
class NotedRefusals {
public:
    NotedRefusals()
        : previous_(ui::Application::setExceptionHandler([this](std::exception_ptr error) { take(error); }))
    {
    }
    ~NotedRefusals() { ui::Application::setExceptionHandler(std::move(previous_)); }
    NotedRefusals(const NotedRefusals&) = delete;
    NotedRefusals& operator=(const NotedRefusals&) = delete;

    QStringList refusals;
    // The query whose row the first refusal was typed for, when an in-place editor refused it.
    const data::LiveQuery* refusedFor = nullptr;

    // Shows the noted refusals as they would have been shown.
    void show()
    {
        for (const std::exception_ptr& error : std::exchange(errors_, {}))
            pass(error);
    }

private:
    void take(std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const data::DbError& e) {
            if (e.isRefusal()) {
                note(e.text(), error);
                return;
            }
        } catch (const core::ConversionError& e) {
            note(QString::fromStdString(e.what()), error);
            return;
        } catch (...) {
        }
        pass(error);
    }
    void note(const QString& refusal, std::exception_ptr error)
    {
        if (refusals.isEmpty())
            refusedFor = data::LiveQuery::editorsBeingSettledFor();
        refusals << refusal;
        errors_ << error;
    }
    void pass(std::exception_ptr error)
    {
        if (previous_)
            previous_(error);
        else
            ui::showExceptionText(error);
    }

    QList<std::exception_ptr> errors_;

    ui::Application::ExceptionHandler previous_;
};

// Puts back, when it goes, the untouched new rows a save took out of their lists. The autosave
// tick, which nobody asked for, keeps such a row where the user left it, still unstored: were it
// dropped, the user's next keys would go into the row above it.
class NewRowsPutBack {
public:
    NewRowsPutBack() = default;
    ~NewRowsPutBack()
    {
        for (const data::HeldNewRow& held : std::as_const(rows)) {
            try {
                if (held.query)
                    held.query->putBack(*held.row);
            } catch (...) {
                // the row is dropped, as the command's save would drop it
            }
        }
    }
    NewRowsPutBack(const NewRowsPutBack&) = delete;
    NewRowsPutBack& operator=(const NewRowsPutBack&) = delete;

    QList<data::HeldNewRow> rows;
};

}  // namespace

bool saveEdits(data::Transaction& transaction, const StatusText& status, const RowPlace& place, QString* quietNote)
{
    // The user's focus, kept through a quiet save: a box that refuses its text would take it.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    std::optional<RefusedRow> quietRefusal;
    NewRowsPutBack heldRows;
    {
        BusyState busy(status, QStringLiteral("Saving all edits..."));
        // A box's refusal of the text it holds is noted while the rows post, to be told once with
        // the row's place (or, on the autosave tick, not shown at all).
        std::optional<NotedRefusals> noted;
        noted.emplace();
        const data::LiveQuery* posting = nullptr;
        try {
            // A new row nobody has begun is never stored.
            auto untouched = transaction.dropUntouchedNewRows();
            if (quietNote)
                heldRows.rows = std::move(untouched);
            for (data::LiveQuery* query : QList<data::LiveQuery*>(transaction.datasets())) {
                posting = query;
                query->postPending();
            }
            posting = nullptr;
            // A refusal that did not stop the post is shown as it would have been.
            if (!quietNote)
                noted->show();
            noted.reset();
            const auto rows = listRows({&transaction});
            transaction.commitKeepingRows();
            returnToRows(rows);
            return true;
        } catch (const data::AbortError&) {
            if (noted && !noted->refusals.isEmpty()) {
                // A box refused the text it holds: which row, and why. The row is the one the
                // box edits (a detail list's cell, say), not the list whose save reached it.
                const data::LiveQuery* refused = noted->refusedFor ? noted->refusedFor : posting;
                RefusedRow row{refused && place ? place(*refused) : QString(), noted->refusals.first()};
                noted.reset();
                if (!quietNote) {
                    reportRefused(row);
                    reportNotSaved();
                    return false;
                }
                quietRefusal = row;
            } else {
                // The update-error box or the box's refusal has said why; the edits stay
                // pending for another save.
                noted.reset();
                reportNotSaved();
                return false;
            }
        } catch (const data::DbError& e) {
            if (!quietNote)
                noted->show();
            noted.reset();
            // A conflict or a lost connection says why before the save is reported as not done
            // (the edits stay pending).
            if (e.isConflict() || e.isConnectionLost()) {
                core::FailureEffects effects;
                effects.terminate = core::terminateApplication;  // "Exit" of the server box
                core::AppException(std::current_exception(), effects);
                reportNotSaved();
                return false;
            }
            // A value the program refuses: say which and where, so that it can be corrected.
            const auto row = refusedRow(e, transaction, place);
            if (quietNote && row) {
                quietRefusal = row;
            } else {
                if (row)
                    reportRefused(*row);
                reportNotSaved();
                return false;
            }
        }
    }
    if (focus && QApplication::focusWidget() != focus)
        focus->setFocus();
    *quietNote = QStringLiteral("Not saved automatically: ")
                 + (quietRefusal->place.isEmpty() ? QString() : quietRefusal->place + QStringLiteral(": "))
                 + oneLine(quietRefusal->reason);
    return false;
}

namespace {

// The text a control shows, when it is a box of text.
std::optional<QString> textOf(const QObject* control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (const auto* notes = qobject_cast<const QPlainTextEdit*>(control))
        return notes->toPlainText();
    return std::nullopt;
}

// Where a control's row is, as the user knows it: the list's place, else the control's window.
QString placeOf(const data::LiveQuery& query, const QWidget* control, const RowPlace& place)
{
    QString where = place ? place(query) : QString();
    if (where.isEmpty() && control)
        where = control->window()->windowTitle();
    if (where.isEmpty())
        where = query.objectName();
    return where;
}

// The change of the row a query is editing or inserting, not yet posted: the values given to it,
// not those a new row was made with (its key, its master's key, defaults), which nobody typed.
data::UnsavedEdit currentChange(const data::LiveQuery& query)
{
    data::UnsavedEdit edit{query.state() == data::DatasetState::Insert ? data::UpdateKind::Insert
                                                                        : data::UpdateKind::Modify,
                           {}, {}, {}};
    for (int c = 0; c < query.columnCount(); ++c) {
        edit.values << query.value(query.currentRow(), c);
        edit.modified << (query.isModified(query.columnName(c)) && !query.holdsValueItWasMadeWith(c));
    }
    return edit;
}

QString notSavedLine(const QString& where, const QString& what, const QString& why)
{
    if (what.isEmpty())
        return QStringLiteral("%1 (%2)").arg(where, oneLine(why));
    return QStringLiteral("%1: %2 (%3)").arg(where, what, oneLine(why));
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::RowChangedError& e) {
        return e.text();
    } catch (const data::DbError& e) {
        // The server's words for these mean little to a user.
        if (e.isConflict())
            return QStringLiteral("another user was changing the same row");
        if (e.isConnectionLost())
            return QStringLiteral("the connection to the server was lost");
        return e.text();
    } catch (const data::AbortError&) {
        return QStringLiteral("refused");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
}

// Why a control refused its text or a row its post: the refusal noted since `before` refusals
// were, else the failure itself.
QString reasonSince(const NotedRefusals& noted, qsizetype before, std::exception_ptr failure)
{
    return noted.refusals.size() > before ? noted.refusals[before] : errorText(std::move(failure));
}

// Posts the rows being edited or inserted, each on its own: a row that is refused does not keep
// the others from being posted. The rows that do not post are given up and named.
QStringList postWhatPosts(data::Transaction& transaction, const RowPlace& place, NotedRefusals& noted)
{
    // Details joined their transaction after their masters: they are tried first, as a save
    // posts a master's details before the master. A detail row under a master row still being
    // inserted stores that row first (LiveQuery::post), so no row waits for another.
    QList<data::LiveQuery*> lists = transaction.datasets();
    std::reverse(lists.begin(), lists.end());
    QHash<const data::LiveQuery*, QString> reasons;
    for (data::LiveQuery* query : std::as_const(lists)) {
        if (!pending(*query))
            continue;
        const qsizetype before = noted.refusals.size();
        try {
            query->post();
        } catch (...) {
            reasons[query] = reasonSince(noted, before, std::current_exception());
        }
    }
    QStringList notSaved;
    for (data::LiveQuery* query : std::as_const(lists)) {
        if (!pending(*query))
            continue;
        notSaved << notSavedLine(placeOf(*query, nullptr, place), givenValues(*query, currentChange(*query)),
                                 reasons.value(query, QStringLiteral("the row was not posted")));
        query->cancel();
    }
    return notSaved;
}

}  // namespace

QString describe(const RefusedText& refused)
{
    const QString what = refused.text ? QStringLiteral("%1 \"%2\"").arg(refused.caption, *refused.text) : refused.caption;
    return notSavedLine(refused.place, what, refused.reason);
}

QList<RefusedText> takeTypedTexts(data::Transaction& transaction, const RowPlace& place, bool dropRefused)
{
    const QList<data::LiveQuery*>& lists = transaction.datasets();
    const auto ours = [&lists](const data::LiveQuery* query) { return query && lists.contains(query); };
    // The refusals are gathered here, to be told together by the caller.
    NotedRefusals noted;
    QList<RefusedText> refused;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (dataui::DataLink* link : window->findChildren<dataui::DataLink*>()) {
            if (!ours(link->query()))
                continue;
            const auto* control = qobject_cast<const QWidget*>(link->parent());
            const qsizetype before = noted.refusals.size();
            try {
                link->settle(data::LiveQuery::EditorAction::Write);
            } catch (...) {
                // The refused text stays in the control until it is given up.
                QString caption = control ? data::plainCaption(dataui::controlCaption(control)) : QString();
                if (caption.isEmpty())
                    caption = link->dataField();
                refused << RefusedText{placeOf(*link->query(), control, place), caption, textOf(control),
                                       reasonSince(noted, before, std::current_exception())};
                if (dropRefused)
                    link->settle(data::LiveQuery::EditorAction::Discard);
            }
        }
        for (dataui::TvornGrid* grid : window->findChildren<dataui::TvornGrid*>()) {
            if (!ours(grid->query()))
                continue;
            const qsizetype before = noted.refusals.size();
            try {
                grid->settleEditor(data::LiveQuery::EditorAction::Write);
            } catch (...) {
                // The refused value waits in its cell, open again with the typed text.
                const QModelIndex cell = grid->currentIndex();
                const QString caption = data::plainCaption(
                    grid->model()->headerData(cell.column(), Qt::Horizontal, Qt::DisplayRole).toString());
                refused << RefusedText{placeOf(*grid->query(), grid, place), caption, textOf(grid->indexWidget(cell)),
                                       reasonSince(noted, before, std::current_exception())};
                if (dropRefused)
                    grid->settleEditor(data::LiveQuery::EditorAction::Discard);
            }
        }
    }
    return refused;
}

namespace {

// Every change the transaction holds and has not committed, kept by its lists or, once the
// connection was lost, by the transaction for the next one: one line each, saying `why` it goes.
QStringList uncommittedEdits(data::Transaction& transaction, const CarriedRowPlace& rowsPlace, const QString& why)
{
    const auto line = [&](const data::LiveQuery& query, const data::UnsavedEdit& edit) {
        return notSavedLine(placeOfChange(query, edit, rowsPlace), givenValues(query, edit), why);
    };
    QStringList lines;
    for (const data::LiveQuery* query : transaction.datasets())
        for (const data::UnsavedEdit& edit : query->unsavedEdits())
            lines << line(*query, edit);
    for (const data::CarriedEdit& carried : transaction.takeCarriedEdits())
        if (carried.edit)
            lines << (carried.query ? line(*carried.query, *carried.edit)
                                    : notSavedLine(QStringLiteral("a window closed since"), QStringLiteral("an edit"), why));
    return lines;
}

}  // namespace

QStringList saveWhatPosts(data::Transaction& transaction, const RowPlace& place, const CarriedRowPlace& rowsPlace)
{
    // The connection was lost before: the edits kept to be posted again on the next one go.
    if (!transaction.connection().connected())
        return uncommittedEdits(transaction, rowsPlace, QStringLiteral("the connection to the server was lost"));
    QStringList notSaved;
    for (const RefusedText& refused : takeTypedTexts(transaction, place, true))
        notSaved << describe(refused);
    NotedRefusals noted;
    // A write the server refuses is named with the rest: no update-error box waits for an answer.
    data::ExpectedWriteFailures expected;
    try {
        // A new row nobody has begun is never stored, and is nothing lost.
        transaction.dropUntouchedNewRows();
    } catch (...) {
        // what stays of such a row is posted or named below
    }
    notSaved << postWhatPosts(transaction, place, noted);
    try {
        transaction.commitNoRefresh();
    } catch (...) {
        notSaved << uncommittedEdits(transaction, rowsPlace,
                                     QStringLiteral("the server did not take the save: ")
                                         + errorText(std::current_exception()));
    }
    return notSaved;
}

void cancelUpdates(data::Transaction& transaction)
{
    BusyState busy{StatusText{}, QString()};
    const auto rows = listRows({&transaction});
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

void runAutoSaveTicks(QTimer& timer, const std::function<void()>& save)
{
    // Looks again now and then for the moment the held tick may run.
    auto* held = new QTimer(&timer);
    held->setInterval(250);
    const auto tick = [&timer, held, save](bool heldTick) {
        // Autosave switched off meanwhile (in the preferences that held the tick): no save.
        if (heldTick && !timer.isActive()) {
            held->stop();
            return;
        }
        if (!heldTick && data::serverBusy())
            return;
        if (ui::boxOrModalWindowUp() || data::serverBusy()) {
            held->start();
            return;
        }
        held->stop();
        save();
    };
    QObject::connect(&timer, &QTimer::timeout, held, ui::guarded([tick] { tick(false); }));
    QObject::connect(held, &QTimer::timeout, held, ui::guarded([tick] { tick(true); }));
}

}  // namespace quarvo::workspace
