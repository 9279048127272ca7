#pragma once

#include "platform/report/MailHandOff.h"

#include <QString>

class QPrinter;
#include <QStringList>

namespace quarvo::reports {

// The preview's page information: "Page 2 of 7".
QString pageInfoText(int currentPage, int pageCount);

// The page "last page" goes to: while the report is still generating, its last page is not
// finished yet.
int lastPageNumber(int pageCount, bool finished);

// The page a "go to page" entry selects: a whole number from 1 to the page count, else 1.
int goToPageNumber(const QString& entry, int pageCount);

// Progress shown in the first status panel: a new percentage shows when it has risen by 5 or
// more since the last shown; 0 and 100 empty the panel. Returns the panel's new text.
QString progressPanelText(int percent, int& lastProgress, const QString& panelText);

// Where "Save report" writes: the file name (with its extension appended when it had none) and
// the extension in upper case, at most three characters ("QRP", "PDF", ...). The extension
// comes from the name, else from the chosen filter entry (1-based): entry 1 is the default
// save type, entry n from 2 the export filter n - 2 (the filters as the dialog lists them).
struct SaveTarget {
    QString fileName;
    QString extension;
};
SaveTarget saveTarget(const QString& chosenName, int filterIndex, const QString& defaultExtension,
                      const QStringList& exportExtensions);

// What the preview says when the name chosen in "Save report" has an extension the report is
// not saved as (a PDF from a report that offers only its own report files): nothing is written.
QString unsavedTypeText(const QString& fileName, bool pdfOffered);

// Thumbnail geometry of a grid of a width, for pages of a paper size (millimetres, as oriented).
struct ThumbGeometry {
    int columnWidth = 0;
    int drawWidth = 0;
    int drawHeight = 0;
    int rowHeight = 0;
    int leftMargin = 0;
    int topMargin = 0;
};
ThumbGeometry thumbGeometry(int gridWidth, int fontHeight, double paperWidthMm, double paperHeightMm);

// Why a printer cannot print, in words for the user; empty when it can. A printer writing to
// a file always can; a system printer must exist and answer.
QString printProblem(const QPrinter& printer);

// "Email this Report": the mail text and the hand-off of the PDF to the desktop mail program.
QString reportMailBody(const QString& firstName, const QString& lastName);
report::Command reportMailCommand(const QString& pdfFile, const QString& firstName, const QString& lastName);
// What the user is told when the PDF written for mailing could not be handed to a mail program:
// where the report is, why, and what to do with it.
QString mailNotOpenedText(const QString& pdfFile, const QString& why);

}  // namespace quarvo::reports
