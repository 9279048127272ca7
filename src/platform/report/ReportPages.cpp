/*
 * Holds a report's pages in a PackedPages store and keeps in memory only the open page: either a
 * Page in open_ or a PageBuilder that packs steps as they come. The open page is packed away when
 * the next one starts. page() reads a page back, applies the replacements recorded by
 * resolveText() and keeps the last three it read. render() converts each step's millimetre
 * rectangle to device units and paints it; image() and picture() supply raster and vector targets.
 * ReportFileWriter writes the report file from the final pages as they come and fills in the page
 * count at the end; load() reads the file into a new store that replaces this one only after the
 * whole file has been read.
 */
#include "platform/report/ReportPages.h"

#include "platform/report/PackedPages.h"
#include "platform/report/ReportItem.h"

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
    // 25.4 mm per inch: at 300 dpi, 1 mm is about 11.81 device units, so a rectangle 10 mm wide
    // becomes about 118.1 wide.
    const qreal sx = dpiX / 25.4, sy = dpiY / 25.4;
    return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
}

QDataStream& operator<<(QDataStream& out, const PageOp& op)
{
    // The order of fields must match operator>> exactly, because the file stores no length per
    // step; load() rejects only files whose version differs from kVersion.
    return out << qint32(op.kind) << op.rect << op.text << op.font << qint32(op.flags) << op.color << op.background
               << op.penWidth << op.image;
}

QDataStream& operator>>(QDataStream& in, PageOp& op)
{
    qint32 kind = 0, flags = 0;
    in >> kind >> op.rect >> op.text >> op.font >> flags >> op.color >> op.background >> op.penWidth >> op.image;
    // A kind outside the enum matches no case of render()'s switch and draws nothing.
    op.kind = PageOp::Kind(kind);
    op.flags = flags;
    return in;
}

}  // namespace

ReportPages::ReportPages() : packed_(std::make_unique<PackedPages>()) {}
ReportPages::~ReportPages() = default;
ReportPages::ReportPages(ReportPages&&) noexcept = default;

ReportPages::ReportPages(const ReportPages& other)
    : title(other.title), orientation(other.orientation), finished(other.finished),
      packed_(std::make_unique<PackedPages>())
{
    // Each addPage() packs the page before it into this copy's own store. page(i) already applies
    // the other's replacements, so the copied texts are resolved and this copy's replacement list
    // starts empty.
    for (int i = 0; i < other.count_; ++i)
        addPage(QSizeF()) = other.page(i);
    pageCountKnown_ = other.pageCountKnown_;
}

ReportPages& ReportPages::operator=(const ReportPages& other)
{
    if (this != &other)
        *this = ReportPages(other);
    return *this;
}
ReportPages& ReportPages::operator=(ReportPages&&) noexcept = default;

Page& ReportPages::addPage(const QSizeF& sizeMm)
{
    if (!packed_)  // moved from
        packed_ = std::make_unique<PackedPages>();
    // The previous open page is stored before open_ is overwritten.
    packOpen();
    open_ = Page{sizeMm, {}};
    hasOpen_ = true;
    ++count_;
    return open_;
}

PageBuilder& ReportPages::addPackedPage(const QSizeF& sizeMm)
{
    if (!packed_)  // moved from
        packed_ = std::make_unique<PackedPages>();
    packOpen();
    // The builder belongs to the store it packs for; a store taken over by a move keeps its own.
    if (!builder_ || !builder_->packsFor(*packed_))
        builder_ = std::make_unique<PageBuilder>(*packed_);
    builder_->start(sizeMm);
    building_ = true;
    hasOpen_ = true;
    ++count_;
    return *builder_;
}

void ReportPages::clear()
{
    open_ = Page();
    hasOpen_ = false;
    building_ = false;
    count_ = 0;
    if (packed_)
        packed_->clear();
    else
        packed_ = std::make_unique<PackedPages>();
    if (builder_)
        builder_->forgetTables();
    replacements_.clear();
    pageCountKnown_ = false;
    recent_.clear();
}

void ReportPages::resolveText(const QString& placeholder, const QString& value)
{
    replacements_.append({placeholder, value});
    // Only the page-count placeholder releases the hold that finalPageCount() puts on pages.
    if (placeholder == pageCountPlaceholder())
        pageCountKnown_ = true;
    // Cached pages carry the replacements made before this one, so they are dropped.
    recent_.clear();
}

int ReportPages::finalPageCount() const
{
    if (finished)
        return count_;
    // A packed page still holds the page-count placeholder, so no page is final yet; an output
    // writing pages now would print the placeholder.
    if (packed_ && packed_->holdsPageCount() && !pageCountKnown_)
        return 0;
    // Running with 5 pages and the 5th open, 4 are final.
    return hasOpen_ ? count_ - 1 : count_;
}

void ReportPages::applyTexts(Page& p) const
{
    // Replacements run in the order recorded. Once a placeholder is replaced, a later value for it
    // finds nothing left to replace.
    for (const auto& [placeholder, value] : replacements_)
        for (PageOp& op : p.ops)
            if (op.kind == PageOp::Text && op.text.contains(placeholder))
                op.text.replace(placeholder, value);
}

Page ReportPages::page(int index) const
{
    if (index < 0 || index >= count_)
        throw std::out_of_range("page index out of range");
    // The open page is not in the store yet; a packed open page is unpacked from the bytes its
    // builder holds so far.
    if (hasOpen_ && index == count_ - 1) {
        Page p = building_ ? packed_->unpackPacked(builder_->packed()) : open_;
        applyTexts(p);
        return p;
    }
    // Cached pages already have their replacements applied.
    for (const auto& [i, p] : recent_)
        if (i == index)
            return p;
    Page p = packed_->read(index);
    applyTexts(p);
    // At most three pages are kept; the one read longest ago is dropped.
    if (recent_.size() >= 3)
        recent_.removeFirst();
    recent_.append({index, p});
    return p;
}

void ReportPages::packOpen()
{
    if (!hasOpen_)
        return;
    hasOpen_ = false;
    if (building_) {
        building_ = false;
        const bool holdsPageCount = builder_->holdsPageCount();
        packed_->appendPacked(builder_->take(), holdsPageCount);
        return;
    }
    packed_->append(open_);
    open_ = Page();
}

void ReportPages::render(QPainter& painter, int index, qreal dpiX, qreal dpiY) const
{
    const Page p = page(index);
    // Falls back to 96 when the painter has no device.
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
        // Pen widths in millimetres become at least one device unit: 0.25 mm is 0.94 at 96 dpi,
        // drawn as 1, and 2.95 at 300 dpi.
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
            // An invalid background gives Qt::NoBrush, so the shape is drawn as an outline.
            useBrush(op.background);
            painter.drawRect(r);
            break;
        case PageOp::Line:
            usePen(op.color, lineWidth);
            // A line runs corner to corner across its rectangle; a horizontal line has zero
            // height.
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
    // Restores the caller's pen, brush and font.
    painter.restore();
}

void ReportPages::render(QPainter& painter, int index) const
{
    QPaintDevice* device = painter.device();
    render(painter, index, device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96);
}

QImage ReportPages::image(int index, qreal dpi) const
{
    const QSizeF mm = page(index).sizeMm;
    // An A4 page (210x297 mm) at 150 dpi is 1240x1754 pixels; qMax keeps a page of zero size a
    // valid 1x1 image.
    QImage img(qMax(1, qRound(mm.width() * dpi / 25.4)), qMax(1, qRound(mm.height() * dpi / 25.4)),
               QImage::Format_RGB32);
    // 150 dpi is 5906 dots per metre. This gives the image a logical dpi equal to dpi, so
    // render()'s font factor is 1.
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
    // Ends the recording before the picture is returned.
    painter.end();
    return pic;
}

QString ReportPages::pageText(int index) const
{
    QStringList texts;
    const Page p = page(index);
    for (const PageOp& op : p.ops)
        if (op.kind == PageOp::Text && !op.text.isEmpty())
            texts.append(op.text);
    return texts.join(QLatin1Char('\n'));
}

bool ReportPages::containsText(int index, const QString& text, bool matchCase) const
{
    // Unlike page(), an index out of range gives false instead of throwing; an empty search text
    // never matches.
    if (text.isEmpty() || index < 0 || index >= count_)
        return false;
    return pageText(index).contains(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void ReportPages::save(const QString& fileName) const
{
    ReportFileWriter writer(fileName);
    writer.finish(*this);
}

ReportFileWriter::ReportFileWriter(const QString& fileName) : file_(std::make_unique<QFile>(fileName))
{
    if (!file_->open(QIODevice::WriteOnly))
        throw std::runtime_error(("Cannot write " + fileName + ": " + file_->errorString()).toStdString());
    out_ = std::make_unique<QDataStream>(file_.get());
    // A fixed stream version keeps the encoding of fonts, colours and images the same across Qt
    // releases; load() sets the same version.
    out_->setVersion(QDataStream::Qt_6_0);
}

ReportFileWriter::~ReportFileWriter()
{
    // finish() closes the file, so only an unfinished writer removes it.
    if (file_ && file_->isOpen())
        abandon();
}

void ReportFileWriter::add(const ReportPages& pages)
{
    if (countAt_ < 0) {
        *out_ << kMagic << kVersion << pages.title << qint32(pages.orientation);
        // Remembers where the count placeholder sits, so finish() can write the real count over
        // it.
        countAt_ = file_->pos();
        *out_ << qint32(0);  // the page count, written once known
    }
    // Only final pages are written, so a page on file never changes afterwards; next_ carries over
    // between calls.
    for (const int final = pages.finalPageCount(); next_ < final; ++next_) {
        const Page p = pages.page(next_);
        *out_ << p.sizeMm << qint32(p.ops.size());
        for (const PageOp& op : p.ops)
            *out_ << op;
    }
}

void ReportFileWriter::finish(const ReportPages& pages)
{
    add(pages);
    const QString name = file_->fileName();
    // The chain stops at the first failure. The qint32 count overwrites the zero at countAt_ with
    // the same size, so nothing after it moves.
    const bool written = out_->status() == QDataStream::Ok && file_->seek(countAt_) &&
                         (*out_ << qint32(next_), out_->status() == QDataStream::Ok) && file_->flush();
    file_->close();
    if (!written)
        throw std::runtime_error(("Cannot write " + name).toStdString());
}

void ReportFileWriter::abandon()
{
    file_->close();
    file_->remove();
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
    // Pages are read into a separate store, so a throw leaves this one as it was.
    ReportPages loaded;
    // The loops stop at the first read error; a negative count skips them and is reported below.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QSizeF sizeMm;
        qint32 ops = 0;
        in >> sizeMm >> ops;
        Page& p = loaded.addPage(sizeMm);
        for (qint32 j = 0; j < ops && in.status() == QDataStream::Ok; ++j) {
            PageOp op;
            in >> op;
            p.ops.append(op);
        }
    }
    if (in.status() != QDataStream::Ok || count < 0)
        throw std::runtime_error((fileName + " is damaged").toStdString());
    loaded.title = newTitle;
    loaded.orientation = QPageLayout::Orientation(newOrientation);
    // finished makes finalPageCount() count every page, including the last one, which stays open.
    loaded.finished = true;
    *this = std::move(loaded);
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    // Releases free memory held by glibc's heap back to the system; other C libraries skip the
    // call.
    malloc_trim(0);
#endif
}

}  // namespace quarvo::report
