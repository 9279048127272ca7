#include "platform/report/ReportPages.h"

#include "platform/report/ReportItem.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPaintDevice>
#include <QPainter>
#include <QTemporaryFile>

#include <cstring>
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

ReportPages::ReportPages() = default;
ReportPages::~ReportPages() = default;
ReportPages::ReportPages(ReportPages&&) noexcept = default;

ReportPages::ReportPages(const ReportPages& other)
    : title(other.title), orientation(other.orientation), finished(other.finished)
{
    for (int i = 0; i < other.count_; ++i)
        addPage(QSizeF()) = other.page(i);
    awaitingText_ = other.awaitingText_;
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
    packOpen();
    open_ = Page{sizeMm, {}};
    hasOpen_ = true;
    ++count_;
    return open_;
}

void ReportPages::clear()
{
    open_ = Page();
    hasOpen_ = false;
    count_ = 0;
    stored_.clear();
    file_.reset();
    fileEnd_ = 0;
    inMemory_.clear();
    fileFailed_ = false;
    fonts_.clear();
    colors_.clear();
    images_.clear();
    lastFont_ = lastColor_ = -1;
    replacements_.clear();
    awaitingText_ = false;
    recent_.clear();
}

void ReportPages::resolveText(const QString& placeholder, const QString& value)
{
    replacements_.append({placeholder, value});
    if (placeholder == pageCountPlaceholder())
        awaitingText_ = false;
    recent_.clear();
}

int ReportPages::finalPageCount() const
{
    if (finished)
        return count_;
    if (awaitingText_)
        return 0;
    return hasOpen_ ? count_ - 1 : count_;
}

void ReportPages::applyTexts(Page& p) const
{
    for (const auto& [placeholder, value] : replacements_)
        for (PageOp& op : p.ops)
            if (op.kind == PageOp::Text && op.text.contains(placeholder))
                op.text.replace(placeholder, value);
}

Page ReportPages::page(int index) const
{
    if (index < 0 || index >= count_)
        throw std::out_of_range("page index out of range");
    if (hasOpen_ && index == count_ - 1) {
        Page p = open_;
        applyTexts(p);
        return p;
    }
    for (const auto& [i, p] : recent_)
        if (i == index)
            return p;
    const Stored& s = stored_.at(index);
    QByteArray packed;
    if (file_) {
        file_->seek(s.offset);
        packed = file_->read(s.size);
        if (packed.size() != s.size)
            throw std::runtime_error("A page of the report cannot be read back");
    } else {
        packed = inMemory_.at(index);
    }
    Page p = unpack(packed);
    applyTexts(p);
    if (recent_.size() >= 3)
        recent_.removeFirst();
    recent_.append({index, p});
    return p;
}

void ReportPages::packOpen()
{
    if (!hasOpen_)
        return;
    const QByteArray packed = pack(open_);
    hasOpen_ = false;
    open_ = Page();
    if (!file_ && !fileFailed_ && inMemory_.isEmpty()) {
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quarvo-pages-XXXXXX"));
        if (!file_->open()) {
            file_.reset();
            fileFailed_ = true;
        }
    }
    if (file_) {
        file_->seek(fileEnd_);
        if (file_->write(packed) == packed.size()) {
            stored_.append(Stored{fileEnd_, qint32(packed.size())});
            fileEnd_ += packed.size();
            return;
        }
        // The disk is full: the pages written so far move to memory with the rest.
        fileFailed_ = true;
        for (const Stored& s : std::as_const(stored_)) {
            file_->seek(s.offset);
            inMemory_.append(file_->read(s.size));
        }
        file_.reset();
    }
    stored_.append(Stored{0, qint32(packed.size())});
    inMemory_.append(packed);
}

namespace {

// The index of a value in a table of shared values, added when new; `last` is tried first,
// as neighbouring drawing steps mostly share their font and colour.
template <typename T>
quint16 tableIndex(QVector<T>& table, const T& value, int& last)
{
    if (last >= 0 && table.at(last) == value)
        return quint16(last);
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i) == value) {
            last = i;
            return quint16(i);
        }
    if (table.size() >= 0xFFFF)
        throw std::runtime_error("The report uses too many fonts or colours");
    table.append(value);
    last = int(table.size()) - 1;
    return quint16(last);
}

}  // namespace

namespace {

// Appends values in the machine's own byte order (the bytes never leave the process). The bytes
// grow by doubling and are cut to their length by finish(): a page has thousands of values.
class Packer {
public:
    // Writes from the start of `bytes`, whose size is the room first given.
    explicit Packer(QByteArray& bytes) : bytes_(bytes) {}
    template <typename T>
    void put(const T& value)
    {
        std::memcpy(room(sizeof value), &value, sizeof value);
    }
    void put(const QRectF& r)
    {
        const double values[4] = {r.x(), r.y(), r.width(), r.height()};
        std::memcpy(room(sizeof values), values, sizeof values);
    }
    // A text of Latin-1 characters one byte each, any other in UTF-16.
    void put(const QString& text)
    {
        bool latin1 = true;
        for (const QChar c : text)
            if (c.unicode() > 0xFF) {
                latin1 = false;
                break;
            }
        put(quint8(latin1));
        put(qint32(text.size()));
        if (latin1) {
            char* out = room(text.size());
            for (const QChar c : text)
                *out++ = char(c.unicode());
        } else {
            std::memcpy(room(text.size() * 2), text.utf16(), std::size_t(text.size()) * 2);
        }
    }
    void finish() { bytes_.resize(used_); }

private:
    char* room(qsizetype size)
    {
        if (used_ + size > bytes_.size())
            bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        char* at = bytes_.data() + used_;
        used_ += size;
        return at;
    }
    QByteArray& bytes_;
    qsizetype used_ = 0;
};

class Unpacker {
public:
    explicit Unpacker(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    template <typename T>
    T get()
    {
        T value{};
        if (take(sizeof value))
            std::memcpy(&value, p_ - sizeof value, sizeof value);
        return value;
    }
    QRectF rect()
    {
        double v[4] = {};
        if (take(sizeof v))
            std::memcpy(v, p_ - sizeof v, sizeof v);
        return QRectF(v[0], v[1], v[2], v[3]);
    }
    QString text()
    {
        const bool latin1 = get<quint8>() != 0;
        const qint32 size = get<qint32>();
        if (size < 0 || !take(qsizetype(size) * (latin1 ? 1 : 2)))
            return QString();
        const char* at = p_ - qsizetype(size) * (latin1 ? 1 : 2);
        if (latin1)
            return QString::fromLatin1(at, size);
        QString text(size, Qt::Uninitialized);
        std::memcpy(text.data(), at, std::size_t(size) * 2);
        return text;
    }

private:
    bool take(qsizetype size)
    {
        if (!ok_ || end_ - p_ < size)
            return ok_ = false;
        p_ += size;
        return true;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

}  // namespace

QByteArray ReportPages::pack(const Page& p)
{
    QByteArray bytes;
    bytes.resize(72 * p.ops.size() + 64);
    Packer out(bytes);
    out.put(p.sizeMm.width());
    out.put(p.sizeMm.height());
    out.put(qint32(p.ops.size()));
    const QString placeholder = pageCountPlaceholder();
    for (const PageOp& op : p.ops) {
        int lastBackground = lastColor_;
        const quint16 font = tableIndex(fonts_, op.font, lastFont_);
        const quint16 color = tableIndex(colors_, op.color, lastColor_);
        const quint16 background = tableIndex(colors_, op.background, lastBackground);
        qint32 image = -1;
        if (op.kind == PageOp::Image) {
            for (int i = 0; i < images_.size() && image < 0; ++i)
                if (images_.at(i).cacheKey() == op.image.cacheKey())
                    image = i;
            if (image < 0) {
                images_.append(op.image);
                image = qint32(images_.size()) - 1;
            }
        }
        out.put(quint8(op.kind));
        out.put(op.rect);
        out.put(font);
        out.put(qint32(op.flags));
        out.put(color);
        out.put(background);
        out.put(op.penWidth);
        out.put(image);
        out.put(op.text);
        if (!awaitingText_ && op.kind == PageOp::Text && op.text.contains(placeholder)) {
            bool resolved = false;
            for (const auto& r : std::as_const(replacements_))
                resolved = resolved || r.first == placeholder;
            awaitingText_ = !resolved;
        }
    }
    out.finish();
    return bytes;
}

Page ReportPages::unpack(const QByteArray& bytes) const
{
    Unpacker in(bytes);
    Page p;
    const double width = in.get<double>();
    const double height = in.get<double>();
    p.sizeMm = QSizeF(width, height);
    const qint32 count = in.get<qint32>();
    p.ops.reserve(qMax(0, count));
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        PageOp op;
        op.kind = PageOp::Kind(in.get<quint8>());
        op.rect = in.rect();
        op.font = fonts_.value(in.get<quint16>());
        op.flags = in.get<qint32>();
        op.color = colors_.value(in.get<quint16>());
        op.background = colors_.value(in.get<quint16>());
        op.penWidth = in.get<qreal>();
        const qint32 image = in.get<qint32>();
        if (image >= 0)
            op.image = images_.value(image);
        op.text = in.text();
        p.ops.append(std::move(op));
    }
    if (!in.ok())
        throw std::runtime_error("A page of the report cannot be read back");
    return p;
}

void ReportPages::render(QPainter& painter, int index, qreal dpiX, qreal dpiY) const
{
    const Page p = page(index);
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
    const QSizeF mm = page(index).sizeMm;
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
    const Page p = page(index);
    for (const PageOp& op : p.ops)
        if (op.kind == PageOp::Text && !op.text.isEmpty())
            texts.append(op.text);
    return texts.join(QLatin1Char('\n'));
}

bool ReportPages::containsText(int index, const QString& text, bool matchCase) const
{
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
    out_->setVersion(QDataStream::Qt_6_0);
}

ReportFileWriter::~ReportFileWriter()
{
    if (file_ && file_->isOpen())
        abandon();
}

void ReportFileWriter::add(const ReportPages& pages)
{
    if (countAt_ < 0) {
        *out_ << kMagic << kVersion << pages.title << qint32(pages.orientation);
        countAt_ = file_->pos();
        *out_ << qint32(0);  // the page count, written once known
    }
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
    ReportPages loaded;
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
    loaded.finished = true;
    *this = std::move(loaded);
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace quarvo::report
