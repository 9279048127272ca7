// Guards on what a live query writes: computed columns are never written back, an update does
// not overwrite a row another user saved after it was read, and which columns the live
// statements write at all.

#include "platform/data/LiveQuery.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQueryImpl.h"
#include "platform/data/SqlText.h"
#include "platform/data/Transaction.h"
#include "platform/data/WriteStatement.h"

namespace quarvo::data {

namespace {
const QString kRowCheck = QStringLiteral("QUARVO_ROW_CHECK");
}  // namespace

QString LiveQuery::withoutComputedWrites(const QString& sql) const
{
    std::optional<WriteStatement> s = parseWriteStatement(sql);
    if (!s)
        return sql;
    bool dropped = false;
    for (qsizetype i = s->targets.size() - 1; i >= 0; --i) {
        const QString name = singleParameter(s->values[i]);
        if (name.isEmpty() || columnIndex(name) < 0 || !decl(name).computed)
            continue;
        s->targets.removeAt(i);
        s->values.removeAt(i);
        dropped = true;
    }
    return dropped ? writeStatementText(*s) : sql;
}

bool LiveQuery::writesColumn(const QString& column) const
{
    return writesColumn(column, state_ == DatasetState::Insert);
}

bool LiveQuery::writesColumn(const QString& column, bool inserting) const
{
    if (readOnly_)
        return false;
    const ColumnDecl dc = decl(column);
    if (dc.computed || dc.readOnly)
        return false;
    const QString& sql = inserting ? insertSql_ : editSql_;
    if (sql.trimmed().isEmpty())
        return false;
    auto names = d->writtenNames.constFind(sql);
    if (names == d->writtenNames.constEnd())
        names = d->writtenNames.insert(sql, writtenParameters(sql));
    return names->contains(dc.name);
}

void LiveQuery::takeSavedValues(const QStringList& columns)
{
    if (state_ != DatasetState::Edit || current_ < 0)
        return;
    for (const QString& column : columns) {
        const int c = columnIndex(column);
        if (c < 0 || c >= d->columns.size())
            continue;
        d->pending[c] = d->old.value(c);
        d->modified[c] = false;
    }
    if (!d->modified.contains(true)) {
        cancel();
        return;
    }
    emit rowChanged(current_);
}

void LiveQuery::refuseChangedRow(const QString& sql, UpdateKind kind)
{
    const bool deleting = kind == UpdateKind::Delete;
    if (keyColumns_.isEmpty() || current_ < 0 || (!deleting && state_ != DatasetState::Edit))
        return;
    const QString lockSql = rowLockStatement(sql);
    transaction_->savepoint(kRowCheck);
    const auto release = [this] {
        try {
            transaction_->releaseSavepoint(kRowCheck);
        } catch (const DbError&) {
        }
    };
    // Lock the row first, so that nobody can save it between the comparison and the update.
    try {
        if (!lockSql.isEmpty()) {
            std::shared_ptr<Statement>& lock = d->writeStatements[lockSql];
            const PositionalSql p = toPositional(lockSql);
            // A statement prepared on an earlier connection is prepared again on this one.
            if (!lock || !lock->prepared()) {
                auto prepared = std::make_shared<Statement>(*transaction_);
                prepared->prepare(p.sql);
                lock = prepared;
            }
            QVariantList values;
            for (const QString& name : p.params)
                values << writeParamValue(name);
            lock->execute(values);
            while (lock->fetch()) {
            }
            lock->close();
        }
    } catch (const DbError& e) {
        release();
        if (e.isConflict() || e.isConnectionLost())
            throw;  // reported as the update's own failure
        return;     // the row cannot be locked this way: the update reports for itself
    }
    const char* now = rereadRow(keyValues(d->old));
    if (!now) {
        release();
        return;  // gone or not readable by key: the update reports it
    }
    // An update compares the columns it writes; a delete every stored column of the row, since
    // the user decided on the row as it was read.
    QList<int> compared;
    if (deleting) {
        for (int c = 0; c < d->columns.size(); ++c)
            if (!d->columns[c].relation.isEmpty() && !decl(d->columns[c].name).computed)
                compared << c;
    } else {
        for (const QString& name : writtenParameters(sql))
            compared << columnIndex(name);
    }
    bool changed = false;
    for (int c : compared)
        if (c >= 0 && c < d->columns.size() && !sameValue(d->old.value(c), storedValue(now, c)))
            changed = true;
    if (!changed) {
        release();
        return;
    }
    // Another user's saved values become the row as read; the user's own changes stay
    // pending, so that a second save stores them over the other user's work knowingly. The
    // columns both changed are named with both values, for the user to choose between them.
    QList<ValueClash> clashes;
    for (int c : compared) {
        if (c < 0 || c >= d->columns.size() || !d->modified.value(c))
            continue;
        const QVariant saved = storedValue(now, c);
        if (sameValue(d->old.value(c), saved) || sameValue(d->pending.value(c), saved))
            continue;
        const ColumnDecl dc = decl(d->columns[c].name);
        QString shown = declaredCaption(dc);
        clashes << ValueClash{d->columns[c].name, shown.isEmpty() ? d->columns[c].name : shown, saved,
                              d->pending.value(c)};
    }
    try {
        transaction_->rollbackToSavepoint(kRowCheck);
    } catch (const DbError&) {
    }
    release();
    d->rows[static_cast<size_t>(current_)] = now;
    d->calcCache.remove(now);
    for (int c = 0; c < d->columns.size(); ++c) {
        const QVariant v = storedValue(now, c);
        d->old[c] = v;
        if (!d->modified.value(c))
            d->pending[c] = v;
    }
    emit rowChanged(current_);
    const ColumnInfo* info = columnInfo(columnIndex(keyColumns_.value(0)));
    const std::optional<WriteStatement> s = parseWriteStatement(sql);
    QString table = s ? s->table : info ? info->relation : name();
    if (deleting && info && !info->relation.isEmpty())
        table = info->relation;
    throw RowChangedError(table, clashes, this);
}

}  // namespace quarvo::data
