#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <memory>

class QDataStream;
class QFile;
class QPainter;

namespace quarvo::report {

class PackedPages;
class PageBuilder;

// One drawing step of a page; positions and pen widths in millimetres from the page's top-left.
struct PageOp {
    enum Kind { Text, Rectangle, Line, Ellipse, Image };
    Kind kind = Text;
    QRectF rect;
    QString text;
    QFont font;
    int flags = 0;  // Qt alignment and word-wrap flags of a text
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    qreal penWidth = 0.25;
    QImage image;
};

struct Page {
    QSizeF sizeMm;
    QVector<PageOp> ops;
};

// The pages a report produced: its page store. Pages are drawn on any device at any resolution,
// searched for text, and saved to and loaded from the program's own report file.
//
// A long report has tens of thousands of pages, so the store keeps only the page being built
// in memory. A report's layout packs its pages as it draws them (addPackedPage()); a page
// added whole (addPage()) is packed once finished. Each finished page goes to a temporary file
// (PackedPages), and is read back and unpacked when it is asked for; the last pages read are
// kept. The store is used from one thread.
class ReportPages {
public:
    ReportPages();
    ~ReportPages();
    // A copy holds the same pages (written afresh to a file of its own).
    ReportPages(const ReportPages& other);
    ReportPages& operator=(const ReportPages& other);
    ReportPages(ReportPages&&) noexcept;
    ReportPages& operator=(ReportPages&&) noexcept;

    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // False while a report is still adding pages.
    bool finished = true;

    int pageCount() const { return count_; }
    // A copy of a page (0-based), with the texts replaced so far by resolveText().
    Page page(int index) const;
    // Starts a new page; the one before is packed away. The reference stays valid until the
    // next addPage() or clear().
    Page& addPage(const QSizeF& sizeMm);
    // Starts a new page that is packed as its steps are added (a report's layout adds many):
    // no drawing step is built for it. The builder is valid until the next page is added.
    PageBuilder& addPackedPage(const QSizeF& sizeMm);
    void clear();
    // Replaces `placeholder` in every text that holds it (page counts once known), in the pages
    // held and in any added later.
    void resolveText(const QString& placeholder, const QString& value);
    // The pages, from the first, that will not change any more: all once the report is finished;
    // while it runs, those before the page being built, unless a text still waits for a page
    // count (then none).
    int finalPageCount() const;

    // Draws a page (0-based) onto a painter whose device has the given resolution.
    void render(QPainter& painter, int index, qreal dpiX, qreal dpiY) const;
    // Draws a page at the painter device's own resolution.
    void render(QPainter& painter, int index) const;
    // The page as an image at a resolution (white background).
    QImage image(int index, qreal dpi) const;
    // The page as a vector picture at a resolution.
    QPicture picture(int index, qreal dpi = 96) const;

    // Every text of a page, one per line, in drawing order.
    QString pageText(int index) const;
    bool containsText(int index, const QString& text, bool matchCase) const;

    // The report file: a small container of the page drawings ("QVRP" and a version, then the
    // title, orientation and pages). Both throw std::runtime_error on failure.
    void save(const QString& fileName) const;
    void load(const QString& fileName);

private:
    void packOpen();
    void applyTexts(Page& page) const;

    Page open_;
    bool hasOpen_ = false;
    int count_ = 0;
    // The pages before the open one.
    std::unique_ptr<PackedPages> packed_;
    // The open page when added by addPackedPage().
    std::unique_ptr<PageBuilder> builder_;
    bool building_ = false;
    // Texts replaced after their pages were built.
    QVector<QPair<QString, QString>> replacements_;
    // The page count has replaced its placeholder.
    bool pageCountKnown_ = false;
    // The pages last unpacked (index, page).
    mutable QVector<QPair<int, Page>> recent_;
};

// Output that follows a report while it adds its pages: add() takes the pages that have become
// final since the call before, finish() the rest once the report is finished, abandon() stops
// and drops what was written.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    virtual void add(const ReportPages& pages) = 0;
    virtual void finish(const ReportPages& pages) = 0;
    virtual void abandon() = 0;
};

// The report file of ReportPages::save(), written page by page.
class ReportFileWriter : public PageOutput {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit ReportFileWriter(const QString& fileName);
    ~ReportFileWriter() override;
    void add(const ReportPages& pages) override;
    // Throws std::runtime_error when the file cannot be written.
    void finish(const ReportPages& pages) override;
    void abandon() override;

private:
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QDataStream> out_;
    qint64 countAt_ = -1;
    int next_ = 0;
};

// Hands memory freed by the program back to the system. The pages of a long report are many
// small blocks; once they are freed the allocator would otherwise keep them for the process.
void returnFreedMemory();

}  // namespace quarvo::report
