/*
 * A combo box listing the rows of a lookup query through a LiveQueryModel, with two modes. When
 * the query has a key source, the box shows the lookup row whose key equals the edited row's
 * source column, and choosing a row writes that key through q->choose(). Otherwise the box mirrors
 * the lookup's current row, and choosing moves it. follow() keeps the index in step, and
 * watchKeySource() reconnects it to the key source's dataset signals. The following_ flag stops
 * follow() from re-entering or undoing a choice while it is being written.
 */
#include "platform/dataui/TIB_LookupCombo.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

namespace quarvo::dataui {

TIB_LookupCombo::TIB_LookupCombo(QWidget* parent) : QComboBox(parent), model_(new LiveQueryModel(this))
{
    // The shown column is often one that the lookup's grid does not list (a composed text).
    model_->setAllColumns(true);
    setModel(model_);
    setEditable(false);
    connect(model_, &LiveQueryModel::currentRowChanged, this, &TIB_LookupCombo::follow);
    // After a reset the display column is looked up again before the index follows.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyDisplayColumn();
        follow();
    });
    connect(this, &QComboBox::activated, this, ui::guarded(this, &TIB_LookupCombo::choose));
}

void TIB_LookupCombo::setDataSource(data::DataSource* lookupSource)
{
    model_->setDataSource(lookupSource);
    watchKeySource();
    applyDisplayColumn();
    follow();
}

void TIB_LookupCombo::setDisplayField(const QString& column)
{
    displayField_ = column.toUpper();
    applyDisplayColumn();
    follow();
}

data::LiveQuery* TIB_LookupCombo::query() const
{
    return model_->query();
}

bool TIB_LookupCombo::writesKey() const
{
    return query() && query()->keySource();
}

void TIB_LookupCombo::applyDisplayColumn()
{
    QString column = displayField_;
    // With no display field set, the query's lookup display column is used; if both are empty,
    // column 0 is shown.
    if (column.isEmpty() && query())
        column = query()->lookupDisplayColumn().toUpper();
    const int c = column.isEmpty() ? 0 : model_->modelColumn(column);
    // An unknown column name (c < 0) keeps the column already shown.
    if (c >= 0 && c != modelColumn())
        setModelColumn(c);
}

void TIB_LookupCombo::watchKeySource()
{
    // Earlier connections are dropped so that calling this again does not connect twice.
    for (const auto& c : keyConnections_)
        disconnect(c);
    keyConnections_.clear();
    data::LiveQuery* q = query();
    data::DataSource* keys = q ? q->keySource() : nullptr;
    if (!keys)
        return;
    // When the source switches to another dataset, the signals are reconnected to the new one.
    keyConnections_ << connect(keys, &data::DataSource::datasetChanged, this, [this] {
        watchKeySource();
        follow();
    });
    if (data::LiveQuery* edited = keys->dataset()) {
        keyConnections_ << connect(edited, &data::LiveQuery::currentRowChanged, this, &TIB_LookupCombo::follow);
        keyConnections_ << connect(edited, &data::LiveQuery::rowChanged, this, &TIB_LookupCombo::follow);
        keyConnections_ << connect(edited, &data::LiveQuery::rowsReset, this, &TIB_LookupCombo::follow);
    }
}

int TIB_LookupCombo::rowOfKey(data::LiveQuery& lookup, const QVariant& key)
{
    // Reads the lookup's rows without moving it: other controls may be bound to it too.
    const int keyColumn = lookup.columnIndex(lookup.lookupKeyColumn());
    if (keyColumn < 0)
        return -1;
    for (int r = 0;; ++r) {
        // Rows are fetched as the scan passes the loaded ones. For example, with 50 rows loaded
        // and the key at row 70, fetchMore() runs at r = 50. The scan returns -1 only when no
        // further rows arrive.
        if (r >= lookup.rowCount() && !(lookup.canFetchMore() && lookup.fetchMore() > 0))
            return -1;
        const QVariant v = lookup.value(r, keyColumn);
        // The string comparison also matches keys held in different types, such as text against a
        // number.
        if (!v.isNull() && (v == key || v.toString() == key.toString()))
            return r;
    }
}

void TIB_LookupCombo::follow()
{
    if (following_)
        return;
    following_ = true;
    data::LiveQuery* q = query();
    int row = -1;
    if (q && q->isOpen()) {
        row = q->currentRow();
        if (writesKey()) {
            // The box shows the row whose key the edited row holds, or nothing.
            data::LiveQuery* edited = q->keySource()->dataset();
            const QVariant key = edited && edited->isOpen() && edited->currentRow() >= 0
                                     ? edited->value(q->lookupSourceColumn()) : QVariant();
            row = key.isNull() ? -1 : rowOfKey(*q, key);
        }
    }
    // A row of -1 empties the box.
    setCurrentIndex(row);
    following_ = false;
}

QVariant TIB_LookupCombo::currentKey() const
{
    data::LiveQuery* q = query();
    if (!q || !q->isOpen())
        return {};
    if (writesKey()) {
        data::LiveQuery* edited = q->keySource()->dataset();
        return edited && edited->isOpen() && edited->currentRow() >= 0 ? edited->value(q->lookupSourceColumn())
                                                                         : QVariant();
    }
    // Without a key source, the key is the first key column of the lookup's current row.
    if (q->currentRow() < 0 || q->keyColumns().isEmpty())
        return {};
    return q->value(q->keyColumns().first());
}

bool TIB_LookupCombo::canChoose() const
{
    if (!writesKey())
        return true;
    const data::DataSource* keys = query()->keySource();
    const data::LiveQuery* edited = keys->dataset();
    // A key is chosen only into an open dataset whose source edits automatically.
    if (!edited || !edited->isOpen() || !keys->autoEdit())
        return false;
    const bool inserting = edited->state() == data::DatasetState::Insert;
    // While inserting, the choice is allowed even if canEdit() is false, but the column must still
    // be writable in that state.
    return (edited->canEdit() || inserting) && edited->writesColumn(query()->lookupSourceColumn(), inserting);
}

void TIB_LookupCombo::showPopup()
try {
    if (!canChoose())
        return;
    // The key at opening is kept so that closedUp can report whether the choice changed it.
    keyAtPopup_ = currentKey();
    popupOpen_ = true;
    QComboBox::showPopup();
} catch (...) {
    ui::handlerFailed(this);
}

void TIB_LookupCombo::hidePopup()
try {
    QComboBox::hidePopup();
    // Only a popup opened by showPopup() reports closedUp.
    if (!popupOpen_)
        return;
    popupOpen_ = false;
    // A choice made in the list is written after the list hides: look once it is done.
    QMetaObject::invokeMethod(
        this, ui::guarded([this] { emit closedUp(currentKey() != keyAtPopup_); }), Qt::QueuedConnection);
} catch (...) {
    ui::handlerFailed(this);
}

void TIB_LookupCombo::choose(int row)
{
    data::LiveQuery* q = query();
    if (!q || !q->isOpen() || row < 0)
        return;
    if (!canChoose()) {
        // A refused choice puts the display back on the key the row still holds.
        follow();  // back to the key the row holds
        return;
    }
    // The box must not follow the key while the choice is being written.
    following_ = true;
    try {
        if (writesKey())
            q->choose(row);
        else
            q->moveTo(row);
    } catch (...) {
        // On failure the box resyncs before the exception passes on to the guarded slot.
        following_ = false;
        follow();
        throw;
    }
    following_ = false;
    follow();
}

}  // namespace quarvo::dataui
