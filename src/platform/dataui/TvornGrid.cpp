#include "platform/dataui/TvornGrid.h"

#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/ServerCall.h"
#include "platform/dataui/ControlColors.h"
#include "platform/dataui/DateText.h"
#include "platform/dataui/DisplayFormat.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/ThumbPlace.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/WhenIdle.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

#include <ibase.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace quarvo::dataui {

// Paints the cells: current-row and ordering colours, then the window's hooks.
namespace {
// Marks the text box in which a date cell is typed.
const char* const kDateEditor = "quarvoDateEditor";
// Marks the text box in which a number cell is typed.
const char* const kNumberEditor = "quarvoNumberEditor";

// Every grid in existence, so that a query about to post, re-read or discard can reach the
// open cell editors over it.
QList<TvornGrid*>& liveGrids()
{
    static QList<TvornGrid*> grids;
    return grids;
}

// A painter's state, saved for a window's hook to draw with and given back however the hook
// ends: the view goes on painting with the painter after a hook that failed.
class SavedPainterState {
public:
    explicit SavedPainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedPainterState() { painter_.restore(); }
    SavedPainterState(const SavedPainterState&) = delete;
    SavedPainterState& operator=(const SavedPainterState&) = delete;

private:
    QPainter& painter_;
};

void hookEditors()
{
    static const bool hooked = [] {
        data::LiveQuery::addEditorHook([](data::LiveQuery& query, data::LiveQuery::EditorAction action) {
            for (TvornGrid* grid : QList<TvornGrid*>(liveGrids()))
                if (grid->query() == &query)
                    grid->settleEditor(action);
        });
        return true;
    }();
    (void)hooked;
}
}  // namespace

class TvornGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TvornGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    try {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const int row = index.row();
        const int column = grid_->gridColumnOf(index.column());
        data::LiveQuery* query = grid_->query();
        // The current row shows by its own colour, and only while the grid highlights it.
        if (!grid_->multiSelect_)
            opt.state &= ~QStyle::State_Selected;
        QColor background;
        QColor text;
        const int ordering = grid_->model_->currentOrderingItem();
        if (ordering != 0 && grid_->model_->orderItemNumber(index.column()) == qAbs(ordering)
            && controlColors().ordering.isValid())
            background = controlColors().ordering;
        if (grid_->currentRowHighlight_ && query && row == query->currentRow())
            background = grid_->currentRowColor();
        QFont font = opt.font;
        if (grid_->OnGetCellProps)
            grid_->OnGetCellProps(*grid_, column, row, font, text, background);
        opt.font = font;
        // The view paints a selected row's panel in the highlight colour before the cell, and
        // the standard drawing takes its background brush from the model alone: a cell not
        // shown as selected paints its own background over that panel first.
        if (!background.isValid())
            background = opt.palette.color(QPalette::Active, (opt.features & QStyleOptionViewItem::Alternate)
                                                                 ? QPalette::AlternateBase
                                                                 : QPalette::Base);
        if (!(opt.state & QStyle::State_Selected))
            painter->fillRect(option.rect, background);
        if (text.isValid()) {
            opt.palette.setColor(QPalette::Text, text);
            opt.palette.setColor(QPalette::HighlightedText, text);
        }
        QStyledItemDelegate::paint(painter, opt, index);
        if (grid_->OnDrawCell) {
            const SavedPainterState saved(*painter);
            painter->setFont(font);
            grid_->OnDrawCell(*grid_, *painter, column, row, option.rect, opt.state & QStyle::State_Selected);
        }
    } catch (...) {
        ui::handlerFailed(grid_);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    try {
        QWidget* editor = makeEditor(parent, option, index);
        if (editor) {
            editors_.insert(editor);
            connect(editor, &QObject::destroyed, this, [this, editor] { editors_.remove(editor); });
        }
        return editor;
    } catch (...) {
        ui::handlerFailed(grid_);
        return nullptr;
    }

    QWidget* makeEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        data::DataSource* lookup = grid_->model_->lookupSource(index.column());
        if (!lookup) {
            // Dates are typed as the program shows them, never with the locale's two-digit year,
            // into a plain text box: a date box would silently turn 31.02 into 28.02.
            if (dateColumn(index) != DateKind::None) {
                auto* line = new QLineEdit(parent);
                line->setInputMask(dateInputMask(isDateTime(index)));
                line->setProperty(kDateEditor, true);
                return line;
            }
            // Numbers are typed as text and read whole when the cell is left, as in a details
            // panel's box: a spin box would take a comma for a thousands separator, drop
            // decimals beyond its own and give back its own value for a refused one.
            if (numberColumn(index)) {
                auto* line = new QLineEdit(parent);
                line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                line->setProperty(kNumberEditor, true);
                return line;
            }
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        auto* combo = new TIB_LookupCombo(parent);
        combo->setDataSource(lookup);
        combo->setDisplayField(grid_->lookupDisplay_.value(grid_->model_->columnName(index.column())));
        // The choice is written at once; the editor closes on it.
        connect(combo, &QComboBox::activated, combo, ui::guarded([this, combo] {
            auto* self = const_cast<Delegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        }));
        if (grid_->OnLookupEditor)
            grid_->OnLookupEditor(*grid_, grid_->model_->columnName(index.column()), combo);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    try {
        if (editor->property(kDateEditor).toBool()) {
            static_cast<QLineEdit*>(editor)->setText(dateEditText(index.data(Qt::EditRole), isDateTime(index)));
            return;
        }
        if (editor->property(kNumberEditor).toBool()) {
            static_cast<QLineEdit*>(editor)->setText(formatValue(index.data(Qt::EditRole), QString()));
            return;
        }
        if (!qobject_cast<TIB_LookupCombo*>(editor))
            QStyledItemDelegate::setEditorData(editor, index);
    } catch (...) {
        ui::handlerFailed(grid_);
    }

    enum class DateKind { None, Date, DateTime };
    // Whether the cell holds a date, and whether the time of day is edited with it (a date-only
    // timestamp column is edited as its date).
    DateKind dateColumn(const QModelIndex& index) const
    {
        const data::LiveQuery* q = grid_->model_->query();
        const int c = grid_->model_->queryColumn(index.column());
        const data::ColumnInfo* info = q && c >= 0 ? q->columnInfo(c) : nullptr;
        if (!info)
            return DateKind::None;
        if (info->type == SQL_TYPE_DATE)
            return DateKind::Date;
        if (info->type != SQL_TIMESTAMP)
            return DateKind::None;
        return grid_->model_->columnDecl(index.column()).dateOnly ? DateKind::Date : DateKind::DateTime;
    }
    bool isDateTime(const QModelIndex& index) const { return dateColumn(index) == DateKind::DateTime; }

    // Whether the cell holds a number of the database (integer, scaled or floating).
    bool numberColumn(const QModelIndex& index) const
    {
        const data::LiveQuery* q = grid_->model_->query();
        const int c = grid_->model_->queryColumn(index.column());
        const data::ColumnInfo* info = q && c >= 0 ? q->columnInfo(c) : nullptr;
        if (!info || grid_->model_->columnDecl(index.column()).flag)
            return false;
        switch (info->type) {
        case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return true;
        default: return false;
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (qobject_cast<TIB_LookupCombo*>(editor))
            return;
        try {
            if (editor->property(kDateEditor).toBool())
                model->setData(index,
                               parseDateText(static_cast<QLineEdit*>(editor)->text(), isDateTime(index),
                                             grid_->model_->headerData(index.column(), Qt::Horizontal,
                                                                       Qt::DisplayRole).toString()),
                               Qt::EditRole);
            else if (const QByteArray property = editor->metaObject()->userProperty().name(); !property.isEmpty())
                // What the standard delegate does, done here so that no failure passes through
                // the library's own frames (their locals would not be freed).
                model->setData(index, editor->property(property.constData()), Qt::EditRole);
        } catch (...) {
            // A failure must not leave through the view: it would stay marked as committing an
            // editor and drop every later edit. Nor is it told from here: a message box would run
            // its own event loop inside the view's commit, often inside a focus change too, and
            // the editor could be closed and deleted under them. It is noted, and told once they
            // are over (TvornGrid::tellRefusal); the cell shows the row's value meanwhile, and
            // the typed text then comes back in the cell to be corrected.
            auto* line = qobject_cast<QLineEdit*>(editor);
            const QString typed = line ? line->text() : QString();
            commitFailed_ = true;
            const bool waiting = refusal_.has_value();
            refusal_ = Refusal{std::current_exception(), QPersistentModelIndex(index), typed, line != nullptr};
            emit model->dataChanged(index, index);
            // The view has just put the row's value into an editor still open: the typed text stays.
            if (line && line->text() != typed)
                line->setText(typed);
            if (!waiting)
                ui::whenIdle(grid_, [grid = grid_] { grid->tellRefusal(); });
        }
    }

protected:
    // Enter in an open cell writes the typed value into the row and closes the cell at once,
    // so that the grid then sees the key as on a cell not being edited (the window's Enter
    // handler stores the row with every value typed). Left as it was, the value would only be
    // written after the grid had handled the key, and a window that reads its rows again on
    // Enter would throw the open cell and its value away.
    bool eventFilter(QObject* object, QEvent* event) override
    try {
        // Another window taking the focus (a box, a dialog, another program) is no leaving the
        // cell: it stays open as it is, to be gone on with when the user comes back.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && !qobject_cast<TIB_LookupCombo*>(editor)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* line = qobject_cast<QLineEdit*>(editor);
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (!line || line->hasAcceptableInput())
                && grid_->indexWidget(grid_->currentIndex()) == editor) {
                commitFailed_ = false;
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // A refused value comes back in a new cell to be corrected: the key ends here.
                // Otherwise the editor leaves the key alone and it reaches the grid.
                return commitFailed_;
            }
            // Up and Down in a number cell move to the row above or below: the typed number is
            // written first, and a refused one stays in its cell to be corrected; otherwise the
            // cell closes and the grid takes the key.
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && editor->property(kNumberEditor).toBool()
                && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
                && grid_->indexWidget(grid_->currentIndex()) == editor) {
                commitFailed_ = false;
                emit commitData(editor);
                if (commitFailed_)
                    return true;
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QKeyEvent moved(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(grid_, &moved);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    } catch (...) {
        ui::handlerFailed(grid_, event);
        return true;
    }

    // A click or a key on a flag cell: the library's delegate switches the flag through the
    // model from inside its own frames, so the model keeps a failure (a row move the query
    // refuses), to be told once the event is over.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const LiveQueryModel::FailureKept kept(*grid_->model_);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!kept.failure())
            return handled;
        ui::handlerFailed(kept.failure(), grid_, event);
        return true;
    }

private:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
    }

public:
    // A value the row refused, to be told once the commit that met it is over.
    struct Refusal {
        std::exception_ptr error;
        QPersistentModelIndex cell;
        QString typed;
        bool reopen;  // the typed text comes back in the cell
    };

    TvornGrid* grid_;
    mutable bool commitFailed_ = false;  // the last value written from a cell was refused
    mutable std::optional<Refusal> refusal_;
    mutable QSet<const QObject*> editors_;  // the editors that exist
};

// Titles and the row indicator: right presses do nothing; the window may draw the titles.
class TvornGrid::Header : public QHeaderView {
public:
    Header(Qt::Orientation orientation, TvornGrid* grid) : QHeaderView(orientation, grid), grid_(grid) {}

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        // Room for the row indicator on whichever row is current, also a row the header's own
        // measuring does not look at (far down a long list, or a list held from a row found by
        // its key).
        if (orientation() == Qt::Vertical && count() > 0)
            size.setWidth(qMax(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("\u25B6"))
                                                 + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this)));
        return size;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    try {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        if (orientation() == Qt::Vertical)
            grid_->setFocus(Qt::MouseFocusReason);
        QHeaderView::mousePressEvent(event);
    } catch (...) {
        ui::handlerFailed(this, event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    try {
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QHeaderView::mouseReleaseEvent(event);
    } catch (...) {
        ui::handlerFailed(this, event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    try {
        if (orientation() != Qt::Horizontal || !grid_->OnDrawTitle) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = rect;
        opt.text.clear();
        opt.icon = QIcon();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        const SavedPainterState saved(*painter);
        painter->setClipRect(rect);
        grid_->OnDrawTitle(*grid_, *painter, grid_->gridColumnOf(logicalIndex), rect);
    } catch (...) {
        ui::handlerFailed(this);
    }

private:
    TvornGrid* grid_;
};

TvornGrid::TvornGrid(QWidget* parent)
    : QTableView(parent), model_(new LiveQueryModel(this)), delegate_(new Delegate(this)),
      header_(new Header(Qt::Horizontal, this))
{
    hookEditors();
    liveGrids().append(this);
    setHorizontalHeader(header_);
    setVerticalHeader(new Header(Qt::Vertical, this));
    header_->setSectionsClickable(true);
    header_->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // The press must not move the focus before the grid has seen which button it is: the
    // grid takes the focus itself on a left press.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);

    connect(model_, &LiveQueryModel::currentRowChanged, this, [this](int row) { followQueryRow(row); });
    // A list held from a row found by its key reads the rows above its first one once the view
    // reaches its top, so that scrolling up shows every row. The scroll bar spans only the rows
    // held, though: its thumb dragged to the top asks for the top of the list, which goes there
    // at once, as Ctrl+Home does, instead of a block of rows more for each drag.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == verticalScrollBar()->minimum() && !verticalScrollBar()->isSliderDown())
            QMetaObject::invokeMethod(this, [this] { readRowsAbove(false); }, Qt::QueuedConnection);
    });
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this] {
        if (query() && query()->canFetchBefore() && thumbOffset(*verticalScrollBar()) <= kThumbNearTop)
            QMetaObject::invokeMethod(this, [this] { goToListTop(); }, Qt::QueuedConnection);
    });
    // A re-read keeps the sideways position; a new set of columns is fitted to its titles and
    // first rows once (later re-reads keep the widths the user chose).
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        horizontalBeforeReset_ = horizontalScrollBar()->value();
        // Until the fit after the last reset has run, the header shows default widths, not the
        // user's: a second reset in the meantime (a detail read again as soon as it was opened)
        // must not take those for the widths to keep.
        if (header_->count() > 0 && !fitPending_)
            rememberShownWidths();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        setStretchColumn(stretchColumn_);
        if (query())
            followQueryRow(query()->currentRow());
        fitPending_ = true;
        // After every other follower of the reset (column views hide their columns then).
        QTimer::singleShot(0, this, ui::guarded([this, position = horizontalBeforeReset_] {
            fitPending_ = false;
            fitNewColumns();
            horizontalScrollBar()->setValue(position);
        }));
    });
    // Rows read as the view scrolls on (or put before the first one) leave the view where the
    // user put it: only a move of the current row brings that row into view.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (query())
            followQueryRow(query()->currentRow(), false);
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        removingRows_ = false;
        if (query())
            followQueryRow(query()->currentRow());
    });
    connect(header_, &QHeaderView::sectionClicked, this, ui::guarded([this](int logical) {
        if (orderByTitleClick_)
            model_->orderByTitle(logical);
    }));
}

TvornGrid::~TvornGrid()
{
    liveGrids().removeAll(this);
}

void TvornGrid::settleEditor(data::LiveQuery::EditorAction action)
{
    // A value refused in the view's own commit and not yet told waits for its cell as an open
    // one does: whatever needs the row's values stops and waits for it. It is told now, as an
    // open cell's refusal is, and the cell opens again with the typed text; inside a focus change
    // it is told once that is over. With the row's edits discarded it does not come back.
    if (delegate_->refusal_) {
        if (action == data::LiveQuery::EditorAction::Discard) {
            delegate_->refusal_->reopen = false;
        } else {
            if (!ui::Application::inFocusChange())
                tellRefusal();
            throw data::AbortError();
        }
    }
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    if (action == data::LiveQuery::EditorAction::Discard) {
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return;
    }
    delegate_->commitFailed_ = false;
    commitData(editor);
    if (delegate_->commitFailed_) {
        // Told here, the view's commit being over; the value waits in its open cell. The box
        // takes the focus from the cell: that is no leaving it, to be written again.
        if (std::optional<Delegate::Refusal> refusal = std::exchange(delegate_->refusal_, std::nullopt))
            tellOverOpenEditor(refusal->error);
        throw data::AbortError();
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TvornGrid::tellOverOpenEditor(std::exception_ptr error)
{
    // The box takes the focus from a cell still open (the refused one, or the next one after
    // Tab): that is no leaving the cell, to be written again.
    const QPointer<QWidget> open = state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
    if (open)
        open->removeEventFilter(delegate_);
    const QPointer<TvornGrid> self(this);
    ui::Application::handleException(std::move(error));
    if (self && open)
        open->installEventFilter(delegate_);
}

void TvornGrid::tellRefusal()
{
    std::optional<Delegate::Refusal> refusal = std::exchange(delegate_->refusal_, std::nullopt);
    if (!refusal)
        return;
    const QPointer<TvornGrid> self(this);
    tellOverOpenEditor(refusal->error);
    if (!self || !refusal->reopen)
        return;
    const QPersistentModelIndex& cell = refusal->cell;
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
        return;
    // Back in the cell with the text as typed.
    auto* editor = qobject_cast<QLineEdit*>(indexWidget(cell));
    if (!editor) {
        setCurrentIndex(cell);
        if (!edit(cell, QAbstractItemView::AllEditTriggers, nullptr))
            return;
        editor = qobject_cast<QLineEdit*>(indexWidget(cell));
    }
    if (!editor)
        return;
    editor->setText(refusal->typed);
    editor->setFocus(Qt::OtherFocusReason);
}

int TvornGrid::gridColumnOf(int modelColumn) const
{
    if (modelColumn < 0 || modelColumn >= header_->count() || header_->isSectionHidden(modelColumn))
        return 0;
    const int visual = header_->visualIndex(modelColumn);
    int column = 1;
    for (int v = 0; v < visual; ++v)
        if (!header_->isSectionHidden(header_->logicalIndex(v)))
            ++column;
    return column;
}

int TvornGrid::modelColumnOf(int gridColumn) const
{
    int column = 0;
    for (int v = 0; v < header_->count(); ++v) {
        const int logical = header_->logicalIndex(v);
        if (!header_->isSectionHidden(logical) && ++column == gridColumn)
            return logical;
    }
    return -1;
}

void TvornGrid::setDataSource(data::DataSource* source)
{
    fittedColumns_.clear();  // the columns are fitted anew for what the source shows
    shownWidths_.clear();
    model_->setDataSource(source);
}

data::DataSource* TvornGrid::dataSource() const
{
    return model_->dataSource();
}

data::LiveQuery* TvornGrid::query() const
{
    return model_->query();
}

void TvornGrid::setCurrentRowHighlight(bool on)
{
    if (currentRowHighlight_ == on)
        return;
    currentRowHighlight_ = on;
    viewport()->update();
}

void TvornGrid::setCurrentRowColor(const QColor& color)
{
    currentRowColor_ = color;
    viewport()->update();
}

QColor TvornGrid::currentRowColor() const
{
    if (currentRowColor_.isValid())
        return currentRowColor_;
    if (controlColors().currentRow.isValid())
        return controlColors().currentRow;
    return palette().color(QPalette::ToolTipBase);
}

void TvornGrid::setFixedColor(const QColor& color)
{
    fixedColor_ = color;
    applyFixedColor();
}

void TvornGrid::applyFixedColor()
{
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QPalette p = header->palette();
        const QColor c = fixedColor_.isValid() ? fixedColor_ : palette().color(QPalette::Button);
        p.setColor(QPalette::Button, c);
        p.setColor(QPalette::Window, c);
        header->setPalette(p);
    }
}

int TvornGrid::sortGlyphIndex(int orderItemNumber) const
{
    const int current = model_->currentOrderingItem();
    if (orderItemNumber != 0 && current == orderItemNumber)
        return 6;
    if (orderItemNumber != 0 && current == -orderItemNumber)
        return 7;
    return 2;
}

void TvornGrid::drawSortGlyph(QPainter& painter, const QRect& cell, int orderItemNumber) const
{
    const int glyph = sortGlyphIndex(orderItemNumber);
    if (glyph < glyphs_.size())
        painter.drawPixmap(QPoint(cell.x() + cell.width() - 19, cell.y() + 1), glyphs_[glyph]);
}

void TvornGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    clearSelection();
}

void TvornGrid::setCurrentDataColumn(int column)
{
    const int row = query() ? query()->currentRow() : currentIndex().row();
    if (row < 0 || column < 0 || column >= model_->columnCount())
        return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void TvornGrid::setLookupEditor(const QString& column, data::LiveQuery* lookup, const QString& displayColumn)
{
    if (!lookup) {
        removeLookupEditor(column);
        return;
    }
    auto* source = new data::DataSource(QStringLiteral("ds") + column.toUpper(), lookup, this);
    setLookupEditor(column, source, displayColumn);
    ownLookupSources_.insert(column.toUpper(), source);
}

void TvornGrid::setLookupEditor(const QString& column, data::DataSource* lookupSource, const QString& displayColumn)
{
    const QString name = column.toUpper();
    if (data::DataSource* own = ownLookupSources_.take(name); own && own != lookupSource)
        own->deleteLater();
    model_->setLookupColumn(name, lookupSource);
    if (lookupSource)
        lookupDisplay_.insert(name, displayColumn.toUpper());
    else
        lookupDisplay_.remove(name);
}

void TvornGrid::removeLookupEditor(const QString& column)
{
    setLookupEditor(column, static_cast<data::DataSource*>(nullptr));
}

data::LiveQuery* TvornGrid::lookupEditor(const QString& column) const
{
    data::DataSource* source = model_->lookupSource(column);
    return source ? source->dataset() : nullptr;
}

void TvornGrid::fitNewColumns()
{
    QStringList columns;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            columns << model_->columnName(c);
    if (columns.isEmpty())
        return;
    if (columns == fittedColumns_) {
        // The same columns again: each keeps the width it had (fitted or chosen by the user).
        for (int c = 0; c < model_->columnCount(); ++c) {
            const auto width = shownWidths_.constFind(model_->columnName(c));
            if (width != shownWidths_.constEnd() && !isColumnHidden(c) &&
                header_->sectionResizeMode(c) == QHeaderView::Interactive && header_->sectionSize(c) != *width)
                header_->resizeSection(c, *width);
        }
        return;
    }
    fittedColumns_ = columns;
    const int stretch = stretchColumn_.isEmpty() ? -1 : model_->modelColumn(stretchColumn_);
    QFont bold = header_->font();
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (c == stretch)
            continue;
        if (isColumnHidden(c))
            continue;
        const QString title = OnGetTitleText ? OnGetTitleText(*this, gridColumnOf(c))
                                             : model_->headerData(c, Qt::Horizontal).toString();
        // Room for the bold title, its margins and a sort glyph.
        const int titleWidth = titleMetrics.horizontalAdvance(title) + 4 + 20;
        // A number column holds six whole digits in its display format, so that a larger value
        // read later (the details of another master row) is not cut.
        const QString format = model_->displayFormat(c);
        static const QRegularExpression numberFormat(QStringLiteral("^[#0,.]+$"));
        const int valueWidth = numberFormat.match(format).hasMatch()
                                   ? fontMetrics().horizontalAdvance(formatValue(999999.99, format)) + 12
                                   : 0;
        header_->resizeSection(c, qBound(40, std::max({titleWidth, valueWidth, sizeHintForColumn(c)}), 300));
    }
    // These are the widths to keep now, whatever was remembered of an earlier set of columns.
    rememberShownWidths();
}

void TvornGrid::rememberShownWidths()
{
    for (int c = 0; c < qMin(header_->count(), model_->columnCount()); ++c)
        if (!isColumnHidden(c) && header_->sectionSize(c) > 0)
            shownWidths_[model_->columnName(c)] = header_->sectionSize(c);
}

void TvornGrid::setStretchColumn(const QString& name)
{
    stretchColumn_ = name;
    const int stretch = name.isEmpty() ? -1 : model_->modelColumn(name);
    for (int c = 0; c < model_->columnCount(); ++c)
        header_->setSectionResizeMode(c, c == stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
}

QVariant TvornGrid::rowValue(int row, const QString& column) const
{
    data::LiveQuery* q = query();
    if (!q)
        return {};
    const int c = q->columnIndex(column);
    return c < 0 || row < 0 || row >= q->rowCount() ? QVariant() : q->value(row, c);
}

QList<int> TvornGrid::selectedRowNumbers() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TvornGrid::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, {});
}

void TvornGrid::selectRow(int row, bool on)
{
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0)
        return;
    selectionModel()->select(model_->index(row, 0),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

void TvornGrid::clearRowSelection()
{
    selectionModel()->clearSelection();
}

void TvornGrid::selectAllRows()
{
    if (!query() || !query()->isOpen())
        return;
    query()->fetchAll();
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    if (rows == 0 || columns == 0)
        return;
    selectionModel()->select(QItemSelection(model_->index(0, 0), model_->index(rows - 1, columns - 1)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool TvornGrid::belowTitles(const QPoint& viewportPos) const
{
    // Viewport positions lie below the titles by construction; a position above the viewport
    // (negative y) is on the title row.
    return viewportPos.y() >= 0;
}

void TvornGrid::paintStatusBar(QPainter& painter, const QRect& cell, int slot, const QColor& color)
{
    const int right = cell.x() + cell.width();
    painter.fillRect(QRect(right - 5 * slot, cell.y(), 5, cell.height()), color);
}

QPoint TvornGrid::titleTextOrigin(const QRect& cell, int textWidth, Qt::Alignment alignment)
{
    const int left = cell.x();
    const int right = cell.x() + cell.width();
    int x = left + 2;
    if (alignment & Qt::AlignRight)
        x = right - textWidth - 2;
    else if (alignment & Qt::AlignHCenter)
        x = left + (right - left - textWidth) / 2;
    return {x, cell.y() + 2};
}

void TvornGrid::drawTitleText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment,
                              const QColor& color)
{
    painter.save();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.setClipRect(cell, Qt::IntersectClip);
    const QFontMetrics metrics(font);
    const QPoint origin = titleTextOrigin(cell, metrics.horizontalAdvance(text), alignment);
    painter.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), text);
    painter.restore();
}

void TvornGrid::mousePressEvent(QMouseEvent* event)
try {
    if (OnMouseDown)
        OnMouseDown(*this, event->button(), event->modifiers(), event->position().toPoint());
    if (event->buttons() & Qt::RightButton) {
        // The press ends here: current row, selection and focus stay as they were.
        rightButtonDown_ = true;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && !hasFocus() && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::MouseFocusReason);
    if (multiSelect_ && event->button() == Qt::LeftButton) {
        // Shift and Ctrl clicks mark rows; a plain click only moves the current row.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            const int anchor = currentIndex().isValid() ? currentIndex().row() : index.row();
            if (event->modifiers() & Qt::ControlModifier) {
                selectRow(index.row(), !isRowSelected(index.row()));
            } else if (event->modifiers() & Qt::ShiftModifier) {
                for (int r = qMin(anchor, index.row()); r <= qMax(anchor, index.row()); ++r)
                    selectRow(r, true);
            }
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // Moving off a new row nobody had begun took that row out while the view was placing the
    // click: the rows below it moved up, and the view selected the row now under the mouse. The
    // selection follows the row the click landed on.
    const data::LiveQuery* q = query();
    if (q && q->currentRow() >= 0 && !selectionModel()->isRowSelected(q->currentRow(), {}))
        followQueryRow(q->currentRow());
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::mouseReleaseEvent(QMouseEvent* event)
try {
    const bool right = event->button() == Qt::RightButton || rightButtonDown_;
    if (event->button() == Qt::RightButton)
        rightButtonDown_ = false;
    if (!right && !multiSelect_)
        QTableView::mouseReleaseEvent(event);
    else if (!right && multiSelect_) {
        // Check boxes toggle on release in multi-row mode too.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && (model_->flags(index) & Qt::ItemIsUserCheckable))
            QTableView::mouseReleaseEvent(event);
    }
    if (OnMouseUp)
        OnMouseUp(*this, event->button(), event->modifiers(), event->position().toPoint());
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::mouseMoveEvent(QMouseEvent* event)
try {
    if ((event->buttons() & Qt::RightButton) || (multiSelect_ && (event->buttons() & Qt::LeftButton)))
        return;
    QTableView::mouseMoveEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::mouseDoubleClickEvent(QMouseEvent* event)
try {
    if (event->button() == Qt::RightButton)
        return;
    QTableView::mouseDoubleClickEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::keyPressEvent(QKeyEvent* event)
try {
    if (OnKeyDown && OnKeyDown(*this, *event)) {
        event->accept();
        return;
    }
    data::LiveQuery* q = query();
    const QModelIndex current = currentIndex();
    const int lastColumn = model_->columnCount() - 1;
    switch (event->key()) {
    case Qt::Key_Home:
        // Ctrl+Home goes to the list's first row, also when the list is held from a row
        // further down.
        if (q && q->isOpen() && (event->modifiers() & Qt::ControlModifier)
            && state() != QAbstractItemView::EditingState) {
            q->first();
            return;
        }
        break;
    case Qt::Key_Up:
        // Up from a new last row nobody has begun gives it up, as Escape would: a blank row is
        // never stored by moving off it.
        if (q && q->isOpen() && q->state() == data::DatasetState::Insert && q->currentRow() == q->rowCount() - 1
            && event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState
            && q->isUntouchedNewRow()) {
            q->cancel();
            return;
        }
        [[fallthrough]];
    case Qt::Key_PageUp:
        // Up from the first row held: the rows above it are read, then the view moves.
        if (q && q->currentRow() == 0 && q->canFetchBefore())
            readRowsAbove(true);
        break;
    case Qt::Key_Tab:
        if (current.column() >= lastColumn) {
            QWidget::focusNextPrevChild(true);  // the view's own would send Tab back here
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (current.column() <= 0) {
            QWidget::focusNextPrevChild(false);
            return;
        }
        break;
    case Qt::Key_Insert:
        if (q && q->isOpen() && !noInsert_ && event->modifiers() == Qt::NoModifier) {
            q->insert();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (q && q->isOpen() && !noDelete_ && (event->modifiers() & Qt::ControlModifier)) {
            q->deleteRow();
            return;
        }
        break;
    case Qt::Key_Down:
        // Down on the last row being edited stores it, as a move to another row would (there
        // is none below): the next Down starts a new row.
        // A new row nobody has begun stays as it is: Down neither stores it blank nor starts
        // a second one.
        if (q && q->isOpen() && q->currentRow() == q->rowCount() - 1 && !q->canFetchMore()
            && (q->state() == data::DatasetState::Edit || q->state() == data::DatasetState::Insert)
            && event->modifiers() == Qt::NoModifier) {
            if (state() != QAbstractItemView::EditingState && q->isUntouchedNewRow())
                return;
            q->postPending();
            return;
        }
        // Down on the last row starts a new row, only where new rows can be stored at all (a
        // list whose rows belong to a row of another list needs that row).
        if (q && q->isOpen() && !noInsert_ && q->canInsert() && !q->readOnly() && !q->lacksMasterRow()
            && !q->insertSql().trimmed().isEmpty() && !q->canFetchMore()
            && q->currentRow() == q->rowCount() - 1 && q->state() == data::DatasetState::Browse
            && event->modifiers() == Qt::NoModifier) {
            q->append();
            return;
        }
        break;
    case Qt::Key_End:
        // Ctrl+End goes to the last row of the dataset in one press, fetching what is left
        // (a long fetch shows the fetch progress, whose Abort stops it where it is).
        if (q && q->isOpen() && (event->modifiers() & Qt::ControlModifier)
            && state() != QAbstractItemView::EditingState) {
            q->last();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (q && (q->state() == data::DatasetState::Edit || q->state() == data::DatasetState::Insert)
            && state() != QAbstractItemView::EditingState) {
            q->cancel();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::focusInEvent(QFocusEvent* event)
try {
    QTableView::focusInEvent(event);
    // The grid that holds the focus when its window first activates shows its row as well.
    if (highlightFollowsFocus_)
        setCurrentRowHighlight(true);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason
        || leavingEditor_)
        return;
    if (OnEnter)
        OnEnter(*this);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::focusOutEvent(QFocusEvent* event)
try {
    QTableView::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // An in-cell editor of this grid keeps the grid "entered".
    if (isAncestorOf(QApplication::focusWidget()))
        return;
    if (highlightFollowsFocus_)
        setCurrentRowHighlight(false);
    if (OnExit)
        OnExit(*this);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TvornGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
try {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    verticalHeader()->viewport()->update();
    data::LiveQuery* q = query();
    // A row taken out by the dataset (a new row moved to the end) moves the view's current
    // row, not the dataset's: moving it would post the row being made.
    if (syncing_ || removingRows_ || !q || !current.isValid() || current.row() == q->currentRow())
        return;
    try {
        q->moveTo(current.row());
    } catch (...) {
        // The query refused to move (a pending row could not be posted): stay on its row. The
        // failure is not thrown through the view's own code, and is told once the view is done
        // (the move may come from a commit or a focus change).
        followQueryRow(q->currentRow());
        ui::handlerFailed(this);
    }
} catch (...) {
    ui::handlerFailed(this);
}

void TvornGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
try {
    // An editor already closed and deleted is not asked anything (the view's own closing would).
    if (!editor || !delegate_->editors_.contains(editor))
        return;
    // A cell closing with the focus gives it back to the grid, which was never left: hiding
    // the editor would otherwise drop the focus, and the next keys would reach no grid.
    const bool hadFocus = editor->hasFocus();
    QTableView::closeEditor(editor, hint);
    if (hadFocus && !hasFocus() && !isAncestorOf(QApplication::focusWidget())) {
        leavingEditor_ = true;
        setFocus(Qt::OtherFocusReason);
        leavingEditor_ = false;
    }
} catch (...) {
    ui::handlerFailed(this);
}

void TvornGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
try {
    removingRows_ = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
} catch (...) {
    ui::handlerFailed(this);
}

void TvornGrid::readRowsAbove(bool always)
{
    data::LiveQuery* q = query();
    QScrollBar* bar = verticalScrollBar();
    if (!q || !q->canFetchBefore() || data::serverBusy() || (!always && bar->value() != bar->minimum()))
        return;
    const int top = qMax(0, rowAt(0));
    int added = 0;
    try {
        added = q->fetchBefore();
    } catch (...) {
        ui::Application::handleException(std::current_exception());
        return;
    }
    if (added <= 0 || model_->columnCount() == 0)
        return;
    // The rows shown stay where they were on the screen.
    updateGeometries();
    scrollTo(model_->index(top + added, qMax(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

void TvornGrid::goToListTop()
{
    data::LiveQuery* q = query();
    if (!q || !q->canFetchBefore() || data::serverBusy())
        return;
    try {
        q->first();
    } catch (...) {
        ui::Application::handleException(std::current_exception());
    }
}

void TvornGrid::followQueryRow(int row, bool show)
{
    if (syncing_)
        return;
    syncing_ = true;
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    } else {
        const int column = qBound(0, currentIndex().column(), model_->columnCount() - 1);
        const QModelIndex index = model_->index(row, column);
        selectionModel()->setCurrentIndex(index, multiSelect_ ? QItemSelectionModel::NoUpdate
                                                              : QItemSelectionModel::ClearAndSelect
                                                                    | QItemSelectionModel::Rows);
        if (show)
            scrollTo(index);
        if (row == 0 && query() && query()->canFetchBefore())
            QMetaObject::invokeMethod(this, [this] { readRowsAbove(false); }, Qt::QueuedConnection);
    }
    syncing_ = false;
    viewport()->update();
    verticalHeader()->viewport()->update();
}

}  // namespace quarvo::dataui
