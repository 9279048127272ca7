/*
 * Pure helpers behind the report preview window: they turn page counts, typed entries, progress
 * percentages, chosen file names and paper sizes into the texts, page numbers and geometry the
 * window applies, and check a QPrinter before printing. None keeps state of its own.
 * progressPanelText is the only one that updates state, through the last-shown percentage that the
 * caller passes in and keeps between calls.
 */
#include "reports/preview/PreviewRules.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace quarvo::reports {

QString pageInfoText(int currentPage, int pageCount)
{
    return QStringLiteral("Page") + QLatin1Char(' ') + QString::number(currentPage) + QLatin1Char(' ') +
           QStringLiteral("of") + QLatin1Char(' ') + QString::number(pageCount);
}

int lastPageNumber(int pageCount, bool finished)
{
    // While the report is not finished, the newest page is still being laid out, so the last page
    // offered is the one before it. qMax keeps the result at 1 even with no pages: 0 pages give 1,
    // and 7 unfinished pages give 6.
    return qMax(1, finished ? pageCount : pageCount - 1);
}

int goToPageNumber(const QString& entry, int pageCount)
{
    bool ok = false;
    // Surrounding blanks are trimmed first, so " 3 " parses; a non-number leaves ok false.
    const int page = entry.trimmed().toInt(&ok);
    // Anything not a whole number in 1..pageCount falls back to 1: with 7 pages, "3" gives 3,
    // while "9", "0" and "x" give 1.
    return ok && page >= 1 && page <= pageCount ? page : 1;
}

QString progressPanelText(int percent, int& lastProgress, const QString& panelText)
{
    // Both ends reset the mark (to 0 or 100) and empty the panel, so the next run starts counting
    // from 0 again.
    if (percent <= 0 || percent >= 100) {
        lastProgress = percent <= 0 ? 0 : 100;
        return QString();
    }
    // A step of at least 5 from the last shown value updates both the mark and the text. With
    // lastProgress 10, the value 14 keeps the current text, and 15 shows "15%" and becomes the new
    // mark.
    if (percent - lastProgress >= 5) {
        lastProgress = percent;
        return QString::number(percent) + QLatin1Char('%');
    }
    return panelText;
}

SaveTarget saveTarget(const QString& chosenName, int filterIndex, const QString& defaultExtension,
                      const QStringList& exportExtensions)
{
    SaveTarget target{chosenName, QFileInfo(chosenName).suffix()};
    // A name without a suffix takes its extension from the filter. Entry 1, or an index past the
    // export list or naming an empty export, uses the default.
    if (target.extension.isEmpty()) {
        QString fromFilter = defaultExtension;
        // Example: "report" chosen with filter 2 and exports {"pdf"} gives exportIndex 0, so "pdf"
        // is used, the name becomes "report.PDF" and the extension "PDF".
        const int exportIndex = filterIndex - 2;
        if (exportIndex >= 0 && exportIndex < exportExtensions.size() && !exportExtensions[exportIndex].isEmpty())
            fromFilter = exportExtensions[exportIndex];
        if (fromFilter.startsWith(QLatin1Char('.')))
            fromFilter.remove(0, 1);
        target.extension = fromFilter;
        target.fileName += QLatin1Char('.') + fromFilter.toUpper();
    }
    if (target.extension.startsWith(QLatin1Char('.')))
        target.extension.remove(0, 1);
    // Only the first three characters count, in upper case: "a.jpeg" yields "JPE" and "a.qrp"
    // yields "QRP".
    target.extension = target.extension.left(3).toUpper();
    return target;
}

QString unsavedTypeText(const QString& fileName, bool pdfOffered)
{
    const QString kinds = pdfOffered ? QStringLiteral("as a report file (.QRP) or as a PDF document (.pdf)")
                                     : QStringLiteral("as a report file (.QRP) only, not as a PDF document");
    return QStringLiteral("Nothing was written to \"%1\": this report is saved %2.")
        .arg(QDir::toNativeSeparators(fileName), kinds);
}

ThumbGeometry thumbGeometry(int gridWidth, int fontHeight, double paperWidthMm, double paperHeightMm)
{
    ThumbGeometry g;
    // Example: grid 104 px, font 16 px, A4 210x297 mm gives column 100 and draw width 80. The
    // ratio 1.414 makes 80*1.414 about 113, minus 16 gives a draw height of 97, a row of 97, a
    // left margin of 10 and a top margin of 0.
    g.columnWidth = gridWidth - 4;
    g.drawWidth = g.columnWidth - 20;
    // A paper width of zero or less is treated as square, so the division never runs by zero.
    const double ratio = paperWidthMm > 0 ? paperHeightMm / paperWidthMm : 1.0;
    g.drawHeight = int(std::lround(g.drawWidth * ratio)) - fontHeight;
    g.rowHeight = qMax(1, g.drawHeight);
    g.leftMargin = int(std::lround((g.columnWidth - g.drawWidth) / 2.0));
    g.topMargin = int(std::lround((g.rowHeight - g.drawHeight) / 2.0));
    return g;
}

QString reportMailBody(const QString& firstName, const QString& lastName)
{
    const QString lineBreak = QStringLiteral("\n\r");
    return QStringLiteral("Please find enclosed report for ") + lineBreak + lineBreak + QStringLiteral("Regards ") +
           lineBreak + firstName + QLatin1Char(' ') + lastName;
}

report::Command reportMailCommand(const QString& pdfFile, const QString& firstName, const QString& lastName)
{
    return report::mailComposeCommand(QStringLiteral("Nolt Report"), reportMailBody(firstName, lastName), {pdfFile});
}

QString mailNotOpenedText(const QString& pdfFile, const QString& why)
{
    return QStringLiteral("The report was saved as \"%1\", but it could not be handed to a mail program: %2.\n\n"
                          "Attach that file to a message in your mail program yourself.")
        .arg(QDir::toNativeSeparators(pdfFile), why);
}

QString printProblem(const QPrinter& printer)
{
    // A printer set to write a PDF file needs no device, so it is never checked against the
    // system's printers.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return {};
    // A system printer must be named and listed among the available printers before its validity
    // is checked, so the message says what to set up rather than what failed.
    if (printer.printerName().isEmpty() || !QPrinterInfo::availablePrinterNames().contains(printer.printerName()))
        return QStringLiteral("No printer is available for this report. Set up a printer, or save the report as a "
                              "PDF document with \"Save report\".");
    if (!printer.isValid())
        return QStringLiteral("The report could not be printed: the printer \"%1\" cannot be reached.")
            .arg(printer.printerName());
    return {};
}

}  // namespace quarvo::reports
