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

class QPainter;

namespace quarvo::report {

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
class ReportPages {
public:
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // False while a report is still adding pages.
    bool finished = true;

    int pageCount() const { return pages_.size(); }
    const Page& page(int index) const { return pages_.at(index); }
    Page& addPage(const QSizeF& sizeMm);
    Page& lastPage() { return pages_.last(); }
    void clear() { pages_.clear(); }
    // Replaces `placeholder` in every text that holds it (page counts once known).
    void resolveText(const QString& placeholder, const QString& value);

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
    QVector<Page> pages_;
};

// Hands memory freed by the program back to the system. The pages of a long report are many
// small blocks; once they are freed the allocator would otherwise keep them for the process.
void returnFreedMemory();

}  // namespace quarvo::report
