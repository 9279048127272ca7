#pragma once

#include "platform/report/MailHandOff.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QScrollArea;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace quarvo::reports {

// Preview event types raised to the report before the window's own actions.
enum PreviewEvent { spOpen = 0, spClose = 1, spCopy = 2, spPrint = 3, spPrintSetup = 4, spLoad = 5, spSave = 6,
                    spCancel = 7 };

// The report preview: pages as they are generated, zoom, paging, thumbnails, search, copy,
// save and load of report files, PDF, printing, and "Email this Report".
class TQRStandardPreview : public QMainWindow {
    Q_OBJECT
public:
    // The window for a report (null: pages loaded later from a file). The report's run, when it
    // has one, is cancelled with the report and ended before the window goes.
    static TQRStandardPreview* CreatePreview(QWidget* AOwner, report::Printable* aReport);
    ~TQRStandardPreview() override;

    // Generates the report's pages into the page store, showing each page as it arrives; a
    // window not shown yet appears with the first page. Print and Save can start from the
    // first page on; their output follows the pages as they are laid out. A report without any page is not
    // previewed: the user is told there is nothing to print and the window closes. Returns
    // false when the user cancelled (or closed the window, which then goes). A failure of the
    // report ends its run and closes the window, and is thrown on.
    bool generate();

    report::ReportPages& QRPrinter() { return FQRPrinter; }
    int currentPage() const { return currentPage_; }
    bool generating() const { return generating_; }
    // Whether a print or a file started during generation is still being written.
    bool writingOutput() const { return bool(output_); }
    int zoom() const { return zoom_; }
    QString statusPanel(int panel) const;

    void UpdateInfo();
    void SelectPage(int aPageNumber);
    void ResizeThumb();

    // Handlers.
    void ZoomToFitClick();
    void ZoomToWidthClick();
    void ZoomTo100Click();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void GotoPageButtonClick();
    void FindButtonClick();
    void copybuttonClick();
    void ToolButton1Click();
    void PrintSetupClick();
    void PrintClick();
    void LoadClick();
    void SaveClick();
    void CancelButtonClick();
    void ExitClick();
    void QRPreviewPageAvailable(int pageNum);
    void QRPreviewProgressUpdate(int progress);
    void SearchResultBoxClick(int row);
    void ThumbGridSelectCell(int row);

    // Dialogs, replaceable by tests. Each returns nothing / false when cancelled.
    std::function<bool(QString& text, bool& matchCase)> GetTextSearch;
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& preset)>
        askText;
    // Returns the chosen file and the 1-based index of the chosen filter entry.
    std::function<bool(const QString& caption, const QStringList& filters, const QString& preset, QString& file,
                       int& filterIndex)>
        pickSaveFile;
    std::function<QString(const QString& caption, const QString& filter)> pickOpenFile;
    std::function<bool()> showPrintSetup;
    // Hands the command to the mail program without waiting; `failed` is called later with why,
    // when it could not.
    std::function<void(const report::Command&, std::function<void(const QString& why)> failed)> launch;

    // Printer settings of the page store.
    QPrinter printer{QPrinter::HighResolution};
    bool loadedFromFile = false;
    QPageLayout::Orientation FReportOrientation = QPageLayout::Portrait;

    QToolButton *ZoomFit = nullptr, *ZoomToWidth = nullptr, *Zoom100 = nullptr, *FirstPage = nullptr,
                *PreviousPage = nullptr, *nextPage = nullptr, *LastPage = nullptr, *GotoPageButton = nullptr,
                *FindButton = nullptr, *copybutton = nullptr, *ToolButton1 = nullptr, *PrintSetup = nullptr,
                *Print = nullptr, *LoadReport = nullptr, *SaveReport = nullptr, *CancelButton = nullptr,
                *ExitButton = nullptr;
    QScrollArea* QRPreview = nullptr;
    QLabel* pageView = nullptr;
    QTabWidget* Tabs = nullptr;
    QWidget *TabThumbs = nullptr, *TabSearchResult = nullptr;
    QTableWidget* ThumbGrid = nullptr;
    QGroupBox* searchGroup = nullptr;
    QLabel* SearchTextLabel = nullptr;
    QListWidget* SearchResultBox = nullptr;
    QProgressBar* Gauge = nullptr;

    bool ShowThumbs = true;
    bool ShowSearch = true;
    report::PreviewSettings::Zoom InitZoom = report::PreviewSettings::Other;
    int LastProgress = 0;
    int ThumbFontHeight = 0, ThumbDrawHeight = 0, ThumbDrawWidth = 0, ThumbTopMargin = 0, ThumbLeftMargin = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQRStandardPreview(QWidget* owner, report::Printable* report);
    void buildWindow();
    // Raises the report's preview event; true when its handler did the action itself.
    bool raise(PreviewEvent type, const QString& text);
    void setNavigationEnabled(bool on);
    void setThumbRows(int rows);
    void applyZoom();
    void showPage();
    void scrollUp();
    void scrollDown();
    QSizeF paperMm() const;
    report::PdfInfo pdfInfo() const;
    // False, after telling the user there is nothing to print, when the store holds no page.
    bool hasPages();
    // Starts printing or writing a file; while the report still generates, the output follows
    // its pages and ends with it. `failed` tells the user what went wrong; `written` runs once
    // the whole report has been written.
    void startOutput(std::unique_ptr<report::PageOutput> output, std::function<void(const std::exception&)> failed,
                     std::function<void()> written = {});
    // Hands the output the pages that have become final; at the end of the report, the rest.
    void followOutput(bool ending, bool complete);
    // Print and Save are open once a page exists and while no output runs.
    void enableOutput();
    // Lets the window answer (paint, its own buttons and keys) while the report is laid out: at
    // once, or when 50 ms have passed since the last time.
    void pump(bool now);
    // Stops the report at its next step or wait: Cancel, and closing while it generates.
    void stopReport();
    bool stopped() const;
    // Without a window manager a maximised state is not applied: the window then takes the
    // screen's free area itself.
    void fillScreenUnlessMaximized();

    report::Printable* report_ = nullptr;
    report::ReportPages FQRPrinter;
    QString titleText_;
    QLabel* statusPanels_[3] = {};
    int currentPage_ = 1;
    int zoom_ = 100;
    int otherZoom_ = 100;
    bool generating_ = false;
    bool cancelled_ = false;
    // The window was closed while the report generated: it goes once the layout has stopped.
    bool closeAsked_ = false;
    bool maximizeWanted_ = false;
    QElapsedTimer sincePump_;
    bool selectingThumb_ = false;
    bool showOnFirstPage_ = false;
    std::unique_ptr<report::PageOutput> output_;
    std::function<void(const std::exception&)> outputFailed_;
    std::function<void()> outputWritten_;
};

// Shows a report in a new preview window, generates it, and returns when the window closes.
void previewReport(report::Printable& report, QWidget* owner = nullptr);

}  // namespace quarvo::reports
