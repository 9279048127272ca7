/*
 * A report preview window: generate() drives the report's layout page by page into FQRPrinter,
 * pumping events between pages so the window stays usable and can be cancelled. Arriving pages
 * update the page view, thumbnail grid, status panels and button states through
 * QRPreviewPageAvailable. Print, save and mail each go through a single PageOutput held in
 * output_. While pages still arrive, that output receives them one by one; generate() finishes it
 * when layout ends, or abandons it when layout is cancelled. Closing during layout is deferred
 * until generate() returns, and previewReport blocks in a local event loop until the window is
 * destroyed.
 */
#include "reports/preview/TQRStandardPreview.h"

#include "core/globals/ProcessValues.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/Asker.h"
#include "reports/preview/PreviewRules.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/WhenIdle.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QShortcut>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quarvo::reports {

namespace {

// Used both as the scroll bars' single step and as the step of scrollUp and scrollDown, so arrow
// keys and the wheel move by the same amount.
constexpr int kHorizontalIncrement = 52;
constexpr int kVerticalIncrement = 43;
// Millimetre page sizes become screen pixels at this resolution, so a zoom of 100 renders a page
// at 96 dpi.
constexpr qreal kScreenDpi = 96;

// Draws each thumbnail row's page, shrunk inside the cell, with its number at the top-left.
class ThumbDelegate : public QStyledItemDelegate {
public:
    explicit ThumbDelegate(TQRStandardPreview* preview) : QStyledItemDelegate(preview), preview_(preview) {}
    // The resolution is chosen so that the page width fills the cell's target width: a 50 px
    // target for a 210 mm page gives 50*25.4/210, about 6 dpi. Any exception is passed to
    // handlerFailed, because paint runs from Qt's event dispatch.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    try {
        const report::ReportPages& pages = preview_->QRPrinter();
        const int page = index.row();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        // A row with no stored page behind it shows only its number.
        if (page < pages.pageCount()) {
            // The page is inset by the thumbnail left margin ResizeThumb computed, 10 px at the
            // top and bottom, and 30 px at the right. A cell too small for that draws no page.
            const QRect target = option.rect.adjusted(preview_->ThumbLeftMargin, 10, -30, -10);
            if (target.width() > 0 && target.height() > 0) {
                const QSizeF mm = pages.page(page).sizeMm;
                // qMax avoids a division by zero for a page whose width is 0.
                const qreal dpi = target.width() * 25.4 / qMax<qreal>(1, mm.width());
                painter->drawImage(target, pages.image(page, dpi));
            }
        }
        painter->setPen(Qt::black);
        painter->drawText(option.rect.topLeft() + QPoint(2, preview_->ThumbFontHeight), QString::number(page + 1));
    } catch (...) {
        ui::handlerFailed(preview_);
    }

private:
    TQRStandardPreview* preview_;
};

// A button of the tool bar. The tool bar shows and hides it through the action it returns
// for it (kept as the button's "toolBarAction" property), not through the button itself.
QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    QAction* action = bar->addWidget(b);
    b->setProperty("toolBarAction", QVariant::fromValue(action));
    return b;
}

void setToolButtonVisible(QToolButton* button, bool visible)
{
    // A widget put on a tool bar with addWidget is shown and hidden through the returned action,
    // so the action is preferred. Only a button made outside toolButton falls back to the widget
    // itself.
    if (auto* action = button->property("toolBarAction").value<QAction*>())
        action->setVisible(visible);
    else
        button->setVisible(visible);
}

}  // namespace

// The window deletes itself when closed (WA_DeleteOnClose), so a caller should hold it through a
// QPointer.
TQRStandardPreview* TQRStandardPreview::CreatePreview(QWidget* AOwner, report::Printable* aReport)
{
    return new TQRStandardPreview(AOwner, aReport);
}

TQRStandardPreview::TQRStandardPreview(QWidget* owner, report::Printable* report)
    : QMainWindow(owner, Qt::Window), report_(report)
{
    // The widgets must exist before the report's settings set their states below.
    buildWindow();
    if (report_) {
        const report::PreviewSettings& s = report_->preview;
        resize(s.width, s.height);
        ShowThumbs = s.showThumbs;
        ShowSearch = s.showSearch;
        InitZoom = s.initialZoom;
        otherZoom_ = s.zoom;
        titleText_ = report_->title;
        FQRPrinter.title = report_->title;
        if (s.stayOnTop)
            setWindowFlag(Qt::WindowStaysOnTopHint);
        if (s.maximized)
            setWindowState(Qt::WindowMaximized);
        maximizeWanted_ = s.maximized;
        // The report's hook learns that the preview opened; whether it handles the event is
        // ignored.
        raise(spOpen, QString());
    } else {
        setWindowState(Qt::WindowMaximized);
        maximizeWanted_ = true;
        ShowThumbs = ShowSearch = true;
        otherZoom_ = 100;
    }
    printer.setPageOrientation(FReportOrientation);
    setWindowTitle(QStringLiteral("Report Preview : ") + FQRPrinter.title);

    LastProgress = 0;
    setThumbRows(1);
    Tabs->setVisible(ShowThumbs || ShowSearch);
    if (!ShowThumbs)
        Tabs->removeTab(Tabs->indexOf(TabThumbs));
    setToolButtonVisible(FindButton, ShowSearch);
    if (!ShowSearch)
        Tabs->removeTab(Tabs->indexOf(TabSearchResult));

    // Fit and Width only check their buttons; applyZoom computes the zoom from the checked one on
    // the next resize. Other sets the stored zoom and checks the 100% button, whose branch in
    // applyZoom also falls back to otherZoom_.
    switch (InitZoom) {
    case report::PreviewSettings::Fit:
        ZoomFit->setChecked(true);
        break;
    case report::PreviewSettings::Width:
        ZoomToWidth->setChecked(true);
        break;
    case report::PreviewSettings::Other:
        zoom_ = otherZoom_;
        Zoom100->setChecked(true);
        break;
    }
    // At construction nothing has been generated yet, so this normally disables navigation until
    // generate() finishes.
    setNavigationEnabled(FQRPrinter.finished && FQRPrinter.pageCount() > 0);
    Print->setEnabled(false);
    CancelButton->setEnabled(false);
    UpdateInfo();
}

TQRStandardPreview::~TQRStandardPreview() = default;

void TQRStandardPreview::buildWindow()
{
    // close() therefore deletes the window, which is what ends previewReport's event loop and
    // nulls the QPointer held in generate().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = addToolBar(QStringLiteral("Preview"));
    bar->setMovable(false);
    ZoomFit = toolButton(bar, "ZoomFit", QStringLiteral("Fit"), QStringLiteral("Zoom to fit"));
    ZoomToWidth = toolButton(bar, "ZoomToWidth", QStringLiteral("Width"), QStringLiteral("Zoom to width"));
    Zoom100 = toolButton(bar, "Zoom100", QStringLiteral("100%"), QStringLiteral("100% Size"));
    // A QButtonGroup is exclusive by default, so only one zoom mode is checked at a time;
    // applyZoom reads which one it is.
    auto* zoomGroup = new QButtonGroup(this);
    for (QToolButton* b : {ZoomFit, ZoomToWidth, Zoom100}) {
        b->setCheckable(true);
        zoomGroup->addButton(b);
    }
    bar->addSeparator();
    FirstPage = toolButton(bar, "FirstPage", QStringLiteral("|<"), QStringLiteral("First page"));
    PreviousPage = toolButton(bar, "PreviousPage", QStringLiteral("<"), QStringLiteral("Previous page"));
    nextPage = toolButton(bar, "nextPage", QStringLiteral(">"), QStringLiteral("Next page"));
    LastPage = toolButton(bar, "LastPage", QStringLiteral(">|"), QStringLiteral("Last page"));
    GotoPageButton = toolButton(bar, "GotoPageButton", QStringLiteral("Go to"), QStringLiteral("Select a Page"));
    FindButton = toolButton(bar, "FindButton", QStringLiteral("Find"), QStringLiteral("Search for Text"));
    copybutton = toolButton(bar, "copybutton", QStringLiteral("Copy"), QStringLiteral("Copy page to clipboard"));
    ToolButton1 = toolButton(bar, "ToolButton1", QStringLiteral("Email this Report"), QStringLiteral("Email this Report"));
    bar->addSeparator();
    PrintSetup = toolButton(bar, "PrintSetup", QStringLiteral("Setup"), QStringLiteral("Printer setup"));
    Print = toolButton(bar, "Print", QStringLiteral("Print"), QStringLiteral("Print"));
    LoadReport = toolButton(bar, "LoadReport", QStringLiteral("Load"), QStringLiteral("Load report"));
    SaveReport = toolButton(bar, "SaveReport", QStringLiteral("Save"), QStringLiteral("Save report"));
    CancelButton = toolButton(bar, "CancelButton", QStringLiteral("Cancel"), QStringLiteral("Cancel the report"));
    ExitButton = toolButton(bar, "ExitButton", QStringLiteral("&Close"), QStringLiteral("Close Preview"));
    ExitButton->setAutoRaise(true);

    connect(ZoomFit, &QToolButton::clicked, this, ui::guarded([this] { ZoomToFitClick(); }));
    connect(ZoomToWidth, &QToolButton::clicked, this, ui::guarded([this] { ZoomToWidthClick(); }));
    connect(Zoom100, &QToolButton::clicked, this, ui::guarded([this] { ZoomTo100Click(); }));
    connect(FirstPage, &QToolButton::clicked, this, ui::guarded([this] { FirstPageClick(); }));
    connect(PreviousPage, &QToolButton::clicked, this, ui::guarded([this] { PrevPageClick(); }));
    connect(nextPage, &QToolButton::clicked, this, ui::guarded([this] { NextPageClick(); }));
    connect(LastPage, &QToolButton::clicked, this, ui::guarded([this] { LastPageClick(); }));
    connect(GotoPageButton, &QToolButton::clicked, this, ui::guarded([this] { GotoPageButtonClick(); }));
    connect(FindButton, &QToolButton::clicked, this, ui::guarded([this] { FindButtonClick(); }));
    connect(copybutton, &QToolButton::clicked, this, ui::guarded([this] { copybuttonClick(); }));
    connect(ToolButton1, &QToolButton::clicked, this, ui::guarded([this] { ToolButton1Click(); }));
    connect(PrintSetup, &QToolButton::clicked, this, ui::guarded([this] { PrintSetupClick(); }));
    connect(Print, &QToolButton::clicked, this, ui::guarded([this] { PrintClick(); }));
    connect(LoadReport, &QToolButton::clicked, this, ui::guarded([this] { LoadClick(); }));
    connect(SaveReport, &QToolButton::clicked, this, ui::guarded([this] { SaveClick(); }));
    connect(CancelButton, &QToolButton::clicked, this, ui::guarded([this] { CancelButtonClick(); }));
    connect(ExitButton, &QToolButton::clicked, this, ui::guarded([this] { ExitClick(); }));

    auto* splitter = new QSplitter(this);
    Tabs = new QTabWidget(splitter);
    TabThumbs = new QWidget;
    ThumbGrid = new QTableWidget(0, 1, TabThumbs);
    ThumbGrid->setObjectName(QStringLiteral("ThumbGrid"));
    ThumbGrid->horizontalHeader()->hide();
    ThumbGrid->verticalHeader()->hide();
    ThumbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThumbGrid->setItemDelegate(new ThumbDelegate(this));
    // Provisional sizes; ResizeThumb replaces them on the grid's first resize.
    ThumbGrid->setColumnWidth(0, 90);
    ThumbGrid->verticalHeader()->setDefaultSectionSize(90);
    // The filter catches the grid's resize events so the thumbnail geometry follows its width.
    ThumbGrid->installEventFilter(this);
    // selectingThumb_ is set while SelectPage moves the current cell itself, so that move does not
    // call SelectPage again.
    connect(ThumbGrid, &QTableWidget::currentCellChanged, this, ui::guarded([this](int row) {
        if (!selectingThumb_ && row >= 0)
            ThumbGridSelectCell(row);
    }));
    (new QVBoxLayout(TabThumbs))->addWidget(ThumbGrid);
    Tabs->addTab(TabThumbs, QStringLiteral("ThumbNails"));
    TabSearchResult = new QWidget;
    searchGroup = new QGroupBox(QStringLiteral("Search Text"), TabSearchResult);
    SearchTextLabel = new QLabel(searchGroup);
    SearchResultBox = new QListWidget(TabSearchResult);
    // Stays disabled until a search has found a page.
    SearchResultBox->setEnabled(false);
    connect(SearchResultBox, &QListWidget::itemClicked, this,
            ui::guarded([this](QListWidgetItem* item) { SearchResultBoxClick(SearchResultBox->row(item)); }));
    (new QVBoxLayout(searchGroup))->addWidget(SearchTextLabel);
    auto* searchLayout = new QVBoxLayout(TabSearchResult);
    searchLayout->addWidget(searchGroup);
    searchLayout->addWidget(SearchResultBox);
    Tabs->addTab(TabSearchResult, QStringLiteral("Search Results"));

    QRPreview = new QScrollArea(splitter);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    QRPreview->setAlignment(Qt::AlignCenter);
    QRPreview->horizontalScrollBar()->setSingleStep(kHorizontalIncrement);
    QRPreview->verticalScrollBar()->setSingleStep(kVerticalIncrement);
    pageView = new QLabel;
    QRPreview->setWidget(pageView);
    // Wheel events on the page pane are taken by eventFilter, so the wheel can turn pages at the
    // ends of a page instead of only scrolling.
    QRPreview->viewport()->installEventFilter(this);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    // Panel 0 shows progress, panel 1 the page information and panel 2 the title. Only panel 2
    // stretches.
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusBar()->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    statusPanels_[0]->setMinimumWidth(40);
    statusPanels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusPanels_[0]->setText(QStringLiteral("0%"));
    statusPanels_[1]->setMinimumWidth(120);
    statusPanels_[1]->setText(QStringLiteral("Page"));
    statusPanels_[2]->setMinimumWidth(50);

    Gauge = new QProgressBar(this);
    Gauge->setGeometry(2, 2, 100, 10);
    Gauge->hide();

    // Returns false when the dialog is cancelled or the text is empty. Searches never match case.
    GetTextSearch = [this](QString& text, bool& matchCase) {
        bool ok = false;
        text = QInputDialog::getText(this, QStringLiteral("Search for Text"), QStringLiteral("Text"),
                                     QLineEdit::Normal, text, &ok);
        matchCase = false;
        return ok && !text.isEmpty();
    };
    // nullopt means cancelled; an accepted empty entry is returned as an empty string.
    askText = [this](const QString& caption, const QString& prompt, const QString& preset) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, preset, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
    // filterIndex is 1-based, as saveTarget expects. A selected filter not found in the list gives
    // -1 + 1 = 0, which saveTarget treats as the default.
    pickSaveFile = [this](const QString& caption, const QStringList& filters, const QString& preset, QString& file,
                          int& filterIndex) {
        QFileDialog dialog(this, caption, QString(), filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(preset);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        file = dialog.selectedFiles().first();
        filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    };
    pickOpenFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    showPrintSetup = [this] {
        QPrintDialog dialog(&printer, this);
        // Offers the from/to page fields that PrintSetupClick fills in and reads back.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        return dialog.exec() == QDialog::Accepted;
    };
    // Kept as a member like the dialog hooks above, so the mail hand-off goes through one
    // replaceable call.
    launch = &report::startMailCommand;

    // Paging keys work whichever part of the window has the focus (the page pane would
    // otherwise take Page Up and Page Down for scrolling).
    const auto key = [this](QKeySequence sequence, auto handler) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, ui::guarded(handler));
    };
    key(QKeySequence(Qt::Key_PageUp), [this] { PrevPageClick(); });
    key(QKeySequence(Qt::Key_PageDown), [this] { NextPageClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { FirstPageClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { LastPageClick(); });
}

QString TQRStandardPreview::statusPanel(int panel) const
{
    // An index outside 0..2 yields an empty string instead of touching the array.
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

// True means the report's hook handled the event, and callers then skip their own action. Without
// a report or a hook, nothing is handled.
bool TQRStandardPreview::raise(PreviewEvent type, const QString& text)
{
    bool handled = false;
    if (report_ && report_->preview.onPreviewEvent)
        report_->preview.onPreviewEvent(int(type), text, handled);
    return handled;
}

bool TQRStandardPreview::generate()
{
    if (!report_)
        return false;
    // The flags are reset so that a Cancel or Close from an earlier run does not stop this one.
    generating_ = true;
    cancelled_ = false;
    closeAsked_ = false;
    // A window not shown yet appears with the first page, so that a report without rows
    // never shows an empty preview.
    showOnFirstPage_ = !isVisible();
    currentPage_ = 1;
    setNavigationEnabled(false);
    Print->setEnabled(false);
    // Resets LastProgress to 0 and empties the progress panel.
    QRPreviewProgressUpdate(0);
    // pump() runs the event loop, which can destroy this window. The callbacks check self first
    // and return false to stop the report once it is gone.
    QPointer<TQRStandardPreview> self(this);
    // Progress comes from the rows walked; the window stays responsive (and the cancel button
    // usable) between pages and while long pages are built. The report's own hook comes back
    // on every way out.
    struct KeptHook {
        report::Printable* report;
        report::ProgressHook hook;
        ~KeptHook() { report->onProgress = std::move(hook); }
    } kept{report_, report_->onProgress};
    sincePump_.start();
    // Returning false asks the report to stop: the window is gone, Cancel was pressed, or the run
    // was cancelled.
    report_->onProgress = [this, self](int percent) {
        if (!self)
            return false;
        QRPreviewProgressUpdate(percent);
        pump(false);
        return self && !stopped();
    };
    bool complete = false;
    std::exception_ptr failure;
    try {
        // count is the number of pages so far. Events are processed at once for the first two
        // pages, so the window can appear with page 1 before the 50 ms throttle would allow.
        complete = report_->generate(FQRPrinter, [this, self](int count) {
            if (!self)
                return false;
            QRPreviewPageAvailable(count);
            pump(count <= 2);
            return self && !stopped();
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // The window was destroyed during layout, so no member may be touched; only the failure, if
    // any, is passed on.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        return false;
    }
    generating_ = false;
    // Set before the output is followed, so the finished pages count as final.
    FQRPrinter.finished = true;
    if (failure) {
        // A failed report ends as a closed one: its run, any output started, the window.
        showOnFirstPage_ = false;
        followOutput(true, false);
        close();
        std::rethrow_exception(failure);
    }
    // A complete run finishes the output with all pages; a cancelled run abandons it.
    followOutput(true, complete);
    QRPreviewProgressUpdate(100);
    // Close was asked during layout and deferred; with generating_ now false, closeEvent lets it
    // through.
    if (closeAsked_) {
        close();
        return false;
    }
    if (complete && FQRPrinter.pageCount() == 0) {
        // The report has no row: nothing to preview, print, save or mail.
        showOnFirstPage_ = false;
        close();
        ui::showMessage(report::nothingToPrintText());
        return complete;
    }
    // A last pass with generating_ false enables navigation and printing and shows a thumbnail row
    // for every page.
    QRPreviewPageAvailable(FQRPrinter.pageCount());
    return complete;
}

void TQRStandardPreview::pump(bool now)
{
    // Between pages, events are processed at most about every 50 ms, unless now is true.
    if (!now && sincePump_.elapsed() <= 50)
        return;
    QCoreApplication::processEvents();
    sincePump_.restart();
}

// Both flags are set, so stopped() holds whether the report checks the window's callbacks or its
// run.
void TQRStandardPreview::stopReport()
{
    cancelled_ = true;
    if (report_)
        report_->run().cancel();
}

bool TQRStandardPreview::stopped() const
{
    return cancelled_ || (report_ && report_->run().cancelled());
}

void TQRStandardPreview::QRPreviewPageAvailable(int pageNum)
{
    if (showOnFirstPage_ && pageNum >= 1) {
        showOnFirstPage_ = false;
        show();
    }
    // Cancel can be used only while pages are still arriving.
    CancelButton->setEnabled(generating_);
    UpdateInfo();
    // Page 1 is shown as soon as it exists, and the view is redrawn whenever the current page lies
    // past the stored ones.
    if (pageNum == 1 || currentPage_ > FQRPrinter.pageCount())
        showPage();
    if (!generating_) {
        setNavigationEnabled(true);
        CancelButton->setEnabled(false);
        setThumbRows(FQRPrinter.pageCount());
        Print->setEnabled(true);
    } else {
        setNavigationEnabled(false);
        // The newest page is still being laid out, so it gets no thumbnail yet. setThumbRows
        // clamps the -1 of an empty report to 0.
        setThumbRows(FQRPrinter.pageCount() - 1);
        // A running print or save receives the pages laid out so far.
        followOutput(false, false);
        enableOutput();
    }
    ThumbGrid->viewport()->update();
}

void TQRStandardPreview::enableOutput()
{
    // Only one output runs at a time: Print and Save stay off while one is active or no page
    // exists.
    const bool open = FQRPrinter.pageCount() > 0 && !output_;
    Print->setEnabled(open);
    SaveReport->setEnabled(open);
}

void TQRStandardPreview::startOutput(std::unique_ptr<report::PageOutput> output,
                                     std::function<void(const std::exception&)> failed, std::function<void()> written)
{
    output_ = std::move(output);
    outputFailed_ = std::move(failed);
    outputWritten_ = std::move(written);
    // If layout has ended, the output is finished right away with every page. Otherwise the pages
    // so far are added now, and generate() finishes or abandons it later.
    followOutput(!generating_, true);
    if (generating_)
        enableOutput();
}

void TQRStandardPreview::followOutput(bool ending, bool complete)
{
    if (!output_)
        return;
    try {
        if (!ending) {
            output_->add(FQRPrinter);
            return;
        }
        // A cancelled report leaves no partial print or file behind.
        std::unique_ptr<report::PageOutput> output = std::move(output_);
        if (complete) {
            output->finish(FQRPrinter);
            // The exchange clears the callback, so written() runs at most once per output.
            if (const auto written = std::exchange(outputWritten_, nullptr))
                written();
        } else {
            output->abandon();
        }
    } catch (const std::exception& e) {
        // After a failure the output is abandoned and the failure is passed to the caller's
        // handler instead of being thrown.
        std::unique_ptr<report::PageOutput> output = std::move(output_);
        if (output)
            output->abandon();
        if (outputFailed_)
            outputFailed_(e);
    }
    if (generating_)
        enableOutput();
}

void TQRStandardPreview::QRPreviewProgressUpdate(int progress)
{
    // The panel's current text goes in, so a step under 5% keeps what is shown.
    statusPanels_[0]->setText(progressPanelText(progress, LastProgress, statusPanels_[0]->text()));
}

void TQRStandardPreview::setNavigationEnabled(bool on)
{
    for (QToolButton* b : {PrintSetup, SaveReport, LoadReport, FindButton, GotoPageButton, FirstPage, nextPage,
                           PreviousPage, LastPage})
        b->setEnabled(on);
    // Print is only ever switched off here; the callers that enable navigation enable Print on
    // their own.
    if (!on)
        Print->setEnabled(false);
}

void TQRStandardPreview::setThumbRows(int rows)
{
    ThumbGrid->setRowCount(qMax(rows, 0));
}

void TQRStandardPreview::UpdateInfo()
{
    statusPanels_[1]->setText(pageInfoText(currentPage_, FQRPrinter.pageCount()));
    statusPanels_[2]->setText(titleText_);
}

void TQRStandardPreview::SelectPage(int aPageNumber)
{
    if (FQRPrinter.pageCount() == 0)
        return;
    // The page is clamped into range, but a thumbnail is selected only for a requested number that
    // has a row. Example: with 5 pages and 4 rows during layout, SelectPage(5) shows page 5 and
    // leaves the thumbnail selection as it was.
    currentPage_ = qBound(1, aPageNumber, FQRPrinter.pageCount());
    showPage();
    UpdateInfo();
    if (aPageNumber >= 1 && aPageNumber <= FQRPrinter.pageCount() && aPageNumber <= ThumbGrid->rowCount()) {
        selectingThumb_ = true;
        ThumbGrid->setCurrentCell(aPageNumber - 1, 0);
        selectingThumb_ = false;
    }
}

QSizeF TQRStandardPreview::paperMm() const
{
    // The first page's size stands for every page. Before any page exists, A4 is used, turned for
    // landscape.
    if (FQRPrinter.pageCount() > 0)
        return FQRPrinter.page(0).sizeMm;
    const QSizeF a4(210, 297);
    return FReportOrientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

void TQRStandardPreview::applyZoom()
{
    const QSizeF mm = paperMm();
    const QSize area = QRPreview->viewport()->size();
    const qreal pageW = mm.width() / 25.4 * kScreenDpi, pageH = mm.height() / 25.4 * kScreenDpi;
    // Example: A4 at 96 dpi is about 794x1123 px. In an 800x600 viewport, Fit gives 100*min(1.01,
    // 0.53), which is 53. The zoom never drops below 1.
    if (ZoomFit->isChecked())
        zoom_ = qMax(1, int(100 * qMin(area.width() / pageW, area.height() / pageH)));
    else if (ZoomToWidth->isChecked())
        zoom_ = qMax(1, int(100 * (area.width() - QRPreview->verticalScrollBar()->sizeHint().width()) / pageW));
    else
        zoom_ = otherZoom_;
    showPage();
}

void TQRStandardPreview::showPage()
{
    if (FQRPrinter.pageCount() == 0 || currentPage_ > FQRPrinter.pageCount()) {
        pageView->clear();
        return;
    }
    // The label is resized to the rendered image, so the scroll area scrolls over the whole page
    // at this zoom.
    const QImage img = FQRPrinter.image(currentPage_ - 1, kScreenDpi * zoom_ / 100.0);
    pageView->setPixmap(QPixmap::fromImage(img));
    pageView->resize(img.size());
}

void TQRStandardPreview::ResizeThumb()
{
    // The delegate reads the font height and margins stored here when it paints each cell.
    ThumbFontHeight = ThumbGrid->fontMetrics().height();
    const QSizeF mm = paperMm();
    const ThumbGeometry g = thumbGeometry(ThumbGrid->viewport()->width(), ThumbFontHeight, mm.width(), mm.height());
    ThumbGrid->setColumnWidth(0, qMax(1, g.columnWidth));
    ThumbDrawWidth = g.drawWidth;
    ThumbDrawHeight = g.drawHeight;
    ThumbGrid->verticalHeader()->setDefaultSectionSize(g.rowHeight);
    ThumbLeftMargin = g.leftMargin;
    ThumbTopMargin = g.topMargin;
}

void TQRStandardPreview::ZoomToFitClick()
{
    ZoomFit->setChecked(true);
    applyZoom();
}

void TQRStandardPreview::ZoomToWidthClick()
{
    ZoomToWidth->setChecked(true);
    applyZoom();
}

void TQRStandardPreview::ZoomTo100Click()
{
    Zoom100->setChecked(true);
    // The 100% button always means a zoom of 100, whatever zoom the settings gave.
    otherZoom_ = 100;
    applyZoom();
}

void TQRStandardPreview::FirstPageClick() { SelectPage(1); }
void TQRStandardPreview::PrevPageClick() { SelectPage(qMax(1, currentPage_ - 1)); }
// On an empty report the target is 0, and SelectPage returns without doing anything.
void TQRStandardPreview::NextPageClick() { SelectPage(qMin(currentPage_ + 1, FQRPrinter.pageCount())); }
// While layout runs, the page still being built is skipped: 6 pages give 5.
void TQRStandardPreview::LastPageClick() { SelectPage(lastPageNumber(FQRPrinter.pageCount(), !generating_)); }

void TQRStandardPreview::GotoPageButtonClick()
{
    const int count = FQRPrinter.pageCount();
    const auto entry = askText(QStringLiteral("Select a page from 1 to %1").arg(count), QStringLiteral("Enter page number"),
                               QString::number(currentPage_));
    if (entry)
        SelectPage(goToPageNumber(*entry, count));
}

void TQRStandardPreview::FindButtonClick()
{
    // A search runs only over a finished report.
    if (generating_)
        return;
    QString text;
    bool matchCase = false;
    if (!GetTextSearch(text, matchCase))
        return;
    SearchResultBox->setEnabled(true);
    SearchTextLabel->setText(text);
    SearchResultBox->clear();
    for (int i = 0; i < FQRPrinter.pageCount(); ++i) {
        if (!FQRPrinter.containsText(i, text, matchCase))
            continue;
        auto* item = new QListWidgetItem(QStringLiteral("Page") + QLatin1Char(' ') + QString::number(i + 1));
        // The 1-based page is stored in the item, and SearchResultBoxClick reads it back.
        item->setData(Qt::UserRole, i + 1);
        SearchResultBox->addItem(item);
    }
    if (SearchResultBox->count() == 0) {
        // The placeholder carries no page. The list is disabled, and a click on it would still
        // lead to page 1 through the fallback below.
        SearchResultBox->addItem(QStringLiteral("No matching text"));
        SearchResultBox->setEnabled(false);
    }
    const int tab = Tabs->indexOf(TabSearchResult);
    if (tab >= 0)
        Tabs->setCurrentIndex(tab);
}

void TQRStandardPreview::SearchResultBoxClick(int row)
{
    QListWidgetItem* item = SearchResultBox->item(row);
    const int page = item ? item->data(Qt::UserRole).toInt() : 0;
    SelectPage(page > 0 ? page : 1);
}

void TQRStandardPreview::ThumbGridSelectCell(int row)
{
    SelectPage(row + 1);
}

void TQRStandardPreview::copybuttonClick()
{
    if (raise(spCopy, QStringLiteral("Copy")) || FQRPrinter.pageCount() == 0)
        return;
    // Copies the current page rendered at 96 dpi, the 100% size.
    QApplication::clipboard()->setImage(FQRPrinter.image(currentPage_ - 1, kScreenDpi));
}

bool TQRStandardPreview::hasPages()
{
    if (FQRPrinter.pageCount() > 0)
        return true;
    // Every command needing pages tells the user when there are none, rather than doing nothing
    // silently.
    ui::showMessage(report::nothingToPrintText());
    return false;
}

void TQRStandardPreview::ToolButton1Click()
{
    // Nothing is started while a print or save is still writing.
    if (output_ || !hasPages())
        return;
    QString file;
    int filterIndex = 1;
    if (!pickSaveFile(QStringLiteral("Ivra Application Save as"), {QStringLiteral("Acrobat Documents (*.pdf)")},
                      QString(), file, filterIndex))
        return;
    // A name without a suffix gets ".pdf", so the mail program receives a file with a known type.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    // Written as Save writes a PDF: a report still being laid out is written whole once it is
    // done, and handed to the mail program only then; a cancelled one is not sent.
    const auto failed = [file](const std::exception& e) {
        ui::showMessage(QStringLiteral("The report could not be written to \"%1\": %2")
                            .arg(QDir::toNativeSeparators(file), QString::fromUtf8(e.what())));
    };
    startOutput(std::make_unique<report::PdfStream>(file, pdfInfo()), failed, [this, file] {
        // The window leaves its maximized state before the mail program is started.
        if (isMaximized())
            showNormal();
        // Told once the mail command has given up, whatever has become of this window, and not
        // over another box.
        launch(reportMailCommand(file, core::UserFirstName, core::UserLastName), [file](const QString& why) {
            // The warning is deferred until the application is idle and goes through the
            // application object, so it works even after this window is gone.
            ui::whenIdle(QCoreApplication::instance(), [text = mailNotOpenedText(file, why)] {
                ui::ask(ui::BoxType::Warning, QStringLiteral("Email this Report"), text, {ui::StdButton::Ok});
            });
        });
    });
}

void TQRStandardPreview::PrintSetupClick()
{
    if (raise(spPrintSetup, QStringLiteral("PrintSetup")))
        return;
    // The report's own page range applies only to a generated report; for a loaded file, the
    // dialog keeps whatever range the printer has. A value of 0 means no bound.
    if (report_ && !loadedFromFile) {
        printer.setFromTo(qMax(0, report_->firstPage), qMax(0, report_->lastPage));
        if (printer.fromPage() > 0 || printer.toPage() > 0)
            printer.setPrintRange(QPrinter::PageRange);
    }
    if (!showPrintSetup())
        return;
    // An accepted dialog writes the chosen range back to the report, or zeros when all pages were
    // chosen.
    if (report_ && !loadedFromFile) {
        const bool range = printer.printRange() == QPrinter::PageRange;
        report_->firstPage = range ? printer.fromPage() : 0;
        report_->lastPage = range ? printer.toPage() : 0;
    }
}

void TQRStandardPreview::PrintClick()
{
    if (raise(spPrint, QStringLiteral("Print")) || output_ || !hasPages())
        return;
    int first = 0, last = 0;
    // The report's range is the default, and a page range set in the printer dialog takes
    // precedence over it.
    if (report_ && !loadedFromFile) {
        first = report_->firstPage;
        last = report_->lastPage;
    }
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    // The printer is checked before any output starts, so a missing printer never leaves a
    // half-started job.
    const QString problem = printProblem(printer);
    if (!problem.isEmpty()) {
        ui::showMessage(problem);
        return;
    }
    startOutput(std::make_unique<report::PageWriter>(printer, first, last), [this](const std::exception&) {
        ui::showMessage(QStringLiteral("The report could not be printed: the printer \"%1\" cannot be reached.")
                            .arg(printer.printerName()));
    });
}

report::PdfInfo TQRStandardPreview::pdfInfo() const
{
    report::PdfInfo info;
    info.title = FQRPrinter.title;
    info.creator = QStringLiteral("Quarvo");
    // An empty author falls back to a fixed default name.
    info.author = report_ && !report_->author.isEmpty() ? report_->author : QStringLiteral("Pellmoor");
    info.subject = report_ ? report_->subject : QString();
    return info;
}

void TQRStandardPreview::LoadClick()
{
    if (raise(spLoad, QStringLiteral("Load")))
        return;
    const QString file = pickOpenFile(QStringLiteral("Load report"),
                                      QStringLiteral("QuickReport file") + QStringLiteral(" (*.") + QStringLiteral("QRP") +
                                          QStringLiteral(")"));
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        ui::showMessage(QStringLiteral("File does not exist"));
        return;
    }
    // The loaded pages replace whatever the report generated; the title becomes the file's path.
    FQRPrinter.load(file);
    titleText_ = file;
    // The orientation comes from the file so that paperMm and the printer match the loaded pages
    // before the thumbnails and zoom are recomputed.
    FReportOrientation = FQRPrinter.orientation;
    printer.setPageOrientation(FReportOrientation);
    // From here on, the report's own page range no longer drives Print and Print setup.
    loadedFromFile = true;
    currentPage_ = 1;
    ResizeThumb();
    applyZoom();
    // With generating_ false, this enables navigation, fills every thumbnail row and redraws page
    // 1.
    QRPreviewPageAvailable(1);
    SelectPage(1);
    Print->setEnabled(true);
}

void TQRStandardPreview::SaveClick()
{
    if (raise(spSave, QStringLiteral("Save")) || output_ || !hasPages())
        return;
    const QString defaultExtension = QStringLiteral(".QRP");
    // Filter 1 is always the report file type; PDF is filter 2, and only when the report offers
    // it.
    QStringList filters{defaultExtension + QStringLiteral(" (*") + defaultExtension + QStringLiteral(")")};
    const bool pdf = !report_ || report_->pdfExport;
    if (pdf)
        filters.append(QStringLiteral("Adobe PDF Files (*.pdf)"));
    QString file;
    int filterIndex = 1;
    if (!pickSaveFile(QStringLiteral("Save report"), filters, QStringLiteral("*") + defaultExtension, file, filterIndex))
        return;
    const SaveTarget target =
        saveTarget(file, filterIndex, defaultExtension, pdf ? QStringList{QStringLiteral("pdf")} : QStringList());
    // A file that cannot be written is reported as any failure of a command is.
    const auto failed = [](const std::exception&) { ui::Application::handleException(std::current_exception()); };
    if (target.extension == QLatin1String("QRP"))
        startOutput(std::make_unique<report::ReportFileWriter>(target.fileName), failed);
    else if (pdf && target.extension == QLatin1String("PDF"))
        startOutput(std::make_unique<report::PdfStream>(target.fileName, pdfInfo()), failed);
    else
        ui::showMessage(unsavedTypeText(target.fileName, pdf));
}

void TQRStandardPreview::CancelButtonClick()
{
    if (raise(spCancel, QStringLiteral("Cancel")))
        return;
    // Cancel takes effect between pages, when the report's callbacks see stopped().
    stopReport();
}

void TQRStandardPreview::ExitClick()
{
    close();
}

void TQRStandardPreview::closeEvent(QCloseEvent* event)
try {
    if (generating_) {
        // Closing ends the report as Cancel does; the window goes once the layout has stopped
        // (generate() closes it then).
        closeAsked_ = true;
        stopReport();
        hide();
        // Ignoring the event keeps WA_DeleteOnClose from deleting the window while generate() is
        // still on the stack.
        event->ignore();
        return;
    }
    // The report's work on other threads ends before the report and its pages go.
    if (report_)
        report_->run().end();
    QMainWindow::closeEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TQRStandardPreview::showEvent(QShowEvent* event)
try {
    QMainWindow::showEvent(event);
    // Checks again after 250 ms whether the window manager really applied the maximized state.
    if (maximizeWanted_)
        QTimer::singleShot(250, this, [this] { fillScreenUnlessMaximized(); });
} catch (...) {
    ui::handlerFailed(this, event);
}

void TQRStandardPreview::fillScreenUnlessMaximized()
{
    if (!isVisible() || !isMaximized() || !screen())
        return;
    const QRect free = screen()->availableGeometry();
    // A window manager that applied the state gives the window (nearly) the whole free area.
    if (frameGeometry().width() < free.width() * 9 / 10 || frameGeometry().height() < free.height() * 3 / 4)
        setGeometry(free);
}

void TQRStandardPreview::resizeEvent(QResizeEvent* event)
try {
    QMainWindow::resizeEvent(event);
    // Fit and Width depend on the viewport's size, so the zoom is worked out again.
    applyZoom();
} catch (...) {
    ui::handlerFailed(this, event);
}

void TQRStandardPreview::scrollUp()
{
    QScrollBar* bar = QRPreview->verticalScrollBar();
    const int position = bar->value() - kVerticalIncrement;
    // Within a page the view scrolls up by one step. Reaching 0 or less, even from exactly 43,
    // turns the page instead.
    if (position > 0) {
        bar->setValue(position);
        return;
    }
    const int before = currentPage_;
    PrevPageClick();
    // The previous page is shown from its bottom. On page 1 there is nothing before it, so the
    // view goes to its top.
    bar->setValue(before == 1 ? 0 : bar->maximum());
}

void TQRStandardPreview::scrollDown()
{
    QScrollBar* bar = QRPreview->verticalScrollBar();
    if (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + kVerticalIncrement);
        return;
    }
    // At the bottom, the next page is shown from its top.
    NextPageClick();
    bar->setValue(0);
}

void TQRStandardPreview::keyPressEvent(QKeyEvent* event)
try {
    // Only Ctrl alone counts; Ctrl with Shift takes the plain branch.
    const bool ctrlOnly = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_PageUp:
        ctrlOnly ? FirstPageClick() : PrevPageClick();
        break;
    case Qt::Key_PageDown:
        ctrlOnly ? LastPageClick() : NextPageClick();
        break;
    case Qt::Key_End:
        LastPageClick();
        break;
    case Qt::Key_Home:
        FirstPageClick();
        break;
    case Qt::Key_Up:
        scrollUp();
        break;
    case Qt::Key_Down:
        scrollDown();
        break;
    // Other keys go to QMainWindow and are not accepted here.
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
} catch (...) {
    ui::handlerFailed(this, event);
}

void TQRStandardPreview::wheelEvent(QWheelEvent* event)
try {
    // A positive vertical delta scrolls up; any other delta scrolls down.
    event->angleDelta().y() > 0 ? scrollUp() : scrollDown();
    event->accept();
} catch (...) {
    ui::handlerFailed(this, event);
}

bool TQRStandardPreview::eventFilter(QObject* watched, QEvent* event)
try {
    if (QRPreview && watched == QRPreview->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // The event is consumed, so the scroll area does not scroll a second time.
        return true;
    }
    if (watched == ThumbGrid && event->type() == QEvent::Resize)
        ResizeThumb();
    return QMainWindow::eventFilter(watched, event);
} catch (...) {
    ui::handlerFailed(this, event);
    // After a failure the event counts as handled, so it goes no further.
    return true;
}

void previewReport(report::Printable& report, QWidget* owner)
{
    QPointer<TQRStandardPreview> window = TQRStandardPreview::CreatePreview(owner, &report);
    QEventLoop loop;
    // The loop ends when the window is destroyed, which WA_DeleteOnClose makes happen on close.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->generate();
    // The loop runs only if the window survived layout and is shown. A report without rows, a
    // close during layout or a window never shown returns at once, and a failure in generate()
    // propagates before the loop.
    if (window && window->isVisible())
        loop.exec();
}

}  // namespace quarvo::reports
