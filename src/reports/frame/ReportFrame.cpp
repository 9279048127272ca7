/*
 * Builds the page frame the reports share and the fonts they print in. buildFrame first sets the
 * page size, margins and preview settings, because bodyWidth reads them; every horizontal position
 * after that is a fraction of, or an offset from, that width. It then lays out the header
 * (heading, date, column titles, rule) and the footer (notes, logo, title lines, credit, number,
 * page). The logo and the two title labels are left empty here, to be filled by name when the
 * report is launched.
 */
#include "reports/frame/ReportFrame.h"

#include <QFontDatabase>

namespace quarvo::reports {

namespace {

// Millimetres on each of the four sides; bodyWidth subtracts the left and right ones.
constexpr double kMargin = 10;

// Adds a named label to the band and always centres it vertically, whatever horizontal alignment
// is passed in.
report::ReportItem& text(report::Band& band, const QString& name, const QString& value, const QRectF& rect,
                         const QFont& font, Qt::Alignment align = Qt::AlignLeft)
{
    report::ReportItem& item = band.label(value, rect);
    item.name = name;
    item.font = font;
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

}  // namespace

QString reportFontFamily()
{
    // The report layouts were drawn for Verdana (and Tahoma in mail). Where those are not
    // installed, DejaVu Sans, which shares Verdana's wide proportions, stands in for both;
    // columns elide what does not fit.
    static const QString family = [] {
        // The static is initialised only on the first call, so the substitutions are registered
        // once per process.
        const QStringList installed = QFontDatabase::families();
        for (const char* wanted : {"Verdana", "Tahoma"})
            if (!installed.contains(QString::fromLatin1(wanted)))
                QFont::insertSubstitution(QString::fromLatin1(wanted), QStringLiteral("DejaVu Sans"));
        // Verdana is returned even when it is not installed; Qt's substitution table then draws it
        // as DejaVu Sans.
        return QStringLiteral("Verdana");
    }();
    return family;
}

QFont reportFont(qreal pointSize, bool bold)
{
    QFont font(reportFontFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QString creditLine()
{
    return QStringLiteral("Produced with Quarvo stone production software");
}

double bodyWidth(const report::Report& report)
{
    // With the 10 mm margins, a page 210 mm wide gives a body of 190 mm.
    return report.pageSizeMm().width() - report.margins.left() - report.margins.right();
}

double buildFrame(report::Report& r, const FrameSpec& spec)
{
    r.title = spec.title;
    r.orientation = spec.orientation;
    r.pageSize = QPageSize(QPageSize::A4);
    r.margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    r.printIfEmpty = false;
    r.preview.showThumbs = false;
    r.preview.showSearch = false;
    r.preview.initialZoom = report::PreviewSettings::Other;
    r.preview.zoom = 80;
    r.preview.maximized = true;
    r.preview.stayOnTop = true;
    r.preview.width = r.preview.height = 500;
    // Taken only after the page size and margins are set; read earlier, it would measure the
    // report's previous layout.
    const double width = bodyWidth(r);

    // Page header: heading, date, column titles.
    report::Band& head = r.pageHeader;
    head.name = QStringLiteral("PageHeaderBand1");
    // The heading takes the left 65% and the date the right 35%; at 190 mm that is 123.5 and 66.5.
    text(head, QStringLiteral("QRLabel7"), spec.heading, QRectF(0, 0, width * 0.65, 8), reportFont(14, true));
    report::ReportItem date;
    date.kind = report::ItemKind::Date;
    date.name = QStringLiteral("QRSysDataPrinted");
    date.text = QStringLiteral("Printed on: ");
    date.rect = QRectF(width * 0.65, 0, width * 0.35, 8);
    date.font = reportFont(8);
    date.alignment = Qt::AlignRight | Qt::AlignVCenter;
    head.add(date);
    double y = 9;
    // Stays 9 even when column titles follow, so callers get the row just under the heading.
    const double belowHeading = y;
    if (!spec.columns.isEmpty()) {
        for (const FrameColumn& c : spec.columns)
            text(head, QString(), c.title, QRectF(c.left, y, c.width, spec.columnTitleHeight), reportFont(8, true),
                 c.alignment);
        // With the default title height the header becomes 9 + 5 + 1 = 15 mm; without columns it
        // stays 9.
        y += spec.columnTitleHeight;
        report::ReportItem rule;
        rule.kind = report::ItemKind::Shape;
        rule.shape = report::ShapeKind::HorizontalLine;
        rule.rect = QRectF(0, y, width, 0.5);
        head.add(rule);
        y += 1;
    }
    head.height = y;

    // Page footer: notes on the left, logo and title lines on the right, then the credit
    // line, the report number and the page number.
    report::Band& foot = r.pageFooter;
    foot.name = QStringLiteral("PageFooterBand1");
    // 4 mm for the "Notes:" row plus 3.5 per note: three notes give 14.5, raised to 16 so the logo
    // (1.5 + 13) fits. Five notes give 21.5.
    const double notesHeight = 4 + 3.5 * spec.notes.size();
    const double topBlock = qMax(notesHeight, 16.0);
    report::ReportItem top;
    top.kind = report::ItemKind::Shape;
    top.shape = report::ShapeKind::HorizontalLine;
    top.rect = QRectF(0, 0, width, 0.5);
    foot.add(top);
    text(foot, QStringLiteral("QRLabelNotes"), QStringLiteral("Notes:"), QRectF(0, 1, 20, 3.5), reportFont(7, true));
    for (int i = 0; i < spec.notes.size(); ++i)
        text(foot, QStringLiteral("QRLabelNote%1").arg(i + 1), spec.notes[i], QRectF(2, 4.5 + 3.5 * i, width * 0.55, 3.5),
             reportFont(7));
    report::ReportItem logo;
    logo.kind = report::ItemKind::Image;
    logo.name = QStringLiteral("RptLogo");
    logo.rect = QRectF(width - 36, 1.5, 36, 13);
    foot.add(logo);
    // These labels end at width − 38, leaving 2 mm before the 36 mm logo.
    text(foot, QStringLiteral("QRLabelMainText"), QString(), QRectF(width * 0.58, 2, width * 0.42 - 38, 6),
         reportFont(11, true), Qt::AlignRight);
    text(foot, QStringLiteral("QRLabelSecondText"), QString(), QRectF(width * 0.58, 8, width * 0.42 - 38, 5),
         reportFont(8), Qt::AlignRight);
    // The credit, the number and the page share one row at topBlock, split 60/20/20 of the width.
    text(foot, QStringLiteral("QRLabelCredit"), creditLine(), QRectF(0, topBlock, width * 0.6, 4), reportFont(6));
    text(foot, QStringLiteral("QRLabelNumber"), spec.number, QRectF(width * 0.6, topBlock, width * 0.2, 4),
         reportFont(7, true), Qt::AlignHCenter);
    report::ReportItem page;
    page.kind = report::ItemKind::PageNumber;
    page.name = QStringLiteral("QRSysDataPage");
    page.text = QStringLiteral("Page: ");
    page.rect = QRectF(width * 0.8, topBlock, width * 0.2, 4);
    page.font = reportFont(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    foot.add(page);
    // The last row is 4 mm high.
    foot.height = topBlock + 4;
    return belowHeading;
}

}  // namespace quarvo::reports
