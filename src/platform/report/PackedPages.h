#pragma once

#include "platform/report/ReportPages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTemporaryFile;

namespace quarvo::report {

// The finished pages of a report, packed (fonts, colours and images as indexes into tables kept
// once, texts of Latin-1 one byte a character) into a temporary file, or into memory when the
// file cannot be written. A thread of its own writes each page handed over (packing it first
// unless a PageBuilder packed it) while the report goes on laying out the next ones; a page
// read waits until it is written.
class PackedPages {
public:
    PackedPages();
    ~PackedPages();
    PackedPages(const PackedPages&) = delete;
    PackedPages& operator=(const PackedPages&) = delete;

    // Hands a finished page over. Waits while many pages are still waiting to be packed, so
    // that a report laid out faster than its pages are written holds few of them. Rethrows a
    // failure to pack an earlier page.
    void append(Page page);
    // Hands over a page packed by a PageBuilder of this store (kept in order with those above).
    void appendPacked(QByteArray packed, bool holdsPageCount);
    // An empty list of drawing steps, with room from a page packed before when there is one.
    QVector<PageOp> spareOps();
    // The bytes of a page written out before, for a PageBuilder to pack the next one into
    // (memory the process has touched already); empty when there are none.
    QByteArray spareBytes();
    // Waits until every page handed over is packed.
    void settle() const;
    // The page handed over as number `index` (0-based). Throws std::runtime_error when it
    // cannot be read back.
    Page read(int index) const;
    // Drops every page.
    void clear();
    // Whether a text of a packed page holds the placeholder of the page count.
    bool holdsPageCount() const;

    // A page packed by a PageBuilder, read back.
    Page unpackPacked(const QByteArray& packed) const;
    // The indexes of a font, colour and image in the tables the packed pages share, added when new.
    quint16 sharedFont(const QFont& font);
    quint16 sharedColor(const QColor& color);
    qint32 sharedImage(const QImage& image);

private:
    struct Waiting {
        Page page;
        QByteArray packed;  // a page packed by a PageBuilder (then `page` is empty)
        bool isPacked = false;
    };
    void enqueue(Waiting waiting);
    void packPages();
    void store(const QByteArray& packed);
    QByteArray pack(const Page& page);
    Page unpack(const QByteArray& bytes) const;
    quint16 fontIndex(const QFont& font);
    qint32 imageIndex(const QImage& image);
    void stopThread();

    // Pages handed over and not packed yet, with the thread that packs them.
    mutable std::mutex queueMutex_;
    mutable std::condition_variable workArrived_;
    mutable std::condition_variable pagePacked_;
    bool packerIdle_ = false;
    mutable int othersWaiting_ = 0;
    std::deque<Waiting> waiting_;
    // The drawing steps of packed pages, emptied and reused for the next pages.
    std::vector<QVector<PageOp>> spare_;
    // The bytes of pages packed by a PageBuilder once written out, reused for the next pages.
    std::vector<QByteArray> spareBytes_;
    int handedOver_ = 0;
    int packedCount_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
    bool holdsPageCount_ = false;
    std::thread packer_;

    // The packed pages and the tables they index; the packing thread adds to them.
    mutable std::mutex storeMutex_;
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
// builder remembers those it met, so that it asks the store (which takes its lock) only for new ones.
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
