#pragma once

// Internal state of a live query, shared by its source files.

#include "platform/data/DataSource.h"
#include "platform/data/ListOrder.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/RowStore.h"
#include "platform/data/UiHandler.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace quarvo::data {

// A column name without its table prefix or quotes, in upper case.
QString stripTableName(const QString& column);
// Whether two column values are equal (nulls equal only to nulls).
bool sameValue(const QVariant& a, const QVariant& b);

struct ParamLink {
    QPointer<DataSource> master;
    QString param;
    QString masterColumn;
};

struct LiveQuery::Impl {
    std::unique_ptr<Statement> select;
    QStringList selectParams;          // names of the select's '?' in order
    QVector<ColumnInfo> columns;       // select columns
    QStringList calculated;            // calculated column names, after the select's
    RowStore store;
    std::vector<const char*> rows;     // nullptr: the row being inserted
    bool cursorOpen = false;
    // The last open or re-read failed and closed the query: it still follows its master, so
    // that the next master row (or the same one, mended) opens it again.
    bool readFailed = false;
    // A move or a re-read happened while the controls were held: enableControls() tells it.
    bool scrollHeld = false;
    // The statement rows are fetched from: the select, or the select resumed past the rows
    // already held (after a commit that kept the rows).
    Statement* fetching = nullptr;
    std::unique_ptr<Statement> resumeSelect;
    // Rows the server has sent since the select was executed, with those a filter refused.
    qint64 serverRows = 0;
    // The end of the transaction closed the cursor before its last row.
    bool cursorCut = false;
    // Where to resume the cut cursor when more rows are asked for (-1: nothing to resume).
    qint64 resumeFrom = -1;
    // The list is held from a row the server found (not from its first row): rows before the
    // first held one may exist and are read on demand.
    bool headMissing = false;
    // Conditions narrowing the select the rows come from (the held rows start at a found
    // row's group), with the values of their parameters; empty for the plain select.
    QStringList fetchConditions;
    QHash<QString, QVariant> fetchParams;
    // Read once those rows are done: the rows whose first sort column is null, last in a
    // descending list (empty: none to read).
    QStringList tailConditions;
    std::unique_ptr<Statement> seekSelect;
    // How many rows the first read of the rows before the held ones reads (0: a block). A typed
    // search that held the list from a found row for a screen of rows makes it half a screen:
    // the rows above the found one are not shown until the user scrolls up to them, and the
    // block after them comes when he does.
    int firstRowsBefore = 0;
    // The prepared order as conditions can name it (checked once per preparation).
    bool orderChecked = false;
    std::optional<ListOrder> order;
    // Keys of the held rows that a resumed cursor may send again (rows were inserted or
    // deleted, so its position is not exact); its rows with these keys are skipped.
    QSet<QString> resumeSkip;

    // Rows written (posted) in the running transaction, and whether rows were inserted or
    // deleted in it; counts of both since the select was executed.
    std::unordered_set<const char*> written;
    bool addedOrRemoved = false;
    int insertedSinceOpen = 0;
    int deletedSinceOpen = 0;

    // The changes posted in the running transaction, one per row, for posting again on a new
    // connection when this one is lost before the commit.
    QList<UnsavedEdit> posted;

    // The row being edited or inserted.
    QVariantList pending;
    QVariantList old;
    QVector<bool> modified;
    // What a row being inserted was made with (values and calculated values once the new-row
    // events ran); empty for a row that was not made by insert() or append().
    QVariantList madeWith;
    QVariantList madeWithCalculated;

    // BLOB contents of rows stored from posted values when the row could not be read back:
    // the buffer has no BLOB id for them, so the posted content is kept here.
    QHash<const char*, QHash<int, QVariant>> blobValues;
    // The posted BLOB content kept for `row`, or null.
    const QVariant* blobValue(const char* row, int column) const
    {
        const auto it = blobValues.constFind(row);
        if (it == blobValues.constEnd())
            return nullptr;
        const auto v = it->constFind(column);
        return v == it->constEnd() ? nullptr : &*v;
    }
    // The update-error handler chose Ignore: the posted values stay as the row's image.
    bool writeIgnored = false;

    // Calculated values per row, filled on demand.
    QHash<const char*, QVariantList> calcCache;
    QVariantList pendingCalc;
    const char* contextRow = nullptr;  // the row a filter or calculation looks at
    bool inContext = false;
    QVariantList* calcTarget = nullptr;

    QVector<ParamLink> paramLinks;
    QList<QMetaObject::Connection> linkConnections;
    // Context object of every connection of the master link: deleting it drops the link whole,
    // so a query that is re-linked does not keep following its earlier master.
    std::unique_ptr<QObject> masterLinkGuard;
    // Queries that read their rows again when this one moves (master and parameter links):
    // their pending edits are posted before this query leaves its row.
    QList<QPointer<LiveQuery>> followers;
    // The master's link values the rows were last read for (an edit of them reads again).
    QVariantList masterLinkValues;
    // Every parameter value of the select the rows were last read with (master and parameter
    // links included): a re-read that failed shows whether the rows still fit the masters.
    QVariantList readWithValues;
    QHash<QString, std::shared_ptr<Statement>> writeStatements;
    // The parameters each write statement sets, by its text: asked for every cell a grid
    // paints, so parsed once.
    QHash<QString, QStringList> writtenNames;
    std::unique_ptr<Statement> rowReader;  // select of one row by key
    QStringList rowReaderParams;
    std::unique_ptr<FetchProgress> progress;

    // Typed search: how many leading rows are known to be in ascending order of `sortedColumn`,
    // ignoring case (-1: they are not), so that a search can halve instead of scanning. Any
    // change of the rows starts the check again.
    int sortedColumn = -1;
    int sortedRows = 0;
};

}  // namespace quarvo::data
