/*
 * Drives the standard preview window over an in-memory report of numbered rows, 8 to a page. Every
 * file dialog, text prompt and program launch is replaced by a fixture lambda that records its
 * arguments. build makes the report in a new run, open creates the window on it and installs the
 * recorders, and generate lays out the pages. Tests then click the window's commands and read its
 * status panels, page counts, written files and the messages a ScriptedAsker captured.
 * onPreviewEvent records each event as type and text and marks it handled when its type is listed
 * in handle.
 */
#include "core/globals/ProcessValues.h"
#include "platform/report/Report.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/Asker.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using namespace quarvo;
using namespace quarvo::reports;
using report::ItemKind;

namespace {

// Counts page objects in a PDF by matching "/Type /Page" not followed by a letter, so "/Pages"
// tree nodes are left out; a file that cannot be opened gives -1.
int pdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps every byte to one character, so binary streams cannot break the text search.
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// A report of `rows` rows, 8 to a page, and a preview window on it with its dialogs scripted.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values set by earlier tests, such as the user's names, are cleared before the report is
        // built.
        core::resetProcessValues();
        setRows(20);
        build();
    }
    // The report, made afresh in a run of its own (a run once cancelled stays so).
    void build()
    {
        // r is reset before run is replaced, so the report is gone before the run it was built on.
        r.reset();
        run = std::make_unique<report::ReportRun>();
        r = std::make_unique<report::Report>(*run);
        r->title = QStringLiteral("Three Pages");
        // A 100 mm page with no margins holds a 10 mm header, eight 10 mm detail rows and a 10 mm
        // footer, so 20 rows fill three pages (8, 8 and 4).
        r->pageSize = QPageSize(QSizeF(100, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        r->margins = QMarginsF(0, 0, 0, 0);
        r->pageHeader.height = 10;
        r->pageHeader.label(QStringLiteral("Stock list"), QRectF(0, 0, 50, 10));
        r->detail.height = 10;
        r->detail.field(QStringLiteral("NAME"), QRectF(0, 0, 50, 10));
        r->pageFooter.height = 10;
        // The footer's page number item prints "Page: " and the number, which the search test
        // finds as "Page: 2".
        report::ReportItem page;
        page.kind = ItemKind::PageNumber;
        page.text = QStringLiteral("Page: ");
        page.rect = QRectF(50, 0, 50, 10);
        r->pageFooter.add(page);
        r->data = &data;
        r->preview.showThumbs = true;
        r->preview.showSearch = true;
        r->preview.zoom = 80;
        // Every event is logged as "type text"; handled is set only for types listed in handle,
        // which lets a test make the window skip its own action.
        r->preview.onPreviewEvent = [this](int type, const QString& text, bool& handled) {
            events.append(QStringLiteral("%1 %2").arg(type).arg(text));
            handled = handle.contains(type);
        };
    }
    void TearDown() override
    {
        // window is a QPointer, so after the window has deleted itself data() is null and the
        // delete does nothing.
        delete window.data();
        core::resetProcessValues();
    }
    void setRows(int count)
    {
        QVector<QVariantList> rows;
        for (int i = 1; i <= count; ++i)
            rows.append({QStringLiteral("block %1").arg(i)});
        // The rows are named "block 1" to "block n", and r->data points at this member, so calling
        // setRows again changes what the next generate reads.
        data = report::MemoryData({QStringLiteral("NAME")}, rows);
    }
    TQRStandardPreview& open()
    {
        // The dialogs are replaced before any click, so no real dialog opens; an empty saveAs acts
        // as a cancelled save dialog.
        window = TQRStandardPreview::CreatePreview(nullptr, r.get());
        window->pickSaveFile = [this](const QString& caption, const QStringList& filters, const QString& preset,
                                      QString& file, int& filter) {
            dialogs.append(caption + " | " + filters.join(";;") + " | " + preset);
            if (saveAs.isEmpty())
                return false;
            file = saveAs;
            filter = saveFilter;
            return true;
        };
        window->pickOpenFile = [this](const QString& caption, const QString& filter) {
            dialogs.append(caption + " | " + filter);
            return openFile;
        };
        // The window's own launcher is kept so that a test can put it back; the recorder stores
        // each command and never calls the callback it is given.
        defaultLaunch = window->launch;
        window->launch = [this](const report::Command& c, const std::function<void(const QString&)>&) {
            launched.append(c);
        };
        return *window;
    }

    std::unique_ptr<report::ReportRun> run;
    std::unique_ptr<report::Report> r;
    report::MemoryData data;
    QPointer<TQRStandardPreview> window;
    QStringList events, dialogs;
    QList<int> handle;
    QString saveAs, openFile;
    // 1 picks the report file filter and 2 the PDF filter.
    int saveFilter = 1;
    QList<report::Command> launched;
    std::function<void(const report::Command&, std::function<void(const QString&)>)> defaultLaunch;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PreviewTest, PagingOverAThreePageReport)
{
    TQRStandardPreview& w = open();
    EXPECT_EQ(w.windowTitle(), "Report Preview : Three Pages");
    // Creating the window fires exactly one event, type 0 with empty text, before any page exists.
    EXPECT_EQ(events, QStringList{"0 "});
    // Before generate, the progress panel reads 0% and Print is disabled; afterwards panel 0 is
    // empty, panel 1 shows the page and panel 2 the title.
    EXPECT_EQ(w.statusPanel(0), "0%");
    EXPECT_FALSE(w.Print->isEnabled());
    EXPECT_TRUE(w.generate());
    EXPECT_EQ(w.QRPrinter().pageCount(), 3);
    EXPECT_EQ(w.statusPanel(1), "Page 1 of 3");
    EXPECT_EQ(w.statusPanel(2), "Three Pages");
    EXPECT_EQ(w.statusPanel(0), "");
    EXPECT_EQ(w.zoom(), 80);
    EXPECT_EQ(w.ThumbGrid->rowCount(), 3);
    for (QToolButton* b : {w.FirstPage, w.PreviousPage, w.nextPage, w.LastPage, w.GotoPageButton, w.FindButton,
                           w.Print, w.PrintSetup, w.SaveReport, w.LoadReport})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Cancel is enabled only while pages are being laid out.
    EXPECT_FALSE(w.CancelButton->isEnabled());

    struct Step {
        std::function<void()> act;
        int page;
    };
    QString entry;
    // The go-to prompt is recorded and answered with entry, which each step sets just before its
    // click.
    w.askText = [&](const QString& caption, const QString& prompt, const QString& preset) -> std::optional<QString> {
        dialogs.append(caption + " | " + prompt + " | " + preset);
        return entry;
    };
    // Each step's page follows from the one before. Next stays on page 3 at the end. A go-to entry
    // that is not a page from 1 to 3 lands on page 1. ThumbGridSelectCell takes a zero-based row,
    // so 2 is page 3.
    const Step steps[] = {
        {[&] { w.NextPageClick(); }, 2},   {[&] { w.NextPageClick(); }, 3},   {[&] { w.NextPageClick(); }, 3},
        {[&] { w.PrevPageClick(); }, 2},   {[&] { w.FirstPageClick(); }, 1},  {[&] { w.LastPageClick(); }, 3},
        {[&] { entry = "2"; w.GotoPageButtonClick(); }, 2}, {[&] { entry = "abc"; w.GotoPageButtonClick(); }, 1},
        {[&] { entry = "4"; w.GotoPageButtonClick(); }, 1}, {[&] { w.ThumbGridSelectCell(2); }, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(w.currentPage(), s.page);
        EXPECT_EQ(w.statusPanel(1), QStringLiteral("Page %1 of 3").arg(s.page));
    }
    EXPECT_EQ(dialogs.first(), "Select a page from 1 to 3 | Enter page number | 3");
    // The thumbnail grid's current row follows the page: page 3 is row 2.
    EXPECT_EQ(w.ThumbGrid->currentRow(), 2);

    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // The keys run in order from page 3: Home to 1, PageDown to 2, Control+PageDown to 3, PageUp
    // to 2, Control+PageUp to 1, End to 3.
    const Key keys[] = {{Qt::Key_Home, Qt::NoModifier, 1},       {Qt::Key_PageDown, Qt::NoModifier, 2},
                        {Qt::Key_PageDown, Qt::ControlModifier, 3}, {Qt::Key_PageUp, Qt::NoModifier, 2},
                        {Qt::Key_PageUp, Qt::ControlModifier, 1},   {Qt::Key_End, Qt::NoModifier, 3}};
    for (const Key& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QCoreApplication::sendEvent(&w, &press);
        EXPECT_EQ(w.currentPage(), k.page) << k.key;
    }
}

TEST_F(PreviewTest, OnePageReportAndTheLastPageWhileGenerating)
{
    // 70 rows at 8 a page make 8 full pages and a ninth with 6 rows.
    setRows(70);  // 9 pages
    int lastWhileSeven = 0;
    TQRStandardPreview& w = open();
    // The hook runs while the pages are laid out, with the window reachable. lastWhileSeven also
    // serves as a once-only flag, since after LastPageClick it holds a page number and is never 0.
    r->detail.beforePrint = [&] {
        if (w.QRPrinter().pageCount() == 7 && !lastWhileSeven) {
            EXPECT_TRUE(w.generating());
            EXPECT_TRUE(w.CancelButton->isEnabled());
            // Print and Save can start while the rest is laid out; the other commands wait.
            EXPECT_TRUE(w.Print->isEnabled());
            EXPECT_TRUE(w.SaveReport->isEnabled());
            EXPECT_FALSE(w.PrintSetup->isEnabled());
            EXPECT_FALSE(w.FindButton->isEnabled());
            w.LastPageClick();
            lastWhileSeven = w.currentPage();
        }
        return true;
    };
    EXPECT_TRUE(w.generate());
    // While seven pages exist, Last goes to page 6 rather than 7.
    EXPECT_EQ(lastWhileSeven, 6);
    // The window must still exist after a full generate.
    ASSERT_TRUE(window);

    r->detail.beforePrint = nullptr;
    // Generating again reads the new 3 rows, which fill one page.
    setRows(3);
    EXPECT_TRUE(w.generate());
    EXPECT_EQ(w.statusPanel(1), "Page 1 of 1");
    // Next on the only page stays on page 1 while the button stays enabled.
    w.NextPageClick();
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_TRUE(w.nextPage->isEnabled());
}

TEST_F(PreviewTest, CancelStopsTheReport)
{
    setRows(70);
    TQRStandardPreview& w = open();
    // Cancel is clicked from inside the layout, the first time three pages exist.
    r->detail.beforePrint = [&] {
        if (w.QRPrinter().pageCount() == 3)
            w.CancelButtonClick();
        return true;
    };
    // A cancelled report makes generate return false and fires event 7 with the text "Cancel".
    EXPECT_FALSE(w.generate());
    EXPECT_EQ(w.QRPrinter().pageCount(), 3);  // the page in progress is finished, then the report stops
    EXPECT_EQ(events.last(), "7 Cancel");
    EXPECT_FALSE(w.CancelButton->isEnabled());
    // After the cancel, Print is enabled again for the pages made so far.
    EXPECT_TRUE(w.Print->isEnabled());
}

// Print, Save and Email this Report started while the report is still laid out write its pages
// as they come and end with the report: the whole report, once; a second output waits for the
// first. A report cancelled meanwhile leaves no file behind and sends no mail.
TEST_F(PreviewTest, OutputsStartedWhileGeneratingFollowTheReport)
{
    setRows(70);  // 9 pages
    enum Command { Save, Print, Email };
    struct Case {
        const char* name;
        Command command;
        int filter;        // Save: 1 report file, 2 PDF
        int cancelAt;      // page count at which the user cancels; 0: never
    };
    // Each case is a new report in a new run with a new window, since a cancelled run stays
    // cancelled.
    const Case cases[] = {{"report file", Save, 1, 0}, {"PDF", Save, 2, 0},        {"print", Print, 0, 0},
                          {"PDF, cancelled", Save, 2, 5}, {"email", Email, 0, 0}, {"email, cancelled", Email, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        build();
        TQRStandardPreview& w = open();
        // The case name with its spaces removed gives every case its own file.
        const QString file = dir.filePath(QStringLiteral("during-%1").arg(QString::fromLatin1(c.name).remove(' ')));
        // Save adds the extension its filter picks (.QRP or .PDF); Print writes to the PDF file
        // set on the printer below; Email saves a .pdf file.
        const QString written = c.command == Save ? file + (c.filter == 1 ? ".QRP" : ".PDF") : file + ".pdf";
        saveAs = file;
        saveFilter = c.filter;
        if (c.command == Print) {
            // Printing to a PDF file lets the page count be checked with no printer present.
            w.printer.setOutputFormat(QPrinter::PdfFormat);
            w.printer.setOutputFileName(written);
        }
        bool started = false, secondRefused = false;
        r->detail.beforePrint = [&] {
            const int count = w.QRPrinter().pageCount();
            // The output starts at two pages. While it writes, Print and Save are disabled and
            // nothing has been launched yet, since the mail waits for the report to end.
            if (count == 2 && !started) {
                started = true;
                EXPECT_TRUE(w.generating());
                switch (c.command) {
                case Save: w.SaveClick(); break;
                case Print: w.PrintClick(); break;
                case Email: w.ToolButton1Click(); break;
                }
                EXPECT_TRUE(w.writingOutput());
                EXPECT_FALSE(w.Print->isEnabled());
                EXPECT_FALSE(w.SaveReport->isEnabled());
                EXPECT_TRUE(launched.isEmpty());
            }
            // At four pages a second Save and an Email are refused before any dialog opens, so the
            // dialog log does not grow.
            if (count == 4 && !secondRefused) {
                secondRefused = true;
                const int dialogsBefore = dialogs.size();
                w.SaveClick();
                w.ToolButton1Click();
                EXPECT_EQ(dialogs.size(), dialogsBefore);
            }
            if (c.cancelAt && count == c.cancelAt)
                w.CancelButtonClick();
            return true;
        };
        // generate returns true only when the report was not cancelled.
        EXPECT_EQ(w.generate(), c.cancelAt == 0);
        EXPECT_TRUE(started);
        EXPECT_FALSE(w.writingOutput());
        EXPECT_TRUE(w.Print->isEnabled());
        if (c.cancelAt) {
            // A cancelled report leaves no file at all, not a partial one.
            EXPECT_FALSE(QFile::exists(written));
        } else if (c.filter == 1) {
            // Reloading the report file gives 9 pages that match the preview page for page, so
            // every page was written once.
            report::ReportPages loaded;
            loaded.load(written);
            ASSERT_EQ(loaded.pageCount(), 9);
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(loaded.pageText(i), w.QRPrinter().pageText(i));
        } else {
            EXPECT_EQ(pdfPageCount(written), 9);
        }
        if (c.command == Email) {
            // The mail command is launched only for a finished report, with the saved PDF as its
            // last argument.
            ASSERT_EQ(launched.size(), c.cancelAt ? 0 : 1);
            if (!c.cancelAt) {
                EXPECT_EQ(launched[0].arguments.last(), written);
            }
        } else {
            EXPECT_TRUE(launched.isEmpty());
        }
        r->detail.beforePrint = nullptr;
        delete window.data();
    }
}

TEST_F(PreviewTest, SearchListsEveryPageWithTheText)
{
    TQRStandardPreview& w = open();
    w.generate();
    struct Case {
        QString text;
        bool matchCase;
        QStringList entries;
        bool enabled;
    };
    // With 20 rows, page 1 holds blocks 1 to 8, page 2 blocks 9 to 16 and page 3 blocks 17 to 20.
    // "block 2" matches blocks 2 and 20, but no row on page 2. Matching case fails for "BLOCK 17"
    // and leaves one disabled placeholder line. "Page: 2" is found in page 2's footer.
    const Case cases[] = {
        {"block 2", false, {"Page 1", "Page 3"}, true},  // block 2 and block 20
        {"BLOCK 17", false, {"Page 3"}, true},
        {"BLOCK 17", true, {"No matching text"}, false},
        {"Page: 2", true, {"Page 2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w.GetTextSearch = [&](QString& text, bool& matchCase) {
            text = c.text;
            matchCase = c.matchCase;
            return true;
        };
        w.FindButtonClick();
        QStringList entries;
        for (int i = 0; i < w.SearchResultBox->count(); ++i)
            entries.append(w.SearchResultBox->item(i)->text());
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(w.SearchResultBox->isEnabled(), c.enabled);
        EXPECT_EQ(w.SearchTextLabel->text(), c.text);
    }
    w.GetTextSearch = [](QString& text, bool&) {
        text = "block 2";
        return true;
    };
    w.FindButtonClick();
    // Row 1 of the results is "Page 3", the page of block 20.
    w.SearchResultBoxClick(1);
    EXPECT_EQ(w.currentPage(), 3);
}

TEST_F(PreviewTest, SidePanelFollowsThePreviewSettings)
{
    r->preview.showThumbs = false;
    r->preview.showSearch = false;
    TQRStandardPreview& w = open();
    // With both settings off, the whole side panel and the Find button stay hidden.
    EXPECT_TRUE(w.Tabs->isHidden());
    EXPECT_TRUE(w.FindButton->isHidden());
    // Still hidden once the window and its tool bar are on screen.
    w.show();
    // The check is repeated after show, because showing the window and its tool bar must not bring
    // the button back.
    EXPECT_FALSE(w.FindButton->isVisible());
    delete window.data();
    r->preview.showSearch = true;
    TQRStandardPreview& v = open();
    v.show();
    EXPECT_TRUE(v.FindButton->isVisible());
    EXPECT_FALSE(v.Tabs->isHidden());
    // With thumbnails off and search on, only the search tab is present.
    EXPECT_EQ(v.Tabs->count(), 1);
    EXPECT_EQ(v.Tabs->tabText(0), "Search Results");
}

// A report without rows opens no preview: the user is told there is nothing to print.
TEST_F(PreviewTest, ReportWithoutRowsIsNotPreviewed)
{
    setRows(0);
    // printIfEmpty false makes an empty report give no page.
    r->printIfEmpty = false;
    // The asker exists before generate so that it captures the message.
    ui::ScriptedAsker asker;
    TQRStandardPreview& w = open();
    // generate still reports success for an empty report.
    EXPECT_TRUE(w.generate());
    EXPECT_FALSE(window && window->isVisible());
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].text, "There is nothing to print: the report has no page.");
    // The window goes by deferred deletion, so posted deletes are run before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// A name whose extension the report is not saved as writes nothing, and the user is told so: a
// PDF from a report that offers only its own report files, or a type no report is saved as.
TEST_F(PreviewTest, SaveAsATypeTheReportDoesNotOfferSaysNothingWasWritten)
{
    struct Case {
        const char* name;
        bool pdfExport;
        const char* file;
        const char* told;
    };
    // A .pdf name is refused when the report has no PDF export; a .txt name is refused even when
    // it has one.
    const Case cases[] = {
        {"PDF from a report without it", false, "slabs.pdf", "this report is saved as a report file (.QRP) only"},
        {"a text file", true, "slabs.txt", "as a report file (.QRP) or as a PDF document (.pdf)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->pdfExport = c.pdfExport;
        TQRStandardPreview& w = open();
        w.generate();
        ui::ScriptedAsker asker;
        saveAs = dir.filePath(QString::fromLatin1(c.file));
        w.SaveClick();
        // No file exists afterwards, and the message names the file and then the types this report
        // can be saved as.
        EXPECT_FALSE(QFile::exists(saveAs));
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_TRUE(asker.shown()[0].text.startsWith(QStringLiteral("Nothing was written to \"%1\"").arg(saveAs)))
            << asker.shown()[0].text.toStdString();
        EXPECT_TRUE(asker.shown()[0].text.contains(QString::fromLatin1(c.told))) << asker.shown()[0].text.toStdString();
        // Each case gets a new window, because pdfExport is read when the window is opened.
        delete window.data();
    }
}

TEST_F(PreviewTest, SaveLoadAndPrint)
{
    TQRStandardPreview& w = open();
    w.generate();
    saveAs = dir.filePath("stock");
    w.SaveClick();
    // The save dialog offers the report file filter and the PDF filter, with *.QRP as its preset.
    EXPECT_EQ(dialogs.last(), "Save report | .QRP (*.QRP);;Adobe PDF Files (*.pdf) | *.QRP");
    // The name has no extension, so filter 1 adds .QRP.
    EXPECT_TRUE(QFile::exists(dir.filePath("stock.QRP")));
    saveFilter = 2;
    w.SaveClick();
    // Filter 2 adds .PDF and writes all 3 pages.
    EXPECT_EQ(pdfPageCount(dir.filePath("stock.PDF")), 3);
    // Each save fires event 6 with "Save"; mid(1) skips the creation event.
    EXPECT_EQ(events.mid(1), (QStringList{"6 Save", "6 Save"}));

    // A handled event skips the window's own action.
    handle = {spSave};
    // With the event handled, no save dialog opens.
    const int before = dialogs.size();
    w.SaveClick();
    EXPECT_EQ(dialogs.size(), before);

    // Printing honours the report's page range.
    r->firstPage = 2;
    w.printer.setOutputFormat(QPrinter::PdfFormat);
    w.printer.setOutputFileName(dir.filePath("printed.pdf"));
    w.PrintClick();
    EXPECT_EQ(pdfPageCount(dir.filePath("printed.pdf")), 2);

    // A fresh preview loads the report file.
    delete window.data();
    // A preview with no report, used only to load a file.
    window = TQRStandardPreview::CreatePreview(nullptr, nullptr);
    TQRStandardPreview& v = *window;
    v.pickOpenFile = [this](const QString& caption, const QString& filter) {
        dialogs.append(caption + " | " + filter);
        return openFile;
    };
    ui::ScriptedAsker asker;
    // A file that does not exist is reported and loads no page.
    openFile = dir.filePath("missing.QRP");
    v.LoadClick();
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown().first().text, "File does not exist");
    EXPECT_EQ(dialogs.last(), "Load report | QuickReport file (*.QRP)");
    EXPECT_EQ(v.QRPrinter().pageCount(), 0);

    openFile = dir.filePath("stock.QRP");
    v.LoadClick();
    EXPECT_EQ(v.QRPrinter().pageCount(), 3);
    EXPECT_EQ(v.statusPanel(1), "Page 1 of 3");
    // For a loaded file, panel 2 shows the file's path instead of a report title.
    EXPECT_EQ(v.statusPanel(2), openFile);
    EXPECT_TRUE(v.Print->isEnabled());
    EXPECT_TRUE(v.loadedFromFile);
    v.LastPageClick();
    EXPECT_EQ(v.currentPage(), 3);
    v.printer.setOutputFormat(QPrinter::PdfFormat);
    v.printer.setOutputFileName(dir.filePath("reprinted.pdf"));
    v.PrintClick();
    // The loaded pages print in full: 3 pages, the earlier firstPage having belonged to the
    // deleted window's report.
    EXPECT_EQ(pdfPageCount(dir.filePath("reprinted.pdf")), 3);
}

TEST_F(PreviewTest, EmailThisReportHandsAPdfToTheMailProgram)
{
    TQRStandardPreview& w = open();
    w.generate();
    // saveAs is still empty here, so the save dialog counts as cancelled and nothing is launched;
    // its caption, filter and empty preset are recorded.
    w.ToolButton1Click();  // cancelled
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(dialogs.last(), "Ivra Application Save as | Acrobat Documents (*.pdf) | ");

    core::UserFirstName = "Ann";
    core::UserLastName = "Lee";
    saveAs = dir.filePath("mailed");
    // The window is maximized first, and after the mail hand-off it is no longer maximized.
    w.showMaximized();
    w.ToolButton1Click();
    const QString pdf = dir.filePath("mailed.pdf");
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_FALSE(w.isMaximized());
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].program, "xdg-email");
    // The body ends with the user's first and last names, and the saved PDF is attached as the
    // last argument.
    EXPECT_EQ(launched[0].arguments,
              (QStringList{"--utf8", "--subject", "Nolt Report", "--body",
                           "Please find enclosed report for \n\r\n\rRegards \n\rAnn Lee", "--attach", pdf}));
}

// With no mail program set up the desktop's mail command gives up after it has started: the
// user is told where the report was saved and why it was not handed to a mail program, once the
// command has ended, without the window having waited for it.
TEST_F(PreviewTest, EmailThisReportWithNoMailProgramSaysSo)
{
    QTemporaryDir bin;
    QFile fake(bin.filePath("xdg-email"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The script sleeps 0.3 s, then writes a "no method available" line to stderr and exits with
    // 3.
    fake.write("#!/bin/sh\nsleep 0.3\necho \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n");
    fake.close();
    // The owner must be able to run the script.
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting the directory first on PATH makes this script the one that is found.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

    ui::ScriptedAsker asker;
    TQRStandardPreview& w = open();
    // The window's own launcher is put back so that the script really runs.
    w.launch = defaultLaunch;
    w.generate();
    saveAs = dir.filePath("mailed");
    QElapsedTimer clicked;
    clicked.start();
    w.ToolButton1Click();
    // The click returns in under 250 ms while the script takes 300 ms, so the window did not wait
    // for the command.
    EXPECT_LT(clicked.elapsed(), 250) << "the window waited for the mail command";
    EXPECT_TRUE(asker.shown().isEmpty());
    // The warning appears only after the command has ended, within up to 5 s of event processing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !asker.shown().isEmpty(); }, 5000));
    // PATH is restored before the asserts, so a failure cannot leave it changed.
    qputenv("PATH", path);
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Warning);
    EXPECT_EQ(asker.shown()[0].caption, "Email this Report");
    EXPECT_EQ(asker.shown()[0].text,
              QStringLiteral("The report was saved as \"%1\", but it could not be handed to a mail program: no mail "
                             "program is set up on this computer.\n\nAttach that file to a message in your mail "
                             "program yourself.")
                  .arg(dir.filePath("mailed.pdf")));
    EXPECT_EQ(pdfPageCount(dir.filePath("mailed.pdf")), 3);
}

// Page Up and Page Down page the report whichever part of the window has the focus, and a
// printer that is not there gives a plain message instead of an error.
TEST_F(PreviewTest, PagingKeysFromAnyFocusAndAMissingPrinter)
{
    TQRStandardPreview& w = open();
    w.show();
    w.activateWindow();
    // Key clicks reach the focused widget only in an active window, so the test waits for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.generate();
    // Paging must work both with the page view and with the thumbnail grid focused.
    for (QWidget* focus : {static_cast<QWidget*>(w.QRPreview), static_cast<QWidget*>(w.ThumbGrid)}) {
        focus->setFocus();
        // Each pass starts again from page 1.
        w.FirstPageClick();
        QTest::keyClick(focus, Qt::Key_PageDown);
        EXPECT_EQ(w.currentPage(), 2) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(w.currentPage(), 3);
        QTest::keyClick(focus, Qt::Key_PageUp);
        EXPECT_EQ(w.currentPage(), 2);
    }

    ui::ScriptedAsker asker;
    // The native format with a printer name that does not exist makes printing find no printer.
    w.printer.setOutputFormat(QPrinter::NativeFormat);
    w.printer.setPrinterName(QStringLiteral("NoSuchPrinter"));
    w.PrintClick();
    ASSERT_EQ(asker.shown().size(), 1);
    // The user gets this one plain message, which points to saving as PDF instead.
    EXPECT_EQ(asker.shown().first().text,
              "No printer is available for this report. Set up a printer, or save the report as a PDF document "
              "with \"Save report\".");
}
