#include "platform/report/PackedPages.h"

#include "platform/report/ReportItem.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace quarvo::report {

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

// Appends values in the machine's own byte order (the bytes never leave the process). The bytes
// grow by doubling and are cut to their length by finish(): a page has thousands of values.
class Packer {
public:
    // Writes at `used` bytes into `bytes`, whose size is the room given; moves `used` on.
    Packer(QByteArray& bytes, qsizetype& used) : bytes_(bytes), used_(used) {}
    template <typename T>
    void put(const T& value)
    {
        std::memcpy(room(sizeof value), &value, sizeof value);
    }
    void finish() { bytes_.resize(used_); }

    // Room for `size` bytes at the end, to be written at once.
    char* room(qsizetype size)
    {
        if (used_ + size > bytes_.size())
            bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        char* at = bytes_.data() + used_;
        used_ += size;
        return at;
    }

private:
    QByteArray& bytes_;
    qsizetype& used_;
};

// The page's size and its number of steps, then its steps.
constexpr qsizetype kStepCountAt = 2 * sizeof(double);

void putHead(Packer& out, const QSizeF& sizeMm, qint32 steps)
{
    out.put(sizeMm.width());
    out.put(sizeMm.height());
    out.put(steps);
}

// One drawing step; returns whether its text holds a control character 1.
bool putStep(Packer& out, PageOp::Kind kind, const QRectF& rect, quint16 font, int flags, quint16 color,
             quint16 background, qreal penWidth, qint32 image, const QString& text)
{
    // Written in one stretch of room (a report packs a million steps): the fixed part, then
    // the text, Latin-1 one byte a character, or else UTF-16 (the latin1 byte tells which).
    const qsizetype size = text.size();
    // constData(), not utf16(): that copies a text held in static data to end it with a zero.
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    bool latin1 = true;
    bool marked = false;
    for (qsizetype i = 0; i < size; ++i) {
        latin1 = latin1 && chars[i] <= 0xFF;
        marked = marked || chars[i] == 1;
    }
    const double r[4] = {rect.x(), rect.y(), rect.width(), rect.height()};
    const quint8 kindByte = quint8(kind), latin1Byte = quint8(latin1);
    const qint32 flagsValue = flags, sizeValue = qint32(size);
    constexpr qsizetype fixed = 1 + sizeof r + 2 + 4 + 2 + 2 + sizeof(qreal) + 4 + 1 + 4;
    char* at = out.room(fixed + size * (latin1 ? 1 : 2));
    const auto write = [&at](const void* value, std::size_t bytes) {
        std::memcpy(at, value, bytes);
        at += bytes;
    };
    write(&kindByte, 1);
    write(r, sizeof r);
    write(&font, 2);
    write(&flagsValue, 4);
    write(&color, 2);
    write(&background, 2);
    write(&penWidth, sizeof penWidth);
    write(&image, 4);
    write(&latin1Byte, 1);
    write(&sizeValue, 4);
    if (latin1) {
        for (qsizetype i = 0; i < size; ++i)
            at[i] = char(chars[i]);
    } else {
        std::memcpy(at, chars, std::size_t(size) * 2);
    }
    return marked;
}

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

PackedPages::PackedPages() = default;
PackedPages::~PackedPages() = default;

void PackedPages::clear()
{
    holdsPageCount_ = false;
    spareBytes_.clear();
    stored_.clear();
    file_.reset();
    fileEnd_ = 0;
    inMemory_.clear();
    fileFailed_ = false;
    fonts_.clear();
    fontCopies_.clear();
    colors_.clear();
    images_.clear();
    lastFont_ = lastColor_ = -1;
}

void PackedPages::append(const Page& page)
{
    store(pack(page));
    const QString placeholder = pageCountPlaceholder();
    for (const PageOp& op : page.ops)
        if (op.kind == PageOp::Text && op.text.contains(placeholder)) {
            holdsPageCount_ = true;
            break;
        }
}

void PackedPages::appendPacked(QByteArray packed, bool holdsPageCount)
{
    holdsPageCount_ = holdsPageCount_ || holdsPageCount;
    store(packed);
    // Bytes kept in memory as the page itself are not reused.
    if (file_ && packed.isDetached())
        spareBytes_ = std::move(packed);
}

QByteArray PackedPages::spareBytes()
{
    return std::exchange(spareBytes_, QByteArray());
}

Page PackedPages::read(int index) const
{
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
    return unpack(packed);
}

void PackedPages::store(const QByteArray& packed)
{
    if (!file_ && !fileFailed_ && inMemory_.isEmpty()) {
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quarvo-pages-XXXXXX"));
        if (!file_->open()) {
            file_.reset();
            fileFailed_ = true;
        }
    }
    if (file_) {
        // A seek writes out the file's buffer: only after a page was read back does the
        // position stand elsewhere, so pages written one after the other go out in large writes.
        if (file_->pos() != fileEnd_)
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

quint16 PackedPages::fontIndex(const QFont& font)
{
    // The drawing steps of an item carry copies of the item's font: a copy is recognised
    // without comparing the fonts' families and sizes.
    for (const auto& [copy, index] : fontCopies_)
        if (font.isCopyOf(copy))
            return index;
    const quint16 index = tableIndex(fonts_, font, lastFont_);
    if (fontCopies_.size() < 64)
        fontCopies_.append({font, index});
    return index;
}

qint32 PackedPages::imageIndex(const QImage& image)
{
    for (int i = 0; i < images_.size(); ++i)
        if (images_.at(i).cacheKey() == image.cacheKey())
            return i;
    images_.append(image);
    return qint32(images_.size()) - 1;
}

QByteArray PackedPages::pack(const Page& p)
{
    QByteArray bytes;
    bytes.resize(72 * p.ops.size() + 64);
    qsizetype used = 0;
    Packer out(bytes, used);
    putHead(out, p.sizeMm, qint32(p.ops.size()));
    for (const PageOp& op : p.ops) {
        int lastBackground = lastColor_;
        const quint16 font = fontIndex(op.font);
        const quint16 color = tableIndex(colors_, op.color, lastColor_);
        const quint16 background = tableIndex(colors_, op.background, lastBackground);
        const qint32 image = op.kind == PageOp::Image ? imageIndex(op.image) : -1;
        putStep(out, op.kind, op.rect, font, op.flags, color, background, op.penWidth, image, op.text);
    }
    out.finish();
    return bytes;
}

quint16 PackedPages::sharedColor(const QColor& color)
{
    return tableIndex(colors_, color, lastColor_);
}

void PageBuilder::start(const QSizeF& sizeMm)
{
    used_ = 0;
    steps_ = 0;
    holdsPageCount_ = false;
    // Room for as much as the page before took (a page hardly ever grows it), in the bytes of
    // a page written out before when there are some.
    if (bytes_.isEmpty())
        bytes_ = store_.spareBytes();
    if (bytes_.size() < roomNeeded_)
        bytes_.resize(roomNeeded_);
    Packer out(bytes_, used_);
    putHead(out, sizeMm, 0);
}

void PageBuilder::add(PageOp::Kind kind, const QRectF& rect, const QString& text, quint16 font, int flags,
                      quint16 color, quint16 background, qreal penWidth, qint32 image)
{
    Packer out(bytes_, used_);
    if (putStep(out, kind, rect, font, flags, color, background, penWidth, image, text))
        holdsPageCount_ = holdsPageCount_ || text.contains(pageCountPlaceholder());
    ++steps_;
}

qint32 PageBuilder::image(const QImage& image)
{
    return store_.sharedImage(image);
}

QByteArray PageBuilder::packed() const
{
    QByteArray bytes = bytes_.left(used_);
    std::memcpy(bytes.data() + kStepCountAt, &steps_, sizeof steps_);
    return bytes;
}

QByteArray PageBuilder::take()
{
    QByteArray bytes = std::move(bytes_);
    bytes.resize(used_);
    std::memcpy(bytes.data() + kStepCountAt, &steps_, sizeof steps_);
    roomNeeded_ = std::max<qsizetype>(roomNeeded_, used_ + used_ / 4);
    bytes_ = QByteArray();
    used_ = 0;
    steps_ = 0;
    return bytes;
}

void PageBuilder::forgetTables()
{
    fonts_.clear();
    colors_.clear();
}

quint16 PageBuilder::font(const QFont& font)
{
    // The steps of an item carry its font: a copy of one met before is known without comparing.
    for (const auto& [known, index] : std::as_const(fonts_))
        if (font.isCopyOf(known))
            return index;
    const quint16 index = store_.sharedFont(font);
    if (fonts_.size() < 64)
        fonts_.append({font, index});
    return index;
}

quint16 PageBuilder::color(const QColor& color)
{
    for (const auto& [known, index] : std::as_const(colors_))
        if (known == color)
            return index;
    const quint16 index = store_.sharedColor(color);
    if (colors_.size() < 64)
        colors_.append({color, index});
    return index;
}

Page PackedPages::unpack(const QByteArray& bytes) const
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

}  // namespace quarvo::report
