#include "platform/data/LiveQuery.h"

#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQueryImpl.h"

#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/RowStore.h"
#include "platform/data/SqlText.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"
#include "platform/data/TypedNumber.h"
#include "platform/data/UiHandler.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace quarvo::data {

namespace {
QString stripTable(const QString& column)
{
    const QString c = column.trimmed();
    const qsizetype dot = c.lastIndexOf(QLatin1Char('.'));
    QString name = dot >= 0 ? c.mid(dot + 1) : c;
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    return name.toUpper();
}

}  // namespace

QString stripTableName(const QString& column)
{
    return stripTable(column);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return valueText(a) == valueText(b);
}

LiveQuery::LiveQuery(Transaction& transaction, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>()), transaction_(&transaction)
{
    transaction_->attachDataset(this);
    auto rowsChanged = [this] { d->sortedRows = 0; };
    connect(this, &LiveQuery::rowsReset, this, rowsChanged);
    connect(this, &LiveQuery::rowInserted, this, rowsChanged);
    connect(this, &LiveQuery::rowsPrepended, this, rowsChanged);
    connect(this, &LiveQuery::rowRemoved, this, rowsChanged);
    connect(this, &LiveQuery::rowChanged, this, rowsChanged);
}

LiveQuery::~LiveQuery()
{
    d->masterLinkGuard.reset();
    for (const auto& c : d->linkConnections)
        disconnect(c);
    d->select.reset();
    d->rowReader.reset();
    d->writeStatements.clear();
    transaction_->detachDataset(this);
}

void LiveQuery::setTransaction(Transaction& transaction)
{
    if (&transaction == transaction_)
        return;
    close();
    transaction_->detachDataset(this);
    transaction_ = &transaction;
    transaction_->attachDataset(this);
    d->select.reset();
    d->rowReader.reset();
    d->writeStatements.clear();
    prepared_ = false;
}

void LiveQuery::setSql(const QString& select)
{
    sql_ = select;
    prepared_ = false;
}

void LiveQuery::setGeneratorLink(const QString& column, const QString& generator)
{
    generatorColumn_ = column.toUpper();
    generator_ = generator;
}

void LiveQuery::setParam(const QString& name, const QVariant& value)
{
    params_[name.toUpper()] = value;
}

// ---------------------------------------------------------------------------------- links

namespace {
// Connects a callback to "the dataset behind `source` moved or was re-read", following the
// source when it is re-pointed. Every connection uses `context` as its context object, so
// deleting the context drops them all.
QList<QMetaObject::Connection> followSource(QObject* context, DataSource* source, std::function<void()> moved)
{
    QList<QMetaObject::Connection> out;
    auto hook = std::make_shared<QList<QMetaObject::Connection>>();
    auto attach = [context, moved, hook](LiveQuery* ds) {
        for (const auto& c : *hook)
            QObject::disconnect(c);
        hook->clear();
        if (!ds)
            return;
        hook->append(QObject::connect(ds, &LiveQuery::currentRowChanged, context, [moved](int) { moved(); }));
        hook->append(QObject::connect(ds, &LiveQuery::closed, context, [moved] { moved(); }));
    };
    attach(source->dataset());
    out.append(QObject::connect(source, &DataSource::datasetChanged, context,
                                [attach, moved](LiveQuery*, LiveQuery* now) {
                                    attach(now);
                                    moved();
                                }));
    return out;
}
}  // namespace

static QString masterParamName(int i)
{
    return QStringLiteral("MASTER_LINK_%1").arg(i);
}

void LiveQuery::setMasterLink(DataSource* master, const QStringList& links)
{
    master_ = links.isEmpty() ? nullptr : master;
    masterLinks_ = master_ ? links : QStringList();
    prepared_ = false;
    // Drop the previous master link, with every connection it made.
    d->masterLinkGuard.reset();
    if (master_) {
        d->masterLinkGuard = std::make_unique<QObject>();
        followSource(d->masterLinkGuard.get(), master_, [this] {
            if ((isOpen() || d->readFailed) && !(master_ && master_->dataset() && master_->dataset()->controlsDisabled()))
                followMasters([this] { refresh(); });
        });
        followDataset(master_, d->masterLinkGuard.get());
        // An edit of the master's link column (a project chosen for a new line) reads again.
        const auto watchEdits = [this](LiveQuery* master) {
            if (!master)
                return;
            connect(master, &LiveQuery::rowChanged, d->masterLinkGuard.get(), [this, master](int row) {
                if (!isOpen() || !master_ || master_->dataset() != master || row != master->currentRow() ||
                    master->controlsDisabled())
                    return;
                const QVariantList now = currentMasterLinkValues();
                bool same = now.size() == d->masterLinkValues.size();
                for (int i = 0; same && i < now.size(); ++i)
                    same = sameValue(now[i], d->masterLinkValues[i]);
                if (same)
                    return;
                followMasters([this] {
                    postFollowers();  // nothing typed here is dropped by the re-read
                    postPending();
                    refresh();
                });
            });
        };
        watchEdits(master_->dataset());
        connect(master_, &DataSource::datasetChanged, d->masterLinkGuard.get(),
                [watchEdits](LiveQuery*, LiveQuery* now) { watchEdits(now); });
    }
}

void LiveQuery::followMasters(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failed re-read has closed the query already. A refused post of its pending edit
        // stopped the re-read with the rows of the master's previous row still held: they go
        // (the refused edit with them), and the query reads again at the master's next move.
        if (isOpen() && !readForCurrentMasters()) {
            try {
                cancelPending();
            } catch (...) {
                // the edit is dropped with its rows whatever its editors say
            }
            closeUnread();
        } else if (!isOpen() && !controlsDisabled()) {
            // Closed by the failed read while its notifications were held back for the one
            // after positioning: the queries that follow this one learn it now, so that none
            // keeps rows belonging to a row this one no longer has.
            emit currentRowChanged(-1);
        }
        passToExceptionSink(error);
    }
}

bool LiveQuery::readForCurrentMasters() const
{
    if (d->readWithValues.size() != d->selectParams.size())
        return false;
    for (int i = 0; i < d->selectParams.size(); ++i) {
        const QVariant now = selectParamValue(d->selectParams[i]);
        if (!sameValue(now, d->readWithValues[i]) || now.isNull() != d->readWithValues[i].isNull())
            return false;
    }
    return true;
}

void LiveQuery::closeUnread()
{
    releaseCursor();
    d->rows.clear();
    d->store.clear();
    d->calcCache.clear();
    d->blobValues.clear();
    d->readFailed = true;
    becomeClosed();
}

QVariantList LiveQuery::currentMasterLinkValues() const
{
    QVariantList values;
    for (int i = 0; i < masterLinks_.size(); ++i)
        values << selectParamValue(masterParamName(i));
    return values;
}

void LiveQuery::followDataset(DataSource* source, QObject* context)
{
    const auto join = [this](LiveQuery* master) {
        if (master && master != this && !master->d->followers.contains(this))
            master->d->followers.append(this);
    };
    join(source->dataset());
    connect(source, &DataSource::datasetChanged, context, [join](LiveQuery*, LiveQuery* now) { join(now); });
}

bool LiveQuery::follows(const LiveQuery* dataset) const
{
    if (master_ && master_->dataset() == dataset)
        return true;
    for (const ParamLink& link : d->paramLinks)
        if (link.master && link.master->dataset() == dataset)
            return true;
    return false;
}

void LiveQuery::forEachOpenFollower(const std::function<void(LiveQuery&)>& act)
{
    const QList<QPointer<LiveQuery>> followers = d->followers;
    for (const QPointer<LiveQuery>& f : followers)
        if (f && f->follows(this) && f->isOpen())
            act(*f);
}

void LiveQuery::dropUntouchedFollowerRows()
{
    forEachOpenFollower([](LiveQuery& f) {
        f.dropUntouchedFollowerRows();
        f.dropUntouchedNewRow();
    });
}

void LiveQuery::postFollowers()
{
    forEachOpenFollower([](LiveQuery& f) { f.postPending(); });  // its own followers first
}

namespace {
std::vector<LiveQuery::EditorHook>& editorHooks()
{
    static std::vector<LiveQuery::EditorHook> hooks;
    return hooks;
}
}  // namespace

void LiveQuery::addEditorHook(EditorHook hook)
{
    editorHooks().push_back(std::move(hook));
}

namespace {
LiveQuery* queryOfRunningHooks = nullptr;
}  // namespace

void LiveQuery::runEditorHooks(EditorAction action)
{
    // An editor writing its value may start an edit, which must not ask the editors again.
    if (queryOfRunningHooks)
        return;
    queryOfRunningHooks = this;
    struct Done {
        ~Done() { queryOfRunningHooks = nullptr; }
    } done;
    for (const EditorHook& hook : editorHooks())
        hook(*this, action);
}

const LiveQuery* LiveQuery::editorsBeingSettledFor()
{
    return queryOfRunningHooks;
}

void LiveQuery::postPending()
{
    if (!isOpen())
        return;
    writeEditors();
    postFollowers();
    if (dropUntouchedNewRow())
        return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        post();
}

void LiveQuery::cancelPending()
{
    runEditorHooks(EditorAction::Discard);
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        cancel();
}

void LiveQuery::setParamLink(DataSource* master, const QString& param, const QString& masterColumn)
{
    d->paramLinks.append({master, param.toUpper(), masterColumn.toUpper()});
    d->linkConnections += followSource(this, master, [this, master] {
        if ((isOpen() || d->readFailed) && !(master->dataset() && master->dataset()->controlsDisabled()))
            followMasters([this] { refresh(); });
    });
    followDataset(master, this);
}

void LiveQuery::setLookup(DataSource* keySource, const QString& sourceColumn, const QString& lookupKeyColumn,
                          const QString& displayColumn)
{
    keySource_ = keySource;
    lookupSourceColumn_ = sourceColumn.toUpper();
    lookupKeyColumn_ = lookupKeyColumn.toUpper();
    lookupDisplayColumn_ = displayColumn.toUpper();
    auto follow = [this] { followMasters([this] { followLookupKey(); }); };
    d->linkConnections += followSource(this, keySource, follow);
    if (keySource->dataset())
        d->linkConnections.append(connect(keySource->dataset(), &LiveQuery::rowChanged, this, [follow](int) { follow(); }));
}

void LiveQuery::followLookupKey()
{
    LiveQuery* source = keySource_ ? keySource_->dataset() : nullptr;
    if (!isOpen() || !source || !source->isOpen())
        return;
    const QVariant key = source->value(lookupSourceColumn_);
    const int keyColumn = columnIndex(lookupKeyColumn_);
    if (key.isNull() || keyColumn < 0 || (current_ >= 0 && sameValue(value(current_, keyColumn), key)))
        return;
    locate({lookupKeyColumn_}, {key});
}

void LiveQuery::choose(int row)
{
    if (!keySource_ || !keySource_->dataset())
        throw DbError::local(QStringLiteral("The lookup has no key source"));
    moveTo(row);
    keySource_->dataset()->setValue(lookupSourceColumn_, value(lookupKeyColumn_));
}

QVariant LiveQuery::lookupDisplayValue() const
{
    if (!keySource_ || !keySource_->dataset() || lookupDisplayColumn_.isEmpty())
        return {};
    const QVariant key = keySource_->dataset()->value(lookupSourceColumn_);
    const int keyCol = columnIndex(lookupKeyColumn_);
    const int showCol = columnIndex(lookupDisplayColumn_);
    if (key.isNull() || keyCol < 0 || showCol < 0)
        return {};
    for (int r = 0; r < rowCount(); ++r)
        if (sameValue(value(r, keyCol), key))
            return value(r, showCol);
    return {};
}

// --------------------------------------------------------------------------------- orders

bool LiveQuery::setOrdering(const QString& column, bool descending)
{
    for (const OrderItem& item : orderItems_) {
        if (item.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        orderingColumn_ = item.column;
        orderingDescending_ = descending;
        prepared_ = false;
        if (isOpen()) {
            const bool keep = keepPosition_;
            keepPosition_ = true;
            refresh();
            keepPosition_ = keep;
        }
        return true;
    }
    return false;
}

void LiveQuery::clearOrdering()
{
    orderingColumn_.clear();
    orderingDescending_ = false;
    prepared_ = false;
    if (isOpen())
        refresh();
}

// -------------------------------------------------------------------------------- columns

void LiveQuery::declare(const ColumnDecl& decl)
{
    ColumnDecl c = decl;
    c.name = c.name.toUpper();
    decls_[c.name] = c;
    if (c.calculated && !d->calculated.contains(c.name))
        d->calculated.append(c.name);
}

void LiveQuery::declareFlags(const QStringList& columns, const QVariant& checked, const QVariant& unchecked)
{
    for (const QString& name : columns) {
        ColumnDecl c = decl(name);
        c.flag = true;
        c.checkedValue = checked;
        c.uncheckedValue = unchecked;
        declare(c);
    }
}

ColumnDecl LiveQuery::decl(const QString& column) const
{
    const QString key = stripTable(column);
    auto it = decls_.find(key);
    if (it != decls_.end())
        return *it;
    ColumnDecl c;
    c.name = key;
    return c;
}

int LiveQuery::columnCount() const
{
    return d->columns.size() + d->calculated.size();
}

QString LiveQuery::columnName(int column) const
{
    if (column < d->columns.size())
        return d->columns[column].name;
    return d->calculated.value(column - d->columns.size());
}

int LiveQuery::columnIndex(const QString& name) const
{
    const QString key = stripTable(name);
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].name == key)
            return i;
    const int c = static_cast<int>(d->calculated.indexOf(key));
    return c < 0 ? -1 : d->columns.size() + c;
}

const ColumnInfo* LiveQuery::columnInfo(int column) const
{
    return column >= 0 && column < d->columns.size() ? &d->columns[column] : nullptr;
}

// -------------------------------------------------------------------------- preparation

namespace {
QString orderText(const LiveQuery& q)
{
    for (const OrderItem& item : q.orderItems())
        if (!q.orderingColumn().isEmpty() && item.column.compare(q.orderingColumn(), Qt::CaseInsensitive) == 0)
            return q.orderingDescending()
                       ? (item.descending.isEmpty() ? descendingOrder(item.ascending) : item.descending)
                       : item.ascending;
    return q.defaultOrder();
}
}  // namespace

// The master link becomes conditions on parameters named after the link, bound at each open.
void LiveQuery::open()
{
    if (isOpen())
        return;
    try {
        openRows();
    } catch (...) {
        // Closed, and says so, rather than left with no rows, a broken cursor and a stale row.
        closeUnread();
        throw;
    }
    d->readFailed = false;
    current_ = rowCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = current_ < 0;
    if (afterOpen)
        afterOpen(*this);
    tellScrolled();
}

void LiveQuery::openRows()
{
    if (!prepared_ || !d->select || !d->select->prepared()) {
        // The handler runs first, so that a master link it changes is the one joined in; the
        // master link's conditions still come first.
        conditions_.clear();
        if (onPrepareSql)
            onPrepareSql(*this);
        QStringList linkConditions;
        for (int i = 0; i < masterLinks_.size(); ++i) {
            const QString detail = masterLinks_[i].section(QLatin1Char('='), 0, 0).trimmed();
            linkConditions.append(detail + QStringLiteral(" = :") + masterParamName(i));
        }
        conditions_ = linkConditions + conditions_;
        preparedSql_ = replaceOrderBy(addConditions(sql_, conditions_), orderText(*this));
        const PositionalSql p = toPositional(preparedSql_);
        auto statement = std::make_unique<Statement>(*transaction_);
        statement->prepare(p.sql);
        d->select = std::move(statement);
        d->selectParams = p.params;
        d->columns = d->select->columns();
        for (ColumnInfo& c : d->columns)
            c.name = c.name.toUpper();
        d->rowReader.reset();
        d->resumeSelect.reset();
        d->orderChecked = false;
        prepared_ = true;
    }
    QVariantList values;
    for (const QString& name : d->selectParams)
        values << selectParamValue(name);
    d->masterLinkValues = currentMasterLinkValues();
    d->readWithValues = values;
    d->store.reset(d->columns);
    d->rows.clear();
    d->calcCache.clear();
    d->blobValues.clear();
    d->select->execute(values);
    d->fetching = d->select.get();
    d->seekSelect.reset();
    d->fetchConditions.clear();
    d->fetchParams.clear();
    d->tailConditions.clear();
    d->headMissing = false;
    d->cursorOpen = true;
    d->serverRows = 0;
    d->cursorCut = false;
    d->resumeFrom = -1;
    d->resumeSkip.clear();
    d->written.clear();
    d->addedOrRemoved = false;
    d->insertedSinceOpen = d->deletedSinceOpen = 0;
    abortFetch_ = false;
    state_ = DatasetState::Browse;
    current_ = -1;
    if (fetchAllOnOpen_)
        fetchAll();
    else
        fetchMore();
    emit opened();
    emit rowsReset();
    emit stateChanged(state_);
}

QVariant LiveQuery::selectParamValue(const QString& name) const
{
    for (const ParamLink& link : d->paramLinks)
        if (link.param == name && link.master && link.master->dataset()) {
            LiveQuery* m = link.master->dataset();
            return m->isOpen() && m->currentRow() >= 0 ? m->value(link.masterColumn) : QVariant();
        }
    if (name.startsWith(QLatin1String("MASTER_LINK_"))) {
        const int i = name.mid(12).toInt();
        LiveQuery* m = master_ ? master_->dataset() : nullptr;
        const QString masterColumn = stripTable(masterLinks_.value(i).section(QLatin1Char('='), 1));
        return m && m->isOpen() && m->currentRow() >= 0 ? m->value(masterColumn) : QVariant();
    }
    return params_.value(name);
}

void LiveQuery::releaseCursor()
{
    // A cursor still to be resumed past the rows held is cut as an open one is: the rows after
    // them stay to be read.
    if (d->cursorOpen || d->resumeFrom >= 0)
        d->cursorCut = true;
    if (d->select)
        d->select->close();
    if (d->seekSelect)
        d->seekSelect->close();
    if (d->resumeSelect)
        d->resumeSelect->close();
    d->cursorOpen = false;
    d->resumeFrom = -1;
}

QString LiveQuery::rowKeyText(const char* row) const
{
    QString text;
    for (const QString& k : keyColumns_) {
        const int c = columnIndex(k);
        const QVariant v = c >= 0 && c < d->columns.size() ? d->store.value(row, c) : QVariant();
        text += (v.isNull() ? QStringLiteral("\\N") : valueText(v)) + QLatin1Char('\x1f');
    }
    return text;
}

void LiveQuery::refreshKeepingRows(bool committed)
{
    if (!isOpen())
        return;
    if (keyColumns_.isEmpty() || (!committed && d->addedOrRemoved)) {
        refresh();
        return;
    }
    cancelPending();
    // The rows to read again, from the last so that dropping one leaves the others' places.
    std::vector<int> reread;
    if (d->written.size() <= 16) {
        // A few rows written: a search by address for each costs far less than a hash lookup
        // for every row held.
        for (const char* row : d->written) {
            const auto it = std::find(d->rows.begin(), d->rows.end(), row);
            if (it != d->rows.end())
                reread.push_back(static_cast<int>(it - d->rows.begin()));
        }
    } else {
        for (int r = 0; r < rowCount(); ++r)
            if (d->rows[static_cast<size_t>(r)] && d->written.count(d->rows[static_cast<size_t>(r)]))
                reread.push_back(r);
    }
    if (current_ >= 0 && std::find(reread.begin(), reread.end(), current_) == reread.end())
        reread.push_back(current_);
    std::sort(reread.begin(), reread.end(), std::greater<int>());
    const int before = current_;
    bool currentGone = false;
    for (const int r : reread) {
        const char* old = d->rows[static_cast<size_t>(r)];
        QVariantList key;
        for (const QString& k : keyColumns_)
            key << d->store.value(old, columnIndex(k));
        bool failed = false;
        const char* row = rereadRow(key, &failed);
        if (failed) {
            refresh();
            return;
        }
        d->calcCache.remove(old);
        d->blobValues.remove(old);
        if (row) {
            d->rows[static_cast<size_t>(r)] = row;
            emit rowChanged(r);
        } else {
            // Gone since it was read (deleted by another user, or an insert rolled back).
            d->rows.erase(d->rows.begin() + r);
            currentGone = currentGone || r == current_;
            if (current_ > r || current_ >= rowCount())
                --current_;
            emit rowRemoved(r);
        }
    }
    d->written.clear();
    d->addedOrRemoved = false;
    if (d->cursorCut) {
        d->cursorCut = false;
        d->resumeFrom = d->serverRows;
    }
    if (keySource_)
        followLookupKey();
    if (current_ < 0)
        bof_ = eof_ = true;
    if (current_ != before || currentGone)
        tellScrolled();
}

void LiveQuery::resumeCursor()
{
    // Rows inserted or deleted since the select ran move the rest by as many: resume that much
    // earlier and skip the rows already held.
    const int moved = d->insertedSinceOpen + d->deletedSinceOpen;
    const qint64 skip = qMax<qint64>(0, d->resumeFrom - moved);
    d->resumeFrom = -1;
    d->resumeSkip.clear();
    if (moved > 0)
        for (const char* row : d->rows)
            if (row)
                d->resumeSkip.insert(rowKeyText(row));
    // The statement the rows came from: the select, or the select narrowed to the rows from a
    // found row's group on.
    const PositionalSql from = toPositional(d->fetchConditions.isEmpty() ? preparedSql_
                                                                         : addConditions(preparedSql_, d->fetchConditions));
    QVariantList values = paramValues(from.params, d->fetchParams);
    if (!d->resumeSelect || !d->resumeSelect->prepared()) {
        d->resumeSelect.reset();
        auto resumed = std::make_unique<Statement>(*transaction_);
        try {
            resumed->prepare(from.sql + QStringLiteral(" OFFSET ? ROWS"));
            d->resumeSelect = std::move(resumed);
        } catch (const DbError&) {
            // A select that takes no OFFSET (it has its own ROWS or FIRST): read from its start
            // and pass over the rows already held.
        }
    }
    if (d->resumeSelect) {
        values << skip;
        d->resumeSelect->execute(values);
        d->fetching = d->resumeSelect.get();
        d->serverRows = skip;
    } else {
        Statement* again = d->seekSelect ? d->seekSelect.get() : d->select.get();
        again->execute(values);
        d->fetching = again;
        d->serverRows = 0;
        for (; d->serverRows < skip && again->fetch(); ++d->serverRows) {
        }
    }
    d->cursorOpen = true;
    d->insertedSinceOpen = d->deletedSinceOpen = 0;
}

void LiveQuery::close()
{
    if (!isOpen()) {
        d->readFailed = false;  // closed on purpose: no longer follows its master
        return;
    }
    // What was typed is stored before the rows go; a refusal leaves the query open. A new row
    // nobody has begun goes with them.
    dropUntouchedNewRow();
    postPending();
    if (beforeClose)
        beforeClose(*this);
    releaseCursor();
    d->readFailed = false;
    d->rows.clear();
    d->rows.shrink_to_fit();
    d->store.clear();
    d->calcCache.clear();
    d->blobValues.clear();
    d->progress.reset();
    becomeClosed();
}

void LiveQuery::becomeClosed()
{
    state_ = DatasetState::Inactive;
    current_ = -1;
    bof_ = eof_ = true;
    emit closed();
    emit rowsReset();
    emit stateChanged(state_);
    emit currentRowChanged(-1);
}

void LiveQuery::refresh()
{
    if (!isOpen()) {
        open();
        return;
    }
    // A re-read never drops an edit: it is stored first, and a refusal stops the re-read.
    postPending();
    const QString mark = keepPosition_ ? bookmark() : QString();
    // Re-read without the close events: the query stays open for its users.
    releaseCursor();
    d->rows.clear();
    d->store.clear();
    d->calcCache.clear();
    d->blobValues.clear();
    state_ = DatasetState::Inactive;
    const int disabled = controlsDisabled_;
    controlsDisabled_ = 1;  // one scroll notification, after positioning
    try {
        open();  // a failure leaves the query closed
    } catch (...) {
        controlsDisabled_ = disabled;
        throw;
    }
    if (!mark.isEmpty())
        gotoBookmark(mark);
    if (keySource_)
        followLookupKey();
    controlsDisabled_ = disabled;
    tellScrolled();
}

// ---------------------------------------------------------------------------------- fetch

bool LiveQuery::canFetchMore() const
{
    return d->cursorOpen || d->resumeFrom >= 0;
}

int LiveQuery::fetchMore(int rows)
{
    if (!d->cursorOpen && d->resumeFrom >= 0 && isOpen())
        resumeCursor();
    if (!d->cursorOpen)
        return 0;
    const int want = rows > 0 ? rows : fetchBlock_;
    const int first = rowCount();
    int added = 0;
    while (added < want) {
        if (!d->fetching->fetch()) {
            if (!d->tailConditions.isEmpty()) {
                // The rows from a found row on end with the rows that have no value to sort by.
                d->fetchConditions = d->tailConditions;
                d->tailConditions.clear();
                d->resumeSelect.reset();
                d->seekSelect = narrowedSelect(d->fetchConditions, d->fetchParams, RowOrder::Listed);
                d->fetching = d->seekSelect.get();
                d->serverRows = 0;
                continue;
            }
            d->cursorOpen = false;
            break;
        }
        ++d->serverRows;
        const char* row = d->store.addFromMessage(d->fetching->rowBuffer().constData());
        if (!d->resumeSkip.isEmpty() && d->resumeSkip.contains(rowKeyText(row)))
            continue;
        if (onFilterRecord) {
            d->contextRow = row;
            d->inContext = true;
            bool accept = true;
            try {
                accept = onFilterRecord(*this);
            } catch (...) {
                d->inContext = false;
                throw;
            }
            d->inContext = false;
            if (!accept)
                continue;
        }
        d->rows.push_back(row);
        ++added;
    }
    if (added > 0 && state_ != DatasetState::Inactive)
        emit rowsAppended(first, first + added - 1);
    return added;
}

void LiveQuery::fetchAll()
{
    QElapsedTimer timer;
    timer.start();
    abortFetch_ = false;
    while (canFetchMore() && !abortFetch_) {
        fetchMore(qMax(fetchBlock_, 1000));
        if (fetchProgressEnabled_ && d->cursorOpen && timer.elapsed() > 1000) {
            if (!d->progress) {
                d->progress = uiHandler().makeFetch(this);
                if (d->progress) {
                    d->progress->setCaption(callbackCaption_);
                    d->progress->setDatasetToAbort(this);
                    d->progress->setWindowStateNormal();
                }
            }
            if (d->progress) {
                d->progress->setRowNum(rowCount());
                d->progress->setVisible(true);
            }
            uiHandler().processMessages();
        }
    }
    if (d->progress) {
        d->progress->setVisible(false);
        d->progress->setDatasetToAbort(nullptr);
    }
    if (abortFetch_)
        releaseCursor();
}

qint64 LiveQuery::bufferBytes() const
{
    return d->store.bytes() + static_cast<qint64>(d->rows.capacity() * sizeof(const char*));
}

// ----------------------------------------------------------------------------------- rows

int LiveQuery::rowCount() const
{
    return static_cast<int>(d->rows.size());
}

bool LiveQuery::moveTo(int row)
{
    if (!isOpen())
        return false;
    // Above the first held row: the rows before it are read first.
    while (row < 0 && d->headMissing) {
        const int added = fetchBefore(qMax(fetchBlock_, -row));
        if (added == 0)
            break;
        row += added;
    }
    while (row >= rowCount() && canFetchMore())
        if (fetchMore() == 0 && !canFetchMore())
            break;
    if (rowCount() == 0) {
        bof_ = eof_ = true;
        return false;
    }
    bof_ = row < 0;
    eof_ = row >= rowCount();
    int target = qBound(0, row, rowCount() - 1);
    if (target == current_)
        return !bof_ && !eof_;
    // The rows that follow this one are read again after the move: their edits are posted
    // first, and a refused post keeps this query where it is. A new row nobody has begun, here
    // or in a following list, is given up as Escape gives it up: a move never stores it blank.
    dropUntouchedFollowerRows();
    postFollowers();
    if (const auto dropped = dropUntouchedNewRow()) {
        if (target > dropped->position)
            --target;
        if (target == current_)
            return !bof_ && !eof_;
    }
    postPending();
    current_ = target;
    tellScrolled();
    return !bof_ && !eof_;
}

void LiveQuery::first()
{
    if (isOpen() && d->headMissing)
        reopenFromStart();
    moveTo(0);
    bof_ = true;
}

void LiveQuery::next()
{
    moveTo(current_ + 1);
}

void LiveQuery::prior()
{
    moveTo(current_ - 1);
}

void LiveQuery::last()
{
    fetchAll();
    moveTo(rowCount() - 1);
    eof_ = true;
}

namespace {
// Fetches until `row` is buffered or the cursor is done. A block may add no row while more
// remain (the record filter hid them all), so the loop asks the cursor, not the count.
bool fetchUpTo(LiveQuery& q, int row)
{
    // Scans fetch in large blocks: each block is one notification to the views.
    while (row >= q.rowCount() && q.canFetchMore())
        q.fetchMore(qMax(q.fetchBlock(), 1000));
    return row < q.rowCount();
}
}  // namespace

bool LiveQuery::moveToMatchInRowsToCome(const std::function<bool(int)>& matches)
{
    // Rows not yet searched: those still to fetch, or every row when the list is held from a
    // found row (the rows before it were never read).
    int from = rowCount();
    if (d->headMissing) {
        reopenFromStart();
        from = 0;
    }
    for (int r = from;; ++r) {
        if (!fetchUpTo(*this, r))
            return false;
        if (matches(r)) {
            moveTo(r);
            return true;
        }
    }
}

bool LiveQuery::rowIsPlain(int row) const
{
    const char* data = d->rows[static_cast<size_t>(row)];
    const bool editing = (state_ == DatasetState::Edit || state_ == DatasetState::Insert) && row == current_;
    return data && !editing && !d->blobValues.contains(data);
}

bool LiveQuery::locate(const QStringList& columns, const QVariantList& values)
{
    if (!isOpen())
        return false;
    QVector<int> idx;
    for (const QString& c : columns) {
        const int i = columnIndex(c);
        if (i < 0)
            throw DbError::local(QStringLiteral("Field %1 not found").arg(c));
        idx << i;
    }
    const auto matches = rowHolds(idx, values);
    // The rows held first. When the list is held from a found row, an earlier row holding the
    // same values may sit before the held ones; only a key names one row.
    if (!d->headMissing || columns == keyColumns_)
        for (int r = 0; r < rowCount(); ++r)
            if (matches(r)) {
                moveTo(r);
                return true;
            }
    if (!canFetchMore() && !d->headMissing)
        return false;
    bool found = false;
    if (seek(idx, values, found))
        return found;
    return moveToMatchInRowsToCome(matches);
}

int LiveQuery::searchSortedRows(int column, const QByteArray& prefix)
{
    if (d->sortedColumn != column) {
        d->sortedColumn = column;
        d->sortedRows = 0;
    }
    const int rows = rowCount();
    if (d->sortedRows < 0 || rows == 0)
        return -2;
    // Extend the check over the rows fetched since the last search.
    for (int r = qMax(d->sortedRows, 1); r < rows; ++r)
        if (!d->rows[static_cast<size_t>(r - 1)] || !d->rows[static_cast<size_t>(r)]
            || !d->blobValues.isEmpty()
            || d->store.compareTextFolded(d->rows[static_cast<size_t>(r - 1)], d->rows[static_cast<size_t>(r)], column) > 0) {
            d->sortedRows = -1;
            return -2;
        }
    d->sortedRows = rows;
    const auto first = std::partition_point(d->rows.begin(), d->rows.end(), [this, column, &prefix](const char* row) {
        return d->store.textBefore(row, column, prefix);
    });
    if (first != d->rows.end() && d->store.textStartsWith(*first, column, prefix))
        return static_cast<int>(first - d->rows.begin());
    return -1;
}

QString LiveQuery::searchedColumn() const
{
    if (!searchColumn_.isEmpty())
        return searchColumn_;
    if (!orderingColumn_.isEmpty())
        return orderingColumn_;
    const QString order = defaultOrder_.trimmed();
    if (order.isEmpty())
        return {};
    for (const OrderItem& item : orderItems_)
        if (item.ascending.trimmed().compare(order, Qt::CaseInsensitive) == 0)
            return item.column.toUpper();
    // The first term of the default order, without its direction.
    const QString first = order.section(QLatin1Char(','), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0);
    bool isPosition = false;
    const int position = first.toInt(&isPosition);
    if (isPosition)
        return position >= 1 && position <= columnCount() ? columnName(position - 1) : QString();
    return columnIndex(first) >= 0 ? stripTable(first) : QString();
}

bool LiveQuery::incrementalSearch(const QString& text, int rowsShown)
{
    if (!isOpen() || text.isEmpty())
        return false;
    const QString column = searchedColumn();
    if (column.isEmpty())
        return false;
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError::local(QStringLiteral("Field %1 not found").arg(column));
    // Text columns are compared in their stored form (Latin-1, folded case) without decoding.
    const ColumnInfo* info = columnInfo(c);
    const bool textColumn = info && (info->type == SQL_TEXT || info->type == SQL_VARYING);
    bool latin1 = true;
    for (const QChar ch : text)
        latin1 = latin1 && ch.unicode() < 256;
    const QByteArray prefix = latin1 ? text.toLatin1() : QByteArray();
    const auto matches = [&](int r) {
        if (textColumn && latin1 && rowIsPlain(r))
            return d->store.textStartsWith(d->rows[static_cast<size_t>(r)], c, prefix);
        const QVariant v = value(r, c);
        return !v.isNull() && v.toString().startsWith(text, Qt::CaseInsensitive);
    };
    // The held rows answer when they start the list; rows held from a found row may have a
    // match before them.
    if (!d->headMissing) {
        int from = 0;
        if (textColumn && latin1 && state_ == DatasetState::Browse) {
            // Rows in ascending order of the column (as a title order leaves them) are halved.
            const int found = searchSortedRows(c, prefix);
            if (found >= 0) {
                moveTo(found);
                return true;
            }
            if (found == -1)
                from = rowCount();  // none of the buffered rows matches: only rows to come may
        }
        for (int r = from; r < rowCount(); ++r)
            if (matches(r)) {
                moveTo(r);
                return true;
            }
        if (!canFetchMore())
            return false;
    }
    bool found = false;
    if (searchOnServer(c, text, matches, rowsShown, found))
        return found;
    return moveToMatchInRowsToCome(matches);
}

// --------------------------------------------------------------------------------- values

QVariant LiveQuery::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const bool editing = (state_ == DatasetState::Edit || state_ == DatasetState::Insert) && row == current_;
    const char* data = d->rows[static_cast<size_t>(row)];
    if (column >= d->columns.size()) {
        const int c = column - d->columns.size();
        if (editing)
            return d->pendingCalc.value(c);
        auto it = d->calcCache.constFind(data);
        if (it == d->calcCache.constEnd()) {
            QVariantList calc(d->calculated.size());
            if (onCalculateFields) {
                auto* self = const_cast<LiveQuery*>(this);
                self->d->contextRow = data;
                self->d->inContext = true;
                self->d->calcTarget = &calc;
                try {
                    onCalculateFields(*self);
                } catch (...) {
                }
                self->d->inContext = false;
                self->d->calcTarget = nullptr;
            }
            it = const_cast<LiveQuery*>(this)->d->calcCache.insert(data, calc);
        }
        return it->value(c);
    }
    if (editing)
        return d->pending.value(column);
    return storedValue(data, column);
}

QVariant LiveQuery::storedValue(const char* data, int column) const
{
    if (const QVariant* known = d->blobValue(data, column))
        return *known;
    bool isBlob = false;
    QVariant v = d->store.value(data, column, &isBlob);
    if (isBlob) {
        const QByteArray bytes = d->select->readBlob(reinterpret_cast<const unsigned char*>(v.toByteArray().constData()));
        return d->columns[column].subType == 1 ? QVariant(QString::fromLatin1(bytes)) : QVariant(bytes);
    }
    return v;
}

QVariant LiveQuery::value(const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError::local(QStringLiteral("Field %1 not found").arg(column));
    if (d->inContext) {
        if (c >= d->columns.size())
            return d->calcTarget ? d->calcTarget->value(c - d->columns.size()) : QVariant();
        if (d->contextRow == nullptr)
            return d->pending.value(c);
        if (const QVariant* known = d->blobValue(d->contextRow, c))
            return *known;
        bool isBlob = false;
        QVariant v = d->store.value(d->contextRow, c, &isBlob);
        if (isBlob)
            v = d->select->readBlob(reinterpret_cast<const unsigned char*>(v.toByteArray().constData()));
        return v;
    }
    return value(current_, c);
}

QVariant LiveQuery::oldValue(const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError::local(QStringLiteral("Field %1 not found").arg(column));
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return d->old.value(c);
    return value(current_, c);
}

void LiveQuery::setCalculated(const QString& column, const QVariant& value)
{
    const int c = static_cast<int>(d->calculated.indexOf(column.toUpper()));
    if (c < 0)
        throw DbError::local(QStringLiteral("Field %1 is not a calculated field").arg(column));
    if (d->calcTarget)
        (*d->calcTarget)[c] = value;
}

QString plainCaption(const QString& caption)
{
    QString s = caption;
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    s = s.trimmed();
    while (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.trimmed();
}

QString declaredCaption(const ColumnDecl& decl)
{
    return plainCaption(!decl.title.isEmpty() ? decl.title : decl.editLabel);
}

namespace {
// The text in the database's encoding; a character it cannot hold is refused naming it and the
// box or title the user typed into.
QByteArray latin1For(const QString& text, const QString& columnName)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF) {
            // A character beyond the first 65536 is two code units; it is named whole.
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            throw DbError::refusal(
                QStringLiteral("The character '%1' cannot be stored in %2.").arg(text.mid(i, units), columnName));
        }
    return text.toLatin1();
}

QString boundText(double x)
{
    return QString::number(x, 'g', 15);
}

// The range a number of the column may take: its type's, narrowed by its declaration.
struct NumberRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool aboveLow = false;
};

NumberRange allowedRange(const ColumnInfo& c, const ColumnDecl& dc)
{
    NumberRange r;
    const double unit = std::pow(10.0, -c.scale);  // stored integer per unit of the value
    switch (c.type) {
    case SQL_SHORT:
        r = {std::numeric_limits<qint16>::min() / unit, std::numeric_limits<qint16>::max() / unit};
        break;
    case SQL_LONG:
        r = {std::numeric_limits<qint32>::min() / unit, std::numeric_limits<qint32>::max() / unit};
        break;
    case SQL_INT64:
        r = {double(std::numeric_limits<qint64>::min()) / unit, double(std::numeric_limits<qint64>::max()) / unit};
        break;
    case SQL_FLOAT:
        r = {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
        break;
    default:
        break;
    }
    if (dc.minimum && *dc.minimum >= r.low) {
        r.low = *dc.minimum;
        r.aboveLow = dc.aboveMinimum;
    }
    if (dc.maximum && *dc.maximum < r.high)
        r.high = *dc.maximum;
    return r;
}

// Refuses a number outside the column's range, saying what the range is.
void checkRange(double x, const QString& typed, const NumberRange& r, const QString& name)
{
    const bool tooLow = r.aboveLow ? x <= r.low : x < r.low;
    if (!tooLow && x <= r.high)
        return;
    QStringList limits;
    if (std::isfinite(r.low))
        limits << (r.aboveLow ? QStringLiteral("more than %1") : QStringLiteral("at least %1")).arg(boundText(r.low));
    if (std::isfinite(r.high))
        limits << QStringLiteral("at most %1").arg(boundText(r.high));
    throw DbError::refusal(
        QStringLiteral("'%1' is out of range for %2: it must be %3").arg(typed, name, limits.join(QStringLiteral(" and "))));
}

bool isInteger(const ColumnInfo& c)
{
    return (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64) && c.scale == 0;
}

// How many decimals a typed number may have: a scaled column holds its scale; a floating
// column (sizes in millimetres, masses) takes two, or as many as its display format shows
// when that is more.
int allowedDecimals(const ColumnInfo& c, const ColumnDecl& dc)
{
    if (c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64)
        return -c.scale;
    return std::max(2, formatDecimals(dc.displayFormat));
}

// A number typed as text, read whole: stored as that number, or refused quoting the text. More
// decimals than the column holds are refused, never cut or rounded.
QVariant typedNumber(const ColumnInfo& c, const ColumnDecl& dc, const QString& text, const QString& name)
{
    const std::optional<TypedNumber> n = readTypedNumber(text);
    const QString typed = text.trimmed();
    if (isInteger(c)) {
        if (!n || n->decimals > 0)
            throw DbError::refusal(QStringLiteral("'%1' is not a valid integer value for %2").arg(typed, name));
        bool ok = false;
        const qlonglong whole = n->whole.toLongLong(&ok);
        // Digits beyond what 64 bits hold: a number out of range, not a typing slip.
        checkRange(ok ? double(whole) : n->value, typed, allowedRange(c, dc), name);
        return whole;
    }
    if (!n || !std::isfinite(n->value))
        throw DbError::refusal(QStringLiteral("'%1' is not a valid floating point value for %2").arg(typed, name));
    const int places = allowedDecimals(c, dc);
    if (n->decimals > places)
        throw DbError::refusal(QStringLiteral("'%1' has too many decimals for %2: it takes at most %3")
                                   .arg(typed, name,
                                        places == 1 ? QStringLiteral("1 decimal") : QStringLiteral("%1 decimals").arg(places)));
    checkRange(n->value, typed, allowedRange(c, dc), name);
    return n->value;
}

// A number the program sets (not typed by the user): brought to the column's type and bounds.
// A refusal quotes text as it was given and a number in plain digits.
QVariant givenNumber(const ColumnInfo& c, const ColumnDecl& dc, const QVariant& v, const QString& name)
{
    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString given = isText ? v.toString().trimmed() : QString();
    bool ok = true;
    if (isInteger(c)) {
        const qlonglong n = isText ? given.toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok)
            throw DbError::refusal(QStringLiteral("'%1' is not a valid integer value for %2").arg(v.toString(), name));
        checkRange(double(n), isText ? given : QString::number(n), allowedRange(c, dc), name);
        return n;
    }
    const double x = isText ? given.toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        throw DbError::refusal(QStringLiteral("'%1' is not a valid floating point value for %2").arg(v.toString(), name));
    checkRange(x, isText ? given : plainNumberText(x), allowedRange(c, dc), name);
    return x;
}

// Brings a value to the column's type, refusing what cannot be converted or encoded and a
// number outside what the column's type and the bounds of `dc` allow. Text the user `typed` into
// a number column is read whole in the program's number format.
QVariant coerce(const ColumnInfo& c, const ColumnDecl& dc, const QVariant& v, const QString& name, bool typed)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const bool fromText = v.metaType().id() == QMetaType::QString;
    const QString text = fromText ? v.toString() : QString();
    if (fromText && text.trimmed().isEmpty() && c.type != SQL_TEXT && c.type != SQL_VARYING && c.type != SQL_BLOB)
        return QVariant();
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString s = v.toString();
        const QByteArray bytes = latin1For(s, name);
        if (bytes.size() > static_cast<qsizetype>(c.length))
            throw DbError::refusal(QStringLiteral("The text for %1 is longer than %2 characters").arg(name).arg(c.length));
        return s;
    }
    case SQL_BLOB:
        if (c.subType == 1) {
            latin1For(v.toString(), name);
            return v.toString();
        }
        return v.toByteArray();
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return fromText && typed ? typedNumber(c, dc, text, name) : givenNumber(c, dc, v, name);
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        QDateTime dt;
        if (v.metaType().id() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.metaType().id() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else {
            for (const QString& f : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                     QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("dd.MM.yyyy"),
                                     QStringLiteral("dd.MM.yy"), QStringLiteral("dd/MM/yyyy")}) {
                dt = QDateTime::fromString(text.trimmed(), f);
                if (dt.isValid())
                    break;
            }
            if (!dt.isValid())
                dt = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        }
        if (!dt.isValid())
            throw DbError::local(QStringLiteral("'%1' is not a valid date and time").arg(v.toString()));
        return c.type == SQL_TYPE_DATE ? QVariant(dt.date()) : QVariant(dt);
    }
    default:
        return v;
    }
}
}  // namespace

void LiveQuery::setValue(const QString& column, const QVariant& v, const QString& shownAs)
{
    assign(column, v, shownAs, false);
}

void LiveQuery::setTypedValue(const QString& column, const QVariant& v, const QString& shownAs)
{
    assign(column, v, shownAs, true);
}

void LiveQuery::assign(const QString& column, const QVariant& v, const QString& shownAs, bool typed)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError::local(QStringLiteral("Field %1 not found").arg(column));
    const ColumnDecl dc = decl(columnName(c));
    if (dc.computed || dc.readOnly || readOnly_)
        throw DbError::local(QStringLiteral("Field %1 is read only").arg(columnName(c)));
    if (state_ == DatasetState::Browse)
        edit();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw DbError::local(QStringLiteral("Dataset is not in edit or insert mode"));
    if (c >= d->columns.size()) {
        d->pendingCalc[c - d->columns.size()] = v;
        return;
    }
    QVariant value = v;
    if (value.metaType().id() == QMetaType::QString) {
        QString s = value.toString();
        if (dc.upperCase)
            s = s.toUpper();
        if (dc.trimmed)
            s = s.trimmed();
        value = s;
    }
    // Named as the user sees it: the control's caption, else the declared title or label.
    QString name = plainCaption(shownAs);
    if (name.isEmpty())
        name = declaredCaption(dc);
    value = coerce(d->columns[c], typed ? dc : ColumnDecl{}, value, name.isEmpty() ? columnName(c) : name, typed);
    if (sameValue(d->pending[c], value) && d->pending[c].isNull() == value.isNull())
        return;
    d->pending[c] = value;
    d->modified[c] = true;
    // Calculated columns follow the edit.
    if (onCalculateFields && !d->calculated.isEmpty()) {
        QVariantList calc(d->calculated.size());
        d->contextRow = nullptr;
        d->inContext = true;
        d->calcTarget = &calc;
        try {
            onCalculateFields(*this);
        } catch (...) {
            d->inContext = false;
            d->calcTarget = nullptr;
            throw;
        }
        d->inContext = false;
        d->calcTarget = nullptr;
        d->pendingCalc = calc;
    }
    emit rowChanged(current_);
}

bool LiveQuery::flag(const QString& column) const
{
    return sameValue(value(column), decl(column).checkedValue);
}

bool LiveQuery::flag(int row, const QString& column) const
{
    return sameValue(value(row, columnIndex(column)), decl(column).checkedValue);
}

void LiveQuery::setFlag(const QString& column, bool checked)
{
    const ColumnDecl dc = decl(column);
    setValue(column, checked ? dc.checkedValue : dc.uncheckedValue);
}

bool LiveQuery::isModified(const QString& column) const
{
    const int c = columnIndex(column);
    return c >= 0 && c < d->modified.size() && (state_ == DatasetState::Edit || state_ == DatasetState::Insert) &&
           d->modified[c];
}

void LiveQuery::disableControls()
{
    ++controlsDisabled_;
}

void LiveQuery::enableControls()
{
    // Only what was held back is told: a list that neither moved nor was read again meanwhile
    // makes its followers read nothing, and so writes no open editor a second time.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && std::exchange(d->scrollHeld, false)) {
        emit currentRowChanged(current_);
        if (afterScroll)
            afterScroll(*this);
    }
}

void LiveQuery::tellScrolled()
{
    if (controlsDisabled()) {
        d->scrollHeld = true;
        return;
    }
    d->scrollHeld = false;
    emit currentRowChanged(current_);
    if (afterScroll)
        afterScroll(*this);
}

void LiveQuery::tellAfterScroll()
{
    if (controlsDisabled())
        d->scrollHeld = true;
    else if (afterScroll)
        afterScroll(*this);
}

// -------------------------------------------------------------------------------- bookmarks

QString LiveQuery::bookmark() const
{
    if (!isOpen() || current_ < 0)
        return {};
    if (keyColumns_.isEmpty())
        return QString::number(current_);
    QStringList parts;
    for (const QString& k : keyColumns_) {
        const int c = columnIndex(k);
        const QVariant v = c >= 0 ? value(current_, c) : QVariant();
        // Key parts are escaped so that a ';' inside a value cannot split it.
        parts << (v.isNull() ? QStringLiteral("\\N") : valueText(v).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                                                   .replace(QLatin1Char(';'), QStringLiteral("\\;")));
    }
    return parts.join(QLatin1Char(';')).left(255);
}

bool LiveQuery::gotoBookmark(const QString& bookmark)
{
    if (!isOpen() || bookmark.isEmpty())
        return false;
    if (keyColumns_.isEmpty()) {
        bool ok = false;
        const int row = bookmark.toInt(&ok);
        return ok && row >= 0 && moveTo(row);
    }
    QVariantList values;
    QString part;
    bool isNullPart = false;
    for (qsizetype i = 0; i < bookmark.size(); ++i) {
        const QChar c = bookmark[i];
        if (c == QLatin1Char('\\') && i + 1 < bookmark.size()) {
            const QChar n = bookmark[++i];
            if (n == QLatin1Char('N'))
                isNullPart = true;
            else
                part += n;
        } else if (c == QLatin1Char(';')) {
            values << (isNullPart ? QVariant() : QVariant(part));
            part.clear();
            isNullPart = false;
        } else {
            part += c;
        }
    }
    values << (isNullPart ? QVariant() : QVariant(part));
    if (values.size() != keyColumns_.size())
        return false;
    const int before = current_;
    if (locate(keyColumns_, values))
        return true;
    if (before >= 0)
        moveTo(before);
    return false;
}

}  // namespace quarvo::data
