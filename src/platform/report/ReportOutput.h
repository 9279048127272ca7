#pragma once

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace quarvo::report {

class ReportPages;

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

// Writes every page to a PDF file. Throws std::runtime_error when the file cannot be written.
void writePdf(const ReportPages& pages, const QString& fileName, const PdfInfo& info = {});

}  // namespace quarvo::report
