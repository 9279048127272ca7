#include "platform/report/ReportPages.h"

#include <QDataStream>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>

#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quarvo::report {

namespace {

constexpr quint32 kMagic = 0x51565250;  // "QVRP"
constexpr quint16 kVersion = 1;

QRectF toDevice(const QRectF& mm, qreal dpiX, qreal dpiY)
{
    const qreal sx = dpiX / 25.4, sy = dpiY / 25.4;
    return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
}

QDataStream& operator<<(QDataStream& out, const PageOp& op)
{
    return out << qint32(op.kind) << op.rect << op.text << op.font << qint32(op.flags) << op.color << op.background
               << op.penWidth << op.image;
}

QDataStream& operator>>(QDataStream& in, PageOp& op)
{
    qint32 kind = 0, flags = 0;
    in >> kind >> op.rect >> op.text >> op.font >> flags >> op.color >> op.background >> op.penWidth >> op.image;
    op.kind = PageOp::Kind(kind);
    op.flags = flags;
    return in;
}

}  // namespace

Page& ReportPages::addPage(const QSizeF& sizeMm)
{
    pages_.append(Page{sizeMm, {}});
    return pages_.last();
}

void ReportPages::resolveText(const QString& placeholder, const QString& value)
{
    for (Page& p : pages_)
        for (PageOp& op : p.ops)
            if (op.kind == PageOp::Text && op.text.contains(placeholder))
                op.text.replace(placeholder, value);
}

void ReportPages::render(QPainter& painter, int index, qreal dpiX, qreal dpiY) const
{
    const Page& p = pages_.at(index);
    const qreal deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    painter.save();
    // Pens, brushes and fonts change only when a step needs other ones than the one before.
    QFont sourceFont, shownFont;
    bool haveFont = false;
    QColor penColor;
    qreal penWidth = -1;
    bool brushSet = false;
    QColor brushColor;
    const auto usePen = [&](const QColor& color, qreal width) {
        if (color == penColor && width == penWidth)
            return;
        QPen pen(color);
        pen.setWidthF(width);
        painter.setPen(pen);
        penColor = color;
        penWidth = width;
    };
    const auto useBrush = [&](const QColor& background) {
        if (brushSet && background == brushColor)
            return;
        painter.setBrush(background.isValid() ? QBrush(background) : QBrush(Qt::NoBrush));
        brushSet = true;
        brushColor = background;
    };
    for (const PageOp& op : p.ops) {
        const QRectF r = toDevice(op.rect, dpiX, dpiY);
        const qreal lineWidth = qMax<qreal>(1.0, op.penWidth * dpiX / 25.4);
        switch (op.kind) {
        case PageOp::Text: {
            if (op.background.isValid())
                painter.fillRect(r, op.background);
            if (!haveFont || !(op.font == sourceFont)) {
                sourceFont = op.font;
                shownFont = op.font;
                // The font's size is in points of the page; the device shows it at dpiY.
                shownFont.setPointSizeF(op.font.pointSizeF() * dpiY / deviceDpi);
                painter.setFont(shownFont);
                haveFont = true;
            }
            usePen(op.color, lineWidth);
            painter.drawText(r, op.flags, op.text);
            break;
        }
        case PageOp::Rectangle:
            usePen(op.color, lineWidth);
            useBrush(op.background);
            painter.drawRect(r);
            break;
        case PageOp::Line:
            usePen(op.color, lineWidth);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageOp::Ellipse:
            usePen(op.color, lineWidth);
            useBrush(op.background);
            painter.drawEllipse(r);
            break;
        case PageOp::Image:
            painter.drawImage(r, op.image);
            break;
        }
    }
    painter.restore();
}

void ReportPages::render(QPainter& painter, int index) const
{
    QPaintDevice* device = painter.device();
    render(painter, index, device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96);
}

QImage ReportPages::image(int index, qreal dpi) const
{
    const QSizeF mm = pages_.at(index).sizeMm;
    QImage img(qMax(1, qRound(mm.width() * dpi / 25.4)), qMax(1, qRound(mm.height() * dpi / 25.4)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render(painter, index, dpi, dpi);
    return img;
}

QPicture ReportPages::picture(int index, qreal dpi) const
{
    QPicture pic;
    QPainter painter(&pic);
    render(painter, index, dpi, dpi);
    painter.end();
    return pic;
}

QString ReportPages::pageText(int index) const
{
    QStringList texts;
    for (const PageOp& op : pages_.at(index).ops)
        if (op.kind == PageOp::Text && !op.text.isEmpty())
            texts.append(op.text);
    return texts.join(QLatin1Char('\n'));
}

bool ReportPages::containsText(int index, const QString& text, bool matchCase) const
{
    if (text.isEmpty() || index < 0 || index >= pages_.size())
        return false;
    return pageText(index).contains(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void ReportPages::save(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot write " + fileName + ": " + file.errorString()).toStdString());
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << title << qint32(orientation) << qint32(pages_.size());
    for (const Page& p : pages_) {
        out << p.sizeMm << qint32(p.ops.size());
        for (const PageOp& op : p.ops)
            out << op;
    }
    if (out.status() != QDataStream::Ok || !file.flush())
        throw std::runtime_error(("Cannot write " + fileName).toStdString());
}

void ReportPages::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot read " + fileName + ": " + file.errorString()).toStdString());
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        throw std::runtime_error((fileName + " is not a report file").toStdString());
    QString newTitle;
    qint32 newOrientation = 0, count = 0;
    in >> newTitle >> newOrientation >> count;
    QVector<Page> newPages;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Page p;
        qint32 ops = 0;
        in >> p.sizeMm >> ops;
        for (qint32 j = 0; j < ops && in.status() == QDataStream::Ok; ++j) {
            PageOp op;
            in >> op;
            p.ops.append(op);
        }
        newPages.append(p);
    }
    if (in.status() != QDataStream::Ok || count < 0)
        throw std::runtime_error((fileName + " is damaged").toStdString());
    title = newTitle;
    orientation = QPageLayout::Orientation(newOrientation);
    pages_ = newPages;
    finished = true;
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace quarvo::report
