// Editing of a live query: edit, insert, post, cancel, delete, and update errors.

#include "platform/data/LiveQuery.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQueryImpl.h"
#include "platform/data/PostChecks.h"
#include "platform/data/SqlText.h"
#include "platform/data/Transaction.h"

#include <QRegularExpression>

#include <ibase.h>

namespace quarvo::data {

namespace {
const QString kCannotEdit = QStringLiteral("Cannot Edit current Row");
const QString kCannotInsert = QStringLiteral("Cannot Insert a new Row");
const QString kCannotDelete = QStringLiteral("Cannot Delete current Row");
const QString kNoMasterRow =
    QStringLiteral("No row can be added here: the rows of this list belong to a row of the list above it, which has none.");
const QString kEmptyMasterRow = QStringLiteral(
    "This row cannot be stored yet: it belongs to the new row of the list above it, which is still empty. Fill in "
    "that row first");
const QString kEmptyRowWithDetails = QStringLiteral(
    "This new row is still empty, and rows typed for it in the list below it wait to be stored with it. Fill it in "
    "first");

// The same value, a null matching only a null.
bool sameStoredValue(const QVariant& a, const QVariant& b)
{
    return sameValue(a, b) && a.isNull() == b.isNull();
}

QString keyConditionSql(const QString& select, const QStringList& keys)
{
    QStringList conditions;
    for (int i = 0; i < keys.size(); ++i)
        conditions << keys[i] + QStringLiteral(" = :ROW_KEY_%1").arg(i);
    return addConditions(select, conditions);
}

// Whether a failed write is one the update-error prompt describes: another user holds or has
// changed the row, the row is gone (this layer's own "not found", which carries no server
// code), a duplicate key, or the server's dynamic SQL error. Anything else the server refused
// (a trigger's exception, a check, a reference) is neither a conflict nor a lost row, and
// goes on as the failure it is, with the server's reason.
bool isUpdateError(const DbError& e)
{
    return e.isConflict() || e.codes().isEmpty() || e.errorCode() == isc_dsql_error ||
           e.hasCode(isc_unique_key_violation) || e.hasCode(isc_no_dup);
}
}  // namespace

QVariantList LiveQuery::rowValues(int row) const
{
    QVariantList values;
    for (int c = 0; c < d->columns.size(); ++c)
        values << value(row, c);
    return values;
}

QVariantList LiveQuery::keyValues(const QVariantList& values) const
{
    QVariantList key;
    for (const QString& k : keyColumns_)
        key << values.value(columnIndex(k));
    return key;
}

void LiveQuery::edit()
{
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (!isOpen())
        throw DbError::local(QStringLiteral("Dataset is not open"));
    if (!canEdit())
        throw DbError::local(kCannotEdit);
    if (current_ < 0)
        throw DbError::local(QStringLiteral("Cannot edit: the dataset is empty"));
    if (beforeEdit)
        beforeEdit(*this);
    d->old = rowValues(current_);
    d->pending = d->old;
    d->modified = QVector<bool>(d->columns.size(), false);
    d->pendingCalc.clear();
    for (int c = 0; c < d->calculated.size(); ++c)
        d->pendingCalc << value(current_, d->columns.size() + c);
    state_ = DatasetState::Edit;
    emit stateChanged(state_);
}

void LiveQuery::append()
{
    insertRow(true);
}

void LiveQuery::insert()
{
    insertRow(false);
}

void LiveQuery::insertRow(bool atEnd)
{
    if (!isOpen())
        throw DbError::local(QStringLiteral("Dataset is not open"));
    if (readOnly_ || !canInsert_ || insertSql_.trimmed().isEmpty())
        throw DbError::local(kCannotInsert);
    postPending();
    // A master row still being inserted stays so: the new row is stored only once something is
    // typed into it, and the master with it (post()). Given up, the master row takes the rows
    // begun under it along (cancel()).
    postFollowers();
    // A detail row is stored with its master's key: with no master row there is none, and the
    // row would belong to nothing.
    if (lacksMasterRow())
        throw DbError::refusal(kNoMasterRow);
    if (beforeInsert)
        beforeInsert(*this);
    d->pending = QVariantList(d->columns.size());
    d->old = QVariantList(d->columns.size());
    d->modified = QVector<bool>(d->columns.size(), false);
    d->pendingCalc = QVariantList(d->calculated.size());
    if (!generator_.isEmpty()) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
        if (!plain.match(generator_).hasMatch())
            throw DbError::local(QStringLiteral("Invalid generator name %1").arg(generator_));
        const int c = columnIndex(generatorColumn_);
        if (c >= 0 && c < d->columns.size()) {
            d->pending[c] = selectValue(*transaction_, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE")
                                                          .arg(generator_.toUpper()));
            d->modified[c] = true;
        }
    }
    // A new detail row belongs to the master's current row.
    if (master_ && master_->dataset() && master_->dataset()->isOpen()) {
        for (const QString& link : masterLinks_) {
            const int c = columnIndex(link.section(QLatin1Char('='), 0, 0));
            if (c >= 0 && c < d->columns.size()) {
                d->pending[c] = master_->dataset()->value(stripTableName(link.section(QLatin1Char('='), 1)));
                d->modified[c] = true;
            }
        }
    }
    d->madeWith.clear();
    d->madeWithCalculated.clear();
    // The new row is made where it belongs at once: moving it afterwards would tell a grid that
    // rows went and came while the half-made row is pending, and a grid that follows by posting
    // would post it.
    placeNewRow(atEnd ? rowCount() : qMax(0, current_));
    if (onNewRecord)
        onNewRecord(*this);
    if (afterInsert)
        afterInsert(*this);
    emit currentRowChanged(current_);
    tellAfterScroll();
    if (state_ == DatasetState::Insert) {
        d->madeWith = d->pending;
        d->madeWithCalculated = d->pendingCalc;
    }
}

QString LiveQuery::rowToFillIn() const
{
    // The columns the user fills: those that must be filled, else the first ones the list shows.
    QStringList captions;
    for (const GridColumn& column : gridColumns_) {
        const ColumnDecl dc = decl(column.name);
        if (column.visible && writesColumn(column.name, true) && (dc.required || captions.size() < 2))
            captions << plainCaption(!column.title.isEmpty() ? column.title
                                     : !dc.title.isEmpty()   ? dc.title
                                                             : column.name);
    }
    return captions.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(captions.join(QStringLiteral(", ")));
}

bool LiveQuery::followersHoldTypedRows() const
{
    for (const QPointer<LiveQuery>& f : d->followers)
        if (f && f->isOpen() && f->follows(this)
            && (f->state_ == DatasetState::Edit || (f->state_ == DatasetState::Insert && !f->isUntouchedNewRow())))
            return true;
    return false;
}

void LiveQuery::storeMasterRowFirst()
{
    // A master row nobody filled is never stored: not for a detail row typed under it (it is
    // refused), nor when it is posted itself while such rows wait.
    if (state_ == DatasetState::Insert && holdsOnlyWhatItWasMadeWith() && followersHoldTypedRows())
        throw DbError::refusal(kEmptyRowWithDetails + rowToFillIn());
    LiveQuery* master = master_ ? master_->dataset() : nullptr;
    if (!master || master->state_ != DatasetState::Insert)
        return;
    master->writeEditors();  // a value typed into the master's open cell fills it
    if (master->holdsOnlyWhatItWasMadeWith())
        throw DbError::refusal(kEmptyMasterRow + master->rowToFillIn());
    master->post();
}

bool LiveQuery::lacksMasterRow() const
{
    const LiveQuery* master = master_ ? master_->dataset() : nullptr;
    return master && master->isOpen() && (master->rowCount() == 0 || master->currentRow() < 0);
}

void LiveQuery::placeNewRow(int pos)
{
    d->rows.insert(d->rows.begin() + pos, nullptr);
    current_ = pos;
    state_ = DatasetState::Insert;
    bof_ = eof_ = false;
    emit rowInserted(pos);
    emit stateChanged(state_);
}

bool LiveQuery::isUntouchedNewRow() const
{
    // Rows begun in the lists that follow it belong to it: it is no longer untouched.
    return holdsOnlyWhatItWasMadeWith() && !followersHoldTypedRows();
}

bool LiveQuery::holdsOnlyWhatItWasMadeWith() const
{
    if (state_ != DatasetState::Insert || d->madeWith.size() != d->pending.size()
        || d->madeWithCalculated.size() != d->pendingCalc.size())
        return false;
    const auto same = [](const QVariantList& a, const QVariantList& b) {
        for (int c = 0; c < a.size(); ++c)
            if (!sameStoredValue(a[c], b[c]))
                return false;
        return true;
    };
    return same(d->madeWith, d->pending) && same(d->madeWithCalculated, d->pendingCalc);
}

bool LiveQuery::holdsValueItWasMadeWith(int column) const
{
    return state_ == DatasetState::Insert && d->madeWith.size() == d->pending.size() && column >= 0
           && column < d->pending.size() && sameStoredValue(d->madeWith[column], d->pending[column]);
}

std::optional<UntouchedNewRow> LiveQuery::dropUntouchedNewRow()
{
    if (state_ != DatasetState::Insert)
        return std::nullopt;
    writeEditors();  // a value typed into an open cell touches the row
    if (!isUntouchedNewRow())
        return std::nullopt;
    UntouchedNewRow row{current_, current_ == rowCount() - 1, d->pending, d->pendingCalc, d->modified};
    cancel();
    return row;
}

void LiveQuery::putBack(const UntouchedNewRow& row)
{
    if (state_ != DatasetState::Browse || row.values.size() != d->columns.size()
        || row.calculated.size() != d->calculated.size())
        return;
    d->pending = row.values;
    d->old = QVariantList(d->columns.size());
    d->modified = row.modified;
    d->pendingCalc = row.calculated;
    d->madeWith = row.values;
    d->madeWithCalculated = row.calculated;
    placeNewRow(row.last ? rowCount() : qBound(0, row.position, rowCount()));
    emit currentRowChanged(current_);
    tellAfterScroll();
}

void LiveQuery::cancel()
{
    if (state_ == DatasetState::Insert) {
        // The rows begun in the lists that follow it belong to the row given up: they go with it.
        forEachOpenFollower([](LiveQuery& f) { f.cancelPending(); });
        if (state_ != DatasetState::Insert)
            return;
        const int pos = current_;
        d->rows.erase(d->rows.begin() + pos);
        state_ = DatasetState::Browse;
        current_ = qMin(pos, rowCount() - 1);
        emit rowRemoved(pos);
        emit stateChanged(state_);
        emit currentRowChanged(current_);
    } else if (state_ == DatasetState::Edit) {
        state_ = DatasetState::Browse;
        emit rowChanged(current_);
        emit stateChanged(state_);
    }
}

void LiveQuery::post()
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    // A row is never posted with a box over it still holding refused text.
    runPostChecks(*this);
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    storeMasterRowFirst();
    const bool inserting = state_ == DatasetState::Insert;
    if (beforePost)
        beforePost(*this);
    const QString& sql = inserting ? insertSql_ : editSql_;
    if (readOnly_ || sql.trimmed().isEmpty())
        throw DbError::local(inserting ? kCannotInsert : kCannotEdit);
    // A required value that is missing, or text of blanks only, is refused naming the column as
    // the user sees it.
    for (int c = 0; c < d->columns.size(); ++c) {
        const ColumnDecl dc = decl(d->columns[c].name);
        const QVariant& v = d->pending[c];
        const bool blank = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
        if (dc.required && blank) {
            const QString shown = declaredCaption(dc);
            throw DbError::refusal(QStringLiteral("\"%1\" is a required field").arg(shown.isEmpty() ? d->columns[c].name : shown));
        }
    }
    const bool changed = inserting || d->modified.contains(true);
    if (changed) {
        d->writeIgnored = false;
        if (!runWrite(inserting ? UpdateKind::Insert : UpdateKind::Modify, sql)) {  // skipped by the handler
            cancel();
            return;
        }
        const char* row = nullptr;
        if (!keyColumns_.isEmpty() && !d->writeIgnored)
            row = rereadRow(keyValues(d->pending));
        if (!row)
            row = storePostedValues();
        if (!d->writeIgnored)
            noteEdit(d->posted, inserting ? UpdateKind::Insert : UpdateKind::Modify);
        d->written.erase(d->rows[static_cast<size_t>(current_)]);
        d->written.insert(row);
        if (inserting) {
            d->addedOrRemoved = true;
            ++d->insertedSinceOpen;
        }
        d->rows[static_cast<size_t>(current_)] = row;
        d->calcCache.remove(row);
    }
    // Nothing changed: the row keeps its buffer (and its BLOB ids) as it was read.
    state_ = DatasetState::Browse;
    emit rowChanged(current_);
    emit stateChanged(state_);
    if (afterPost)
        afterPost(*this);
}

const char* LiveQuery::storePostedValues()
{
    // The buffer holds BLOB ids, not contents: an unchanged BLOB keeps the id it was read
    // with, a changed one has no id yet, so its posted content is kept beside the row.
    const char* before = state_ == DatasetState::Edit ? d->rows[static_cast<size_t>(current_)] : nullptr;
    QVariantList values = d->pending;
    QHash<int, QVariant> contents;
    for (int c = 0; c < d->columns.size(); ++c) {
        if (d->columns[c].type != SQL_BLOB && d->columns[c].type != SQL_ARRAY)
            continue;
        values[c] = QVariant();
        if (before && !d->modified.value(c)) {
            if (const QVariant* known = d->blobValue(before, c)) {
                contents.insert(c, *known);
            } else {
                bool isBlob = false;
                const QVariant id = d->store.value(before, c, &isBlob);
                if (isBlob)
                    values[c] = id;
            }
        } else if (!d->pending.value(c).isNull()) {
            contents.insert(c, d->pending.value(c));
        }
    }
    const char* row = d->store.addFromValues(values);
    if (!contents.isEmpty())
        d->blobValues.insert(row, contents);
    return row;
}

void LiveQuery::deleteRow()
{
    if (!isOpen() || current_ < 0)
        return;
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (!canDelete())
        throw DbError::local(kCannotDelete);
    cancelPending();
    if (beforeDelete)
        beforeDelete(*this);
    d->old = rowValues(current_);
    d->pending = d->old;
    if (!runWrite(UpdateKind::Delete, deleteSql_))
        return;
    noteEdit(d->posted, UpdateKind::Delete);
    removeDeletedRow();
}

void LiveQuery::removeDeletedRow()
{
    const int pos = current_;
    d->written.erase(d->rows[static_cast<size_t>(pos)]);
    d->addedOrRemoved = true;
    ++d->deletedSinceOpen;
    d->rows.erase(d->rows.begin() + pos);
    current_ = qMin(pos, rowCount() - 1);
    emit rowRemoved(pos);
    if (afterDelete)
        afterDelete(*this);
    emit currentRowChanged(current_);
    tellAfterScroll();
}

QVariant LiveQuery::writeParamValue(const QString& name) const
{
    int c = -1;
    if (name.startsWith(QLatin1String("OLD_")) && (c = columnIndex(name.mid(4))) >= 0)
        return c < d->columns.size() ? d->old.value(c) : QVariant();
    if ((c = columnIndex(name)) >= 0)
        return c < d->columns.size() ? d->pending.value(c) : d->pendingCalc.value(c - d->columns.size());
    return params_.value(name);
}

void LiveQuery::executeWrite(UpdateKind kind, const QString& statementSql)
{
    const QString sql = withoutComputedWrites(statementSql);
    const PositionalSql p = toPositional(sql);
    std::shared_ptr<Statement> statement = d->writeStatements.value(sql);
    if (!statement || !statement->prepared()) {
        // Kept only once prepared: a statement the server refused is prepared afresh next time.
        auto fresh = std::make_shared<Statement>(*transaction_);
        fresh->prepare(p.sql);
        fresh->setParamNames(p.params);
        d->writeStatements[sql] = statement = fresh;
    }
    QVariantList values;
    for (const QString& name : p.params)
        values << writeParamValue(name);
    if (kind == UpdateKind::Modify || kind == UpdateKind::Delete)
        refuseChangedRow(sql, kind);
    statement->execute(values);
    transaction_->noteDatasetWrite();
    const qlonglong affected = statement->affectedRows();
    statement->close();
    if (kind != UpdateKind::Insert && affected == 0)
        throw DbError::local(QStringLiteral("The record was not found: it was deleted or its key changed by another user"));
}

bool LiveQuery::runWrite(UpdateKind kind, const QString& sql)
{
    // A new row given another key value by onInsertKeyRepeated is written again this often at most.
    constexpr int kKeyRetries = 20;
    int keyRetries = 0;
    for (;;) {
        UpdateConflict conflict;
        std::exception_ptr failure;
        try {
            executeWrite(kind, sql);
            return true;
        } catch (const RowChangedError&) {
            throw;  // reported as it stands: a retry would meet the same saved row
        } catch (const DbError& thrown) {
            // Encoding, length and conversion refusals are the caller's mistakes, not update errors.
            if (thrown.isRefusal() ||
                (thrown.codes().isEmpty() && thrown.text().startsWith(QLatin1String("Cannot transliterate"))))
                throw;
            // Nor is a lost connection: nothing can be read back to compare, and the row was
            // neither changed nor deleted by anyone. It is reported as the network failure it is.
            if (thrown.isConnectionLost() || !isUpdateError(thrown))
                throw;
            if (kind == UpdateKind::Insert && onInsertKeyRepeated && keyRetries < kKeyRetries &&
                (thrown.hasCode(isc_no_dup) || thrown.hasCode(isc_unique_key_violation)) &&
                onInsertKeyRepeated(*this, thrown)) {
                ++keyRetries;
                continue;
            }
            if (ExpectedWriteFailures::active())
                throw;
            const DbError e = rowHeldByRunningTransaction(thrown) ? thrown.heldByRunningTransaction() : thrown;
            failure = std::make_exception_ptr(e);
            conflict.error = &e;
            conflict.codes = e.codes();
            conflict.message = e.message();
            conflict.kind = kind;
            for (const QString& k : keyColumns_) {
                const int c = columnIndex(k);
                const ColumnInfo* info = columnInfo(c);
                conflict.keyColumns << (info && !info->relation.isEmpty() ? info->relation + QLatin1Char('.') + info->field : k);
                conflict.keyValues << d->old.value(c);
            }
            QVariantList current;
            conflict.currentRowPresent = kind == UpdateKind::Insert || keyColumns_.isEmpty() ||
                                         readCurrentImage(keyValues(d->old), current);
            for (int c = 0; c < d->columns.size(); ++c) {
                const ColumnInfo& info = d->columns[c];
                ConflictColumn col;
                col.name = info.relation.isEmpty() ? info.name : info.relation + QLatin1Char('.') + info.field;
                col.computed = decl(info.name).computed || info.relation.isEmpty();
                col.blob = info.type == SQL_BLOB || info.type == SQL_ARRAY;
                col.modified = d->modified.value(c);
                col.oldValue = d->old.value(c);
                col.pendingValue = d->pending.value(c);
                col.currentValue = current.value(c);
                conflict.columns << col;
            }
            conflict.overwriteWarning = kind == UpdateKind::Modify;
            const UpdateAction action = uiHandler().handleUpdateError(conflict, UpdateAction::Fail);
            switch (action) {
            case UpdateAction::Retry: continue;
            case UpdateAction::Abort: throw AbortError();
            case UpdateAction::Skip: return false;
            case UpdateAction::Ignore: d->writeIgnored = true; return true;
            case UpdateAction::Applied: return true;
            case UpdateAction::Fail: std::rethrow_exception(failure);
            }
        }
    }
}

bool LiveQuery::rowHeldByRunningTransaction(const DbError& e)
{
    if (e.isHeldByRunningTransaction())
        return false;  // known already
    if (!e.concurrentTransaction() || keyColumns_.isEmpty())
        return false;
    // Firebird 3 reports a row changed by a running transaction and one changed by a committed
    // one alike. A fresh read-committed transaction that may not wait can lock the row only when
    // its newest version is committed; the lock is undone at once.
    QString relation;
    QStringList conditions;
    QVariantList key;
    for (const QString& k : keyColumns_) {
        const int c = columnIndex(k);
        const ColumnInfo* info = columnInfo(c);
        if (!info || info->relation.isEmpty() || info->field.isEmpty() || (!relation.isEmpty() && relation != info->relation))
            return false;
        relation = info->relation;
        conditions << quoteIdentifier(info->field) + QStringLiteral(" = ?");
        key << d->old.value(c);
    }
    try {
        Transaction probe(transaction_->connection(), Isolation::ReadCommitted);
        selectRow(probe, QStringLiteral("SELECT 1 FROM %1 WHERE %2 WITH LOCK").arg(quoteIdentifier(relation),
                                                                                   conditions.join(QStringLiteral(" AND "))),
                  key);
        probe.rollback();
        return false;
    } catch (const DbError& probeError) {
        return probeError.isConflict();
    }
}

const char* LiveQuery::rereadRow(const QVariantList& key, bool* failed)
{
    if (failed)
        *failed = false;
    try {
        if (!d->rowReader || !d->rowReader->prepared()) {
            const PositionalSql p = toPositional(keyConditionSql(sql_, keyColumns_));
            auto reader = std::make_unique<Statement>(*transaction_);
            reader->prepare(p.sql);
            if (reader->columns().size() != d->columns.size()) {
                if (failed)
                    *failed = true;
                return nullptr;
            }
            d->rowReader = std::move(reader);
            d->rowReaderParams = p.params;
        }
        QVariantList values;
        for (const QString& name : d->rowReaderParams)
            values << (name.startsWith(QLatin1String("ROW_KEY_")) ? key.value(name.mid(8).toInt()) : selectParamValue(name));
        d->rowReader->execute(values);
        const char* row = d->rowReader->fetch() ? d->store.addFromMessage(d->rowReader->rowBuffer().constData()) : nullptr;
        d->rowReader->close();
        return row;
    } catch (const DbError&) {
        if (failed)
            *failed = true;
        return nullptr;  // the select cannot be narrowed by key; keep the posted values
    }
}

bool LiveQuery::readCurrentImage(const QVariantList& key, QVariantList& values)
{
    try {
        Transaction fresh(transaction_->connection(), Isolation::ReadCommitted, true);
        const PositionalSql p = toPositional(keyConditionSql(sql_, keyColumns_));
        Statement reader(fresh);
        reader.prepare(p.sql);
        QVariantList params;
        for (const QString& name : p.params)
            params << (name.startsWith(QLatin1String("ROW_KEY_")) ? key.value(name.mid(8).toInt()) : selectParamValue(name));
        reader.execute(params);
        const bool found = reader.fetch();
        if (found)
            for (int c = 0; c < reader.columns().size(); ++c)
                values << reader.value(c);
        reader.close();
        fresh.commitNoRefresh();
        return found;
    } catch (const DbError&) {
        return true;  // unknown: report the row as present with empty values
    }
}

}  // namespace quarvo::data
