#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

#include "platform/data/ColumnDecl.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <exception>

namespace quarvo::dataui {

// A table model over the live query of a data source. It shows the query's grid columns (all
// columns when it names none) and only the rows the query has fetched; views ask for more
// through canFetchMore/fetchMore, so a screen never reads the whole table. The source may be
// re-pointed at another query at any time.
class LiveQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LiveQueryModel(QObject* parent = nullptr);

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    // Shows every column of the query, not only its grid columns (a drop-down may show a
    // column that no grid shows).
    void setAllColumns(bool on);
    data::LiveQuery* query() const { return query_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A value the query cannot give (a picture it fails to read) shows as none, and the failure
    // is told once the event that asked for it is over (see ui::handlerFailed); so is a failure
    // to fetch more rows.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Writes a value into the query's row, moving to it; a refusal is thrown, except while a
    // FailureKept lives.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The query column shown in a model column (-1 when unknown), and back.
    QString columnName(int column) const;
    int queryColumn(int column) const;
    int modelColumn(const QString& name) const;
    data::ColumnDecl columnDecl(int column) const;
    QString displayFormat(int column) const;

    // A column edited through a drop-down over `lookupSource` (a lookup query keyed to this
    // model's query): it can be edited even when computed, and the row being edited shows the
    // text of the chosen key at once. Null removes it.
    void setLookupColumn(const QString& column, data::DataSource* lookupSource);
    data::DataSource* lookupSource(int column) const;
    data::DataSource* lookupSource(const QString& column) const;

    // Title hints as "COLUMN=text" entries, kept with the query so that every grid on it shows
    // them; "\n\r" in a hint starts a new line.
    static void setTitleHints(data::LiveQuery& query, const QStringList& hints);
    static QStringList titleHints(const data::LiveQuery& query);

    // The 1-based position of the column's title order among the query's orders (0: none).
    int orderItemNumber(int column) const;
    // The current ordering item: +n ascending by order item n, -n descending, 0 the default.
    int currentOrderingItem() const;
    // Orders by a column title: ascending, or descending when already ascending by it. False
    // when the column has no title order.
    bool orderByTitle(int column);

    // While it lives, a failure of setData is kept here and setData returns false: for a write
    // the widget library makes from inside its own frames (a flag switched by a click), which an
    // exception must not unwind.
    class FailureKept {
    public:
        explicit FailureKept(LiveQueryModel& model);
        ~FailureKept();
        FailureKept(const FailureKept&) = delete;
        FailureKept& operator=(const FailureKept&) = delete;
        std::exception_ptr failure() const { return failure_; }

    private:
        friend class LiveQueryModel;
        LiveQueryModel& model_;
        FailureKept* outer_;
        std::exception_ptr failure_;
    };

signals:
    // The query's current row moved (or the query changed).
    void currentRowChanged(int row);

private:
    void attach(data::LiveQuery* query);
    void rebuildColumns();
    void reset();
    void flushPending();
    // Tells the views of one row the query inserted (shift +1) or removed (shift -1).
    void tellRowShift(int row, int shift);
    // The query row shown in a model row (-1: a row being removed).
    int queryRow(int row) const;

    QPointer<data::DataSource> source_;
    QPointer<data::LiveQuery> query_;
    QStringList columns_;
    QHash<QString, QPointer<data::DataSource>> lookups_;
    QVector<int> queryColumns_;
    int shownRows_ = 0;
    int pendingAppended_ = 0;  // fetched rows not yet announced to the views
    bool needsReset_ = false;
    bool notifying_ = false;
    int pendingRow_ = -1;   // a row the query inserted or removed before the views were told
    int pendingShift_ = 0;  // +1 inserted, -1 removed, 0 none
    int pendingPrepended_ = 0;  // rows the query put before its first ones, the views not yet told
    bool allColumns_ = false;
    FailureKept* failureKept_ = nullptr;
};

}  // namespace quarvo::dataui
