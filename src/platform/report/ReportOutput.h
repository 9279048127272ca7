#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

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

}  // namespace quarvo::report
