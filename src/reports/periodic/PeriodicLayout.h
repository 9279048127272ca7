#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportQuery.h"
#include "reports/frame/ReportFrame.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace quarvo::reports::periodic {

// Row height and font size of the period reports (millimetres, points).
inline constexpr double kRow = 4.5;
inline constexpr double kFontSize = 7.5;

// A fixed text at (left, top) of a band.
report::ReportItem& text(report::Band& band, const QString& name, const QString& value, double left, double width,
                         double top = 0, bool bold = false, bool right = false);
// A column of the band's data (or of `data`), formatted by `mask`.
report::ReportItem& field(report::Band& band, const QString& column, double left, double width, double top = 0,
                          const QString& mask = {}, bool right = false, report::ReportData* data = nullptr);
// The sum of `column` over the rows since it last printed.
report::ReportItem& sum(report::Band& band, const QString& name, const QString& column, double left, double width,
                        const QString& mask, double top = 0);
// A rule across the top of a band.
void rule(report::Band& band, double left, double width, double top = 0);
// The frame with the period text under the heading, named `periodLabel`; sets A4 landscape.
void periodFrame(report::Report& r, const QString& title, const QString& heading, const QString& number,
                 const QString& periodLabel, const QStringList& notes, const QVector<FrameColumn>& columns);
// Leaves out the page-header column title reading `title`.
void hideColumnTitle(report::Report& r, const QString& title);
// A number with thousands separators and three decimals ("1,234.500").
QString number3(double value);
// Runs a look-up query and reads its rows into a table of `valueColumn` by `keyColumn`.
QHash<qint64, QVariant> readLookup(report::ReportQuery& query, const QString& keyColumn, const QString& valueColumn);

}  // namespace quarvo::reports::periodic
