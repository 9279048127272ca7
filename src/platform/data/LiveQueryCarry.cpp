// The changes of a live query not yet committed, kept so that they can be posted again when the
// connection they were posted on is lost and made anew.

#include "platform/data/LiveQuery.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQueryImpl.h"

namespace quarvo::data {

namespace {

bool sameKey(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

}  // namespace

void LiveQuery::noteEdit(QList<UnsavedEdit>& edits, UpdateKind kind) const
{
    if (keyColumns_.isEmpty())
        return;  // a row that cannot be found again by key cannot be changed again
    const auto keyOf = [this](const UnsavedEdit& e) {
        return keyValues(e.kind == UpdateKind::Insert ? e.values : e.old);
    };
    const QVariantList key = keyValues(kind == UpdateKind::Insert ? d->pending : d->old);
    qsizetype earlier = -1;
    for (qsizetype i = 0; i < edits.size() && earlier < 0; ++i)
        if (sameKey(keyOf(edits[i]), key))
            earlier = i;
    if (kind == UpdateKind::Delete) {
        // A row added in the same transaction and deleted again leaves nothing to do; a row
        // changed and then deleted is deleted as it was first read.
        UnsavedEdit gone{UpdateKind::Delete, d->old, {}, {}};
        if (earlier >= 0) {
            const bool added = edits[earlier].kind == UpdateKind::Insert;
            gone.old = edits[earlier].old;
            edits.removeAt(earlier);
            if (added)
                return;
        }
        edits.append(gone);
        return;
    }
    if (earlier >= 0 && edits[earlier].kind != UpdateKind::Delete) {
        UnsavedEdit& e = edits[earlier];
        e.values = d->pending;
        for (int c = 0; c < d->modified.size() && c < e.modified.size(); ++c)
            e.modified[c] = e.modified[c] || d->modified[c];
        return;
    }
    edits.append(UnsavedEdit{kind, kind == UpdateKind::Insert ? QVariantList() : d->old, d->pending, d->modified});
}

QList<UnsavedEdit> LiveQuery::unsavedEdits() const
{
    QList<UnsavedEdit> edits = d->posted;
    // A new row nobody has begun is no change of the user's: it is not carried.
    if ((state_ == DatasetState::Insert && !isUntouchedNewRow())
        || (state_ == DatasetState::Edit && d->modified.contains(true)))
        noteEdit(edits, state_ == DatasetState::Insert ? UpdateKind::Insert : UpdateKind::Modify);
    return edits;
}

void LiveQuery::forgetPostedEdits()
{
    d->posted.clear();
}

bool LiveQuery::repost(const UnsavedEdit& e)
{
    if (!isOpen() || keyColumns_.isEmpty())
        return false;
    postPending();
    const int columns = static_cast<int>(d->columns.size());
    if (e.kind == UpdateKind::Insert) {
        if (e.values.size() != columns)
            return false;
        // The row comes back with the key it was given; the new-row events have run for it
        // already, before the connection was lost.
        d->pending = e.values;
        d->old = QVariantList(columns);
        d->modified = e.modified;
        d->modified.resize(columns);
        d->pendingCalc = QVariantList(d->calculated.size());
        d->madeWith.clear();  // the user's row: posted as given, never taken for an untouched one
        d->madeWithCalculated.clear();
        placeNewRow(rowCount());
        emit currentRowChanged(current_);
        post();
        return true;
    }
    if (e.old.size() != columns || !locate(keyColumns_, keyValues(e.old)))
        return false;
    if (e.kind == UpdateKind::Delete) {
        if (!canDelete())
            throw DbError::local(QStringLiteral("Cannot Delete current Row"));
        if (beforeDelete)
            beforeDelete(*this);
        d->old = e.old;
        d->pending = d->old;
        if (runWrite(UpdateKind::Delete, deleteSql_)) {
            noteEdit(d->posted, UpdateKind::Delete);
            removeDeletedRow();
        }
        return true;
    }
    edit();
    // Compared with the row as the user first read it, so that another user's save since then
    // is found as it would have been on the lost connection.
    d->old = e.old;
    for (int c = 0; c < columns && c < e.modified.size(); ++c) {
        if (!e.modified[c])
            continue;
        d->pending[c] = e.values.value(c);
        d->modified[c] = true;
    }
    emit rowChanged(current_);
    post();
    return true;
}

}  // namespace quarvo::data
