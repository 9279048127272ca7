#pragma once

#include "platform/report/ReportPages.h"

#include <memory>

class QTemporaryFile;

namespace quarvo::report {

// The finished pages of a report, packed (fonts, colours and images as indexes into tables kept
// once, texts of Latin-1 one byte a character) into a temporary file, or into memory when the
// file cannot be written. A page handed over is written at once (packed first unless a
// PageBuilder packed it): a write costs little next to laying the page out.
class PackedPages {
public:
    PackedPages();
    ~PackedPages();
    PackedPages(const PackedPages&) = delete;
    PackedPages& operator=(const PackedPages&) = delete;

    // Packs and writes a finished page.
    void append(const Page& page);
    // Writes a page packed by a PageBuilder of this store.
    void appendPacked(QByteArray packed, bool holdsPageCount);
    // The bytes of a page written out before, for a PageBuilder to pack the next one into
    // (memory the process has touched already); empty when there are none.
    QByteArray spareBytes();
    // The page handed over as number `index` (0-based). Throws std::runtime_error when it
    // cannot be read back.
    Page read(int index) const;
    // Drops every page.
    void clear();
    // Whether a text of a packed page holds the placeholder of the page count.
    bool holdsPageCount() const { return holdsPageCount_; }

    // A page packed by a PageBuilder, read back.
    Page unpackPacked(const QByteArray& packed) const { return unpack(packed); }
    // The indexes of a font, colour and image in the tables the packed pages share, added when new.
    quint16 sharedFont(const QFont& font) { return fontIndex(font); }
    quint16 sharedColor(const QColor& color);
    qint32 sharedImage(const QImage& image) { return imageIndex(image); }

private:
    void store(const QByteArray& packed);
    QByteArray pack(const Page& page);
    Page unpack(const QByteArray& bytes) const;
    quint16 fontIndex(const QFont& font);
    qint32 imageIndex(const QImage& image);

    bool holdsPageCount_ = false;
    // The bytes of the last page packed by a PageBuilder once written out, for the next page.
    QByteArray spareBytes_;
    struct Stored {
        qint64 offset;
        qint32 size;
    };
    QVector<Stored> stored_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 fileEnd_ = 0;
    QVector<QByteArray> inMemory_;
    bool fileFailed_ = false;
    QVector<QFont> fonts_;
    // Fonts met before, each with its index in fonts_.
    QVector<QPair<QFont, quint16>> fontCopies_;
    QVector<QColor> colors_;
    QVector<QImage> images_;
    int lastFont_ = -1;
    int lastColor_ = -1;
};

// A page packed step by step as a report draws it, in the form PackedPages keeps: no drawing
// step is built for it. Fonts, colours and images are indexes into the store's tables; the
// builder remembers those it met, so that it looks up only new ones in the store's tables.
class PageBuilder {
public:
    explicit PageBuilder(PackedPages& store) : store_(store) {}
    // Starts an empty page.
    void start(const QSizeF& sizeMm);
    // A step, its font, colours and image given by their indexes from font(), color() and image().
    void add(PageOp::Kind kind, const QRectF& rect, const QString& text, quint16 font, int flags, quint16 color,
             quint16 background, qreal penWidth, qint32 image = -1);
    quint16 font(const QFont& font);
    quint16 color(const QColor& color);
    qint32 image(const QImage& image);
    // Whether a text of the page holds the placeholder of the page count.
    bool holdsPageCount() const { return holdsPageCount_; }
    // The page so far, packed whole.
    QByteArray packed() const;
    // The page packed whole; the builder is empty after it.
    QByteArray take();
    // Forgets the indexes met (the store's tables were emptied).
    void forgetTables();
    bool packsFor(const PackedPages& store) const { return &store_ == &store; }

private:
    PackedPages& store_;
    QByteArray bytes_;
    qsizetype used_ = 0;
    qsizetype roomNeeded_ = 4096;
    qint32 steps_ = 0;
    bool holdsPageCount_ = false;
    QVector<QPair<QFont, quint16>> fonts_;
    QVector<QPair<QColor, quint16>> colors_;
};

}  // namespace quarvo::report
