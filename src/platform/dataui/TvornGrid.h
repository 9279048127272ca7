#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <functional>

class QPainter;

#include "platform/data/LiveQuery.h"

namespace quarvo::dataui {

class LiveQueryModel;
class TIB_LookupCombo;

// The base data grid of the program: a table over the live query of a data source.
//
// Columns are counted as the grid counts them in its events: 0 is the row indicator, the data
// columns follow from 1 in the order the grid shows them, hidden columns not counted. A right press never moves the current row, the selection or the
// focus (the pop-up menu still opens); a left press moves the current row and takes the focus.
// Shift and Ctrl clicks mark rows as selected when multi-row selection is on; a plain click
// only moves the current row and leaves the marks to the window.
class TvornGrid : public QTableView {
    Q_OBJECT
public:
    explicit TvornGrid(QWidget* parent = nullptr);
    ~TvornGrid() override;

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const;
    data::LiveQuery* query() const;
    LiveQueryModel* liveModel() const { return model_; }

    // --- events (all optional) ----------------------------------------------------------------
    // Before the press is handled: grid, button, modifiers, position.
    std::function<void(TvornGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseDown;
    std::function<void(TvornGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseUp;
    // A key before the grid handles it; return true to swallow it.
    std::function<bool(TvornGrid&, QKeyEvent&)> OnKeyDown;
    std::function<void(TvornGrid&)> OnEnter;
    std::function<void(TvornGrid&)> OnExit;
    // Draws a title cell (grid column from 1) in place of the standard title text; the cell's
    // background is already drawn.
    std::function<void(TvornGrid&, QPainter&, int column, const QRect&)> OnDrawTitle;
    // The title text OnDrawTitle draws over a grid column, so that the column is made wide
    // enough for it (not set: the dataset's label).
    std::function<QString(TvornGrid&, int column)> OnGetTitleText;
    // Draws on a data cell after the standard drawing; `row` is the dataset row being painted.
    std::function<void(TvornGrid&, QPainter&, int column, int row, const QRect&, bool selected)> OnDrawCell;
    // Changes the font and colours of a data cell before it is drawn.
    std::function<void(TvornGrid&, int column, int row, QFont&, QColor& text, QColor& background)> OnGetCellProps;
    // An in-cell drop-down was made for `column` (the grid column's name).
    std::function<void(TvornGrid&, const QString& column, TIB_LookupCombo*)> OnLookupEditor;

    // --- appearance ---------------------------------------------------------------------------
    // Only the grid with the focus shows its current row, when this is on (the default).
    void setHighlightFollowsFocus(bool on) { highlightFollowsFocus_ = on; }
    void setCurrentRowHighlight(bool on);
    bool currentRowHighlight() const { return currentRowHighlight_; }
    // Colour of the current row (invalid: the state colours' current-row colour).
    void setCurrentRowColor(const QColor& color);
    QColor currentRowColor() const;
    // Background of the titles and the indicator column.
    void setFixedColor(const QColor& color);
    QColor fixedColor() const { return fixedColor_; }
    // Hint shown over the whole grid.
    void setGridHint(const QString& hint) { setToolTip(hint); }

    // The title glyphs in the order up-sortable, down-sortable, both-sortable, natural-sortable,
    // up, down, both-up, both-down, natural.
    void setTitleGlyphs(const QList<QPixmap>& glyphs) { glyphs_ = glyphs; }
    // The glyph for a column whose title order is number n: 6 when ordered ascending by it,
    // 7 descending, else 2.
    int sortGlyphIndex(int orderItemNumber) const;
    // Draws that glyph at Right - 19, Top + 1.
    void drawSortGlyph(QPainter& painter, const QRect& cell, int orderItemNumber) const;

    // --- behaviour ----------------------------------------------------------------------------
    void setNoDelete(bool on) { noDelete_ = on; }
    void setNoInsert(bool on) { noInsert_ = on; }
    bool noDelete() const { return noDelete_; }
    bool noInsert() const { return noInsert_; }
    // Shift and Ctrl clicks mark rows (off: single row).
    void setMultiSelect(bool on);
    // A list held from a row found far down (only the rows from there on read) goes to its first
    // row when the vertical scroll bar's thumb is dragged to the top of its track, or to within
    // this many pixels of it.
    static constexpr int kThumbNearTop = 3;
    // A click on a title with a title order orders the dataset by it (on by default).
    void setOrderByTitleClick(bool on) { orderByTitleClick_ = on; }
    // The data column (0-based over the visible data columns) made current.
    void setCurrentDataColumn(int column);
    // In-cell drop-down lists. `column` is the grid column whose cells get the drop-down
    // (usually the looked-up text, e.g. LUTRANSTYPE); `lookup` is a lookup query made with
    // LiveQuery::setLookup whose key source is this grid's data source (e.g. TRANTYPE from
    // TYPEIND). Double-click, F2 or typing opens the list; choosing a row writes the lookup's
    // key into the grid's current row (which goes into edit) and the cell shows the chosen
    // text at once; the row is stored when it is posted. The list shows `displayColumn`, or
    // the lookup's own display column when empty. The lookup query must be open while the
    // grid is used. Works on computed columns too.
    void setLookupEditor(const QString& column, data::LiveQuery* lookup, const QString& displayColumn = {});
    // The same over a data source that points at the lookup query.
    void setLookupEditor(const QString& column, data::DataSource* lookupSource, const QString& displayColumn = {});
    void removeLookupEditor(const QString& column);
    // The lookup query whose drop-down edits `column` (null: none).
    data::LiveQuery* lookupEditor(const QString& column) const;

    // The data column that takes the spare width ("" none).
    void setStretchColumn(const QString& name);

    // The grid column (from 1, hidden columns not counted) that shows a model column, 0 when
    // that column is hidden; and the model column shown as a grid column (-1 when none).
    int gridColumnOf(int modelColumn) const;
    int modelColumnOf(int gridColumn) const;

    // An open cell editor of this grid: writes its value into the row (Write) or drops it
    // (Discard) and closes. A value the row refuses has been reported and stays in a cell to be
    // corrected; that throws AbortError, so that the action that asked stops. So does a value
    // refused as its cell closed and not yet told (it is told, and its cell opened again, once
    // the view's own handling is over).
    void settleEditor(data::LiveQuery::EditorAction action);

    // --- rows -----------------------------------------------------------------------------------
    // The dataset's value of `column` in a painted row.
    QVariant rowValue(int row, const QString& column) const;
    QList<int> selectedRowNumbers() const;
    bool isRowSelected(int row) const;
    void selectRow(int row, bool on);
    void clearRowSelection();
    // Fetches every row, then marks them all.
    void selectAllRows();
    // Whether a viewport position lies below the title row.
    bool belowTitles(const QPoint& viewportPos) const;

    // Paints one status bar of a cell: slot k covers Right - 5k to Right - 5(k - 1).
    static void paintStatusBar(QPainter& painter, const QRect& cell, int slot, const QColor& color);

    // Title text for OnDrawTitle: bold, in `color`, clipped to the cell, its top at Top + 2 and
    // its left edge at Left + 2 (left-aligned), Right - width - 2 (right-aligned) or
    // Left + (Right - Left - width) / 2 (centred).
    static void drawTitleText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment,
                              const QColor& color);
    // Where that text starts (left edge, top) for a text of `textWidth` pixels.
    static QPoint titleTextOrigin(const QRect& cell, int textWidth, Qt::Alignment alignment);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    class Header;
    // Tells the refusal of a value written from a cell, noted by the delegate during the view's
    // commit, and opens the cell again with the text as typed.
    void tellRefusal();
    void tellOverOpenEditor(std::exception_ptr error);
    // Makes the query's current row the view's current (and selected) row; `show` scrolls it
    // into view as well.
    void followQueryRow(int row, bool show = true);
    // Reads the rows above the first one held (a list held from a row found by its key) when
    // the view shows its top, or `always`; the rows shown keep their place on the screen.
    void readRowsAbove(bool always);
    // Goes to the first row of a list held from a row found by its key, reading the list again
    // from there (Ctrl+Home).
    void goToListTop();
    void applyFixedColor();
    // Fits the columns to their titles and shown rows when the model shows other columns.
    void fitNewColumns();
    void rememberShownWidths();

    LiveQueryModel* model_;
    Delegate* delegate_;
    Header* header_;
    QColor currentRowColor_;
    QColor fixedColor_;
    QList<QPixmap> glyphs_;
    QString stretchColumn_;
    QHash<QString, QString> lookupDisplay_;
    QHash<QString, data::DataSource*> ownLookupSources_;  // made for lookups given as queries
    bool highlightFollowsFocus_ = true;
    bool currentRowHighlight_ = false;
    bool noDelete_ = false;
    bool noInsert_ = false;
    bool multiSelect_ = false;
    bool orderByTitleClick_ = true;
    bool syncing_ = false;
    bool removingRows_ = false;  // the dataset is taking rows out
    bool rightButtonDown_ = false;
    bool leavingEditor_ = false;  // the focus comes back from an in-cell editor
    QStringList fittedColumns_;
    int horizontalBeforeReset_ = 0;
    bool fitPending_ = false;  // reset, and the columns not yet fitted or given their widths back
    // The widths of the columns by name when they were last shown: a dataset closed and
    // opened again (a reconnect) takes its columns away and brings them back at the default width.
    QHash<QString, int> shownWidths_;
};

}  // namespace quarvo::dataui
