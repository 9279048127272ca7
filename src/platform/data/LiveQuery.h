#pragma once

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/Statement.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace quarvo::data {

class DataSource;
class DbError;
class FetchProgress;
class ListOrder;
enum class UpdateKind;
class RowStore;
class Transaction;

enum class DatasetState { Inactive, Browse, Edit, Insert };

// A change of one row not yet committed: the row as read before the change (`old`, empty for
// a new row), the values the user gave it (`values`, empty for a deletion) and the columns he
// changed. Kept so that the change can be posted again on a new connection.
struct UnsavedEdit {
    UpdateKind kind;
    QVariantList old;
    QVariantList values;
    QVector<bool> modified;
};

// A new row nobody had begun, taken out of its list by a save (LiveQuery::dropUntouchedNewRow):
// where it stood and what its new-row events gave it, so that it can be put back as it was.
struct UntouchedNewRow {
    int position = -1;
    bool last = false;
    QVariantList values;
    QVariantList calculated;
    QVector<bool> modified;
};

// While one exists, a write the server refuses is thrown to the caller as it stands, without
// the update-error box: the command that made it expects the failure and says itself what it
// means.
class ExpectedWriteFailures {
public:
    ExpectedWriteFailures() { ++depth_; }
    ~ExpectedWriteFailures() { --depth_; }
    ExpectedWriteFailures(const ExpectedWriteFailures&) = delete;
    ExpectedWriteFailures& operator=(const ExpectedWriteFailures&) = delete;
    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

// A live query: a select statement whose rows are fetched on demand into compact buffers, with
// a current row, editing through its update/insert/delete statements, master and parameter
// links, lookups, orders, client-side filter and calculated columns.
//
// Statements: the select text is the base. Each preparation (first open, and the first open
// after invalidateSql()) runs onPrepareSql, which may call addCondition() and change the edit
// statements; the conditions (master link first, then the handler's, in the order added) are
// joined with AND into the top-level WHERE clause before GROUP BY / HAVING / PLAN / ORDER BY /
// ROWS. The chosen order replaces the statement's own ORDER BY.
//
// Edit statements use :COLUMN (the row's current value) and :OLD_COLUMN (the value as read);
// every value is bound as a parameter. ':' inside string literals and quoted identifiers is
// not a parameter, and 'NOW' stays a literal. An empty update/insert statement refuses the
// change with "Cannot Edit current Row" / "Cannot Insert a new Row" (DbError); an empty
// delete statement refuses deleting with "Cannot Delete current Row".
//
// Rows: row numbers are 0-based positions in the buffered (fetched and accepted) rows.
// Rows arrive in blocks (fetchMore) or all at once (fetchAll); rowsAppended tells a model.
// BLOB columns hold only their id in the buffer; their content is read when a value is asked.
//
// Errors from the server are DbError; handlers may throw AbortError to cancel silently.
class LiveQuery : public QObject {
    Q_OBJECT
public:
    explicit LiveQuery(Transaction& transaction, QObject* parent = nullptr);
    ~LiveQuery() override;

    QString name() const { return objectName(); }
    Transaction& transaction() const { return *transaction_; }
    // Closes the query first when open.
    void setTransaction(Transaction& transaction);

    // --- statements --------------------------------------------------------------------
    void setSql(const QString& select);
    const QString& sql() const { return sql_; }
    void setEditSql(const QString& sql) { editSql_ = sql; }
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }
    const QString& editSql() const { return editSql_; }
    const QString& insertSql() const { return insertSql_; }
    const QString& deleteSql() const { return deleteSql_; }

    // Key columns (select names) identify a row: bookmarks, keep position, lookups, refresh.
    void setKeyColumns(const QStringList& columns) { keyColumns_ = columns; }
    const QStringList& keyColumns() const { return keyColumns_; }
    // A new row's `column` is filled from `generator` (NEXT VALUE FOR) when the row is inserted.
    void setGeneratorLink(const QString& column, const QString& generator);
    QString generatorColumn() const { return generatorColumn_; }
    QString generator() const { return generator_; }

    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }
    // false: the query refuses new rows (no inserting).
    void setCanInsert(bool on) { canInsert_ = on; }
    bool canInsert() const { return canInsert_; }
    bool canEdit() const { return !readOnly_ && !editSql_.trimmed().isEmpty(); }
    bool canDelete() const { return !readOnly_ && !deleteSql_.trimmed().isEmpty(); }

    // Statement preparation: marks the statement to be prepared anew at the next open.
    void invalidateSql() { prepared_ = false; }
    bool prepared() const { return prepared_; }
    // Called at every preparation, before the conditions are joined; may call addCondition().
    std::function<void(LiveQuery&)> onPrepareSql;
    // Adds one WHERE condition for the preparation in progress (only valid inside onPrepareSql).
    void addCondition(const QString& condition) { conditions_.append(condition); }
    // The conditions of the last preparation, in order (master link first).
    const QStringList& conditions() const { return conditions_; }
    // The select text as last prepared (conditions and order applied).
    const QString& preparedSql() const { return preparedSql_; }

    // Named parameters (:NAME) of the select text, set before open; a parameter link wins.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return params_.value(name.toUpper()); }

    // --- links ---------------------------------------------------------------------------
    // Master link: the query holds only the rows whose `detailColumn` equals the master's
    // current `masterColumn`, and reads them again whenever the master's current row changes
    // or a link column of that row is edited.
    // Each link is "DETAIL=MASTER" with optional table prefixes
    // ("TBLWORKORDER.LINKTOPROJ=TBLPROJECT.PROJIND"). An empty list removes the master link.
    void setMasterLink(DataSource* master, const QStringList& links);
    DataSource* masterSource() const { return master_; }
    const QStringList& masterLinks() const { return masterLinks_; }
    // Parameter link: parameter :param takes the master's current `masterColumn`.
    void setParamLink(DataSource* master, const QString& param, const QString& masterColumn);
    // Lookup: this query's current row follows the key held by `keySource`'s current row in
    // `sourceColumn`; `lookupKeyColumn` is this query's key column for it, `displayColumn` the
    // text shown. choose() writes this row's key into that column of the key source.
    void setLookup(DataSource* keySource, const QString& sourceColumn, const QString& lookupKeyColumn,
                   const QString& displayColumn = {});
    DataSource* keySource() const { return keySource_; }
    QString lookupSourceColumn() const { return lookupSourceColumn_; }
    QString lookupKeyColumn() const { return lookupKeyColumn_; }
    QString lookupDisplayColumn() const { return lookupDisplayColumn_; }
    // Moves a lookup to the row of the key its key source's current row holds (no move when it
    // is there already, the key is null or either query is closed). A refresh of a lookup
    // does this itself, so that a re-read never leaves it on another row's value.
    void followLookupKey();
    // Writes the key of `row` into the key source's current row (starting an edit there).
    void choose(int row);
    // The display text for the key the key source's current row holds (null when none).
    QVariant lookupDisplayValue() const;

    // --- orders ----------------------------------------------------------------------------
    // Default order text (column names or positions, as after ORDER BY); empty: the statement's own.
    void setDefaultOrder(const QString& order) { defaultOrder_ = order; }
    const QString& defaultOrder() const { return defaultOrder_; }
    void setOrderItems(const QVector<OrderItem>& items) { orderItems_ = items; }
    const QVector<OrderItem>& orderItems() const { return orderItems_; }
    // Chooses the title order of `column` in a direction (re-reads an open query, keeping the
    // current row). Returns false when the column has no title order.
    bool setOrdering(const QString& column, bool descending);
    // Back to the default order.
    void clearOrdering();
    QString orderingColumn() const { return orderingColumn_; }
    bool orderingDescending() const { return orderingDescending_; }

    // --- columns -------------------------------------------------------------------------
    void declare(const ColumnDecl& decl);
    // Declares flags with the default Y/N values, or the given pair.
    void declareFlags(const QStringList& columns, const QVariant& checked = QStringLiteral("Y"),
                      const QVariant& unchecked = QStringLiteral("N"));
    // Declaration of a column (a default one when none was declared).
    ColumnDecl decl(const QString& column) const;
    void setGridColumns(const QVector<GridColumn>& columns) { gridColumns_ = columns; }
    const QVector<GridColumn>& gridColumns() const { return gridColumns_; }

    // Columns of the open (or prepared) query: the select's columns, then calculated ones.
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const;  // -1 when unknown
    // SQL description of a select column (null for calculated columns).
    const ColumnInfo* columnInfo(int column) const;

    // --- open, fetch, close -------------------------------------------------------------------
    void open();
    void close();
    bool isOpen() const { return state_ != DatasetState::Inactive; }
    // Closes and opens again; keeps the current row when keepPosition() is on.
    void refresh();
    void setKeepPosition(bool on) { keepPosition_ = on; }
    bool keepPosition() const { return keepPosition_; }
    // Fetch all rows at open (otherwise rows come as asked for).
    void setFetchAllOnOpen(bool on) { fetchAllOnOpen_ = on; }
    bool fetchAllOnOpen() const { return fetchAllOnOpen_; }
    // Rows fetched per block.
    void setFetchBlock(int rows) { fetchBlock_ = qMax(1, rows); }
    int fetchBlock() const { return fetchBlock_; }
    // Whether the cursor may hold more rows than buffered.
    bool canFetchMore() const;
    // Whether rows before the first buffered one may exist unread: the list was positioned on
    // a row found by its key (locate, bookmark, typed search) without reading the rows before.
    bool canFetchBefore() const;
    // Reads up to about `rows` rows (a block when 0) just before the first buffered one and puts
    // them in front (whole groups of rows that tie in the order, so a block may hold more);
    // the rows already held are renumbered after them (rowsPrepended). Returns how many.
    int fetchBefore(int rows = 0);
    // Fetches up to `rows` more rows (a block when 0); returns how many were added.
    int fetchMore(int rows = 0);
    void fetchAll();
    bool allFetched() const { return !canFetchMore(); }
    // Stops a fetchAll() in progress (called by the progress dialog's Abort).
    void abortFetch() { abortFetch_ = true; }
    // Fetch-progress callback: shown through the handler while fetchAll() runs long.
    void setFetchProgressEnabled(bool on) { fetchProgressEnabled_ = on; }
    bool fetchProgressEnabled() const { return fetchProgressEnabled_; }
    void setCallbackCaption(const QString& caption) { callbackCaption_ = caption; }

    // Bytes held by the row buffers (for memory checks).
    qint64 bufferBytes() const;

    // --- rows and the current row ----------------------------------------------------------
    int rowCount() const;
    int currentRow() const { return current_; }  // -1 when there is no row
    bool isEmpty() const { return rowCount() == 0; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    // Moves the current row (fetching as needed, also rows before the first buffered one for
    // a negative row); posts a pending edit first.
    bool moveTo(int row);
    void first();
    void next();
    void prior();
    void last();
    // Finds the first row whose columns hold `values` and moves there. A row not yet buffered is
    // found by the server: the list is then held from that row's place on (the rows before it
    // are read when asked for), so the cost does not grow with the rows before it. Lists the
    // server cannot position that way (an order on expressions, a client-side filter, a lookup)
    // are fetched up to the row.
    bool locate(const QStringList& columns, const QVariantList& values);

    // --- incremental search ----------------------------------------------------------------
    // The column typed text searches (a pick list's "typed text searches COLUMN"). Empty: the
    // column of the chosen title order, if any.
    void setSearchColumn(const QString& column) { searchColumn_ = column.trimmed().toUpper(); }
    const QString& searchColumn() const { return searchColumn_; }
    // The column typed text searches: the search column, else the column of the chosen title
    // order, else the column the default order sorts by (its order item, or the first term of
    // the default order as a name or a position). Empty when none.
    QString searchedColumn() const;
    // Moves to the first row whose search column starts with `text`, ignoring case, fetching
    // as needed. Returns false, without moving, when the text is empty, there is no search
    // column or no row matches. `rowsShown`: how many rows the list's view shows from the
    // found row down; when the server places the list on a row it has not read, it reads that
    // many rows from it (and, when they are first asked for, half as many before it) instead of
    // a block each way, so that the screen needs nothing more (0: a block).
    bool incrementalSearch(const QString& text, int rowsShown = 0);

    // A value of any buffered row (the pending value for the row being edited).
    QVariant value(int row, int column) const;
    // Values of the current row.
    QVariant value(const QString& column) const;
    QVariant oldValue(const QString& column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    // Sets a value of the current row; starts an edit in Browse. Applies upper case and
    // trimming, and refuses read-only and computed columns and a value the column's type cannot
    // hold (a number out of its range, text too long or outside ISO8859_1). A refusal names the
    // column as the user sees it: `shownAs`, else the declared title or edit label, else the
    // column's name.
    void setValue(const QString& column, const QVariant& value, const QString& shownAs = QString());
    // The same for a value the user typed or chose in a control captioned `shownAs`: it must
    // also keep within the column's declared bounds (a size above 0, a count not negative). The
    // program's own values (a new row's zero defaults, copies of stored rows) are not held to them.
    void setTypedValue(const QString& column, const QVariant& value, const QString& shownAs = QString());
    // Flags: whether the current row holds the checked value; setting stores the pair's value.
    bool flag(const QString& column) const;
    // The same for any buffered row.
    bool flag(int row, const QString& column) const;
    void setFlag(const QString& column, bool checked);
    bool isModified(const QString& column) const;
    // Whether the statement that would store the current row (the insert statement for a row
    // being inserted, the update statement otherwise) writes `column`. Computed columns are
    // never written back. Controls show the other columns read only.
    bool writesColumn(const QString& column) const;
    // The same for a row being inserted (`inserting`) or edited.
    bool writesColumn(const QString& column, bool inserting) const;

    // --- editing -------------------------------------------------------------------------------
    DatasetState state() const { return state_; }
    void edit();
    // A new row before the current one (append(): at the end).
    void insert();
    void append();
    // Stores the row being edited or inserted. A row of a list that follows a master row still
    // being inserted stores that row first, and is refused while it holds only what it was made
    // with: a master row nobody filled is never stored, nor such a row itself while rows typed
    // under it wait.
    void post();
    void cancel();
    // Deletes the current row (runs the delete statement at once).
    void deleteRow();
    // Stores everything typed for this query: an open in-place editor writes its value, then
    // the pending rows of the queries that follow this one (details) are posted, then this
    // query's own. A new row nobody has begun is given up instead (dropUntouchedNewRow()), here
    // and in the following lists. A refusal throws and leaves the edits pending. Every re-read,
    // close and commit goes through here, so that nothing typed is dropped on the way and
    // nothing untyped is stored.
    void postPending();
    // Drops this query's pending edit or insert and whatever an open editor holds for it. Only
    // an explicit discard (Cancel Updates, a Cancel button, a rollback) calls this.
    void cancelPending();
    // Whether the row being inserted still holds only what it was made with: the values of the
    // new-row events (defaults, a number, its master's key), none given to it since by the user
    // or the program, and no row begun in a list that follows it. The grid starts such a row at
    // a Down on the last row or at Insert. Such a row is never stored by the way: postPending()
    // and every move give it up as cancel() does, and a detail row typed under it is refused
    // until something is typed into it (post()).
    bool isUntouchedNewRow() const;
    // Whether column `column` of the row being inserted still holds the value the row was made
    // with (a default, its number, its master's key): nothing was given to it since.
    bool holdsValueItWasMadeWith(int column) const;
    // Whether this list follows a master list that is open and has no row: a new row would
    // belong to nothing, so none can be added.
    bool lacksMasterRow() const;
    // Saves, closing and moves to another row never store a row nobody has begun: what open
    // editors hold is written, then such a row is dropped as cancel() drops it and returned, to
    // be put back when wanted (a save puts it back; a move does not).
    // Empty when the query holds no untouched new row.
    std::optional<UntouchedNewRow> dropUntouchedNewRow();
    // Puts a row that dropUntouchedNewRow() took out back where it stood, as the row being
    // inserted, still untouched (the new-row events do not run again). Nothing happens when the
    // query is closed, editing a row, or read with other columns since.
    void putBack(const UntouchedNewRow& row);
    // The changes of this query not committed yet: the rows posted in the running transaction
    // and the row being edited or inserted (not an untouched new row), one entry per row (a row
    // changed twice holds the values as first read and as last given).
    QList<UnsavedEdit> unsavedEdits() const;
    // Posts one such change again, on this query's rows as now read: the row is found by its
    // key, taken as it was read when the user began, given the user's values and posted with
    // the same check against other users' saves as any post. False when the row is not among
    // the query's rows (nothing happens then).
    bool repost(const UnsavedEdit& edit);
    // For the row being edited after another user saved it: the named columns drop the
    // user's own values and show the row as now stored. An edit left with no change of its
    // own ends.
    void takeSavedValues(const QStringList& columns);

    // What an in-place editor over a query does with a value typed but not yet written.
    enum class EditorAction { Write, Discard };
    // A hook over the controls that edit queries in place (a grid's open cell): asked to write
    // the typed value into the query before the query posts, re-reads or closes, and to drop it
    // when the query's edit is discarded. A hook that cannot write throws (AbortError once the
    // control has said why), which stops the action with the typed value kept.
    using EditorHook = std::function<void(LiveQuery&, EditorAction)>;
    static void addEditorHook(EditorHook hook);
    void writeEditors() { runEditorHooks(EditorAction::Write); }
    // The query whose in-place editors are being asked to write or drop their values right now,
    // else null: a control that refuses what it holds meanwhile edits this query's row.
    static const LiveQuery* editorsBeingSettledFor();

    // --- bookmarks -----------------------------------------------------------------------------
    // Text naming the current row by its key (empty when there is none); at most 255 characters.
    QString bookmark() const;
    // Moves to the row named by a bookmark; false (and no move) when it is not found.
    bool gotoBookmark(const QString& bookmark);

    // --- events (handlers may throw AbortError to cancel the operation) ------------------------
    std::function<void(LiveQuery&)> beforePost;
    std::function<void(LiveQuery&)> afterPost;
    std::function<void(LiveQuery&)> beforeInsert;
    std::function<void(LiveQuery&)> afterInsert;    // new-row defaults go here
    std::function<void(LiveQuery&)> onNewRecord;    // same moment as afterInsert, before it
    std::function<void(LiveQuery&)> beforeDelete;
    std::function<void(LiveQuery&)> afterDelete;
    std::function<void(LiveQuery&)> beforeEdit;
    std::function<void(LiveQuery&)> afterScroll;
    std::function<void(LiveQuery&)> afterOpen;
    std::function<void(LiveQuery&)> beforeClose;
    // A new row whose insert the server refused for repeating a unique key (held by another
    // user's unsaved row, or saved since the row was made): the handler may give the row another
    // value and return true to have the insert tried again, a few times at most; false lets the
    // refusal go on as any other.
    std::function<bool(LiveQuery&, const DbError&)> onInsertKeyRepeated;
    // Fills calculated columns of the current row: call setCalculated() inside.
    std::function<void(LiveQuery&)> onCalculateFields;
    // Client-side filter: return false to hide the row (values read with value(column)).
    std::function<bool(LiveQuery&)> onFilterRecord;
    void setCalculated(const QString& column, const QVariant& value);

    // Suspends afterScroll and the detail re-reads while true (for walks over the rows).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

signals:
    void opened();
    void closed();
    // Every row may have changed (re-read, order changed).
    void rowsReset();
    void rowsAppended(int first, int last);
    // `count` rows were put before the first buffered one; every row number grew by `count`.
    void rowsPrepended(int count);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(quarvo::data::DatasetState state);

private:
    friend class Transaction;
    // Closes the server cursor, keeping the buffered rows (the transaction is ending).
    void releaseCursor();
    void openRows();  // open's statement work: prepare, execute, first fetch
    void assign(const QString& column, const QVariant& value, const QString& shownAs, bool typed);
    // After the transaction ended: reads again the rows written in it and the current row,
    // keeping the other buffered rows; a cut cursor resumes when more rows are asked for.
    // Falls back to refresh() when rows cannot be read by key, or when a rollback must bring
    // back deleted rows or drop inserted ones.
    void refreshKeepingRows(bool committed);
    // Executes the select again past the rows already held.
    void resumeCursor();
    // The order of the prepared select as conditions can name it, when the list may be held
    // from a row found by the server; null otherwise.
    const ListOrder* seekOrder();
    // The prepared select narrowed by `conditions` (whose parameters `params` names), in the
    // list's order, reversed or in none, executed in this query's transaction. With `rows`, at
    // most that many rows. With `orderColumnsOnly`, only the columns of the list's order, in the
    // order's sequence: a probe that places a row in the order without computing the list's
    // other columns for it.
    enum class RowOrder { Listed, Reversed, None };
    std::unique_ptr<Statement> narrowedSelect(const QStringList& conditions, const QHash<QString, QVariant>& params,
                                              RowOrder order, int rows = 0, bool orderColumnsOnly = false);
    // Values for the named parameters of a statement: `params` first, else the select's own.
    QVariantList paramValues(const QStringList& names, const QHash<QString, QVariant>& params) const;
    // Finds the first row holding `values` in columns `idx` through the server and holds the
    // list from its group on. False when the list cannot be positioned that way (the caller
    // then scans); `found` tells whether such a row exists.
    bool seek(const QVector<int>& idx, const QVariantList& values, bool& found);
    // Holds the list from the group of the row whose order terms hold `place` on, and moves to
    // the first row of it that `matches`. `firstRows` (0: a block) is how many rows are read
    // at first; the rest of the list is read from there when asked for. False, with the list
    // read from its start again, when no held row matches (the row changed meanwhile: the
    // caller scans); `found` is then false.
    bool holdFrom(const QVariantList& place, const std::function<bool(int)>& matches, int firstRows, bool& found);
    // Typed search through the server: the first row whose text column starts with `text`,
    // ignoring case (`matches` tells such a held row). False when the server cannot do it for
    // this list and column.
    bool searchOnServer(int column, const QString& text, const std::function<bool(int)>& matches, int rowsShown,
                        bool& found);
    // Reads the list again from its first row (a list held from a row found by its key).
    void reopenFromStart();
    // Text naming a buffered row by its key columns.
    QString rowKeyText(const char* row) const;
    // Marks the query closed with no current row and tells its users so.
    void becomeClosed();
    // A new pending row before the current one, or after the last.
    void insertRow(bool atEnd);
    // The row being inserted holds only the values it was made with (its followers aside).
    bool holdsOnlyWhatItWasMadeWith() const;
    // Whether a list that follows this one holds a row being edited, or a new row begun.
    bool followersHoldTypedRows() const;
    // Refuses to store a new row nobody filled while rows typed under it wait; for a row of a
    // list that follows a master row being inserted, stores the master row first, or refuses
    // when nothing was typed into it.
    void storeMasterRowFirst();
    // What a refusal asks the user to fill in this list's new row: its columns to fill, named.
    QString rowToFillIn() const;
    // Places a pending new row at `pos` (its values set already) and makes it the current row.
    void placeNewRow(int pos);
    // The value bound to parameter `name` of the select (param link, master link or setParam).
    QVariant selectParamValue(const QString& name) const;
    // Values of every select column of a row (BLOBs read), for editing.
    QVariantList rowValues(int row) const;
    // Runs an edit statement for the current row; false when the handler skipped the change.
    bool runWrite(UpdateKind kind, const QString& sql);
    // Whether the row of a refused write is held by a transaction that is still running.
    bool rowHeldByRunningTransaction(const DbError& e);
    void executeWrite(UpdateKind kind, const QString& sql);
    // Adds the change just posted (the row's old, pending and modified values) to `edits`,
    // merged with an earlier change of the same row.
    void noteEdit(QList<UnsavedEdit>& edits, UpdateKind kind) const;
    // The transaction ended: its posted changes are committed or gone.
    void forgetPostedEdits();
    // Drops the current row after its delete statement ran.
    void removeDeletedRow();
    // The value bound to parameter `name` of an edit statement (:OLD_X, :X, or a parameter).
    QVariant writeParamValue(const QString& name) const;
    // `sql` without the assignments of computed columns (their values are shown, never stored).
    QString withoutComputedWrites(const QString& sql) const;
    // Locks the row an update (a delete) will change and compares the columns it writes (every
    // stored column) with the row as read. When another user saved different values since, the
    // row's image is brought up to date (the user's changes kept) and RowChangedError is
    // thrown; nothing is written.
    void refuseChangedRow(const QString& sql, UpdateKind kind);
    // A column of a buffered row as value() gives it (BLOB contents read).
    QVariant storedValue(const char* row, int column) const;
    // Registers this query as a follower of the dataset behind `source`, now and whenever the
    // source is re-pointed.
    void followDataset(DataSource* source, QObject* context);
    // Whether this query re-reads when `dataset` moves.
    bool follows(const LiveQuery* dataset) const;
    // Posts the pending edits of every query that re-reads when this one moves (and of theirs).
    void postFollowers();
    // Gives up the new rows nobody has begun in the lists that follow this one, theirs first.
    void dropUntouchedFollowerRows();
    // Runs `act` on every open list that re-reads when this one moves.
    void forEachOpenFollower(const std::function<void(LiveQuery&)>& act);
    // Runs what this query does when a dataset it follows (master, parameter link, key source)
    // moved or was re-read. That runs inside the other dataset's signal, which an exception must
    // not cross: a failure goes to the exception sink instead, and rows left from before the
    // master moved are not kept (the query is closed, to read again at the next move).
    void followMasters(const std::function<void()>& work);
    // Whether the rows held were read with the parameter values the masters give now.
    bool readForCurrentMasters() const;
    // Closed without posting, after rows that could not be read or kept; follows its masters
    // again at their next move.
    void closeUnread();
    // Moves to the first row that `matches` among the rows the held ones have not covered,
    // fetching as it goes; false when none does.
    bool moveToMatchInRowsToCome(const std::function<bool(int)>& matches);
    void runEditorHooks(EditorAction action);
    // Tells the views, the following lists and the after-scroll handler that the current row
    // moved or the rows were read again; while the controls are held, enableControls() tells it.
    void tellScrolled();
    // The same for the after-scroll handler alone (the move itself is told at once).
    void tellAfterScroll();
    // The master's current values of the master link's columns.
    QVariantList currentMasterLinkValues() const;
    // Reads the row with the given key: in this query's transaction, or (current image) in a
    // fresh read-committed one. Returns null when the row is not found or cannot be read.
    // `failed` (when given) tells a statement that cannot be read by key from a missing row.
    const char* rereadRow(const QVariantList& key, bool* failed = nullptr);
    // Packs the posted values of the current row into the buffer (when it cannot be re-read).
    const char* storePostedValues();
    bool readCurrentImage(const QVariantList& key, QVariantList& values);
    QVariantList keyValues(const QVariantList& values) const;
    // Whether a buffered row reads straight from the row store (not being edited, no values
    // kept beside it), so that scans may compare its stored form.
    bool rowIsPlain(int row) const;
    // A test of whether a buffered row holds `values` in the columns `idx` (stored forms
    // compared where they can be).
    std::function<bool(int)> rowHolds(const QVector<int>& idx, const QVariantList& values) const;
    // Typed search over buffered rows in ascending order of a text column: the first row that
    // starts with `prefix` (Latin-1), -1 when no buffered row does, -2 when the rows are not in
    // that order (the caller scans).
    int searchSortedRows(int column, const QByteArray& prefix);
    struct Impl;
    std::unique_ptr<Impl> d;

    Transaction* transaction_;
    QString sql_, editSql_, insertSql_, deleteSql_;
    QStringList keyColumns_;
    QString generatorColumn_, generator_;
    bool readOnly_ = false;
    bool canInsert_ = true;
    bool prepared_ = false;
    QStringList conditions_;
    QString preparedSql_;
    QHash<QString, QVariant> params_;
    QPointer<DataSource> master_;
    QStringList masterLinks_;
    QPointer<DataSource> keySource_;
    QString lookupSourceColumn_, lookupKeyColumn_, lookupDisplayColumn_;
    QString defaultOrder_;
    QVector<OrderItem> orderItems_;
    QString orderingColumn_;
    bool orderingDescending_ = false;
    QString searchColumn_;
    QHash<QString, ColumnDecl> decls_;
    QVector<GridColumn> gridColumns_;
    bool keepPosition_ = false;
    bool fetchAllOnOpen_ = false;
    int fetchBlock_ = 200;
    bool abortFetch_ = false;
    bool fetchProgressEnabled_ = true;
    QString callbackCaption_;
    DatasetState state_ = DatasetState::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    int controlsDisabled_ = 0;
};

}  // namespace quarvo::data
