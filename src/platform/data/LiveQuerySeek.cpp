// Positioning a live query on a row the server finds, without reading the rows before it, and
// reading those rows when the user goes up to them.

#include "platform/data/DbError.h"
#include "platform/data/ListOrder.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/LiveQueryImpl.h"
#include "platform/data/SqlText.h"
#include "platform/data/Transaction.h"

#include <ibase.h>

namespace quarvo::data {

namespace {

// A value to compare with a column on the server that means there what it means to the
// rows' own comparison (values compared as text): false when it may not.
bool serverValue(const ColumnInfo& c, const QVariant& v, QVariant& out)
{
    if (v.isNull()) {
        out = QVariant();
        return true;
    }
    const bool isText = v.metaType().id() == QMetaType::QString;
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        out = v.toString();
        return true;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        if (c.scale != 0)
            return !isText && (out = v, true);
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // "05" or "5.0" are not the row holding 5 when rows are compared as text.
        if (!ok || QString::number(n) != v.toString())
            return false;
        out = n;
        return true;
    }
    default:
        // Dates, times and floating values given as text may be written many ways.
        if (isText)
            return false;
        out = v;
        return true;
    }
}

// The select columns of the order's terms.
QVector<int> termIndexes(const ListOrder& order)
{
    QVector<int> idx;
    for (const ListOrder::Term& t : order.terms())
        idx << t.column;
    return idx;
}

}  // namespace

bool LiveQuery::canFetchBefore() const
{
    return isOpen() && d->headMissing;
}

const ListOrder* LiveQuery::seekOrder()
{
    // A filter on the client or a pick list's own list (shown whole by its drop-down) is read
    // from its start as before.
    if (onFilterRecord || keySource_ || keyColumns_.isEmpty() || !prepared_)
        return nullptr;
    if (!d->orderChecked) {
        d->orderChecked = true;
        d->order.reset();
        if (ListOrder::canNarrow(preparedSql_))
            d->order = ListOrder::of(ListOrder::orderByOf(preparedSql_), d->columns);
    }
    return d->order ? &*d->order : nullptr;
}

QVariantList LiveQuery::paramValues(const QStringList& names, const QHash<QString, QVariant>& params) const
{
    QVariantList values;
    for (const QString& name : names) {
        const auto it = params.constFind(name);
        values << (it != params.constEnd() ? *it : selectParamValue(name));
    }
    return values;
}

std::unique_ptr<Statement> LiveQuery::narrowedSelect(const QStringList& conditions,
                                                     const QHash<QString, QVariant>& params, RowOrder order,
                                                     int rows, bool orderColumnsOnly)
{
    QString text = addConditions(preparedSql_, conditions);
    QString listed = ListOrder::orderByOf(preparedSql_);
    if (orderColumnsOnly) {
        // The order may name the select's columns by their places, which the shorter list
        // does not keep: it is named by its terms (the same columns, directions and nulls).
        QStringList columns;
        QStringList terms;
        for (const ListOrder::Term& t : d->order->terms()) {
            columns << t.expression;
            terms << t.expression + (t.descending ? QStringLiteral(" DESC") : QString());
        }
        text = replaceSelectList(text, columns.join(QStringLiteral(", ")));
        listed = terms.join(QStringLiteral(", "));
    }
    if (order == RowOrder::Reversed)
        text = replaceOrderBy(text, descendingOrder(listed));
    else if (order == RowOrder::None)
        text = withoutOrderBy(text);
    else if (orderColumnsOnly)
        text = replaceOrderBy(text, listed);
    if (rows > 0)
        text += QStringLiteral(" ROWS ") + QString::number(rows);
    const PositionalSql p = toPositional(text);
    auto statement = std::make_unique<Statement>(*transaction_);
    statement->prepare(p.sql);
    statement->execute(paramValues(p.params, params));
    return statement;
}

bool LiveQuery::seek(const QVector<int>& idx, const QVariantList& values, bool& found)
{
    const ListOrder* order = seekOrder();
    if (!order)
        return false;
    QStringList wanted;
    QHash<QString, QVariant> params;
    for (int k = 0; k < idx.size(); ++k) {
        if (idx[k] >= d->columns.size())
            return false;
        const QString x = ListOrder::columnExpression(d->columns[idx[k]]);
        QVariant v;
        if (x.isEmpty() || !serverValue(d->columns[idx[k]], values.value(k), v))
            return false;
        const QString name = QStringLiteral("LOCATE_%1").arg(k);
        if (v.isNull()) {
            wanted << x + QStringLiteral(" IS NULL");
        } else {
            wanted << x + QStringLiteral(" = :") + name;
            params.insert(name, v);
        }
    }
    // The first row of the list holding the values, read on its own: its place in the order.
    // Values of the key name one row, read by them alone: in the list's order the server would
    // walk the whole index of that order to find it.
    bool byKey = !keyColumns_.isEmpty();
    for (const QString& k : keyColumns_)
        byKey = byKey && idx.contains(columnIndex(k));
    QVariantList place;
    try {
        auto probe = narrowedSelect(wanted, params, byKey ? RowOrder::None : RowOrder::Listed, 1, true);
        if (!probe->fetch()) {
            found = false;
            return true;
        }
        for (int t = 0; t < order->terms().size(); ++t)
            place << probe->value(t);
        probe->close();
    } catch (const DbError&) {
        return false;  // a statement the server cannot take this way: the rows are scanned
    }
    return holdFrom(place, rowHolds(idx, values), 0, found);
}

bool LiveQuery::holdFrom(const QVariantList& place, const std::function<bool(int)>& matches, int firstRows,
                         bool& found)
{
    const ListOrder& order = *d->order;
    // The rows held now go: what was typed is stored first.
    postFollowers();
    postPending();
    QHash<QString, QVariant> fromParams;
    // In a descending list the rows with no value in the first sort column come last: read
    // apart, after the others (see ListOrder).
    const ListOrder::Term& lead = order.terms().front();
    const bool nullsLast = lead.descending && lead.nullable && !place.front().isNull();
    const QString fromGroup = order.atOrAfter(place, QStringLiteral("SEEK_"), fromParams, !nullsLast);
    std::unique_ptr<Statement> rows = narrowedSelect({fromGroup}, fromParams, RowOrder::Listed, firstRows);

    // Rows written in the running transaction are no longer held: a rollback must read the
    // list again whole rather than only the rows it still knows were written.
    const bool hadWrites = !d->written.empty() || d->addedOrRemoved;
    releaseCursor();
    d->rows.clear();
    d->rows.shrink_to_fit();
    d->store.reset(d->columns);
    d->calcCache.clear();
    d->blobValues.clear();
    d->written.clear();
    d->addedOrRemoved = hadWrites;
    d->insertedSinceOpen = d->deletedSinceOpen = 0;
    d->resumeSelect.reset();
    d->seekSelect = std::move(rows);
    d->fetching = d->seekSelect.get();
    d->fetchConditions = {fromGroup};
    d->fetchParams = fromParams;
    d->tailConditions.clear();
    if (nullsLast)
        d->tailConditions << lead.expression + QStringLiteral(" IS NULL");
    d->cursorOpen = true;
    d->cursorCut = false;
    d->serverRows = 0;
    d->resumeFrom = -1;
    d->resumeSkip.clear();
    d->headMissing = true;
    d->firstRowsBefore = firstRows > 0 ? qMax(1, firstRows / 2) : 0;
    current_ = -1;
    emit rowsReset();

    if (firstRows > 0 && fetchMore(firstRows) == firstRows && d->cursorOpen) {
        // The statement gave as many rows as it may: the rest are read from past them when
        // asked for, as after a transaction that ended with the cursor open.
        d->seekSelect->close();
        d->cursorOpen = false;
        d->resumeFrom = d->serverRows;
    }
    // The group comes first; the row is in it.
    const auto inGroup = rowHolds(termIndexes(order), place);
    for (int r = 0;; ++r) {
        while (r >= rowCount() && canFetchMore())
            fetchMore();
        if (r >= rowCount() || !inGroup(r))
            break;
        if (matches(r)) {
            found = true;
            moveTo(r);
            return true;
        }
    }
    // Gone between the two statements: read the list from its start and scan it.
    found = false;
    reopenFromStart();
    return false;
}

bool LiveQuery::searchOnServer(int column, const QString& text, const std::function<bool(int)>& matches,
                               int rowsShown, bool& found)
{
    const ListOrder* order = seekOrder();
    if (!order || column >= d->columns.size())
        return false;
    const ColumnInfo& info = d->columns[column];
    const QString x = ListOrder::columnExpression(info);
    if (x.isEmpty() || (info.type != SQL_TEXT && info.type != SQL_VARYING))
        return false;
    // Case is folded the same way on both sides only for plain ASCII.
    for (const QChar ch : text)
        if (ch.unicode() >= 128)
            return false;
    // No value of the column starts with a text longer than it holds (nor can the text be
    // given to the server for it).
    if (text.size() > qsizetype(info.length)) {
        found = false;
        return true;
    }
    // The leading characters without case (digits, signs) are compared as they are, which an
    // index on the column can serve; from the first letter on the column's text is compared in
    // upper case.
    qsizetype caseless = 0;
    while (caseless < text.size() && text[caseless].toUpper() == text[caseless].toLower())
        ++caseless;
    QHash<QString, QVariant> params;
    QStringList conditions;
    if (caseless > 0) {
        conditions << x + QStringLiteral(" STARTING WITH :SEARCH_0");
        params.insert(QStringLiteral("SEARCH_0"), text.left(caseless));
    }
    if (caseless < text.size()) {
        conditions << QStringLiteral("UPPER(") + x + QStringLiteral(") STARTING WITH :SEARCH_1");
        params.insert(QStringLiteral("SEARCH_1"), text.toUpper());
    }
    // Where the first such row stands in the list's order, read by the order's columns alone:
    // the list's other columns (sub-selects in a view) are computed for the rows shown only.
    // Rows that tie in the order may come in another order from a statement reading other
    // columns (a sort orders them by what it reads), so the row itself is the first of its
    // group that starts with the text, as the list gives the group.
    QVariantList place;
    try {
        auto probe = narrowedSelect(conditions, params, RowOrder::Listed, 1, true);
        if (!probe->fetch()) {
            found = false;
            return true;
        }
        for (int t = 0; t < order->terms().size(); ++t)
            place << probe->value(t);
        probe->close();
    } catch (const DbError&) {
        return false;
    }
    // The group held already (held rows begin where a group begins): the row is gone to among
    // them, reading on while the group goes on.
    const auto inGroup = rowHolds(termIndexes(*order), place);
    for (int r = 0; r < rowCount(); ++r) {
        if (!inGroup(r))
            continue;
        for (; r < rowCount() || (canFetchMore() && fetchMore() > 0); ++r) {
            if (!inGroup(r))
                break;
            if (matches(r)) {
                found = true;
                moveTo(r);
                return true;
            }
        }
        break;
    }
    return holdFrom(place, matches, rowsShown, found);
}

std::function<bool(int)> LiveQuery::rowHolds(const QVector<int>& idx, const QVariantList& values) const
{
    // Each value in its stored form where it has one, so that most rows are compared without
    // decoding; a null or unconvertible value is compared as text, as are rows being edited.
    QVector<QByteArray> packed(idx.size());
    QVector<bool> fast(idx.size());
    for (int k = 0; k < idx.size(); ++k)
        fast[k] = idx[k] < d->columns.size() && d->store.packValue(idx[k], values.value(k), packed[k]);
    return [this, idx, values, packed, fast](int r) {
        const bool plain = rowIsPlain(r);
        bool match = true;
        for (int k = 0; k < idx.size() && match; ++k)
            match = plain && fast[k] ? d->store.holds(d->rows[static_cast<size_t>(r)], idx[k], packed[k])
                                     : sameValue(value(r, idx[k]), values.value(k));
        return match;
    };
}

int LiveQuery::fetchBefore(int rows)
{
    if (!canFetchBefore())
        return 0;
    const ListOrder* order = seekOrder();
    if (!order) {
        d->headMissing = false;
        return 0;
    }
    postFollowers();
    postPending();
    if (rowCount() == 0 || !d->rows.front()) {
        d->headMissing = false;
        return 0;
    }
    const int want = rows > 0 ? rows : d->firstRowsBefore > 0 ? d->firstRowsBefore : fetchBlock_;
    d->firstRowsBefore = 0;
    QVariantList firstPlace;
    for (const ListOrder::Term& t : order->terms())
        firstPlace << storedValue(d->rows.front(), t.column);
    QHash<QString, QVariant> params;
    const QString beforeFirst = order->before(firstPlace, QStringLiteral("HEAD_"), params);

    // Backwards from the first held row: the `want`-th row before it names the group to start
    // from; that group and the ones after it are then read in the list's own order, so that
    // rows tying in the order come as the whole list gives them.
    int seen = 0;
    QVariantList startPlace;
    // Only the order's columns are read going back: the rows' other columns come with the
    // forward read.
    const int terms = static_cast<int>(order->terms().size());
    const auto readBack = [&](const QString& condition) {
        auto back = narrowedSelect({condition}, params, RowOrder::Reversed, want - seen, true);
        while (seen < want && back->fetch())
            if (++seen == want)
                for (int t = 0; t < terms; ++t)
                    startPlace << back->value(t);
        back->close();
    };
    std::vector<const char*> read;
    const auto readForward = [&](const QStringList& conditions) {
        auto head = narrowedSelect(conditions, params, RowOrder::Listed);
        while (head->fetch())
            read.push_back(d->store.addFromMessage(head->rowBuffer().constData()));
        head->close();
    };
    const ListOrder::Term& lead = order->terms().front();
    // Rows whose first term is null come first in an ascending list. The statements keep them
    // apart: a condition "or null" would make the server sort instead of walking the index the
    // whole list is read by, and rows that tie would come in another order.
    const bool nullsApart = lead.nullable && !lead.descending && !firstPlace.front().isNull();
    if (nullsApart) {
        const QString nonNull = order->before(firstPlace, QStringLiteral("HEAD_"), params, false);
        const QString isNull = lead.expression + QStringLiteral(" IS NULL");
        readBack(nonNull);
        if (seen == want && !startPlace.front().isNull()) {
            readForward({nonNull, order->atOrAfter(startPlace, QStringLiteral("FROM_"), params)});
        } else {
            // Back to the rows with no value: they and every row after them up to the held ones.
            if (seen < want)
                readBack(isNull);
            if (seen == 0) {
                d->headMissing = false;
                return 0;
            }
            readForward({isNull});
            readForward({nonNull});
            d->headMissing = false;
        }
    } else {
        readBack(beforeFirst);
        if (seen == 0) {
            d->headMissing = false;
            return 0;
        }
        QStringList conditions{beforeFirst};
        // No row before the first held one has a null first term here: going down the nulls
        // come last, and going up there is nothing before a null.
        if (seen == want)
            conditions << order->atOrAfter(startPlace, QStringLiteral("FROM_"), params, false);
        else
            d->headMissing = false;  // fewer than asked for: these are all the rows before
        readForward(conditions);
    }
    if (read.empty()) {
        d->headMissing = false;
        return 0;
    }
    d->rows.insert(d->rows.begin(), read.begin(), read.end());
    const int added = static_cast<int>(read.size());
    if (current_ >= 0)
        current_ += added;
    emit rowsPrepended(added);
    return added;
}

void LiveQuery::reopenFromStart()
{
    postFollowers();
    postPending();
    const bool hadWrites = !d->written.empty() || d->addedOrRemoved;
    releaseCursor();
    d->rows.clear();
    d->store.clear();
    d->calcCache.clear();
    d->blobValues.clear();
    state_ = DatasetState::Inactive;
    const int disabled = controlsDisabled_;
    controlsDisabled_ = 1;  // the caller moves and tells
    try {
        open();
    } catch (...) {
        controlsDisabled_ = disabled;
        throw;
    }
    controlsDisabled_ = disabled;
    d->addedOrRemoved = d->addedOrRemoved || hadWrites;
    tellScrolled();
}

}  // namespace quarvo::data
