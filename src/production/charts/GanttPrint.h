#pragma once

#include <QPolygon>
#include <QRect>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace quarvo::chart {
class GanttChart;
}

namespace quarvo::production {

// Where the parts of a printed chart go on a page W x H printer pixels wide and high. Every
// fractional product is cut to a whole number before it is used.
struct GanttPrintLayout {
    QRect logo;           // the logo, stretched into this square
    QPoint mainText;      // top-left of the first title line
    QPoint secondText;    // of the second
    QPoint credit;        // of the credit line
    QPolygon foot;        // the open bracket at the foot of the page
    QPolygon head;        // and at its head
    QRect chart;          // the chart itself
};
GanttPrintLayout ganttPrintLayout(int W, int H);

// The credit line printed under the titles.
QString ganttCreditLine();
// The logo printed on both charts: HalvernLogo.bmp in the program folder.
QString ganttLogoPath();

// Prints a chart on landscape pages of `printer`, as many as its rows need at a readable
// height: on each page the logo from `logoPath`, the two title lines of the settings and the
// credit line at the foot, two brackets, and the page's rows of the chart into its rectangle
// (with "Page n of m" when there is more than one); the job is titled "Quarvo Schedule Gantt".
// The printer's orientation and the cursor are restored in every case. A logo that cannot be
// read fails before the job begins; a printer that cannot start or a drawing that fails aborts
// the job. Both throw. Returns the number of pages printed.
int printGantt(const chart::GanttChart& chart, QPrinter& printer, const QString& logoPath);

// The same print for a user: a failure is told in a plain message box and nothing is thrown.
// Returns true when the chart was printed.
bool printGanttTold(const chart::GanttChart& chart, QPrinter& printer, const QString& logoPath);

// Asks which printer (or PDF file) to print on; false when the user cancelled. The program's
// own shows the desktop's print dialog over `owner`.
using PrinterChoice = std::function<bool(QPrinter& printer, QWidget* owner)>;
bool askPrinter(QPrinter& printer, QWidget* owner);

}  // namespace quarvo::production
