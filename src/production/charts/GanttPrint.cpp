/*
 * Prints a Gantt chart over landscape pages. ganttPrintLayout places the logo, title lines, credit
 * and two brackets as fractions of the page size; printGantt draws them on every page, together
 * with that page's slice of chart rows; printGanttTold turns its exceptions into a message. A
 * PrintState is held for the whole of printGantt, so the orientation and the wait cursor are
 * restored on every exit, throws included.
 */
#include "production/charts/GanttPrint.h"

#include "core/about/About.h"
#include "core/settings/Settings.h"
#include "platform/chart/GanttChart.h"
#include "platform/ui/Asker.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace quarvo::production {

namespace {

// Truncates toward zero: with W 6600, 6600 times 0.0443 is 292.38, which gives 292.
int cut(double value) { return int(value); }

// Puts the printer's orientation and the cursor back when the print ends, however it ends.
class PrintState {
public:
    // The old orientation is read before landscape is forced, so the destructor can put it back.
    explicit PrintState(QPrinter& printer) : printer_(printer), orientation_(printer.pageLayout().orientation())
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        printer_.setPageOrientation(QPageLayout::Landscape);
    }
    ~PrintState()
    {
        printer_.setPageOrientation(orientation_);
        QApplication::restoreOverrideCursor();
    }
    PrintState(const PrintState&) = delete;
    PrintState& operator=(const PrintState&) = delete;

private:
    QPrinter& printer_;
    QPageLayout::Orientation orientation_;
};

void drawText(QPainter& p, const QPoint& topLeft, const QFont& font, const QString& text)
{
    p.setFont(font);
    // A rectangle far larger than any page anchors the text at topLeft.
    p.drawText(QRect(topLeft, QSize(1 << 20, 1 << 20)), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

GanttPrintLayout ganttPrintLayout(int W, int H)
{
    GanttPrintLayout l;
    const int left = cut(W * 0.0443);
    const int right = cut(W * 0.0754);
    const int top = H - cut(H * 0.0821);
    // The logo is a square whose side is the gap between the two left fractions: with W 6600 that
    // is 497 minus 292, so 205 pixels.
    l.logo = QRect(QPoint(left, top), QSize(right - left, right - left));
    l.mainText = QPoint(cut(W * 0.0813), H - cut(H * 0.0821));
    l.secondText = QPoint(cut(W * 0.0813), H - cut(H * 0.061));
    l.credit = QPoint(cut(W * 0.0813), H - cut(H * 0.0358));
    const int inner = cut(W * 0.0384);
    // The foot bracket goes down, across and up, so it is open at the top with its base near the
    // bottom edge; the head bracket mirrors it and is open at the bottom.
    l.foot << QPoint(inner, H - cut(H * 0.0821)) << QPoint(inner, H - cut(H * 0.0168))
           << QPoint(W - inner, H - cut(H * 0.0168)) << QPoint(W - inner, H - cut(H * 0.0821));
    l.head << QPoint(inner, cut(H * 0.0673)) << QPoint(inner, cut(H * 0.0105)) << QPoint(W - inner, cut(H * 0.0105))
           << QPoint(W - inner, cut(H * 0.0673));
    // Right and bottom are the first pixels outside the rectangle.
    l.chart = QRect(W / 50, H / 40, (W - W / 25) - W / 50, (H - H / 20) - H / 40);
    return l;
}

QString ganttCreditLine()
{
    return QStringLiteral("Production records by Quarvo - ") + core::MakerWebAddress;
}

QString ganttLogoPath() { return core::ProgramDir + QStringLiteral("HalvernLogo.bmp"); }

int printGantt(const chart::GanttChart& chart, QPrinter& printer, const QString& logoPath)
{
    PrintState state(printer);
    QImage logo;
    // The logo is loaded before the painter begins, so a missing file throws before any job
    // starts.
    if (!logo.load(logoPath))
        throw std::runtime_error(QStringLiteral("Cannot load the logo picture %1.").arg(logoPath).toStdString());
    printer.setDocName(QStringLiteral("Quarvo Schedule Gantt"));
    QPainter p;
    // A PDF printer with no file name gets its own message, which printGanttTold also checks for.
    if (!p.begin(&printer))
        throw std::runtime_error(printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()
                                     ? "No printer is available."
                                     : "The printer could not start the print job.");
    int pages = 0;
    try {
        const int W = printer.width();
        const int H = printer.height();
        const GanttPrintLayout l = ganttPrintLayout(W, H);
        const int rows = chart.rowsPerPage(p, l.chart);
        // Ceiling division with at least one page: 45 rows at 20 per page give (45 + 19) / 20 = 3
        // pages, and a chart with no rows still prints one page.
        pages = std::max(1, (chart.rowCount() + rows - 1) / rows);
        const QFont mainFont(QStringLiteral("Tahoma"), 10, QFont::Bold);
        const QFont secondFont(QStringLiteral("Tahoma"), 7, QFont::Bold);
        const QFont creditFont(QStringLiteral("Tahoma"), 6);
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !printer.newPage())
                throw std::runtime_error("The printer could not start a new page.");
            p.drawImage(l.logo, logo);
            p.setPen(Qt::black);
            drawText(p, l.mainText, mainFont, core::MainText);
            drawText(p, l.secondText, secondFont, core::SecondText);
            drawText(p, l.credit, creditFont, ganttCreditLine());
            // Page numbers appear only on a print of several pages. Their box runs from the second
            // title line to the foot bracket's bottom-right corner, less a hundredth of the width,
            // and the text is right-aligned.
            if (pages > 1) {
                p.setFont(secondFont);
                const QPoint end = l.foot.point(2);
                p.drawText(QRect(l.secondText.x(), l.secondText.y(), end.x() - l.secondText.x() - W / 100,
                                 end.y() - l.secondText.y()),
                           Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
            }
            // The brackets use a 10-pixel pen and no brush.
            p.setPen(QPen(Qt::black, 10));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(l.foot);
            p.drawPolyline(l.head);
            // Each page renders rows starting at page times rows, so page index 2 at 20 rows per
            // page starts at row 40.
            chart.render(p, l.chart, page * rows, rows);
        }
    } catch (...) {
        // The partial job is aborted and the painter ended before the exception goes on to the
        // caller; PrintState restores the printer as the stack unwinds.
        printer.abort();
        p.end();
        throw;
    }
    p.end();
    return pages;
}

bool printGanttTold(const chart::GanttChart& chart, QPrinter& printer, const QString& logoPath)
{
    try {
        printGantt(chart, printer, logoPath);
        return true;
    } catch (const std::exception& e) {
        // Every std::exception from printGantt is shown with its own text, and the hint is added
        // only when the output is a PDF without a file name.
        QString text = QStringLiteral("The chart was not printed. ") + QString::fromStdString(e.what());
        if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
            text += QStringLiteral(" Set up a printer, or choose to print to a PDF file in the print dialog.");
        ui::showMessage(text);
    }
    return false;
}

bool askPrinter(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print Gantt Chart"));
    // The dialog edits the printer in place, so on Accepted the printer holds the user's choices.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quarvo::production
