#include "platform/dataui/LiveQueryModel.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Statement.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/dataui/FollowDataSource.h"
#include "platform/ui/HandlerFailure.h"

#include <ibase.h>

#include <QDateTime>

namespace quarvo::dataui {

namespace {

const char* const titleHintsProperty = "quarvoGridTitleHints";

bool isNumericColumn(const data::ColumnInfo* info)
{
    if (!info)
        return false;
    switch (info->type) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT:
        return true;
    default:
        return false;
    }
}

// A timestamp of a date-only column is shown and edited as its date.
QVariant shownValue(const data::ColumnDecl& decl, const QVariant& value)
{
    return dateOnlyValue(decl.dateOnly, value);
}

// A date typed into a date-only timestamp column keeps the time of day the column held
// (midnight when it held none).
QVariant storedValue(const data::ColumnDecl& decl, const data::ColumnInfo* info, const QVariant& value,
                     const QVariant& before)
{
    if (decl.dateOnly && info && info->type == SQL_TIMESTAMP && !value.isNull()
        && value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), before.typeId() == QMetaType::QDateTime ? before.toDateTime().time() : QTime(0, 0));
    return value;
}

}  // namespace

LiveQueryModel::LiveQueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void LiveQueryModel::setDataSource(data::DataSource* source)
{
    followDataSource(this, source_, source, [this](data::LiveQuery* query) { attach(query); });
}

void LiveQueryModel::setAllColumns(bool on)
{
    if (allColumns_ == on)
        return;
    allColumns_ = on;
    reset();
}

// The query tells of a new (shift +1) or removed (-1) row after the fact: until the views have
// been told, the model keeps showing the rows as they were.
void LiveQueryModel::tellRowShift(int row, int shift)
{
    if (notifying_ || needsReset_ || pendingAppended_ > 0) {
        needsReset_ = true;
        flushPending();
        return;
    }
    notifying_ = true;
    pendingRow_ = row;
    pendingShift_ = shift;
    if (shift > 0)
        beginInsertRows({}, row, row);
    else
        beginRemoveRows({}, row, row);
    pendingShift_ = 0;
    shownRows_ += shift;
    if (shift > 0)
        endInsertRows();
    else
        endRemoveRows();
    notifying_ = false;
    flushPending();
}

void LiveQueryModel::attach(data::LiveQuery* query)
{
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        connect(query_, &data::LiveQuery::rowsReset, this, &LiveQueryModel::reset);
        connect(query_, &data::LiveQuery::rowsAppended, this, [this](int first, int last) {
            // Rows that do not continue the shown ones mean the query read its rows anew.
            if (first != shownRows_ + pendingAppended_)
                needsReset_ = true;
            else
                pendingAppended_ += last - first + 1;
            flushPending();
        });
        connect(query_, &data::LiveQuery::rowsPrepended, this, [this](int count) {
            // Rows read before the first shown one: shown above it, the shown rows keep their
            // place below them. While the views are being told of another change, read anew.
            if (notifying_ || pendingAppended_ > 0 || needsReset_ || pendingShift_ != 0) {
                needsReset_ = true;
                flushPending();
                return;
            }
            notifying_ = true;
            // Until the views know, their row r is the query's row r + count.
            pendingPrepended_ = count;
            beginInsertRows({}, 0, count - 1);
            shownRows_ += count;
            pendingPrepended_ = 0;
            endInsertRows();
            notifying_ = false;
            flushPending();
        });
        connect(query_, &data::LiveQuery::rowInserted, this, [this](int row) { tellRowShift(row, +1); });
        connect(query_, &data::LiveQuery::rowRemoved, this, [this](int row) { tellRowShift(row, -1); });
        connect(query_, &data::LiveQuery::rowChanged, this, [this](int row) {
            if (row >= 0 && row < shownRows_ && !columns_.isEmpty())
                emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
        });
        connect(query_, &data::LiveQuery::currentRowChanged, this, &LiveQueryModel::currentRowChanged);
        connect(query_, &data::LiveQuery::stateChanged, this, [this] {
            if (shownRows_ > 0)  // no rows (a closed query): no row title to change
                emit headerDataChanged(Qt::Vertical, 0, shownRows_ - 1);
        });
        connect(query_, &QObject::destroyed, this, [this] { reset(); });
    }
    reset();
    emit currentRowChanged(query_ ? query_->currentRow() : -1);
}

void LiveQueryModel::flushPending()
{
    // Changes that arrive while views are still being told about an earlier one (a view may
    // fetch rows from inside a notification) are announced once that notification is over,
    // so that notifications never nest.
    if (notifying_)
        return;
    notifying_ = true;
    while (needsReset_ || pendingAppended_ > 0) {
        if (needsReset_) {
            needsReset_ = false;
            pendingAppended_ = 0;
            beginResetModel();
            rebuildColumns();
            shownRows_ = (query_ && query_->isOpen()) ? query_->rowCount() : 0;
            endResetModel();
            continue;
        }
        const int added = pendingAppended_;
        pendingAppended_ = 0;
        beginInsertRows({}, shownRows_, shownRows_ + added - 1);
        shownRows_ += added;
        endInsertRows();
    }
    notifying_ = false;
}

void LiveQueryModel::rebuildColumns()
{
    columns_.clear();
    queryColumns_.clear();
    if (!query_ || !query_->isOpen())
        return;
    if (!allColumns_ && !query_->gridColumns().isEmpty()) {
        for (const data::GridColumn& c : query_->gridColumns())
            columns_ << c.name.toUpper();
    } else {
        for (int i = 0; i < query_->columnCount(); ++i)
            columns_ << query_->columnName(i);
    }
    for (const QString& name : columns_)
        queryColumns_ << query_->columnIndex(name);
}

void LiveQueryModel::reset()
{
    needsReset_ = true;
    flushPending();
}

void LiveQueryModel::setLookupColumn(const QString& column, data::DataSource* lookupSource)
{
    if (lookupSource)
        lookups_.insert(column.toUpper(), lookupSource);
    else
        lookups_.remove(column.toUpper());
}

data::DataSource* LiveQueryModel::lookupSource(int column) const
{
    return lookups_.value(columnName(column));
}

data::DataSource* LiveQueryModel::lookupSource(const QString& column) const
{
    return lookups_.value(column.toUpper());
}

int LiveQueryModel::queryRow(int row) const
{
    if (pendingPrepended_ > 0)
        return row + pendingPrepended_;
    if (pendingShift_ == 0 || row < pendingRow_)
        return row;
    if (pendingShift_ > 0)
        return row + 1;
    return row == pendingRow_ ? -1 : row - 1;
}

int LiveQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int LiveQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString LiveQueryModel::columnName(int column) const
{
    return columns_.value(column);
}

int LiveQueryModel::queryColumn(int column) const
{
    return queryColumns_.value(column, -1);
}

int LiveQueryModel::modelColumn(const QString& name) const
{
    return int(columns_.indexOf(name.toUpper()));
}

data::ColumnDecl LiveQueryModel::columnDecl(int column) const
{
    return query_ ? query_->decl(columnName(column)) : data::ColumnDecl{};
}

QString LiveQueryModel::displayFormat(int column) const
{
    if (!query_)
        return {};
    for (const data::GridColumn& c : query_->gridColumns())
        if (c.name.compare(columnName(column), Qt::CaseInsensitive) == 0 && !c.displayFormat.isEmpty())
            return c.displayFormat;
    return columnDecl(column).displayFormat;
}

QVariant LiveQueryModel::data(const QModelIndex& index, int role) const
try {
    if (!index.isValid() || !query_ || index.row() >= shownRows_ || index.column() >= columns_.size())
        return {};
    const int qc = queryColumn(index.column());
    const int row = queryRow(index.row());
    if (qc < 0 || row < 0)
        return {};
    const data::ColumnDecl decl = columnDecl(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = shownValue(decl, query_->value(row, qc));
        if (decl.flag)
            return {};
        if (data::DataSource* lookup = lookupSource(index.column())) {
            // The row being edited shows the text of the key chosen in the drop-down.
            data::LiveQuery* l = lookup->dataset();
            if (l && row == query_->currentRow() && query_->state() != data::DatasetState::Browse
                && l->keySource() && l->keySource()->dataset() == query_) {
                const QVariant shown = l->lookupDisplayValue();
                if (!shown.isNull())
                    return formatValue(shown, displayFormat(index.column()));
            }
        }
        return formatValue(value, displayFormat(index.column()));
    }
    case Qt::EditRole:
        return shownValue(decl, query_->value(row, qc));
    case Qt::CheckStateRole: {
        if (!decl.flag)
            return {};
        const QVariant v = query_->value(row, qc);
        return !v.isNull() && (v == decl.checkedValue || v.toString().trimmed() == decl.checkedValue.toString())
                   ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        if (decl.alignment)
            return QVariant::fromValue(decl.alignment);
        if (isNumericColumn(query_->columnInfo(qc)) || decl.money)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (!query_->columnInfo(qc)) {
            // A calculated column has no SQL type: numbers (totals) are right-aligned too.
            const int type = query_->value(row, qc).typeId();
            if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
} catch (...) {
    ui::handlerFailed(this);
    return {};
}

bool LiveQueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
try {
    if (!index.isValid() || !query_ || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const data::ColumnDecl decl = columnDecl(index.column());
    query_->moveTo(index.row());
    if (lookupSource(index.column()))
        return true;  // the drop-down has written the key already
    if (role == Qt::CheckStateRole && decl.flag)
        query_->setFlag(columnName(index.column()), value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole)
        query_->setTypedValue(columnName(index.column()),
                         storedValue(decl, query_->columnInfo(queryColumn(index.column())), value,
                                     query_->value(columnName(index.column()))),
                         headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    else
        return false;
    emit dataChanged(index, index);
    return true;
} catch (...) {
    if (!failureKept_)
        throw;
    failureKept_->failure_ = std::current_exception();
    return false;
}

LiveQueryModel::FailureKept::FailureKept(LiveQueryModel& model) : model_(model), outer_(model.failureKept_)
{
    model_.failureKept_ = this;
}

LiveQueryModel::FailureKept::~FailureKept()
{
    model_.failureKept_ = outer_;
}

Qt::ItemFlags LiveQueryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !query_)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const data::ColumnDecl decl = columnDecl(index.column());
    const bool inserting = query_->state() == data::DatasetState::Insert && index.row() == query_->currentRow();
    const data::DataSource* lookup = lookupSource(index.column());
    // A lookup column is changed through the key column it writes.
    const data::LiveQuery* picks = lookup ? lookup->dataset() : nullptr;
    const QString stored = picks && picks->keySource() && picks->keySource()->dataset() == query_
                               ? picks->lookupSourceColumn()
                               : columnName(index.column());
    const bool writable = !query_->readOnly() && !decl.readOnly && (lookup || !decl.computed)
                          && queryColumn(index.column()) >= 0 && (query_->canEdit() || inserting)
                          && query_->writesColumn(stored, inserting);
    if (writable)
        f |= decl.flag ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant LiveQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole || !query_ || section != query_->currentRow())
            return {};
        switch (query_->state()) {
        case data::DatasetState::Edit: return QStringLiteral("I");
        case data::DatasetState::Insert: return QStringLiteral("*");
        default: return QStringLiteral("\u25B6");
        }
    }
    if (section < 0 || section >= columns_.size())
        return {};
    const QString name = columns_[section];
    if (role == Qt::DisplayRole) {
        if (query_)
            for (const data::GridColumn& c : query_->gridColumns())
                if (c.name.compare(name, Qt::CaseInsensitive) == 0 && !c.title.isEmpty())
                    return c.title;
        const data::ColumnDecl decl = columnDecl(section);
        return decl.title.isEmpty() ? name : decl.title;
    }
    if (role == Qt::ToolTipRole && query_) {
        const QString prefix = name + QLatin1Char('=');
        for (const QString& hint : titleHints(*query_))
            if (hint.startsWith(prefix, Qt::CaseInsensitive))
                return hint.mid(prefix.size()).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    }
    return {};
}

bool LiveQueryModel::canFetchMore(const QModelIndex& parent) const
{
    // Not while the window waits for the server: the rows come once the waiting call is back.
    return !parent.isValid() && query_ && query_->isOpen() && query_->canFetchMore() && !data::serverBusy();
}

void LiveQueryModel::fetchMore(const QModelIndex& parent)
try {
    if (canFetchMore(parent))
        query_->fetchMore();  // the rows are announced through rowsAppended
} catch (...) {
    ui::handlerFailed(this);
}

void LiveQueryModel::setTitleHints(data::LiveQuery& query, const QStringList& hints)
{
    query.setProperty(titleHintsProperty, hints);
}

QStringList LiveQueryModel::titleHints(const data::LiveQuery& query)
{
    return query.property(titleHintsProperty).toStringList();
}

int LiveQueryModel::orderItemNumber(int column) const
{
    if (!query_)
        return 0;
    const QString name = columnName(column);
    const auto& items = query_->orderItems();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].column.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

int LiveQueryModel::currentOrderingItem() const
{
    if (!query_ || query_->orderingColumn().isEmpty())
        return 0;
    const auto& items = query_->orderItems();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].column.compare(query_->orderingColumn(), Qt::CaseInsensitive) == 0)
            return query_->orderingDescending() ? -(i + 1) : i + 1;
    return 0;
}

bool LiveQueryModel::orderByTitle(int column)
{
    const int n = orderItemNumber(column);
    if (n == 0)
        return false;
    const bool descending = currentOrderingItem() == n;
    return query_->setOrdering(columnName(column), descending);
}

}  // namespace quarvo::dataui
