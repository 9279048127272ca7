/*
 * Turns a report's pages into printed or PDF output. PageWriter draws a 1-based page range onto
 * any paged device, one device page per report page, and can run while the report is still adding
 * pages. It opens its painter on the first page it draws and calls newPage() before each later
 * one. paintPages() and printPages() run one writer to its end. PdfStream wraps a QPdfWriter in
 * such a writer and deletes the file when nothing was drawn or the output is abandoned.
 */
#include "platform/report/ReportOutput.h"

#include "platform/report/ReportPages.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <stdexcept>

namespace quarvo::report {

namespace {

// A page wider than tall is given as its portrait size plus Landscape orientation: 297x210 mm
// becomes a 210x297 page size turned to landscape. Margins are zero, so the page's millimetre
// coordinates start at the paper's edge.
QPageLayout layoutOf(const Page& page)
{
    const QSizeF mm = page.sizeMm;
    const bool landscape = mm.width() > mm.height();
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

PageRange pageRange(int pageCount, int firstPage, int lastPage)
{
    PageRange range;
    range.first = firstPage > 0 ? firstPage - 1 : 0;
    // With pageCount 10, firstPage 3 and lastPage 20, this gives first 2 and last 9 (count 8).
    // With pageCount 0 and no range it gives last -1, an empty range.
    range.last = lastPage > 0 ? qMin(lastPage, pageCount) - 1 : pageCount - 1;
    return range;
}

int paintPages(const ReportPages& pages, QPagedPaintDevice& device, int firstPage, int lastPage)
{
    // If the writer throws, its destructor abandons the device's document.
    PageWriter writer(device, firstPage, lastPage);
    writer.finish(pages);
    return writer.drawn();
}

PageWriter::PageWriter(QPagedPaintDevice& device, int firstPage, int lastPage)
    : device_(device), firstPage_(firstPage), lastPage_(lastPage)
{
}

PageWriter::~PageWriter()
{
    // Only acts while a painter is active, for example after an exception or when finish() was
    // never called.
    abandon();
}

void PageWriter::add(const ReportPages& pages)
{
    const int final = pages.finalPageCount();
    // Same conversion as pageRange(), but bounded by the pages final so far, so the end of the
    // range grows from call to call while the report runs.
    const int first = firstPage_ > 0 ? firstPage_ - 1 : 0;
    const int last = lastPage_ > 0 ? qMin(lastPage_, final) - 1 : final - 1;
    // next_ starts at -1, so the first call places it at the range's first page; later calls go on
    // where the last one stopped.
    if (next_ < 0)
        next_ = first;
    for (; next_ <= last; ++next_) {
        if (!painter_) {
            // The layout is set before begin(), so the device opens with the first page's size;
            // later pages set theirs before newPage().
            device_.setPageLayout(layoutOf(pages.page(next_)));
            painter_ = std::make_unique<QPainter>();
            if (!painter_->begin(&device_)) {
                // Dropped so that abandon() does not end a painter that never began.
                painter_.reset();
                throw std::runtime_error("The output device cannot be opened");
            }
        } else {
            device_.setPageLayout(layoutOf(pages.page(next_)));
            device_.newPage();
        }
        pages.render(*painter_, next_);
        ++drawn_;
    }
}

void PageWriter::finish(const ReportPages& pages)
{
    add(pages);
    // When no page fell in the range the painter never began and the device never opened; the
    // caller sees drawn() == 0.
    if (painter_)
        painter_->end();
    painter_.reset();
}

void PageWriter::abandon()
{
    if (!painter_)
        return;
    // A print job stopped part way is withdrawn rather than printed with the pages it has.
    if (auto* printer = dynamic_cast<QPrinter*>(&device_))
        printer->abort();
    painter_->end();
    painter_.reset();
}

int printPages(const ReportPages& pages, QPrinter& printer, int firstPage, int lastPage)
{
    // A range chosen in the print dialog (either end above zero) replaces the one passed in.
    if (printer.fromPage() > 0 || printer.toPage() > 0) {
        firstPage = printer.fromPage();
        lastPage = printer.toPage();
    }
    // Painting then starts at the paper's corner, in line with the zero margins that layoutOf()
    // gives.
    printer.setFullPage(true);
    return paintPages(pages, printer, firstPage, lastPage);
}

QByteArray pdfMetadata(const PdfInfo& info)
{
    // HTML escaping turns <, >, & and quotes into entities, so user text cannot break the XML
    // elements.
    const auto escaped = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
    QByteArray xmp;
    xmp += "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n";
    xmp += "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + escaped(info.title) + "</rdf:li></rdf:Alt></dc:title>\n";
    xmp += "<dc:creator><rdf:Seq><rdf:li>" + escaped(info.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    xmp += "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + escaped(info.subject) +
           "</rdf:li></rdf:Alt></dc:description>\n";
    xmp += "<xmp:CreatorTool>" + escaped(info.creator) + "</xmp:CreatorTool>\n";
    // The creator fills both the creating tool and the producer.
    xmp += "<pdf:Producer>" + escaped(info.creator) + "</pdf:Producer>\n";
    xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
    return xmp;
}

QString nothingToPrintText()
{
    return QStringLiteral("There is nothing to print: the report has no page.");
}

void writePdf(const ReportPages& pages, const QString& fileName, const PdfInfo& info)
{
    // A document needs a page: an empty report gives no document rather than a blank page.
    if (pages.pageCount() == 0)
        throw NothingToPrint();
    // The stream's finish() also throws NothingToPrint and removes the file when the range drew no
    // page.
    PdfStream pdf(fileName, info);
    pdf.finish(pages);
}

// writer_ is declared after pdf_, so it is built on the QPdfWriter already made.
PdfStream::PdfStream(const QString& fileName, const PdfInfo& info)
    : fileName_(fileName), pdf_(std::make_unique<QPdfWriter>(fileName)), writer_(*pdf_)
{
    pdf_->setTitle(info.title);
    pdf_->setCreator(info.creator);
    pdf_->setDocumentXmpMetadata(pdfMetadata(info));
    pdf_->setResolution(info.resolution);
}

PdfStream::~PdfStream()
{
    // finish() leaves pdf_ null, so a finished stream keeps its file and an unfinished one removes
    // it.
    if (pdf_)
        abandon();
}

void PdfStream::finish(const ReportPages& pages)
{
    writer_.finish(pages);
    const bool empty = writer_.drawn() == 0;
    // Destroying the QPdfWriter ends and closes the file, so the file's size can only be checked
    // after this.
    pdf_.reset();
    if (empty) {
        QFile::remove(fileName_);
        throw NothingToPrint();
    }
    if (QFileInfo(fileName_).size() <= 0)
        throw std::runtime_error(("Cannot write " + fileName_).toStdString());
}

void PdfStream::abandon()
{
    writer_.abandon();
    // The writer is destroyed before the removal, so the file is closed first.
    pdf_.reset();
    QFile::remove(fileName_);
}

}  // namespace quarvo::report
