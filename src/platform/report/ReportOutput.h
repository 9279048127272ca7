#pragma once

#include "platform/report/ReportPages.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace quarvo::report {

// The 0-based pages [first, last] that a page range of 1-based numbers selects; 0 at either
// end means "from the first" / "to the last". Empty (first > last) when nothing remains.
struct PageRange {
    int first = 0;
    int last = -1;
    int count() const { return last >= first ? last - first + 1 : 0; }
};
PageRange pageRange(int pageCount, int firstPage, int lastPage);

// Draws the pages of a range onto a paged device, one device page each, in the pages' own
// size and orientation. Returns the number of pages drawn.
int paintPages(const ReportPages& pages, QPagedPaintDevice& device, int firstPage = 0, int lastPage = 0);

// Draws the pages of a range onto a paged device while a report is still adding them: each
// call of add() draws the pages that have become final since the one before, so that printing
// or writing a file follows the report's layout instead of waiting for its end.
class PageWriter : public PageOutput {
public:
    // 1-based range; 0 at either end: from the first / to the last page.
    PageWriter(QPagedPaintDevice& device, int firstPage = 0, int lastPage = 0);
    ~PageWriter() override;
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Draws the final pages not drawn yet. Throws std::runtime_error when the device cannot
    // be opened.
    void add(const ReportPages& pages) override;
    // Once the pages are finished: draws the rest and ends the device's document.
    void finish(const ReportPages& pages) override;
    // Ends the device's document without the pages that are left.
    void abandon() override;
    int drawn() const { return drawn_; }

private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QPainter> painter_;
    int firstPage_;
    int lastPage_;
    int next_ = -1;  // 0-based page to draw next
    int drawn_ = 0;
};

// Prints the pages of a range (printer's own range wins when it has one).
int printPages(const ReportPages& pages, QPrinter& printer, int firstPage = 0, int lastPage = 0);

struct PdfInfo {
    QString title;
    QString creator;
    int resolution = 300;
    QString author;
    QString subject;
};

// The document information of a PDF as XMP metadata (title, author, subject, creator).
QByteArray pdfMetadata(const PdfInfo& info);

// What the user is told when a report has no row and so no page: there is nothing to print,
// save or mail.
QString nothingToPrintText();

// A report without pages was to be printed or written.
class NothingToPrint : public std::runtime_error {
public:
    NothingToPrint() : std::runtime_error(nothingToPrintText().toStdString()) {}
};

// Writes every page to a PDF file. Throws NothingToPrint (and writes no file) when there is no
// page, std::runtime_error when the file cannot be written.
void writePdf(const ReportPages& pages, const QString& fileName, const PdfInfo& info = {});

// A PDF file written page by page while a report adds its pages (as writePdf() writes it).
class PdfStream : public PageOutput {
public:
    PdfStream(const QString& fileName, const PdfInfo& info);
    ~PdfStream() override;
    void add(const ReportPages& pages) override { writer_.add(pages); }
    // Throws NothingToPrint (and leaves no file) when there is no page, std::runtime_error when
    // the file cannot be written.
    void finish(const ReportPages& pages) override;
    // Stops and removes the file.
    void abandon() override;
    // Pages written so far.
    int drawn() const { return writer_.drawn(); }

private:
    QString fileName_;
    std::unique_ptr<QPdfWriter> pdf_;
    PageWriter writer_;
};

}  // namespace quarvo::report
