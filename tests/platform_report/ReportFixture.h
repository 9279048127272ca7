#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace quarvo::test {

// A 100 x 100 mm page without margins: a 10 mm page header, 10 mm detail rows and a 10 mm
// page footer with "Page: n", so that 8 detail rows fit on a page.
inline void setUpSmallReport(report::Report& r)
{
    r.pageSize = QPageSize(QSizeF(100, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    r.margins = QMarginsF(0, 0, 0, 0);
    r.pageHeader.height = 10;
    r.pageHeader.label(QStringLiteral("HEADER"), QRectF(0, 0, 50, 10));
    r.detail.height = 10;
    r.detail.field(QStringLiteral("NAME"), QRectF(0, 0, 50, 10));
    r.pageFooter.height = 10;
    report::ReportItem page;
    page.kind = report::ItemKind::PageNumber;
    page.text = QStringLiteral("Page: ");
    page.rect = QRectF(60, 0, 40, 10);
    r.pageFooter.add(page);
}

inline QVector<QVariantList> namedRows(int count, const QString& prefix = QStringLiteral("row "))
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({prefix + QString::number(i)});
    return rows;
}

// The texts of a page in drawing order.
inline QStringList texts(const report::ReportPages& pages, int page)
{
    QStringList list;
    for (const report::PageOp& op : pages.page(page).ops)
        if (op.kind == report::PageOp::Text)
            list.append(op.text);
    return list;
}

// Page objects of a PDF file ("/Type /Page", not "/Type /Pages").
inline int pdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// The texts of every page, in order.
inline QStringList allTexts(const report::ReportPages& pages)
{
    QStringList list;
    for (int i = 0; i < pages.pageCount(); ++i)
        list += texts(pages, i);
    return list;
}

}  // namespace quarvo::test
