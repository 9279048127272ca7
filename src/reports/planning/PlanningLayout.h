#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "reports/frame/ReportFrame.h"

#include <QString>
#include <QVector>

// Layout pieces shared by the job, invoice, sheet and project reports.
namespace quarvo::reports::planning {

constexpr double kRow = 4.5;
constexpr double kFont = 7.5;

// Notes and masks the job and sheet reports share.
inline const QString kNoteSizes = QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres.");
inline const QString kNoteMass = QStringLiteral("2. Mass in tonnes.");
inline const QString kVolume = QStringLiteral("0.#00");
inline const QString kMass = QStringLiteral("###,###,##0.000");

// A column of a listing: its title, the column it prints, where, alignment and mask.
struct Column {
    Column(QString title, QString column, double left, double width, bool right = false, QString mask = {},
           bool grows = false)
        : title(std::move(title)), column(std::move(column)), left(left), width(width), right(right),
          mask(std::move(mask)), grows(grows)
    {
    }
    QString title;
    QString column;
    double left = 0;
    double width = 10;
    bool right = false;
    QString mask;
    bool grows = false;  // the text wraps and the row grows to show it all
};

// The columns' titles for the frame's page header.
QVector<FrameColumn> frameTitles(const QVector<Column>& columns);

// A row of titles in a band of the report's own (bold, with a rule under them) at `top`;
// returns the y below the rule.
double titleRow(report::Band& band, const QVector<Column>& columns, double top, double width);

// One data field per column, named after its column.
void fieldRow(report::Band& band, const QVector<Column>& columns, double top = 0);

report::ReportItem& text(report::Band& band, const QString& value, const QRectF& rect, bool bold = false,
                         qreal size = kFont, Qt::Alignment align = Qt::AlignLeft);
// A field of `data` (null: the band's own rows).
report::ReportItem& field(report::Band& band, const QString& column, const QRectF& rect, report::ReportData* data = nullptr,
                          const QString& mask = {}, bool bold = false, qreal size = kFont,
                          Qt::Alignment align = Qt::AlignLeft);
report::ReportItem& sum(report::Band& band, const QString& name, const QString& column, const QRectF& rect,
                        const QString& mask, bool resetAfterPrint = true);
report::ReportItem& line(report::Band& band, const QRectF& rect);
report::ReportItem& box(report::Band& band, const QString& name, const QRectF& rect);
// A tick picture in a box; `when` decides, row by row, whether the tick prints.
report::ReportItem& tick(report::Band& band, const QString& name, const QRectF& rect, std::function<bool()> when);

// A group whose value never changes: its header prints once above the first row and its
// footer once after the last.
report::Group& onceGroup(report::Report& r, const QString& name);

// The job number (with `suffixColumn` after it when given) at the top right of the page
// header and the job title under it; "Printed on: " moves under the heading.
void jobNumber(report::Report& r, report::ReportData& header, const QString& numberColumn, const QString& suffixColumn,
               const QString& titleColumn);

// "Material cost included" with its box at the right of a band, ticked when the job's
// JSSTONECOST is "Y".
void materialTick(report::Band& band, report::ReportData& header, double right, double top);

// The audit block in the page footer: "Audit:", then "Created:" and "Updated:" with the job's
// creation and update dates and users.
void auditBlock(report::Report& r, report::ReportData& header, const QString& createColumn, const QString& updateColumn,
                double left);

// Hand-signature blocks: a caption with a line for the name, and "Signature" with a line.
void signatureBlock(report::Band& band, const QString& caption, double left, double top, double width);

// Whether a flag column holds "Y".
bool isYes(const QVariant& value);

}  // namespace quarvo::reports::planning
