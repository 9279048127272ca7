#include "production/charts/GanttPrint.h"

#include "core/about/About.h"
#include "core/settings/Settings.h"
#include "platform/chart/GanttChart.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace quarvo::production {

namespace {

int cut(double value) { return int(value); }

// Puts the printer's orientation and the cursor back when the print ends, however it ends.
class PrintState {
public:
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
    p.drawText(QRect(topLeft, QSize(1 << 20, 1 << 20)), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

GanttPrintLayout ganttPrintLayout(int W, int H)
{
    GanttPrintLayout l;
    const int left = cut(W * 0.0443);
    const int right = cut(W * 0.0754);
    const int top = H - cut(H * 0.0821);
    l.logo = QRect(QPoint(left, top), QSize(right - left, right - left));
    l.mainText = QPoint(cut(W * 0.0813), H - cut(H * 0.0821));
    l.secondText = QPoint(cut(W * 0.0813), H - cut(H * 0.061));
    l.credit = QPoint(cut(W * 0.0813), H - cut(H * 0.0358));
    const int inner = cut(W * 0.0384);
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

void printGantt(const chart::GanttChart& chart, QPrinter& printer, const QString& logoPath)
{
    PrintState state(printer);
    QImage logo;
    if (!logo.load(logoPath))
        throw std::runtime_error(QStringLiteral("Cannot load the logo picture %1.").arg(logoPath).toStdString());
    printer.setDocName(QStringLiteral("Quarvo Schedule Gantt"));
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("The printer could not start the print job.");
    try {
        const int W = printer.width();
        const int H = printer.height();
        const GanttPrintLayout l = ganttPrintLayout(W, H);
        p.drawImage(l.logo, logo);
        p.setPen(Qt::black);
        drawText(p, l.mainText, QFont(QStringLiteral("Tahoma"), 10, QFont::Bold), core::MainText);
        drawText(p, l.secondText, QFont(QStringLiteral("Tahoma"), 7, QFont::Bold), core::SecondText);
        drawText(p, l.credit, QFont(QStringLiteral("Tahoma"), 6), ganttCreditLine());
        p.setPen(QPen(Qt::black, 10));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(l.foot);
        p.drawPolyline(l.head);
        chart.render(p, l.chart);
    } catch (...) {
        printer.abort();
        p.end();
        throw;
    }
    p.end();
}

}  // namespace quarvo::production
