#pragma once

#include "platform/report/Report.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>

namespace quarvo::reports {

// The report font of the program's reports and the fonts it maps to on this system.
QString reportFontFamily();
QFont reportFont(qreal pointSize = 8, bool bold = false);

// A column title of the page header, in millimetres from the left margin.
struct FrameColumn {
    QString title;
    double left = 0;
    double width = 20;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The frame the stock, job, invoice and sheet reports share: page header with the heading,
// "Printed on: " and today's date, and the column titles; page footer with "Notes:" and the
// numbered notes, the logo RptLogo, the title lines QRLabelMainText and QRLabelSecondText
// (filled at launch), a credit line, the report number and "Page: " with the page number.
struct FrameSpec {
    QString title;    // handed to the preview, the printer and the PDF
    QString heading;  // printed in the page header (label QRLabel7)
    QString number;   // the two-digit report number
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QStringList notes;
    QVector<FrameColumn> columns;
    // Height of the column title row; the page header grows by it.
    double columnTitleHeight = 5;
};

// Lays the frame onto a report: sets its title, orientation, page size (A4), margins and
// preview settings, fills the page header and page footer. Items get the names the launch
// sequence and commands use (RptLogo, QRLabelMainText, QRLabelSecondText, QRLabel7, and the
// notes QRLabelNote1, QRLabelNote2, ...). Returns the y below the heading lines in the page
// header, where a report may add its own header items.
double buildFrame(report::Report& report, const FrameSpec& spec);

// The credit line every frame prints.
QString creditLine();

// Width of the printable area of a report in millimetres.
double bodyWidth(const report::Report& report);

}  // namespace quarvo::reports
